// The evil lord in the hero quest: a mount is all he wears, slow on foot, his own action set and time-out label.
#include <gtest/gtest.h>

#include "tests/world/chars/DoriTestSupport.h"
#include "world/chars/CCharSatan.h"

namespace {

using doritest::DoriTest;

class SatanTest : public DoriTest {};

TEST_F(SatanTest, WearsOnlyAMount) {
  CCharSatan* lord = Make<CCharSatan>();
  EXPECT_EQ(lord->Kind(), CCharDori::kEvilLord);
  const int32_t headBefore = lord->parts[kPartHead].item;
  for (int32_t item : {97, 33, 129}) {  // a helmet, a weapon, armour
    EXPECT_FALSE(lord->EquipItem(item)) << item;
  }
  EXPECT_EQ(lord->parts[kPartHead].item, headBefore);
  EXPECT_FALSE(lord->SetEquip(kPartHead, -1));
  EXPECT_TRUE(lord->EquipItem(224));
  EXPECT_EQ(lord->parts[kPartRide].item, 224);
  EXPECT_TRUE(lord->SetEquip(kPartRide, -1));
  EXPECT_EQ(lord->parts[kPartRide].item, -1);
  EXPECT_STREQ(lord->parts[kPartRide].name, "なし");
  EXPECT_FALSE(lord->SetEquip(kPartRide, 1));  // a herb is no mount
}

TEST_F(SatanTest, SlowOnFootHeroSpeedOnAMount) {
  CCharDori* hero = Make();
  CCharSatan* lord = Make<CCharSatan>();
  // On foot: see ModeCharactersScaleTheTableValuesBeforeTheFrameRate.
  hero->EquipItem(224);
  lord->EquipItem(224);
  hero->CalcStatus();
  lord->CalcStatus();
  EXPECT_FLOAT_EQ(lord->GetMoveA(), hero->GetMoveA());
  EXPECT_FLOAT_EQ(lord->GetMoveB(), hero->GetMoveB());
  EXPECT_EQ(lord->GetWalkSpeed(), 4.0f);
}

TEST_F(SatanTest, ActionSetFollowsTheHighestFlag) {
  InstallRoot();
  CCharSatan* lord = Make<CCharSatan>();
  lord->SetActionTable(nullptr);
  Flags().Set(186, 1);
  Flags().Set(188, 1);
  lord->SetActionTable(nullptr);
  EXPECT_EQ(root_->eventsById, (std::vector<int32_t>{1024, 1027}));
}

TEST_F(SatanTest, TimeOutLabelIsHisOwn) {
  InstallRoot();
  CCharSatan* lord = Make<CCharSatan>();
  lord->StartLowTimeEvent();
  EXPECT_EQ(Started(), std::vector<std::string>{"MAO_MIGURUMI_HAG"});
  Vec2 point;
  lord->GetPortrait(&point, 0);
  EXPECT_EQ(point.x, 40.0f);
  SetLookFlag(true);
  lord->GetPortrait(&point, 0);
  EXPECT_EQ(point.x, 60.0f);
  EXPECT_EQ(point.y, 324.0f);
}

}  // namespace
