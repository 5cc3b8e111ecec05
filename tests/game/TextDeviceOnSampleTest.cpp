// The text device in the running game on the sample data: number glyphs cut from the system sheet, and the modes' default names.
#include <gtest/gtest.h>

#include <string>

#include "platform/graphics/GraphicsFunctions.h"
#include "runtime/Global.h"
#include "runtime/draw/CDrawMgr.h"
#include "runtime/save/SaveData.h"
#include "runtime/text/CFontDevice.h"
#include "runtime/text/GameText.h"
#include "tests/support/HeadlessGame.h"

namespace {

TEST(TextDeviceOnSample, NumberTextsDrawGlyphsCutFromTheSystemSheet) {
  hgtest::HeadlessGame game;
  ASSERT_TRUE(game.Start());
  game.Frame();
  CFontDevice& font = *game.State()->fontDevice;
  CDrawMgr& draw = *game.State()->drawMgr;
  ASSERT_TRUE(font.HasNumberGlyphs());
  ASSERT_EQ(font.SetNumberText(40, "LV-12/3", 0), 7);
  ASSERT_EQ(draw.PacketCount(), 0) << "the frame's packets were flushed";
  font.DrawText(40, 100, 100, 10, 1.0f, 0xFFFFFFFFu);
  ASSERT_EQ(draw.PacketCount(), 7);

  compat::d3d9::SurfaceDesc sheet{};
  ASSERT_TRUE(GetTextureDesc(CFontDevice::kNumberSlot, &sheet));
  // The sample sheet keeps glyph g at (8 (g % 9), 176 + 10 (g / 9)), 8 x 10 in
  // half-size pixels, so the large layout cuts 16 x 20 texels at twice that.
  const int glyphs[] = {12, 13, 10, 1, 2, 17, 3};
  for (int i = 0; i < 7; ++i) {
    const DrawPacket& packet = draw.OrderedPacket(i);
    const int g = glyphs[i];
    EXPECT_EQ(packet.textureId, CFontDevice::kNumberSlot) << i;
    EXPECT_FLOAT_EQ(packet.srcU, 16.0f * float(g % 9)) << i;
    EXPECT_FLOAT_EQ(packet.srcV, 352.0f + 20.0f * float(g / 9)) << i;
    EXPECT_FLOAT_EQ(packet.srcW, 16.0f) << i;
    EXPECT_FLOAT_EQ(packet.srcH, 20.0f) << i;
    EXPECT_LE(packet.srcU + packet.srcW, float(sheet.width)) << i;
    EXPECT_LE(packet.srcV + packet.srcH, float(sheet.height)) << i;
  }
}

TEST(TextDeviceOnSample, EveryModeStartsWithItsDefaultNameInFullWidth) {
  hgtest::HeadlessGame game;
  ASSERT_TRUE(game.Start());
  game.Frame();
  const SaveData& save = *game.SaveBlock();
  EXPECT_EQ(std::string(save.doriName), GameTextFromUtf8("Ｈｅｒｏ"));
  EXPECT_EQ(std::string(save.satanName), GameTextFromUtf8("Ｄａｒｋ　Ｌｏｒｄ"));
  EXPECT_EQ(std::string(save.princessName), GameTextFromUtf8("Ｐｒｉｎｃｅｓｓ"));
  EXPECT_EQ(std::string(save.knightName), GameTextFromUtf8("Ｋｎｉｇｈｔ"));
}

}  // namespace
