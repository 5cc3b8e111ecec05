// Tests of the item gain rule: bag items to the pocket, equipment and rides obtained and put on, gold and repeats.
#include "modes/dori/ObtainDoriItem.h"

#include <gtest/gtest.h>

#include "runtime/Global.h"
#include "tests/modes/dori/DoriTestSupport.h"
#include "tests/modes/dori/root/QuestStatsFake.h"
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

TEST_F(ObtainTest, TheResultFollowsKindCounterOwnedFlagAndHand) {
  constexpr int32_t kNoCounter = -1;
  struct Case {
    int32_t kind;
    int32_t counter;  // kNoCounter: free
    bool owned;       // the obtained flag set before
    bool inHand;      // the hand holds this item before
    int result;
    int32_t counterAfter;
    bool ownedAfter;
    bool inHandAfter;
  } cases[] = {
      {0, kNoCounter, false, false, kObtainFlagged, kNoCounter, true, false},
      {0, 50, false, false, kObtainFlagged, 10, true, false},
      {0, 39, false, false, kObtainNoGold, 39, false, false},
      {0, 50, true, false, kObtainOwned, 50, true, false},
      {8, 50, true, false, kObtainOwned, 50, true, false},
      {2, 50, false, false, kObtainEquipped, 10, true, false},
      {6, 50, true, false, kObtainOwned, 50, true, false},
      {7, kNoCounter, false, false, kObtainRide, kNoCounter, true, false},
      {1, 50, false, false, kObtainPocketed, 10, false, true},
      {1, 50, true, false, kObtainPocketed, 10, true, true},  // a hand item ignores the flag
      {10, 50, false, true, kObtainHeld, 10, false, true},     // held already: paid all the same
      {9, 39, false, true, kObtainNoGold, 39, false, true},
      {11, 50, false, false, kObtainFlagged, 10, true, false},  // a kind with nothing more to it
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "kind " << c.kind << " counter " << c.counter << " owned " << c.owned
                                      << " in hand " << c.inHand);
    LoadItems({Item(0, 0, 0), Item(1, c.kind, 40)});
    hero_ = std::make_unique<CCharDoriPlayer>(&items_, 0);
    global_->eventFlags->Set(kItemObtainedFlagBase + 1, c.owned ? 1 : 0);
    if (c.inHand) hero_->SetHeldItemByIndex(0, 1);
    int32_t counter = c.counter;
    EXPECT_EQ(ObtainDoriItem(c.counter == kNoCounter ? nullptr : &counter, &items_, 1, hero_.get()), c.result);
    EXPECT_EQ(counter, c.counterAfter);
    EXPECT_EQ(Owned(1), c.ownedAfter);
    const DoriItemRow* held = hero_->GetHeldItem(0);
    EXPECT_EQ(held != nullptr && held->id == 1, c.inHandAfter);
  }
}

TEST_F(ObtainTest, KeyItemsAndTheGhostHandItemRecordTheirEventsAndWhatWasEverObtained) {
  questtest::QuestServicesFake services;
  std::vector<DoriItemRow> rows;
  for (int i = 0; i < 256; ++i) rows.push_back(Item(i, 0, 0));
  rows[19] = Item(19, 10, 0);
  for (int i : {240, 248, 255}) rows[i] = Item(i, 8, 0);
  LoadItems(rows);

  EXPECT_EQ(ObtainDoriItem(nullptr, &items_, 19, hero_.get()), kObtainPocketed);
  EXPECT_EQ(ObtainDoriItem(nullptr, &items_, 240, hero_.get()), kObtainFlagged);
  EXPECT_EQ(ObtainDoriItem(nullptr, &items_, 248, hero_.get()), kObtainFlagged);  // no event of its own
  EXPECT_EQ(ObtainDoriItem(nullptr, &items_, 255, hero_.get()), kObtainFlagged);
  EXPECT_EQ(ObtainDoriItem(nullptr, &items_, 240, hero_.get()), kObtainOwned);  // a second time records nothing
  const std::vector<std::pair<int32_t, int>> expected = {{0, 28}, {0, 15}, {0, 8}};
  EXPECT_EQ(services.events, expected);

  // The hero quest keeps every item ever obtained; the special stages do not.
  EXPECT_TRUE(global_->stageFlags.Test(kItemObtainedFlagBase + 240));
  EXPECT_TRUE(global_->stageFlags.Test(kItemObtainedFlagBase + 248));
  EXPECT_FALSE(global_->stageFlags.Test(kItemObtainedFlagBase + 19));  // hand items are no possession
  global_->SetGameMode(Global::kModeEvilLord);
  EXPECT_EQ(ObtainDoriItem(nullptr, &items_, 5, hero_.get()), kObtainFlagged);
  EXPECT_TRUE(Owned(5));
  EXPECT_FALSE(global_->stageFlags.Test(kItemObtainedFlagBase + 5));
}

}  // namespace
