// The enemy stream: nothing without a known unit, one spawn a frame up to the number alive, the counted stream's end, the entry sides, the hold on the scroll's far side and requests of numbers out of range.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "modes/princess/features/CPrincessFeature_Infinite.h"
#include "modes/princess/sprites/PrincessSpriteSetup.h"
#include "tests/modes/princess/features/FakeFeatureLinks.h"
#include "tests/modes/princess/sprites/PrincessRootFixture.h"

namespace {

using princesstest::FakeFeatureEnemyRecord;
using princesstest::FakeFeatureLinks;
using Stream = CPrincessFeature_Infinite;

// Runs the enemy stream against fake links and a unit table holding a single bat, checking how
// many enemies appear, where, and when the stream stops. Setup only stores a request; the next
// Update takes it over without spawning, and later updates add at most one enemy each while the
// number alive and the count allow it. Enemies that leave play still count as pieces until their
// exit frame has run, so tests of the refill or the end run the enemies once more after a defeat.
constexpr int32_t kStreamBat = 50;

class PrincessStreamFeatureTest : public princesstest::PrincessRootFixture {
 protected:
  PrincessStreamFeatureTest() {
    // 20 pixels at scale 2: enemies enter 20 pixels beyond the edge.
    UseUnits({{.id = kStreamBat, .name = "bat", .cellSize = 20, .named = {{princesssprite::kScale, 2.0}}}});
  }
  // Enemies run before the stream, so a new one gets its first frame only in the following call.
  void Frame(Stream& stream) {
    links.RunEnemies();
    stream.Update();
  }
  // Every enemy in play leaves it this frame.
  void DefeatAll() {
    // Switched on for a single run, so that enemies spawned later stay in play.
    links.aiLeaves = true;
    links.RunEnemies();
    links.aiLeaves = false;
  }

  FakeFeatureLinks links;
};

TEST_F(PrincessStreamFeatureTest, SpawnsNothingUntilAKnownUnitIsNamed) {
  Stream stream(&links);
  for (int i = 0; i < 3; ++i) Frame(stream);
  EXPECT_EQ(stream.state, Stream::kRunning);
  EXPECT_EQ(stream.spawnsLeft, -1);
  // No unit 999 is in the table, so the request is taken but its row stays null and nothing
  // spawns.
  stream.Setup({}, Stream::kLeft, 999.0f, 4.0f, -1.0f);
  for (int i = 0; i < 3; ++i) Frame(stream);
  EXPECT_EQ(stream.unitRow, nullptr);
  EXPECT_TRUE(links.spawnedUnits.empty());
}

TEST_F(PrincessStreamFeatureTest, AnEndlessStreamAddsOneAFrameUpToTheNumberAlive) {
  Stream stream(&links);
  stream.Setup({}, Stream::kRight, static_cast<float>(kStreamBat), 3.9f, -1.0f);
  // This frame only takes the request over, so frame i of the loop below ends with i enemies until
  // the limit of 3.
  Frame(stream);
  EXPECT_EQ(stream.maxAlive, 3) << "truncated";
  // Half the drawn size: 20 * 2.0 / 2.
  EXPECT_FLOAT_EQ(stream.margin, 20.0f);
  for (int i = 1; i <= 6; ++i) {
    Frame(stream);
    EXPECT_EQ(stream.pieces.Count(), std::min(i, 3)) << "frame " << i;
  }
  // The total spawned, not just the number alive, shows that frames at the limit add nothing.
  EXPECT_EQ(links.spawnedUnits.size(), 3u);
  EXPECT_EQ(stream.spawnsLeft, -1);
  for (int i = 0; i < stream.pieces.Count(); ++i) {
    EXPECT_TRUE(stream.pieces.At(i)->status2 & princessfeature::kKeepInView);
  }

  DefeatAll();
  links.RunEnemies();  // their exit frames
  EXPECT_EQ(stream.pieces.Count(), 0);
  for (int i = 0; i < 5; ++i) Frame(stream);
  EXPECT_EQ(stream.pieces.Count(), 3) << "the stream goes on";
  EXPECT_EQ(links.spawnedUnits.size(), 6u);
  EXPECT_GT(links.aiRuns, 0);
  EXPECT_FALSE(links.aiSawCallback) << "the kind's behaviour runs as if unowned";
}

TEST_F(PrincessStreamFeatureTest, ACountedStreamEndsAndTheMarchResumesOnceItsLastEnemyIsGone) {
  Stream stream(&links);
  // Halted beforehand, so that only the stream's end can clear it.
  links.marchHalted = true;
  links.freeLeft = 1;  // a frame without a free record spawns nothing and counts nothing
  stream.Setup({}, Stream::kTop, static_cast<float>(kStreamBat), 10.0f, 3.0f);
  // One frame takes the request, one spawns with the single free record, and two fail. The count
  // goes from 3 to 2, as failed spawns are not charged against it.
  for (int i = 0; i < 4; ++i) Frame(stream);
  EXPECT_EQ(stream.pieces.Count(), 1);
  EXPECT_EQ(stream.spawnsLeft, 2);
  links.freeLeft = -1;
  for (int i = 0; i < 4; ++i) Frame(stream);
  EXPECT_EQ(stream.pieces.Count(), 3);
  EXPECT_EQ(stream.spawnsLeft, 0);
  // Having no spawns left is not enough: the march stays halted while the last enemies live.
  EXPECT_TRUE(links.marchHalted);
  DefeatAll();
  links.RunEnemies();
  stream.Update();
  EXPECT_FALSE(links.marchHalted);
  EXPECT_EQ(links.Count(FakeFeatureEnemyRecord::kWaiting) + links.Count(FakeFeatureEnemyRecord::kInPlay), 0);
}

TEST_F(PrincessStreamFeatureTest, EnemiesEnterBeyondTheChosenSide) {
  struct Case {
    int32_t side;
    bool alongX;   // the random coordinate
    float fixed;   // the other one
  };
  // The edges are 240 either side of the centre across and 135 up and down, each widened by the
  // margin of 20, which gives -20 and 500, or -20 and 290.
  const Case cases[] = {{Stream::kLeft, false, 240.0f - 240.0f - 20.0f},
                        {Stream::kRight, false, 240.0f + 240.0f + 20.0f},
                        {Stream::kTop, true, 135.0f - 135.0f - 20.0f},
                        {Stream::kBottom, true, 135.0f + 135.0f + 20.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "side " << c.side);
    FakeFeatureLinks fake;
    Stream stream(&fake);
    stream.Setup({}, c.side, static_cast<float>(kStreamBat), 30.0f, -1.0f);
    for (int i = 0; i < 30; ++i) {
      fake.RunEnemies();
      stream.Update();
    }
    // Thirty updates give 29 enemies, since the first one takes the request; the limit of 30 is
    // never reached.
    ASSERT_EQ(stream.pieces.Count(), 29);
    for (int i = 0; i < stream.pieces.Count(); ++i) {
      const PrincessSprite& s = *stream.pieces.At(i)->sprite;
      const float fixed = c.alongX ? s.y : s.x;
      const float along = c.alongX ? s.x : s.y;
      EXPECT_FLOAT_EQ(fixed, c.fixed);
      // The random coordinate keeps clear of the corners: 20 to 460 across, but 30 to 260 down.
      if (c.alongX) {
        EXPECT_GE(along, 20.0f);
        EXPECT_LE(along, 460.0f);
      } else {
        EXPECT_GE(along, 30.0f);
        EXPECT_LE(along, 260.0f);
      }
    }
  }
  FakeFeatureLinks fake;
  Stream stream(&fake);
  // A side outside the four is no error; the stream simply spawns nothing.
  stream.Setup({}, 7, static_cast<float>(kStreamBat), 30.0f, -1.0f);
  for (int i = 0; i < 3; ++i) stream.Update();
  EXPECT_TRUE(fake.spawnedUnits.empty()) << "no such side";
}

TEST_F(PrincessStreamFeatureTest, ItsEnemiesAreHeldAtTheScrollsFarSide) {
  struct Case {
    int direction;
    Vec2 step;
    Vec2 limit;  // the held coordinate's bound; NaN for the free one
  };
  // Each step pushes the enemy 30 pixels a frame along the scroll, far past the bound within 40
  // frames if it were not held. The bounds are the view's edges plus the margin, the same values
  // as the entry lines.
  const Case cases[] = {{0, {30.0f, 0.0f}, {500.0f, NAN}},
                        {1, {-30.0f, 0.0f}, {-20.0f, NAN}},
                        {2, {0.0f, 30.0f}, {NAN, 290.0f}},
                        {3, {0.0f, -30.0f}, {NAN, -20.0f}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "scroll direction " << c.direction);
    FakeFeatureLinks fake;
    fake.scrollDirection = c.direction;
    fake.aiStep = c.step;
    Stream stream(&fake);
    // One alive and one in all, so the piece checked at the end is the one that was pushed
    // throughout.
    stream.Setup({}, Stream::kLeft, static_cast<float>(kStreamBat), 1.0f, 1.0f);
    for (int i = 0; i < 40; ++i) {
      fake.RunEnemies();
      stream.Update();
    }
    ASSERT_EQ(stream.pieces.Count(), 1);
    const PrincessSprite& s = *stream.pieces.At(0)->sprite;
    // NaN marks the coordinate that is not held; it equals nothing, so it has to be skipped rather
    // than compared.
    if (!std::isnan(c.limit.x)) {
      EXPECT_FLOAT_EQ(s.x, c.limit.x);
    }
    if (!std::isnan(c.limit.y)) {
      EXPECT_FLOAT_EQ(s.y, c.limit.y);
    }
  }
}

TEST_F(PrincessStreamFeatureTest, ARequestBeyondEveryWholeNumberIsKeptInRange) {
  // The script's texts read as any float: the unit, the number alive and the
  // count are cut to int range, and what is no number counts as 0.
  constexpr int32_t kTop = 2147483520;  // the largest float below 2^31
  const struct {
    float unit, alive, count;
    int32_t wantUnit, wantAlive, wantCount;
  } cases[] = {
      {static_cast<float>(kStreamBat), INFINITY, -INFINITY, kStreamBat, kTop, -kTop},
      {1e20f, -1e20f, NAN, kTop, -kTop, 0},
      {NAN, 2.0f, 1e30f, 0, 2, kTop},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.unit << " " << c.alive << " " << c.count);
    FakeFeatureLinks fake;
    Stream stream(&fake);
    stream.Setup({}, Stream::kLeft, c.unit, c.alive, c.count);
    // One frame is enough to take the request, and as it spawns nothing the count can be read back
    // untouched.
    fake.RunEnemies();
    stream.Update();
    EXPECT_EQ(stream.unitId, c.wantUnit);
    EXPECT_EQ(stream.maxAlive, c.wantAlive);
    EXPECT_EQ(stream.spawnsLeft, c.wantCount);
    // A row is found only for the bat; the cut values and the 0 that NaN becomes name no unit in
    // the table.
    EXPECT_EQ(stream.unitRow != nullptr, c.wantUnit == kStreamBat);
  }
}

}  // namespace
