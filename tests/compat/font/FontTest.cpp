// The debug font: fixed whole-pixel metrics, tab stops and lines, glyphs that land inside their measured box.
#include <gtest/gtest.h>

#include "compat/font/Font.h"
#include "tests/compat/d3d9/DeviceFixture.h"

// Its own namespace keeps the using-directive below out of the other test files.
namespace font_test {
namespace {

using namespace testing_graphics;
using compat::font::Font;

// Measuring and drawing both go through DrawTextW: with the calculate flag it only fills in the
// rectangle, without it the glyphs reach the back buffer. Drawing tests clear to black, draw,
// capture the picture and compare the box around the ink with the measured box or with another
// drawing. The height of 34 is also the line height the checks count on. The fixture owns one font
// reference, which it must give back while the device still exists.
constexpr compat::font::FontDesc kDebugFont{.height = 34, .weight = 400, .charSet = 128, .quality = 4,
                                            .pitchAndFamily = 32, .faceName = u"ＭＳ ゴシック"};

class FontTest : public ::testing::Test {
 protected:
  // A fatal failure here skips the test body, so the tests can use font_ unchecked. TearDown still
  // runs, which is why it tests for null.
  void SetUp() override { ASSERT_EQ(compat::font::CreateFont(holder_.device(), kDebugFont, &font_), kOk); }
  void TearDown() override {
    if (font_ != nullptr) {
      font_->Release();
    }
  }
  Rect Measure(const char16_t* text, uint32_t format = compat::font::kDtNoClip) {
    // Starts as an empty box at (10, 20), so callers take 10 from right or 20 from bottom to get a
    // size. The text length of -1 below means up to the terminator.
    Rect rect{10, 20, 10, 20};
    font_->DrawTextW(nullptr, text, -1, &rect, format | compat::font::kDtCalcRect, 0xFFFFFFFF);
    return rect;
  }
  // The box around every pixel that is not the background.
  static Rect InkBox(const compat::image::Image& picture) {
    // Starts inside out, so the first ink pixel sets all four sides. Right and bottom are
    // exclusive: one pixel at (5, 7) gives 5, 7, 6, 8. A picture without ink keeps -1 for both.
    Rect box{int32_t(picture.width), int32_t(picture.height), -1, -1};
    for (uint32_t y = 0; y < picture.height; ++y) {
      for (uint32_t x = 0; x < picture.width; ++x) {
        // Alpha is masked off, so this works only on a picture cleared to black.
        if ((picture.At(x, y) & 0xFFFFFF) != 0) {
          box.left = std::min(box.left, int32_t(x));
          box.top = std::min(box.top, int32_t(y));
          box.right = std::max(box.right, int32_t(x) + 1);
          box.bottom = std::max(box.bottom, int32_t(y) + 1);
        }
      }
    }
    return box;
  }

  DeviceHolder holder_{RendererKind::OpenGL, 320, 160};
  Font* font_ = nullptr;
};

TEST_F(FontTest, LinesAreTheCellHeightAndWidthsAddUp) {
  EXPECT_EQ(font_->LineHeight(), 34);
  const Rect a = Measure(u"A");
  const Rect b = Measure(u"B");
  const Rect ab = Measure(u"AB");
  EXPECT_GT(a.right - a.left, 0);
  // The width of a pair is the exact sum of its letters, so no kerning or rounding comes between
  // them.
  EXPECT_EQ(ab.right - ab.left, (a.right - a.left) + (b.right - b.left));
  EXPECT_EQ(ab.bottom - ab.top, 34);
  const Rect two = Measure(u"AB\nA");
  // Two lines give 2 x 34 = 68, and the width is that of the widest line, not the last.
  EXPECT_EQ(two.bottom - two.top, 68);
  EXPECT_EQ(two.right - two.left, ab.right - ab.left);
  // With the single-line flag the break no longer starts a second line, so the height stays 34.
  EXPECT_EQ(Measure(u"AB\nA", compat::font::kDtSingleLine).bottom - 20, 34);
}

TEST_F(FontTest, MetricsDoNotChangeBetweenFonts) {
  Font* again = nullptr;
  ASSERT_EQ(compat::font::CreateFont(holder_.device(), kDebugFont, &again), kOk);
  for (const char16_t* text : {u"Keyboard : F1", u"デバック出力", u"0123456789"}) {
    Rect first{0, 0, 0, 0};
    Rect second{0, 0, 0, 0};
    font_->DrawTextW(nullptr, text, -1, &first, compat::font::kDtCalcRect, 0);
    again->DrawTextW(nullptr, text, -1, &second, compat::font::kDtCalcRect, 0);
    EXPECT_EQ(first.right, second.right);
  }
  again->Release();
}

TEST_F(FontTest, TabsStopAtFixedColumnsOnlyWhenExpanded) {
  const int tab = Measure(u"\t", compat::font::kDtExpandTabs).right - 10;
  EXPECT_GT(tab, 0);
  // A tab after "A" ends where a tab from the start does, so a tab moves to the next fixed column
  // instead of adding a fixed width.
  EXPECT_EQ(Measure(u"A\t", compat::font::kDtExpandTabs).right - 10, tab);
  EXPECT_EQ(Measure(u"\t\t", compat::font::kDtExpandTabs).right - 10, 2 * tab);
}

TEST_F(FontTest, JapaneseTextIsFullWidth) {
  const int kana = Measure(u"あ").right - 10;
  const int latin = Measure(u"a").right - 10;
  EXPECT_GE(kana, 30);
  EXPECT_LT(latin, kana);
  // A character outside the basic plane, as a surrogate pair, is one character.
  EXPECT_EQ(compat::font::DecodeUtf16(u"\U0001F600x", -1), std::u32string(U"\U0001F600x"));
  // A high surrogate without its partner becomes U+FFFD, and the character after it is still
  // decoded.
  EXPECT_EQ(compat::font::DecodeUtf16(u"\xD800x", -1), std::u32string(U"\uFFFDx"));
}

TEST_F(FontTest, DrawsInsideTheMeasuredBoxInTheGivenColour) {
  Device* device = holder_.device();
  device->Clear(kClearTarget, 0xFF000000, 1.0f, 0);
  Rect rect = Measure(u"Hg デバッグ");
  const int height = font_->DrawTextW(nullptr, u"Hg デバッグ", -1, &rect, compat::font::kDtExpandTabs, 0xFFFF0000);
  EXPECT_EQ(height, 34);
  compat::image::Image picture;
  ASSERT_TRUE(device->CaptureBackBuffer(picture));
  const Rect ink = InkBox(picture);
  EXPECT_GE(ink.left, rect.left);
  EXPECT_GE(ink.top, rect.top);
  // Only the right side has leeway, because a glyph's ink can reach past its advance width.
  EXPECT_LE(ink.right, rect.right + 2);
  EXPECT_LE(ink.bottom, rect.bottom);
  // Guards against missing glyphs: a few letters at the left would pass the box checks but not
  // fill half the width.
  EXPECT_GT(ink.right - ink.left, (rect.right - rect.left) / 2);
  for (uint32_t pixel : picture.pixels) {
    // The mask covers green and blue, so smoothed edge pixels must be red blended over black as
    // well.
    ASSERT_EQ(pixel & 0x00FFFF, 0u) << "only red ink";
  }
}

TEST_F(FontTest, AScaledBatchDrawsTextLarger) {
  Device* device = holder_.device();
  compat::d3dx::Sprite* sprite = nullptr;
  compat::d3dx::CreateSprite(device, &sprite);
  Matrix scale;
  compat::d3dx::MatrixScaling(&scale, 2, 2, 1);
  Rect inks[2];
  for (int scaled = 0; scaled < 2; ++scaled) {
    device->Clear(kClearTarget, 0xFF000000, 1.0f, 0);
    Rect rect{4, 4, 4, 4};
    if (scaled == 1) {
      sprite->SetTransform(&scale);
      sprite->Begin(compat::d3dx::kSpriteAlphaBlend);
      // Begins at half the plain text's position, because the batch doubles positions too. With a
      // left bearing of 1 the plain ink starts at 5 and the scaled ink at (2 + 1) x 2 = 6, which
      // is 2 x 5 - 4.
      rect = Rect{2, 2, 2, 2};
    }
    font_->DrawTextW(scaled == 1 ? sprite : nullptr, u"II", -1, &rect, 0, 0xFFFFFFFF);
    if (scaled == 1) {
      sprite->End();
    }
    // Captured after End, since a sprite batch may hold its drawing back until then.
    compat::image::Image picture;
    device->CaptureBackBuffer(picture);
    inks[scaled] = InkBox(picture);
  }
  EXPECT_NEAR(inks[1].right - inks[1].left, 2 * (inks[0].right - inks[0].left), 2);
  EXPECT_NEAR(inks[1].left, 2 * inks[0].left - 4, 2);  // (2 + bearing) x 2 against 4 + bearing
  sprite->Release();
}

TEST(FontFiles, FallsBackToTheNextFileAndFailsWhenNoneOpens) {
  DeviceHolder holder(RendererKind::None);
  // The first path cannot be opened, so the second must be used; the test needs that font
  // installed at this place.
  compat::font::SetFontFiles({"/nonexistent/font.ttf", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"});
  Font* font = nullptr;
  ASSERT_EQ(compat::font::CreateFont(holder.device(), kDebugFont, &font), kOk);
  EXPECT_EQ(font->FontFile(), "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
  EXPECT_EQ(font->LineHeight(), 34);
  font->Release();
  compat::font::SetFontFiles({"/nonexistent/font.ttf"});
  EXPECT_EQ(compat::font::CreateFont(holder.device(), kDebugFont, &font), kNotAvailable);
  // The variable still held the released font's address, so null shows that a failed creation
  // clears it.
  EXPECT_EQ(font, nullptr);
  // The file list outlives the test; left in place, the missing path would make later font
  // creation fail.
  compat::font::SetFontFiles({});
}

}  // namespace
}  // namespace font_test
