// The hero mode's root scene: the texture bank's lifetime, the special stages' heroes and the services the characters ask for.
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
