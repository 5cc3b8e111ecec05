// The evil-lord units' defeat: the counters, the fly-away, successors, the commander's touch on a minister in play and the last-enemy script.
#include <gtest/gtest.h>

#include "tests/modes/evillord/units/SatanUnitsFixture.h"

namespace {

using namespace satanunitstest;
using hgtools::UnitSpec;

// Defeat sets HP to 0 and calls the death handler directly, so a test sees what that call alone
// does before any engine step. The handler counts the defeat and either removes the unit or marks
// it defeated; flying away, vanishing off screen and making an enemy's successor follow in later
// steps.
class SatanActorDefeatTest : public SatanUnitsFixture {
 protected:
  void Defeat(ActionActor& actor) {
    actor.hp = 0;
    SatanActor_OnDeath(&Engine(), &actor, Engine().Actors(), int(Engine().SpawnCount()));
  }
};

TEST_F(SatanActorDefeatTest, TheDefeatedAreCountedByKind) {
  Build({Unit(0, kMaoIndex), Unit(10, kEPowerIndex), Unit(11, kMinisterIndex), Unit(12, 8 /* B_POWER */),
         Unit(13, kPowerIndex)});
  Defeat(Spawn(10, 100, 100, 4));
  Defeat(Spawn(11, 100, 100, 4));
  Defeat(Spawn(12, 100, 100, 4));
  // Ministers and bosses count twice, once as enemies and once under their own kind, which is why
  // three defeats give 3, 1 and 1.
  EXPECT_EQ(battle_->enemiesDefeated, 3);
  EXPECT_EQ(battle_->ministersDefeated, 1);
  EXPECT_EQ(battle_->bossesDefeated, 1);

  // An own unit leaves at once and counts for nothing.
  ActionActor& own = Spawn(13, 100, 100, 2);
  Defeat(own);
  EXPECT_EQ(own.active, 0);
  EXPECT_EQ(battle_->enemiesDefeated, 3);
}

TEST_F(SatanActorDefeatTest, TheLastEnemyScriptStartsOnlyOnTheDefeatThatEvensTheCounts) {
  Build({Unit(0, kMaoIndex), Unit(10, kEPowerIndex)});
  SeatRoot();
  // The script's start is seen through this value: it is set to 1 here and has dropped to 0 once
  // the script has begun.
  battle_->hpBars = 1;
  ActionActor& first = Spawn(10, 100, 100, 4);
  ActionActor& second = Spawn(10, 140, 100, 4);
  // Spawning through the fixture does not count a unit as placed, so the total is set by hand here
  // and the third enemy goes through CountPlaced.
  battle_->enemiesPlaced = 2;
  Defeat(first);
  EXPECT_EQ(battle_->hpBars, 1);
  EXPECT_EQ(battle_->lastDefeated, &first);
  // One more placed in play keeps the count open.
  battle_->CountPlaced(&Spawn(10, 180, 100, 4));
  // This is the second defeat against three placed. Without the extra enemy the counts would now
  // be even and the script would start too early.
  Defeat(second);
  EXPECT_EQ(battle_->hpBars, 1);
  EXPECT_EQ(battle_->enemiesPlaced, 3);
  // Slot 2 holds the third enemy spawned. Its defeat makes it 3 of 3, the only point where the
  // counts meet.
  Defeat(Engine().Actor(2));
  EXPECT_EQ(battle_->hpBars, 0);
}

TEST_F(SatanActorDefeatTest, ADefeatedEnemyFliesAwayOrVanishesOffScreen) {
  Build({Unit(0, kMaoIndex), Unit(10, kEPowerIndex)});
  ActionActor& onScreen = Spawn(10, 100, 100, 4);
  ActionActor& offScreen = Spawn(10, 900, 100, 4);
  Defeat(onScreen);
  Defeat(offScreen);
  EXPECT_EQ(onScreen.aiState, satanai::kDefeated);
  // Bounds are off so that the flight can carry the unit out of the map instead of stopping at the
  // edge.
  EXPECT_FALSE(onScreen.positionNode->boundsOn);
  Engine().Step(1);
  EXPECT_EQ(offScreen.active, 0);
  ASSERT_EQ(onScreen.active, 1);
  EXPECT_EQ(onScreen.kindFlags, ActionActor::kNoActorCollision | ActionActor::kNoTileCollision);
  // The count starts at 1 because one step has already run, so 121 is the limit for the whole
  // departure.
  int steps = 1;
  for (; onScreen.active != 0 && steps < 200; ++steps) Engine().Step(1);
  EXPECT_LE(steps, 121);
}

TEST_F(SatanActorDefeatTest, ASuccessorTakesTheFallenPlaceAndIsCounted) {
  Build({Unit(0, kMaoIndex), Unit(10, kEPowerIndex, {{evillordunit::kSuccessorUnitId, 11}}), Unit(11, kEShotIndex),
         Unit(12, kBuildIndex, {{evillordunit::kSuccessorUnitId, 99}})});
  ActionActor& fallen = Spawn(10, 100, 100, 4);
  battle_->enemiesPlaced = 1;
  Defeat(fallen);
  // The successor needs two steps after the defeat; after only one the fallen unit would still be
  // handling its own.
  Engine().Step(2);  // defeated, then the successor
  EXPECT_EQ(fallen.active, 0);
  EXPECT_EQ(battle_->enemiesPlaced, 2);
  int successors = 0;
  for (int i = 0; i < CToviActionEngine::kMaxActors; ++i) {
    const ActionActor& a = Engine().Actor(i);
    // The active flag is tested first, so the unit of an unused slot is never looked at.
    if (a.active == 0 || a.unit->id != 11) continue;
    ++successors;
    EXPECT_EQ(a.team, 4);
  }
  EXPECT_EQ(successors, 1);

  // One the table does not hold: nothing is made or counted, and the fallen still goes.
  ActionActor& building = Spawn(12, 100, 100, 4);
  Defeat(building);
  // The building goes within the death call itself, with no engine step, even though successor 99
  // cannot be made.
  EXPECT_EQ(building.active, 0);
  EXPECT_EQ(battle_->enemiesPlaced, 2);
}

TEST_F(SatanActorDefeatTest, TheCommanderWalkingIntoAMinisterDefeatsItAtOnce) {
  Build({Unit(0, kMaoIndex), Unit(10, kMinisterIndex)});
  ActionActor& commander = SeatCommander(100, 100);
  ActionActor& minister = Spawn(10, 140, 100, 4);
  battle_->ministersPlaced = 1;
  minister.aiState = satanai::kWait;
  // 40 pixels in 20 frames is 2 a frame and ends exactly where the minister stands, so the two
  // must meet on the way. The touch comes from the engine's own collision pass here, not from a
  // direct call.
  commander.positionNode->MoveBy(40.0f, 0.0f, 20);
  for (int step = 0; step < 20 && battle_->ministersDefeated == 0; ++step) Engine().Step(1);
  EXPECT_EQ(battle_->ministersDefeated, 1);
  EXPECT_EQ(minister.hp, 0);
  EXPECT_EQ(minister.aiState, satanai::kDefeated);
  // The touch works one way only: the commander loses no HP by it.
  EXPECT_EQ(commander.hp, commander.unit->maxHp);
}

}  // namespace
