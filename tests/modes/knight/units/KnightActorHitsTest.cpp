// The knight battle's hit rule: ignored pairs, the bell lure, blows with knock-back and effects, the knight's slash, spent shots, thrown objects, bait, bombs and harmless shoves.
#include <gtest/gtest.h>

#include "modes/knight/units/KnightEnemyAI.h"
#include "tests/modes/knight/units/KnightUnitsFixture.h"

namespace {

using namespace knightunitstest;
using hgtools::UnitSpec;

// Each test builds a small unit table, places actors and calls Hit(actor, other), in which the
// first is struck and the second is the hitter. No engine step runs, so damage is only noted in
// pendingDamage and a push only shows as a target in the position node. Rows from Hitter do harm,
// while plain Unit rows mostly do none, and that choice decides whether a blow or a mere shove is
// tested. One call may change both actors, and damage adds up over repeated calls.
class KnightActorHitsTest : public KnightUnitsFixture {
 protected:
  // A hitter of the kind index that damages beasts by 4 with its attack type.
  static UnitSpec Hitter(int32_t id, int32_t kind, int32_t attackType = knightactor::kDamaging) {
    UnitSpec row = Unit(id, kind, {{knightunit::kAttackType, double(attackType)}}, "BEAST|TRAP|EFFECT|BUILD|PRIEST");
    // The first number is the damage dealt, the second is taken off a blow suffered, and the
    // fourth is the resistance to knock-back, where 10000 means immovable.
    row.stats = {4, 0, 1.0f, 0, 0, 0};
    return row;
  }
};

TEST_F(KnightActorHitsTest, OwnersTrapsAndEffectsTheKnightAndTheSageAndTwoFencesIgnoreEachOther) {
  // Every row can do damage, so a result of 0 comes from the ignore rule. The mask lists PRIEST
  // but not KNIGHT, which is why the sage is the struck one in her case.
  UnitSpec knight = Hitter(0, kKnightIndex);
  UnitSpec fence = Hitter(701, kBuildIndex);
  Build({knight, Hitter(1, kPriestIndex), Hitter(10, kBeastIndex), Hitter(30, kTrapIndex), Hitter(31, kEffectIndex),
         fence});
  struct Case {
    const char* what;
    int32_t actor, other;
    bool owned;
  };
  const Case cases[] = {
      {"a beast and the effect it made", 10, 31, true}, {"a trap and an effect", 30, 31, false},
      {"two traps", 30, 30, false},                     {"the knight and the sage", 1, 0, false},
      {"two fences", 701, 701, false},
  };
  for (const Case& c : cases) {
    ActionActor& actor = Spawn(c.actor, 100, 100);
    ActionActor& other = Spawn(c.other, 110, 100);
    // The parent link alone makes the effect the beast's own. Such a pair is tried both ways
    // round, since neither may hurt the other.
    if (c.owned) other.parent = &actor;
    Hit(actor, other);
    if (c.owned) Hit(other, actor);
    EXPECT_EQ(actor.pendingDamage, 0) << c.what;
    EXPECT_EQ(other.pendingDamage, 0) << c.what;
    EXPECT_FALSE(actor.positionNode->IsMoving()) << c.what;
    // Takes both out of play before the next case spawns its pair.
    actor.active = other.active = 0;
  }
  // The control: an effect does hurt a beast it did not come from.
  ActionActor& beast = Spawn(10, 100, 100);
  Hit(beast, Spawn(31, 110, 100));
  EXPECT_EQ(beast.pendingDamage, 4);
}

TEST_F(KnightActorHitsTest, ABlowDamagesBeyondTheDefenceKnocksBackAndFlashes) {
  UnitSpec beast = Unit(10, kBeastIndex);
  beast.maxHp = 10;
  // A defence of 1 leaves 4 - 1 = 3 damage, and a resistance of 5000 out of 10000 halves the
  // knock-back.
  beast.stats = {0, 1, 1.0f, 5000, 0, 0};
  Build({beast, Hitter(31, kEffectIndex)});
  ActionActor& victim = Spawn(10, 100, 100);
  ActionActor& effect = Spawn(31, 90, 100);
  // Given a target first, so that the check for none below shows a change made by the hit.
  effect.target = victim.Handle();
  Hit(victim, effect);
  EXPECT_EQ(victim.pendingDamage, 3);
  EXPECT_TRUE(effect.target.IsNone()) << "the hitter lets go of its target";
  EXPECT_EQ(victim.flashFrames, 4);
  EXPECT_EQ(Effects(knightactor::kHitEffect), 1);
  EXPECT_EQ(Effects(knightactor::kBreakEffect), 0);
  // Half the knock-back for half the resistance: 32 pixels x 2 x 0.5 along +x.
  EXPECT_FLOAT_EQ(victim.positionNode->targetX, 132.0f);
  EXPECT_EQ(victim.positionNode->framesLeft, 10);

  // The fatal blow: the break effect, a longer flash, and the victim faces the way it flies.
  victim.pendingDamage = 7;
  // Waiting damage counts toward death: 7 + 3 = 10 reaches the 10 hp, so this blow is fatal
  // although hp itself has not been lowered yet.
  Hit(victim, effect);
  EXPECT_EQ(victim.flashFrames, 8);
  EXPECT_EQ(Effects(knightactor::kBreakEffect), 1);
  EXPECT_FLOAT_EQ(victim.facingX, 1.0f);
  EXPECT_FLOAT_EQ(victim.facingY, 0.0f);
}

TEST_F(KnightActorHitsTest, TwoActorsOnTheSameSpotKnockEachOtherApartTheLaterTowardMinusX) {
  UnitSpec beast = Hitter(10, kBeastIndex);
  Build({beast});
  ActionActor& earlier = Spawn(10, 200, 200);
  ActionActor& later = Spawn(10, 200, 200);
  // With no distance between them there is no direction to push in, so the order of the two actors
  // settles it. Without resistance each flies 32 x 2 = 64 pixels: 200 + 64 = 264 and 200 - 64 =
  // 136. If both took the same sign they would stay on top of each other.
  Hit(earlier, later);
  Hit(later, earlier);
  EXPECT_FLOAT_EQ(earlier.positionNode->targetX, 264.0f);
  EXPECT_FLOAT_EQ(later.positionNode->targetX, 136.0f);
  EXPECT_FLOAT_EQ(later.positionNode->targetY, 200.0f);
}

TEST_F(KnightActorHitsTest, TheKnightsSlashWearsHisToolAndAHardObjectStopsItUnhurt) {
  UnitSpec rock = Unit(90, kBeastIndex, {{knightunit::kBodyType, double(knightactor::kHardBody)}});
  Build({Hitter(0, kKnightIndex), Hitter(256, kSlashIndex), Unit(10, kBeastIndex), rock});
  ActionActor& knight = SeatKnight(0, 50, 50);
  tagKnightToolBox sword{};
  ActionActor& slash = Spawn(256, 100, 100);
  // The knight as parent is what makes this his slash. It brings in both the wear on his tool and
  // the special rule for hard bodies.
  slash.parent = &knight;
  ActionActor& beast = Spawn(10, 100, 100);
  ActionActor& stone = Spawn(90, 100, 100);

  Hit(beast, slash);
  EXPECT_EQ(beast.pendingDamage, 4);
  EXPECT_EQ(Battle().knight->hitCount, 0) << "bare hands wear nothing";
  Battle().knight->tool = &sword;
  Hit(beast, slash);
  EXPECT_EQ(Battle().knight->hitCount, 1);
  // The hard body adds 1000 to the count in place of taking damage: 1 + 1000 = 1001. One number
  // thus holds ordinary wear and the stop.
  Hit(stone, slash);
  EXPECT_EQ(stone.pendingDamage, 0);
  EXPECT_EQ(Battle().knight->hitCount, 1001);
  // Three hits so far but two effects, which fits one for each wound of the beast.
  EXPECT_EQ(Effects(knightactor::kHitEffect), 2);
  // Another actor's slash hurts a hard object as any blow does.
  slash.parent = nullptr;
  Hit(stone, slash);
  EXPECT_EQ(stone.pendingDamage, 4);
}

TEST_F(KnightActorHitsTest, AShotIsSpentOnWhatItHits) {
  UnitSpec shot = Hitter(31, kEffectIndex);
  shot.maxHp = 3;
  Build({shot, Unit(10, kBeastIndex)});
  ActionActor& arrow = Spawn(31, 100, 100);
  // This flag marks the effect as a shot that is used up by a hit.
  arrow.kindFlags = ActionActor::kDiesOnWall;
  ActionActor& beast = Spawn(10, 105, 100);
  Hit(beast, arrow);
  // The hitter is charged its full 3 hp in the same call that hurts the beast. The signal is
  // tested through a mask, so other bits in the word do not matter.
  EXPECT_EQ(arrow.pendingDamage, 3);
  EXPECT_EQ(arrow.signalWord & knightactor::kSpentShot, knightactor::kSpentShot);
  EXPECT_EQ(beast.pendingDamage, 4);
}

TEST_F(KnightActorHitsTest, AThrownObjectTakesOnePointFromWhatItMeansToHitAndNothingElse) {
  UnitSpec thrown = Unit(320, kEffectIndex, {}, "BEAST");
  thrown.category = knightcategory::kThrown;
  Build({thrown, Hitter(10, kBeastIndex), Unit(11, kGhostIndex)});
  ActionActor& stone = Spawn(320, 100, 100);
  // The beast's row would deal 4 by the plain rules, and its mask covers effects. The thrown
  // object loses just 1 and is not pushed, because the beast is in its own hit mask.
  Hit(stone, Spawn(10, 100, 100));
  EXPECT_EQ(stone.pendingDamage, 1);
  EXPECT_FALSE(stone.positionNode->IsMoving());
  // Something outside its hit mask goes by the plain rules: a ghost that hits nothing shoves it.
  Hit(stone, Spawn(11, 90, 100));
  EXPECT_EQ(stone.pendingDamage, 1);
  EXPECT_TRUE(stone.positionNode->IsMoving());
}

TEST_F(KnightActorHitsTest, AHarmlessTouchShovesSolidBodiesButNotFromFencesNorTheImmovable) {
  UnitSpec ghost = Unit(11, kGhostIndex);
  UnitSpec wall = Unit(12, kGhostIndex);
  // Full resistance, so even the small shove of a touch must not start a move.
  wall.stats.stat4 = 10000;
  // Body type 0 lets others pass. It is tried on both sides, since one such body is enough to
  // prevent the shove.
  UnitSpec airy = Unit(13, kGhostIndex, {{knightunit::kBodyType, 0}});
  Build({ghost, wall, airy, Unit(701, kBuildIndex)});
  struct Case {
    const char* what;
    int32_t actor, other;
    bool shoved;
  };
  const Case cases[] = {
      {"two solid bodies", 11, 11, true},  {"from a fence", 11, 701, false},   {"the immovable", 12, 11, false},
      {"a body that passes", 13, 11, false}, {"by a body that passes", 11, 13, false},
  };
  for (const Case& c : cases) {
    ActionActor& actor = Spawn(c.actor, 100, 100);
    ActionActor& other = Spawn(c.other, 90, 100);
    Hit(actor, other);
    EXPECT_EQ(actor.positionNode->IsMoving(), c.shoved) << c.what;
    if (c.shoved) {
      // A shove is one pixel away from the other over two frames: struck from x 90, the actor goes
      // from 100 to 101.
      EXPECT_FLOAT_EQ(actor.positionNode->targetX, 101.0f) << c.what;
      EXPECT_EQ(actor.positionNode->framesLeft, 2) << c.what;
    }
    actor.active = other.active = 0;
  }
}

TEST_F(KnightActorHitsTest, BaitHoldsEveryActorOfTheUnitForItsWaitAndIsUsedUp) {
  UnitSpec meat = Hitter(704, kScarecrowIndex, knightactor::kBait);
  meat.maxHp = 6;
  // The bait's wait of 240 is what the victims receive, in place of the 30 in their own row.
  meat.named.push_back({knightunit::kWaitFrames, 240});
  Build({meat, Unit(10, kBeastIndex, {{knightunit::kWaitFrames, 30}})});
  ActionActor& beast = Spawn(10, 100, 100);
  // Far from the bait and never hit. It shares the unit row with the struck beast, and the new
  // wait is written to that row, so it is held as well.
  ActionActor& other = Spawn(10, 300, 300);
  beast.stepCounter = 17;
  ActionActor& bait = Spawn(704, 100, 100);
  Hit(beast, bait);
  EXPECT_EQ(UnitInt(*other.unit, knightunit::kWaitFrames), 240);
  // The counter goes from 17 back to 0, so the beast that took the bait serves the wait from its
  // start.
  EXPECT_EQ(beast.stepCounter, 0);
  // The bait is charged all its 6 hp, while its attack of 4 does not reach the beast.
  EXPECT_EQ(bait.pendingDamage, 6);
  EXPECT_EQ(beast.pendingDamage, 0);
}

TEST_F(KnightActorHitsTest, ABombThatIsTouchedExplodes) {
  UnitSpec bomb = Unit(720, kBombIndex);
  bomb.maxHp = 5;
  Build({bomb, Unit(10, kBeastIndex)});
  ActionActor& charge = Spawn(720, 100, 100);
  Hit(charge, Spawn(10, 100, 100));
  // One more than its 5 hp, charged by the touch itself: the beast's plain row deals no damage.
  EXPECT_EQ(charge.pendingDamage, 6);
}

TEST_F(KnightActorHitsTest, ABellLuresTheEnemiesThatTargetItUnlessTheKnightHoldsThem) {
  UnitSpec bell = Unit(50, kBellIndex);
  bell.category = knightcategory::kBell;
  UnitSpec drawn = Unit(10, kBeastIndex);
  // The second names say what a unit targets. Unit 11 is the same kind without them, so the bell
  // does not lure it.
  drawn.secondNames = "BELL";
  Build({bell, drawn, Unit(11, kBeastIndex)});
  ActionActor& ringer = Spawn(50, 100, 100);
  ActionActor& beast = Spawn(10, 100, 100);
  Hit(beast, ringer);
  EXPECT_EQ(beast.aiState, knightai::kLured);
  // The lure also makes the bell the beast's target, by its slot.
  EXPECT_EQ(beast.targetActor.slot, ringer.slotIndex);
  EXPECT_FALSE(beast.positionNode->IsMoving()) << "nothing else happens";
  // One that does not target bells, and one held by the knight, just meet it.
  ActionActor& deaf = Spawn(11, 100, 100);
  Hit(deaf, ringer);
  EXPECT_NE(deaf.aiState, knightai::kLured);
  ActionActor& held = Spawn(10, 100, 100);
  // A state just past kHeld, to show that the rule covers more than the first held state. Neither
  // the state nor the target may change.
  held.aiState = knightai::kHeld + 1;
  Hit(held, ringer);
  EXPECT_EQ(held.aiState, knightai::kHeld + 1);
  EXPECT_TRUE(held.targetActor.IsNone());
}

}  // namespace
