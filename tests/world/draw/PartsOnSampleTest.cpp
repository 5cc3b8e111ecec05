// The running game on the sample data loads the player part packs through its texture list and load queue, and a hero is composed from them.
#include <gtest/gtest.h>

#include "platform/graphics/CWin32Graphics.h"
#include "runtime/Global.h"
#include "runtime/load/CToviInitializer.h"
#include "tests/support/HeadlessGame.h"
#include "world/draw/CDrawDori.h"
#include "world/draw/CDrawKnight.h"
#include "world/draw/CTextureBank.h"

namespace {

TEST(PartsOnSample, TheHerosTextureListAndTheFixedRowsFillThePartSlots) {
  hgtest::HeadlessOptions options;
  options.renderer = compat::d3d9::RendererKind::None;
  hgtest::HeadlessGame game(options);
  ASSERT_TRUE(game.Start());
  ASSERT_TRUE(game.Frame());
  Global* global = game.State();
  ASSERT_NE(global, nullptr);

  ASSERT_TRUE(global->LoadTexList(1));
  CToviInitializer queue;
  ASSERT_GT(CToviInitializer::EntryFixedTextures(queue), 0);
  while (queue.Process(8, 0) > 0) {
  }
  CWin32Graphics* graphics = CWin32Graphics::Instance();
  ASSERT_NE(graphics, nullptr);
  for (int slot = 47; slot <= 58; ++slot) EXPECT_FALSE(graphics->Slot(slot).entries.empty()) << slot;
  EXPECT_NE(graphics->FindCatEntry(100, "fldhead05"), nullptr);
  EXPECT_NE(graphics->FindCatEntry(100, "btlhead05"), nullptr);
  // The ride slot holds the ridden sheet as its image beside the standing pictures.
  EXPECT_NE(graphics->GetTexture(57), nullptr);
  EXPECT_NE(graphics->FindCatEntry(57, "ride01"), nullptr);

  ASSERT_TRUE(CTextureBank::Create());
  {
    CDrawDori hero(CDrawDori::kHeroOwnerBase);
    hero.SetEquipAll(2, 2, 1, 1, 1, 1, 0);
    EXPECT_EQ(hero.FieldCache(), hero.Parts());
    EXPECT_EQ(hero.BattleCache(), hero.Parts());
    EXPECT_TRUE(hero.DefaultFieldDone());
    EXPECT_TRUE(hero.DefaultBattleDone());
    CDrawKnight knight;
    knight.RebuildField(0, false);
    EXPECT_NE(graphics->GetTexture(knight.SheetId(49)), nullptr);
    EXPECT_NE(graphics->GetTexture(knight.SheetId(50)), nullptr);
    ASSERT_TRUE(game.Frame());
  }
  CTextureBank::Destroy();
  ASSERT_TRUE(game.Frame());
}

}  // namespace
