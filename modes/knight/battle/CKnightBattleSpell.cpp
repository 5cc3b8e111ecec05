// The knight battle's endings: the sage's fall and the game over, the spell that blows the enemies away, the clear or the fresh chant after it, and the retry.
#include <cmath>

#include "modes/dori/DoriKeys.h"
#include "modes/knight/battle/CKnightBattle.h"
#include "modes/knight/events/KnightEvent.h"
#include "modes/knight/root/KnightRecords.h"
#include "runtime/draw/CDrawTex.h"
#include "runtime/events/CUnrealTimeTable.h"
#include "runtime/progress/CGameTimer.h"
#include "runtime/scene/CPostSeq.h"
#include "runtime/services/GlobalServices.h"
#include "runtime/services/ServiceWrappers.h"
#include "runtime/util/CameraClamp.h"
#include "world/action/CToviActionEngine.h"
#include "world/effect/EffectPool.h"
#include "world/map/CMapChip.h"

namespace {

constexpr int kSpellPanFrames = 30;
constexpr int kSpellDeathWait = 160;
constexpr int kSpellBurstEffect = 127;
constexpr int kSpellBurstLayer = 3;
constexpr int kSpellWhiteOutFrames = 180;
constexpr int kSpellWhiteInFrames = 30;
constexpr int kSpellSound = 39;
constexpr float kSpellBlowSpeed = 4.0f;
constexpr float kSpellSpin = 0.4f;
constexpr float kSpellBullwoodSpeed = 0.6f;
constexpr uint32_t kSpellWhite = 0xFFFFFFFFu;
constexpr const char* kSpellGameOverDesign = "KnightGameOver_Control";
constexpr bool kSpellSmallView = true;

// Takes every state value between the two as carried off, so the enumerators in that range must
// stay together.
bool SpellSageCarriedOff(const PriestCtrl& sage) {
  return sage.state >= PriestCtrl::kCarriedOff && sage.state <= PriestCtrl::kCarriedOffEnd;
}

// One common bit with the mask is enough. The null tests let the callers use unit and positionNode
// of a matching actor without checking again.
bool SpellOfKind(const ActionActor& actor, int32_t mask) {
  return actor.active != 0 && actor.unit != nullptr && (actor.unit->kind & mask) != 0 && actor.positionNode != nullptr;
}

}  // namespace

// The camera looks from the knight over to the sage; true once the look has arrived and the camera stands on her.
namespace {

// Meant to be called once a frame until it returns true. The first call only starts the pan, later
// calls move it while panFrames lasts, and the last one sets the camera on her. panStarted is 0
// before the first call, which the callers use to do their own opening work once.
bool SpellLookAtSage(CKnightBattle& battle) {
  const cMovableNode* knightAt = battle.knight->actor->positionNode;
  const cMovableNode* sageAt = battle.sage->actor->positionNode;
  if (battle.panStarted == 0) {
    battle.panStarted = 1;
    if (knightAt != nullptr && sageAt != nullptr) {
      KnightEvent_StartPan(battle.events.get(), knightAt->x, knightAt->y, sageAt->x, sageAt->y, kSpellPanFrames);
    }
    return false;
  }
  if (battle.events->panFrames > 0) {
    KnightEvent_PanCamera(battle.events.get());
    return false;
  }
  // Cleared so that the next look starts a new pan. A caller must leave its state on true, or the
  // whole look begins again.
  battle.panStarted = 0;
  if (const CMapChip* map = battle.CurrentMap(); map != nullptr && sageAt != nullptr) {
    SetCameraInMap(map->Extent(), kSpellSmallView, sageAt->x, sageAt->y, CKnightBattle::kViewHalfWidth,
                   CKnightBattle::kViewHalfHeight);
  }
  return true;
}

}  // namespace

void CKnightBattle::UpdateDefeat() {
  if (!SpellSageCarriedOff(*sage)) {
    // Has to come before the look, which sets panStarted: this way the motion starts once and is
    // not restarted on each frame of the pan.
    if (panStarted == 0) Priest_SetMotion(sage.get(), "raise");
    if (!SpellLookAtSage(*this)) return;
  }
  state = kStateDeathMotion;
  PlayDeathMotion();
}

// The next state is set first, and the wait then delays it: the 160 following updates only count
// down, and the one after them opens the game over.
void CKnightBattle::PlayDeathMotion() {
  state = kStateGameOver;
  if (SpellSageCarriedOff(*sage)) {
    // Carried off she is out of sight: the game over follows at once.
    OpenGameOver();
    return;
  }
  wait = kSpellDeathWait;
  Priest_SetMotion(sage.get(), "dead");
}

void CKnightBattle::OpenGameOver() { RequestLayer2(kGameOverScene, 1, kSpellGameOverDesign); }

// Waits for the camera to reach the sage, then starts the burst, the white fade and the flight of
// the enemies in one frame and passes on to the fade state.
void CKnightBattle::UpdateSpell() {
  if (panStarted == 0) {
    // Knight_Drop gives 0 when he had a tool in hand, and only then is he put back to the idle
    // motion.
    if (Knight_Drop(knight.get()) == 0) Knight_SetMotion(knight.get(), "idle");
    // While one of these bits is set his input is not read, so a busy bit left from a cut-off
    // action would still block him when play goes on after the spell.
    knight->actionBits &= ~KnightCtrl::kActionBits;
    Priest_SetMotion(sage.get(), "raise");
  }
  if (!SpellLookAtSage(*this)) return;

  const cMovableNode* sageAt = sage->actor->positionNode;
  const float sx = sageAt != nullptr ? sageAt->x : 0.0f;
  const float sy = sageAt != nullptr ? sageAt->y : 0.0f;
  EffectClearAll();
  EffectEntry(1, kSpellBurstLayer, sx, sy, 0.0f, kSpellBurstEffect, 0, 0.0f, 0.0f);
  // This fade is also the spell's clock: the enemies fly for as long as it runs.
  CPostSeq::SetFade(kSpellWhite, CPostSeq::kFadeOut, CPostSeq::Current(), kSpellWhiteOutFrames);
  PlaySE(kSpellSound);
  // The cap keeps the index inside the actor table should the spawn count pass kMaxActors.
  const int count = static_cast<int>(std::min<uint32_t>(engine->SpawnCount(), CToviActionEngine::kMaxActors));
  for (int i = 0; i < count; ++i) {
    ActionActor& actor = engine->Actor(i);
    if (!SpellOfKind(actor, knightkind::kBlownBySpell)) continue;
    cMovableNode& node = *actor.positionNode;
    // The direction is brought to length 1 so that distance does not change the speed. An enemy 30
    // right of and 40 below her has length 50, direction (0.6, 0.8) and moves by (2.4, 3.2).
    Vec2 away{node.x - sx, node.y - sy};
    // The raw difference when she stands on it: no direction to normalise.
    if (const float length = std::sqrt(away.x * away.x + away.y * away.y); length != 0.0f) {
      away.x /= length;
      away.y /= length;
    }
    node.MoveForever({away.x * kSpellBlowSpeed, away.y * kSpellBlowSpeed});
    node.DisableBounds();
  }
  state = kStateSpellFade;
  UpdateSpellFade();
}

// The engine is not stepped in this state, so the blown enemies' nodes are updated here by hand
// and their sprites turned. Everything else on the field stands still.
void CKnightBattle::UpdateSpellFade() {
  if (CPostSeq::FadeRunning()) {
    const int count = static_cast<int>(std::min<uint32_t>(engine->SpawnCount(), CToviActionEngine::kMaxActors));
    for (int i = 0; i < count; ++i) {
      ActionActor& actor = engine->Actor(i);
      if (!SpellOfKind(actor, knightkind::kBlownBySpell)) continue;
      actor.positionNode->Update();
      if (actor.drawable != nullptr) actor.drawable->packet.rotation += kSpellSpin;
    }
    return;
  }
  CPostSeq::SetFade(kSpellWhite, CPostSeq::kFadeIn, CPostSeq::Current(), kSpellWhiteInFrames);
  state = kStateSpellFinish;
  // The finish does not wait for the fade back in: both begin in the same frame.
  FinishSpell();
}

// Stays in its state until no script or choice is left, and updates the event list meanwhile,
// since UpdatePlay, which normally does so, is not running.
void CKnightBattle::FinishSpell() {
  if (ScriptOrChoice()) {
    if (dori::Pressed(logical_key::kPause)) ToggleScriptWaits();
    KnightEvent_UpdateRTT(events.get());
    return;
  }
  SetScriptWaitsOn();
  const int count = static_cast<int>(std::min<uint32_t>(engine->SpawnCount(), CToviActionEngine::kMaxActors));
  for (int i = 0; i < count; ++i) {
    ActionActor& actor = engine->Actor(i);
    // The walkers are taken off the field whether or not the stage goes on. The bullwoods stay and
    // get a new speed, but only when it does.
    if (SpellOfKind(actor, knightkind::kWalkers)) {
      actor.active = 0;
    } else if (continueAfterSpell == 1 && SpellOfKind(actor, knightkind::kBullwoods)) {
      actor.stats.stat3 = kSpellBullwoodSpeed;  // the speed
    }
  }
  // Only the exact value 1 continues the battle, any other ends it as cleared.
  if (continueAfterSpell != 1) {
    state = kStateCleared;
    return;
  }
  // The stage goes on with a fresh chant and the real-time list from its first row.
  events->panOn = 0;
  // Used up here, so the next spell clears the stage unless this is set to 1 again.
  continueAfterSpell = 0;
  KnightEvent_RewindRTT(events.get());
  // Copied before shownRemaining gets its new value below, otherwise the old shown time would be
  // lost.
  timer->previousShownRemaining = timer->shownRemaining;
  // Elapsed is set so that limit minus elapsed comes to kLimitMs whatever the limit is: were the
  // limit 90000 and kLimitMs 60000, elapsed would become 30000 and 60000 would remain.
  timer->elapsed = static_cast<float>(timer->limit - CGameTimer::kLimitMs);
  timer->shownRemaining = static_cast<float>(CGameTimer::Round10(static_cast<float>(timer->limit) - timer->elapsed));
  state = kStateEvents;
}
