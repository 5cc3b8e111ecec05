// The knight in the hero quest, and what the three mode characters share: movement values from their factors, the walk frame.
#include <gtest/gtest.h>

#include "tests/world/chars/DoriTestSupport.h"
#include "world/chars/CCharKnight.h"
#include "world/chars/CCharPrincess.h"
#include "world/chars/CCharSatan.h"

namespace {

using doritest::DoriTest;

class KnightTest : public DoriTest {};

TEST_F(KnightTest, ModeCharactersScaleTheTableValuesBeforeTheFrameRate) {
  // The sample balance gives every fresh character the middle class: table
  // values A 3.0 and B 2.5. A character's factors act on those; the result is
  // then converted: A' = (A - 1) x 60 / fps, B' = (B - 1) x fps / 60.
  struct Case {
    const char* who;
    int kind;
    int fps;
    float moveA;
    float moveB;
  };
  const Case cases[] = {
      // A / 3, B x 1.5: A' = (1 - 1) = 0, B' = (3.75 - 1) = 2.75 at 60.
      {"evil lord on foot", CCharDori::kEvilLord, 60, 0.0f, 2.75f},
      {"evil lord on foot", CCharDori::kEvilLord, 50, 0.0f, 2.75f * 50.0f / 60.0f},
      {"princess", CCharDori::kPrincess, 60, 0.0f, 2.75f},
      {"princess", CCharDori::kPrincess, 50, 0.0f, 2.75f * 50.0f / 60.0f},
      // A / 1.2 = 2.5, B x 1.1 = 2.75: A' = 1.5, B' = 1.75 at 60.
      {"knight", CCharDori::kKnight, 60, 1.5f, 1.75f},
      {"knight", CCharDori::kKnight, 50, 1.5f * 60.0f / 50.0f, 1.75f * 50.0f / 60.0f},
      // The hero keeps the table values: A' = 2, B' = 1.5 at 60.
      {"hero", CCharDori::kHero, 60, 2.0f, 1.5f},
  };
  auto make = [this](int kind) -> CCharDori* {
    switch (kind) {
      case CCharDori::kEvilLord: return Make<CCharSatan>();
      case CCharDori::kPrincess: return Make<CCharPrincess>();
      case CCharDori::kKnight: return Make<CCharKnight>();
      default: return Make();
    }
  };
  for (const Case& c : cases) {
    CurrentGameContext().frameRate = c.fps;
    CCharDori* character = make(c.kind);
    character->CalcStatus();
    EXPECT_FLOAT_EQ(character->GetMoveA(), c.moveA) << c.who << " at " << c.fps;
    EXPECT_FLOAT_EQ(character->GetMoveB(), c.moveB) << c.who << " at " << c.fps;
  }
}

TEST_F(KnightTest, WalksAtSixAndTakesItemsWithoutChange) {
  CCharKnight* knight = Make<CCharKnight>();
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
