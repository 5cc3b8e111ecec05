// The rising tile pictures: slots, ageing, lift and blink, and what they draw.
#include "world/map/CTileFlash.h"

#include <gtest/gtest.h>

#include "tests/runtime/services/ServicesTestSupport.h"
#include "tools/writers/ImageWriter.h"

namespace {

TEST(CTileFlash, SlotsFillInOrderAndAFifthIsIgnored) {
  CTileFlash flash;
  for (int i = 0; i < 4; ++i) EXPECT_EQ(flash.At(i).tile, CTileFlash::kEmpty);
  for (int tile : {5, 6, 7, 8, 9}) flash.Add(tile, float(tile), 100);
  EXPECT_EQ(flash.Count(), 4u);
  EXPECT_EQ(flash.At(3).tile, 8);
  flash.Add(-1, 0, 0);
  EXPECT_EQ(flash.Count(), 4u);
}

// The second picture starts 50 updates later, and each slot ages on its own. Age 96 still lives;
// the next update frees slot 0 while the other picture keeps its place, and Add then takes the
// first free slot.
TEST(CTileFlash, ASlotLivesNinetySixUpdatesThenFreesItsPlace) {
  CTileFlash flash;
  flash.Add(1, 0, 0);
  for (int i = 0; i < 50; ++i) flash.Update();
  flash.Add(2, 0, 0);
  for (int i = 0; i < 46; ++i) flash.Update();
  EXPECT_EQ(flash.At(0).age, 96);
  EXPECT_EQ(flash.Count(), 2u);
  flash.Update();
  EXPECT_EQ(flash.At(0).tile, CTileFlash::kEmpty);
  EXPECT_EQ(flash.At(0).age, 0);
  EXPECT_EQ(flash.Count(), 1u);
  flash.Add(3, 0, 0);  // the freed first place is taken again
  EXPECT_EQ(flash.At(0).tile, 3);
}

// The lift is 4 pixels per age up to 15 and then holds: 100 - 4 * 14 = 44, 100 - 4 * 15 = 40. The
// blink starts at 32, shows the picture again by 35 and hides it again at 40. The last age, 96, is
// visible.
TEST(CTileFlash, RisesForFifteenFramesAndBlinksFromAge32) {
  struct Case {
    int age;
    float y;
    bool visible;
  };
  const Case cases[] = {{0, 100, true},  {1, 96, true},  {14, 44, true},  {15, 40, true},  {31, 40, true},
                        {32, 40, false}, {34, 40, false}, {35, 40, true}, {39, 40, true}, {40, 40, false},
                        {96, 40, true}};
  for (const Case& c : cases) {
    EXPECT_EQ(CTileFlash::LiftedY(100, c.age), c.y) << c.age;
    EXPECT_EQ(CTileFlash::Visible(c.age), c.visible) << c.age;
  }
}

class TileFlashDrawTest : public servicestest::GlobalFixture {};

TEST_F(TileFlashDrawTest, EachSlotIsFourOutlinesAndThePictureThenTheQuadsAreFlushed) {
  AddDrawing();
  CTileFlash flash;
  flash.Draw();
  EXPECT_EQ(global_->drawMgr->PacketCount(), 0);
  flash.Add(17, 200, 300);
  for (int i = 0; i < 32; ++i) flash.Update();  // age 32: lifted and blinking
  // Queued by hand, so that Draw has a quad to flush; its own pictures go to the draw manager as
  // packets.
  graphics_.AddColorQuad(false, 0xFFFFFFFF, 0, 0, 1, 1, true);
  flash.Draw();
  EXPECT_EQ(graphics_.QuadCount(), 0);
  ASSERT_EQ(global_->drawMgr->PacketCount(), 5);
  int outlines = 0;
  for (int i = 0; i < 5; ++i) {
    const DrawPacket& packet = global_->drawMgr->OrderedPacket(i);
    EXPECT_EQ(packet.layer, 3);
    EXPECT_EQ(packet.textureId, CTileFlash::kTexture);
    EXPECT_EQ(packet.srcU, 64.0f);  // tile 17: column 1, row 1
    EXPECT_EQ(packet.srcV, 64.0f);
    // Depth 0 tells the outlines from the picture, whatever their order. A hidden picture is still
    // sent, with alpha 0, and at age 32 its y is 300 - 60 = 240.
    if (packet.depth == 0.0f) {
      ++outlines;
      EXPECT_EQ(packet.colour[0], 0u);  // invisible in its blink
    } else {
      EXPECT_EQ(packet.x, 200.0f);
      EXPECT_EQ(packet.y, 240.0f);
      EXPECT_EQ(packet.colour[0], 0x00FFFFFFu);
    }
  }
  EXPECT_EQ(outlines, 4);
}

TEST_F(TileFlashDrawTest, ACellOutsideTheLoadedSheetDrawsNothing) {
  AddDrawing();
  hgtools::ScratchGameFolder folder;
  folder.Write("res/flash.png", hgtools::ImageWriter(128, 128, 0xFFFFFFFFu).Png());
  ASSERT_EQ(graphics_.CreateTex(CTileFlash::kTexture, "res/flash.png"), CWin32Graphics::kLoaded);
  CTileFlash flash;
  // A 128-pixel sheet holds two 64-pixel cells each way, so only the five packets of tile 17 are
  // expected.
  flash.Add(2, 0, 0);   // column 2: past a 2-cell sheet
  flash.Add(17, 0, 0);  // column 1, row 1: inside
  flash.Draw();
  EXPECT_EQ(global_->drawMgr->PacketCount(), 5);
}

}  // namespace
