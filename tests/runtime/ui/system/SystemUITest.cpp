// The system UI sprite set: parts from the table in both sizes, the fallback part, windows of cells and the timer digits.
#include "runtime/ui/system/CSystemUI.h"

#include <gtest/gtest.h>

#include "runtime/draw/CDrawTex.h"
#include "tests/runtime/ui/system/SystemUIFixture.h"

namespace {

using sysuitest::PartOf;
using sysuitest::SystemUITest;

TEST_F(SystemUITest, BothSetsComeFromTheTableAtTheLargeSize) {
  // Each of the two sets holds its own drawable for every part, so switching the size of one can't
  // change the other.
  EXPECT_EQ(manager_->LiveDrawTexCount(), 2 * CSystemUI::kParts);
  // Covers a digit, two ordinary 16 x 16 cells and the last index of the table.
  for (int i : {0, 20, 49, 133}) {
    const tagCscvBallance row = sysuitest::PartRow(i);
    for (int set : {CSystemUI::kSwitchable, CSystemUI::kLarge}) {
      const CDrawTex* part = ui_->Part(set, i);
      ASSERT_NE(part, nullptr);
      EXPECT_EQ(part->OwnerId(), CSystemUI::kOwnerId);
      EXPECT_EQ(part->packet.kind, DrawPacket::kScreenSpriteCopy);
      EXPECT_EQ(part->packet.textureId, set == CSystemUI::kLarge ? CSystemUI::kLargeSheetSlot : CSystemUI::kSheetSlot);
      EXPECT_FLOAT_EQ(part->packet.width, 2 * row.value[2]);
      // The table holds half-size pixels. Part 20 lies in column 4 of row 1, so its table value of
      // 64 becomes a srcU of 128, and its width of 16 becomes 32.
      EXPECT_FLOAT_EQ(part->packet.srcU, 2 * row.value[0]);
      EXPECT_FLOAT_EQ(part->packet.srcH, 2 * row.value[3]);
    }
  }
}

TEST_F(SystemUITest, SmallSizeSwitchesOnlyTheSwitchableSet) {
  ui_->SetSmall(true);
  EXPECT_TRUE(ui_->IsSmall());
  const tagCscvBallance row = sysuitest::PartRow(20);
  // In the small size the table values are used undoubled: part 20 is 16 wide and starts at 16
  // down the sheet.
  EXPECT_FLOAT_EQ(ui_->Part(CSystemUI::kSwitchable, 20)->packet.width, row.value[2]);
  EXPECT_FLOAT_EQ(ui_->Part(CSystemUI::kSwitchable, 20)->packet.srcV, row.value[1]);
  EXPECT_FLOAT_EQ(ui_->Part(CSystemUI::kLarge, 20)->packet.width, 2 * row.value[2]);
  ui_->SetSmall(false);
  // Going back must give exactly the doubled table value again, with no factor piling up over
  // repeated switches.
  EXPECT_FLOAT_EQ(ui_->Part(CSystemUI::kSwitchable, 20)->packet.width, 2 * row.value[2]);
}

TEST_F(SystemUITest, IndicesOutsideTheSetDrawTheFallbackPart) {
  // The count itself is the first index past the end. The negative values must be caught too,
  // before they reach the array.
  for (int i : {CSystemUI::kParts, 500, -1, -200}) {
    // The pointers are compared, so it has to be the fallback drawable itself and not a part that
    // looks like it.
    EXPECT_EQ(ui_->Part(CSystemUI::kSwitchable, i), ui_->Part(CSystemUI::kSwitchable, CSystemUI::kFallbackPart)) << i;
    EXPECT_EQ(ui_->Part(CSystemUI::kLarge, i), ui_->Part(CSystemUI::kLarge, CSystemUI::kFallbackPart)) << i;
    ui_->DrawPart(i, 0xFF00FF00u, 10.0f, 20.0f, 2.0f, 3.0f, 5.0f);
    const auto packets = TakePackets();
    // Taking the packets also empties the manager, so each index is expected to add exactly one.
    ASSERT_EQ(packets.size(), 1u);
    EXPECT_EQ(PartOf(packets[0]), CSystemUI::kFallbackPart);
    EXPECT_EQ(packets[0].scaleX, 2.0f);
    EXPECT_EQ(packets[0].colour[3], 0xFF00FF00u);
  }
  // Drawing scaled leaves the part at scale 1.
  EXPECT_EQ(ui_->Part(CSystemUI::kSwitchable, CSystemUI::kFallbackPart)->packet.scaleX, 1.0f);
}

TEST(SystemUIShortTable, PartsWithoutARowKeepTheirMadeState) {
  CCscvTable table;
  // Rows exist for parts 0 to 9 only, which makes part 9 the last one with a size and part 10 the
  // first without.
  sysuitest::LoadPartTable(table, 10);
  CDrawMgr manager;
  CSystemUI ui(&manager, &table);
  EXPECT_FLOAT_EQ(ui.Part(CSystemUI::kLarge, 9)->packet.width, 28.0f);
  EXPECT_FLOAT_EQ(ui.Part(CSystemUI::kLarge, 10)->packet.width, 0.0f);
  // The sheet is assigned independently of the table, so a part without a row has its texture but
  // a width of zero.
  EXPECT_EQ(ui.Part(CSystemUI::kLarge, 10)->packet.textureId, CSystemUI::kLargeSheetSlot);
  ui.DrawWindow(CSystemUI::kSwitchable, 49, 0, 0, 0, 64, 64, 0xFFFFFFFFu);  // rows missing: no harm
  // Called by hand so that the count can be checked while the manager still exists. The set is
  // declared after the manager because it must also be destroyed before it.
  ui.Destruct();
  EXPECT_EQ(manager.LiveDrawTexCount(), 0);
}

// A timer value with the glyphs it must produce and the colour expected of them.
struct NumberCase {
  int value;
  std::vector<int> parts;  // in drawing order
  uint32_t colour;
};

TEST_F(SystemUITest, TimerDigitsSkipALeadingHundredAndTurnRedBelowTenSeconds) {
  // The value is in milliseconds and its last digit isn't shown: 30000 reads 30.00 and 123450
  // reads 123.45. Below 100 seconds the hundreds glyph is left out, but a zero in the tens place
  // is drawn, so 9990 reads 09.99.
  const NumberCase cases[] = {
      {30000, {3, 0, CSystemUI::kSeparatorPart, 0, 0}, 0xFFFFFFFFu},
      {9990, {0, 9, CSystemUI::kSeparatorPart, 9, 9}, 0xFFFF0000u},
      {123450, {1, 2, 3, CSystemUI::kSeparatorPart, 4, 5}, 0xFFFFFFFFu},
      {1234560, {2, 3, 4, CSystemUI::kSeparatorPart, 5, 6}, 0xFFFFFFFFu},  // only the last six digits' worth
  };
  for (const NumberCase& c : cases) {
    // The fraction in 100.7 is dropped before the glyphs are placed, so positions count from 100.
    ui_->DrawNumber(c.value, 100.7f, 50.0f);
    const auto packets = TakePackets();
    ASSERT_EQ(packets.size(), c.parts.size()) << c.value;
    // Digits are 28 wide and the separator 16: each glyph advances its width minus 8.
    float x = c.parts.size() == 5 ? 100.0f + 20.0f : 100.0f;
    // For 30000 the skipped hundreds digit still takes up its advance of 20, so the pen starts at
    // 120. The glyphs then land at 119, 139, 160 for the separator, 167 and 187.
    for (size_t g = 0; g < packets.size(); ++g) {
      const bool separator = c.parts[g] == CSystemUI::kSeparatorPart;
      EXPECT_EQ(PartOf(packets[g]), c.parts[g]) << c.value << " glyph " << g;
      EXPECT_EQ(packets[g].colour[0], c.colour) << c.value;
      EXPECT_FLOAT_EQ(packets[g].x, separator ? x : x - 1.0f) << c.value << " glyph " << g;
      // Digits sit 8 lower than the separator. With heights of 40 and 48 in this table, both end
      // at 98.
      EXPECT_FLOAT_EQ(packets[g].y, separator ? 50.0f : 58.0f);
      EXPECT_FLOAT_EQ(packets[g].depth, CSystemUI::kNumberDepth);
      x += (separator ? 16.0f : 28.0f) - 8.0f;
    }
  }
}

TEST_F(SystemUITest, CentredTimerMovesLeftByHalfItsWidth) {
  // The pen starts 68 left of the given centre, at 572, and the first visible digit lands at 591.
  ui_->DrawNumberCentred(30000, 640.0f, 0.0f);
  const auto packets = TakePackets();
  ASSERT_FALSE(packets.empty());
  // x - (16 * 0.5 + 28 * 3 - 24) = 572; the blank hundreds advances 20.
  EXPECT_FLOAT_EQ(packets[0].x, 572.0f + 20.0f - 1.0f);
}

TEST_F(SystemUITest, EmptyWindowIsItsFourCorners) {
  ui_->DrawWindow(CSystemUI::kSwitchable, 49, 100.0f, 200.0f, 7.0f, 0.0f, 0.0f, 0xFF112233u);
  const auto packets = TakePackets();
  ASSERT_EQ(packets.size(), 4u);
  // Column by column: top, bottom.
  const int parts[4] = {49, 55, 51, 57};
  // The given point is the content's corner, not the frame's. The left and top cells lie one cell
  // of 32 outside it, and with no content the right and bottom cells begin right at it.
  const float xs[2] = {68.0f, 100.0f};
  const float ys[2] = {168.0f, 200.0f};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(PartOf(packets[i]), parts[i]) << i;
    EXPECT_FLOAT_EQ(packets[i].x, xs[i / 2]) << i;
    EXPECT_FLOAT_EQ(packets[i].y, ys[i % 2]) << i;
    EXPECT_FLOAT_EQ(packets[i].width, 32.0f);
    EXPECT_FLOAT_EQ(packets[i].depth, 7.0f);
    EXPECT_EQ(packets[i].colour[2], 0xFF112233u);
  }
}

TEST_F(SystemUITest, WindowFrameClosesRightAfterItsContent) {
  // A content width, the parts expected along the top edge and where the last of them must start.
  struct Case {
    float width;
    std::vector<int> topParts;  // left to right
    float rightEdgeX;
  };
  const Case cases[] = {
      {64.0f, {49, 50, 50, 51}, 64.0f},
      {70.0f, {49, 50, 50, 50, 51}, 70.0f},  // a 6-pixel middle column, then the edge
      {366.0f, {49, 50, 50, 50, 50, 50, 50, 50, 50, 50, 50, 50, 50, 51}, 366.0f},
  };
  // The middle columns are the width divided by 32, rounded up. A width of 366 gives eleven full
  // columns and one of 14, and the right edge starts at 366, not at the next multiple of 32.
  for (const Case& c : cases) {
    ui_->DrawWindow(CSystemUI::kSwitchable, 49, 0.0f, 0.0f, 0.0f, c.width, 32.0f, 0xFFFFFFFFu);
    std::vector<DrawPacket> top;
    for (const DrawPacket& p : TakePackets()) {
      // The content starts at 0, so the top edge is the row at -32. Cells are entered column by
      // column, which leaves these packets in order from left to right.
      if (p.y == -32.0f) top.push_back(p);
    }
    ASSERT_EQ(top.size(), c.topParts.size()) << c.width;
    for (size_t i = 0; i < top.size(); ++i) EXPECT_EQ(PartOf(top[i]), c.topParts[i]) << c.width << " column " << i;
    EXPECT_FLOAT_EQ(top.back().x, c.rightEdgeX) << c.width;
  }
}

TEST_F(SystemUITest, WindowCellsPastTheContentAreCutAndSqueezed) {
  ui_->SetSmall(true);
  // 16-pixel cells around 20 x 20: the inside column is 16 then 4 wide, the
  // inside row 16 then 4 high.
  ui_->DrawWindow(CSystemUI::kSwitchable, 58, 0.0f, 0.0f, 0.0f, 20.0f, 20.0f, 0xFFFFFFFFu);
  const auto packets = TakePackets();
  // The checks in the loop run only for packets that match. These flags make the test fail when no
  // such cell was drawn.
  bool sawNarrowTop = false;
  bool sawShortInside = false;
  for (const DrawPacket& p : packets) {
    if (p.y == -16.0f && p.width == 4.0f) {
      sawNarrowTop = true;
      // The source narrows together with the drawn width, so the edge keeps its scale.
      EXPECT_FLOAT_EQ(p.srcW, 4.0f);  // the top edge is cut
    }
    if (p.y == 16.0f && p.height == 4.0f) {
      sawShortInside = true;
      EXPECT_FLOAT_EQ(p.srcH, 4.0f);
      // The inner cell behaves differently in the two directions: its height is cut to 4 source
      // pixels, while its whole 16-pixel source width is pressed into 4.
      if (p.width == 4.0f) {
        EXPECT_FLOAT_EQ(p.srcW, 16.0f);  // squeezed, not cut
      }
    }
  }
  EXPECT_TRUE(sawNarrowTop);
  EXPECT_TRUE(sawShortInside);
  // The parts are whole cells again afterwards.
  for (int k = 0; k < 9; ++k) {
    EXPECT_FLOAT_EQ(ui_->Part(CSystemUI::kSwitchable, 58 + k)->packet.width, 16.0f);
    EXPECT_FLOAT_EQ(ui_->Part(CSystemUI::kSwitchable, 58 + k)->packet.srcW, 16.0f);
  }
}

// A window of 2 x 1 cells at (100, 200, 5), with the packets it must enter and the content origin
// it must return.
struct CellWindowCase {
  int style;
  bool small;
  size_t packets;
  Vec3 origin;
};

TEST_F(SystemUITest, CellWindowsReturnTheirContentOrigin) {
  const CellWindowCase cases[] = {
      {0, false, 12, {130.0f, 220.0f, 5.0f}},  {3, false, 12, {130.0f, 230.0f, 5.0f}},
      {2, true, 12, {115.0f, 210.0f, 5.0f}},   {5, false, 0, {116.0f, 216.0f, 6.0f}},
      {4, true, 0, {108.0f, 208.0f, 6.0f}},    {-1, false, 0, {116.0f, 216.0f, 6.0f}},
  };
  // Framed styles enter (2 + 2) * (1 + 2) = 12 packets and keep the depth. Styles 4, 5 and -1 draw
  // nothing, yet still return an origin, inset by 16 in both directions and one deeper. In the
  // small size the insets are halved, so style 2 moves by 15 and 10.
  for (const CellWindowCase& c : cases) {
    // Set for each case, because the size stays as the previous case left it.
    ui_->SetSmall(c.small);
    const Vec3 origin = ui_->DrawWindowCells(c.style, 0xFFFFFFFFu, {100.0f, 200.0f, 5.0f}, 2, 1);
    EXPECT_EQ(TakePackets().size(), c.packets) << c.style;
    EXPECT_FLOAT_EQ(origin.x, c.origin.x) << c.style;
    EXPECT_FLOAT_EQ(origin.y, c.origin.y) << c.style;
    EXPECT_FLOAT_EQ(origin.z, c.origin.z) << c.style;
  }
}

TEST_F(SystemUITest, CellWindowCornersEdgesAndCentre) {
  ui_->DrawWindowCellsAt(1, 0.0f, 0.0f, 3.0f, 1, 1);
  const auto packets = TakePackets();
  // One content cell with a border on each side makes 3 x 3 packets.
  ASSERT_EQ(packets.size(), 9u);
  for (int i = 0; i < 9; ++i) {
    // These cells come row by row, unlike those of DrawWindow, and the first corner lies on the
    // given point instead of outside it.
    EXPECT_EQ(PartOf(packets[i]), 58 + i);
    EXPECT_FLOAT_EQ(packets[i].x, 32.0f * static_cast<float>(i % 3));
    EXPECT_FLOAT_EQ(packets[i].y, 32.0f * static_cast<float>(i / 3));
  }
}

TEST_F(SystemUITest, WindowRectDrawsOnlyWithContentAndFramedStyles) {
  Vec3 origin = ui_->DrawWindowRect(2, 10.0f, 10.0f, 4.0f, 0.0f, 0.0f, 0xFFFFFFFFu);
  EXPECT_TRUE(TakePackets().empty());
  // The origin is returned even when nothing is drawn: 10 plus the inset of 30.
  EXPECT_FLOAT_EQ(origin.x, 40.0f);
  // One side above zero is enough to draw. The frame goes one deeper than asked, from 4 to 5, and
  // the returned origin has that same depth.
  origin = ui_->DrawWindowRectAt({10.0f, 10.0f, 4.0f}, 2, 32.0f, 0.0f, 0xFFFFFFFFu);
  const auto packets = TakePackets();
  EXPECT_FALSE(packets.empty());
  EXPECT_FLOAT_EQ(packets[0].depth, 5.0f);
  EXPECT_FLOAT_EQ(origin.z, 5.0f);
  // An unframed style draws nothing even with content, and its inset is 16, so 10 becomes 26.
  origin = ui_->DrawWindowRect(7, 10.0f, 10.0f, 4.0f, 64.0f, 64.0f, 0xFFFFFFFFu);
  EXPECT_TRUE(TakePackets().empty());
  EXPECT_FLOAT_EQ(origin.y, 26.0f);
}

TEST_F(SystemUITest, LargeWindowUsesTheLargeSheet) {
  ui_->SetSmall(true);
  const Vec3 origin = ui_->DrawLargeWindow(0xFFFFFFFFu, 0.0f, 0.0f, 1.0f, 16.0f, 16.0f);
  const auto packets = TakePackets();
  ASSERT_FALSE(packets.empty());
  for (const DrawPacket& p : packets) EXPECT_EQ(p.textureId, CSystemUI::kLargeSheetSlot);
  // The sheet stays large, but the inset follows the small size: 15 instead of 30.
  EXPECT_FLOAT_EQ(origin.x, 15.0f);
}

TEST_F(SystemUITest, SheetRectsDrawACopyAndLeaveThePartAlone) {
  // A copy of the packet, not a reference, or the comparison at the end would compare the part
  // with itself.
  const DrawPacket before = ui_->Part(CSystemUI::kSwitchable, 0)->packet;
  ui_->DrawSheetRect(5.0f, 6.0f, 7.0f, {64, 320, 32, 32}, {0, 0, 48, 48}, 0x80FFFFFFu);
  ui_->DrawSheetRectBlend(5.0f, 6.0f, 7.0f, {64, 320, 32, 32}, {0, 0, 48, 48}, 0x80FFFFFFu, DrawPacket::kBlendAdd);
  ui_->DrawSheetRectLarge(5.0f, 6.0f, 7.0f, {64, 320, 32, 32}, {0, 0, 48, 48}, 0x80FFFFFFu);
  const auto packets = TakePackets();
  ASSERT_EQ(packets.size(), 3u);
  EXPECT_EQ(packets[0].textureId, CSystemUI::kSheetSlot);
  // The plain call keeps the blend mode of the part, and the blend call replaces it in its own
  // packet alone.
  EXPECT_EQ(packets[0].blend, before.blend);
  EXPECT_EQ(packets[1].blend, DrawPacket::kBlendAdd);
  EXPECT_EQ(packets[2].textureId, CSystemUI::kLargeSheetSlot);
  EXPECT_FLOAT_EQ(packets[0].srcV, 320.0f);
  EXPECT_FLOAT_EQ(packets[0].width, 48.0f);
  // Part 0 is also the digit 0, so a rectangle left in it would show up in the timer.
  const DrawPacket& after = ui_->Part(CSystemUI::kSwitchable, 0)->packet;
  EXPECT_FLOAT_EQ(after.srcV, before.srcV);
  EXPECT_FLOAT_EQ(after.width, before.width);
  EXPECT_EQ(after.colour[0], before.colour[0]);
}

TEST_F(SystemUITest, DestructReleasesOnlyItsOwnParts) {
  // A design node's drawable has the same owner id: it stays the node's to delete.
  CDrawTex* node = manager_->CreateDrawTex(4, CSystemUI::kOwnerId);
  ASSERT_NE(node, nullptr);
  CDrawTex* other = manager_->CreateDrawTex(4, 0x1234u);
  ui_->Destruct();
  // Just the two drawables made here are left, and both sets are gone.
  EXPECT_EQ(manager_->LiveDrawTexCount(), 2);
  EXPECT_TRUE(manager_->Holds(node));
  // After the release even a valid index gives null, not the fallback part, so drawing has to cope
  // with a missing part.
  EXPECT_EQ(ui_->Part(CSystemUI::kSwitchable, 3), nullptr);
  ui_->DrawNumber(30000, 0, 0);  // nothing left to draw with, and no harm
  EXPECT_TRUE(TakePackets().empty());
  ui_->Destruct();  // twice is harmless
  // These two belong to the test. Deleting them also takes them off the manager's count.
  delete node;
  delete other;
  EXPECT_EQ(manager_->LiveDrawTexCount(), 0);
}

}  // namespace
