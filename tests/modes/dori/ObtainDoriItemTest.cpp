// Tests of the item gain rule: bag items to the pocket, equipment and rides obtained and put on, gold and repeats.
#include "modes/dori/ObtainDoriItem.h"

#include <gtest/gtest.h>

#include "tests/modes/dori/DoriTestSupport.h"
#include "world/chars/CCharDori.h"

namespace {

using doritest::Item;

class ObtainTest : public doritest::DoriFixture {
 protected:
  ObtainTest() {
    // Index 0 a bag item, 1 a head piece, 2 a ride, 3 a key item, 4 another bag item.
    LoadItems({Item(0, 1, 30), Item(1, 2, 100), Item(2, 7, 50, 3), Item(3, 8, 0), Item(4, 9, 10)});
    hero_ = std::make_unique<CCharDoriPlayer>(&items_, 0);
  }
  bool Owned(int item) const { return global_->eventFlags->Test(kItemObtainedFlagBase + item); }

  std::unique_ptr<CCharDoriPlayer> hero_;
};

TEST_F(ObtainTest, EachKindEndsWithItsResult) {
  struct Case {
    int item;
    int32_t gold;
    int result;
    int32_t goldAfter;
  } cases[] = {
      {0, 100, kObtainPocketed, 70},  // into the first pocket entry
      {0, 100, kObtainHeld, 70},      // held already: the price is paid all the same
      {1, 100, kObtainEquipped, 0},
      {1, 100, kObtainOwned, 100},  // obtained before: nothing paid
      {2, 60, kObtainRide, 10},
      {3, 5, kObtainFlagged, 5},
      {4, 9, kObtainNoGold, 9},
  };
  for (const Case& c : cases) {
    int32_t gold = c.gold;
    EXPECT_EQ(ObtainDoriItem(&gold, &items_, c.item, hero_.get()), c.result) << "item " << c.item;
    EXPECT_EQ(gold, c.goldAfter) << "item " << c.item;
  }
  EXPECT_EQ(hero_->GetPocketItem(0)->id, 0);
  EXPECT_TRUE(Owned(1));
  EXPECT_TRUE(Owned(2));
  EXPECT_TRUE(Owned(3));
  EXPECT_EQ(hero_->GetPart(kPartHead)->item, 1);
  EXPECT_EQ(hero_->GetPart(kPartRide)->item, 2);
}

TEST_F(ObtainTest, WithoutACounterItemsAreFreeAndShortGoldChangesNothing) {
  EXPECT_EQ(ObtainDoriItem(nullptr, &items_, 4, hero_.get()), kObtainPocketed);
  EXPECT_EQ(hero_->GetPocketItem(0)->id, 4);
  // A new bag item replaces the first entry.
  EXPECT_EQ(ObtainDoriItem(nullptr, &items_, 0, hero_.get()), kObtainPocketed);
  EXPECT_EQ(hero_->GetPocketItem(0)->id, 0);

  int32_t gold = 99;
  EXPECT_EQ(ObtainDoriItem(&gold, &items_, 1, hero_.get()), kObtainNoGold);
  EXPECT_EQ(gold, 99);
  EXPECT_FALSE(Owned(1));
  EXPECT_NE(hero_->GetPart(kPartHead)->item, 1);
}

TEST_F(ObtainTest, ItemsOutsideTheTableOrTheFlagsAreRefused) {
  int32_t gold = 1000;
  EXPECT_EQ(ObtainDoriItem(&gold, &items_, 5, hero_.get()), kObtainNoSuchItem);
  EXPECT_EQ(ObtainDoriItem(&gold, &items_, -1, hero_.get()), kObtainNoSuchItem);
  EXPECT_EQ(ObtainDoriItem(&gold, nullptr, 0, hero_.get()), kObtainNoSuchItem);
  EXPECT_EQ(gold, 1000);

  // Item 520 would need flag 720, one past the flag set.
  std::vector<DoriItemRow> rows;
  for (int i = 0; i <= 520; ++i) rows.push_back(Item(i, 8, 1));
  LoadItems(rows);
  EXPECT_EQ(ObtainDoriItem(&gold, &items_, 520, hero_.get()), kObtainNoSuchItem);
  EXPECT_EQ(gold, 1000);
  EXPECT_EQ(ObtainDoriItem(&gold, &items_, 519, hero_.get()), kObtainFlagged);
  EXPECT_EQ(gold, 999);
}

}  // namespace
