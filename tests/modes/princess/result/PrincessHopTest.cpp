// Tests of the hop the result's princess makes: up and down under gravity, the landing and its rest, the next leap, and the cell shown in the air and on the ground.
#include <gtest/gtest.h>

#include <algorithm>

#include "modes/princess/sets/CPrincessEffectSet.h"
#include "modes/princess/ui/PrincessWindowNodes.h"

namespace {

TEST(PrincessHopTest, SheLeapsLandsRestsSixtyFramesAndLeapsAgainLower) {
  PrincessEffect hop;
  hop.height = 0.0f;
  hop.fallSpeed = -10.0f;
  hop.life = 0;
  // From -10 gaining 0.5 a frame she is back on the ground on the 41st frame.
  int airborne = 0;
  float highest = 0.0f;
  while (hop.life == 0 && airborne < 100) {
    EXPECT_FALSE(BounceCallback(nullptr, &hop)) << "the hop never ends";
    ++airborne;
    highest = std::min(highest, hop.height);
    if (hop.life == 0) {
      EXPECT_LT(hop.height, 0.0f);
      EXPECT_FLOAT_EQ(hop.src.x, 0.0f) << "the airborne cell";
    }
    EXPECT_FLOAT_EQ(hop.y, kPrincessHopGround + hop.height);
  }
  EXPECT_EQ(airborne, 41);
  EXPECT_FLOAT_EQ(highest, -105.0f);
  EXPECT_FLOAT_EQ(hop.height, 0.0f);
  EXPECT_EQ(hop.life, 60);
  EXPECT_FLOAT_EQ(hop.fallSpeed, -8.0f);
  EXPECT_FLOAT_EQ(hop.src.x, 64.0f) << "the cell on the ground";
  // The rest: nothing moves until it is over.
  for (int frame = 0; frame < 60; ++frame) BounceCallback(nullptr, &hop);
  EXPECT_EQ(hop.life, 0);
  EXPECT_FLOAT_EQ(hop.height, 0.0f);
  BounceCallback(nullptr, &hop);
  EXPECT_FLOAT_EQ(hop.height, -8.0f) << "the next leap starts at -8";
  EXPECT_FALSE(BounceCallback(nullptr, nullptr)) << "no record: nothing";
}

}  // namespace
