// The frog fight: the fall with the scroll, the waits on the ground, the leaps at the princess and the fight's end.
#include "modes/princess/features/CPrincessFeature_Frog.h"

#include <cmath>

#include "compat/win32/Random.h"

namespace {
constexpr float kFrogLeapJitter = 0.000024414063f;  // up to 0.4 pixels past her
}  // namespace

CPrincessFeature_Frog::CPrincessFeature_Frog(bool variantFight, PrincessFeatureLinks* links)
    : CPrincessBossFeature(variantFight, variantFight ? kVariantBossUnit : kBossUnit, links) {}

// BossFrame makes the other moves: it sets kGrounded at the end of the fall and switches between
// kGrounded and kLeaping, so Update has nothing to do during a leap.
void CPrincessFeature_Frog::Update() {
  switch (state) {
    case kWaiting: StartOnRequest(); break;
    case kFalling: RetryBoss(); break;
    case kGrounded:
      // The frog can be beaten in OnGround alone, so the state is still kGrounded when LetGo
      // empties pieces.
      if (pieces.Empty()) state = kAllGone;
      break;
    case kAllGone:
      state = kFinished;
      EndFight();
      break;
    default: break;
  }
}

bool CPrincessFeature_Frog::SpawnBody(const Vec2& position) { return MakeBoss(position, &BossCallback) != nullptr; }

// With waits 30 to 120 and a snapshot of 200, 50 hit points give 30 + 90 * 50 / 200 = 52 frames,
// the fraction dropped. The 64-bit product keeps a large hit point count from overflowing.
int32_t CPrincessFeature_Frog::LeapWait(const PrincessFeatureEnemy& frog, int32_t hitPoints) {
  const int32_t low = frog.minWait;
  const int32_t high = frog.maxWait;
  if (frog.hitPointSnapshot == 0) return low;
  return low + static_cast<int32_t>(static_cast<int64_t>(high - low) * hitPoints / frog.hitPointSnapshot);
}

bool CPrincessFeature_Frog::BossCallback(PrincessFeatureEnemy* enemy, int message) {
  return Answer<CPrincessFeature_Frog, &CPrincessFeature_Frog::LetGo, &CPrincessFeature_Frog::BossFrame>(enemy, message);
}

bool CPrincessFeature_Frog::BossFrame(PrincessFeatureEnemy& frog) {
  PrincessSprite& sprite = *frog.sprite;
  const Vec2 scroll = links_->ScrollStep();
  switch (state) {
    case kFalling:
      sprite.x += scroll.x;
      sprite.y += scroll.y;
      if (princessfeature::FallStep(frog)) {
        // Taken before the first ground frame, because LeapWait divides by it.
        frog.hitPointSnapshot = links_->HitPoints(frog);
        frog.leapTimer = 0;
        state = kGrounded;
        Land(frog);
      }
      break;
    case kGrounded:
      if (OnGround(frog)) return true;
      break;
    case kLeaping:
      sprite.x += scroll.x + frog.leap.x;
      sprite.y += scroll.y + frog.leap.y;
      // Here a positive speed rises, the reverse of FallStep, and landed is the gravity taken off
      // it after each move.
      sprite.height += frog.verticalSpeed;
      frog.verticalSpeed -= frog.landed;
      if (sprite.height < 0.0f) {
        sprite.height = 0.0f;
        state = kGrounded;
        Land(frog);
      }
      break;
    // In the other states the boss has no part to play and leaves.
    default: return true;
  }
  princessfeature::FacePrincess(frog, *links_);
  return false;
}

bool CPrincessFeature_Frog::OnGround(PrincessFeatureEnemy& frog) {
  // Hits come before the hit points are read, so a killing blow counts in the same frame.
  princessfeature::HitWhileInView(frog, *links_);
  const int32_t hitPoints = links_->HitPoints(frog);
  if (hitPoints < 1 && links_->CheckDefeat(frog, false)) return true;
  links_->StepKnockBack(frog);
  links_->StepPursuit(frog);
  links_->StepShooting(frog);
  ++frog.leapTimer;
  if (frog.leapTimer >= LeapWait(frog, hitPoints)) StartLeap(frog);
  return false;
}

void CPrincessFeature_Frog::StartLeap(PrincessFeatureEnemy& frog) {
  frog.leapTimer = 0;
  frog.verticalSpeed = static_cast<float>(frog.leapStrength);
  // A leap of fewer than two frames rises and falls in one.
  const int32_t half = frog.leapLength / 2;
  // Strength 10 and length 20 give a gravity of 1: the height runs 10, 19, 27, peaks at 55 and
  // drops below 0 in frame 22.
  frog.landed = static_cast<float>(frog.leapStrength) / static_cast<float>(half > 0 ? half : 1);
  const Vec2 from = princessfeature::PositionOf(frog);
  const Vec2 to = links_->PrincessPosition();
  const float dx = to.x - from.x;
  const float dy = to.y - from.y;
  const float distance = std::sqrt(dx * dx + dy * dy);
  // Standing right on her there is no direction to divide out, so the frog leaps straight up.
  if (distance == 0.0f) {
    frog.leap = {};
  } else {
    const float frames = static_cast<float>(frog.leapLength > 0 ? frog.leapLength : 1);
    // With the princess 120 right and 160 down, the distance is 200; over 20 frames with no jitter
    // the reach is 10 and the step (6, 8).
    const float reach = (distance + static_cast<float>(compat::rand() % 16384) * kFrogLeapJitter) / frames;
    frog.leap = {dx / distance * reach, dy / distance * reach};
  }
  state = kLeaping;
}

void CPrincessFeature_Frog::Land(PrincessFeatureEnemy& frog) {
  links_->Tint(princessfeature::PositionOf(frog), kLandingColour, kLandingCount, kLandingScale);
}
