// The versus stage select: the owner's map and rule choice on three countdowns, every player's handicap, and the fixed rule that starts the field.
#include "net/versus/CDoriAdhocStageSelect.h"

#include <cstring>

#include "compat/Log.h"
#include "foundation/Core.h"
#include "modes/dori/DoriLayers.h"
#include "modes/dori/root/CDoriZemra.h"
#include "net/CGameNetWork.h"
#include "net/CGameSocket.h"
#include "net/SteamNetEarlyRule.h"
#include "net/SteamNetGameRule.h"
#include "net/SteamNetMatching.h"
#include "net/SteamNetPlayer.h"
#include "net/VersusSend.h"
#include "runtime/services/VersusLink.h"
#include "net/versus/VersusSceneSteps.h"
#include "platform/file/DataPackSlots.h"
#include "platform/graphics/CWin32Graphics.h"
#include "platform/graphics/GraphicsFunctions.h"
#include "platform/input/LogicalKeys.h"
#include "runtime/FrontEndValues.h"
#include "runtime/Global.h"
#include "runtime/progress/FlagSet.h"
#include "runtime/save/SaveData.h"
#include "runtime/scene/SceneRequests.h"
#include "runtime/services/ServiceWrappers.h"
#include "runtime/tables/MapSetting.h"
#include "runtime/tables/TextureFiles.h"
#include "world/chars/CCharDori.h"
#include "world/chars/DoriPorts.h"
#include "modes/dori/root/QuestFlagNumbers.h"

using versusscenes::kSoundCancel;
using versusscenes::kSoundCursor;
using versusscenes::kSoundDecide;
using versusscenes::PressedOrRepeated;

namespace {

// Runs the choices before a versus match as a state machine stepped once per frame by Update. The
// host passes through map, rules and handicap, the others start at the handicap, and both end in
// waiting. Choices are edited directly in the shared SteamNetGameRule::Current(), which the host
// fixes in ConfirmRule. UpdateWaiting holds until the rule is fixed and each player with a valid
// AUID is playing; ApplyGameRule then carries the rule into the root, and the field scene is
// requested. An open leave question suspends the state machine, and a failed host check ends it.
CGameNetWork* SelectSession() { return CGameNetWork::Instance(); }

// Also false without a session, so code behind a true answer may use SelectSession() unchecked, as
// ConfirmRule does.
bool IsHost() {
  CGameNetWork* session = SelectSession();
  return session != nullptr && session->IsHost();
}

// Every slot record whose member holds an AUID 0-3.
template <typename Each>
void ForEachPlayer(Each each) {
  // Without a session the callback is not run at all, which would leave everyoneIn true in
  // UpdateWaiting; CheckHost has already stopped such a frame in Update.
  CGameNetWork* session = SelectSession();
  if (session == nullptr) return;
  for (int slot = 0; slot < kPlayerSlots; ++slot) {
    CGameNetPlayer* record = session->Record(slot);
    if (record != nullptr && record->HasValidAUID()) {
      each(slot, *record);
    }
  }
}

// The remainder of a negative number is negative in C++, so count is added and the remainder taken
// again: Wrap(-1, 10) gives 9 and Wrap(10, 10) gives 0.
int Wrap(int value, int count) { return (value % count + count) % count; }

}  // namespace

CDoriAdhocStageSelect::CDoriAdhocStageSelect() {
  root_ = dynamic_cast<CDoriZemra*>(DoriQuestRoot::Find());
  if (root_ != nullptr) root_->State().control = 0;
  countdown_ = kCountdownFrames;
  // A rule that is already fixed is kept; otherwise the choices start from a reset rule.
  if (!SteamNetGameRule::Current().fixed) SteamNetGameRule::Reset();
  if (CGameNetWork* session = SelectSession()) {
    for (int slot = 0; slot < kPlayerSlots; ++slot) {
      CGameNetPlayer::Info& info = session->Record(slot)->PlayerInfo();
      info.ready = 0;
      // The starting value until UpdateWaiting stores the chosen handicap here; ApplyGameRule
      // later turns it into gold.
      info.handicapCopy = 1;
    }
  }
  // Missing pictures leave the slots empty; the choice still works.
  if (CWin32Graphics* graphics = CWin32Graphics::Instance()) {
    if (graphics->LoadSlot(kBackgroundPack, kBackgroundSlot) < 0) {
      compat::LogLine("versus stage select: %s is missing", kBackgroundPack);
    }
    for (int i = 0; i < GetCatCount(kBackgroundSlot); ++i) graphics->BuildCatAt(kBackgroundSlot, i);
  }
  LoadDataPack(1, kLanguagePack);
  if (LoadTextureFile(kSelectPicture, kBackgroundSlot) < 0) {
    compat::LogLine("versus stage select: %s is missing", kSelectPicture);
  }
  // Comes after LoadTextureFile, so the language pack is still loaded while the select picture is
  // read.
  ReleaseDataPacks();
}

// Frees the slot filled in the constructor. The map pictures are loaded in Init and so belong to
// Exit.
CDoriAdhocStageSelect::~CDoriAdhocStageSelect() {
  if (CWin32Graphics* graphics = CWin32Graphics::Instance()) graphics->ReleaseSlotTextures(kBackgroundSlot);
}

int CDoriAdhocStageSelect::Init(int, const char*) {
  if (CWin32Graphics* graphics = CWin32Graphics::Instance()) {
    if (graphics->LoadSlot(kMapPicturePack, kMapPictureSlot) < 0) {
      compat::LogLine("versus stage select: %s is missing", kMapPicturePack);
    }
    // Builds at most kMapCount pictures, and fewer when the pack holds fewer; a missing pack is
    // logged and the choice goes on.
    const int pictures = GetCatCount(kMapPictureSlot) < kMapCount ? GetCatCount(kMapPictureSlot) : kMapCount;
    for (int i = 0; i < pictures; ++i) graphics->BuildCatAt(kMapPictureSlot, i);
  }
  state_ = kStart;
  BuildMapTable();
  SetDesign(kDesignStart);
  if (root_ != nullptr && root_->State().online) {
    uint8_t packet[kGamePacketBytes] = {};
    AdhocSendAllFast(packet);
  }
  PlayBGM("BGM_MAINMENU");
  scenes::FadeFromBlack(kFadeFrames);
  return 0;
}

int CDoriAdhocStageSelect::Exit() {
  std::memset(mapNames_, 0, sizeof mapNames_);
  if (CWin32Graphics* graphics = CWin32Graphics::Instance()) graphics->ReleaseSlotTextures(kMapPictureSlot);
  return 0;
}

// Finds the row whose id is kFirstMapId and takes the names from there by position, without
// looking at the ids of the following rows. If that row is number 12 of an 18 row table, six names
// are filled and the last four stay empty. The memset makes a repeated call start clean.
void CDoriAdhocStageSelect::BuildMapTable() {
  std::memset(mapNames_, 0, sizeof mapNames_);
  if (root_ == nullptr) return;
  CCscvTable& table = root_->StageTable();
  const uint32_t rows = table.GetNum();
  for (uint32_t i = 0; i < rows; ++i) {
    tagCscvMapSetting record{};
    std::memcpy(&record, table.GetData(i), sizeof record);
    if (record.id != kFirstMapId) continue;
    // The first versus map and the nine that follow it in the list.
    for (uint32_t k = 0; k < static_cast<uint32_t>(kMapCount) && i + k < rows; ++k) {
      std::memcpy(&record, table.GetData(i + k), sizeof record);
      std::memcpy(mapNames_[k], record.name, sizeof record.name);
    }
    return;
  }
  compat::LogLine("versus stage select: the stage list has no versus map %d", kFirstMapId);
}

void CDoriAdhocStageSelect::SetDesign(int state) { versusscenes::SetGuideKind(root_, state); }

int32_t CDoriAdhocStageSelect::DesignState() const { return versusscenes::GuideKind(root_); }

const char* CDoriAdhocStageSelect::MapName(int index) const {
  return index >= 0 && index < kMapCount ? mapNames_[index] : "";
}

bool CDoriAdhocStageSelect::CheckHost() {
  CGameNetWork* session = SelectSession();
  if (session == nullptr) {
    ruk::LogLine(ruk::kInfo, "*** Host is missing\n");
    return false;
  }
  // The alert is tested before ownership, so even the owner gets false while the lobby is alerted,
  // and Update then shows the error scene.
  if (session->Lobby().IsAlert()) return false;
  if (session->IsHost()) return true;
  CGameNetPlayer* host = session->GetHostInfo();
  if (host != nullptr && host->HasValidAUID()) return true;
  ruk::LogLine(ruk::kInfo, "*** Host is missing\n");
  return false;
}

void CDoriAdhocStageSelect::OpenLeaveQuestion() {
  PlaySE(kSoundCancel);
  scenes::RequestScene(dori::kMessageLayer, versusscenes::kMessageBoxSceneId, kLeaveQuestion, "");
  // While this is set, Update runs only UpdateLeaveQuestion, with neither the host check nor the
  // current state. The countdown goes on behind the box, so a choice whose time ran out meanwhile
  // is taken once the box is closed.
  messageBox_ = 1;
}

void CDoriAdhocStageSelect::UpdateLeaveQuestion() {
  // The request is carried out at the next scene change: until then the box counts as open.
  if (versusscenes::LayerBusyWith(dori::kMessageLayer, versusscenes::kMessageBoxSceneId)) return;
  // Answer 0 means leave. With another answer only messageBox_ is cleared, and the state continues
  // where it stood.
  if (g_messageAnswer == 0) {
    versusscenes::LeaveLobby();
    // ApplyGameRule writes the hametsu rule into hard_mode, so it is cleared on the way out to the
    // title.
    if (Global* global = Global::Existing()) global->Progress().hard_mode = 0;
    versusscenes::LeaveToTitle();
    state_ = kDone;
  }
  messageBox_ = 0;
}

int CDoriAdhocStageSelect::Update() {
  // Stops at 0, the value the choice states read as time run out; each move forward sets it to the
  // full count again.
  if (countdown_ > 0) --countdown_;
  if (messageBox_ != 0) {
    UpdateLeaveQuestion();
  } else if (state_ != kDone && !CheckHost()) {
    versusscenes::SetMySemantics(CGameNetPlayer::kLost);
    versusscenes::ShowError();
    state_ = kDone;
  } else {
    switch (state_) {
      case kStart:
        // The role is looked up here, on the first update, and decides the path: the host starts
        // with the map, the others skip to the handicap.
        if (IsHost()) {
          state_ = kHostMap;
          SetDesign(kDesignMap);
        } else {
          state_ = kHandicap;
          SetDesign(kDesignHandicap);
        }
        countdown_ = kCountdownFrames;
        break;
      case kHostMap:
        UpdateHostMap();
        break;
      case kHostRules:
        UpdateHostRules();
        break;
      case kHandicap:
        UpdateHandicap();
        break;
      case kWaiting:
        UpdateWaiting();
        break;
      default:
        break;
    }
  }
  // Stands outside the branches, so the host keeps sending while its own leave question is open.
  SendEarlyRule();
  return 0;
}

void CDoriAdhocStageSelect::UpdateHostMap() {
  SteamNetGameRuleNotice& rule = SteamNetGameRule::Current();
  // Time running out counts as Decide, and this test comes first, so it also wins over a Cancel in
  // the same frame.
  if (versusscenes::Pressed(logical_key::kDecide) || countdown_ == 0) {
    PlaySE(kSoundDecide);
    state_ = kHostRules;
    SetDesign(kDesignRules);
    countdown_ = kCountdownFrames;
  } else if (versusscenes::Pressed(logical_key::kCancel)) {
    OpenLeaveQuestion();
  } else if (PressedOrRepeated(logical_key::kLeft)) {
    PlaySE(kSoundCursor);
    // Changes the shared rule itself, so there is nothing to copy back later. The choice is a
    // ring: left from map 0 gives 9.
    rule.map = static_cast<int8_t>(Wrap(rule.map - 1, kMapCount));
  } else if (PressedOrRepeated(logical_key::kRight)) {
    PlaySE(kSoundCursor);
    rule.map = static_cast<int8_t>(Wrap(rule.map + 1, kMapCount));
  }
}

void CDoriAdhocStageSelect::UpdateHostRules() {
  SteamNetGameRuleNotice& rule = SteamNetGameRule::Current();
  // Set on each frame because Cancel in UpdateHandicap returns here by changing state_ alone. The
  // countdown is not refilled on that way back: with 600 frames left there, 600 are left here.
  SetDesign(kDesignRules);
  // Indexed by ruleRow_, so the order must match the rows on screen. Row 0 is the time rule, which
  // is no on/off byte; its null entry must not be written through, and both key branches handle
  // that row first.
  uint8_t* switches[kRuleRows] = {nullptr, &rule.hametsu, &rule.pk, &rule.soldOut};
  if (versusscenes::Pressed(logical_key::kDecide) || countdown_ == 0) {
    PlaySE(kSoundDecide);
    state_ = kHandicap;
    SetDesign(kDesignHandicap);
    countdown_ = kCountdownFrames;
  } else if (PressedOrRepeated(logical_key::kUp)) {
    PlaySE(kSoundCursor);
    ruleRow_ = Wrap(ruleRow_ - 1, kRuleRows);
  } else if (PressedOrRepeated(logical_key::kDown)) {
    PlaySE(kSoundCursor);
    ruleRow_ = Wrap(ruleRow_ + 1, kRuleRows);
  } else if (PressedOrRepeated(logical_key::kRight)) {
    PlaySE(kSoundCursor);
    // The time rule has two values, so left and right both flip it, while on the other rows right
    // switches on and left switches off.
    if (ruleRow_ == 0) {
      rule.time = static_cast<int8_t>(rule.time == 0 ? 1 : 0);
    } else {
      *switches[ruleRow_] = 1;
    }
  } else if (PressedOrRepeated(logical_key::kLeft)) {
    PlaySE(kSoundCursor);
    if (ruleRow_ == 0) {
      rule.time = static_cast<int8_t>(rule.time == 0 ? 1 : 0);
    } else {
      *switches[ruleRow_] = 0;
    }
  } else if (versusscenes::Pressed(logical_key::kCancel)) {
    PlaySE(kSoundCancel);
    state_ = kHostMap;
  }
}

void CDoriAdhocStageSelect::UpdateHandicap() {
  // Without an own record the arrow keys do nothing, but the choice can still be confirmed or
  // left.
  CGameNetPlayer* mine = versusscenes::MyRecord();
  if (versusscenes::Pressed(logical_key::kDecide) || countdown_ == 0) {
    ConfirmRule();
  } else if (PressedOrRepeated(logical_key::kLeft)) {
    // The limit is tested before the sound, so a press at the end of the range is silent and
    // changes nothing.
    if (mine != nullptr && mine->Handicap() > CGameNetPlayer::kMinHandicap) {
      PlaySE(kSoundCursor);
      mine->SetHandicap(mine->Handicap() - 1);
    }
  } else if (PressedOrRepeated(logical_key::kRight)) {
    if (mine != nullptr && mine->Handicap() < CGameNetPlayer::kMaxHandicap) {
      PlaySE(kSoundCursor);
      mine->SetHandicap(mine->Handicap() + 1);
    }
  } else if (versusscenes::Pressed(logical_key::kCancel)) {
    // The host has an earlier step to go back to. For the others this is the first choice, so
    // Cancel asks whether to leave.
    if (IsHost()) {
      PlaySE(kSoundCancel);
      state_ = kHostRules;
    } else {
      OpenLeaveQuestion();
    }
  }
}

// Ends the player's own choices and moves to waiting. The host alone fixes the rule; each machine
// copies the current values into its root and reports kRuleConfirmed.
void CDoriAdhocStageSelect::ConfirmRule() {
  SteamNetGameRuleNotice& current = SteamNetGameRule::Current();
  if (IsHost()) {
    SteamNetGameRuleNotice rule = current;
    // Joining is switched off before the rule is set, so the set of players is closed first.
    if (SteamNetMatching* matching = SelectSession()->Lobby().Matching()) matching->DisableJoin();
    SteamNetGameRule::Set(&rule);
  }
  // For a player who confirms before the rule is fixed these values are provisional; ApplyGameRule
  // writes the same four fields again from the fixed rule.
  if (root_ != nullptr) {
    root_->totalTimeRule = current.time;
    root_->hardRule = current.hametsu;
    root_->fightsRule = current.pk;
    root_->thirdRule = current.soldOut;
  }
  PlaySE(kSoundDecide);
  state_ = kWaiting;
  versusscenes::SetMySemantics(CGameNetPlayer::kRuleConfirmed);
}

void CDoriAdhocStageSelect::UpdateWaiting() {
  // Cancel still asks to leave: a player who never confirms would otherwise hold everyone here.
  if (versusscenes::Pressed(logical_key::kCancel)) {
    OpenLeaveQuestion();
    return;
  }
  // Two conditions must hold in turn: the rule is fixed, and then each player with a valid AUID is
  // playing. Until then the method returns and tries again on the next frame.
  if (!SteamNetGameRule::Current().fixed) return;
  bool everyoneIn = true;
  ForEachPlayer([&](int, CGameNetPlayer& record) {
    if (!record.IsPlaying()) everyoneIn = false;
  });
  if (!everyoneIn) return;
  const int map = SteamNetGameRule::Current().map;
  // Must run before ApplyGameRule, which reads handicapCopy for the hero's gold; in the other
  // order the constructor's 1 would be used. The handicap is brought into its range before it is
  // narrowed to a byte.
  ForEachPlayer([&](int, CGameNetPlayer& record) {
    CGameNetPlayer::Info& info = record.PlayerInfo();
    info.ready = 1;
    const int handicap = record.Handicap();
    info.handicapCopy = static_cast<uint8_t>(handicap < CGameNetPlayer::kMinHandicap   ? CGameNetPlayer::kMinHandicap
                                             : handicap > CGameNetPlayer::kMaxHandicap ? CGameNetPlayer::kMaxHandicap
                                                                                       : handicap);
    info.mapId = map + kFirstMapId;
  });
  ApplyGameRule();
  // Set along with the scene request, so the following frames do not start the field again.
  state_ = kDone;
  scenes::EmptyLayer(dori::kOverlayLayer);
  scenes::EmptyLayer(dori::kMessageLayer);
  scenes::RequestScene(dori::kSubSceneLayer, kFieldSceneId, 0, "");
}

void CDoriAdhocStageSelect::ApplyGameRule() {
  SteamNetGameRuleNotice rule;
  SteamNetGameRule::Get(&rule);
  CGameNetWork* session = SelectSession();
  const int local = session != nullptr ? session->LocalSlot() : kNoSlot;
  // A slot outside the table, as when there is no session, must not index startPositions and gets
  // position 0.
  startPosition_ = local >= 0 && local < kPlayerSlots ? rule.startPositions[local] : 0;
  if (Global* global = Global::Existing()) global->Progress().hard_mode = rule.hametsu;
  // Without a root only the start position and hard_mode are taken over.
  if (root_ == nullptr) return;
  root_->hardRule = rule.hametsu;
  root_->thirdRule = rule.soldOut;
  root_->fightsRule = rule.pk;
  root_->totalTimeRule = rule.time;
  // Map numbers count from 0 and stage ids from kFirstMapId, so map 4 starts stage 154.
  root_->StartStageById(kFirstMapId + rule.map, 0, 0);
  root_->ResetQuest();
  root_->ResetStage();
  root_->LoadTotalTimeTable();
  root_->SetStartPosition(startPosition_);
  // Only rules that are switched on are written; one that is off leaves its flag as it was. The
  // last flag depends on the machine's own player number, so number 2 sets 195.
  if (FlagSet* working = questflags::Working()) {
    FlagSet& flags = *working;
    if (rule.hametsu) flags.Set(kHametsuFlag, 1);
    if (rule.pk) flags.Set(kPkFlag, 1);
    if (rule.soldOut) flags.Set(kSoldOutFlag, 1);
    flags.Set(kFirstPlayerFlag + GetMyNetDori(), 1);
  }
  CGameNetPlayer* mine = session != nullptr ? session->GetMyPlayerInfo() : nullptr;
  if (CCharDori* hero = root_->State().ownHero; hero != nullptr && mine != nullptr) {
    // The gold grows with the handicap: a copy of 3 gives 300.
    hero->SetGold(mine->PlayerInfo().handicapCopy * kGoldPerHandicap);
  }
}

void CDoriAdhocStageSelect::SendEarlyRule() {
  if (!IsHost()) return;
  const uint32_t now = ruk::ElapsedMs();
  // The unsigned difference stays right when the millisecond counter wraps: from 0xFFFFFF00 to
  // 0x00000100 it is 512, which is past the 400 ms pause.
  if (now - lastEarlyRuleMs_ < kEarlyRuleRepeatMs) return;
  SteamNetEarlyRule packet;
  if (packet.OnEncode()) {
    CGameSocket::MulticastSysData(false, packet.Data(), packet.Size(), false);
  } else {
    ruk::LogLine(ruk::kWarning, "* SteamNetEarlyRule encode failed\n");
  }
  // Updated after a failed encode too, so the next attempt and its log line also wait out the
  // pause instead of coming on each frame.
  lastEarlyRuleMs_ = now;
}
