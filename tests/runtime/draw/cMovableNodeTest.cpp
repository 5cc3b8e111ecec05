// Movable node: timed moves, moves by speed (including speed 0), endless moves, clamping into bounds and copying a node.
#include "runtime/util/cMovableNode.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// Drives a node one Update at a time and checks where it stands after each. Starting a move sets a
// target, a velocity and a count of frames left; Update keeps the old position in prevX and prevY,
// steps, and then clamps to the bounds if they are on. A positive count runs down to an exact
// landing on the target, zero means standing still, and a negative count goes on without end.
// Update answers -1 when it had to clamp and 0 otherwise.
std::vector<float> Xs(cMovableNode& node, int updates) {
  std::vector<float> xs;
  for (int i = 0; i < updates; ++i) {
    node.Update();
    xs.push_back(node.x);
  }
  return xs;
}

TEST(MovableNode, MoveByVecArrivesInItsFrames) {
  cMovableNode node;
  node.MoveByVec({10, 0}, 4);
  EXPECT_EQ(Xs(node, 5), (std::vector<float>{2.5f, 5.0f, 7.5f, 10.0f, 10.0f}));
  EXPECT_FALSE(node.IsMoving());
  // The fifth update does not move the node but still refreshes the previous position, so prevX
  // catches up with x.
  EXPECT_EQ(node.prevX, 10.0f);
}

TEST(MovableNode, TimedMovesLandExactlyOnTheirTarget) {
  struct Case {
    const char* name;
    void (*start)(cMovableNode&);
    int frames;
    float x, y;
  } cases[] = {
      {"MoveToVec", [](cMovableNode& n) { n.MoveToVec({1, 1}, 3); }, 3, 1, 1},
      {"MoveDir", [](cMovableNode& n) { n.MoveDir({0.6f, 0.8f}, 10, 7); }, 7, 6, 8},
      {"MoveByVec", [](cMovableNode& n) { n.MoveByVec({-0.1f, 0.3f}, 9); }, 9, -0.1f, 0.3f},
  };
  for (const Case& c : cases) {
    cMovableNode node;
    c.start(node);
    for (int i = 0; i < c.frames - 1; ++i) {
      node.Update();
      EXPECT_TRUE(node.IsMoving()) << c.name;
    }
    node.Update();
    EXPECT_FALSE(node.IsMoving()) << c.name;
    // Compared exactly on purpose: steps such as -0.1 / 9 add up with rounding error, so the last
    // frame has to set the target itself instead of adding one more step.
    EXPECT_EQ(node.x, node.targetX) << c.name;
    EXPECT_FLOAT_EQ(node.x, c.x) << c.name;
    EXPECT_FLOAT_EQ(node.y, c.y) << c.name;
  }
}

TEST(MovableNode, NoFramesSetsTheTargetButDoesNotMove) {
  cMovableNode node;
  node.SetPos(5, 5);
  // A count of zero must not be divided by. The target is recorded, yet the node counts as stopped
  // and Update leaves it at 5.
  node.MoveToVec({50, 5}, 0);
  EXPECT_EQ(node.targetX, 50.0f);
  node.Update();
  EXPECT_EQ(node.x, 5.0f);
  node.MoveByVec({3, 0}, 0);
  EXPECT_EQ(node.velocityX, 3.0f);  // undivided
  node.Update();
  EXPECT_EQ(node.x, 5.0f);
  EXPECT_TRUE(std::isfinite(node.velocityX));
}

TEST(MovableNode, MoveToSpeedStepsAtTheSpeedAndArrivesExactly) {
  cMovableNode node;
  node.MoveToSpeed(10, 0, 4);  // two steps of 4, the last one 6
  // 10 / 4 = 2.5 is cut down to 2 frames, and the second one covers the remaining 6 by landing on
  // the target.
  EXPECT_EQ(node.framesLeft, 2);
  EXPECT_EQ(Xs(node, 3), (std::vector<float>{4.0f, 10.0f, 10.0f}));
}

TEST(MovableNode, MoveToSpeedThatCannotCoverAStepStaysPut) {
  // A target closer than one step, and speeds that never get anywhere: the node
  // stays where it is, stopped, with the target recorded.
  const struct {
    float targetX, speed;
  } cases[] = {{3, 4}, {100, 0}, {100, -4}, {100, std::nanf("")}, {0, 4}};
  for (const auto& c : cases) {
    cMovableNode node;
    node.SetPos(0, 0);
    // An endless move is running first, so the test also shows that a MoveToSpeed which yields no
    // frames stops the earlier move rather than letting it go on.
    node.MoveForever({1, 0});
    node.MoveToSpeed(c.targetX, 0, c.speed);
    EXPECT_FALSE(node.IsMoving()) << c.speed;
    EXPECT_EQ(node.targetX, c.targetX);
    EXPECT_EQ(node.Update(), 0);
    EXPECT_EQ(node.x, 0.0f) << c.speed;
    EXPECT_EQ(node.y, 0.0f);
  }
  cMovableNode crawl;
  // The division gives about 1e15 frames, which is held at the largest int instead of overflowing
  // into a negative, endless count.
  crawl.MoveToSpeed(1e9f, 0, 1e-6f);  // more frames than a count holds
  EXPECT_EQ(crawl.framesLeft, 2147483647);
}

TEST(MovableNode, MoveForeverIsClampedByTheBoundsEveryUpdate) {
  cMovableNode node;
  node.SetBounds(0, 0, 100, 100);
  node.SetPos(95, 50);
  node.MoveForever({3, 0});
  EXPECT_EQ(node.Update(), 0);
  EXPECT_EQ(node.x, 98.0f);
  for (int i = 0; i < 5; ++i) {
    // 98 + 3 = 101 is pulled back to 100. Clamping does not end the move, so each later update
    // steps out and is pulled back again.
    EXPECT_EQ(node.Update(), -1);
    EXPECT_EQ(node.x, 100.0f);
    // The previous position is the one before the step: 98 on the first clamped update, 100 from
    // then on.
    EXPECT_EQ(node.prevX, 100.0f - (i == 0 ? 2.0f : 0.0f));
    EXPECT_TRUE(node.IsMoving());
  }
}

TEST(MovableNode, BoundsClampThePointOrTheBox) {
  struct Case {
    const char* name;
    bool box;
    float x, y;
    float outX, outY;
    int result;
  } cases[] = {
      {"PointLeft", false, -5, 50, 0, 50, -1},     {"PointInside", false, 50, 50, 50, 50, 0},
      {"PointRight", false, 101, 50, 100, 50, -1}, {"PointTopAndLeft", false, -1, -1, 0, 0, -1},
      {"PointBottom", false, 50, 130, 50, 100, -1}, {"BoxLeft", true, 5, 50, 8, 50, -1},
      {"BoxRight", true, 95, 50, 92, 50, -1},        {"BoxTop", true, 50, 10, 50, 16, -1},
      {"BoxBottom", true, 50, 99, 50, 96, -1},       {"BoxCornerBoth", true, 0, 0, 8, 16, -1},
      {"BoxInside", true, 50, 50, 50, 50, 0},
  };
  for (const auto& c : cases) {
    cMovableNode node;
    node.SetBounds(0, 0, 100, 100);
    // With a box it is the edges that must stay inside, so x is held to 0 + 8 .. 100 - 8 and y to
    // 0 + 16 .. 100 - 4. The node is not moving here: Update clamps a standing node too.
    if (c.box) node.SetBox(-8, -16, 8, 4);
    node.SetPos(c.x, c.y);
    EXPECT_EQ(node.Update(), c.result) << c.name;
    EXPECT_EQ(node.x, c.outX) << c.name;
    EXPECT_EQ(node.y, c.outY) << c.name;
  }
}

TEST(MovableNode, PositionSettersStopOrKeepTheMove) {
  cMovableNode node;
  node.MoveByVec({10, 0}, 10);
  node.Translate({0, 5});
  EXPECT_TRUE(node.IsMoving());
  EXPECT_EQ(node.y, 5.0f);
  node.SetX(3, false);
  EXPECT_TRUE(node.IsMoving());
  // The second argument says whether to stop. Stopping also makes the current position the target,
  // so targetX drops the old goal of 10 and becomes 3.
  node.SetY(7, true);
  EXPECT_FALSE(node.IsMoving());
  EXPECT_EQ(node.targetX, 3.0f);
  EXPECT_EQ(node.targetY, 7.0f);
  EXPECT_EQ(node.prevY, 5.0f);
  node.MoveForever({1, 1});
  // This is a jump, not a timed move: 4 along (0, 1) takes y from 7 to 11 at once and ends the
  // endless move.
  node.MoveAlong({0, 1}, 4);
  EXPECT_FALSE(node.IsMoving());
  EXPECT_EQ(node.y, 11.0f);
  EXPECT_EQ(node.targetY, 11.0f);
  node.SetPosVec({1, 2});
  EXPECT_EQ(node.prevX, 3.0f);
  EXPECT_EQ(node.targetX, 1.0f);
  node.SetBounds(0, 0, 1, 1);
  node.Reset();
  EXPECT_FALSE(node.boundsOn);
  EXPECT_EQ(node.x, 0.0f);
}

TEST(MovableNode, OtherNegativeCountsMoveForeverToo) {
  cMovableNode node;
  // The vector is still divided by the count, so 4 / -4 turns the direction round. The count
  // itself is never run down and stays at -4.
  node.MoveByVec({4, 0}, -4);  // velocity -1 per frame, no end
  for (int i = 0; i < 10; ++i) node.Update();
  EXPECT_EQ(node.x, -10.0f);
  EXPECT_EQ(node.framesLeft, -4);
}

TEST(MovableNode, CopyFromTakesOverAMoveThatGoesOnFromThere) {
  cMovableNode source;
  source.SetPos(3, 4);
  source.SetBounds(0, 0, 100, 100);
  source.SetBox(-2, -2, 2, 2);
  source.MoveByVec({8, 0}, 4);
  source.Update();
  cMovableNode copy;
  copy.SetBox(-9, -9, 9, 9);
  // Replaces the copy's own box as well as position, bounds and the move under way: one of four
  // steps of 2 is done, so x is 5 with 3 frames left to reach 11.
  copy.CopyFrom(source);
  EXPECT_EQ(copy.x, 5.0f);
  EXPECT_EQ(copy.prevX, 3.0f);
  EXPECT_EQ(copy.targetX, 11.0f);
  EXPECT_EQ(copy.framesLeft, 3);
  EXPECT_TRUE(copy.boundsOn);
  EXPECT_EQ(copy.bounds.right, 100.0f);
  EXPECT_EQ(copy.box.left, -2.0f);
  // Both nodes go on alike from here.
  EXPECT_EQ(Xs(copy, 3), Xs(source, 3));
  copy.CopyFrom(copy);
  EXPECT_EQ(copy.x, 11.0f);
}

}  // namespace
