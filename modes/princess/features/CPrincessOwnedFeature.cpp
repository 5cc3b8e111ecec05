// The features that own enemies: making them, letting them go, and the boss fight's shared start and end.
#include "modes/princess/features/CPrincessOwnedFeature.h"

namespace {
constexpr float kOwnedBossHeight = 300.0f;
constexpr float kOwnedBossRange = 0.3f;
}  // namespace

// links_ is never null after this, so the features call through it without a check.
CPrincessOwnedFeature::CPrincessOwnedFeature(PrincessFeatureLinks* links)
    : links_(links != nullptr ? links : &DefaultPrincessFeatureLinks()) {}

void CPrincessOwnedFeature::SetLinks(PrincessFeatureLinks* links) {
  links_ = links != nullptr ? links : &DefaultPrincessFeatureLinks();
}

PrincessFeatureEnemy* CPrincessOwnedFeature::MakeOwned(int32_t unitId, const Vec2& at,
                                                      PrincessFeatureCallback callback) {
  PrincessFeatureEnemy* enemy = links_->SpawnEnemy(unitId, at);
  if (enemy == nullptr || enemy->sprite == nullptr) return nullptr;
  princessfeature::SetPosition(*enemy, at);
  enemy->status |= princessfeature::kStatusOwned;
  // Stored as the base class pointer, the form OwnerIsLive compares and LiveOwner casts back from.
  enemy->owner = static_cast<void*>(static_cast<CPrincessFeature*>(this));
  enemy->callback = callback;
  pieces.Insert(enemy);
  return enemy;
}

// False keeps the record alive; with the callback cleared, later exit frames no longer come here.
bool CPrincessOwnedFeature::LetGo(PrincessFeatureEnemy* enemy) {
  pieces.Erase(enemy);
  enemy->callback = nullptr;
  return false;
}

// Static, because the feature may no longer exist. Any message but the exit frame gets true, which
// lets the enemy enter play and then leave it.
bool CPrincessOwnedFeature::Orphaned(PrincessFeatureEnemy* enemy, int message) {
  if (message == princessfeature::kExitFrame) {
    enemy->callback = nullptr;
    return false;
  }
  return true;
}

CPrincessBossFeature::CPrincessBossFeature(bool variantFight, int32_t bossUnitId, PrincessFeatureLinks* links)
    : CPrincessOwnedFeature(links), variant(variantFight), bossUnit(bossUnitId) {}

void CPrincessBossFeature::StartOnRequest() {
  if (!requested) return;
  // This is kFalling in both the frog and the slime; leaving kWaiting is what stops the request
  // from being taken twice.
  state = 1;
  links_->StopGate();
  RetryBoss();
}

void CPrincessBossFeature::RetryBoss() {
  if (bossMade) return;
  // Read anew at each try, so a late boss still drops in relative to the present view.
  const Vec2 centre = links_->CameraCentre();
  bossMade = SpawnBody({centre.x + requestPos.x, centre.y + requestPos.y});
}

void CPrincessBossFeature::EndFight() {
  if (variant) links_->SetEventFlag(princessfeature::kGoalFlag);
  links_->PlayStageMusic();
}

PrincessFeatureEnemy* CPrincessBossFeature::MakeBoss(const Vec2& position, PrincessFeatureCallback callback) {
  PrincessFeatureEnemy* boss = MakeOwned(bossUnit, position, callback);
  if (boss == nullptr) return nullptr;
  // With FallStep's growing speed the height is exactly 0 after 24 frames, and the boss lands in
  // the 25th.
  boss->sprite->height = kOwnedBossHeight;
  boss->rangeFactor = kOwnedBossRange;
  boss->verticalSpeed = 0.0f;
  boss->landed = 0.0f;
  // Reached only with a boss in hand, so failed tries do not start the music.
  links_->PlayBossMusic();
  return boss;
}
