// The princess in the hero quest: her action set by flags 184-180, equipment taken without change, slow steps and her offsets.
#include <gtest/gtest.h>

#include "tests/world/chars/DoriTestSupport.h"
#include "world/chars/CCharPrincess.h"

namespace {

using doritest::DoriTest;

// The fixture adds nothing to DoriTest and only gives these tests their own suite name. Each test
// makes a fresh princess through Make; those that read events or started labels call InstallRoot
// first, because the root records them.
class PrincessTest : public DoriTest {};

TEST_F(PrincessTest, ActionSetByFlags) {
  InstallRoot();
  CCharPrincess* princess = Make<CCharPrincess>();
  princess->SetActionTable(nullptr);  // none set
  Flags().Set(184, 1);
  Flags().Set(182, 1);
  // With two flags set this call still runs one event, 1023, after the 1019 of the flagless call.
  princess->SetActionTable(nullptr);
  EXPECT_EQ(root_->eventsById, (std::vector<int32_t>{1019, 1023}));
}

TEST_F(PrincessTest, TakesItemsWithoutChangingAndMovesSlowly) {
  CCharDori* hero = Make();
  CCharPrincess* princess = Make<CCharPrincess>();
  // Read beforehand, so the check needs no assumption about her starting helmet. Accepted items
  // report true yet leave it alone; -1 reports false.
  const int32_t head = princess->parts[kPartHead].item;
  EXPECT_TRUE(princess->EquipItem(97));
  EXPECT_TRUE(princess->SetEquip(kPartHead, 97));
  EXPECT_FALSE(princess->EquipItem(-1));
  EXPECT_EQ(princess->parts[kPartHead].item, head);

  EXPECT_EQ(princess->GetWalkSpeed(), 4.0f);
  EXPECT_EQ(princess->GetSpriteOffset(), 42);
  EXPECT_EQ(princess->GetHalfWidth(), 64);
  EXPECT_EQ(hero->GetSpriteOffset(), 32);
  EXPECT_EQ(hero->GetHalfWidth(), 48);
}

TEST_F(PrincessTest, TimeOutLabelIsHerOwn) {
  InstallRoot();
  Make<CCharPrincess>()->StartRobbedEvent();
  EXPECT_EQ(Started(), std::vector<std::string>{"OUJO_MIGURUMI_HAG"});
}

}  // namespace
