// Tests of the battle's joins with real objects: arrows and knights on the enemy set's units, their drops reaching the princess's purse, a feature's enemies as the set's own units, and treasures reaching the effects and the enemies.
#include <gtest/gtest.h>

#include <array>
#include <memory>

#include "modes/princess/arrows/CPrincessArrowSet.h"
#include "modes/princess/battle/CPrincessBattle.h"
#include "modes/princess/battle/PrincessBattleLinks.h"
#include "modes/princess/enemies/CPrincessEnemySet.h"
#include "modes/princess/knights/CPrincessKnightSet.h"
#include "modes/princess/player/CPrincessPlayer.h"
#include "modes/princess/root/PrincessServices.h"
#include "modes/princess/sets/CPrincessEffectSet.h"
#include "modes/princess/sets/CPrincessTreasureSet.h"
#include "tests/modes/princess/sprites/PrincessRootFixture.h"
#include "world/unit/UnitFields.h"

namespace princess_battle_joins_test {
namespace {

namespace f = princessunit;

constexpr int32_t kJoinsEnemyId = 10;
constexpr int32_t kJoinsPowerTokenId = 30;
constexpr int32_t kJoinsPowerId = 31;
constexpr int32_t kJoinsCycleTokenId = 32;
constexpr int32_t kJoinsPowerLevel = 150;

class PrincessBattleJoinsTest : public princesstest::PrincessRootFixture {
 protected:
  PrincessBattleJoinsTest() {
    hgtools::UnitSpec enemy;
    enemy.id = kJoinsEnemyId;
    enemy.name = "Enemy";
    enemy.category = 6;
    enemy.box = {24, 24, 0};
    enemy.named = {{f::kHitPoints, 30}, {f::kGoldDropped, 7}, {f::kReward, 5}, {f::kKnightAllowance, 3},
                   {f::kAiKind, 0}, {f::kSpeed, 1.5}, {princessfeatureunit::kParameters[0], 301},
                   {princessfeatureunit::kParameters[1], 3}, {princessfeatureunit::kParameters[2], 9000},
                   {princessfeatureunit::kParameters[3], -2}, {princessfeatureunit::kParameters[4], 70000}};
    hgtools::UnitSpec princess;
    princess.id = CPrincessPlayer::kUnitId;
    princess.name = "Princess";
    princess.box = {8, 8, 0};
    hgtools::UnitSpec coin;
    coin.id = princesstreasureunit::kCoinUnitId;
    coin.name = "Coin";
    coin.box = {4, 4, 0};
    hgtools::UnitSpec token;
    token.id = kJoinsPowerTokenId;
    token.name = "Token";
    token.category = princesstreasureunit::kPowerUpCategory;
    token.box = {4, 4, 0};
    token.named = {{princesstreasureunit::kPowerUpUnitId, kJoinsPowerId}};
    hgtools::UnitSpec power;
    power.id = kJoinsPowerId;
    power.name = "Power";
    power.kind = 0;
    power.stats = {kJoinsPowerLevel, 0, 0.0f, 0, 0, 0};
    hgtools::UnitSpec cycle;
    cycle.id = kJoinsCycleTokenId;
    cycle.name = "Cycle";
    cycle.category = princesstreasureunit::kCycleCategory;
    cycle.box = {4, 4, 0};
    UseUnits({enemy, princess, coin, token, power, cycle});
  }

  // A battle past its departure, with that many knights, where the princess
  // may be steered, one frame on so that she stands in the view.
  std::unique_ptr<CPrincessBattle> Playing(int knights) {
    auto battle = std::make_unique<CPrincessBattle>();
    battle->Init(0, "");
    battle->Player().departureDemo = false;
    battle->Player().Stop();
    battle->Knights().Hire(knights, true);
    battle->SetRemainingMs(60000);
    battle->Update();
    EXPECT_TRUE(battle->Player().IsControllable());
    return battle;
  }
  // An enemy of the test's unit at that offset from the princess, let in by one frame.
  static PrincessEnemyUnit& EnemyAt(CPrincessBattle& battle, const Vec2& offset) {
    PrincessEnemyUnit* unit = battle.Enemies().SpawnById(kJoinsEnemyId);
    EXPECT_NE(unit, nullptr);
    const Vec2 princess = battle.Player().Position();
    unit->sprite.x = princess.x + offset.x;
    unit->sprite.y = princess.y + offset.y;
    return *unit;
  }
  static void RunUntil(CPrincessBattle& battle, int limit, const auto& done) {
    for (int i = 0; i < limit && !done(); ++i) battle.Update();
  }
};

// One arrow each frame at a unit ahead of the princess: the enemy set's own
// frame asks the arrows, the arrows stick in the unit itself, the kill pays
// the score and the knights' charisma, and the gold it drops is hers once
// she walks onto it.
TEST_F(PrincessBattleJoinsTest, ArrowsDefeatAUnitWhoseGoldThePrincessPicksUp) {
  auto battle = Playing(20);
  PrincessEnemyUnit& unit = EnemyAt(*battle, {120.0f, 0.0f});
  unit.hitPoints = 2;
  const int16_t damage = battle->Arrows().Params().damage;
  ASSERT_GE(damage, 1);
  const Vec2 from = battle->Player().Position();
  const auto fire = [&] { battle->Arrows().Spawn({1.0f, 0.0f}, from, {battle->Arrows().Params().speed, 0.0f}); };
  fire();
  RunUntil(*battle, 20, [&] { return unit.hitPoints < 2; });
  ASSERT_EQ(unit.hitPoints, 2 - damage) << "the enemy set's frame asked the arrows";
  ASSERT_EQ(battle->Arrows().Count(CPrincessArrowSet::kStuckList), 1);
  EXPECT_EQ(battle->Arrows().List(CPrincessArrowSet::kStuckList).oldest->target,
            static_cast<PrincessArrowTarget*>(&unit))
      << "the arrow sticks in the unit itself";
  EXPECT_EQ(battle->score, 0);

  unit.hitPoints = damage;
  fire();
  RunUntil(*battle, 20, [&] { return unit.list != CPrincessEnemySet::kActive; });
  EXPECT_EQ(unit.list, CPrincessEnemySet::kDying);
  EXPECT_EQ(battle->score, 5) << "its reward";
  EXPECT_GT(battle->Knights().charismaGauge, 0.0f);
  ASSERT_EQ(battle->Treasures().Active().count, 1) << "its gold";
  const PrincessTreasure& coin = *battle->Treasures().Active().oldest;
  EXPECT_EQ(coin.value, 7);

  RunUntil(*battle, 300, [&] { return unit.list == CPrincessEnemySet::kFree; });
  ASSERT_EQ(unit.list, CPrincessEnemySet::kFree) << "blown away and gone";
  for (const PrincessArrow* a = battle->Arrows().List(CPrincessArrowSet::kStuckList).oldest; a != nullptr;
       a = a->next) {
    EXPECT_EQ(a->target, nullptr) << "its arrows let go of it";
  }

  const int32_t purse = battle->gold;
  battle->Player().sprite.x = coin.sprite.x;
  battle->Player().sprite.y = coin.sprite.y;
  RunUntil(*battle, 60, [&] { return battle->gold != purse; });
  EXPECT_EQ(battle->gold, purse + 7);
  EXPECT_EQ(battle->Treasures().Active().count, 0);
}

// A unit walking into the formation: the knights' contact takes its hit
// points and fells knights within its allowance, and the knights hand the
// push on the princess back to the enemy set.
TEST_F(PrincessBattleJoinsTest, AUnitOnTheFormationMeetsTheKnightsAndPushesThePrincess) {
  auto battle = Playing(20);
  PrincessEnemyUnit& unit = EnemyAt(*battle, {6.0f, 4.0f});
  unit.aiKind = 1;  // a chaser, which the contact knocks back
  unit.hitPoints = 100;
  const float before = battle->Player().speed;
  ASSERT_EQ(before, 0.0f);
  battle->Update();
  EXPECT_LT(unit.hitPoints, 100) << "the knights struck it";
  EXPECT_GT(battle->Knights().lostCount, 0) << "it struck knights";
  EXPECT_LE(battle->Knights().lostCount, 3) << "no more than its allowance";
  EXPECT_NE(battle->Player().speed, 0.0f) << "the princess was pushed";
  EXPECT_LT(battle->Player().direction.x, 0.0f) << "away from a unit to her right";
  EXPECT_NE(unit.flags & PrincessEnemyUnit::kKnockedBack, 0) << "it was knocked back";
}

// A feature's enemy is a unit of the enemy set driving the unit's own record:
// its status reaches the set's hold test, and the feature's steps are the set's.
TEST_F(PrincessBattleJoinsTest, AFeaturesEnemyIsTheEnemySetsOwnUnit) {
  auto battle = Playing(20);
  PrincessBattleFeatureLinks& links = battle->Links().feature;
  const Vec2 ahead{battle->Player().Position().x + 120.0f, battle->Player().Position().y};
  PrincessFeatureEnemy* record = links.SpawnEnemy(kJoinsEnemyId, ahead);
  ASSERT_NE(record, nullptr);
  PrincessEnemyUnit* unit = links.UnitOf(*record);
  ASSERT_NE(unit, nullptr);
  EXPECT_EQ(record, &unit->feature);
  EXPECT_EQ(record->sprite, &unit->sprite);
  EXPECT_EQ(record->unitId, kJoinsEnemyId);
  EXPECT_EQ(links.HitPoints(*record), 30);
  // What its feature reads of the unit: the words as each feature names them,
  // each kept to 16 bits.
  EXPECT_EQ(record->splitUnit, 301);
  EXPECT_EQ(record->splitCount, 3);
  EXPECT_EQ(record->minWait, 301);
  EXPECT_EQ(record->maxWait, 3);
  EXPECT_EQ(record->leapLength, 9000);
  EXPECT_EQ(record->leapStrength, -2);
  EXPECT_EQ(record->linkLength, 301);
  EXPECT_EQ(record->params, (std::array<int16_t, 5>{301, 3, 9000, -2, static_cast<int16_t>(70000)}));
  EXPECT_FLOAT_EQ(record->jumpSpeed, 1.5f);
  EXPECT_FLOAT_EQ(record->baseSpeed, 1.5f);

  // An event holds every unit but those a feature keeps going.
  PrincessEnemyUnit& plain = EnemyAt(*battle, {120.0f, 60.0f});
  record->status |= princessfeature::kStatusUnfrozen;
  battle->Player().departureDemo = true;
  battle->Update();
  EXPECT_EQ(unit->list, CPrincessEnemySet::kActive);
  EXPECT_EQ(plain.list, CPrincessEnemySet::kWaiting);
  battle->Player().departureDemo = false;

  // Its arrow test is the set's, against the real arrows.
  PrincessArrow* arrow = battle->Arrows().Spawn({1.0f, 0.0f}, ahead, {0.0f, 0.0f});
  ASSERT_NE(arrow, nullptr);
  links.HitByArrows(*record);
  EXPECT_EQ(links.HitPoints(*record), 30 - battle->Arrows().Params().damage);

  // The defeat step drops the gold only when asked to.
  struct Case {
    bool withDrops;
    int coins;
  };
  for (const Case& c : {Case{false, 0}, Case{true, 1}}) {
    PrincessFeatureEnemy* beaten = links.SpawnEnemy(kJoinsEnemyId, ahead);
    ASSERT_NE(beaten, nullptr);
    const int32_t coins = battle->Treasures().Active().count;
    links.SetHitPoints(*beaten, 0);
    EXPECT_TRUE(links.CheckDefeat(*beaten, c.withDrops));
    EXPECT_EQ(battle->Treasures().Active().count - coins, c.coins) << "with drops " << c.withDrops;
  }
  links.UnitOf(*record)->flags |= PrincessEnemyUnit::kImmortal;
  links.SetHitPoints(*record, 0);
  EXPECT_FALSE(links.CheckDefeat(*record, true)) << "an immortal unit is never defeated";
  EXPECT_GT(links.HitPoints(*record), 0);
}

// With two knights or fewer left a blow empties the charisma gauge and starts
// her yell cycle over.
TEST_F(PrincessBattleJoinsTest, ABlowToAThinEscortStartsHerYellCycleOver) {
  auto battle = Playing(2);
  battle->Knights().charismaGauge = 40.0f;
  battle->Player().yellPhase = 3.0f;
  battle->Knights().ResetCharisma();
  EXPECT_EQ(battle->Knights().charismaGauge, 0.0f);
  EXPECT_EQ(battle->Player().yellPhase, 0.0f);
}

// Taken treasures: a power-up raises the battle's cool-down through the effect
// set, and a cycle token marks the units on screen to leave once off it.
TEST_F(PrincessBattleJoinsTest, TakenTreasuresReachTheEffectsAndTheEnemies) {
  auto battle = Playing(20);
  const Vec2 at = battle->Player().Position();
  ASSERT_NE(battle->Treasures().MakeAt(at, kJoinsPowerTokenId, 0.0f, 0.0f), nullptr);
  ASSERT_NE(battle->Treasures().MakeAt(at, kJoinsCycleTokenId, 0.0f, 0.0f), nullptr);
  EXPECT_EQ(battle->cycleTokens, 1) << "the stage counts its cycle tokens";
  PrincessEnemyUnit& unit = EnemyAt(*battle, {120.0f, -60.0f});
  const int32_t effects = battle->Scripts().Effects().ActiveCount();
  RunUntil(*battle, 30, [&] { return battle->Treasures().Active().count == 0; });
  ASSERT_EQ(battle->Treasures().Active().count, 0);
  EXPECT_GE(battle->coolDowns[0], kJoinsPowerLevel - 30) << "strong arrows for the power-up's level";
  EXPECT_TRUE(battle->Links().arrows.StrongArrows());
  EXPECT_GT(battle->Scripts().Effects().ActiveCount(), effects) << "its sparkle";
  EXPECT_EQ(battle->cycleTokens, 0);
  EXPECT_TRUE(TestPrincessFlag(CPrincessTreasureSet::kGoalFlag)) << "the last token";
  EXPECT_EQ(unit.list, CPrincessEnemySet::kActive);
  EXPECT_NE(unit.flags & PrincessEnemyUnit::kReleaseArmed, 0) << "marked to leave";
}

}  // namespace
}  // namespace princess_battle_joins_test
