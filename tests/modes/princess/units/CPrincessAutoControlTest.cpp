// The princess objects' straight walk: its steps, its snap onto the target and what a walk to where the object already stands leaves.
#include <gtest/gtest.h>

#include <limits>

#include "modes/princess/sprites/CPrincessAutoControl.h"

namespace {

TEST(PrincessAutoControlTest, WalksAtItsSpeedAndSnapsOntoTheTarget) {
  const struct {
    const char* name;
    Vec2 target;
    float speed;
    int steps;      // until arrival
    float firstX;   // after the first step
    Vec2 stepVector;
  } cases[] = {
      {"TwoTwoThenSnap", {5, 0}, 2.0f, 3, 2.0f, {2, 0}},
      {"ExactMultiple", {0, -6}, 3.0f, 2, 0.0f, {0, -3}},
      // The step keeps the full speed, as a velocity copied from it must.
      {"OvershootingSpeedArrivesAtOnce", {3, 4}, 10.0f, 1, 3.0f, {6, 8}},
      // A speed that could never arrive covers the distance in one step.
      {"ZeroSpeed", {3, 4}, 0.0f, 1, 3.0f, {3, 4}},
      {"NegativeSpeed", {3, 4}, -1.0f, 1, 3.0f, {3, 4}},
      {"NotANumber", {3, 4}, std::numeric_limits<float>::quiet_NaN(), 1, 3.0f, {3, 4}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CPrincessAutoControl mover;
    Vec2 p;
    mover.Start(c.target, p, c.speed);
    EXPECT_TRUE(mover.IsMoving());
    EXPECT_FLOAT_EQ(mover.StepVector().x, c.stepVector.x);
    EXPECT_FLOAT_EQ(mover.StepVector().y, c.stepVector.y);
    int steps = 1;
    bool arrived = mover.Step(&p);
    EXPECT_FLOAT_EQ(p.x, c.firstX);
    while (!arrived && steps < 100) {
      arrived = mover.Step(&p);
      ++steps;
    }
    EXPECT_EQ(steps, c.steps);
    EXPECT_EQ(p.x, c.target.x);
    EXPECT_EQ(p.y, c.target.y);
    EXPECT_FALSE(mover.IsMoving());
    EXPECT_EQ(mover.Remaining(), 0.0f);
  }
}

TEST(PrincessAutoControlTest, AWalkToWhereItStandsStaysIdleAndKeepsTheLastStep) {
  CPrincessAutoControl mover;
  Vec2 p;
  mover.Start({0, 8}, p, 2.0f);
  mover.Step(&p);
  mover.Start({7, 7}, {7, 7}, 9.0f);
  EXPECT_FALSE(mover.IsMoving());
  EXPECT_FLOAT_EQ(mover.Speed(), 2.0f);
  EXPECT_FLOAT_EQ(mover.StepVector().y, 2.0f);
  EXPECT_EQ(mover.Target().x, 7.0f);
  // An idle walk leaves the position alone.
  Vec2 q{1, 1};
  EXPECT_TRUE(mover.Step(&q));
  EXPECT_EQ(q.x, 1.0f);
  EXPECT_EQ(q.y, 1.0f);
}

}  // namespace
