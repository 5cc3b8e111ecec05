// The dragon fight: the scripted flight in, the sweeper that falls only between passes, the flight away with its reward, and the final dragon's entry, patterns, vanishing and exit.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "compat/win32/Random.h"
#include "modes/princess/features/CPrincessFeature_Dragon.h"
#include "tests/modes/princess/features/FakeFeatureLinks.h"
#include "tests/modes/princess/sprites/PrincessRootFixture.h"
#include "world/unit/UnitFields.h"

namespace {

using princesstest::FakeFeatureEnemyRecord;
using princesstest::FakeFeatureLinks;
using Dragon = CPrincessFeature_Dragon;

// Drives the dragon feature against fake links, so a test sets scroll, script idleness and hit
// points by hand and reads spawns, music and defeats back as counters. Enemies and the feature
// advance separately: RunEnemies moves the sweeper or final dragon the feature made, and Update
// moves the feature's own state on, taking a cleared boss pointer as the sign that the enemy is
// gone. Tests clear that pointer themselves to skip a stage. Both variants share the flight in and
// the sweeper, then part: the plain one flies off leaving treasure, the other brings the final
// dragon.
class PrincessDragonFeatureTest : public princesstest::PrincessRootFixture {
 protected:
  // Enemies run first, so an Update sees a boss that left in the same frame.
  void Frame(Dragon& dragon) {
    links.RunEnemies();
    dragon.Update();
  }
  // Requested, flown in at once and the sweeper made.
  void StartSweeping(Dragon& dragon) {
    // The request must come first, and MoveTo only counts while the dragon flies, so one Update
    // has to start the flight before the move. Speed 0 makes the move immediate, and the later
    // updates find nothing moving and hand over to the sweeper.
    dragon.Setup({}, 0, 0, 0, 0);
    dragon.Update();
    dragon.MoveTo({240.0f, 135.0f}, 0.0f);
    dragon.Update();
    dragon.Update();
    ASSERT_EQ(dragon.state, Dragon::kSweeping);
    ASSERT_NE(dragon.boss, nullptr);
  }
  // Frames until the state is reached; false when it never is.
  bool RunTo(Dragon& dragon, int32_t state, int frames = 2000) {
    for (int i = 0; i < frames && dragon.state != state; ++i) Frame(dragon);
    return dragon.state == state;
  }

  // A fixture member, so it outlives the dragon each test builds on its stack with a pointer to
  // it.
  FakeFeatureLinks links;
};

TEST_F(PrincessDragonFeatureTest, FliesInFromItsSideUnderTheScriptAndHoldsTheStateStillUntilIdle) {
  struct Case {
    bool variant;
    Vec2 start;
    Vec2 facing;
  };
  // The plain dragon starts 185 pixels above the centre at (240, -50) facing down; the variant
  // starts 290 to its right at (530, 135) facing left.
  const Case cases[] = {{false, {240.0f, 135.0f - 185.0f}, {0.0f, 1.0f}}, {true, {240.0f + 290.0f, 135.0f}, {-1.0f, 0.0f}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.variant ? "variant" : "plain");
    // Fresh links for each case, so that the count of one boss music start is not carried over
    // from the case before.
    FakeFeatureLinks fake;
    Dragon dragon(c.variant, &fake);
    EXPECT_EQ(dragon.dragonUnit, c.variant ? Dragon::kVariantDragonUnit : Dragon::kDragonUnit);
    dragon.MoveTo({0.0f, 0.0f}, 5.0f);
    EXPECT_FALSE(dragon.IsMoving()) << "not flying yet";
    EXPECT_EQ(dragon.GetPosition().x, 0.0f);

    dragon.Update();
    EXPECT_EQ(dragon.state, Dragon::kWaiting);
    dragon.Setup({}, 0, 0, 0, 0);
    dragon.Update();
    EXPECT_EQ(dragon.state, Dragon::kArrived);
    EXPECT_TRUE(fake.gateStopped);
    EXPECT_EQ(fake.bossMusic, 1);
    ASSERT_TRUE(dragon.flying);
    EXPECT_EQ(dragon.GetPosition().x, c.start.x);
    EXPECT_EQ(dragon.GetPosition().y, c.start.y);
    EXPECT_EQ(dragon.sprite.facing.x, c.facing.x);
    EXPECT_EQ(dragon.sprite.facing.y, c.facing.y);

    // Twenty pixels at 10 a frame need two updates: the variant goes from 530 to 520 and then 510.
    dragon.MoveTo({c.start.x - 20.0f, c.start.y}, 10.0f);
    EXPECT_TRUE(dragon.IsMoving());
    dragon.Update();
    EXPECT_EQ(dragon.GetPosition().x, c.start.x - 10.0f);
    // The move ends in the next two updates, yet the flight must hold while the control is busy:
    // the sweeper needs both the move finished and the script idle.
    fake.controlIdle = false;
    dragon.Update();
    dragon.Update();
    EXPECT_FALSE(dragon.IsMoving());
    EXPECT_TRUE(dragon.flying) << "a script still runs";
    EXPECT_EQ(dragon.state, Dragon::kArrived);
    fake.controlIdle = true;
    dragon.Update();
    EXPECT_FALSE(dragon.flying);
    EXPECT_EQ(dragon.state, Dragon::kSweeping);
    ASSERT_NE(dragon.boss, nullptr);
    EXPECT_EQ(dragon.boss->unitId, dragon.dragonUnit);
    EXPECT_EQ(dragon.boss->sprite->x, 240.0f + 256.0f);
    // Outside the flight the position reads as 0, just as it did before the flight began.
    EXPECT_EQ(dragon.GetPosition().x, 0.0f) << "no longer shown";
  }
}

TEST_F(PrincessDragonFeatureTest, TheSweeperFallsOnlyWhenItTurnsBeyondTheSide) {
  Dragon dragon(false, &links);
  StartSweeping(dragon);
  PrincessFeatureEnemy* sweeper = dragon.boss;
  // It has no hit points from the start, so the lack of defeat checks during the pass shows that
  // the turn, not the damage, decides when it falls.
  links.SetHitPoints(*sweeper, 0);
  links.RunEnemies();  // enters play
  const float startY = sweeper->sprite->y;
  int frames = 0;
  // The speeds add up to 0.1 * n * (n + 1) / 2, which is 891.1 after 133 steps and 904.5 after
  // 134, so the turn comes well inside the limit of 500.
  while (sweeper->sweepDirection == -1 && frames < 500) {
    EXPECT_EQ(links.defeatChecks, 0) << "frame " << frames;
    links.RunEnemies();
    ++frames;
    if (links.Of(*sweeper).where != FakeFeatureEnemyRecord::kInPlay) break;
  }
  // Speeds 0.1, 0.2, ... carry it 896 pixels to the far side.
  EXPECT_EQ(links.defeatChecks, 1);
  EXPECT_EQ(links.Of(*sweeper).where, FakeFeatureEnemyRecord::kExiting);
  EXPECT_GT(frames, 100);
  EXPECT_LE(std::fabs(sweeper->sprite->y - startY), 100.0f);
  EXPECT_FALSE(links.lastDefeatWithDrops);
  // One exit frame both clears the feature's pointer and frees the record, which is why the test
  // keeps its own pointer to the sweeper.
  links.RunEnemies();
  EXPECT_EQ(dragon.boss, nullptr);
  EXPECT_EQ(links.Of(*sweeper).where, FakeFeatureEnemyRecord::kFree) << "freed on its first exit frame";
}

TEST_F(PrincessDragonFeatureTest, ALivingSweeperTurnsAndComesBackFromTheOtherSide) {
  Dragon dragon(false, &links);
  StartSweeping(dragon);
  PrincessFeatureEnemy* sweeper = dragon.boss;
  links.RunEnemies();
  while (sweeper->sweepDirection == -1) links.RunEnemies();
  // The turn does not leave it where the pass ended: it is put at -16, 256 left of the centre,
  // with its speed back at 0 so that the next pass accelerates afresh.
  EXPECT_EQ(sweeper->sprite->x, 240.0f - 256.0f);
  EXPECT_EQ(sweeper->sweepSpeed, 0.0f);
  EXPECT_EQ(sweeper->sprite->facing.x, 1.0f);
  // The hit box lies on the other side for each direction, from -450 to -16 here and starting at
  // 16 once it faces left again.
  EXPECT_EQ(sweeper->sprite->box.left, -450.0f);
  EXPECT_EQ(sweeper->sprite->box.right, -16.0f);
  while (sweeper->sweepDirection == 1) links.RunEnemies();
  EXPECT_EQ(sweeper->sprite->x, 240.0f + 256.0f);
  EXPECT_EQ(sweeper->sprite->box.left, 16.0f);
  EXPECT_EQ(links.Of(*sweeper).where, FakeFeatureEnemyRecord::kInPlay);
  EXPECT_GT(links.arrowHits, 0);
  // Arrows and escorts are tested equally often over the two passes.
  EXPECT_EQ(links.arrowHits, links.escortTouches);
}

TEST_F(PrincessDragonFeatureTest, ThePlainDragonFliesAwayAndLeavesItsReward) {
  UseUnits({{.id = Dragon::kDragonUnit, .name = "dragon", .named = {{princessunit::kExtraDropId, 77}}}});
  Dragon dragon(false, &links);
  StartSweeping(dragon);
  // Clearing the pointer stands for the whole defeat, as the feature looks at nothing else to
  // leave the sweeping state.
  dragon.boss = nullptr;  // the sweeper gone
  dragon.Update();
  EXPECT_EQ(dragon.state, Dragon::kFlyingAway);
  ASSERT_TRUE(dragon.flying);
  EXPECT_EQ(dragon.GetPosition().y, 135.0f + 151.0f);
  EXPECT_TRUE(dragon.IsMoving());
  ASSERT_TRUE(RunTo(dragon, Dragon::kFinished, 200));
  EXPECT_EQ(links.treasureUnit, 77);
  EXPECT_EQ(links.treasureAt.x, 240.0f);
  EXPECT_EQ(links.treasureAt.y, 120.0f);
}

TEST_F(PrincessDragonFeatureTest, PatternRollsFavourTheSweeps) {
  int counts[Dragon::kPatterns] = {};
  // Each result indexes the array, so PatternOfRoll has to stay below kPatterns for rolls 0 to 15.
  // Two patterns with 2 rolls and four with 3 use up all 16.
  for (int roll = 0; roll < 16; ++roll) ++counts[Dragon::PatternOfRoll(roll)];
  EXPECT_EQ(counts[0], 2);
  EXPECT_EQ(counts[1], 2);
  for (int p = 2; p < Dragon::kPatterns; ++p) EXPECT_EQ(counts[p], 3) << "pattern " << p;
}

class PrincessFinalDragonTest : public PrincessDragonFeatureTest {
 protected:
  // The variant's final dragon made, with its unit's five values.
  PrincessFeatureEnemy* StartFinal(Dragon& dragon, std::array<int16_t, 5> params) {
    // Set before the final dragon is made, since its timings and turn steps are worked out at that
    // moment. In order they are the wait, the turn's frames and angle, and the sweep's frames and
    // angle, with 9000 standing for 90 degrees.
    links.unitTemplate.params = params;
    dragon.Setup({}, 0, 0, 0, 0);
    dragon.Update();
    dragon.Update();
    dragon.Update();
    dragon.boss = nullptr;  // the sweeper gone
    dragon.Update();
    // An EXPECT, because the ASSERT macros return void and cannot be used in a function that
    // returns a value; callers check the pointer themselves.
    EXPECT_EQ(dragon.state, Dragon::kFinalFight);
    return dragon.boss;
  }
};

TEST_F(PrincessFinalDragonTest, EntersOnlyOnceTheMapHasScrolledToItsEnd) {
  Dragon dragon(true, &links);
  links.remainingScroll = 30.0f;
  PrincessFeatureEnemy* final = StartFinal(dragon, {10, 20, 9000, 30, 4500});
  ASSERT_NE(final, nullptr);
  EXPECT_EQ(final->unitId, Dragon::kFinalUnit);
  EXPECT_EQ(final->sprite->x, Dragon::kFinalPlace.x);
  // With scroll still remaining, frames alone do not bring it into play.
  for (int i = 0; i < 5; ++i) links.RunEnemies();
  EXPECT_EQ(links.Of(*final).where, FakeFeatureEnemyRecord::kWaiting);
  links.remainingScroll = 0.0f;
  links.RunEnemies();
  EXPECT_EQ(links.Of(*final).where, FakeFeatureEnemyRecord::kInPlay);
  EXPECT_EQ(dragon.waitFrames, 10);
  EXPECT_EQ(dragon.turnFrames, 20);
  EXPECT_EQ(dragon.sweepFrames, 30);
  // Steps are unit vectors whose angle is one frame's rotation: 90 degrees over 20 frames is 4.5 a
  // frame, and 45 over 30 is 1.5, negative on the way back.
  EXPECT_NEAR(std::atan2(dragon.turnStep.y, dragon.turnStep.x), std::numbers::pi / 2.0 / 20.0, 1e-5);
  EXPECT_NEAR(std::atan2(dragon.sweepStepBack.y, dragon.sweepStepBack.x), -std::numbers::pi / 4.0 / 30.0, 1e-5);
}

TEST_F(PrincessFinalDragonTest, ZeroFramesInItsUnitTurnAtOnceAndEndEachStepInAFrame) {
  Dragon dragon(true, &links);
  PrincessFeatureEnemy* final = StartFinal(dragon, {0, 0, 9000, 0, -4500});
  ASSERT_NE(final, nullptr);
  // Zero frames must not divide the angle: the whole 90 degrees becomes a single step, (0, 1), and
  // the sweep of -4500 a single step of -45 degrees.
  EXPECT_NEAR(dragon.turnStep.x, 0.0f, 1e-6f);
  EXPECT_NEAR(dragon.turnStep.y, 1.0f, 1e-6f);
  EXPECT_NEAR(dragon.sweepStep.y, -std::sqrt(0.5f), 1e-6f);
  links.RunEnemies();
  for (int i = 0; i < 20 && final->phase == Dragon::kAppear; ++i) links.RunEnemies();
  ASSERT_EQ(final->phase, Dragon::kAttack);
  for (int i = 0; i < 3; ++i) links.RunEnemies();
  EXPECT_EQ(final->phase, Dragon::kVanish) << "three steps of one frame each";
  EXPECT_TRUE(std::isfinite(final->heading.x));
}

TEST_F(PrincessFinalDragonTest, ASweepPatternTurnsAwayAndBackBreathingAndPlacesItByTheSeededRoll) {
  Dragon dragon(true, &links);
  PrincessFeatureEnemy* final = StartFinal(dragon, {2, 4, 9000, 3, 4500});
  ASSERT_NE(final, nullptr);
  links.RunEnemies();
  // Appear, attack with pattern 0, vanish; then hidden for 50 frames.
  for (int i = 0; i < 200 && final->phase != Dragon::kHidden; ++i) links.RunEnemies();
  ASSERT_EQ(final->phase, Dragon::kHidden);
  EXPECT_GT(final->sprite->x, 5000.0f) << "parked away";
  // These frames use up the hidden time without leaving the phase; the roll and the reappearance
  // belong to the frame after them.
  for (int i = 0; i < Dragon::kHiddenFrames; ++i) links.RunEnemies();
  ASSERT_EQ(final->phase, Dragon::kHidden);

  uint32_t seed = 1;
  int32_t expected = -1;
  for (; seed < 100; ++seed) {  // a seed whose roll picks a downward sweep
    compat::srand(seed);
    expected = Dragon::PatternOfRoll(compat::rand() % 16);
    if (expected == 2) break;
  }
  ASSERT_EQ(expected, 2);
  // The search has used up numbers, so the seed is set again and the feature's own roll draws the
  // value just found.
  compat::srand(seed);
  links.RunEnemies();
  EXPECT_EQ(final->phase, Dragon::kAppear);
  EXPECT_EQ(final->pattern, 2);
  EXPECT_EQ(final->sprite->x, 240.0f - 180.0f);
  EXPECT_EQ(final->sprite->y, 135.0f - 100.0f);

  for (int i = 0; i < 40 && final->phase == Dragon::kAppear; ++i) links.RunEnemies();
  ASSERT_EQ(final->phase, Dragon::kAttack);
  // Drops what was spawned earlier, so that only this attack's breath is counted.
  links.spawnedUnits.clear();
  // Above the largest angle atan2 can return, so the first frame always replaces it.
  float lowest = 10.0f;
  while (final->phase == Dragon::kAttack) {
    links.RunEnemies();
    lowest = std::min(lowest, std::atan2(final->heading.y, final->heading.x));
  }
  // Down, held two frames, turned 45 degrees clockwise over three and back over three.
  EXPECT_EQ(links.spawnedUnits, std::vector<int32_t>(6, 348));
  // The heading starts at 90 degrees and gets down to 45; a turn the other way would leave the
  // lowest at 90.
  EXPECT_NEAR(lowest, std::numbers::pi_v<float> / 4.0f, 1e-4f);
  EXPECT_NEAR(final->heading.x, 0.0f, 1e-5f);
  EXPECT_NEAR(final->heading.y, 1.0f, 1e-5f);
}

TEST_F(PrincessFinalDragonTest, ItsDefeatEndsTheFightAfterItSinksAway) {
  Dragon dragon(true, &links);
  PrincessFeatureEnemy* final = StartFinal(dragon, {5, 5, 9000, 5, 4500});
  ASSERT_NE(final, nullptr);
  links.RunEnemies();
  for (int i = 0; i < 40 && final->phase != Dragon::kAttack; ++i) links.RunEnemies();
  ASSERT_EQ(final->phase, Dragon::kAttack);
  links.SetHitPoints(*final, 0);
  links.RunEnemies();
  EXPECT_TRUE(links.lastDefeatWithDrops);
  ASSERT_EQ(links.Of(*final).where, FakeFeatureEnemyRecord::kExiting);
  // Earlier phases may have tinted too, so only the growth from here is compared with the exit
  // frames, one tint for each.
  const size_t smokeBefore = links.tints.size();
  int exitFrames = 0;
  while (links.Of(*final).where == FakeFeatureEnemyRecord::kExiting && exitFrames < 200) {
    links.RunEnemies();
    ++exitFrames;
    EXPECT_EQ(dragon.boss, nullptr);
    EXPECT_TRUE(dragon.exitSeen);
  }
  EXPECT_EQ(links.Of(*final).where, FakeFeatureEnemyRecord::kFree);
  // 1 / 0.02 is 50 frames; the tolerance of one allows for rounding as the size is reduced step by
  // step.
  EXPECT_NEAR(exitFrames, 50, 1);  // from full size by 0.02 a frame
  EXPECT_EQ(links.tints.size() - smokeBefore, static_cast<size_t>(exitFrames));
  ASSERT_TRUE(RunTo(dragon, Dragon::kFinished, 5));
  EXPECT_EQ(links.stageMusic, 1);
}

}  // namespace
