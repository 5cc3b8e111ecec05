// The knight battle's frame: the state machine, the play step with the chant's clock, the script's wait switch and the camera.
#include "modes/dori/DoriKeys.h"
#include "modes/dori/root/CEventReserver.h"
#include "modes/knight/battle/CKnightBattle.h"
#include "modes/knight/events/KnightEvent.h"
#include "modes/knight/root/CKnightZemra.h"
#include "runtime/Global.h"
#include "runtime/events/CUnrealTimeTable.h"
#include "runtime/progress/CGameTimer.h"
#include "runtime/progress/FlagSet.h"
#include "runtime/scene/CPostSeq.h"
#include "runtime/services/GlobalServices.h"
#include "world/action/CToviActionEngine.h"
#include "world/effect/EffectPool.h"
#include "world/map/CMapChip.h"

namespace {

constexpr int kPlayChantEffect = 36;
constexpr int kPlayChantEffectLayer = 4;
constexpr int kPlayChantEffectGroup = 6;
constexpr int kPlayChantEffectPeriod = 30;  // frames between the chant's rising lights
constexpr int kPlayChantEffectKinds = 8;
constexpr int kPlayClearFlashFrames = 4;
constexpr bool kPlaySmallView = true;

}  // namespace

// Runs one state a frame, except where a case falls through to the next. The states called here
// hand over by writing state themselves, so a new state needs both a case here and someone to set
// it. The result is 0 on every path.
int CKnightBattle::Update() {
  // A stage without its characters only waits for the stage select.
  if (!HasCharacters()) return 0;
  // Tested before the state, so a value of N holds the current state for N calls: with 1, this
  // call counts down to 0 and still returns, and the state runs on the next one.
  if (wait > 0) {
    // Only the sprite animations go on, and not under a banner.
    --wait;
    if (events->bannerFrames <= 0) animPool->Step();
    return 0;
  }
  switch (state) {
    // Entered after a rewind of the real-time list. The list gets one update of its own before the
    // play step, which updates it again in the same frame.
    case kStateEvents:
      KnightEvent_UpdateRTT(events.get());
      state = kStatePlay;
      [[fallthrough]];
    case kStatePlay:
      // True means only that a pause was asked. A state that UpdatePlay sets itself, such as the
      // defeat, comes with false and is therefore kept.
      if (UpdatePlay()) state = kStatePauseAsked;
      break;
    case kStatePauseAsked:
      state = kStatePauseOpen;
      [[fallthrough]];
    case kStatePauseOpen:
      OpenPauseMenu();
      state = kStatePause;
      [[fallthrough]];
    case kStatePause:
      UpdatePauseMenu();
      // The menu step may have changed the state. Only a close is carried out in the same frame,
      // anything else waits for the next call.
      if (state != kStatePauseClose) break;
      [[fallthrough]];
    case kStatePauseClose:
      ClosePauseMenu();
      break;
    case kStateDefeat:
      UpdateDefeat();
      break;
    case kStateDeathMotion:
      PlayDeathMotion();
      break;
    case kStateGameOver:
      OpenGameOver();
      break;
    case kStateCleared:
      state = kStateCleared2;
      break;
    case kStateCleared2:
      state = kStateClearFlash;
      [[fallthrough]];
    case kStateClearFlash:
      CPostSeq::SetFade(0xFFFFFFFFu, CPostSeq::kFadeIn, CPostSeq::Current(), kPlayClearFlashFrames);
      RequestLayer2(kResultScene, 0, "");
      break;
    case kStateSpell:
      UpdateSpell();
      break;
    case kStateSpellFade:
      UpdateSpellFade();
      break;
    case kStateSpellFinish:
      FinishSpell();
      break;
    case kStateRetryFade:
      StartRetryFade();
      state = kStateRetryWait;
      [[fallthrough]];
    case kStateRetryWait:
      // The request goes out in the same call that finds the fade finished, so no frame is drawn
      // between them with the fade over and nothing asked for.
      if (CPostSeq::FadeRunning()) break;
      state = kStateRetry;
      [[fallthrough]];
    case kStateRetry:
      RequestLayer2(kRetryScene, requestInt, requestText);
      break;
    default:
      break;
  }
  return 0;
}

int CKnightBattle::PostUpdate() { return 0; }

// A battle without events or without a time table counts as having no script. An open choice holds
// play even then, which is why it is tested first.
bool CKnightBattle::ScriptOrChoice() const {
  if (choiceOpen != 0) return true;
  return events != nullptr && events->utt != nullptr && events->utt->RunningCount() > 0;
}

void CKnightBattle::SetScriptWaitsOn() {
  if (events != nullptr && events->utt != nullptr) events->utt->SetWaitsEnabled(true);
}

// The flip lasts for the running script only: UpdatePlay and FinishSpell turn the waits on again
// as soon as no script or choice is left.
void CKnightBattle::ToggleScriptWaits() {
  if (events != nullptr && events->utt != nullptr) events->utt->SetWaitsEnabled(!events->utt->WaitsEnabled());
}

// One frame of play in a fixed order: pause key, controllers, chant clock, engine, script, defeat
// test, camera. Returns true only when the pause key was pressed in free play, and then before
// anything has moved or been counted.
bool CKnightBattle::UpdatePlay() {
  if (ScriptOrChoice()) {
    if (dori::Pressed(logical_key::kPause)) ToggleScriptWaits();
  } else {
    SetScriptWaitsOn();
    if (dori::Pressed(logical_key::kPause)) return true;
    reserver->Poll();
    // The clear time counts only frames of free play.
    ++root->playFrames;
  }

  // When the events stop the actors, the clock, the animations and the engine stand too, but the
  // script and the camera below still go on.
  if (events->ActorsRun()) {
    Knight_Update(knight.get());
    Priest_Update(sage.get());
    int steps = 0;
    // Asked a second time because the reserver and both controllers have run since the first test.
    // While a script holds, the clock advances by 0 steps.
    if (ScriptOrChoice()) {
      steps = 0;
    } else {
      steps = sage->timerSteps;
      SetScriptWaitsOn();
      // The tile under the knight marks the area he entered.
      const cMovableNode* at = knight->actor->positionNode;
      const CMapChip* map = CurrentMap();
      if (at != nullptr && map != nullptr && map->Loaded()) {
        // Pixels become a tile by whole division: with tiles 32 wide, x = 100 gives column 3. The
        // chip value found is itself the number of the flag to set, and 0 or less marks nothing.
        const int area = map->GetChip(static_cast<int>(at->x) / map->TileWidth(),
                                      static_cast<int>(at->y) / map->TileHeight(), CMapChip::kModeLayer0);
        Global* global = Global::Existing();
        if (area > 0 && global != nullptr && global->eventFlags != nullptr) global->eventFlags->Set(area, 1);
      }
    }
    // Advanced before the remaining time is read, so the frame in which the chant runs out already
    // leaves the engine unstepped.
    timer->Advance(steps, false);
    if (timer->GetRemain() <= 0) {
      // The chant's time stands at 0 with every actor still, until the script casts the spell.
      timer->SetRemain(0);
    } else {
      // No light rises while the clock is held. The index runs 0 to 7 and starts over, so a full
      // round takes eight lights, 240 frames of running chant.
      if (steps != 0 && frameCount % kPlayChantEffectPeriod == 0 && sage->actor->positionNode != nullptr) {
        EffectEntry(1, kPlayChantEffectLayer, sage->actor->positionNode->x, sage->actor->positionNode->y, 0.0f,
                    kPlayChantEffect, kPlayChantEffectGroup, static_cast<float>(chantEffectIndex), 0.0f);
        chantEffectIndex = (chantEffectIndex + 1) % kPlayChantEffectKinds;
      }
      animPool->Step();
      engine->Step(1);
    }
  }

  // Stands outside the block above because the script must go on after the time has reached 0 and
  // while the actors are stopped.
  KnightEvent_UpdateRTT(events.get());
  // Tested after the script, so her fall overrides a state the script has set in this same frame.
  // The camera is left alone, as the defeat makes its own pan.
  if (sage->actor->hp <= 0) {
    state = kStateDefeat;
    return false;
  }
  if (events->panOn != 0) {
    // A pan that has run out holds the camera until the script lets it go.
    if (events->panFrames > 0) KnightEvent_PanCamera(events.get());
  } else {
    FollowKnight();
  }
  return false;
}

void CKnightBattle::FollowKnight() {
  const CMapChip* map = CurrentMap();
  const cMovableNode* at = knight != nullptr && knight->actor != nullptr ? knight->actor->positionNode : nullptr;
  if (map == nullptr || at == nullptr) return;
  SetCameraInMap(map->Extent(), kPlaySmallView, at->x, at->y, kViewHalfWidth, kViewHalfHeight);
}
