// The slime and frog fights: the call into play, the boss's fall, the slime's split and the frog's leaps, the ends of both fights and the guards against bad unit values and a full enemy pool.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>

#include "compat/win32/Random.h"
#include "modes/princess/features/CPrincessFeature_Frog.h"
#include "modes/princess/features/CPrincessFeature_Slime.h"
#include "tests/modes/princess/features/FakeFeatureLinks.h"
#include "tests/modes/princess/sprites/PrincessRootFixture.h"

namespace {

using princesstest::FakeFeatureEnemyRecord;
using princesstest::FakeFeatureLinks;

class PrincessBossFeatureTest : public princesstest::PrincessRootFixture {
 protected:
  // Frames of the enemy set then the feature until the predicate holds; false
  // when it never does.
  template <class Feature, class Pred>
  bool RunUntil(Feature& feature, Pred pred, int frames = 400) {
    // The predicate is asked once a frame, after both the enemy set and the feature have run, so a
    // predicate may count the frames itself.
    for (int i = 0; i < frames; ++i) {
      links.RunEnemies();
      feature.Update();
      if (pred()) return true;
    }
    return false;
  }
  // The boss is the first piece made and so stands at index 0. Take the pointer early: once the
  // boss has left, the index no longer means the boss.
  PrincessFeatureEnemy* Boss(const CPrincessOwnedFeature& feature) { return feature.pieces.At(0); }
  // The slime called in and its boss dropped into the fight; null when the
  // boss was not made or never landed.
  static PrincessFeatureEnemy* FightingSlimeBoss(CPrincessFeature_Slime& slime, FakeFeatureLinks& fake) {
    slime.Setup({}, 0, 0, 0, 0);
    slime.Update();
    PrincessFeatureEnemy* boss = slime.pieces.At(0);
    // The limit of 40 frames keeps a boss that does not land from hanging the test; the caller
    // then gets null.
    for (int i = 0; i < 40 && boss != nullptr && slime.state != CPrincessFeature_Slime::kFighting; ++i) {
      fake.RunEnemies();
      slime.Update();
    }
    return slime.state == CPrincessFeature_Slime::kFighting ? boss : nullptr;
  }

  FakeFeatureLinks links;
};

TEST_F(PrincessBossFeatureTest, SlimeWaitsForTheScriptThenDropsInAndHaltsTheMarch) {
  CPrincessFeature_Slime slime(false, &links);
  EXPECT_EQ(GetPrincessFeature(), &slime);
  // The constructor registers the feature, but without Setup an update neither changes the state
  // nor asks for an enemy.
  slime.Update();
  EXPECT_EQ(slime.state, CPrincessFeature_Slime::kWaiting);
  EXPECT_TRUE(links.spawnedUnits.empty());

  slime.Setup({30.0f, -20.0f}, 0, 0, 0, 0);
  slime.Update();
  EXPECT_EQ(slime.state, CPrincessFeature_Slime::kFalling);
  EXPECT_TRUE(links.gateStopped);
  EXPECT_TRUE(links.marchHalted);
  EXPECT_EQ(links.bossMusic, 1);
  ASSERT_EQ(links.spawnedUnits, std::vector<int32_t>{CPrincessFeature_Slime::kBossUnit});
  PrincessFeatureEnemy* boss = Boss(slime);
  ASSERT_NE(boss, nullptr);
  // The request is taken from the camera centre: 240 + 30 = 270 and 135 - 20 = 115. The drop from
  // 300 is kept in height, apart from y, so y is already the place of landing.
  EXPECT_EQ(boss->sprite->x, 270.0f);
  EXPECT_EQ(boss->sprite->y, 115.0f);
  EXPECT_EQ(boss->sprite->height, 300.0f);
  EXPECT_TRUE(boss->status & princessfeature::kStatusOwned);

  // It enters play at once and falls until it lands; it then faces her (she is left of it).
  links.princess = {100.0f, 115.0f};
  ASSERT_TRUE(RunUntil(slime, [&] { return slime.state == CPrincessFeature_Slime::kFighting; }));
  EXPECT_EQ(boss->sprite->height, 0.0f);
  // For the slime, landed is a flag: 1 on the ground, 0 in a jump.
  EXPECT_EQ(boss->landed, 1.0f);
  EXPECT_TRUE(boss->sprite->flags & SpriteObject::kMirrorX);
  EXPECT_TRUE(links.marchHalted);
}

TEST_F(PrincessBossFeatureTest, ABossTheEnemySetCannotGiveIsTriedAgainNextFrame) {
  for (bool frog : {false, true}) {
    SCOPED_TRACE(frog ? "frog" : "slime");
    FakeFeatureLinks noRoom;
    noRoom.freeLeft = 0;
    std::unique_ptr<CPrincessBossFeature> feature;
    if (frog) {
      feature = std::make_unique<CPrincessFeature_Frog>(true, &noRoom);
    } else {
      feature = std::make_unique<CPrincessFeature_Slime>(true, &noRoom);
    }
    feature->Setup({}, 0, 0, 0, 0);
    feature->Update();
    feature->Update();
    // The call into play is not lost when no enemy can be had: the feature stays in this state and
    // bossMade tells it to ask again.
    EXPECT_EQ(feature->state, 1);
    EXPECT_FALSE(feature->bossMade);
    // The fake lists refused requests, so two entries mean one attempt in each of the two updates.
    EXPECT_EQ(noRoom.spawnedUnits.size(), 2u);
    // The march must not stop for a boss that does not exist, or the stage would stand still with
    // nothing to fight.
    EXPECT_FALSE(noRoom.marchHalted);

    noRoom.freeLeft = -1;
    feature->Update();
    EXPECT_TRUE(feature->bossMade);
    EXPECT_EQ(feature->pieces.Count(), 1);
    // With the boss made, the slime halts the march; the frog lets it go on.
    EXPECT_EQ(noRoom.marchHalted, !frog);
    feature->Update();
    // Two refusals and one success make three; the further update above must not add a fourth.
    EXPECT_EQ(noRoom.spawnedUnits.size(), 3u) << "made once only";
    EXPECT_EQ(noRoom.spawnedUnits.back(), frog ? CPrincessFeature_Frog::kVariantBossUnit
                                               : CPrincessFeature_Slime::kVariantBossUnit);
  }
}

TEST_F(PrincessBossFeatureTest, ABeatenSlimeSplitsIntoARingTurnedTowardHer) {
  struct Case {
    int16_t splitUnit;
    int16_t splitCount;
    int pieces;
  };
  // A count of zero or below and a split unit of 0 both mean no pieces. The fight then ends with
  // the boss alone.
  const Case cases[] = {{305, 3, 3}, {305, 0, 0}, {305, -2, 0}, {0, 3, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "split unit " << c.splitUnit << " count " << c.splitCount);
    FakeFeatureLinks fake;
    fake.unitTemplate.splitUnit = c.splitUnit;
    fake.unitTemplate.splitCount = c.splitCount;
    // The pieces take their values from the same template, so their split must be switched off or
    // they would divide too.
    fake.splitTemplateUnit = c.splitUnit;
    CPrincessFeature_Slime slime(false, &fake);
    PrincessFeatureEnemy* boss = FightingSlimeBoss(slime, fake);
    ASSERT_NE(boss, nullptr);

    // She stands straight below it; the beaten boss leaves play and splits.
    fake.princess = {boss->sprite->x, boss->sprite->y + 50.0f};
    fake.SetHitPoints(*boss, 0);
    boss->knockBack = {3.0f, 3.0f};
    // The feature is not updated here: the split happens inside the boss's own callback as it
    // leaves play, while its position can still be read.
    fake.RunEnemies();
    EXPECT_EQ(fake.Of(*boss).where, FakeFeatureEnemyRecord::kExiting);
    EXPECT_EQ(boss->knockBack.x, 0.0f);
    EXPECT_EQ(boss->knockBack.y, 0.0f);
    EXPECT_EQ(slime.pieces.Count(), 1 + c.pieces) << "the boss stays until its exit frame";

    std::vector<float> turns;
    for (int i = 0; i < slime.pieces.Count(); ++i) {
      PrincessFeatureEnemy* piece = slime.pieces.At(i);
      if (piece == boss) continue;
      EXPECT_EQ(piece->unitId, c.splitUnit);
      EXPECT_EQ(piece->sprite->x, boss->sprite->x);
      EXPECT_LT(piece->verticalSpeed, -10.0f);
      // Measured from the direction toward her, anticlockwise.
      float turn = std::atan2(piece->heading.y, piece->heading.x) - std::numbers::pi_v<float> / 2.0f;
      // The small margin keeps a piece aimed right at her, with a rounding error just below zero,
      // from being counted as 360 degrees.
      if (turn < -0.001f) turn += 2.0f * std::numbers::pi_v<float>;
      turns.push_back(turn * 180.0f / std::numbers::pi_v<float>);
      // The piece aimed at her is the fastest with cos 0 + 2 = 3; those at 120 and 240 degrees get
      // -0.5 + 2 = 1.5.
      EXPECT_NEAR(piece->travelSpeed, std::cos(turn) + 2.0f, 1e-4f);
    }
    // Sorted so that the check is about the angles and not about the order the pieces were made
    // in.
    std::sort(turns.begin(), turns.end());
    if (c.pieces == 3) {
      ASSERT_EQ(turns.size(), 3u);
      EXPECT_NEAR(turns[0], 0.0f, 0.01f);
      EXPECT_NEAR(turns[1], 120.0f, 0.01f);
      EXPECT_NEAR(turns[2], 240.0f, 0.01f);
    } else {
      EXPECT_TRUE(turns.empty());
    }

    // Its exit frame: out of the set, handed back to the enemy set's own exit.
    fake.RunEnemies();
    // The feature must forget the boss before the enemy set reuses the slot, and the cleared
    // callback lets the set finish the exit without it.
    EXPECT_FALSE(slime.pieces.Contains(boss));
    EXPECT_EQ(boss->callback, nullptr);
  }
}

// A split count of thousands from the unit table stops asking once the enemy
// set has no record left, instead of asking again for every piece in one frame.
TEST_F(PrincessBossFeatureTest, ASplitStopsAtTheFirstPieceThePoolCannotGive) {
  FakeFeatureLinks fake;
  fake.unitTemplate.splitUnit = 305;
  fake.unitTemplate.splitCount = 30000;
  fake.splitTemplateUnit = 305;
  CPrincessFeature_Slime slime(false, &fake);
  PrincessFeatureEnemy* boss = FightingSlimeBoss(slime, fake);
  ASSERT_NE(boss, nullptr);
  // Set after the boss exists, so exactly two pieces can still be given. Clearing the list drops
  // the boss's own request from the count.
  fake.freeLeft = 2;
  fake.spawnedUnits.clear();
  fake.SetHitPoints(*boss, 0);
  fake.RunEnemies();
  EXPECT_EQ(slime.pieces.Count(), 1 + 2);
  EXPECT_EQ(fake.spawnedUnits.size(), 3u) << "two pieces given, then one refusal";
}

TEST_F(PrincessBossFeatureTest, TheFightEndsWhenTheLastPieceIsGoneAndOnlyTheVariantSetsTheGoal) {
  for (bool variant : {false, true}) {
    SCOPED_TRACE(variant ? "variant" : "plain");
    FakeFeatureLinks fake;
    fake.unitTemplate.splitUnit = 305;
    fake.unitTemplate.splitCount = 2;
    fake.splitTemplateUnit = 305;
    // Enemies start with 10 points, so a single hit is enough and the whole fight fits in the 600
    // frames.
    fake.arrowDamage = 100;  // every slime on the ground falls to the next arrow
    CPrincessFeature_Slime slime(variant, &fake);
    slime.Setup({}, 0, 0, 0, 0);
    bool sawPieces = false;
    for (int i = 0; i < 600 && slime.state != CPrincessFeature_Slime::kFinished; ++i) {
      fake.RunEnemies();
      slime.Update();
      // Remembered over the loop because the pieces are gone again by the time it ends.
      sawPieces = sawPieces || slime.pieces.Count() > 1;
      // The states are ordered, so this covers the whole fight up to the last piece. A march
      // released when only the boss has fallen would show here with its frame.
      if (slime.state < CPrincessFeature_Slime::kAllGone) {
        EXPECT_TRUE(fake.marchHalted) << "frame " << i;
      }
    }
    EXPECT_TRUE(sawPieces);
    ASSERT_EQ(slime.state, CPrincessFeature_Slime::kFinished);
    EXPECT_FALSE(fake.marchHalted);
    EXPECT_EQ(fake.stageMusic, 1);
    EXPECT_EQ(fake.flags, variant ? std::vector<int32_t>{princessfeature::kGoalFlag} : std::vector<int32_t>{});
    // Also shows that the pieces did not split in their turn.
    EXPECT_EQ(fake.spawnedUnits.size(), 3u) << "the boss and its two pieces";
    EXPECT_FALSE(fake.lastDefeatWithDrops);
  }
}

TEST_F(PrincessBossFeatureTest, ASlimeOutsideTheScreenTurnsBackAndJumps) {
  links.unitTemplate.jumpSpeed = 2.0f;
  CPrincessFeature_Slime slime(false, &links);
  // The boss lands at x 540 and y 135, outside in x alone, so one axis can be told from the other.
  slime.Setup({300.0f, 0.0f}, 0, 0, 0, 0);  // right of the screen
  ASSERT_TRUE(RunUntil(slime, [&] { return slime.state == CPrincessFeature_Slime::kFighting; }));
  PrincessFeatureEnemy* boss = Boss(slime);
  boss->heading = {0.6f, -0.8f};
  links.RunEnemies();
  // Only the component that leads further out is turned round: x goes from 0.6 to -0.6, while y
  // keeps its value.
  EXPECT_EQ(boss->heading.x, -0.6f);
  EXPECT_EQ(boss->heading.y, -0.8f) << "inside in y";
  // A negative vertical speed carries it up off the ground, and landed goes back to 0 with the
  // jump.
  EXPECT_EQ(boss->verticalSpeed, -12.0f);
  EXPECT_EQ(boss->landed, 0.0f);
  EXPECT_EQ(boss->travelSpeed, 7.0f);
}

TEST_F(PrincessBossFeatureTest, TheFrogNeverHaltsTheMarchAndItsLandingsFollowTheScroll) {
  CPrincessFeature_Frog frog(false, &links);
  links.scroll = {2.0f, 0.0f};
  frog.Setup({0.0f, 0.0f}, 0, 0, 0, 0);
  frog.Update();
  ASSERT_NE(Boss(frog), nullptr);
  PrincessFeatureEnemy* boss = Boss(frog);
  EXPECT_EQ(boss->unitId, CPrincessFeature_Frog::kBossUnit);
  EXPECT_FALSE(links.marchHalted);
  // Changed while it is still falling: the snapshot is taken on landing and must show 40, not the
  // 10 it was made with.
  links.SetHitPoints(*boss, 40);
  int fallFrames = 0;
  ASSERT_TRUE(RunUntil(frog, [&] {
    // Counts the calls of RunUntil, one a frame, to know how often the scroll step was added.
    ++fallFrames;
    return frog.state == CPrincessFeature_Frog::kGrounded;
  }));
  // The first frame only brings it into play.
  EXPECT_EQ(boss->sprite->x, 240.0f + 2.0f * static_cast<float>(fallFrames - 1));
  EXPECT_EQ(boss->hitPointSnapshot, 40);
  EXPECT_EQ(links.tints, std::vector<uint32_t>{CPrincessFeature_Frog::kLandingColour});
  EXPECT_FALSE(links.marchHalted);
}

TEST_F(PrincessBossFeatureTest, TheFrogWaitsLessTheWeakerItIs) {
  PrincessFeatureEnemy frog;
  frog.minWait = 20;
  frog.maxWait = 100;
  frog.hitPointSnapshot = 40;
  struct Case {
    int32_t hitPoints;
    int32_t snapshot;
    int32_t wait;
  };
  // The wait runs from minWait to maxWait with the share of points left: 20 of 40 gives 20 + 80 /
  // 2 = 60, and 1 of 40 gives 20 + 2 = 22. A snapshot of 0 must give the minimum instead of
  // dividing by it.
  const Case cases[] = {{40, 40, 100}, {20, 40, 60}, {1, 40, 22}, {0, 40, 20}, {5, 0, 20}, {0, 0, 20}};
  for (const Case& c : cases) {
    frog.hitPointSnapshot = c.snapshot;
    EXPECT_EQ(CPrincessFeature_Frog::LeapWait(frog, c.hitPoints), c.wait)
        << c.hitPoints << " of " << c.snapshot;
  }
}

TEST_F(PrincessBossFeatureTest, TheFrogLeapsAtHerAndLandsAgainWhateverItsLeapLength) {
  // The short lengths are the edge cases: a leap spread over 0 or 1 frames must still give finite
  // steps and come down again.
  for (uint16_t length : {0, 1, 2, 30}) {
    SCOPED_TRACE(testing::Message() << "leap length " << length);
    FakeFeatureLinks fake;
    // Equal limits make the wait 3 frames whatever points are left.
    fake.unitTemplate.minWait = 3;
    fake.unitTemplate.maxWait = 3;
    fake.unitTemplate.leapLength = length;
    fake.unitTemplate.leapStrength = 8;
    fake.startHitPoints = 0;  // landing with none: the snapshot is 0
    CPrincessFeature_Frog frog(true, &fake);
    frog.Setup({}, 0, 0, 0, 0);
    // A fixed seed makes the run repeatable for whatever the frog draws from this generator.
    compat::srand(7);
    for (int i = 0; i < 40 && frog.state != CPrincessFeature_Frog::kGrounded; ++i) {
      fake.RunEnemies();
      frog.Update();
    }
    PrincessFeatureEnemy* boss = frog.pieces.At(0);
    ASSERT_NE(boss, nullptr);
    fake.SetHitPoints(*boss, 5);  // it lives on
    // She is placed 100 to the right at the same height, so a leap toward her must have a positive
    // x.
    fake.princess = {boss->sprite->x + 100.0f, boss->sprite->y};
    int waited = 0;
    while (frog.state == CPrincessFeature_Frog::kGrounded && waited < 10) {
      // The enemy set alone runs from here on: waiting, leaping and landing are all driven by the
      // boss's callback, which changes the feature's state.
      fake.RunEnemies();
      ++waited;
    }
    ASSERT_EQ(frog.state, CPrincessFeature_Frog::kLeaping);
    EXPECT_EQ(waited, 3);
    EXPECT_TRUE(std::isfinite(boss->landed));
    EXPECT_GT(boss->leap.x, 0.0f);
    EXPECT_TRUE(std::isfinite(boss->leap.x));
    const float start = boss->sprite->x;
    int airborne = 0;
    while (frog.state == CPrincessFeature_Frog::kLeaping && airborne < 100) {
      fake.RunEnemies();
      ++airborne;
    }
    EXPECT_EQ(frog.state, CPrincessFeature_Frog::kGrounded);
    EXPECT_EQ(boss->sprite->height, 0.0f);
    // Only a leap of a proper length is held to its target; for the shorter ones it is enough that
    // they land.
    if (length == 30) {
      EXPECT_NEAR(boss->sprite->x - start, 100.0f, 10.0f) << "it lands by her";
    }
    // One tint for the drop into the fight and one for the landing after the leap.
    EXPECT_EQ(fake.tints.size(), 2u);
  }
}

TEST_F(PrincessBossFeatureTest, TheFrogsFightEndsOnlyOnTheGround) {
  links.unitTemplate.minWait = 1;
  links.unitTemplate.maxWait = 1;
  links.unitTemplate.leapLength = 20;
  links.unitTemplate.leapStrength = 6;
  CPrincessFeature_Frog frog(false, &links);
  frog.Setup({}, 0, 0, 0, 0);
  ASSERT_TRUE(RunUntil(frog, [&] { return frog.state == CPrincessFeature_Frog::kLeaping; }));
  PrincessFeatureEnemy* boss = Boss(frog);
  // The points run out in mid-leap. Defeat is checked on the ground, so the frog must finish its
  // leap before it can leave play.
  links.SetHitPoints(*boss, 0);
  links.RunEnemies();
  EXPECT_EQ(links.Of(*boss).where, FakeFeatureEnemyRecord::kInPlay) << "no defeat in the air";
  ASSERT_TRUE(RunUntil(frog, [&] { return frog.state == CPrincessFeature_Frog::kFinished; }));
  // Finished means that nothing is owned any more, and unlike the slime's variant this fight
  // raises no flag.
  EXPECT_TRUE(frog.pieces.Empty());
  EXPECT_TRUE(links.flags.empty());
  EXPECT_EQ(links.stageMusic, 1);
}

TEST_F(PrincessBossFeatureTest, EnemiesOfAGoneFeatureAreLetGo) {
  // Held by pointer so that the feature can be destroyed while its boss is still in the enemy set.
  auto slime = std::make_unique<CPrincessFeature_Slime>(false, &links);
  slime->Setup({}, 0, 0, 0, 0);
  slime->Update();
  PrincessFeatureEnemy* boss = Boss(*slime);
  ASSERT_NE(boss, nullptr);
  // Brings the boss into play, so the callback is asked below in the stage where it would normally
  // reach into its feature.
  links.RunEnemies();
  slime.reset();
  // With the feature gone the callback must not touch it. It answers that the enemy leaves play,
  // then on the exit frame clears itself and returns false, so the enemy set carries out the rest
  // of the exit.
  EXPECT_TRUE(boss->callback(boss, princessfeature::kBehave));
  EXPECT_FALSE(boss->callback(boss, princessfeature::kExitFrame));
  EXPECT_EQ(boss->callback, nullptr);
}

}  // namespace
