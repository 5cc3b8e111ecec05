// The point pick-ups: how a value splits into pick-ups, the hop, homing in on the commander and collection.
#include <gtest/gtest.h>

#include <vector>

#include "tests/modes/evillord/summon/SatanSummonFixture.h"

namespace satansummontest {
namespace {

// Drops point values on the battle and follows the pick-ups through the table battle_->pickups,
// from the split through the hop to collection by the commander. Tests of the split, the hop
// targets and the drawing need no commander; those of homing and collection call StartAt first,
// then run summon steps to advance the pick-ups. Collected values add up in
// summon.collectedPoints, and a collected entry becomes inactive and free for reuse.
class SatanPickupsTest : public SatanSummonFixture {
 protected:
  SatanPickupsTest() { UseDefaultData(); }

  // Lists the values in table order, so a comparison checks the order of the split as well as the
  // amounts.
  std::vector<int32_t> ActiveValues() const {
    std::vector<int32_t> values;
    for (const PickupSprite& p : battle_->pickups) {
      if (p.active != 0) values.push_back(p.value);
    }
    return values;
  }
};

TEST_F(SatanPickupsTest, AValueSplitsIntoThousandsHundredsAndTens) {
  struct Case {
    int32_t value;
    std::vector<int32_t> pickups;
  };
  const Case cases[] = {
      {1234, {1000, 100, 100, 10, 10, 10}},  // the 4 is lost
      {2000, {1000, 1000}},
      {90, {10, 10, 10, 10, 10, 10, 10, 10, 10}},
      {9, {}},
      {0, {}},
      {-500, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    // The cases share one battle, so the last case's pick-ups must go or ActiveValues would count
    // them too.
    for (PickupSprite& p : battle_->pickups) p.active = 0;
    battle_->DropPickups(c.value, 100, 100);
    EXPECT_EQ(ActiveValues(), c.pickups);
  }
}

TEST_F(SatanPickupsTest, PickupsHopOutAroundTheDropAndTheFirstStaysOnIt) {
  battle_->pickups[1].active = 1;  // a pick-up already lying there is passed over
  battle_->pickups[1].value = 7;
  battle_->DropPickups(1234, 100, 100);
  const PickupSprite& first = battle_->pickups[0];
  EXPECT_EQ(first.hop, 30);
  EXPECT_EQ(first.age, 0);
  EXPECT_FLOAT_EQ(first.node.targetX, 100.0f);
  EXPECT_FLOAT_EQ(first.node.targetY, 100.0f);
  EXPECT_EQ(battle_->pickups[1].value, 7);
  // 1234 makes six pick-ups: the first takes entry 0 and the other five entries 2 to 6, round the
  // occupied entry 1.
  for (int i = 2; i <= 6; ++i) {
    const PickupSprite& p = battle_->pickups[i];
    EXPECT_EQ(p.active, 1);
    EXPECT_EQ(p.node.framesLeft, 30);
    EXPECT_GE(p.node.targetX, 100 - 32);
    EXPECT_LT(p.node.targetX, 100 + 32);
    EXPECT_GE(p.node.targetY, 100 - 32);
    EXPECT_LT(p.node.targetY, 100 + 32);
  }
}

TEST_F(SatanPickupsTest, AFullTableDropsTheRest) {
  for (int i = 0; i < CSatanBattle::kPickups - 2; ++i) battle_->pickups[i].active = 1;
  battle_->DropPickups(1234, 100, 100);
  // Two entries are free, so the 1000 and one 100 fit; the other 100 and the three tens are lost.
  EXPECT_EQ(battle_->pickups[CSatanBattle::kPickups - 2].value, 1000);
  EXPECT_EQ(battle_->pickups[CSatanBattle::kPickups - 1].value, 100);
}

TEST_F(SatanPickupsTest, PickupsAreCollectedAfterTheirHopEvenWhileTheInputIsLocked) {
  StartAt(200, 200);
  battle_->DropPickups(1234, 200, 200);
  battle_->summon.inputLock = 100;
  for (int frame = 0; frame < 30; ++frame) ASSERT_TRUE(Step());
  EXPECT_EQ(battle_->summon.collectedPoints, 0);  // still hopping
  EXPECT_EQ(battle_->pickups[0].age, 30);
  for (int frame = 0; frame < 30; ++frame) ASSERT_TRUE(Step());
  EXPECT_EQ(battle_->summon.collectedPoints, 1230);
  EXPECT_TRUE(ActiveValues().empty());
  // The lock still holds after 60 steps, which shows that collection did not wait for it to run
  // out.
  EXPECT_GT(battle_->summon.inputLock, 0);
}

TEST_F(SatanPickupsTest, OnlyPickupsWithinTheRangeHomeIn) {
  StartAt(200, 200);  // level 0: range 100
  // Two single drops are used because the first pick-up of a drop stays exactly on its point. That
  // fixes the distances at 90 and 110, either side of the range of 100.
  battle_->DropPickups(10, 290, 200);
  battle_->DropPickups(10, 310, 200);
  for (int frame = 0; frame < 31; ++frame) ASSERT_TRUE(Step());
  const PickupSprite& near = battle_->pickups[0];
  const PickupSprite& far = battle_->pickups[1];
  EXPECT_FLOAT_EQ(near.node.targetX, 200.0f);
  // The hop takes 30 steps; step 31 aims the near one at the commander with a 20-frame move.
  EXPECT_EQ(near.node.framesLeft, 20);
  EXPECT_FLOAT_EQ(far.node.targetX, 310.0f);
  EXPECT_FALSE(far.node.IsMoving());
  for (int frame = 0; frame < 60; ++frame) ASSERT_TRUE(Step());
  EXPECT_EQ(near.active, 0);
  EXPECT_EQ(far.active, 1);
  EXPECT_EQ(battle_->summon.collectedPoints, 10);
}

TEST_F(SatanPickupsTest, DrawingQueuesAShadowOnlyWhileAPickupHops) {
  battle_->DropPickups(1100, 100, 100);
  battle_->pickups[1].hop = 0;
  const int before = graphics_.QuadCount();
  battle_->DrawPickups();
  // Two pick-ups give two sprites, and only entry 0 is still hopping, so one shadow makes three
  // quads.
  EXPECT_EQ(graphics_.QuadCount() - before, 3);
}

}  // namespace
}  // namespace satansummontest
