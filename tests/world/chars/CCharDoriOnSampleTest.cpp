// A player hero made in the running game from the sample item table walks, draws its composed figure and settles its status.
#include <gtest/gtest.h>

#include "platform/graphics/CWin32Graphics.h"
#include "runtime/Global.h"
#include "runtime/data/CCscvTable.h"
#include "tests/support/HeadlessGame.h"
#include "world/chars/CCharDori.h"
#include "world/draw/CDrawDori.h"

namespace {

TEST(CCharDoriOnSample, PlayerHeroRunsInTheGame) {
  hgtest::HeadlessOptions options;
  options.renderer = compat::d3d9::RendererKind::None;
  hgtest::HeadlessGame game(options);
  ASSERT_TRUE(game.Start());
  ASSERT_TRUE(game.Frame());

  CCscvTable items;
  ASSERT_TRUE(items.LoadChecked("Item.dat", sizeof(DoriItemRow), "tagCscvItemTable"));
  {
    std::unique_ptr<CCharDori> hero(new CCharDoriPlayer(&items, 4));
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(hero->GetDrawDori()->Owner(), 0x10004u);
    EXPECT_STREQ(hero->GetPart(kPartFoot)->name, "Sandals");
    hero->SetEquip(kPartRightHand, 33);
    hero->RefreshStatus();
    EXPECT_EQ(hero->GetMaxHp(), 100);
    EXPECT_EQ(hero->GetDrawDori()->Parts().rightHand, 2);

    hero->SetPos(320.0f, 240.0f);
    CWin32Graphics* graphics = CWin32Graphics::Instance();
    ASSERT_NE(graphics, nullptr);
    // The shop's comparison of a weaker sword, shown with its parts and the difference.
    DoriCompareResult result;
    hero->CompareShopItem(reinterpret_cast<const DoriItemRow*>(items.GetData(32)), &result);
    EXPECT_EQ(result.diff, -6);
    EXPECT_NE(result.flags & DoriCompare::kAtkDown, 0u);
    for (int frame = 0; frame < 10; ++frame) {
      hero->StepAnimation();
      hero->PlaceField();
      hero->ShowStatChange(100.0f, 100.0f, 10, &result, 16.0f);
      hero->DrawStatusFigure({200.0f, 100.0f, 20});
      ASSERT_TRUE(game.Frame());
    }
    hero->SetLevel(3);
    EXPECT_EQ(hero->level, 4);
  }
  EXPECT_EQ(game.LogCount("refused"), 0u);
}

}  // namespace
