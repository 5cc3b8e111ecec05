// The knight in the hero quest, and the walk frame the three mode characters share.
#include <gtest/gtest.h>

#include "tests/world/chars/DoriTestSupport.h"
#include "world/chars/CCharKnight.h"
#include "world/chars/CCharPrincess.h"
#include "world/chars/CCharSatan.h"

namespace {

using doritest::DoriTest;

class KnightTest : public DoriTest {};

TEST_F(KnightTest, QuickerThanTheHeroOnOneAxis) {
  CCharDori* hero = Make();
  CCharKnight* knight = Make<CCharKnight>();
  hero->CalcStatus();
  knight->CalcStatus();
  // Hero values (12, 10) would become (10, 11).
  EXPECT_FLOAT_EQ(knight->GetMoveA(), hero->GetMoveA() / 1.2f);
  EXPECT_FLOAT_EQ(knight->GetMoveB(), hero->GetMoveB() * 1.1f);
  EXPECT_EQ(knight->GetWalkSpeed(), 6.0f);
  EXPECT_TRUE(knight->EquipItem(33));
  EXPECT_EQ(knight->parts[kPartRightHand].item, 95);
}

TEST_F(KnightTest, TimeOutLabelIsTheHeros) {
  InstallRoot();
  Make<CCharKnight>()->StartRobbedEvent();
  EXPECT_EQ(Started(), std::vector<std::string>{"MIGURUMI_HAG"});
}

TEST_F(KnightTest, ModeWalkFrameStepsEveryFiveTicksInBothLooks) {
  for (bool classic : {false, true}) {
    SetLookFlag(classic);
    CCharDori* characters[] = {Make<CCharSatan>(), Make<CCharPrincess>(), Make<CCharKnight>()};
    for (CCharDori* c : characters) {
      std::vector<int> frames;
      for (int tick = 0; tick < 20; ++tick) {
        c->AnimateSpecial();
        frames.push_back(static_cast<int>(c->frame));
      }
      const std::vector<int> expected = {0, 0, 0, 0, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 3, 3, 3, 3, 3, 0};
      EXPECT_EQ(frames, expected) << c->Kind() << " classic " << classic;
    }
  }
}

TEST_F(KnightTest, HeroSpecialFramesDependOnTheLook) {
  CCharDori* hero = Make();
  int changes = 0;
  for (int tick = 0; tick < 20; ++tick) {
    const float before = hero->frame;
    hero->AnimateSpecial();
    changes += hero->frame != before ? 1 : 0;
  }
  EXPECT_EQ(changes, 5);  // new look: every 4 ticks
  SetLookFlag(true);
  changes = 0;
  for (int tick = 0; tick < 20; ++tick) {
    const float before = hero->frame;
    hero->AnimateSpecial();
    changes += hero->frame != before ? 1 : 0;
  }
  EXPECT_EQ(changes, 4);  // classic look: every 5 ticks
}

}  // namespace
