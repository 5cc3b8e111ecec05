// The sample title map reaches a tile map through the running game's load queue, and draws from the sample chip sheets.
#include <gtest/gtest.h>

#include "platform/graphics/CWin32Graphics.h"
#include "runtime/load/CToviInitializer.h"
#include "tests/support/HeadlessGame.h"
#include "world/map/CMapChip.h"

namespace {

TEST(TitleMapOnSample, TheGameLoadsTheTitleMapThroughItsQueue) {
  hgtest::HeadlessOptions options;
  options.renderer = compat::d3d9::RendererKind::None;
  hgtest::HeadlessGame game(options);
  ASSERT_TRUE(game.Start());
  ASSERT_TRUE(game.Frame());

  CMapChip map;
  map.Init(CMapChip::kStyleLarge);
  CToviInitializer queue;
  ASSERT_TRUE(queue.Entry(LoadEntry::TileMap("res/mapdata/yushaMap/Title_map.smp", &map)));
  EXPECT_EQ(queue.Process(1, 0), 0);
  ASSERT_TRUE(map.Loaded());
  EXPECT_EQ(game.LogCount("tile"), 0u);
  // Wider and higher than the 1280 x 720 screen, so the camera clamp can scroll it.
  EXPECT_GE(map.Extent().Pixels().width, 1280);
  EXPECT_GE(map.Extent().Pixels().height, 720);

  // Every tile the map shows lies on the sample sheets (8 cells square), and the sheets are loaded.
  CWin32Graphics* graphics = CWin32Graphics::Instance();
  ASSERT_NE(graphics, nullptr);
  for (int32_t sheet : {map.GroundSheet(), map.ObjectSheet()}) {
    const compat::d3d9::Texture* texture = graphics->GetTexture(sheet);
    ASSERT_NE(texture, nullptr) << sheet;
    EXPECT_EQ(texture->Desc().width, 512u);
  }
  for (int layer : {CMapChip::kObjects, CMapChip::kGround}) {
    for (int y = 0; y < map.Height(); ++y) {
      for (int x = 0; x < map.Width(); ++x) {
        const int tile = map.GetChip(x, y, layer);
        EXPECT_TRUE(tile % 16 < 8 && tile / 16 < 8) << tile << " at " << x << "," << y;
      }
    }
  }
  graphics->FlushQuads();
  map.Draw(0xFFFFFFFF, 0);
  EXPECT_GT(graphics->QuadCount(), 27 * 16);
  graphics->FlushQuads();
}

}  // namespace
