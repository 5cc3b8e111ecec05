// The slime fight: the boss's fall, the bouncing about the screen, the split into a ring of pieces and the fight's end.
#include "modes/princess/features/CPrincessFeature_Slime.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {
// Negative speeds rise, because FallStep takes the speed off the height.
constexpr float kSlimeJumpSpeed = -12.0f;
constexpr float kSlimeJumpFactor = 3.5f;
constexpr float kSlimePieceLift = -10.0f;
constexpr float kSlimePieceLiftByScale = 2.5f;
constexpr float kSlimePieceTravel = 2.0f;
}  // namespace

using princessfeature::kHalfHeight;
using princessfeature::kHalfWidth;

CPrincessFeature_Slime::CPrincessFeature_Slime(bool variantFight, PrincessFeatureLinks* links)
    : CPrincessBossFeature(variantFight, variantFight ? kVariantBossUnit : kBossUnit, links) {}

void CPrincessFeature_Slime::Update() {
  switch (state) {
    case kWaiting: StartOnRequest(); break;
    case kFalling: RetryBoss(); break;
    case kFighting:
      // Split adds its pieces before the beaten slime leaves the set, so pieces does not run empty
      // between the two.
      if (pieces.Empty()) state = kAllGone;
      break;
    case kAllGone:
      state = kFinished;
      links_->SetMarchHalt(false);
      EndFight();
      break;
    default: break;
  }
}

// The march halts only once the boss exists; a failed try leaves it moving until RetryBoss
// succeeds.
bool CPrincessFeature_Slime::SpawnBody(const Vec2& position) {
  if (MakeBoss(position, &BossCallback) == nullptr) return false;
  links_->SetMarchHalt(true);
  return true;
}

bool CPrincessFeature_Slime::BossCallback(PrincessFeatureEnemy* enemy, int message) {
  return Answer<CPrincessFeature_Slime, &CPrincessFeature_Slime::LetGo, &CPrincessFeature_Slime::BossFrame>(enemy,
                                                                                                          message);
}

// Pieces skip BossFrame and its fight state, since each starts in the air and lands by its own
// landed marker.
bool CPrincessFeature_Slime::PieceCallback(PrincessFeatureEnemy* enemy, int message) {
  return Answer<CPrincessFeature_Slime, &CPrincessFeature_Slime::LetGo, &CPrincessFeature_Slime::Behave>(enemy, message);
}

bool CPrincessFeature_Slime::BossFrame(PrincessFeatureEnemy& boss) {
  if (state == kFalling) {
    if (princessfeature::FallStep(boss)) {
      // Sends the next frame into the ground part of Behave, where the boss can first be hit.
      boss.landed = 1.0f;
      state = kFighting;
    }
    princessfeature::FacePrincess(boss, *links_);
    return false;
  }
  return state == kFighting ? Behave(boss) : true;
}

// The landed marker picks one of two modes. In the air a slime only travels and falls, without
// hits, knock-back, shooting or turning to face the princess; on the ground it does all of these
// and may jump again.
bool CPrincessFeature_Slime::Behave(PrincessFeatureEnemy& slime) {
  PrincessSprite& sprite = *slime.sprite;
  if (slime.landed == 0.0f) {
    sprite.x += slime.heading.x * slime.travelSpeed;
    sprite.y += slime.heading.y * slime.travelSpeed;
    if (princessfeature::FallStep(slime)) slime.landed = 1.0f;
    return false;
  }
  princessfeature::HitWhileInView(slime, *links_);
  if (links_->HitPoints(slime) <= 0 && links_->CheckDefeat(slime, false)) {
    // Pieces run this same method, so a piece whose own unit names a split unit splits in turn.
    if (slime.splitUnit > 0) Split(slime);
    slime.knockBack = {};  // so that its exit ends at once
    return true;
  }
  links_->StepKnockBack(slime);
  links_->StepPursuit(slime);

  // Kept on the screen: turned back at each side, and jumping whenever out.
  const Vec2 centre = links_->CameraCentre();
  const bool outX = sprite.x < centre.x - kHalfWidth || sprite.x > centre.x + kHalfWidth;
  const bool outY = sprite.y < centre.y - kHalfHeight || sprite.y > centre.y + kHalfHeight;
  // Setting the sign rather than flipping it keeps the heading inward however many frames the
  // slime stays outside: -0.6 past the left edge becomes 0.6 and remains so.
  if (sprite.x < centre.x - kHalfWidth) slime.heading.x = std::fabs(slime.heading.x);
  if (sprite.x > centre.x + kHalfWidth) slime.heading.x = -std::fabs(slime.heading.x);
  if (sprite.y < centre.y - kHalfHeight) slime.heading.y = std::fabs(slime.heading.y);
  if (sprite.y > centre.y + kHalfHeight) slime.heading.y = -std::fabs(slime.heading.y);
  if (outX || outY) {
    // From the ground this speed lifts the slime to 66 and lands it in the 24th frame. A jump
    // speed of 2 gives a travel speed of 7, or 168 pixels along a unit heading.
    slime.verticalSpeed = kSlimeJumpSpeed;
    slime.landed = 0.0f;
    slime.travelSpeed = slime.jumpSpeed * kSlimeJumpFactor;
  }
  links_->StepShooting(slime);
  princessfeature::FacePrincess(slime, *links_);
  return false;
}

void CPrincessFeature_Slime::Split(const PrincessFeatureEnemy& parent) {
  const int count = parent.splitCount;
  // The floor of 1 avoids dividing by zero; a count of 0 or less makes no pieces. A count of 4
  // gives the directions (1, 0), (0, 1), (-1, 0) and (0, -1).
  const float step = 2.0f * std::numbers::pi_v<float> / static_cast<float>(std::max(count, 1));
  for (int i = 0; i < count; ++i) {
    const float angle = static_cast<float>(i) * step;
    // A full pool stays full for the rest of the split: a count of thousands
    // would otherwise ask again for every one of them.
    if (!SpawnPiece({std::cos(angle), std::sin(angle)}, parent)) return;
  }
}

bool CPrincessFeature_Slime::SpawnPiece(const Vec2& direction, const PrincessFeatureEnemy& parent) {
  const Vec2 from = princessfeature::PositionOf(parent);
  PrincessFeatureEnemy* piece = MakeOwned(parent.splitUnit, from, &PieceCallback);
  if (piece == nullptr) return false;
  const Vec2 toward = princessfeature::UnitToward(from, links_->PrincessPosition());
  // Turns the whole ring so that its first direction, (1, 0), points at the princess.
  piece->heading = princessfeature::Turn(direction, toward);
  const float scale = piece->sprite->scale;
  // Smaller pieces jump higher: scale 1 gives -12.5 and scale 0.5 gives -15. A scale of 0 adds
  // nothing instead of dividing by it.
  piece->verticalSpeed = kSlimePieceLift - (scale > 0.0f ? kSlimePieceLiftByScale / scale : 0.0f);
  piece->landed = 0.0f;
  // This uses the direction before the turn, so the piece heading for the princess travels at 3
  // and the one heading away at 1.
  piece->travelSpeed = direction.x + kSlimePieceTravel;
  return true;
}
