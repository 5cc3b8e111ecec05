// The evil-lord units' behaviour: spawn set-up, recruiting, the guardian's leash, targets, shots, wandering, the assault order and the edges that must not divide.
#include <gtest/gtest.h>

#include <cstring>

#include "modes/evillord/battle/SatanBalance.h"
#include "runtime/draw/CDrawTex.h"
#include "tests/modes/evillord/units/SatanUnitsFixture.h"

namespace {

using namespace satanunitstest;
using hgtools::UnitSpec;

// Tests here set up a unit table with Build, spawn units by id, force the fields a case needs and
// then call one behaviour function on one actor. Update runs a single actor's update with the
// whole actor table and leaves the others alone; tests that need time to pass for everything use
// Engine().Step instead. Build comes first, because Spawn looks up ids in the table it makes.
class SatanActorBehaviourTest : public SatanUnitsFixture {
 protected:
  void Update(ActionActor& actor) {
    SatanActor_Update(&Engine(), &actor, Engine().Actors(), CToviActionEngine::kMaxActors);
  }
};

TEST_F(SatanActorBehaviourTest, SpawnSetsRecruitingBlendAndTheCommandersCollisions) {
  // Category 11 is what makes this unit start as recruitable; the guardian kind alone does not.
  UnitSpec recruit = Unit(11, kGuardianIndex);
  recruit.category = 11;
  // Units 262 and 266 share a kind and differ only in id, so the difference in blend can only come
  // from the id.
  UnitSpec glowing = Unit(262, kEffectIndex);
  Build({Unit(0, kMaoIndex, {}, ""), recruit, glowing, Unit(266, kEffectIndex)});
  EXPECT_EQ(Spawn(0, 100, 100, 1).kindFlags, 0) << "the commander touches everything";
  EXPECT_EQ(Spawn(11, 100, 100, 4).recruitable, 1);
  EXPECT_EQ(Spawn(262, 100, 100, 5).drawable->packet.blend, 2);
  EXPECT_EQ(Spawn(266, 100, 100, 5).drawable->packet.blend, 0);
}

TEST_F(SatanActorBehaviourTest, ARecruitableUnitJoinsWhenTheCommanderComesNear) {
  UnitSpec recruit = Unit(11, kGuardianIndex);
  recruit.category = 11;
  Build({Unit(0, kMaoIndex), recruit});
  // The range of 60 lies between the two distances: the near unit stands 50 away and the far one
  // 70.
  SeatCommander(100, 100, 60);
  ActionActor& near = Spawn(11, 150, 100, 4);
  ActionActor& far = Spawn(11, 170, 100, 4);
  Update(near);
  Update(far);
  EXPECT_EQ(near.recruitable, 0);
  EXPECT_EQ(near.team, 2);
  EXPECT_EQ(far.recruitable, 1);
  EXPECT_EQ(far.team, 4);
  // One join gives one effect, so the far unit must not have started one as well.
  EXPECT_EQ(Effects(40), 1);
}

// The two guardians bracket the leash: one stands 51 pixels from the commander and is called back,
// the other stands 49 away and is not.
TEST_F(SatanActorBehaviourTest, AGuardianTooFarFromTheCommanderBreaksOffToMove) {
  Build({Unit(0, kMaoIndex), Unit(10, kGuardianIndex, {{evillordunit::kWaitFrames, 40}})});
  SeatCommander(100, 100);
  ActionActor& guardian = Spawn(10, 151, 100, 2);
  guardian.aiState = satanai::kAttack;
  // 33 differs from the unit's wait of 40, so the value found in the spawn interval below can only
  // have come from this counter.
  guardian.stepCounter = 33;
  Update(guardian);
  EXPECT_EQ(guardian.aiState, satanai::kMove);
  // The value is written to the unit record, not to the actor, so it reaches all guardians built
  // from that record, including one spawned later.
  EXPECT_EQ(UnitInt(*guardian.unit, evillordunit::kSpawnInterval), 33) << "every guardian waits that long now";
  ActionActor& close = Spawn(10, 149, 100, 2);
  close.aiState = satanai::kAttack;
  Update(close);
  // Only the move state is ruled out, since the update may rightly take the guardian from its
  // attack to some other state.
  EXPECT_NE(close.aiState, satanai::kMove);
}

TEST_F(SatanActorBehaviourTest, TargetValuesAndOrdersPickTheTarget) {
  struct Case {
    const char* what;
    int32_t value;
    int32_t order;
    int expected;  // which of the two candidates
  };
  // Order 1 takes the lowest score and order 0 the highest. From the seeker at x 100 the
  // candidates are 30 and 200 away, while from the commander at x 400 they are 270 and 100 away,
  // so value 3 reverses the choice that value 0 makes with the same order.
  const Case cases[] = {
      {"nearest", 0, 1, 0}, {"farthest", 0, 0, 1}, {"most HP", 1, 0, 1},
      {"strongest at full HP; the hurt one scores 0", 2, 0, 0}, {"nearest to the commander", 3, 1, 1},
  };
  for (const Case& c : cases) {
    UnitSpec hunter = Unit(10, kEPowerIndex, {{evillordunit::kTargetValue, double(c.value)},
                                              {evillordunit::kTargetOrder, double(c.order)}});
    hunter.secondNames = "POWER";
    hunter.stats = {10, 0, 1.0f, 0, 500, 10};
    // Building again for each case gives a seeker without a target; one that still held the last
    // case's target would not search at all.
    Build({Unit(0, kMaoIndex), hunter, Unit(20, kPowerIndex)});
    SeatCommander(400, 100);
    ActionActor& seeker = Spawn(10, 100, 100, 4);
    ActionActor& first = Spawn(20, 130, 100, 2);
    ActionActor& second = Spawn(20, 300, 100, 2);
    second.hp = 150;
    first.hp = 100;
    // For value 2 the second candidate is just below full HP. It scores 0 and loses to the first
    // at 100, although 99 is nearly the same HP.
    if (c.value == 2) second.hp = 99;
    const int slot = SatanActor_FindTarget(*battle_, seeker);
    EXPECT_EQ(slot, (c.expected == 0 ? first : second).slotIndex) << c.what;
    // The chosen slot is both returned and remembered on the seeker, so the two must agree.
    EXPECT_EQ(seeker.lastTargetIndex, slot) << c.what;
  }
}

TEST_F(SatanActorBehaviourTest, TargetSearchSkipsTheUncountedAndNeverDividesByAZeroMaxHp) {
  UnitSpec hunter = Unit(10, kEPowerIndex, {{evillordunit::kTargetValue, 2}});
  // GATE is on the hunter's own list, so the gate below is not passed over merely for being
  // unlisted.
  hunter.secondNames = "POWER|GATE";
  hunter.stats = {10, 0, 1.0f, 0, 500, 10};
  UnitSpec hollow = Unit(21, kPowerIndex);
  // Value 2 compares HP with the maximum, so a maximum of zero is the edge that a plain ratio
  // would divide by.
  hollow.maxHp = 0;
  Build({Unit(0, kMaoIndex), hunter, Unit(20, kPowerIndex), hollow, Unit(22, 18 /* GATE */)});
  ActionActor& seeker = Spawn(10, 100, 100, 4);
  ActionActor& recruit = Spawn(20, 110, 100, 2);
  // The flag is set by hand because unit 20 has no recruiting category. This candidate is the
  // nearest, 10 pixels away, and still has to be skipped.
  recruit.recruitable = 1;
  Spawn(22, 120, 100, 4);  // a gate: only the player side targets it
  ActionActor& empty = Spawn(21, 130, 100, 2);
  empty.hp = 5;
  // Two nearer candidates, at 10 and 20 pixels, are refused, which leaves the one with no maximum
  // HP as a valid target.
  EXPECT_EQ(SatanActor_FindTarget(*battle_, seeker), empty.slotIndex);
  // A unit that has a target, or is of team 1 or 5, does not search.
  EXPECT_EQ(SatanActor_FindTarget(*battle_, seeker), -1);
  // The target is cleared so that the next refusal comes from team 5 alone and not from a target
  // still held.
  seeker.target = {};
  seeker.team = 5;
  EXPECT_EQ(SatanActor_FindTarget(*battle_, seeker), -1);
}

TEST_F(SatanActorBehaviourTest, AShooterFiresOnceACycleAndItsShotIsCounted) {
  UnitSpec tower = Unit(10, kEPowerIndex, {{evillordunit::kAttackKind, 1}, {evillordunit::kChildUnitId, 30}});
  tower.secondNames = "POWER";
  tower.stats = {10, 0, 1.0f, 0, 300, 200};
  // A wait of -1 means the shot has no time limit; it shows up below as framesLeft being kForever.
  UnitSpec shot = Unit(30, kEffectIndex, {{evillordunit::kWaitFrames, -1}}, "POWER");
  // The third value is the speed, which returns below as a velocity of 4 pixels a frame.
  shot.stats = {10, 0, 4.0f, 0, 0, 0};
  Build({Unit(0, kMaoIndex), tower, shot, Unit(20, kPowerIndex)});
  ActionActor& shooter = Spawn(10, 100, 100, 4);
  ActionActor& target = Spawn(20, 200, 100, 2);
  target.positionNode->boundsOn = false;
  // The attack needs a target already held, so the search runs first and the test stops here if it
  // fails.
  ASSERT_EQ(SatanActor_FindTarget(*battle_, shooter), target.slotIndex);
  EXPECT_EQ(SatanActor_Attack(*battle_, shooter), kSatanStepDone);
  // The target is let go once the shot is away, which makes the shooter search again for its next
  // cycle, but lastTargetIndex still says whom it shot at.
  EXPECT_TRUE(shooter.target.IsNone());
  EXPECT_EQ(shooter.lastTargetIndex, target.slotIndex);
  EXPECT_EQ(shooter.facingX, 1.0f);
  // Slots fill in spawn order: the shooter has 0, the target 1 and the shot 2. No commander is
  // seated here, so nothing shifts them.
  const ActionActor& fired = Engine().Actor(2);
  ASSERT_EQ(fired.active, 1);
  EXPECT_EQ(fired.unit->id, 30);
  EXPECT_EQ(fired.parent, &shooter);
  // The shot does not take its shooter's team: a shooter of team 4 fires a shot of team 5.
  EXPECT_EQ(fired.team, 5);
  EXPECT_EQ(fired.kindFlags, ActionActor::kDiesOnWall);
  EXPECT_EQ(fired.positionNode->framesLeft, cMovableNode::kForever);
  // It starts at the muzzle of the shooter's first facing (down) and flies toward the target.
  EXPECT_EQ(fired.positionNode->y, 100.0f + 32.0f);
  EXPECT_EQ(fired.positionNode->velocityX, 4.0f);
  // The shot starts 32 pixels below the target's line, yet all its speed goes into x; the height
  // of the muzzle does not tilt its path.
  EXPECT_EQ(fired.positionNode->velocityY, 0.0f);
}

// Child unit 99 is not in the table. The attack must still report that it is done, or the shooter
// would stay in it with nothing to wait for.
TEST_F(SatanActorBehaviourTest, AShooterWhoseShotIsMissingStillEndsItsAttack) {
  UnitSpec tower = Unit(10, kEPowerIndex, {{evillordunit::kAttackKind, 1}, {evillordunit::kChildUnitId, 99}});
  tower.secondNames = "POWER";
  tower.stats = {10, 0, 1.0f, 0, 300, 200};
  Build({Unit(0, kMaoIndex), tower, Unit(20, kPowerIndex)});
  ActionActor& shooter = Spawn(10, 100, 100, 4);
  Spawn(20, 200, 100, 2);
  SatanActor_FindTarget(*battle_, shooter);
  EXPECT_EQ(SatanActor_Attack(*battle_, shooter), kSatanStepDone);
  // The two spawns are the shooter and its target, so the failed shot took no slot; it was not
  // counted as a placed enemy either.
  EXPECT_EQ(Engine().SpawnCount(), 2u);
  EXPECT_EQ(battle_->enemiesPlaced, 0);
}

TEST_F(SatanActorBehaviourTest, WanderModesAndTheirEdges) {
  Build({Unit(0, kMaoIndex), Unit(10, kEPowerIndex, {{evillordunit::kWaitFrames, 10}, {evillordunit::kWanderHigh, 2}}),
         Unit(11, kEPowerIndex, {{evillordunit::kWaitFrames, 0}, {evillordunit::kWanderHigh, 2}}),
         Unit(12, kEPowerIndex,
              {{evillordunit::kWaitFrames, 10}, {evillordunit::kWanderHigh, 9}, {evillordunit::kOrbitRadius, 50}})});
  SeatCommander(300, 300);
  ActionActor& walker = Spawn(10, 100, 300, 4);
  EXPECT_EQ(SatanActor_Move(*battle_, walker), kSatanStepGoingOn);
  // Speed 1 over 10 wait frames gives a goal 10 pixels on, from x 100 to 110.
  EXPECT_EQ(walker.positionNode->targetX, 110.0f) << "toward the commander at speed x frames left";
  EXPECT_EQ(walker.facingX, 1.0f);

  ActionActor& still = Spawn(11, 100, 300, 4);
  EXPECT_EQ(SatanActor_Move(*battle_, still), kSatanStepDone) << "no wait frames: never moves";

  ActionActor& orbiter = Spawn(12, 350, 300, 4);
  // The orbiter stands at x 350 and the commander at 300, so the stored offset has to be 50 to
  // match the place it starts from.
  orbiter.displacementNode->SetPos(50.0f, 0.0f);
  // 30 steps run well past the unit's wait of 10. Orbiting has no end of its own: the counter
  // stays at 0 and each step reports that it is still going on.
  for (int step = 0; step < 30; ++step) {
    EXPECT_EQ(SatanActor_Move(*battle_, orbiter), kSatanStepGoingOn);
    EXPECT_EQ(orbiter.stepCounter, 0);
  }
  // The distance proves the radius is kept and the next check proves the angle: a quarter turn
  // takes the offset (50, 0) to (0, 50), which is below the commander because y grows downward.
  EXPECT_NEAR(GetDistance({orbiter.positionNode->x, orbiter.positionNode->y}, {300, 300}), 50.0f, 0.01f);
  EXPECT_NEAR(orbiter.positionNode->y, 300.0f + 50.0f, 0.01f) << "30 steps of 3 degrees: a quarter turn";
}

TEST_F(SatanActorBehaviourTest, OwnUnitsInRangeFollowTheAssaultOrderButGuardiansDoNot) {
  Build({Unit(0, kMaoIndex), Unit(10, kPowerIndex), Unit(11, kGuardianIndex)});
  // With a range of 80, the unit 40 away is inside, the one 200 away is outside, and the guardian
  // 20 away is left out for its kind and not for its distance.
  ActionActor& commander = SeatCommander(100, 100, 80);
  commander.facingX = 1.0f;
  commander.facingY = 0.0f;
  battle_->summon.assaultOrder = 1;
  battle_->summon.assaultValue0 = 30;
  battle_->summon.assaultValue1 = 2.0f;
  ActionActor& inside = Spawn(10, 140, 100, 2);
  ActionActor& outside = Spawn(10, 300, 100, 2);
  ActionActor& guardian = Spawn(11, 120, 100, 2);
  for (ActionActor* a : {&inside, &outside, &guardian}) SatanActor_OwnStep(*battle_, *a);
  EXPECT_EQ(inside.aiState, satanai::kAssault);
  // The charge takes the commander's facing, set to the right above, because a fresh unit faces
  // down.
  EXPECT_EQ(inside.facingX, 1.0f);
  EXPECT_EQ(inside.jumping, 1);
  EXPECT_NE(outside.aiState, satanai::kAssault);
  EXPECT_NE(outside.signalWord & kSatanOutOfRange, 0u);
  EXPECT_NE(guardian.aiState, satanai::kAssault);

  // The order is withdrawn before time runs, so the unit can finish its charge without being sent
  // off again.
  battle_->summon.assaultOrder = 0;
  int steps = 0;
  // The limit of 100 steps turns a charge that never ends into a failed check instead of a hang.
  for (; inside.aiState == satanai::kAssault && steps < 100; ++steps) Engine().Step(1);
  EXPECT_EQ(inside.aiState, satanai::kWait);
  // The loop stops at the very step that ends the charge, so the countdown is read right after it
  // was set.
  EXPECT_EQ(inside.countdown, 119);
  EXPECT_GT(inside.positionNode->x, 140.0f);
}

// For this kind the wait frames serve as the bob period. With a period of 0 there is no phase to
// work out and the item keeps its y; with 30 the first update moves it half a pixel, from 100 to
// 100.5.
TEST_F(SatanActorBehaviourTest, ABig4ItemWithoutABobPeriodStandsStill) {
  Build({Unit(0, kMaoIndex), Unit(13, kBig4FireIndex, {{evillordunit::kWaitFrames, 0}}),
         Unit(14, kBig4FireIndex, {{evillordunit::kWaitFrames, 30}})});
  ActionActor& still = Spawn(13, 100, 100, 4);
  ActionActor& bobbing = Spawn(14, 200, 100, 4);
  Update(still);
  Update(bobbing);
  EXPECT_EQ(still.positionNode->y, 100.0f);
  EXPECT_EQ(bobbing.positionNode->y, 100.5f);
}

TEST_F(SatanActorBehaviourTest, ATimedShotEndsWhenItsWaitRunsOut) {
  Build({Unit(0, kMaoIndex), Unit(30, kEffectIndex, {{evillordunit::kWaitFrames, 3}})});
  ActionActor& shot = Spawn(30, 100, 100, 5);
  // A wait of 3 leaves the shot alive through three whole steps; the fourth finds the wait used up
  // and removes it.
  Engine().Step(3);
  EXPECT_EQ(shot.active, 1);
  Engine().Step(1);
  EXPECT_EQ(shot.active, 0);
}

TEST_F(SatanActorBehaviourTest, TheDrawFilterFadesInAndHidesTheDyingEveryFourthFrame) {
  Build({Unit(0, kMaoIndex), Unit(10, kEPowerIndex)});
  ActionActor& unit = Spawn(10, 100, 100, 4);
  unit.drawable->packet.SetColour(0x10FFFFFFu);
  EXPECT_EQ(SatanActor_Draw(&Engine(), &unit, Engine().Actors(), 1), 1);
  // Each draw adds 8 to the alpha in the top byte, 0x10 to 0x18, and leaves the colour alone. The
  // last corner is read here and the first one below, since the fade has to reach the whole quad.
  EXPECT_EQ(unit.drawable->packet.colour[3], 0x18FFFFFFu);
  unit.drawable->packet.SetColour(0xF8FFFFFFu);
  SatanActor_Draw(&Engine(), &unit, Engine().Actors(), 1);
  // 0xF8 plus 8 would be 0x100, which no longer fits in the byte, so the alpha has to stop at 0xFF
  // instead of wrapping round to invisible.
  EXPECT_EQ(unit.drawable->packet.colour[0], 0xFFFFFFFFu);
  unit.hp = 0;
  // The blink depends on the step counter once HP is 0: step 7 returns 0 and hides the unit, step
  // 8 returns 1 and shows it.
  unit.stepCounter = 7;
  EXPECT_EQ(SatanActor_Draw(&Engine(), &unit, Engine().Actors(), 1), 0);
  unit.stepCounter = 8;
  EXPECT_EQ(SatanActor_Draw(&Engine(), &unit, Engine().Actors(), 1), 1);
}

TEST_F(SatanActorBehaviourTest, AMissingBalanceRowReadsZeros) {
  EXPECT_EQ(satanbalance::ValueOf(nullptr, 0), 0.0f);
  uint8_t row[64] = {};
  const float value = 12.5f;
  // Values are floats that start at byte 32 of the row, so index 7 is at byte 60 and is the last
  // that fits in 64 bytes.
  std::memcpy(row + 32 + 4 * 7, &value, sizeof value);
  EXPECT_EQ(satanbalance::ValueOf(row, 7), 12.5f);
  // Index 8 would begin at byte 64, past the end of the row, and index -1 would fall in front of
  // the values; both must give 0 without reading there.
  EXPECT_EQ(satanbalance::ValueOf(row, 8), 0.0f);
  EXPECT_EQ(satanbalance::ValueOf(row, -1), 0.0f);
}

}  // namespace

namespace {

using namespace satanunitstest;

class SatanActorFleeTest : public SatanUnitsFixture {};

TEST_F(SatanActorFleeTest, AFleeingMinisterTurnsClockwiseFromAWall) {
  hgtools::TileMapWriter map(kMapTiles, kMapTiles);
  // The wall stands to the right of the minister and the commander to its left, so the straight
  // way of escape is the blocked one.
  for (int y = 4; y <= 7; ++y) map.Set(CMapChip::kCollision, 7, y, 1).Set(CMapChip::kCollision, 8, y, 1);
  hgtools::UnitSpec minister = Unit(10, kMinisterIndex, {{evillordunit::kWaitFrames, 40}, {evillordunit::kWanderHigh, 3}});
  minister.terrainNames = "WALL";
  Build({Unit(0, kMaoIndex), minister}, map);
  SeatCommander(100, 200);
  ActionActor& fleeing = Spawn(10, 200, 200, 4);
  fleeing.facingX = 1.0f;
  fleeing.facingY = 0.0f;
  EXPECT_EQ(SatanActor_Move(*battle_, fleeing), kSatanStepGoingOn);
  EXPECT_EQ(fleeing.positionNode->targetX, 200.0f);
  // Turning clockwise from right gives down. Speed 1 over 40 wait frames then moves the goal from
  // y 200 to 240 and leaves x as it was.
  EXPECT_EQ(fleeing.positionNode->targetY, 240.0f);
  EXPECT_EQ(fleeing.facingY, 1.0f);
}

TEST_F(SatanActorFleeTest, ARestorePointsMeterFillsNearTheCommanderWithPointsToBank) {
  hgtools::UnitSpec point = Unit(12, kBuildIndex);
  point.category = 8;
  Build({Unit(0, kMaoIndex), point});
  SeatCommander(100, 100);
  battle_->summon.goddessRange = 50.0f;
  // The point is 30 pixels from the commander, inside the range of 50, so in the first loop only
  // the lack of points keeps the meter empty.
  ActionActor& restore = Spawn(12, 130, 100, 4);
  for (int step = 0; step < 25; ++step) {
    SatanActor_Update(&Engine(), &restore, Engine().Actors(), CToviActionEngine::kMaxActors);
  }
  EXPECT_EQ(restore.triggerCounter, 0) << "nothing to bank";
  battle_->summon.collectedPoints = 10;
  for (int step = 0; step < 25; ++step) {
    SatanActor_Update(&Engine(), &restore, Engine().Actors(), CToviActionEngine::kMaxActors);
  }
  // 25 updates bring the meter to 20 and no further, so it has a ceiling. Without points it drains
  // by one an update, here to 19, and does not drop to zero at once.
  EXPECT_EQ(restore.triggerCounter, 20);
  battle_->summon.collectedPoints = 0;
  SatanActor_Update(&Engine(), &restore, Engine().Actors(), CToviActionEngine::kMaxActors);
  EXPECT_EQ(restore.triggerCounter, 19);
}

}  // namespace
