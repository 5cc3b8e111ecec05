// Text device drawing: the packets of a slot, the reveal, alignment and line breaks, number glyphs and the glyph pages.
#include <cstdio>
#include <cstring>

#include "platform/graphics/CWin32Font.h"
#include "runtime/data/CCscvTable.h"
#include "runtime/draw/CDrawTex.h"
#include "tests/compat/d3d9/DeviceFixture.h"
#include "tests/runtime/text/device/FontDeviceFixture.h"
#include "tools/writers/ContainerWriter.h"
#include "tools/writers/LogCapture.h"
#include "tools/writers/TableWriter.h"

namespace fonttest {
namespace {

// Depth grows by 0.01 per glyph, so the two packets lie at 20.00 and 20.01. The scale travels in
// the packet and leaves the width at 32, but it does stretch the step to the next glyph: 100 plus
// twice the first advance. The drawables are counted per slot, not per glyph.
TEST_F(FontDeviceTest, EveryGlyphIsOneScreenPacketOfTheTextGroup) {
  ASSERT_EQ(Set(7, "ab"), 2);
  Device().DrawText(7, 100.0f, 50.0f, 20.0f, 2.0f, 0xFF00FF00u);
  const std::vector<DrawPacket> packets = TakePackets();
  ASSERT_EQ(packets.size(), 2u);
  for (size_t i = 0; i < packets.size(); ++i) {
    const DrawPacket& p = packets[i];
    EXPECT_EQ(p.kind, DrawPacket::kScreenSprite);
    EXPECT_EQ(p.layer, CFontDevice::kDrawGroup);
    EXPECT_FLOAT_EQ(p.scaleX, 2.0f);
    EXPECT_FLOAT_EQ(p.depth, 20.0f + 0.01f * float(i));
    EXPECT_FLOAT_EQ(p.y, 50.0f);
    EXPECT_EQ(p.colour[3], 0xFF00FF00u);
    EXPECT_FLOAT_EQ(p.width, 32.0f);
  }
  EXPECT_FLOAT_EQ(packets[0].x, 100.0f);
  EXPECT_FLOAT_EQ(packets[1].x, 100.0f + 2.0f * Device().Slot(7).cells[0].advance);
  EXPECT_EQ(drawMgr_->LiveDrawTexCount(), CFontDevice::kSlots);
}

// The last two SetText arguments are the step and the start. With step 0.5 the position at each
// draw runs 0, 0.5, 1.0, 1.5, 2.0, 2.5, 3.0, and the counts fit its whole part plus one once it
// has left zero.
TEST_F(FontDeviceTest, RevealStepsShowOneGlyphMoreEveryTwoDraws) {
  ASSERT_EQ(Device().SetText(0, 9, "abcdef", 0, 0, 0.5f, 0.0f), 6);
  const size_t shown[] = {0, 1, 2, 2, 3, 3, 4};
  for (size_t draw = 0; draw < std::size(shown); ++draw) {
    Device().DrawTextFade(9, 0, 0, 0, 1.0f, 0xFFFFFFFFu);
    EXPECT_EQ(TakePackets().size(), shown[draw]) << "draw " << draw;
  }
  // A start below zero waits, one cell a draw, before the step applies.
  ASSERT_EQ(Device().SetText(0, 9, "abc", 0, 0, 2.0f, -1.5f), 3);
  // The position runs -1.5, -0.5, 0.5, 2.5: it rises by one per draw while negative, then by the
  // step of 2.
  const size_t waited[] = {0, 0, 1, 3};
  for (size_t draw = 0; draw < std::size(waited); ++draw) {
    Device().DrawTextFade(9, 0, 0, 0, 1.0f, 0xFFFFFFFFu);
    EXPECT_EQ(TakePackets().size(), waited[draw]) << "draw " << draw;
  }
  // Plain draws never move the reveal.
  ASSERT_EQ(Device().SetText(0, 9, "xyz", 0, 0, 1.0f, 1.0f), 3);
  Device().DrawText(9, 0, 0, 0, 1.0f, 0xFFFFFFFFu);
  Device().DrawText(9, 0, 0, 0, 1.0f, 0xFFFFFFFFu);
  // The packets of both draws are taken together, one from each. Had the first draw moved the
  // reveal, there would be more than two.
  EXPECT_EQ(TakePackets().size(), 2u);
}

// The brackets are markup and yield no glyphs. The marked letter keeps its own colour FF9966 and
// takes just the alpha 0x40 from the draw colour, so marked text fades together with the rest.
TEST_F(FontDeviceTest, MarkedUpGlyphsTakeTheDrawColoursAlpha) {
  ASSERT_EQ(Set(0, "a<b>"), 2);
  Device().DrawText(0, 0, 0, 0, 1.0f, 0x40123456u);
  const std::vector<DrawPacket> packets = TakePackets();
  ASSERT_EQ(packets.size(), 2u);
  EXPECT_EQ(packets[0].colour[0], 0x40123456u);
  EXPECT_EQ(packets[1].colour[0], 0x40FF9966u);
}

// For a single line the sum of advances equals the widest line, so the difference that drives the
// shift is zero.
TEST_F(FontDeviceTest, OneLineDrawsAtTheSameXWhateverItsAlignment) {
  for (uint32_t alignment : {0u, 1u, 2u}) {
    ASSERT_GT(Set(int(alignment), "Hello", alignment), 0);
    Device().DrawText(int(alignment), 300.0f, 10.0f, 0, 1.0f, 0xFFFFFFFFu);
    const std::vector<DrawPacket> packets = TakePackets();
    ASSERT_FALSE(packets.empty());
    EXPECT_FLOAT_EQ(packets[0].x, 300.0f) << "alignment " << alignment;
  }
}

// Each letter advances 18, so the shift is 54 - 36 = 18. It applies to the first line, while the
// second begins at the plain x. The break is a written backslash and n and produces no packet,
// which leaves three. The second line lies lower by the extra spacing of 6 plus the line height.
TEST_F(FontDeviceTest, AlignmentShiftsBySumMinusWidestAndLinesRestartAtX) {
  // Two lines of two and one letters: sum of advances 54, widest line 36.
  ASSERT_GT(Device().SetText(0, 0, "ab\\nc", 2, 6, 0.0f, 0.0f), 0);
  Device().DrawText(0, 100.0f, 200.0f, 0, 1.0f, 0xFFFFFFFFu);
  std::vector<DrawPacket> packets = TakePackets();
  ASSERT_EQ(packets.size(), 3u);
  EXPECT_FLOAT_EQ(packets[0].x, 100.0f + 18.0f);
  EXPECT_FLOAT_EQ(packets[2].x, 100.0f);
  EXPECT_FLOAT_EQ(packets[2].y, 200.0f + 6.0f + 42.666668f);

  ASSERT_GT(Device().SetText(0, 1, "ab\\nc", 1, 0, 0.0f, 0.0f), 0);
  Device().DrawText(1, 100.0f, 200.0f, 0, 2.0f, 0xFFFFFFFFu);
  packets = TakePackets();
  ASSERT_EQ(packets.size(), 3u);
  EXPECT_FLOAT_EQ(packets[0].x, 100.0f + 18.0f);
}

TEST_F(FontDeviceTest, SmallModeLinesAreSixteenHigh) {
  Device().SetSmallMode();
  ASSERT_GT(Device().SetText(0, 0, "a\\nb", 0, 2, 0.0f, 0.0f), 0);
  Device().DrawText(0, 0.0f, 0.0f, 0, 1.0f, 0xFFFFFFFFu);
  const std::vector<DrawPacket> packets = TakePackets();
  ASSERT_EQ(packets.size(), 2u);
  EXPECT_FLOAT_EQ(packets[0].width, 16.0f);
  EXPECT_FLOAT_EQ(packets[1].y, 2.0f + 16.0f);
}

// Both ends of the range are tried, for plain and fading draws, and the width of such a slot is 0.
TEST_F(FontDeviceTest, SlotsOutsideTheRangeDrawNothing) {
  Device().DrawText(49, 0, 0, 0, 1.0f, 0xFFFFFFFFu);
  Device().DrawText(-1, 0, 0, 0, 1.0f, 0xFFFFFFFFu);
  Device().DrawTextFade(49, 0, 0, 0, 1.0f, 0xFFFFFFFFu);
  EXPECT_EQ(drawMgr_->PacketCount(), 0);
  EXPECT_EQ(Device().TextWidth(49), 0);
}

TEST_F(FontDeviceTest, DestroyingTheDeviceReleasesItsDrawables) {
  // This call is there for its effect: the device must exist before its drawables can be counted.
  Device();
  EXPECT_EQ(drawMgr_->LiveDrawTexCount(), CFontDevice::kSlots);
  device_.reset();
  EXPECT_EQ(drawMgr_->LiveDrawTexCount(), 0);
}

// A glyph's number is its position in this string, so '-' is 10 and '/' is 17. The closing '\0'
// must give -1, which a search that counts the terminator as a match would get wrong.
TEST(FontDeviceNumbers, NumberGlyphsByCharacter) {
  const char* const characters = "0123456789-,LVHPG/";
  for (int i = 0; characters[i] != '\0'; ++i) EXPECT_EQ(CFontDevice::GetNumberGlyph(characters[i]), i);
  for (char other : {'a', '%', ' ', '.', 'l', '\0'}) EXPECT_EQ(CFontDevice::GetNumberGlyph(other), -1);
}

class NumberTextTest : public FontDeviceTest {
 protected:
  struct UvRow {
    char name[32];
    float u, v, w, h;
  };
  // Rows are written as raw bytes, so the struct must match the record exactly: 32 bytes of name
  // plus four floats of 4 bytes, without padding.
  static_assert(sizeof(UvRow) == 48);

  NumberTextTest() {
    hgtools::TableWriter rows(sizeof(UvRow));
    // An unrelated row in front shifts the number rows by one, so glyphs taken by row position
    // instead of by name would come out wrong.
    rows.AddRecord(UvRow{"Frame", 0, 0, 8, 8});
    for (int i = 0; i < CFontDevice::kNumberGlyphs; ++i) {
      UvRow row{};
      std::snprintf(row.name, sizeof row.name, "Num_%d", i);
      row.u = float(8 * i);
      row.v = 100.0f;
      row.w = 8.0f;
      row.h = 10.0f;
      rows.AddRecord(row);
    }
    // The container goes straight into the table's storage, without a file, and has to be there
    // before Load looks for its entry.
    texUV_.Storage().Assign(hgtools::ContainerWriter().Add("texuv", "", rows.Bytes()).Bytes());
    texUV_.Load("texUV.dat");
  }
  FontDeviceLinks NumberLinks() {
    FontDeviceLinks links = Links();
    links.texCoords = [this] { return &texUV_; };
    return links;
  }

  CCscvTable texUV_;
};

TEST_F(NumberTextTest, NumberTextsUseTheNumberGlyphRows) {
  device_ = std::make_unique<CFontDevice>(NumberLinks());
  device_->Reset();
  ASSERT_TRUE(device_->HasNumberGlyphs());
  // '%' and 'd' have no number glyph and are dropped, leaving the four cells 1, 2, / and G.
  ASSERT_EQ(device_->SetNumberText(3, "12%d/G", 1), 4);
  const TextSlot& s = device_->Slot(3);
  EXPECT_EQ(s.cells[0].textureId, CFontDevice::kNumberSlot);
  EXPECT_FLOAT_EQ(s.cells[0].srcU, 2.0f * 8.0f);  // doubled from half-size pixels
  // The fourth cell is 'G', glyph 16. Its row has u = 8 x 16 = 128, which doubles to 256.
  EXPECT_FLOAT_EQ(s.cells[3].srcU, 2.0f * 8.0f * 16.0f);
  EXPECT_FLOAT_EQ(s.cells[0].srcH, 20.0f);
  EXPECT_FLOAT_EQ(s.cells[0].advance, 14.0f);
  EXPECT_EQ(s.advanceSum, 85);  // 4 x 21.333334, truncated
  EXPECT_EQ(s.widestLine, 64);
  EXPECT_EQ(s.lineHeight, 26);

  device_->SetSmallMode();
  ASSERT_EQ(device_->SetNumberText(3, "9", 0), 1);
  // Small mode does not double: '9' keeps u = 8 x 9 = 72.
  EXPECT_FLOAT_EQ(device_->Slot(3).cells[0].srcU, 72.0f);
  EXPECT_EQ(device_->Slot(3).advanceSum, 8);
  EXPECT_EQ(device_->Slot(3).lineHeight, 10);
}

// Two limits apply. A text of 513 characters is refused whole, returning 0 and adding one debug
// line. A text of 512 is accepted but fills just 256 cells.
TEST_F(NumberTextTest, OverlongNumberTextsAreRefusedWithADebugLine) {
  CWin32Font renderer;  // the debug print ring
  device_ = std::make_unique<CFontDevice>(NumberLinks());
  device_->Reset();
  const int before = renderer.NextRingIndex();
  EXPECT_EQ(device_->SetNumberText(3, std::string(513, '1').c_str(), 0), 0);
  EXPECT_EQ(renderer.NextRingIndex(), before + 1);
  EXPECT_NE(std::strstr(renderer.RingLine(before), "文字数オーバー"), nullptr);
  EXPECT_EQ(device_->SetNumberText(49, "1", 0), 0);
  EXPECT_EQ(device_->SetNumberText(3, std::string(512, '1').c_str(), 0), 256);
}

// Tiles are numbered through the whole pack, so the same letter moves from tile 0 to 20 to 40 as
// the page changes. Its row stays 2, which makes srcV 64 with 32-pixel rows and 32 with 16-pixel
// rows.
TEST_F(FontDeviceTest, ResetFindsThePagesOfEachLook) {
  LoadGlyphPages();
  EXPECT_EQ(Device().GlyphPageCount(), 3);
  ASSERT_EQ(Set(0, "A"), 1);
  const GlyphCell& a = Device().Slot(0).cells[0];
  // "Ａ" is entry 32: column 0, row 2 of tile 0 on the first page.
  EXPECT_EQ(a.textureId, MakeSubTextureId(CFontDevice::kGlyphSlot, 0));
  EXPECT_FLOAT_EQ(a.srcV, 2.0f * 32.0f);
  EXPECT_FLOAT_EQ(a.srcU, float(WidthOf(u"A").left));
  EXPECT_FLOAT_EQ(a.srcW, float(WidthOf(u"A").width));
  // Page 1 starts at the pack's 21st tile, the small page at its 41st.
  ASSERT_EQ(Set(1, "A", 0, 1), 1);
  EXPECT_EQ(Device().Slot(1).cells[0].textureId, MakeSubTextureId(CFontDevice::kGlyphSlot, 20));
  Device().SetSmallMode();
  ASSERT_EQ(Set(2, "A"), 1);
  EXPECT_EQ(Device().Slot(2).cells[0].textureId, MakeSubTextureId(CFontDevice::kGlyphSlot, 40));
  EXPECT_FLOAT_EQ(Device().Slot(2).cells[0].srcV, 2.0f * 16.0f);

  Device().TakeSmallMode();
  // The classic look has a single page, and its glyphs are 16 wide in the source but drawn 32
  // wide.
  classic_ = true;
  LoadGlyphPages();
  EXPECT_EQ(Device().GlyphPageCount(), 1);
  ASSERT_EQ(Set(0, "A"), 1);
  EXPECT_FLOAT_EQ(Device().Slot(0).cells[0].srcW, 16.0f);
  EXPECT_FLOAT_EQ(Device().Slot(0).cells[0].width, 32.0f);
}

// Filling the slot again after Reset shows that it was emptied and not put out of use.
TEST_F(FontDeviceTest, ResetEmptiesEverySlot) {
  ASSERT_GT(Set(4, "abc"), 0);
  Device().Reset();
  EXPECT_EQ(Device().Slot(4).glyphCount, 0);
  EXPECT_EQ(Set(4, "abc"), 3);
}

// The glyph tiles on a device that keeps textures.
class GlyphTileTest : public FontDeviceTest {
 protected:
  // Returns the live entry by reference, so each call shows the tile's current texture and
  // reference count.
  const CatEntry& Tile(int tile) { return graphics_->GetCatEntry(CFontDevice::kGlyphSlot, tile); }

  testing_graphics::DeviceHolder holder_{compat::d3d9::RendererKind::None};
};

// Loading the pages creates no textures. The first text that needs a tile does, and just for that
// tile: "A" on page 0 leaves tile 20 empty.
TEST_F(GlyphTileTest, ATileBecomesATextureOnceWhenATextFirstUsesIt) {
  LoadGlyphPages(holder_.device());
  ASSERT_EQ(Device().GlyphPageCount(), 3);
  for (int tile = 0; tile < int(graphics_->Slot(CFontDevice::kGlyphSlot).entries.size()); ++tile) {
    EXPECT_EQ(Tile(tile).texture, nullptr) << "tile " << tile;
  }
  ASSERT_EQ(Set(0, "A"), 1);  // tile 0 of page 0
  EXPECT_NE(Tile(0).texture, nullptr);
  EXPECT_EQ(Tile(20).texture, nullptr);
  ASSERT_EQ(Set(1, "A", 0, 1), 1);  // page 1 starts at tile 20
  EXPECT_NE(Tile(20).texture, nullptr);
  // Later texts and draws keep the one texture and its one reference.
  compat::d3d9::Texture* made = Tile(0).texture;
  ASSERT_EQ(Set(0, "AB"), 2);
  ASSERT_EQ(Set(2, "A"), 1);
  Device().DrawText(0, 0, 0, 0, 1.0f, 0xFFFFFFFFu);
  EXPECT_EQ(TakePackets()[0].textureId, MakeSubTextureId(CFontDevice::kGlyphSlot, 0));
  EXPECT_EQ(Tile(0).texture, made);
  EXPECT_EQ(Tile(0).referenceCount, 1);
  // A look switch finds the tiles again; those still made are kept.
  Device().Reset();
  ASSERT_EQ(Set(0, "A"), 1);
  EXPECT_EQ(Tile(0).texture, made);
  EXPECT_EQ(Tile(0).referenceCount, 1);
}

// A tile that failed must be remembered as failed. Three texts and three frames use it, yet one
// log line appears, and the entry keeps no texture and no reference. SetText still counts its
// glyphs as usual.
TEST_F(GlyphTileTest, ATileThatIsNoPictureIsReportedOnceAndDrawsNothing) {
  hgtools::ContainerWriter pack;
  pack.Add("FontA_00", "png", std::string_view("not a picture"));
  LoadGlyphPages(holder_.device(), &pack.Bytes());
  // Capturing starts after the pages are loaded, so the one line counted comes from using the
  // tile.
  hgtools::LogCapture log;
  ASSERT_EQ(Set(0, "A"), 1);
  ASSERT_EQ(Set(0, "AB"), 2);
  ASSERT_EQ(Set(1, "BA"), 2);
  for (int frame = 0; frame < 3; ++frame) {
    Device().DrawText(0, 0, 0, 0, 1.0f, 0xFFFFFFFFu);
    TakePackets();
  }
  ASSERT_EQ(log.Count(), 1u);
  EXPECT_NE(log.Lines()[0].find("FontA_00"), std::string::npos);
  EXPECT_EQ(Tile(0).texture, nullptr);
  EXPECT_EQ(Tile(0).referenceCount, 0);
}

}  // namespace
}  // namespace fonttest
