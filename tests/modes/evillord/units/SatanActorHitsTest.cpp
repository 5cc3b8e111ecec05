// The evil-lord units' hits: matchups, defence near the commander, knock-back, sleep, pushes, the commander's touches and the refusals.
#include <gtest/gtest.h>

#include "tests/modes/evillord/units/SatanUnitsFixture.h"

namespace {

using namespace satanunitstest;
using hgtools::UnitSpec;

// 7 and 3 are chosen to differ from the plain damage of 15, so a result tells which rule was used:
// 7 for a matchup, 3 for an even pair and 15 for attack minus defence.
constexpr int32_t kD0 = 7;
constexpr int32_t kD1 = 3;

// BuildPair makes a fresh table and battle for two kinds, and a test then spawns them side by side
// and lets one hit the other. A hit leaves its damage in pendingDamage, which the tests read
// before any engine step can use it up.
class SatanActorHitsTest : public SatanUnitsFixture {
 protected:
  // The commander, and a hit unit (id 10) and a hitter (id 20) of the given kinds; the hitter deals damaging blows.
  void BuildPair(int32_t hitKind, int32_t hitterKind, int32_t resistance = 5000, int32_t attackType = 1) {
    UnitSpec hit = Unit(10, hitKind);
    // The second value is the defence and the fourth the resistance to knock-back. Defence 10
    // against the hitter's attack of 25 gives the plain damage of 15.
    hit.stats = {5, 10, 1.0f, resistance, 0, 0};
    UnitSpec hitter = Unit(20, hitterKind, {{evillordunit::kAttackType, double(attackType)}});
    hitter.stats = {25, 0, 1.0f, 0, 0, 0};
    Build({Unit(0, kMaoIndex), hit, hitter});
    // Both values belong to the battle, so they are set after Build and again for each new pair.
    battle_->damageResolve0 = kD0;
    battle_->damageResolve1 = kD1;
  }
};

TEST_F(SatanActorHitsTest, MatchupsDecideTheDamageAndTheKnockBack) {
  struct Case {
    const char* what;
    int32_t hitKind;
    int32_t hitterKind;
    int32_t damage;
    bool knockedBack;
  };
  // Damage and knock-back are decided separately: speed against power is the only pair here that
  // leaves the unit standing, while other matchups with the same damage still push it.
  const Case cases[] = {
      {"power by speed: matchup damage, no knock-back", kPowerIndex, kESpeedIndex, kD0, false},
      {"power by shot: plain damage, knock-back", kPowerIndex, kEShotIndex, 15, true},
      {"power by power: even damage", kPowerIndex, kEPowerIndex, kD1, true},
      {"speed by shot: matchup damage", kSpeedIndex, kEShotIndex, kD0, true},
      {"shot by power: matchup damage", kShotIndex, kEPowerIndex, kD0, true},
      {"shot by an effect: even damage", kShotIndex, kEffectIndex, kD1, true},
      {"minister by speed: plain damage", kMinisterIndex, kESpeedIndex, 15, true},
  };
  for (const Case& c : cases) {
    BuildPair(c.hitKind, c.hitterKind);
    ActionActor& hit = Spawn(10, 200, 200, 4);
    ActionActor& hitter = Spawn(20, 190, 200, 5);
    Hit(hit, hitter);
    EXPECT_EQ(hit.pendingDamage, c.damage) << c.what;
    EXPECT_EQ(hit.positionNode->IsMoving(), c.knockedBack) << c.what;
  }
}

TEST_F(SatanActorHitsTest, OwnUnitsInsideTheCommandersRangeStandTwiceAsFirm) {
  struct Case {
    float distance;
    int32_t damage;
  };
  // Range 100 lies between the distances 50 and 150. Inside it the defence of 10 counts as 20, so
  // 25 - 20 = 5; outside, 25 - 10 = 15.
  for (const Case c : {Case{50.0f, 5}, Case{150.0f, 15}}) {
    BuildPair(kGuardianIndex, kEPowerIndex);
    SeatCommander(100, 300, 100);
    ActionActor& own = Spawn(10, 100 + c.distance, 300, 2);
    ActionActor& hitter = Spawn(20, 100 + c.distance + 10, 300, 4);
    // The own step has to run before the hit, because it is what notes whether the unit is within
    // the commander's range.
    SatanActor_OwnStep(*battle_, own);
    Hit(own, hitter);
    EXPECT_EQ(own.pendingDamage, c.damage) << c.distance;
    EXPECT_TRUE(hitter.target.IsNone());
  }
}

TEST_F(SatanActorHitsTest, KnockBackRunsThirtyTwoPixelsOverTenFramesScaledByResistance) {
  struct Case {
    int32_t resistance;
    float moved;
  };
  // The push is 64 pixels less the resisted share out of 10000: 5000 leaves half, 32, while 0
  // leaves all 64 and 10000 leaves nothing.
  for (const Case c : {Case{5000, 32.0f}, Case{0, 64.0f}, Case{10000, 0.0f}}) {
    // Effects outlast a rebuild, so without clearing them the count of 112 would grow from case to
    // case.
    EffectClearAll();
    BuildPair(kGuardianIndex, kEPowerIndex, c.resistance);
    ActionActor& hit = Spawn(10, 400, 400, 4);
    ActionActor& hitter = Spawn(20, 390, 400, 5);
    Hit(hit, hitter);
    // Only the position node is advanced, so the unit's own behaviour cannot add to the distance
    // measured.
    for (int frame = 0; frame < 10; ++frame) hit.positionNode->Update();
    EXPECT_NEAR(Moved(hit, 400, 400), c.moved, 0.01f) << c.resistance;
    EXPECT_EQ(hit.positionNode->y, 400.0f);
    EXPECT_FALSE(hit.positionNode->IsMoving());
    // The blow's effect shows whatever the resistance.
    EXPECT_EQ(Effects(112), 1) << c.resistance;
  }
}

TEST_F(SatanActorHitsTest, TheLastBlowShowsItsOwnEffect) {
  BuildPair(kGuardianIndex, kEPowerIndex);
  ActionActor& hit = Spawn(10, 400, 400, 4);
  ActionActor& hitter = Spawn(20, 390, 400, 5);
  // HP 15 equals the plain damage, so this blow takes exactly the last of it and effect 111
  // replaces the usual 112.
  hit.hp = 15;
  Hit(hit, hitter);
  EXPECT_EQ(Effects(111), 1);
  EXPECT_EQ(Effects(112), 0);
}

TEST_F(SatanActorHitsTest, SleepHoldsSixHundredStepsThenGivesImmunityFor120) {
  // Attack type 4 is the blow that puts to sleep; the other tests use type 1.
  BuildPair(kGuardianIndex, kEPowerIndex, 0, 4);
  ActionActor& sleeper = Spawn(10, 400, 400, 4);
  ActionActor& hitter = Spawn(20, 390, 400, 5);
  sleeper.aiState = satanai::kMove;
  Hit(sleeper, hitter);
  EXPECT_EQ(sleeper.aiState, satanai::kAsleep);
  EXPECT_NE(sleeper.signalWord & kSatanAsleep, 0u);
  EXPECT_EQ(sleeper.positionNode->framesLeft, 10);

  // Asleep it cannot be put to sleep again.
  sleeper.stepCounter = 300;
  Hit(sleeper, hitter);
  EXPECT_EQ(sleeper.stepCounter, 300);

  // The hitter is taken out of play because it still stands next to the sleeper, and the engine's
  // steps could make it strike again.
  hitter.active = 0;
  sleeper.stepCounter = 0;
  for (int step = 0; step <= 600 && sleeper.aiState == satanai::kAsleep; ++step) Engine().Step(1);
  EXPECT_EQ(sleeper.aiState, satanai::kWait);
  EXPECT_EQ(sleeper.signalWord & kSatanAsleep, 0u);
  // Waking sets the countdown to 120 and the same step takes one off. While it runs, a new blow
  // cannot bring sleep; once it is 0, the blow works again.
  EXPECT_EQ(sleeper.countdown, 119);  // one step of the engine after waking

  hitter.active = 1;
  Hit(sleeper, hitter);
  EXPECT_EQ(sleeper.aiState, satanai::kWait) << "immune after waking";
  sleeper.countdown = 0;
  Hit(sleeper, hitter);
  EXPECT_EQ(sleeper.aiState, satanai::kAsleep);
}

TEST_F(SatanActorHitsTest, PairsThatNeverTouch) {
  struct Case {
    const char* what;
    int32_t hitTeam;
    int32_t hitterTeam;
    bool owned;
    int32_t hitBody;
  };
  // Each case has one reason of its own: the second has differing teams and a solid body, so only
  // ownership can stop the blow, and the third has no owner, so only the body type can.
  const Case cases[] = {
      {"two units of team 5", 5, 5, false, 1},
      {"a unit and its owner", 4, 2, true, 1},
      {"a body that passes through everything", 4, 2, false, 0},
  };
  for (const Case& c : cases) {
    UnitSpec hit = Unit(10, kGuardianIndex, {{evillordunit::kBodyType, double(c.hitBody)}});
    Build({Unit(0, kMaoIndex), hit, Unit(20, kEPowerIndex, {{evillordunit::kAttackType, 1}})});
    ActionActor& a = Spawn(10, 200, 200, c.hitTeam);
    ActionActor& b = Spawn(20, 190, 200, c.hitterTeam);
    if (c.owned) b.parent = &a;
    Hit(a, b);
    // The pair is tried both ways round, since either unit may be the one that is reported as hit.
    Hit(b, a);
    EXPECT_EQ(a.pendingDamage, 0) << c.what;
    EXPECT_EQ(b.pendingDamage, 0) << c.what;
    EXPECT_FALSE(a.positionNode->IsMoving()) << c.what;
  }
}

TEST_F(SatanActorHitsTest, AFlyingShotIsUsedUpOnWhatItDoesNotHit) {
  Build({Unit(0, kMaoIndex), Unit(10, kBuildIndex), Unit(30, kEffectIndex, {}, "E_POWER")});
  ActionActor& wall = Spawn(10, 200, 200, 4);
  ActionActor& shot = Spawn(30, 195, 200, 5);
  shot.kindFlags = ActionActor::kDiesOnWall;
  Hit(shot, wall);
  // The shot takes its own full HP as damage and so is used up, while the building it cannot hurt
  // takes none.
  EXPECT_EQ(shot.pendingDamage, shot.unit->maxHp);
  EXPECT_EQ(wall.pendingDamage, 0);
}

TEST_F(SatanActorHitsTest, ASpeedUnitHopsOverEffects) {
  BuildPair(kSpeedIndex, kEffectIndex);
  ActionActor& runner = Spawn(10, 200, 200, 2);
  ActionActor& shot = Spawn(20, 195, 200, 4);
  Hit(runner, shot);
  // The hop replaces the blow: the runner leaves the ground at a speed of 8 and takes no damage at
  // all.
  EXPECT_EQ(runner.jumping, 1);
  EXPECT_EQ(runner.verticalSpeed, 8.0f);
  EXPECT_EQ(runner.pendingDamage, 0);
}

TEST_F(SatanActorHitsTest, AHitOnTheCommanderCostsAStockDownToTheLast) {
  BuildPair(kGuardianIndex, kEPowerIndex);
  ActionActor& commander = SeatCommander(200, 200, 90);
  ActionActor& hitter = Spawn(20, 190, 200, 4);
  SummonState& summon = battle_->summon;
  summon.stock = 3;
  summon.maxPower = 300.0f;
  summon.power = 250.0f;
  summon.maxPowerPerStock = 100.0f;
  summon.rangePerStock = 30.0f;
  Hit(commander, hitter);
  // One stock takes its share with it: the maximum goes from 300 to 200 and the range from 90 to
  // 60. Power was 250 and is cut to the new maximum, not lowered by 100.
  EXPECT_EQ(summon.stock, 2);
  EXPECT_EQ(summon.maxPower, 200.0f);
  EXPECT_EQ(summon.power, 200.0f);
  EXPECT_EQ(summon.levelStats[1], 60);
  EXPECT_EQ(commander.pendingDamage, 0);

  // Only the stock is changed, so a wrong second loss would show as a maximum of 100 or a range of
  // 30.
  summon.stock = 1;
  Hit(commander, hitter);
  EXPECT_EQ(summon.stock, 1);
  EXPECT_EQ(summon.maxPower, 200.0f);
  EXPECT_EQ(summon.levelStats[1], 60);
}

TEST_F(SatanActorHitsTest, TheCommandersTouches) {
  UnitSpec recruit = Unit(11, kGuardianIndex);
  recruit.category = 11;
  UnitSpec restore = Unit(12, kBuildIndex);
  restore.category = 8;
  Build({Unit(0, kMaoIndex), Unit(10, kMinisterIndex), recruit, restore, Unit(13, kBig4FireIndex)});
  ActionActor& commander = SeatCommander(200, 200);

  ActionActor& minister = Spawn(10, 205, 200, 4);
  Hit(commander, minister);
  // The damage equals the minister's maximum HP, so it falls whatever HP it has left.
  EXPECT_EQ(minister.pendingDamage, minister.unit->maxHp) << "a minister falls at once";

  ActionActor& joiner = Spawn(11, 205, 200, 4);
  ASSERT_EQ(joiner.recruitable, 1);
  Hit(commander, joiner);
  EXPECT_EQ(joiner.recruitable, 0);
  EXPECT_EQ(joiner.team, 2);

  ActionActor& item = Spawn(13, 205, 200, 4);
  Hit(commander, item);
  EXPECT_EQ(item.pendingDamage, item.unit->maxHp);
  EXPECT_EQ(battle_->summon.big4Ready, 1);
  EXPECT_EQ(battle_->summon.big4Collected, 0);

  // With nothing to bank a restore point is only touched.
  ActionActor& point = Spawn(12, 205, 200, 4);
  battle_->state = 2;
  Hit(commander, point);
  // State 2 is a mark that must survive this touch; with points to bank the same touch moves the
  // battle to state 19.
  EXPECT_EQ(battle_->state, 2);
  battle_->summon.collectedPoints = 40;
  battle_->summon.levelMaxPower = 500.0f;
  battle_->summon.levelStock = 4.0f;
  battle_->summon.levelRange = 120.0f;
  // The counter is kept beyond the battle, so the test compares it with its value before the touch
  // instead of with a fixed number.
  const uint64_t banked = global_->GetCappedCounter();
  Hit(commander, point);
  EXPECT_EQ(battle_->state, 19);
  EXPECT_EQ(battle_->summon.collectedPoints, 0);
  EXPECT_EQ(global_->GetCappedCounter(), banked + 40);
  // Banking also refills the commander from the level's values: stock 4, maximum power 500 and
  // range 120.
  EXPECT_EQ(battle_->summon.stock, 4);
  EXPECT_EQ(battle_->summon.maxPower, 500.0f);
  EXPECT_EQ(battle_->summon.levelStats[1], 120);
}

TEST_F(SatanActorHitsTest, NothingHappensWithoutTheBattleOnLayerTwo) {
  BuildPair(kPowerIndex, kEShotIndex);
  ActionActor& hit = Spawn(10, 200, 200, 4);
  ActionActor& hitter = Spawn(20, 190, 200, 5);
  // The handlers reach the battle through the scene on layer 2. With another scene there, each
  // returns 1 and leaves the unit as it is, even a unit with no HP left.
  global_->seqManager->Layer(2).currentSceneId = 52;
  EXPECT_EQ(SatanActor_OnHit(&Engine(), &hit, &hitter, -1), 1);
  EXPECT_EQ(SatanActor_Update(&Engine(), &hit, Engine().Actors(), CToviActionEngine::kMaxActors), 1);
  hit.hp = 0;
  EXPECT_EQ(SatanActor_OnDeath(&Engine(), &hit, Engine().Actors(), 2), 1);
  EXPECT_EQ(hit.pendingDamage, 0);
  EXPECT_EQ(hit.active, 1);
  // The battle's scene id is put back so that the fixture's teardown finds the layer as it was set
  // up.
  global_->seqManager->Layer(2).currentSceneId = CSatanBattle::kSceneId;
}

}  // namespace
