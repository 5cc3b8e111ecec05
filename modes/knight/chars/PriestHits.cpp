// The sage's hits (lives, invulnerability, the chant's set-back, being carried off), her animation events and her HUD.
#include <algorithm>

#include "modes/knight/battle/CKnightBattle.h"
#include "modes/knight/chars/PriestCtrl.h"
#include "modes/knight/root/CKnightZemra.h"
#include "modes/knight/root/KnightRecords.h"
#include "runtime/draw/DrawPacket.h"
#include "runtime/progress/CGameTimer.h"
#include "runtime/scene/SceneRequests.h"
#include "runtime/services/ServiceWrappers.h"
#include "world/unit/CUnitTblReader.h"

namespace priesthits {

// Turns a hit on the sage into lost lives, death, a chant set back or the start of being carried
// off, by testing the other unit's kind bits one group after another. Lives and the
// invulnerability count sit on her own record, while death goes through her actor's pending
// damage. A branch that does not return lets the later tests see the same hit, so their order
// matters. The animation callback puts her back to chanting, and the HUD draws the lives left.
constexpr int kHurtSound = 25;
constexpr int kLethalSound = 26;
constexpr int kCarriedOffSound = 46;
constexpr int32_t kHurtMobs = knightkind::kBeast | knightkind::kGhost | knightkind::kDeath;
// Her HUD.
constexpr int kHudLayer = 4;
constexpr int32_t kHudTexture = 26;
constexpr float kHudDepth = 300.0f;
constexpr float kHudY = 48.0f;
constexpr float kLifeIconStep = 24.0f;

// Her pending damage becomes her max HP: she dies at the end of the engine's step.
void Lethal(PriestCtrl* sage) {
  ActionActor& actor = *sage->actor;
  actor.pendingDamage = actor.unit != nullptr ? actor.unit->maxHp : actor.hp;
}

// One life less, invulnerable for a while; lethal with none left.
void Hurt(PriestCtrl* sage) {
  // The count may already be at or below zero when this runs, hence the <= test below.
  --sage->lives;
  sage->invulnerable = PriestCtrl::kInvulnerableFrames;
  if (sage->lives <= 0) Lethal(sage);
}

}  // namespace priesthits

void Priest_SetBackChant(PriestCtrl* sage) {
  CGameTimer* timer = sage->timer;
  if (timer == nullptr) {
    const CKnightBattle* battle = CKnightBattle::Running();
    timer = battle != nullptr ? battle->timer.get() : nullptr;
  }
  if (timer == nullptr) return;
  // With 27000 ms left this gives 32000, which the next line cuts to 30000; with 10000 left it
  // gives 15000.
  timer->AddTime(PriestCtrl::kSetBackMs);
  if (timer->GetRemain() > CGameTimer::kLimitMs) timer->SetRemain(CGameTimer::kLimitMs);
}

int Priest_OnHit(PriestCtrl* sage, ActionActor* other) {
  if (!scenes::LayerHolds(2, CKnightBattle::kSceneId)) return 0;
  if (sage == nullptr || sage->actor == nullptr || other == nullptr || other->unit == nullptr) return 0;
  const UnitRecord& unit = *other->unit;
  const int32_t kind = unit.kind;
  // Effects meant for her: the lethal one ignores her guard.
  if ((kind & knightkind::kEffect) != 0 && (other->hitMask & knightkind::kPriest) != 0) {
    if (unit.id == knightunitid::kLethalEffect) {
      priesthits::Lethal(sage);
      PlaySE(priesthits::kLethalSound);
    } else {
      // Tested before the sound, so a guarded hit is silent and costs neither life nor chant.
      if (sage->invulnerable > 0) return 1;
      PlaySE(priesthits::kHurtSound);
      priesthits::Hurt(sage);
      Priest_SetBackChant(sage);
    }
  }
  if ((kind & knightkind::kSlash) != 0 && unit.id >= knightunitid::kSlashLethalFirst &&
      unit.id <= knightunitid::kSlashLethalLast) {
    priesthits::Lethal(sage);
  }
  if ((kind & knightkind::kGreards) != 0) {
    if (sage->invulnerable > 0) return 0;
    // Counted here rather than through Hurt, because the last life must not set pending damage
    // yet: she has to survive until Priest_CarriedOff ends.
    --sage->lives;
    if (sage->lives > 0) {
      sage->invulnerable = PriestCtrl::kInvulnerableFrames;
      Priest_SetBackChant(sage);
      PlaySE(priesthits::kHurtSound);
      return 1;
    }
    // Her last life: it takes her away, and she dies in its hands.
    sage->state = PriestCtrl::kCarriedOff;
    // Priest_CarriedOff resolves this handle every frame to hang her on the grabber.
    sage->actor->targetActor = other->Handle();
    PlaySE(priesthits::kCarriedOffSound);
  }
  if ((kind & knightkind::kNoise) != 0) {
    Priest_SetBackChant(sage);
    if (other->stats.stat1 > 0) {
      --sage->lives;
      if (sage->lives <= 0) priesthits::Lethal(sage);
    } else {
      other->pendingDamage = 1;
    }
    return 0;
  }
  // An effect that hurt her above has just set the guard, so this test also keeps one hit from
  // taking two lives.
  if ((kind & priesthits::kHurtMobs) == 0 || sage->invulnerable > 0) return 1;
  PlaySE(priesthits::kHurtSound);
  priesthits::Hurt(sage);
  if (sage->lives > 0) Priest_SetMotion(sage, "damage");
  Priest_SetBackChant(sage);
  return 1;
}

void Priest_OnAnimEvent(CAnimeSlot*, int event, uintptr_t sage) {
  // Her motions end on event 1 and she chants again.
  if (event != 1 || sage == 0) return;
  // The battle owns the sage, so the raw pointer is used only while both scenes are still in
  // place.
  if (!scenes::LayerHolds(1, CKnightZemra::kSceneId) || !scenes::LayerHolds(2, CKnightBattle::kSceneId)) return;
  Priest_SetMotion(reinterpret_cast<PriestCtrl*>(sage), "chant");
}

void Priest_Draw(PriestCtrl* sage) {
  DrawSprite(priesthits::kHudLayer, priesthits::kHudTexture, 8.0f, priesthits::kHudY, priesthits::kHudDepth, 0.0f, 0.0f,
             48.0f, 16.0f, 0.0f, 96.0f, 48.0f, 16.0f, 0xFFFFFFFFu, DrawPacket::kScreenSpriteCopy);
  // Zero or negative lives draw no icon; three lives put icons at x 64, 88 and 112.
  for (int i = 0; i < std::min(sage->lives, 64); ++i) {
    DrawSprite(priesthits::kHudLayer, priesthits::kHudTexture,
               64.0f + priesthits::kLifeIconStep * static_cast<float>(i), priesthits::kHudY, priesthits::kHudDepth,
               0.0f, 0.0f, 16.0f, 16.0f, 64.0f, 96.0f, 16.0f, 16.0f, 0xFFFFFFFFu, DrawPacket::kScreenSpriteCopy);
  }
}
