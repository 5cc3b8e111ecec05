// The button guide: layouts of both looks, what one frame draws, the fading backdrop, the last activation winning and the four-text guide.
#include "runtime/ui/system/OperateExpl.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "runtime/ui/system/OperateExplTable.h"
#include "tests/runtime/ui/system/GuideFixture.h"

namespace {

using sysuitest::IsSheet;
using sysuitest::IsText;
using sysuitest::IsUntextured;
using sysuitest::PartOf;

class OperateExplTest : public sysuitest::GameStateTest {
 protected:
  // One frame of the fade layer's end: the guide's packets.
  std::vector<DrawPacket> Frame() {
    // Shows the guide activated since the last call and moves the backdrop's fade on by one step,
    // so a test calls Frame once for each frame it stands for.
    UpdateOperateExpl();
    return Packets();
  }
};

// Items are laid from the right edge at 1152 leftwards, then the row is shifted as a whole. Each
// item takes its text at 0.8 scale plus 44 for the glyph and its gap, with 38 between items.
TEST_F(OperateExplTest, KindZeroIsOneRowCentredOnTheScreen) {
  OperateExpl guide(0, 100.0f);
  ASSERT_EQ(guide.Mode(), 0);
  ASSERT_EQ(guide.Items().size(), 2u);
  ASSERT_GT(WidthOf("Text180"), 0);
  const float w180 = 0.8f * static_cast<float>(WidthOf("Text180"));
  const float w178 = 0.8f * static_cast<float>(WidthOf("Text178"));
  // With both texts 100 wide, and so 80 when scaled, the first item starts at 1152 - 80 - 44 =
  // 1028 and the second at 1028 - 162 = 866.
  float cursor = 1152.0f - w180 - 44.0f;
  const auto right = static_cast<int32_t>(cursor);
  cursor -= 38.0f + w178 + 44.0f;
  const auto left = static_cast<int32_t>(cursor);
  // The extent runs from the last glyph to the right edge.
  const auto shift = static_cast<int32_t>((1152.0f - cursor) / 2.0f - 512.0f);
  const auto& items = guide.Items();
  // The shift brings the row's middle to 640, which is 512 left of the right edge. In the example
  // it is 286 / 2 - 512 = -369, giving 659 and 497. Positions and shift are cut to whole numbers
  // separately and added afterwards; doing it in one step could differ by a pixel.
  EXPECT_EQ(items[0].x, right + shift);
  EXPECT_EQ(items[1].x, left + shift);
  EXPECT_EQ(items[0].bits, 0x2u);
  EXPECT_EQ(items[1].bits, 0x1u);
  EXPECT_STREQ(items[0].text, "Text180");
  for (const auto& item : items) EXPECT_EQ(item.y, 652);
  // The row's extent, from its leftmost glyph to the right edge, sits in the middle of 1280.
  EXPECT_NEAR(static_cast<float>(items[1].x) + (1152.0f + static_cast<float>(shift)), 1280.0f, 2.0f);
  EXPECT_EQ(guide.Rows(), 0);
}

// Mode 1 leaves out the centring shift. This look also packs tighter, with 32 for a glyph and 16
// between items: scaled texts of 80 put the items at 1040 and 912.
TEST_F(OperateExplTest, ClassicLookKeepsTheRowRightAligned) {
  SetLookFlag(true);
  OperateExpl guide(0, 100.0f);
  ASSERT_EQ(guide.Mode(), 1);
  ASSERT_EQ(guide.Items().size(), 2u);
  const float w180 = 0.8f * static_cast<float>(WidthOf("Text180"));
  const float w178 = 0.8f * static_cast<float>(WidthOf("Text178"));
  EXPECT_EQ(guide.Items()[0].x, static_cast<int32_t>(1152.0f - w180 - 32.0f));
  EXPECT_EQ(guide.Items()[1].x, static_cast<int32_t>(1152.0f - w180 - 32.0f - 16.0f - w178 - 32.0f));
}

TEST_F(OperateExplTest, OneFrameDrawsGlyphsTextsAndTheBackdrop) {
  OperateExpl guide(0, 100.0f);
  guide.Activate();
  const auto packets = Frame();
  std::vector<DrawPacket> glyphs, texts, rects;
  for (const DrawPacket& p : packets) (IsSheet(p) ? glyphs : IsText(p) ? texts : rects).push_back(p);
  ASSERT_EQ(glyphs.size(), 2u);
  // The sum accepts the two glyphs in either order.
  EXPECT_EQ(PartOf(glyphs[0]) + PartOf(glyphs[1]), 36 + 37);
  ASSERT_FALSE(texts.empty());
  for (const DrawPacket& t : texts) {
    EXPECT_FLOAT_EQ(t.scaleX, 0.8f);
    EXPECT_EQ(t.colour[0] >> 24, 0xBCu);
  }
  // The first item's text starts 32 + 12 right of its glyph.
  const OperateExpl::Item& first = guide.Items()[0];
  bool textAtItem = false;
  // A text may be several packets, so it's enough that one of them starts at the item's text
  // position.
  for (const DrawPacket& t : texts) textAtItem |= std::fabs(t.x - static_cast<float>(first.x + 44)) < 0.5f;
  EXPECT_TRUE(textAtItem);
  ASSERT_EQ(rects.size(), 1u);
  EXPECT_FLOAT_EQ(rects[0].y, 638.0f);
  // 638 + 82 = 720, so the bar reaches the bottom of the screen. Its depth is the guide's own less
  // 1.
  EXPECT_FLOAT_EQ(rects[0].height, 82.0f);
  EXPECT_FLOAT_EQ(rects[0].width, 1280.0f);
  EXPECT_FLOAT_EQ(rects[0].depth, 99.0f);
  EXPECT_EQ(rects[0].colour[0], 0x7F000000u);
  // Showing the guide uses up its activation, so the owner has to activate it again each frame.
  EXPECT_EQ(ActiveOperateExpl(), nullptr) << "a guide shows only while its owner activates it";
}

TEST_F(OperateExplTest, AnOwnerThatStopsLeavesABackdropThatFades) {
  OperateExpl guide(0, 100.0f);
  for (int frame = 0; frame < 10; ++frame) {
    guide.Activate();
    // More than one packet means that glyphs and texts are drawn along with the backdrop.
    EXPECT_EQ(Frame().size() > 1, true);
    EXPECT_EQ(GuideBackdropAlpha(), 127);
  }
  // Frames without activation: three at 127, then 15 less each.
  const int expected[] = {127, 127, 127, 112, 97, 82, 67, 52, 37, 22, 7, 0, 0};
  // The fade stops at 0: from 7 a further step of 15 would go below it. Once at 0 the backdrop
  // draws no packet at all.
  for (int alpha : expected) {
    const auto packets = Frame();
    EXPECT_EQ(GuideBackdropAlpha(), alpha);
    if (alpha == 0) {
      EXPECT_TRUE(packets.empty());
      continue;
    }
    ASSERT_EQ(packets.size(), 1u) << "only the backdrop is left";
    EXPECT_TRUE(IsUntextured(packets[0]));
    EXPECT_EQ(packets[0].colour[0] >> 24, static_cast<uint32_t>(alpha));
  }
}

// The two guides differ in depth and glyphs, so every glyph at depth 200 proves that nothing of
// the first was drawn.
TEST_F(OperateExplTest, TheLastActivationOfAFrameIsShown) {
  OperateExpl first(0, 100.0f);
  OperateExpl second(59, 200.0f);
  first.Activate();
  second.Activate();
  EXPECT_EQ(ActiveOperateExpl(), &second);
  const auto packets = Frame();
  int glyphs = 0;
  for (const DrawPacket& p : packets) {
    if (!IsSheet(p)) continue;
    ++glyphs;
    EXPECT_EQ(PartOf(p), 37);
    EXPECT_FLOAT_EQ(p.depth, 200.0f);
  }
  EXPECT_EQ(glyphs, 1);
}

TEST_F(OperateExplTest, KindFiftyNineShowsTheBuiltInAngleBracket) {
  OperateExpl guide(59, 0.0f);
  ASSERT_EQ(guide.Items().size(), 1u);
  EXPECT_EQ(guide.Items()[0].bits, 0x1u);
  // Every text of the test table reads "Text" and a number, so these two bytes can't have come
  // from it.
  EXPECT_STREQ(guide.Items()[0].text, "\x81\xE2");
}

// rows is the number of the top row, counted from 0 at the bottom, so a guide of two rows has 1.
struct RowCase {
  int kind;
  int rows;
  size_t items;
};

TEST_F(OperateExplTest, TwoRowGuidesStackAndWidenTheBackdrop) {
  const RowCase cases[] = {{2, 1, 6}, {17, 1, 4}, {56, 1, 5}, {64, 0, 3}};
  for (const RowCase& c : cases) {
    OperateExpl guide(c.kind, 10.0f);
    EXPECT_EQ(guide.Rows(), c.rows) << c.kind;
    ASSERT_EQ(guide.Items().size(), c.items) << c.kind;
    for (size_t i = 0; i < c.items; ++i) {
      const guide::Entry& entry = guide::Layout(c.kind)[i];
      // Row 0 stands at 652 and each row above it 32 higher, so row 1 is at 620. Items keep the
      // order of the layout entries.
      EXPECT_EQ(guide.Items()[i].y, 652 - 32 * entry.row) << c.kind;
    }
    guide.Activate();
    const auto packets = Frame();
    ASSERT_FALSE(packets.empty());
    const DrawPacket& backdrop = packets.front();  // the deepest packet
    // With one extra row the bar starts at 606 and is 114 high. It still ends at 720, so it grows
    // upwards only.
    EXPECT_FLOAT_EQ(backdrop.y, 638.0f - 32.0f * static_cast<float>(c.rows)) << c.kind;
    EXPECT_FLOAT_EQ(backdrop.height, 82.0f + 32.0f * static_cast<float>(c.rows)) << c.kind;
  }
}

TEST_F(OperateExplTest, DirectionGlyphIsOneGlyphWithItsArrowsOnTop) {
  OperateExpl guide(52, 0.0f);  // back, then all four directions
  ASSERT_EQ(guide.Items().size(), 2u);
  guide.Activate();
  std::vector<float> sheetX;
  float directionX = -1.0f;
  for (const DrawPacket& p : Frame()) {
    // Glyphs with another srcV belong to the back item and are passed over.
    if (!IsSheet(p) || p.srcV != 320.0f) continue;
    sheetX.push_back(p.srcU);
    // -1 means no glyph seen yet; the first one sets the place that the others have to share.
    if (directionX < 0.0f) directionX = p.x;
    EXPECT_FLOAT_EQ(p.x, directionX) << "the arrows share the glyph's place";
  }
  // Packets come in draw order, so the plain glyph at 256 lies beneath and the four arrows follow
  // over it.
  EXPECT_EQ(sheetX, (std::vector<float>{256.0f, 128.0f, 192.0f, 160.0f, 224.0f}));
}

TEST_F(OperateExplTest, GuidesWithoutItemsAreNeverShown) {
  // An item with an empty text is left out, so emptying a text can leave a guide with no items.
  SetTexts({{202, ""}});
  for (int kind : {OperateExpl::kNone, OperateExpl::kPlainBar, 25, 66, -7}) {
    OperateExpl guide(kind, 0.0f);
    EXPECT_TRUE(guide.Items().empty()) << kind;
    // Activating a guide without items has no effect, so not even a backdrop appears.
    guide.Activate();
    EXPECT_EQ(ActiveOperateExpl(), nullptr) << kind;
    EXPECT_TRUE(Frame().empty()) << kind;
  }
}

TEST_F(OperateExplTest, DestroyingTheActiveGuideForgetsIt) {
  auto guide = std::make_unique<OperateExpl>(0, 0.0f);
  guide->Activate();
  // The active guide is kept as a plain pointer, which the destructor has to clear. Otherwise the
  // next update would use a deleted guide.
  guide.reset();
  EXPECT_EQ(ActiveOperateExpl(), nullptr);
  for (const DrawPacket& p : Frame()) EXPECT_TRUE(IsUntextured(p)) << "only the fading backdrop";
}

TEST_F(OperateExplTest, SetKindRebuildsOnlyForAnotherKind) {
  OperateExpl guide(0, 0.0f);
  const int32_t centred = guide.Items()[0].x;
  // The kind is the same and there are items, so the call returns early and the new mode is
  // ignored along with the rebuild.
  guide.SetKind(0, 1);
  EXPECT_EQ(guide.Mode(), 0) << "same kind with items: kept as it was";
  EXPECT_EQ(guide.Items()[0].x, centred);
  guide.SetKind(51, 1);
  ASSERT_EQ(guide.Items().size(), 1u);
  EXPECT_STREQ(guide.Items()[0].text, "Text180");
  EXPECT_EQ(guide.Mode(), 1);
  // Mode 1 applies now because the kind changed: a single item against the right edge, without the
  // centring shift.
  EXPECT_EQ(guide.Items()[0].x, static_cast<int32_t>(1152.0f - 0.8f * static_cast<float>(WidthOf("Text180")) - 44.0f));
  guide.Clear();
  EXPECT_EQ(guide.GetKind(), OperateExpl::kNone);
  EXPECT_TRUE(guide.Items().empty());
  // Clear left no kind and no items, so even a kind used before is built again.
  guide.SetKind(0, 0);
  EXPECT_EQ(guide.Items().size(), 2u);
}

TEST_F(OperateExplTest, BuildingInTheSmallLayoutMeasuresInTheLargeOne) {
  // Measured while the large layout is still on, as the expected position rests on that width.
  const int large = WidthOf("Text180");
  global_->SetSmallLayout();
  OperateExpl guide(51, 0.0f);
  EXPECT_EQ(global_->smallLayout, 1) << "the small layout is given back";
  EXPECT_TRUE(global_->systemUI->IsSmall());
  ASSERT_EQ(guide.Items().size(), 1u);
  // A text 100 wide gives 1028 before the shift and 62 - 512 = -450 as the shift, so the item
  // starts at 578. Its extent of 124 is then centred on 640.
  EXPECT_EQ(guide.Items()[0].x, static_cast<int32_t>(1152.0f - 0.8f * static_cast<float>(large) - 44.0f) +
                                    static_cast<int32_t>((0.8f * static_cast<float>(large) + 44.0f) / 2.0f - 512.0f));
}

TEST_F(OperateExplTest, DarkBackdropDoublesItsAlpha) {
  SetGuideBackdropDark(true);
  OperateExpl guide(0, 0.0f);
  guide.Activate();
  const auto packets = Frame();
  // The setting is shared by all guides, so it is put back before the assertion, which could leave
  // the test early.
  SetGuideBackdropDark(false);
  ASSERT_FALSE(packets.empty());
  // Twice 127 is 254, which still fits the alpha byte.
  EXPECT_EQ(packets.front().colour[0], 0xFE000000u);
}

// Text 300 holds percent signs on purpose: used as a format string it would come out changed or
// read arguments that aren't there.
TEST_F(OperateExplTest, FourTextGuideTakesTextsAsTheyStand) {
  SetTexts({{300, "100% sure %s%n"}, {301, ""}});
  const int32_t ids[4] = {300, -1, 301, 302};
  OperateWarning warning(ids, 50.0f);
  EXPECT_EQ(warning.GetKind(), OperateExpl::kNone);
  EXPECT_EQ(warning.Mode(), 1);
  ASSERT_EQ(warning.Items().size(), 2u);
  // From the fourth text leftwards; the empty third and the missing second are skipped.
  EXPECT_EQ(warning.Items()[0].bits, 0x8u);
  EXPECT_STREQ(warning.Items()[0].text, "Text302");
  EXPECT_EQ(warning.Items()[1].bits, 0x1u);
  EXPECT_STREQ(warning.Items()[1].text, "100% sure %s%n");
  EXPECT_EQ(warning.Items()[0].x, static_cast<int32_t>(1152.0f - 0.8f * static_cast<float>(WidthOf("Text302")) - 44.0f));
  warning.SetKind(3, 0);  // not a layout guide: ignored
  EXPECT_EQ(warning.Items().size(), 2u);
  const int32_t one[4] = {-1, -1, -1, 302};
  // SetTexts replaces the old items and takes the mode anew, so the lone text is now centred.
  warning.SetTexts(one, 0);
  ASSERT_EQ(warning.Items().size(), 1u);
  EXPECT_NE(warning.Items()[0].x, static_cast<int32_t>(1152.0f - 0.8f * static_cast<float>(WidthOf("Text302")) - 44.0f))
      << "mode 0 centres";
  warning.Activate();
  // A second activation in the same frame changes nothing.
  warning.Activate();
  EXPECT_EQ(ActiveOperateExpl(), &warning);
}

}  // namespace
