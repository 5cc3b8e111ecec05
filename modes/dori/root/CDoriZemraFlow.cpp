// The quest flow of the hero mode's root: the quest state machine run once a frame, its step routines, the quest clear and the return of the saved hero.
#include <algorithm>

#include "modes/dori/CDoriStatusWindow.h"
#include "modes/dori/DoriLayers.h"
#include "modes/dori/DoriScreen.h"
#include "modes/dori/menu/GameMultiPauseMenu.h"
#include "modes/dori/root/CDoriZemra.h"
#include "platform/graphics/CWin32Graphics.h"
#include "platform/input/CWin32Input.h"
#include "runtime/Global.h"
#include "runtime/scene/CPostSeq.h"
#include "runtime/scene/CSeqManagerMeta.h"
#include "runtime/scene/SceneFactory.h"
#include "runtime/scene/SceneRequests.h"
#include "runtime/services/HostEffects.h"
#include "runtime/services/ServiceWrappers.h"
#include "runtime/tables/GlobalTables.h"
#include "runtime/util/WholeNumber.h"
#include "world/chars/CCharDori.h"
#include "world/effect/EffectPool.h"
#include "world/map/CMapChip.h"
#include "world/map/CTileFlash.h"

namespace {

using dori::kSubSceneLayer;
using dori::kOverlayLayer;
constexpr int kSePauseOpens = 4;
constexpr int kSeGameOver = 20;
// The analog stick's full throw moves the paused view 10 pixels a frame.
constexpr float kStickPerPixel = 100.0f;
using dori::kScreenWidth;
using dori::kScreenHeight;

CSeqManager* LayerAt(int layer) {
  CSeqManagerMeta* layers = scenes::Layers();
  return layers != nullptr ? &layers->Layer(layer) : nullptr;
}

// The sub-scenes stop and go again by their layers' Update bit: directly
// (this frame's later passes see it) or as a change pending for the next frame.
void SetSubSceneUpdate(int layer, bool on) { scenes::SetLayerPasses(layer, kSeqUpdate, on); }

// Leaves the bit in bitsToSet instead of changing the layer at once, so the layer stays still for
// the rest of this frame.
void RequestSubSceneUpdate(int layer) {
  if (CSeqManager* manager = LayerAt(layer)) manager->bitsToSet |= kSeqUpdate;
}

void SetBothSubSceneUpdates(bool on) {
  SetSubSceneUpdate(kSubSceneLayer, on);
  SetSubSceneUpdate(kOverlayLayer, on);
}

// The field's prompts live in text slots 0 and 1, which a pause menu borrows.
void RefillFieldPrompts() {
  SetTextSlotF(GetLabelText("TownIn"), 0, 0, 0.0f, 0);
  SetTextSlotF(GetLabelText("GetOn"), 0, 1, 0.0f, 0);
}

// One axis of the paused view: 0 to W over a map larger than the screen, W / 2
// to -W / 2 (W negative) over a smaller one, so that map stays centred.
float ClampLookAxis(float value, float mapPixels, float screenPixels) {
  // On a 1280 pixel screen a 1600 pixel map allows 0 to 320, and a 1000 pixel map allows -140 to
  // 140. The sign test keeps the lower bound at or below the upper one, which std::clamp requires.
  const float spare = mapPixels - screenPixels;
  return spare >= 0.0f ? std::clamp(value, 0.0f, spare) : std::clamp(value, spare / 2.0f, -spare / 2.0f);
}

}  // namespace

// A close request is handed to the menu once and cleared. The menu then lives until its own Update
// returns false; only after that is it deleted and the borrowed prompts restored.
void CDoriZemra::StepOnlinePauseMenu() {
  if (onlinePauseMenu == nullptr) return;
  if (onlinePauseCloseRequest != 0) {
    onlinePauseMenu->RequestClose();
    onlinePauseCloseRequest = 0;
  }
  if (onlinePauseMenu->Update()) return;
  DeleteOnlinePauseMenu();
  RefillFieldPrompts();
}

// Asks about the session, while state_.online tells how this root was made. The two can differ,
// and Update depends on that.
bool CDoriZemra::OnlinePlay() {
  const Global* global = Global::Existing();
  return global != nullptr && global->IsNetPlay();
}

bool CDoriZemra::BattleOnOverlay() {
  return scenes::LayerHolds(kOverlayLayer, kDoriBattleSceneId) ||
         scenes::LayerHolds(kOverlayLayer, kDoriDungeonSceneId);
}

int CDoriZemra::SubSceneId() {
  const CSeqManager* layer = LayerAt(kSubSceneLayer);
  return layer != nullptr ? layer->currentSceneId : 0;
}

// Each step routine returns true when its state is finished; false leaves the state as it is, so
// the same step runs again next frame. A fallthrough starts the next step in the same frame, a
// break delays it by one. Windows, tile flash and ghost are stepped after the state machine in
// every state.
int CDoriZemra::Update() {
  if (OnlinePlay()) {
    StepOnlinePauseMenu();
    // A root made offline takes no part in an online session's frames.
    if (!state_.online) return 0;
  }
  if (QuestStatsSession* stats = StatsSession()) stats->Update();

  // A reference, not a copy: a step that changes questState itself is seen by the assignments and
  // by the pause test below.
  int32_t& state = state_.questState;
  switch (state) {
    case kQuestStartLoad:
      if (StartLoadData()) state = kQuestWaitLoad;
      break;
    case kQuestWaitLoad:
      // StartLoadData's state ends in a break, so this is first asked a frame after the load scene
      // was requested.
      if (!IsLoadDataDone()) break;
      state = kQuestStageEntry;
      [[fallthrough]];
    case kQuestStageEntry:
      if (SetupStageEntry()) state = kQuestPlay;
      break;
    case kQuestPlay:
      state = kQuestPlaying;
      [[fallthrough]];
    case kQuestPlaying:
      // A false play step may have moved the state itself (death, time-up).
      if (UpdatePlay()) state = kQuestPauseOpen;
      break;
    // Waits one frame before the pause opens, unlike the path from UpdatePlay, which goes straight
    // to kQuestPauseOpen.
    case kQuestPauseAsked:
      state = kQuestPauseOpen;
      break;
    // Opening, the first menu step and closing can all run in one frame. On the world map
    // OpenPauseMenu makes no menu, so with pauseMenu null UpdatePauseMenu returns true at once and
    // the state ends at kQuestPlay.
    case kQuestPauseOpen:
      if (!OpenPauseMenu()) break;
      state = kQuestPaused;
      [[fallthrough]];
    case kQuestPaused:
      if (!UpdatePauseMenu()) break;
      state = kQuestPauseClose;
      [[fallthrough]];
    case kQuestPauseClose:
      if (ClosePauseMenu()) state = kQuestPlay;
      break;
    case kQuestDeath:
      if (!StartDeathFade()) break;
      state = kQuestRespawn;
      [[fallthrough]];
    case kQuestRespawn:
      if (RespawnInField()) state = kQuestRespawned;
      break;
    case kQuestRespawned:
      if (ResumeAfterRespawn()) state = kQuestPlaying;
      break;
    case kQuestTimeUp:
      if (!StartGameOver()) break;
      state = kQuestGameOver;
      [[fallthrough]];
    case kQuestGameOver:
      if (EnterGameOver()) state = kQuestGameOverShown;
      break;
    // kQuestIdle has no case of its own, so from then on the switch does nothing until other code
    // sets the state.
    case kQuestGameOverShown:
      if (ResumeSubScenes()) state = kQuestIdle;
      break;
    case kQuestStatusOpen:
      if (OpenStatusWindow()) state = kQuestStatus;
      break;
    case kQuestStatus:
      if (UpdateStatusWindow()) state = kQuestStatusClose;
      break;
    case kQuestStatusClose:
      if (CloseStatusWindow()) state = kQuestPlaying;
      break;
    default:
      break;
  }

  UpdateMessageWindow();
  if (state_.tileFlash != nullptr) state_.tileFlash->Update();
  // The pause holds the ghost where it stands.
  const bool paused = state >= kQuestPauseOpen && state <= kQuestPauseClose;
  // Needs the state after the switch: a pause opened in this frame already holds the ghost.
  if (questCleared == 0 && !paused) StepGhostPlayback();
  return 0;
}

bool CDoriZemra::StartLoadData() {
  scenes::RequestSubScene(kLoadSceneId, 0, "");
  return true;
}

// Done means that the load scene has left its layer; no separate flag is kept.
bool CDoriZemra::IsLoadDataDone() const { return !scenes::LayerHolds(kSubSceneLayer, kLoadSceneId); }

bool CDoriZemra::OpenPauseMenu() {
  SwitchHostEffects(false);
  SetBothSubSceneUpdates(false);
  // On the world map and in the caravan the sub-scenes stop, but no menu is made.
  if (scenes::LayerHolds(kSubSceneLayer, kWorldMapSceneId) || scenes::LayerHolds(kSubSceneLayer, kCaravanSceneId)) {
    return true;
  }
  MakePauseMenu();
  ScrollLogToNewest();
  PlaySE(kSePauseOpens);
  return true;
}

// True ends the pause, and a missing menu counts as finished. The map can be looked over only on
// the field with no battle or dungeon above it.
bool CDoriZemra::UpdatePauseMenu() {
  if (scenes::LayerHolds(kSubSceneLayer, kDoriFieldSceneId) && !BattleOnOverlay()) LookOverMap();
  return pauseMenu == nullptr || StepPauseMenu();
}

// Moves only the graphics' camera offset and leaves the root's camera fields alone, so the next
// StepCamera puts the view back where it was. A stick value of 500 moves it 5 pixels a frame.
void CDoriZemra::LookOverMap() {
  CWin32Graphics* graphics = CWin32Graphics::Instance();
  const CMapChip* map = CurrentMap();
  if (graphics == nullptr || map == nullptr) return;
  const CWin32Input& input = CWin32Input::Instance();
  float x = 0.0f;
  float y = 0.0f;
  graphics->GetCameraOffset(x, y);
  x += input.GetLeftX() / kStickPerPixel;
  y += input.GetLeftY() / kStickPerPixel;
  // The map size is turned from tiles into pixels first: 60 tiles of 32 pixels give 1920.
  x = ClampLookAxis(x, static_cast<float>(map->Width() * map->TileWidth()), kScreenWidth);
  y = ClampLookAxis(y, static_cast<float>(map->Height() * map->TileHeight()), kScreenHeight);
  graphics->SetCameraOffset(x, y);
}

bool CDoriZemra::ClosePauseMenu() {
  SwitchHostEffects(true);
  DeletePauseMenu();
  RefillFieldPrompts();
  // A battle or dungeon over the field keeps the field below it stopped.
  if (!BattleOnOverlay()) RequestSubSceneUpdate(kSubSceneLayer);
  // The overlay is always set going again, since a battle there was stopped by the pause as well.
  RequestSubSceneUpdate(kOverlayLayer);
  return true;
}

// The sub-scenes stop at once, while the fade runs on and RespawnInField waits for it.
bool CDoriZemra::StartDeathFade() {
  CPostSeq::SetFade(kDeathFadeColour, CPostSeq::kFadeOut, CPostSeq::Current(), kDeathFadeFrames);
  SetBothSubSceneUpdates(false);
  return true;
}

bool CDoriZemra::RespawnInField() {
  // Returning false keeps the state, so the field is requested only once the screen has faded out.
  if (CPostSeq::FadeRunning()) return false;
  PrepareWindows();
  scenes::RequestSubScene(kDoriFieldSceneId, kFieldRespawn, "");
  return true;
}

// Runs a frame after the field was requested. The encounter countdown restarts at the full
// interval, so steps counted before the death do not carry over.
bool CDoriZemra::ResumeAfterRespawn() {
  SetBothSubSceneUpdates(true);
  questTimer_.running = 1;
  encounterCountdown = encounterInterval;
  return true;
}

// Returns true on its first call, so the defeat is counted and the effect and sound are started
// once. Old effects are cleared before the new one is entered, or it would be cleared with them.
bool CDoriZemra::StartGameOver() {
  if (QuestStatsSession* stats = StatsSession()) stats->AddHametsu();
  EffectClearAll();
  EffectEntry(0, 3, 0.0f, 0.0f, 0.0f, kGameOverEffect, 0, 0.0f, 0.0f);
  PlaySE(kSeGameOver);
  CPostSeq::SetFade(kGameOverFadeColour, CPostSeq::kFadeOut, CPostSeq::Current(), kGameOverFadeFrames);
  SetBothSubSceneUpdates(false);
  StopGhostPlayback();
  return true;
}

bool CDoriZemra::EnterGameOver() {
  // Music, windows and the scene change all wait for the fade that StartGameOver began.
  if (CPostSeq::FadeRunning()) return false;
  if (Global* global = Global::Existing()) global->StopBgm();
  int next = kGameOverSceneId;
  if (OnlinePlay()) {
    // The own player's game-over state goes out with the online layer.
    sceneReportRequest = 0;
    next = kOnlineGameOverSceneId;
  }
  PrepareWindows();
  scenes::RequestSubScene(next, 0, "");
  return true;
}

bool CDoriZemra::ResumeSubScenes() {
  SetBothSubSceneUpdates(true);
  return true;
}

// Stops only the sub-scene layer, not the overlay; CloseStatusWindow undoes both this and the
// hidden HUD.
bool CDoriZemra::OpenStatusWindow() {
  state_.hud = 0;
  SetSubSceneUpdate(kSubSceneLayer, false);
  return true;
}

bool CDoriZemra::UpdateStatusWindow() {
  const CCharDori* hero = state_.ownHero;
  auto* window = hero != nullptr ? dynamic_cast<CDoriStatusWindow*>(hero->statusWindow) : nullptr;
  return window != nullptr && window->Update();
}

bool CDoriZemra::CloseStatusWindow() {
  state_.hud = 1;
  if (CCharDori* hero = state_.ownHero) hero->CloseStatusWindow();
  SetSubSceneUpdate(kSubSceneLayer, true);
  // The other players see what the window changed.
  SendEquipment();
  return true;
}

// Ends the running tables, then strips the hero, then picks the next scene. Seeking to the end
// keeps rows not yet due from firing after the clear.
void CDoriZemra::QuestClear() {
  questCleared = 1;
  stageTimeTable.SeekEnd();
  commonTimeTable.SeekEnd();
  if (totalTimeTable != nullptr) totalTimeTable->SeekEnd();

  if (CCharDori* hero = state_.ownHero) {
    // -1 takes the ride part off. It has to come before SendEquipment so that the other players
    // receive the hero without it.
    hero->SetEquip(kPartRide, -1);
    hero->hitFlash = 0;
  }
  SendEquipment();

  if (OnlinePlay()) {
    scenes::RequestSubScene(kOnlineClearSceneId, 0, "");
  } else {
    const Global* global = Global::Existing();
    const bool longExtra = global != nullptr && global->gameMode == kLongExtraMode;
    scenes::RequestSubScene(longExtra ? kResultSceneId : kStaffRollSceneId, 0, "");
    // Offline only: the timer is stopped before the clear time is booked from its total. The
    // online branch does neither here.
    questTimer_.running = 0;
    BookClearStats();
  }

  PrepareWindows();
  if (Global* global = Global::Existing()) global->StopShake();
}

// Also called by PumpEventScript when a script is about to clear the quest, so it can run more
// than once for one clear. Without a session it does nothing, and without a hero the level is left
// unset.
void CDoriZemra::BookClearStats() {
  QuestStatsSession* stats = StatsSession();
  if (stats == nullptr) return;
  stats->SetStage(stageRecord.id);
  stats->SetClearTime(Whole(questTimer_.total));
  if (const CCharDori* hero = state_.ownHero) stats->SetLevel(hero->level);
}

void CDoriZemra::RestoreSavedDori() {
  if (savedHero == nullptr) return;
  // The root owns the hero in slot 0 and deletes it here, except when it is the saved hero itself,
  // which would otherwise be freed and then used.
  if (playerHeroes[0] != savedHero) delete playerHeroes[0];
  playerHeroes[0] = savedHero;
  state_.ownHero = savedHero;
  // Ownership has passed to the slot; clearing the pointer makes a second call return at once.
  savedHero = nullptr;
  state_.ownHero->RefreshDraw();
}
