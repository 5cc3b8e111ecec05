// The hero mode's play step: the event tables, the low-time warning, the time-up, the quest timer, the item key, the pause key and the death check, once a frame while a stage is played.
#include <cstring>

#include "modes/dori/DoriKeys.h"
#include "modes/dori/DoriLayers.h"
#include "modes/dori/DoriText.h"
#include "modes/dori/root/CDoriZemra.h"
#include "modes/dori/root/CEventReserver.h"
#include "modes/dori/root/DoriFieldState.h"
#include "platform/input/CWin32Input.h"
#include "runtime/Global.h"
#include "runtime/scene/CSeqManagerMeta.h"
#include "runtime/scene/SceneFactory.h"
#include "runtime/scene/SceneRequests.h"
#include "runtime/services/ServiceWrappers.h"
#include "runtime/tables/GlobalTables.h"
#include "runtime/util/OneStringFormat.h"
#include "runtime/util/WholeNumber.h"
#include "world/chars/CCharDori.h"

namespace {

using dori::kSubSceneLayer;
constexpr int kSeRefused = 3;
constexpr int kSeCure = 22;
// The online time-sync switch: while it is set online, the host's timer rules.
constexpr int kTimeSyncFlag = 99;
// The online stage select, game over, clear and error scenes take no pause.
constexpr int kFirstVersusSceneId = 42;
constexpr int kLastVersusSceneId = 45;
// A full-width space: the separator line after a refusal.
using dori::kFullWidthBlank;

using dori::Pressed;

// The field when layer 2 holds it.
DoriFieldState* FieldScene() {
  if (!scenes::LayerHolds(kSubSceneLayer, kDoriFieldSceneId)) return nullptr;
  const CSeqManagerMeta* layers = scenes::Layers();
  return layers != nullptr ? dynamic_cast<DoriFieldState*>(layers->SceneOf(kSubSceneLayer)) : nullptr;
}

// The field on layer 2, in a state that takes no pause (a drop, a landing).
bool FieldRefusesPause() {
  const DoriFieldState* field = FieldScene();
  if (field == nullptr) return false;
  const int32_t state = field->FieldState();
  return state < 0 || state > CDoriZemra::kLastPausableFieldState;
}

}  // namespace

void CDoriZemra::RefreshMinimap() {
  if (DoriFieldState* field = FieldScene()) field->RequestMinimapRebuild();
}

void CDoriZemra::HoldFieldInput() {
  if (DoriFieldState* field = FieldScene()) field->HoldInput();
}

bool CDoriZemra::UpdatePlay() {
  const bool online = OnlinePlay();
  if (!scenes::LayerHolds(kSubSceneLayer, kSceneEmpty)) {
    RunEventTables();
    const CCharDori* hero = state_.ownHero;
    if (!online && hero != nullptr && !hero->HasTrump()) StepLowTimeWarning(questTimer_.GetRemain());
    if (!IsEventRunning()) CheckTimeOut(questTimer_.GetRemain());
    AdvanceQuestTimer();
  }

  if (IsEventRunning()) {
    // A running event takes the pause key as its skip switch.
    if (Pressed(logical_key::kPause) && skipAllowed != 0 && choiceWindowOpen == 0) SetEventMode(skipping == 0);
  } else {
    skipping = 0;
    state_.skipCounter = 0;
    const int subScene = SubSceneId();
    if (eventReserver != nullptr) eventReserver->Update();
    const bool itemScene = subScene >= kDoriFieldSceneId && subScene <= kDoriBattleSceneId;
    if (itemScene && Pressed(logical_key::kItem)) UseHeldItem();
    bool refused = false;
    if (ReadPauseKey(&refused)) return true;
    if (refused) return false;
  }

  // Death in the field or a town; battles and dungeons see to their own.
  const bool fieldOrTown =
      scenes::LayerHolds(kSubSceneLayer, kDoriFieldSceneId) || scenes::LayerHolds(kSubSceneLayer, kTownSceneId);
  CCharDori* hero = state_.ownHero;
  if (fieldOrTown && !BattleOnOverlay() && hero != nullptr && *hero->GetHpPtr() <= 0) state_.questState = kQuestDeath;
  // The online menu opens over running play; the root does not pause for it.
  if (onlinePauseRequest != 0) OpenOnlinePauseMenu();
  return false;
}

void CDoriZemra::StepLowTimeWarning(int remainMs) {
  switch (lowTimeWarning) {
    case kLowTimeWaiting:
      // A stage that starts below the mark never warns.
      if (remainMs >= kLowTimeMs) lowTimeWarning = kLowTimeArmed;
      return;
    case kLowTimeArmed:
      if (remainMs >= kLowTimeMs) return;
      lowTimeWarning = kLowTimeDue;
      [[fallthrough]];
    case kLowTimeDue:
      if (IsEventRunning() || questCleared != 0 || state_.ownHero == nullptr) return;
      state_.ownHero->StartLowTimeEvent();
      state_.skipCounter = 0;
      lowTimeWarning = kLowTimeDone;
      return;
    default:
      return;
  }
}

void CDoriZemra::CheckTimeOut(int remainMs) {
  skipping = 0;
  state_.skipCounter = 0;
  const bool online = OnlinePlay();
  // The sub-scene report goes out with the online layer; until it has, the
  // time check waits.
  if (online && sceneReportRequest != 0 && !scenes::LayerHolds(kSubSceneLayer, kOnlineGameOverSceneId)) return;
  if (remainMs > 0) return;
  if (online) {
    if (hardRule != 0) return;
    questTimer_.SetRemain(questTimer_.limit);
    stageTimeTable.Rewind();
    commonTimeTable.Rewind();
    return;
  }
  // Rows still due at the end of the time run before the game over.
  const bool tablesDone = stageTimeTable.Cursor() >= stageTimeTable.RowCount() &&
                          commonTimeTable.Cursor() >= commonTimeTable.RowCount();
  if (tablesDone) TimeUp();
}

void CDoriZemra::AdvanceQuestTimer() {
  const Global* global = Global::Existing();
  const bool synced = OnlinePlay() && global != nullptr && global->eventFlags != nullptr &&
                      global->eventFlags->Test(kTimeSyncFlag);
  const int countdown = global != nullptr ? global->countdown : 0;
  if (synced || countdown != 0 || questTimer_.running2 == 0) return;
  questTimer_.Advance(1, IsEventRunning());
  if (OnlinePlay()) return;

  // The ghost run follows the hero on the field, else where the field keeps it.
  float x = state_.fieldX;
  float y = state_.fieldY;
  int32_t direction = savedFieldDir;
  CCharDori* hero = state_.ownHero;
  if (hero != nullptr && scenes::LayerHolds(kSubSceneLayer, kDoriFieldSceneId) && !BattleOnOverlay()) {
    x = hero->GetX();
    y = hero->GetY();
    direction = hero->direction;
  }
  RecordQuestGhostSample(Whole(questTimer_.total), Whole(x) / kTileSize, Whole(y) / kTileSize, direction);
}

void CDoriZemra::UseHeldItem() {
  CCharDori* hero = state_.ownHero;
  if (hero == nullptr) return;
  const DoriItemRow* item = hero->GetHeldItem(0);
  if (item == nullptr) {
    PlaySE(kSeRefused);
    AddMessage(GetLabelText("NoItem"), 0);
    AddMessage(kFullWidthBlank, 0);
    return;
  }

  // The item's name field need not end inside the row.
  char name[sizeof item->name + 1] = {};
  std::memcpy(name, item->name, strnlen(item->name, sizeof item->name));
  char line[kLogTextSize];
  FormatOneString(line, sizeof line, GetLabelText("UseItem"), name);
  AddMessage(line, 0);

  int32_t* hp = hero->GetHpPtr();
  if (item->kind == kCureItemKind && *hp < hero->GetMaxHp()) {
    hero->Heal(item->look);
    AddMessage(GetLabelText("CureItem"), 0);
    PlaySE(kSeCure);
    hero->TakeHeldItem(0);
    noCureItem = 0;
    return;
  }
  const bool battleScene = scenes::LayerHolds(kSubSceneLayer, kDoriBattleSceneId) ||
                           scenes::LayerHolds(kSubSceneLayer, kDoriDungeonSceneId);
  if (item->kind == kBattleItemKind && battleScene) return;
  PlaySE(kSeRefused);
  AddMessage(GetLabelText("InvalidItem"), 0);
}

bool CDoriZemra::ReadPauseKey(bool* refused) {
  *refused = false;
  if (state_.hud == 0 || !QuestFlagOn(kPauseAllowed) || state_.control == 0) return false;
  bool wanted = Pressed(logical_key::kPause);
  if (message70Request != 0 && OnlinePlay()) {
    scenes::RequestScene(4, kMessageBoxSceneId, 70, "");
    message70Request = 0;
    wanted = true;
  }
  const int subScene = SubSceneId();
  const bool versusScene = subScene >= kFirstVersusSceneId && subScene <= kLastVersusSceneId;
  const bool noPause = subScene == kWorldMapSceneId || subScene == kCaravanSceneId || subScene == kNoPauseSceneId;
  if (!wanted || noPause) {
    if (OnlinePlay() && versusScene) onlinePauseRequest = 0;
    return false;
  }
  if (OnlinePlay()) {
    if (onlinePauseMenu == nullptr && !versusScene) onlinePauseRequest ^= 1;
    return false;
  }
  if (FieldRefusesPause()) {
    *refused = true;
    return false;
  }
  return true;
}
