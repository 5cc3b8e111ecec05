// What the hero's menus show and take: item comparisons, the status window hooks, the portrait and the network command queue.
#include <gtest/gtest.h>

#include "tests/world/chars/DoriTestSupport.h"

namespace {

using doritest::DoriTest;

class DoriMenuTest : public DoriTest {
 protected:
  // The cast holds only while the table's rows have the layout of DoriItemRow; nothing here checks
  // it.
  const DoriItemRow* Item(int i) { return reinterpret_cast<const DoriItemRow*>(items_.GetData(i)); }
};

TEST_F(DoriMenuTest, ComparisonAgainstAStrongerWeapon) {
  CCharDori* hero = Make();
  hero->SetEquip(kPartRightHand, 34);  // FlameSword: ATK 15, WEIGHT 7
  DoriCompareResult result;
  hero->CompareShopItem(Item(33), &result);  // IronSword: ATK 12, WEIGHT 6, attribute 0
  EXPECT_EQ(result.itemId, 33);
  // Differences are the offered item minus the worn one: ATK 12 - 15 = -3 and WEIGHT 6 - 7 = -1.
  // The overall diff repeats the ATK difference for a weapon.
  EXPECT_EQ(result.diffs[kStatAtk], -3);
  EXPECT_EQ(result.diff, -3);
  EXPECT_NE(result.flags & DoriCompare::kAtkDown, 0u);
  EXPECT_NE(result.flags & DoriCompare::kWeightDown, 0u);
  EXPECT_NE(result.flags & DoriCompare::kDefSame, 0u);
  EXPECT_NE(result.flags & DoriCompare::kMaxHpSame, 0u);
  EXPECT_NE(result.flags & DoriCompare::kAttributeFirst, 0u);

  DoriCompareResult flame;
  hero->SetEquip(kPartRightHand, -1);
  hero->CompareEquipSummary(Item(34), &flame);
  // Item -1 puts the default weapon back on rather than leaving the hand empty, so 13 is ATK 15
  // less the default's 2.
  EXPECT_EQ(flame.diff, 13);
  EXPECT_NE(flame.flags & DoriCompare::kAtkUp, 0u);
  // The attribute number shifts the first attribute flag: 0 for the IronSword leaves it in place,
  // 1 for the FlameSword moves it up one bit.
  EXPECT_NE(flame.flags & (DoriCompare::kAttributeFirst << 1), 0u);

  DoriCompareResult herb;
  hero->CompareEquipSummary(Item(1), &herb);  // no equipment: only the id
  EXPECT_EQ(herb.itemId, 1);
  EXPECT_EQ(herb.flags, 0u);
}

TEST_F(DoriMenuTest, ClassicComparisonTakesOneStatAndTheSpeedClass) {
  SetLookFlag(true);
  CCharDori* hero = Make();
  hero->CalcStatus();  // SPEED 11, WEIGHT 13
  DoriCompareResult result;
  hero->CompareEquipSummary(Item(97), &result);  // IronHelm: DEF 5 against 1, WEIGHT 3 against 0
  EXPECT_EQ(result.diff, 4);
  // An exact match on the low 15 bits shows that no second stat is reported: the helmet's greater
  // weight sets no flag, unlike in the comparison above.
  EXPECT_EQ(result.flags & 0x7FFFu, DoriCompare::kDefUp);
  // 11 + 0 + 0 - 3 - 13 - 0 = -5: above -6, the middle class.
  EXPECT_NE(result.flags & DoriCompare::kClassMiddle, 0u);
  DoriCompareResult boots;
  hero->CompareEquipSummary(Item(162), &boots);  // WingBoots: SPEED 6 against 1, WEIGHT 1
  EXPECT_EQ(boots.diff, 5);
  EXPECT_NE(boots.flags & DoriCompare::kSpeedUp, 0u);
  EXPECT_NE(boots.flags & DoriCompare::kClassMiddle, 0u);  // 11 + 6 - 1 - 13 - 1 = 2
}

TEST_F(DoriMenuTest, CommandQueueKeepsOrderAndIsBounded) {
  CCharDori* hero = Make();
  DoriNetCommand out;
  // A stale value, to prove that a pop from an empty queue clears the caller's command as well as
  // returning false.
  out.words[0] = 99;
  EXPECT_FALSE(hero->PopNetCommand(&out));
  EXPECT_EQ(out.words[0], 0);

  for (int i = 0; i < CCharDori::kNetQueueCapacity; ++i) {
    DoriNetCommand command;
    command.words[0] = i;
    // The last checked word gets a value of its own, so a command that is only partly copied is
    // noticed.
    command.words[6] = -i;
    ASSERT_EQ(hero->PushNetCommand(command), 0) << i;
  }
  DoriNetCommand extra;
  // A full queue refuses the new command; the loop below then finds 0 first, so no old entry was
  // overwritten to make room.
  EXPECT_EQ(hero->PushNetCommand(extra), -1);  // a peer cannot grow the queue without end
  EXPECT_EQ(hero->NetCommandCount(), CCharDori::kNetQueueCapacity);
  for (int i = 0; i < CCharDori::kNetQueueCapacity; ++i) {
    ASSERT_TRUE(hero->PopNetCommand(&out));
    EXPECT_EQ(out.words[0], i);
    EXPECT_EQ(out.words[6], -i);
  }
  EXPECT_FALSE(hero->PopNetCommand(&out));
}

// The hero makes its windows through the factory and the test never holds one, so the counters are
// static. They are not set back to 0, and another test that opens windows has to count from their
// current values.
class FakeWindow : public DoriStatusWindowPort {
 public:
  static inline int opened = 0;
  static inline int closed = 0;
  void Open(CCharDori*, int, CCscvTable*) override { ++opened; }
  void Close() override { ++closed; }
};
DoriStatusWindowPort* MakeFakeWindow() { return new FakeWindow(); }

TEST_F(DoriMenuTest, StatusWindowSavesAndRestoresTheRootsHud) {
  InstallRoot();
  SetDoriStatusWindowFactory(&MakeFakeWindow);
  CCharDori* hero = Make();
  // Both start at 1 so that the 0 written on opening can be told from the saved value.
  root_->state.hud = 1;
  root_->state.control = 1;
  hero->OpenStatusWindow(0);
  EXPECT_EQ(FakeWindow::opened, 1);
  EXPECT_EQ(root_->state.questState, 16);
  EXPECT_EQ(root_->state.hud, 0);
  EXPECT_EQ(root_->state.control, 0);
  EXPECT_EQ(root_->clears, 1);
  // Opening again closes the first window. Control must still return to 1 at the end, so the
  // second opening may not save the 0 written by the first as the value to restore.
  hero->OpenStatusWindow(0);  // an open window is replaced
  EXPECT_EQ(FakeWindow::closed, 1);
  hero->CloseStatusWindow();
  EXPECT_EQ(FakeWindow::closed, 2);
  EXPECT_EQ(hero->statusWindow, nullptr);
  EXPECT_EQ(root_->state.questState, 18);
  EXPECT_EQ(root_->state.control, 1);
  // The factory is set outside the hero and would otherwise still hand FakeWindow to later tests.
  SetDoriStatusWindowFactory(nullptr);
}

TEST_F(DoriMenuTest, PortraitByLook) {
  CCharDori* hero = Make();
  Vec2 point;
  // The position comes back through the pointer; the return value is a separate number. The look
  // flag moves the point from (40, 388) to (32, 172), and the flag is read on each call, not when
  // the hero is made.
  EXPECT_EQ(hero->GetPortrait(&point, 2), -260);
  EXPECT_EQ(point.x, 40.0f);
  EXPECT_EQ(point.y, 388.0f);
  SetLookFlag(true);
  hero->GetPortrait(&point, 2);
  EXPECT_EQ(point.x, 32.0f);
  EXPECT_EQ(point.y, 172.0f);
}

TEST_F(DoriMenuTest, TimeOutLabelDependsOnTheTile) {
  CCharDori* hero = Make();
  hero->StartLowTimeEvent();  // outside the quest: nothing to start
  InstallRoot();
  hero->StartLowTimeEvent();
  // One entry for two calls: the call made before InstallRoot() was dropped, not kept until a root
  // existed.
  EXPECT_EQ(Started(), std::vector<std::string>{"MIGURUMI_HAG"});
}

}  // namespace
