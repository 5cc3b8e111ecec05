// Tests of the princess's arrows: the three-point hit and the aim cone, breaking on immortal enemies, sticking and letting go, strong arrows piercing for double damage, pool exhaustion, the stage's parameters from the balance rows, and the draw layers.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "modes/princess/arrows/CPrincessArrowSet.h"
#include "modes/princess/root/PrincessServices.h"
#include "modes/princess/sprites/PrincessSpriteSetup.h"
#include "runtime/draw/CDrawMgr.h"
#include "tests/modes/princess/geometry/FakeMapView.h"
#include "tests/modes/princess/map/PrincessMapFixture.h"

namespace {

using princesstest::FakeMapView;

// Drives the arrow set with a made-up enemy and made-up game links whose plain fields the tests
// change between calls. An arrow goes from the free list to the flying one in Spawn; HitEnemy then
// checks the flying arrows against one enemy and lets each fly on, stick or return to the free
// list. Update moves the flying arrows, ages the stuck ones and takes back those out of view, and
// Draw only queues packets. The shot's parameters are read in Init, so upgrade flags and balance
// rows have to be set before it.
class FakeArrowTarget : public PrincessArrowTarget {
 public:
  Vec2 Position() const override { return at; }
  RectF Box() const override { return box; }
  float Height() const override { return height; }
  float ArrowCosine() const override { return cosine; }
  bool Hidden() const override { return hidden; }
  bool Immortal() const override { return immortal; }
  int16_t HitPoints() const override { return hitPoints; }
  // Stores the value as given, so any limit on it has to come from the arrow set.
  void SetHitPoints(int16_t value) override { hitPoints = value; }
  void SetKnockBack(const Vec2& velocity) override { knockBack = velocity; }
  bool Visible() const override { return visible; }
  float Depth() const override { return depth; }

  Vec2 at{200.0f, 100.0f};
  // Relative to the position, so moving the enemy moves its box too.
  RectF box{-10.0f, -10.0f, 10.0f, 10.0f};
  float height = 0.0f;
  // The smallest cosine there is, so by default the cone is open to every flight direction.
  float cosine = -1.0f;
  bool hidden = false;
  bool immortal = false;
  int16_t hitPoints = 10;
  // Starts away from zero, so a test can tell a push of zero that was written from one that was
  // never set.
  Vec2 knockBack{9.0f, 9.0f};
  bool visible = true;
  float depth = 50.0f;
};

// Stands in for the rest of the game: it answers the arrow set's questions from fields and records
// the sparks it asks for.
class FakeArrowLinks : public PrincessArrowLinks {
 public:
  bool StrongArrows() const override { return strong; }
  bool FastCharge() const override { return fast; }
  bool HasPrincess() const override { return hasPrincess; }
  Vec2 PrincessPosition() const override { return princess; }
  Vec2 ScrollStep() const override { return scroll; }
  void HitSpark(const Vec2& at) override { sparks.push_back(at); }

  bool strong = false;
  bool fast = false;
  bool hasPrincess = true;
  Vec2 princess{100.0f, 100.0f};  // left of the enemy, on its line
  Vec2 scroll;
  std::vector<Vec2> sparks;
};

// Turns an angle into a direction of length 1. As y grows downwards on the screen, positive angles
// point down: 40 degrees gives about (0.77, 0.64).
Vec2 Unit(float degrees) {
  const float r = degrees * 3.14159265f / 180.0f;
  return {std::cos(r), std::sin(r)};
}

class ArrowSetTest : public princessmaptest::PrincessMapFixture {
 protected:
  ArrowSetTest() {
    // The flags are cleared before Init, which counts them, so each test starts at upgrade level
    // 0.
    ClearPrincessFlags(true);
    arrows_.Init();
  }

  // Fires at 17.5 pixels a frame along the direction, which should have length 1.
  PrincessArrow* Fire(const Vec2& direction, const Vec2& at) {
    return arrows_.Spawn(direction, at, {direction.x * 17.5f, direction.y * 17.5f});
  }

  // Declared before the arrow set, which keeps a pointer to it: members are built in this order
  // and destroyed in reverse, so the links outlive the set.
  FakeArrowLinks links_;
  CPrincessArrowSet arrows_{&links_};
  FakeArrowTarget enemy_;
};

// The position is the arrow's tail. From 192 flying right, the middle lies at 197.25 and the tip
// at 202.5, all inside the box; from 184 the tail is left outside while the middle at 189.25 still
// reaches in through its own box.
TEST_F(ArrowSetTest, AHitNeedsTipMiddleAndTailInsideAndTheArrowInTheEnemysCone) {
  // The default arrow: 10.5 long, a 3 x 3 box at each point. The enemy's box
  // spans x 190 to 210 and y 90 to 110.
  struct Case {
    const char* what;
    Vec2 tail;
    float degrees;  // flight direction
    float cosine;
    bool hidden;
    bool hits;
  };
  // The cone compares the flight direction with the line from princess to enemy, here (1, 0). The
  // cosine of 40 degrees is about 0.77 and passes 0.7, that of 50 is about 0.64 and fails, and
  // flying back gives -1, below even 0.
  const Case cases[] = {
      {"wholly inside", {192.0f, 100.0f}, 0.0f, -1.0f, false, true},
      {"only the tip reaches the box", {178.0f, 100.0f}, 0.0f, -1.0f, false, false},
      {"tip and middle but not the tail", {184.0f, 100.0f}, 0.0f, -1.0f, false, false},
      {"the tail's box just over the near side", {189.0f, 100.0f}, 0.0f, -1.0f, false, true},
      {"grazing the top edge: boxes that only touch miss", {192.0f, 87.0f}, 0.0f, -1.0f, false, false},
      {"hidden enemies are never hit", {192.0f, 100.0f}, 0.0f, -1.0f, true, false},
      {"40 degrees off the princess's line, cone of 0.7", {195.0f, 96.0f}, 40.0f, 0.7f, false, true},
      {"50 degrees off the princess's line, cone of 0.7", {195.0f, 96.0f}, 50.0f, 0.7f, false, false},
      {"flying back towards the princess", {208.0f, 100.0f}, 180.0f, 0.0f, false, false},
  };
  for (const Case& c : cases) {
    // A set of its own for each case, so an arrow that missed earlier cannot hit now.
    CPrincessArrowSet arrows(&links_);
    arrows.Init();
    FakeArrowTarget enemy;
    enemy.cosine = c.cosine;
    enemy.hidden = c.hidden;
    // No velocity is needed, as the hit is judged where the arrow is, without an Update.
    ASSERT_NE(arrows.Spawn(Unit(c.degrees), c.tail, {}), nullptr) << c.what;
    EXPECT_EQ(arrows.HitEnemy(enemy), c.hits) << c.what;
    EXPECT_EQ(enemy.hitPoints, c.hits ? 9 : 10) << c.what;
  }
}

TEST_F(ArrowSetTest, AnArrowThatUsesUpItsHitsSticksAndRidesAlongUntilLetGo) {
  PrincessArrow* arrow = arrows_.Spawn({1.0f, 0.0f}, {195.0f, 101.0f}, {17.5f, 0.0f});
  ASSERT_NE(arrow, nullptr);
  // A copy, because sticking trims the arrow's own rectangle.
  const TexRect whole = arrow->src;
  // Level 0 gives an arrow a single hit, so this one uses it up.
  ASSERT_TRUE(arrows_.HitEnemy(enemy_));
  EXPECT_EQ(enemy_.hitPoints, 9);
  EXPECT_FLOAT_EQ(enemy_.knockBack.x, 17.5f) << "the arrow's velocity pushes the enemy";
  ASSERT_EQ(links_.sparks.size(), 1u);
  EXPECT_FLOAT_EQ(links_.sparks[0].x, 195.0f);
  EXPECT_EQ(arrow->list, CPrincessArrowSet::kStuckList);
  EXPECT_EQ(arrow->target, &enemy_);
  // 195 - 200 = -5 and 101 - 100 = 1. Keeping the offset lets the arrow ride along without being
  // moved itself.
  EXPECT_FLOAT_EQ(arrow->x, -5.0f) << "kept as an offset from the enemy";
  EXPECT_FLOAT_EQ(arrow->y, 1.0f);
  EXPECT_EQ(arrow->stuckTimer, CPrincessArrowSet::kStuckFrames);
  // The top ten rows of the picture are cut: the start moves down by 10 and the height shrinks by
  // 10, so the bottom edge stays in place.
  EXPECT_FLOAT_EQ(arrow->src.y, whole.y + 10.0f) << "the head is inside the enemy";
  EXPECT_FLOAT_EQ(arrow->src.height, whole.height - 10.0f);
  EXPECT_FALSE(arrows_.HitEnemy(enemy_)) << "a stuck arrow hits nothing more";

  FakeMapView map;
  enemy_.at = {300.0f, 150.0f};
  arrows_.Update();
  EXPECT_EQ(arrows_.Count(CPrincessArrowSet::kStuckList), 1) << "it follows the enemy about the view";
  // Must be called before an enemy goes away, since stuck arrows hold a pointer to it. The lists
  // are checked after the next Update.
  arrows_.ReleaseTarget(&enemy_);
  arrows_.Update();
  EXPECT_EQ(arrows_.Count(CPrincessArrowSet::kStuckList), 0);
  EXPECT_EQ(arrows_.Count(CPrincessArrowSet::kFreeList), CPrincessArrowSet::kArrows);
}

TEST_F(ArrowSetTest, AStuckArrowFallsOutAfterItsTimeOrWhenItsEnemyLeavesTheView) {
  FakeMapView map;
  ASSERT_NE(Fire({1.0f, 0.0f}, {195.0f, 100.0f}), nullptr);
  ASSERT_TRUE(arrows_.HitEnemy(enemy_));
  // One update fewer than the sticking time; the single one after the check brings it to the full
  // count.
  for (int frame = 1; frame < CPrincessArrowSet::kStuckFrames; ++frame) arrows_.Update();
  EXPECT_EQ(arrows_.Count(CPrincessArrowSet::kStuckList), 1) << "still there on its last frame";
  arrows_.Update();
  EXPECT_EQ(arrows_.Count(CPrincessArrowSet::kStuckList), 0);

  ASSERT_NE(Fire({1.0f, 0.0f}, {195.0f, 100.0f}), nullptr);
  ASSERT_TRUE(arrows_.HitEnemy(enemy_));
  // The arrow keeps its offset of -5 and so lies at 675, past the limit of 480 + 2 x 64 = 608.
  enemy_.at = {480.0f + 200.0f, 100.0f};  // beyond twice the arrow's scaled 32-pixel side
  arrows_.Update();
  EXPECT_EQ(arrows_.Count(CPrincessArrowSet::kStuckList), 0);
}

TEST_F(ArrowSetTest, ArrowsBreakOnAnImmortalEnemyWithoutHarmingIt) {
  enemy_.immortal = true;
  ASSERT_NE(Fire({1.0f, 0.0f}, {195.0f, 100.0f}), nullptr);
  // True means that an arrow struck, not that it did damage.
  EXPECT_TRUE(arrows_.HitEnemy(enemy_));
  EXPECT_EQ(enemy_.hitPoints, 10);
  // The push is overwritten with zero, replacing the 9 the fake starts with.
  EXPECT_FLOAT_EQ(enemy_.knockBack.x, 0.0f) << "not pushed either";
  EXPECT_FLOAT_EQ(enemy_.knockBack.y, 0.0f);
  EXPECT_TRUE(links_.sparks.empty());
  // The arrow goes straight back to the free list instead of sticking.
  EXPECT_EQ(arrows_.Count(CPrincessArrowSet::kFreeList), CPrincessArrowSet::kArrows);
}

TEST_F(ArrowSetTest, StrongArrowsPierceEveryEnemyForDoubleDamageAndNeverStick) {
  // Set before firing, because the number of hits is fixed when the arrow is spawned.
  links_.strong = true;
  PrincessArrow* arrow = Fire({1.0f, 0.0f}, {195.0f, 100.0f});
  ASSERT_NE(arrow, nullptr);
  EXPECT_EQ(arrow->hitsLeft, CPrincessArrowSet::kStrongHits);
  EXPECT_EQ(arrow->animKind, kAnimLoop4) << "strong arrows flicker";
  FakeArrowTarget second;
  second.at = {197.0f, 104.0f};
  EXPECT_TRUE(arrows_.HitEnemy(enemy_));
  EXPECT_TRUE(arrows_.HitEnemy(second));
  // Level 0 damage of 1 doubled takes 10 down to 8.
  EXPECT_EQ(enemy_.hitPoints, 8);
  EXPECT_EQ(second.hitPoints, 8);
  EXPECT_EQ(arrow->list, CPrincessArrowSet::kFlyingList);
  EXPECT_EQ(arrow->hitsLeft, CPrincessArrowSet::kStrongHits - 2);
  // Another 2 off would be -32769, one below what 16 bits hold; wrapped round, it would turn into
  // a large positive number. The same arrow may hit this enemy again.
  enemy_.hitPoints = -32767;
  EXPECT_TRUE(arrows_.HitEnemy(enemy_));
  EXPECT_EQ(enemy_.hitPoints, -32768) << "hit points bottom out instead of wrapping round";
}

TEST_F(ArrowSetTest, TheLastFreeArrowIsThe256thAndArrowsComeBackOnceOutOfView) {
  FakeMapView map;
  // All start at one point with the same speed, so they leave the view in the same frame and the
  // free count jumps from 0 to full.
  for (int i = 0; i < CPrincessArrowSet::kArrows; ++i) {
    ASSERT_NE(Fire({1.0f, 0.0f}, {240.0f, 135.0f}), nullptr) << i;
  }
  // An empty pool gives null and leaves the flying arrows alone, so callers have to check the
  // result.
  EXPECT_EQ(Fire({1.0f, 0.0f}, {240.0f, 135.0f}), nullptr);
  // The scroll step adds to the flight: 17.5 + 1 = 18.5 pixels a frame.
  links_.scroll = {1.0f, 0.0f};
  int frames = 0;
  while (arrows_.Count(CPrincessArrowSet::kFreeList) == 0 && frames < 100) {
    arrows_.Update();
    ++frames;
  }
  // 18.5 a frame from 240 must pass 480 + 2 x 64 (the scaled 32-pixel side).
  EXPECT_EQ(frames, 20);
  EXPECT_EQ(arrows_.Count(CPrincessArrowSet::kFreeList), CPrincessArrowSet::kArrows);
  EXPECT_NE(Fire({1.0f, 0.0f}, {240.0f, 135.0f}), nullptr);
}

// The level is how many of the five flags are set, not which ones, and it picks the row; hard mode
// adds ten, so level 2 reads Arrow12. Fractions are cut off for the counts: 3.9 damage becomes 3
// and 2.5 hits become 2. A value that is not a number falls back to the default of 1, and one too
// large stops at 32767.
TEST_F(ArrowSetTest, TheStagesParametersComeFromTheRowOfTheUpgradeLevel) {
  Balance({{"Arrow02", {0, 4.0f, 20.0f, 0, 3.9f, 2.5f, 2.0f, 12.0f}},
           {"Arrow12", {0, 8.0f, 9.0f, 0, 5.0f, 1.0f, 1.0f, 8.0f}},
           {"Arrow03", {0, 6.0f, 17.5f, 0, std::numeric_limits<float>::quiet_NaN(), 1e9f, 1.5f, 10.5f}}});
  struct Case {
    const char* what;
    std::vector<int> flags;
    bool hard;
    int16_t level;
    float interval;
    int16_t damage;
    int16_t hits;
    float length;
  };
  const Case cases[] = {
      {"no upgrades and no row", {}, false, 0, 6.0f, 1, 1, 10.5f},
      {"any two of the five flags", {1, 4}, false, 2, 4.0f, 3, 2, 12.0f},
      {"hard mode reads ten rows further", {0, 3}, true, 2, 8.0f, 5, 1, 8.0f},
      {"values not numbers or too large for a count", {0, 1, 2}, false, 3, 6.0f, 1, 32767, 10.5f},
  };
  for (const Case& c : cases) {
    ClearPrincessFlags(true);
    for (int flag : c.flags) SetPrincessFlag(flag, true);
    global_->Progress().hard_mode = c.hard ? 1 : 0;
    // Any value but 0 will do, to show that Init resets the counter.
    arrows_.rotationCounter = 3;
    arrows_.Init();
    EXPECT_EQ(arrows_.Level(), c.level) << c.what;
    EXPECT_FLOAT_EQ(arrows_.Params().interval, c.interval) << c.what;
    EXPECT_EQ(arrows_.Params().damage, c.damage) << c.what;
    EXPECT_EQ(arrows_.Params().hitsPerArrow, c.hits) << c.what;
    EXPECT_FLOAT_EQ(arrows_.Params().length, c.length) << c.what;
    // Init leaves the accumulator at a full interval, not at zero.
    EXPECT_FLOAT_EQ(arrows_.accumulator, c.interval) << c.what;
    EXPECT_EQ(arrows_.rotationCounter, 0) << c.what;
  }
  // The progress record is shared through the global object, so hard mode is switched off again.
  global_->Progress().hard_mode = 0;
}

TEST_F(ArrowSetTest, TheShotSoundAndChargeFollowTheLevelAndTheCoolDowns) {
  struct Case {
    int upgrades;
    bool strong;
    int sound;
  };
  // The sound stops changing at level 2, and strong arrows take that top sound even without
  // upgrades.
  const Case cases[] = {{0, false, 20}, {1, false, 41}, {2, false, 42}, {5, false, 42}, {0, true, 42}};
  for (const Case& c : cases) {
    ClearPrincessFlags(true);
    for (int flag = 0; flag < c.upgrades; ++flag) SetPrincessFlag(flag, true);
    links_.strong = c.strong;
    arrows_.Init();
    EXPECT_EQ(arrows_.ShotSound(), c.sound) << c.upgrades << " upgrades, strong " << c.strong;
  }
  links_.strong = false;
  // Emptied first, so the 5 below is the sum of one normal and one fast charge.
  arrows_.accumulator = 0.0f;
  arrows_.Charge();
  links_.fast = true;
  arrows_.Charge();
  EXPECT_FLOAT_EQ(arrows_.accumulator, 5.0f);
  ClearPrincessFlags(true);
  arrows_.Init();
  PrincessArrow* arrow = Fire({0.0f, -1.0f}, {0.0f, 0.0f});
  EXPECT_FLOAT_EQ(arrow->src.x, 128.0f) << "level 0's picture";
  // The stored direction is the turn used for drawing, not the flight: the picture already points
  // up, so flying up gives a cosine of 1.
  EXPECT_FLOAT_EQ(arrow->direction.x, 1.0f) << "an arrow flying up is drawn unturned";
}

TEST_F(ArrowSetTest, ArrowsPassingThePrincessSortAgainstHerAndStuckOnesAgainstTheirEnemy) {
  CDrawMgr& manager = *global_->drawMgr;
  DrawPacket packet{};
  DrawPacket::Setup(&packet, DrawPacket::kWorldSprite, 2, -1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 0, 0xFFFFFFFFu,
                    0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu);
  // The princess's feet at (100, 100): her body spans 20 to 46 pixels above.
  ASSERT_NE(Fire({0.0f, -1.0f}, {105.0f, 70.0f}), nullptr);  // beside her body
  ASSERT_NE(Fire({0.0f, -1.0f}, {105.0f, 50.0f}), nullptr);  // above her head
  ASSERT_NE(Fire({1.0f, 0.0f}, {195.0f, 100.0f}), nullptr);
  ASSERT_NE(Fire({0.0f, 1.0f}, {200.0f, 95.0f}), nullptr);
  // One call handles every flying arrow that meets the enemy, so both stick here.
  ASSERT_TRUE(arrows_.HitEnemy(enemy_)) << "the two at the enemy stick";
  arrows_.Draw(&manager, &packet);
  ASSERT_EQ(manager.PacketCount(), 4);
  std::vector<DrawPacket> drawn;
  for (int i = 0; i < 4; ++i) drawn.push_back(manager.OrderedPacket(i));
  // Draw order is layer, then depth.
  EXPECT_FLOAT_EQ(drawn[0].x, 105.0f) << "the one beside her body on her layer";
  EXPECT_EQ(drawn[0].layer, 2);
  // A stuck arrow takes the enemy's depth of 50, less 0.05 when it points down and plus 0.05 when
  // it points sideways, which keeps it next to its enemy in the order.
  EXPECT_FLOAT_EQ(drawn[1].depth, 49.95f) << "stuck pointing down: behind its enemy";
  EXPECT_FLOAT_EQ(drawn[2].depth, 50.05f) << "stuck pointing sideways: in front of it";
  EXPECT_FLOAT_EQ(drawn[2].x, 195.0f) << "at the enemy's position plus the offset";
  EXPECT_EQ(drawn[2].layer, 2);
  EXPECT_EQ(drawn[3].layer, 3) << "the one above her head flies on top";
  EXPECT_FLOAT_EQ(drawn[3].y, 50.0f);
  enemy_.visible = false;
  // Empties the queue, so the next count covers only the second Draw: the two arrows still flying.
  manager.Flush();
  arrows_.Draw(&manager, &packet);
  EXPECT_EQ(manager.PacketCount(), 2) << "an enemy not drawn shows no stuck arrows";
  // Draw changes the packet it is given while it works and has to restore it, so the caller can
  // use it again.
  EXPECT_EQ(packet.layer, 2) << "the template comes back as it was";
  EXPECT_EQ(packet.textureId, -1);
}

}  // namespace
