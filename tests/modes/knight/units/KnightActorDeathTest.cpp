// The knight battle's HP-zero and landing rules: the knight and the sage stay, successors, bells, bomb blasts by level, thrown objects and dizzy bodies coming down.
#include <gtest/gtest.h>

#include "modes/knight/units/KnightEnemyAI.h"
#include "runtime/draw/CDrawTex.h"
#include "tests/modes/knight/units/KnightUnitsFixture.h"

namespace {

using namespace knightunitstest;
using hgtools::UnitSpec;

// Checks what is left behind when an actor's HP reaches zero or a flying one comes down: who stays
// active, which unit takes its place, and where and in what state that unit starts. A test builds
// the unit rows first, spawns actors from them, calls Die or Land, and then looks for the new
// units by id with First and Count. Successors and offsets are set in the rows, so a row missing
// from Build means nothing can appear for it. Except for the first test, no engine step runs, so
// the results are seen before the battle moves on.
class KnightActorDeathTest : public KnightUnitsFixture {
 protected:
  // Goes straight to the death rule without damage or an engine step. HP is set to 0 first, the
  // state a fatal hit leaves.
  void Die(ActionActor& actor) {
    actor.hp = 0;
    knightactor::Die(Battle(), actor);
  }
  void Land(ActionActor& actor) { knightactor::Land(Battle(), actor); }
};

TEST_F(KnightActorDeathTest, KillingTheKnightOrTheSageNeverDeactivatesThem) {
  Build({Unit(0, kKnightIndex), Unit(1, kPriestIndex)});
  ActionActor& knight = SeatKnight(0, 100, 100);
  ActionActor& sage = SeatSage(1, 120, 100);
  // Reset beforehand, so that kDown can only come from the step below.
  Battle().knight->returnState = 0;
  // This test goes through the engine, so it also covers the way from pending damage to the death
  // rule.
  knight.pendingDamage = 50;
  sage.pendingDamage = 50;
  Engine().Step(1);
  EXPECT_EQ(knight.hp, 0);
  EXPECT_EQ(knight.active, 1);
  EXPECT_EQ(Battle().knight->returnState, KnightCtrl::kDown) << "his own state machine knocks him out";
  EXPECT_EQ(sage.hp, 0);
  EXPECT_EQ(sage.active, 1);
}

TEST_F(KnightActorDeathTest, ADefeatedEnemyLeavesItsSuccessorWhichGoesOnWithItsMove) {
  UnitSpec beast = Unit(10, kBeastIndex, {{knightunit::kSuccessorUnitId, 20}});
  // The offsets belong to the successor's row and not to the beast's: a body left at (100, 100)
  // appears at (104, 106).
  UnitSpec body = Unit(20, kPiyo2Index, {{knightunit::kSpawnOffsetX, 4}, {knightunit::kSpawnOffsetY, 6}});
  body.category = knightcategory::kDizzyBody;
  body.box = {3, 3, 8};
  UnitSpec ghost = Unit(11, kGhostIndex, {{knightunit::kSuccessorUnitId, 21}});
  Build({beast, body, ghost, Unit(21, kBeastIndex, {{knightunit::kSpawnOffsetX, 4}})});

  ActionActor& still = Spawn(10, 100, 100);
  Die(still);
  EXPECT_EQ(still.active, 0);
  ActionActor* dizzy = First(20);
  ASSERT_NE(dizzy, nullptr);
  EXPECT_EQ(At(*dizzy).x, 104.0f);
  EXPECT_EQ(At(*dizzy).y, 106.0f);
  EXPECT_EQ(dizzy->aiState, knightai::kDizzy);
  // Taken out of play so that the next First(20) finds the new body and not this one.
  dizzy->active = 0;

  ActionActor& flying = Spawn(10, 100, 100);
  // 40 in 8 frames is 5 a frame. After one update the beast is at 105 with 7 frames left and 140
  // as its goal, and the body takes over all three; its offset of 4 is not added, or x would be
  // 109.
  flying.positionNode->MoveBy(40, 0, 8);
  flying.positionNode->Update();
  Die(flying);
  dizzy = First(20);
  ASSERT_NE(dizzy, nullptr);
  EXPECT_EQ(At(*dizzy).x, 105.0f) << "it carries on from where the enemy was";
  EXPECT_EQ(Target(*dizzy).x, 140.0f);
  EXPECT_EQ(dizzy->positionNode->framesLeft, 7);
  EXPECT_EQ(dizzy->positionNode->box.left, -3.0f) << "in its own box";

  Die(Spawn(11, 100, 100));
  ActionActor* next = First(21);
  ASSERT_NE(next, nullptr);
  // This successor is not in the dizzy category, so it begins as an ordinary enemy.
  EXPECT_EQ(next->aiState, knightai::kStart);
}

TEST_F(KnightActorDeathTest, BombLevelsPickTheEffectAndTheBlastAndABombWithoutSuccessorMakesNone) {
  struct Case {
    int32_t level;
    int effect;
    int32_t blast;
  };
  // Levels 0 and 1 keep the successor's own id, level 2 adds 1, and level 3 and above add 2: 730
  // becomes 731, then 732. Level 7 shows that the step does not grow further.
  const Case cases[] = {{0, 5, 730}, {1, 5, 730}, {2, 2, 731}, {3, 1, 732}, {7, 1, 732}};
  for (const Case& c : cases) {
    const knightactor::BombBlast blast = knightactor::BombBlastFor(c.level, 730);
    EXPECT_EQ(blast.effect, c.effect) << "level " << c.level;
    EXPECT_EQ(blast.unitId, c.blast) << "level " << c.level;
  }
  // Having no successor is -1 and must stay so: -1 + 1 would be 0, a valid unit id.
  EXPECT_EQ(knightactor::BombBlastFor(2, -1).unitId, -1);
  // Adding 2 to the largest 32-bit value would overflow, so the id is kept as it is.
  EXPECT_EQ(knightactor::BombBlastFor(3, 0x7FFFFFFF).unitId, 0x7FFFFFFF);
}

TEST_F(KnightActorDeathTest, ABombBlowsUpIntoItsBlastWhichStartsWaiting) {
  UnitSpec bomb = Unit(720, kBombIndex, {{knightunit::kSuccessorUnitId, 730}});
  UnitSpec dud = Unit(721, kBombIndex);
  // Rows 0 and 1 are built but not spawned. A dud's -1 raised by the level step would land on one
  // of them, and the count at the end would show it.
  Build({bomb, dud, Unit(0, kKnightIndex), Unit(1, kPriestIndex), Unit(730, kEffectIndex), Unit(731, kEffectIndex)});
  save_.trapLevels[3] = 1;
  ActionActor& charge = Spawn(720, 100, 100);
  Die(charge);
  EXPECT_EQ(charge.active, 0);
  EXPECT_EQ(Effects(5), 1);
  ActionActor* blast = First(730);
  ASSERT_NE(blast, nullptr);
  EXPECT_EQ(blast->aiState, knightai::kIdleWait);
  // Without a successor: the effect and no blast, least of all the knight or the sage.
  Die(Spawn(721, 200, 100));
  // The effects add up over the test: one from the bomb, one from the dud.
  EXPECT_EQ(Effects(5), 2);
  EXPECT_EQ(Count(0) + Count(1), 0);
}

TEST_F(KnightActorDeathTest, ADeadBellTakesTheNoiseItSentOutAlongAndTrapsBreakVisibly) {
  UnitSpec bell = Unit(50, kBellIndex);
  bell.category = knightcategory::kBell;
  UnitSpec noise = Unit(knightunitid::kBellNoise, kNoiseIndex);
  noise.maxHp = 7;
  Build({bell, noise, Unit(30, kTrapIndex), Unit(700, kScarecrowIndex)});
  ActionActor& ringer = Spawn(50, 100, 100);
  ActionActor& own = Spawn(knightunitid::kBellNoise, 110, 100);
  own.parent = &ringer;
  ActionActor& stray = Spawn(knightunitid::kBellNoise, 120, 100);
  Die(ringer);
  EXPECT_EQ(ringer.active, 0);
  // The noise has 7 HP at most, so 7 + 1 = 8 is sure to finish it. The damage is only pending
  // here, as no step follows to apply it.
  EXPECT_EQ(own.pendingDamage, 8);
  // Same unit, but with no parent set, so it is not the dead bell's noise.
  EXPECT_EQ(stray.pendingDamage, 0);
  EXPECT_EQ(Effects(knightactor::kBreakEffect), 0);
  Die(Spawn(30, 100, 100));
  Die(Spawn(700, 100, 100));
  // One break effect each for the trap and the scarecrow; the bell above made none.
  EXPECT_EQ(Effects(knightactor::kBreakEffect), 2);
}

TEST_F(KnightActorDeathTest, AnEffectLeavesItsSuccessorAndGoes) {
  UnitSpec spark = Unit(300, kEffectIndex, {{knightunit::kSuccessorUnitId, 301}});
  Build({spark, Unit(301, kEffectIndex, {{knightunit::kSpawnOffsetY, -10}})});
  ActionActor& flash = Spawn(300, 100, 100);
  // Set to a value other than 0 so that the reset by Die can be seen.
  flash.stepCounter = 9;
  Die(flash);
  EXPECT_EQ(flash.active, 0);
  EXPECT_EQ(flash.stepCounter, 0);
  ActionActor* next = First(301);
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(At(*next).y, 90.0f);
}

TEST_F(KnightActorDeathTest, AThrownObjectLandsAsItsGroundFormWithTheImpact) {
  UnitSpec thrown = Unit(320, kEffectIndex);
  // The ground form is found by name: "stoneTH" without its last two characters is "stone".
  thrown.name = "stoneTH";
  thrown.category = knightcategory::kThrown;
  thrown.stats.stat1 = 17;
  UnitSpec ground = Unit(321, kToolIndex, {{knightunit::kSpawnOffsetX, 3}});
  ground.name = "stone";
  UnitSpec shortName = thrown;
  shortName.id = 322;
  // Cutting two characters from "TH" leaves no name to look up. Being a copy of the thrown row, it
  // is otherwise the same.
  shortName.name = "TH";
  UnitSpec heavy = Unit(323, kToolIndex);
  heavy.name = "rockTH";
  heavy.category = knightcategory::kThrown;
  Build({thrown, ground, shortName, heavy, Unit(knightunitid::kImpact, kEffectIndex)});

  ActionActor& stone = Spawn(320, 100, 100);
  // The remaining HP must pass to the item on the ground, so that throwing a thing does not repair
  // it.
  stone.hp = 4;
  Land(stone);
  EXPECT_EQ(stone.active, 0);
  ActionActor* item = First(321);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->hp, 4);
  EXPECT_EQ(At(*item).x, 103.0f);
  ActionActor* impact = First(knightunitid::kImpact);
  ASSERT_NE(impact, nullptr);
  // The impact takes over the thrown unit's stat1, 17, in place of the value in its own row.
  EXPECT_EQ(impact->stats.stat1, 17);
  EXPECT_EQ(impact->kindFlags, ActionActor::kDiesOnWall);
  EXPECT_EQ(impact->aiState, knightai::kIdleWait);

  // Two characters or fewer: the impact alone.
  Land(Spawn(322, 200, 100));
  EXPECT_EQ(Count(321), 1);
  EXPECT_EQ(Count(knightunitid::kImpact), 2);
  // Not an effect: it just stops where it came down.
  ActionActor& rock = Spawn(323, 300, 100);
  rock.positionNode->MoveForever({4, 0});
  // It is in the thrown category too, but its kind is a tool, so the unit itself stays and no
  // impact is added to the two already there.
  Land(rock);
  EXPECT_EQ(rock.active, 1);
  EXPECT_FALSE(rock.positionNode->IsMoving());
  EXPECT_EQ(Count(knightunitid::kImpact), 2);
}

TEST_F(KnightActorDeathTest, ADizzyBodyComesToRestWithItsLandingDust) {
  UnitSpec body = Unit(20, kPiyo2Index);
  body.category = knightcategory::kDizzyBody;
  Build({body, Unit(0, kKnightIndex), Unit(knightunitid::kDizzyLanding, kEffectIndex)});
  ActionActor& knight = SeatKnight(0, 10, 10);
  ActionActor& dizzy = Spawn(20, 100, 100);
  // The state of a body in flight is set by hand: a target, no collision with actors, a movement
  // and a turned picture. Landing has to undo all of it, or the body would lie there tilted and
  // without collision.
  dizzy.targetActor = knight.Handle();
  dizzy.kindFlags = ActionActor::kNoActorCollision;
  dizzy.positionNode->MoveForever({4, 0});
  dizzy.drawable->packet.pivotMode = DrawPacket::kPivotAbsolute;
  dizzy.drawable->packet.rotation = 2.0f;
  Land(dizzy);
  EXPECT_TRUE(dizzy.targetActor.IsNone());
  EXPECT_EQ(dizzy.kindFlags, 0);
  EXPECT_FALSE(dizzy.positionNode->IsMoving());
  EXPECT_EQ(dizzy.drawable->packet.pivotMode, DrawPacket::kPivotCentre);
  EXPECT_EQ(dizzy.drawable->packet.rotation, 0.0f);
  ActionActor* dust = First(knightunitid::kDizzyLanding);
  ASSERT_NE(dust, nullptr);
  EXPECT_EQ(dust->kindFlags, ActionActor::kDiesOnWall);
}

}  // namespace
