// The service wrappers: text slots by number, the packets of the drawing helpers, the beam, and the quick fade-out.
#include "runtime/services/ServiceWrappers.h"

#include <gtest/gtest.h>

#include "runtime/draw/CDrawTex.h"
#include "tests/runtime/services/ServicesTestSupport.h"

namespace {

using servicestest::GlobalFixture;

// Calls the free-function wrappers and inspects what they leave behind: packets in the draw
// manager, the quad drawn last, or the state of the fade layer. Packet reads in drawing order, so
// an index follows the layers and not the order of the calls. Tests that need a draw manager or
// scene layers call AddDrawing or AddLayers first, and one test leaves that out to show that the
// wrappers then do nothing.
class ServiceWrappersTest : public GlobalFixture {
 protected:
  const DrawPacket& Packet(int i) { return global_->drawMgr->OrderedPacket(i); }
};

TEST_F(ServiceWrappersTest, TextSlotsOutsideTheDeviceAreIgnored) {
  AddDrawing();
  // Slot 48 is the last valid one, so 49 is the nearest number that must be refused.
  EXPECT_GT(SetTextSlot(0, "AB", 48, 0, 0.0f, 0), 0);
  EXPECT_GT(GetTextSlotWidth(48), 0);
  for (int slot : {49, 100, -1}) {
    EXPECT_EQ(SetTextSlot(0, "AB", slot, 0, 0.0f, 0), 0) << slot;
    EXPECT_EQ(SetTextSlotMode(slot, "AB", 4, 0.0f, 0), 0) << slot;
    EXPECT_EQ(SetGlyphTextSlot(slot, "12", 0), 0) << slot;
    EXPECT_EQ(GetTextSlotWidth(slot), 0) << slot;
    EXPECT_EQ(GetTextSlotHeight(slot), 0) << slot;
    DrawTextSlot(slot, 0, 0, 0, 1, 0xFFFFFFFF);
    DrawTextSlotRec(TextSlotDraw{.slot = slot});
  }
  // The refused slots above were also drawn, and none of those calls may queue a packet.
  EXPECT_EQ(global_->drawMgr->PacketCount(), 0);
  DrawTextSlotAt(48, 10, 20);
  ASSERT_EQ(global_->drawMgr->PacketCount(), 2) << "one packet per glyph";
  // DrawTextSlotAt takes no depth, so its packets get this fixed one.
  EXPECT_FLOAT_EQ(Packet(0).depth, 10000.0f);
}

TEST_F(ServiceWrappersTest, TextWrappersWithoutADeviceDoNothing) {
  EXPECT_EQ(SetTextSlot(0, "AB", 1, 0, 0.0f, 0), 0);
  EXPECT_EQ(GetTextSlotWidth(1), 0);
  // These calls give no result to compare; the test is that they return without a device to work
  // on.
  DrawTextSlot(1, 0, 0, 0, 1, 0xFFFFFFFF);
  SetTextDeviceFlag(1);
  RebuildGlyphFont();
  EXPECT_FALSE(DrawRect(4, 0, 0, 1, 1, 0, 1, 0xFFFFFFFF)) << "no draw manager";
  EXPECT_EQ(CreateDrawTex(4, 1), nullptr);
}

TEST_F(ServiceWrappersTest, DrawingHelpersFillTheirPackets) {
  AddDrawing();
  struct Expected {
    int kind, layer;
    int32_t texture;
    float x, y, depth, offsetX, offsetY, width, height, srcW;
    uint32_t topLeft, bottomRight;
  };
  ASSERT_TRUE(DrawRectFrame(0xFF112233, 1, 2, 30, 40, 5, 3));
  ASSERT_TRUE(DrawBoxRect(TexRect{10, 20, 30, 40}, 0xFF445566, 6));
  ASSERT_TRUE(DrawRectGradient(2, 1, 2, 3, 4, 7, 0xA, 0xB, 0xC, 0xD));
  // The arguments are layer 1, position (5, 6), size 7 x 8, depth 8, kind 2 and the colour.
  ASSERT_TRUE(DrawRect(1, 5, 6, 7, 8, 8, 2, 0xFF778899));
  // The first rectangle gives the offset and size around the position (100, 200), and the second
  // the part of the texture, whose width 3 is the srcW compared below.
  ASSERT_TRUE(DrawQuad(TexRect{-4, -5, 16, 17}, TexRect{1, 2, 3, 4}, 0x80FFFFFF, 0, 12, Vec3{100, 200, 9}, 0));
  const Expected expected[] = {
      // ordered by layer: 0, 1, 2, 3, 4
      {0, 0, 12, 100, 200, 9, -4, -5, 16, 17, 3, 0x80FFFFFF, 0x80FFFFFF},
      {2, 1, -1, 5, 6, 8, 0, 0, 7, 8, 0, 0xFF778899, 0xFF778899},
      {3, 2, -1, 1, 2, 7, 0, 0, 3, 4, 0, 0xA, 0xD},
      {6, 3, -1, 0, 0, 5, 1, 2, 30, 40, 3, 0xFF112233, 0xFF112233},  // start, end and width of the line
      {1, 4, -1, 10, 20, 6, 0, 0, 30, 40, 0, 0xFF445566, 0xFF445566},
  };
  // Stops here on a wrong count, because the loop reads five packets.
  ASSERT_EQ(global_->drawMgr->PacketCount(), 5);
  for (int i = 0; i < 5; ++i) {
    const DrawPacket& p = Packet(i);
    const Expected& e = expected[i];
    SCOPED_TRACE(i);
    EXPECT_EQ(p.kind, e.kind);
    EXPECT_EQ(p.layer, e.layer);
    EXPECT_EQ(p.textureId, e.texture);
    EXPECT_EQ(p.x, e.x);
    EXPECT_EQ(p.y, e.y);
    EXPECT_EQ(p.depth, e.depth);
    EXPECT_EQ(p.offsetX, e.offsetX);
    EXPECT_EQ(p.offsetY, e.offsetY);
    EXPECT_EQ(p.width, e.width);
    EXPECT_EQ(p.height, e.height);
    EXPECT_EQ(p.srcW, e.srcW);
    // Only the first and last corner are compared. That is enough to see the gradient's 0xA and
    // 0xD land at opposite ends.
    EXPECT_EQ(p.colour[0], e.topLeft);
    EXPECT_EQ(p.colour[3], e.bottomRight);
    EXPECT_EQ(p.scaleX, 1.0f);
    EXPECT_EQ(p.rotation, 0.0f);
  }
}

TEST_F(ServiceWrappersTest, VDrawablesTakeTheirRectangles) {
  AddDrawing();
  // The count is compared with this starting value, so drawables that exist already do not matter.
  const int live = global_->drawMgr->LiveDrawTexCount();
  CDrawTex* drawable = CreateDrawTexV(0x77, 5, 1, 2, 3, 4, 5, 6, 7, 8);
  ASSERT_NE(drawable, nullptr);
  // The reference points into the drawable, so all checks on it must come before ReleaseDrawTex.
  const DrawPacket& t = drawable->packet;
  EXPECT_EQ(t.kind, DrawPacket::kDrawTexSprite);
  EXPECT_EQ(t.layer, 4);
  EXPECT_EQ(t.textureId, 5);
  EXPECT_EQ(t.offsetX, 1.0f);
  EXPECT_EQ(t.height, 4.0f);
  EXPECT_EQ(t.srcU, 5.0f);
  EXPECT_EQ(t.srcH, 8.0f);
  EXPECT_EQ(t.colour[2], 0xFFFFFFFFu);
  EXPECT_EQ(global_->drawMgr->LiveDrawTexCount(), live + 1);
  ReleaseDrawTex(0x77);
  EXPECT_EQ(global_->drawMgr->LiveDrawTexCount(), live);
}

TEST_F(ServiceWrappersTest, BeamStandsUprightAboveItsStart) {
  ASSERT_EQ(DrawBeam(-1, 0, 0, 0, -10, 4), 0);
  const TexQuad& quad = LastQuad();
  // A beam of width 4 from (0, 0) to (0, -10) reaches 2 to each side, so x is -2 or 2 and y is -10
  // or 0. The corners go top then bottom, left side first.
  const float corners[4][2] = {{-2, -10}, {-2, 0}, {2, -10}, {2, 0}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(quad.vertices[i].x, corners[i][0], 1e-5) << i;
    EXPECT_NEAR(quad.vertices[i].y, corners[i][1], 1e-5) << i;
  }
}

TEST_F(ServiceWrappersTest, QuickFadeOutScalesToTheFrameRate) {
  AddLayers();
  for (int fps : {60, 50}) {
    CurrentGameContext().frameRate = fps;
    int state = 0;
    StartQuickFadeOut(&state);
    EXPECT_EQ(state, 2);
    ASSERT_NE(FadeLayer(), nullptr);
    EXPECT_EQ(FadeLayer()->fadeType, CPostSeq::kFadeOut);
    // The length is 16 frames at 60 a second. At 50 it is 16 * 50 / 60 = 13.3, cut to 13.
    EXPECT_EQ(FadeLayer()->fadeLength, fps == 60 ? 16 : 13);
    EXPECT_EQ(FadeLayer()->targetColour, 0xFF000000u);
  }
}

TEST_F(ServiceWrappersTest, QuickFadeOutLeavesTheAutosaveScreenAlone) {
  // Puts scene 98 on layer 3, which is enough to hold the fade back.
  AddLayers({{3, 98}});
  // The value 7 differs from the 2 that a started fade writes, so an untouched state can be
  // recognised.
  int state = 7;
  StartQuickFadeOut(&state);
  EXPECT_EQ(state, 7);
  EXPECT_EQ(FadeLayer()->fadeType, CPostSeq::kFadeNone);
  EXPECT_EQ(FadeLayer()->fadeLength, 0);
}

}  // namespace
