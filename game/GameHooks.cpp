// The game's side of the frame loop.
#include "game/GameHooks.h"

#include "devtools/CWin32DebugSystem.h"
#include "devtools/DevToolSceneClasses.h"
#include "frontend/FrontendSceneClasses.h"
#include "frontend/OptionSyntMenu.h"
#include "modes/dori/DoriSceneClasses.h"
#include "modes/evillord/EvilLordSceneClasses.h"
#include "modes/knight/KnightSceneClasses.h"
#include "modes/princess/PrincessSceneClasses.h"
#include "net/CGameNetWork.h"
#include "net/SteamNet.h"
#include "net/VersusSend.h"
#include "net/versus/VersusPacketProc.h"
#include "net/versus/VersusSceneClasses.h"
#include "net/versus/VersusSessionView.h"
#include "platform/input/CWin32Input.h"
#include "runtime/Global.h"
#include "runtime/scene/CSeqManagerMeta.h"
#include "runtime/services/Achievements.h"
#include "runtime/services/EmbeddedAutoSave.h"
#include "runtime/services/EmbeddedScenes.h"
#include "runtime/services/LocalVersusSlot.h"
#include "runtime/services/PendingAchievements.h"
#include "runtime/services/QuestServices.h"
#include "runtime/services/RichPresence.h"
#include "runtime/services/VersusSessionEnd.h"
#include "runtime/services/VersusWinnerName.h"
#include "runtime/text/TextTable.h"
#include "steam/AutoSaveFile.h"
#include "steam/CLeaderboards.h"
#include "steam/CMultiModeStatsSession.h"
#include "steam/CStatsSessionCtrl.h"
#include "steam/CSteamAchieveWrite.h"
#include "steam/LiveStrageData.h"
#include "steam/RichPresenceStatus.h"
#include "steam/SteamSceneClasses.h"
#include "world/chars/CCharDori.h"

namespace {

// The hero mode's menus run the options and the leaderboards inside themselves.
std::unique_ptr<CSeqMimicry> MakeEmbeddedMenuScene(int sceneId) {
  if (sceneId == OptionSyntMenu::kSceneId) return std::make_unique<OptionSyntMenu>(1);
  if (sceneId == CLeaderboards::kSceneId) return std::make_unique<CLeaderboards>(true);
  // An id that is neither of the two gives null, so whoever embeds the scene must be ready for
  // none.
  return nullptr;
}

}  // namespace

GameHooks::GameHooks() = default;

// Constructor and destructor are defined here, not in the header, because the unique_ptr member
// needs the complete CWin32DebugSystem type, which the header only declares.
GameHooks::~GameHooks() = default;

void GameHooks::CreateDebugSystem() {
  debugSystem_ = std::make_unique<CWin32DebugSystem>(std::make_unique<CWin32CheatSystem>());
  // While the typed console is open every key reads as up.
  CWin32Input::Instance().SetConsoleFlag(&debugSystem_->consoleOpen);
}

// The scene classes are registered and the service hooks installed before the Global is fetched
// and initialised, so nothing that Init() sets off can meet a missing scene class or hook.
void GameHooks::InitGame() {
  RegisterFrontendSceneClasses();
  RegisterDoriSceneClasses();
  RegisterEvilLordSceneClasses();
  RegisterKnightSceneClasses();
  RegisterPrincessSceneClasses();
  RegisterSteamSceneClasses();
  RegisterVersusSceneClasses();
  RegisterDevToolSceneClasses();
  InstallSteamServiceHooks();
  Global* global = Global::GetInstance();
  // The Global gets a pointer to a member of this object, and gets it before Init() so that the
  // save system is already in place there. This object must therefore outlive the Global, which
  // DestroyGame() deletes.
  global->SetSaveSystem(&saveSystem_);
  global->Init();
  LoadTextTable();
}

// The functions and lambdas set here capture nothing and look up the objects they need when
// called. They therefore do not depend on this GameHooks object, and the method can be static.
void GameHooks::InstallSteamServiceHooks() {
  Global::SetStatsSessionFactory(&MakeVersusStatsSession);
  SetEmbeddedAutoSaveFactory([]() -> std::unique_ptr<CSeqMimicry> { return AutoSaveFile::AutoSaveFileSub(); });
  SetEmbeddedSceneFactory(&MakeEmbeddedMenuScene);
  SetAchievementUnlocker(&CSteamAchieveWrite::UnlockThroughWriter);
  CCharDori::SetAchievementHook([](int id) { UnlockAchievement(id); });
  SetPendingAchievementsClear([] {
    // The writer is looked up at call time because it is created by a separate step,
    // CreateAchievementWriter(); without one there is no queue to empty.
    if (CSteamAchieveWrite* writer = CSteamAchieveWrite::Instance()) writer->EmptyQueue();
  });
  // The quest services take their six hooks as one struct, so it is filled completely before it is
  // handed over.
  QuestServiceHooks quest;
  quest.resetGhostRun = &ResetGhostRun;
  quest.clearGhostPlayback = &ClearGhostReady;
  quest.recordGhostSample = &RecordGhostSample;
  quest.addGhostEvent = &AddGhostEvent;
  quest.requestGhostSave = &RequestGhostSave;
  quest.makeStatsSession = []() -> std::unique_ptr<QuestStatsSession> { return std::make_unique<CStatsSessionCtrl>(); };
  SetQuestServiceHooks(quest);
  InstallGhostRaceHooks();
  SetLocalVersusSlotSource(&CGameNetWork::FillLocalVersusSlot);
  SetVersusWinnerNameSource(&CGameNetWork::WinnerGamerTagUtf8);
  SetVersusSessionEndHook(&CGameNetWork::Finalize);
  InstallVersusLink();
  InstallVersusSessionView();
  InstallVersusPacketProc();
  // The status a scene replaces is kept in the game state's presence buffer.
  SetPresenceRowSetter([](int row, int number) {
    // Without a Global there is no buffer to keep the replaced status in, so the request is
    // dropped.
    if (Global* global = Global::Existing()) SetPresenceByRow(row, number, global->presenceText);
  });
}

void GameHooks::CreateAchievementWriter() { CreateAchieveWrite(); }

void GameHooks::InitNetwork() { SteamNet::Instance().Initialize(); }

void GameHooks::CreateRemoteStorage() { CreateLiveStrageData(); }

void GameHooks::UpdateRemoteStorage() { UpdateLiveStrageData(); }

void GameHooks::PollNetwork() { SteamNet::Instance().Poll(); }

// This step and the other frame steps that use GetInstance() dereference the result unchecked, so
// they belong between InitGame() and DestroyGame(). UpdateScenes() and DrawScenes() also need
// seqManager to be set.
void GameHooks::ReapStatsSession() { Global::GetInstance()->PollStatsSession(); }

bool GameHooks::IsSaveJobBusy() { return Global::GetInstance()->IsSaveJobBusy(); }

void GameHooks::CompleteSaveJob() { Global::GetInstance()->CompleteSaveJob(); }

void GameHooks::UpdateScenes() { Global::GetInstance()->seqManager->Update(); }

void GameHooks::DrawScenes() { Global::GetInstance()->seqManager->Draw(); }

void GameHooks::FlushAchievements() {
  if (CSteamAchieveWrite* writer = CSteamAchieveWrite::Instance()) writer->Flush();
}

bool GameHooks::ExitRequested() { return Global::GetInstance()->exitRequest != 0; }

// Uses Existing() where the frame steps use GetInstance(), so a display change that arrives while
// there is no game state does nothing.
void GameHooks::DisplayChanged() {
  if (Global* global = Global::Existing()) global->SyncDisplayContext();
}

void GameHooks::DeleteRemoteStorage() { DeleteLiveStrageData(); }

// The same function is installed as the versus session end hook, so it can run when a session ends
// and again here at shutdown.
void GameHooks::FinalizeGameNetwork() { CGameNetWork::Finalize(); }

void GameHooks::FinalizeNetwork() { SteamNet::Instance().Finalize(); }

bool GameHooks::IsNetworkStopped() { return SteamNet::Instance().IsStopped(); }

void GameHooks::DeleteAchievementWriter() { DeleteAchieveWrite(); }

// Must run while this object still exists, because the Global holds a pointer to saveSystem_.
void GameHooks::DestroyGame() { Global::DeleteInstance(); }

void GameHooks::DestroyDebugSystem() {
  // The input holds the address of consoleOpen inside the debug system, so the pointer is taken
  // back before the object is destroyed; the other order would leave it dangling.
  CWin32Input::Instance().SetConsoleFlag(nullptr);
  debugSystem_.reset();
}

void GameHooks::FreeTexts() { FreeTextTable(); }
