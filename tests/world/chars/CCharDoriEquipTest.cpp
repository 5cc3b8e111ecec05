// The hero's equipment parts, best-item choice, stage record, pocket, gold labels and the owned-item lists on the sample item table.
#include <gtest/gtest.h>

#include <cstring>

#include "runtime/save/StageRecord.h"
#include "tests/world/chars/DoriTestSupport.h"

namespace {

using doritest::DoriTest;

// Adds nothing to DoriTest; the subclass only gives these tests a suite name of their own. Make()
// works without a root, and a test that needs quest behaviour or started labels calls
// InstallRoot() itself.
class DoriEquipTest : public DoriTest {};

// The hook can report to the test only through a global. -1 stands for "not called" and has to be
// set again before use, because the value outlives a test.
int g_unlocked = -1;
void RecordUnlock(int id) { g_unlocked = id; }

TEST_F(DoriEquipTest, NewHeroWearsTheDefaultParts) {
  CCharDori* hero = Make();
  // Indexed by part number. The later tests fall back to the same rows: 127 for the head, 191 for
  // the feet, 95 for the right hand.
  const int32_t defaults[] = {127, 159, 191, 95, 223};
  for (int part = 0; part < kWornParts; ++part) EXPECT_EQ(hero->GetPart(part)->item, defaults[part]) << part;
  EXPECT_STREQ(hero->GetEquipRecord(kPartHead)->name, "Bandana");
  // The ride is the one part without a default, so an empty ride is item -1 with a placeholder
  // name.
  EXPECT_EQ(hero->parts[kPartRide].item, -1);
  EXPECT_STREQ(hero->parts[kPartRide].name, "なし");
  // Part 6 is past the last part; the getters answer null and -1 instead of reading beyond the
  // array.
  EXPECT_EQ(hero->GetPart(6), nullptr);
  EXPECT_EQ(hero->GetEquipEffect(6), -1);
  EXPECT_STREQ(hero->GetName(), "<YUSHA_NAME>");
  EXPECT_STREQ(hero->Name(), "CCharDori");
  EXPECT_EQ(hero->gold, 100);
  EXPECT_EQ(hero->passMask, 0x51FCu);
  EXPECT_EQ(hero->drawSlot, -1);
}

TEST_F(DoriEquipTest, SetEquipTakesEquipmentRowsOnly) {
  CCharDori* hero = Make();
  struct Case {
    int part;
    int32_t item;
    bool result;
    int32_t itemAfter;
  };
  // The rows run in order on one hero, so itemAfter also depends on the rows before. The refused
  // herb leaves the 127 set by the -1 row, and -2 leaves the 224 set just above it. Reordering the
  // rows changes the expected values.
  const Case cases[] = {
      {kPartHead, 97, true, 97},         // IronHelm
      {kPartHead, -1, true, 127},        // the default
      {kPartHead, 1, false, 127},        // a herb is no equipment
      {kPartHead, 999, false, 127},      // outside the table
      {kPartRightHand, 160, true, 160},  // the kind need not match the part
      {kPartRide, 224, true, 224},
      {kPartRide, -2, true, 224},        // other negatives change nothing
      {kPartRide, -1, true, -1},
      {7, 97, false, -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(hero->SetEquip(c.part, c.item), c.result) << c.part << " " << c.item;
    // Part 7 is a refused case and would index past parts, so only its return value is checked.
    if (c.part < kPartCount) {
      EXPECT_EQ(hero->parts[c.part].item, c.itemAfter) << c.part << " " << c.item;
    }
  }
  EXPECT_STREQ(hero->parts[kPartRide].name, "なし");
  EXPECT_EQ(hero->parts[kPartRide].look, 0);
}

// EquipItem takes no part and derives it from the row's kind, while SetEquip puts any equipment
// row into the part it is given. A kind that belongs to no part, or a negative number, is refused.
TEST_F(DoriEquipTest, EquipItemGoesToThePartOfItsKind) {
  CCharDori* hero = Make();
  EXPECT_TRUE(hero->EquipItem(224));  // Horse, kind 7
  EXPECT_EQ(hero->parts[kPartRide].item, 224);
  // GetEquipItem does not give the item number here: the ride is row 224, yet the answer is
  // 0x51FC, the value a new hero has in passMask.
  EXPECT_EQ(hero->GetEquipItem(kPartRide), 0x51FC);
  EXPECT_FALSE(hero->EquipItem(1));  // Herb, kind 1
  EXPECT_FALSE(hero->EquipItem(-5));

  EXPECT_NE(hero->SetEquipByName(kPartRightHand, "IronSword"), nullptr);
  EXPECT_EQ(hero->parts[kPartRightHand].item, 33);
  EXPECT_EQ(hero->parts[kPartRightHand].look, 2);
  // A failed lookup is not a no-op. It returns null, but the IronSword (33) is gone afterwards and
  // the right hand wears the default 95.
  EXPECT_EQ(hero->SetEquipByName(kPartRightHand, "NoSuchSword"), nullptr);
  EXPECT_EQ(hero->SetEquipByName(kPartRightHand, ""), nullptr);
  EXPECT_EQ(hero->parts[kPartRightHand].item, 95);
}

TEST_F(DoriEquipTest, TheCrestCallsTheAchievementHook) {
  CCharDori* hero = Make();
  g_unlocked = -1;
  EXPECT_TRUE(hero->EquipItem(234));  // no hook installed: nothing happens
  CCharDori::SetAchievementHook(&RecordUnlock);
  // With the hook installed, ordinary equipment must stay silent; only the crest, row 234,
  // reports, and it reports 16 rather than its own row number.
  EXPECT_TRUE(hero->EquipItem(97));
  EXPECT_EQ(g_unlocked, -1);
  EXPECT_TRUE(hero->EquipItem(234));
  EXPECT_EQ(g_unlocked, 16);
  // The hook is static and outlives this hero, so it is removed here to keep later tests from
  // calling RecordUnlock.
  CCharDori::SetAchievementHook(nullptr);
}

TEST_F(DoriEquipTest, EquipBestPrefersTheLighterOfEqualBoots) {
  CCharDori* hero = Make();
  FlagSet owned;
  // An item counts as owned when the flag at 200 plus its row number is set, so row 160 is flag
  // 360.
  owned.Set(200 + 160, 1);  // LeatherBoots: SPEED 3, WEIGHT 2
  owned.Set(200 + 161, 1);  // IronBoots: SPEED 3, WEIGHT 5
  hero->EquipBest(&owned, kPartFoot, 4, 3);
  EXPECT_EQ(hero->parts[kPartFoot].item, 191);  // outside the quest: the default

  InstallRoot();
  hero->EquipBest(&owned, kPartFoot, 4, 3);
  EXPECT_EQ(hero->parts[kPartFoot].item, 160);
  owned.Set(200 + 162, 1);  // WingBoots: SPEED 6
  hero->EquipBest(&owned, kPartFoot, 4, 3);
  EXPECT_EQ(hero->parts[kPartFoot].item, 162);
  // With nothing owned the WingBoots come off again: EquipBest chooses from the flags alone and
  // does not keep what is already worn.
  FlagSet none;
  hero->EquipBest(&none, kPartFoot, 4, 3);
  EXPECT_EQ(hero->parts[kPartFoot].item, 191);
}

TEST_F(DoriEquipTest, StageRecordStoresAndRestoresTheEquipment) {
  InstallRoot();
  CCharDori* hero = Make();
  hero->SetEquip(kPartHead, 97);
  hero->SetEquip(kPartRightHand, 33);
  hero->SetEquip(kPartRide, 224);
  StageRecord record;
  hero->StoreStageEquipment(&record);
  EXPECT_EQ(record.equipmentMarker, -1);
  EXPECT_EQ(record.equipmentItems[kPartHead], 97);
  EXPECT_EQ(record.equipmentItems[kPartRide], 224);
  EXPECT_EQ(record.equipmentEnd, -1);

  // The helmet is owned in the record and stays; the sword is not and goes
  // back to what the record holds.
  record.eventFlags.Set(200 + 97, 1);
  // Flag 7 belongs to no item. It is set only in the record, so finding it in the game's flags
  // later shows that the rollback copied the event flags back.
  record.eventFlags.Set(7, 1);
  // Changed by hand from the stored 33, so that a sword taken from the record can be told from one
  // that was simply left on.
  record.equipmentItems[kPartRightHand] = 32;
  hero->SetPocketItemByIndex(0, 1);
  EXPECT_FALSE(hero->RollbackEquipment(&record, false, false));
  EXPECT_EQ(hero->parts[kPartHead].item, 97);
  EXPECT_EQ(hero->parts[kPartRightHand].item, 32);
  // The ride does not follow the sword's rule: the record still holds 224, but the rollback leaves
  // the part empty. The pocket is emptied as well.
  EXPECT_EQ(hero->parts[kPartRide].item, -1);
  EXPECT_EQ(hero->GetPocketItem(0), nullptr);
  EXPECT_TRUE(Flags().Test(7));

  // Forced with the best choice: the owned helmet wins its range, the
  // unowned sword gives way to the default.
  EXPECT_FALSE(hero->RestoreEquipment(&record, true, true));
  EXPECT_EQ(hero->parts[kPartHead].item, 97);
  EXPECT_EQ(hero->parts[kPartRightHand].item, 95);
  // The same call returned false while it changed the sword from 32 to 95, and returns true now
  // that nothing is left to change. A null record also gives true.
  EXPECT_TRUE(hero->RestoreEquipment(&record, true, true));
  EXPECT_TRUE(hero->RestoreEquipment(nullptr, true, true));
}

TEST_F(DoriEquipTest, PocketHoldsItemNumbersNotPointers) {
  CCharDori* hero = Make();
  // The held and pocket calls work on the same three slots. Each slot stores row + 1, which leaves
  // 0 free to mean empty.
  hero->SetHeldItemByIndex(0, 1);
  hero->SetPocketItemByName(1, "Potion");
  hero->SetPocketItemByIndex(2, 3);
  EXPECT_EQ(hero->base[kStatPocket], 2);  // item index + 1
  EXPECT_EQ(hero->attributes[kStatPocket + 1], 3);
  EXPECT_STREQ(hero->GetHeldItem(1)->name, "Potion");

  hero->InsertPocketItemByIndex(0, 4);  // the third falls off
  EXPECT_EQ(hero->GetPocketItem(0)->id, 4);
  EXPECT_EQ(hero->GetPocketItem(1)->id, 1);
  EXPECT_EQ(hero->GetPocketItem(2)->id, 2);

  // Taking an item closes the gap: 4, 1, 2 becomes 1, 2, empty.
  EXPECT_EQ(hero->TakeHeldItem(0)->id, 4);
  EXPECT_EQ(hero->GetPocketItem(0)->id, 1);
  EXPECT_EQ(hero->GetPocketItem(1)->id, 2);
  EXPECT_EQ(hero->base[kStatPocket + 2], 0);

  EXPECT_EQ(hero->SetPocketItemByIndex(0, 999), nullptr);  // outside the table: empty
  EXPECT_EQ(hero->base[kStatPocket], 0);
  hero->SetPocketItemByIndex(1, -1);
  EXPECT_EQ(hero->GetPocketItem(1), nullptr);
  EXPECT_EQ(hero->GetPocketItem(3), nullptr);
  EXPECT_EQ(hero->TakePocketItem(-1), nullptr);
  hero->base[kStatPocket] = 5000;  // a word from a damaged save finds no row
  EXPECT_EQ(hero->GetPocketItem(0), nullptr);
}

TEST_F(DoriEquipTest, GoldStartsALabelPerHundredReached) {
  InstallRoot();
  CCharDori* hero = Make();
  // Going from 180 to 430 reaches 200, 300 and 400, while 100 was already passed. The labels are
  // expected with the highest first.
  hero->SetGold(180);
  hero->AddGold(250);
  EXPECT_EQ(hero->GetGold(), 430);
  EXPECT_EQ(Started(), (std::vector<std::string>{"Gold400", "Gold300", "Gold200"}));
}

TEST_F(DoriEquipTest, GoldStaysWithinItsBounds) {
  InstallRoot();
  CCharDori* hero = Make();
  // SetGold jumps from 100 to 99900 without starting a label. Adding 500 would give 100400, which
  // is cut to 99999, and no further hundred lies between. A loss starts no label either and stops
  // at 0.
  hero->SetGold(99900);
  hero->AddGold(500);
  EXPECT_EQ(hero->GetGold(), 99999);
  EXPECT_TRUE(Started().empty());
  hero->AddGold(-200000);
  EXPECT_EQ(hero->GetGold(), 0);
  EXPECT_TRUE(Started().empty());
}

TEST_F(DoriEquipTest, OwnedListsFollowTheItemFlags) {
  CCharDori* hero = Make();
  Flags().Set(200 + 32, 1);
  Flags().Set(200 + 33, 1);
  Flags().Set(200 + 224, 1);  // rides are never listed
  // The sword must be worn before the lists are built, because the build puts the cursor on the
  // worn item: 33 is the second owned sword, hence cursor 1.
  hero->SetEquip(kPartRightHand, 33);
  EXPECT_EQ(hero->BuildOwnedLists(), 2);
  EXPECT_EQ(hero->GetOwnedCount(kPartRightHand), 2);
  EXPECT_EQ(hero->GetOwnedCount(kPartRide), 0);
  EXPECT_EQ(hero->listCursor[kPartRightHand], 1);

  // EquipFromList has no arguments; it equips the row under the cursor of selectedPart.
  hero->selectedPart = kPartRightHand;
  hero->listCursor[kPartRightHand] = 0;
  hero->EquipFromList();
  EXPECT_EQ(hero->parts[kPartRightHand].item, 32);

  hero->listAllItems = true;
  // With listAllItems the flags no longer matter: 5 worn parts with 4 pieces each plus the crest
  // make 21, and rides stay out.
  EXPECT_EQ(hero->BuildOwnedLists(), 21);  // four pieces per part and the crest
}

}  // namespace
