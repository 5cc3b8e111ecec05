// The hero mode's root scene: the texture bank's lifetime, the message log, the special stages' heroes and the services the characters ask for.
#include "modes/dori/root/CDoriZemra.h"

#include <cstdio>
#include <cstring>

#include "modes/dori/ObtainDoriItem.h"
#include "runtime/FrontEndValues.h"
#include "runtime/Global.h"
#include "runtime/draw/CDrawMgr.h"
#include "runtime/events/CUnrealTimeTable.h"
#include "runtime/scene/CPostSeq.h"
#include "runtime/scene/CSeqManagerMeta.h"
#include "runtime/scene/SceneFactory.h"
#include "runtime/scene/SceneRequests.h"
#include "runtime/tables/MapSetting.h"
#include "runtime/text/CFontDevice.h"
#include "world/chars/CCharDori.h"
#include "world/chars/CCharKnight.h"
#include "world/chars/CCharPrincess.h"
#include "world/chars/CCharSatan.h"
#include "world/draw/CTextureBank.h"

namespace {

// A full-width space: what an empty message becomes, and a line never logged.
constexpr const char* kBlankLine = "\x81\x40";
constexpr int kShowAndLog = 1;
constexpr int kShowOnly = 10;

void CopyText(char (&out)[CDoriZemra::kLogTextSize], const char* text) {
  std::snprintf(out, sizeof out, "%s", text);
}

// The quest's own scenes come with the quest: one without its class yet is
// not asked for, so the layer keeps what it shows.
void RequestBoundSubScene(int sceneId, int integer = 0, const char* text = "") {
  if (IsSceneBound(sceneId)) scenes::RequestSubScene(sceneId, integer, text);
}

}  // namespace

CDoriZemra::CDoriZemra() {
  ruk::Core::SetName("CDoriZemra");
  CTextureBank::Create();
  state_.questTimer = &questTimer_;
}

CDoriZemra::~CDoriZemra() {
  if (savedHero != state_.ownHero) delete savedHero;
  delete state_.ownHero;
  state_.ownHero = nullptr;
  savedHero = nullptr;
  if (Global* global = Global::Existing(); global != nullptr && global->drawMgr != nullptr) {
    global->drawMgr->ReleaseDrawTex(kHeroOwnerId);
  }
  CTextureBank::Destroy();
}

int CDoriZemra::Init(int, const char*) {
  state_.questState = kQuestStartLoad;
  LoadMapSettings(tables[kStageListSlot]);
  return 0;
}

int CDoriZemra::Exit() { return 0; }

int CDoriZemra::PreUpdate() { return 0; }

int CDoriZemra::Update() {
  switch (state_.questState) {
    case kQuestStartLoad:
      if (StartLoadData()) state_.questState = kQuestWaitLoad;
      break;
    case kQuestWaitLoad:
      if (!IsLoadDataDone()) break;
      state_.questState = kQuestStageEntry;
      [[fallthrough]];
    case kQuestStageEntry:
      if (SetupStageEntry()) state_.questState = kQuestPlay;
      break;
    default:
      // Play and the states after it come with the quest itself.
      break;
  }
  return 0;
}

bool CDoriZemra::StartLoadData() {
  RequestBoundSubScene(kLoadSceneId);
  return true;
}

bool CDoriZemra::IsLoadDataDone() const {
  return !scenes::LayerHolds(2, kLoadSceneId);
}

int32_t CDoriZemra::FixedStageOfMode(int gameMode) {
  static constexpr int32_t kStages[] = {kEvilLordStage, kPrincessStage, kKnightStage, kFirstExtraStage,
                                        kSecondExtraStage};
  return gameMode >= 1 && gameMode <= 5 ? kStages[gameMode - 1] : 0;
}

// The tutorial, the online stage select, the stage list's own records and
// the saved equipment come with the quest's stage tables; until then a fixed
// stage starts its hero and the quest opens its first scene.
bool CDoriZemra::SetupStageEntry() {
  if (CPostSeq::FadeRunning()) return false;
  Global* global = Global::Existing();
  const int32_t stage = FixedStageOfMode(global != nullptr ? global->gameMode : Global::kModeHero);
  if (stage != 0) {
    entryOption_ = g_stageEntryOption != 0;
    StartStage(stage);
    RequestBoundSubScene(kDoriFieldSceneId);
  } else if (global != nullptr && global->Progress().doriPlayed != 0) {
    RequestBoundSubScene(kWorldMapSceneId, 1, kWorldMapControl);
  } else {
    RequestBoundSubScene(kNamingSceneId);
  }
  return true;
}

void CDoriZemra::SelectStage(int32_t stageId) {
  stage_.current = stageId;
  stage_.next = stage_.branch = tagCscvMapSetting::kNoStage;
  stage_.branchFlag = -1;
  for (uint32_t i = 0; i < MapSettingCount(&tables[kStageListSlot]); ++i) {
    const tagCscvMapSetting* row = MapSettingAt(&tables[kStageListSlot], i);
    if (row->id != stageId) continue;
    stage_.next = row->nextStageA;
    stage_.branchFlag = row->routeFlag;
    stage_.branch = row->nextStageB;
    return;
  }
}

int32_t CDoriZemra::NextStage(const FlagSet* gameFlags) const {
  const bool branch = stage_.branchFlag != -1 && gameFlags != nullptr && gameFlags->Test(stage_.branchFlag);
  return branch ? stage_.branch : stage_.next;
}

void CDoriZemra::ResetMessages(bool all) {
  ClearMessageWindow();
  currentLines[0] = currentLines[1] = MessageLogEntry{};
  if (!all) return;
  for (MessageLogEntry& entry : messageLog) entry = MessageLogEntry{};
  newestLogIndex = 0;
}

void CDoriZemra::StoreStageEventFlags(int32_t stage) {
  static constexpr int kStageFlags = 100;
  Global* global = Global::Existing();
  if (global == nullptr || global->eventFlags == nullptr) return;
  if (stage == -1) stage = stage_.current;
  SaveData& save = global->Progress();
  FlagSet& target = stage >= 0 && stage < SaveData::kHeroStages ? save.stages[stage].eventFlags : save.saveFlags;
  for (int flag = 0; flag < kStageFlags; ++flag) target.Set(flag, global->eventFlags->Test(flag) ? 1 : 0);
}

void CDoriZemra::SaveEquipment() {
  Global* global = Global::Existing();
  CCharDori* hero = state_.ownHero;
  if (global == nullptr || hero == nullptr) return;
  if (global->gameMode != Global::kModeHero || global->IsNetPlay() || state_.online) return;
  SaveData& save = global->Progress();
  for (int part = 0; part < kPartCount; ++part) {
    const DoriPart* worn = hero->GetEquipRecord(part);
    save.savedEquipment[part] = worn != nullptr ? worn->item : -1;
  }
}

void CDoriZemra::AddMessage(const char* text, int kind) {
  if (kind < 0) return;
  if (text == nullptr || text[0] == '\0') text = kBlankLine;
  if (kind < 2) kind = kShowAndLog;

  currentLines[1] = currentLines[0];
  if (kind == kShowAndLog || kind == kShowOnly) {
    CopyText(currentLines[0].text, text);
    currentLines[0].kind = kind;
    currentLines[0].index = newestLogIndex;
  }
  if (kind != kShowOnly) AppendToLog(text, kind);
  if (kind == kShowAndLog || kind == kShowOnly) ShowCurrentLines();
}

void CDoriZemra::AppendToLog(const char* text, int kind) {
  // A blank line, or a line repeated back to back, is logged once at most.
  if (std::strcmp(text, kBlankLine) == 0) return;
  if (messageLog[newestLogIndex].index != -1 && std::strncmp(messageLog[newestLogIndex].text, text, kLogTextSize - 1) == 0) return;
  if (newestLogIndex + 1 < kLogLines) {
    ++newestLogIndex;
  } else {
    for (int i = 1; i < kLogLines; ++i) {
      messageLog[i - 1] = messageLog[i];
      messageLog[i - 1].index = i - 1;
    }
  }
  MessageLogEntry& entry = messageLog[newestLogIndex];
  CopyText(entry.text, text);
  entry.kind = kind;
  entry.index = newestLogIndex;
}

void CDoriZemra::ShowCurrentLines() {
  Global* global = Global::Existing();
  if (global != nullptr && global->fontDevice != nullptr) {
    // The older line shows its first half at once and types the rest.
    const float olderStart = static_cast<float>(std::strlen(currentLines[0].text)) / 2.0f;
    global->fontDevice->SetTextPage0(kMessageTextSlot, currentLines[0].text, 0, -8, 2.0f, 0.0f);
    global->fontDevice->SetTextPage0(kMessageTextSlot + 1, currentLines[1].text, 0, -8, 2.0f, olderStart);
  }
  messageCountdown = kMessageFrames;
}

void CDoriZemra::ClearMessageWindow() {
  Global* global = Global::Existing();
  if (global != nullptr && global->fontDevice != nullptr) {
    global->fontDevice->SetTextPage0(kMessageTextSlot, "", 0, 0, 0.0f, 0.0f);
    global->fontDevice->SetTextPage0(kMessageTextSlot + 1, "", 0, 0, 0.0f, 0.0f);
  }
  messageCountdown = 0;
}

const CDoriZemra::MessageLogEntry& CDoriZemra::LogEntry(int position) const {
  static const MessageLogEntry kEmpty;
  return position >= 0 && position < kLogLines ? messageLog[position] : kEmpty;
}

// The stage's event-action list comes with the stage tables, which this root
// does not load yet: no record carries any id, so nothing runs.
void CDoriZemra::RunEventActions(int32_t) {}

// No event list is loaded yet, so no record has the id.
void CDoriZemra::RunEventById(CCscvTable*, int32_t) {}

// Flags are only shared in online versus play, which this root does not join.
void CDoriZemra::SendFlagControl(int, bool) {}

bool CDoriZemra::EventsBusy() {
  for (CUnrealTimeTable* table : state_.events) {
    if (table != nullptr && table->RunningCount() > 0) return true;
  }
  return false;
}

bool CDoriZemra::IsOwnHero(const CCharacterSkeleton* character) {
  const CCharacterSkeleton* own = state_.ownHero;
  return character != nullptr && character == own;
}

int CDoriZemra::ObtainItem(int32_t* gold, CCscvTable* itemRows, int itemIndex, CCharDori* hero) {
  return ObtainDoriItem(gold, itemRows, itemIndex, hero);
}

void CDoriZemra::StartStage(int32_t stageId) {
  CCharDori* hero = nullptr;
  const char* name = nullptr;
  switch (stageId) {
    case kEvilLordStage:
      hero = new CCharSatan(state_.itemTable, state_.playerNumber);
      name = "<MAO_NAME__>";
      break;
    case kPrincessStage:
      hero = new CCharPrincess(state_.itemTable, state_.playerNumber);
      name = "<OUJO_NAME_>";
      break;
    case kKnightStage:
      hero = new CCharKnight(state_.itemTable, state_.playerNumber);
      name = "<KISI_NAME_>";
      break;
    default:
      return;
  }
  if (hero == nullptr) return;  // the counting heap had no room: the own hero stays
  hero->SetName(name);
  // The quest's own hero waits aside; a special hero made earlier is done with.
  if (savedHero == nullptr) {
    savedHero = state_.ownHero;
  } else {
    delete state_.ownHero;
  }
  state_.ownHero = hero;
}
