// The debug print ring and the debug font's positions: letterbox, the 480 layout, scaled batches.
#include <gtest/gtest.h>

#include <string>

#include "tests/platform/graphics/GraphicsFixture.h"

// Its own namespace keeps the using-directive below out of the other test files.
namespace c_win32_font_test {
namespace {

using namespace testing_graphics;

TEST(DebugPrintRing, WrapsAfterTenThousandLines) {
  CWin32Font font;
  for (int i = 0; i < CWin32Font::kRingLines; ++i) {
    font.DispPrintf(std::to_string(i).c_str());
  }
  EXPECT_EQ(font.NextRingIndex(), 0);
  EXPECT_STREQ(font.RingLine(0), "0");
  font.DispPrintf("line 10001");
  EXPECT_STREQ(font.RingLine(0), "line 10001");
  EXPECT_EQ(font.NextRingIndex(), 1);
  EXPECT_STREQ(font.RingLine(9999), "9999");
}

TEST(DebugPrintRing, JoinsTagAndTextAndCutsLongLines) {
  CWin32Font font;
  struct Case {
    const char* tag;
    const char* text;
    const char* expected;
  } cases[] = {{"tag", nullptr, "tag : "},
               {"CreateTex", "failed", "CreateTex : failed"},
               {nullptr, "text", " : text"},
               {"100%s%d", "%n", "100%s%d : %n"}};  // copied as written, never formatted
  for (const Case& c : cases) {
    font.DispPrintf(c.tag, c.text);
    EXPECT_STREQ(font.RingLine(font.NextRingIndex() - 1), c.expected);
  }
  // 300 bytes of three-byte characters: cut to the 255 bytes that fit, whole characters only.
  std::string kana;
  for (int i = 0; i < 100; ++i) {
    kana += "あ";
  }
  font.DispPrintf(kana.c_str());
  EXPECT_EQ(std::string(font.RingLine(font.NextRingIndex() - 1)), kana.substr(0, 255));
  font.DispPrintf("x", kana.c_str());
  EXPECT_EQ(std::string(font.RingLine(font.NextRingIndex() - 1)), "x : " + kana.substr(0, 249));

  font.SetRingEnabled(false);
  const int next = font.NextRingIndex();
  DispPrintf("ignored");
  EXPECT_EQ(font.NextRingIndex(), next);
}

class DebugFont : public GraphicsTest {
 protected:
  DebugFont() : GraphicsTest(RendererKind::OpenGL, 1400, 800) {
    font_.SetDevice(device());
    EXPECT_EQ(font_.CreateFont(), kOk);
  }

  // The top-left corner of everything drawn since the back buffer was cleared.
  std::pair<int, int> InkCorner() {
    const compat::image::Image picture = Capture();
    int left = int(picture.width);
    int top = int(picture.height);
    for (uint32_t y = 0; y < picture.height; ++y) {
      for (uint32_t x = 0; x < picture.width; ++x) {
        if ((picture.At(x, y) & 0xFFFFFF) != 0) {
          left = std::min(left, int(x));
          top = std::min(top, int(y));
        }
      }
    }
    return {left, top};
  }
  std::pair<int, int> DrawAndFind(int x, int y, bool layout480) {
    device()->Clear(kClearTarget, 0xFF000000, 1.0f, 0);
    EXPECT_TRUE(font_.DrawText(u"|", x, y, 0xFFFFFFFF, layout480));
    return InkCorner();
  }

  CWin32Font font_;
};

TEST_F(DebugFont, WritesTheBannerWhenTheFontIsMade) {
  EXPECT_EQ(font_.NextRingIndex(), 5);
  EXPECT_STREQ(font_.RingLine(0), "Keyboard : F1 or PAD : L + SELECT で　ON/OFF");
  EXPECT_STREQ(font_.RingLine(4), "[TEST] : DispPrintf(char* , char*) 版");
  EXPECT_EQ(font_.CreateFont(), kOk);  // already made: no second banner
  EXPECT_EQ(font_.NextRingIndex(), 5);
}

TEST_F(DebugFont, PlacesTextInBothLayouts) {
  const auto [bearingX, bearingY] = DrawAndFind(0, 0, false);  // where the glyph's ink starts in its box
  EXPECT_EQ(DrawAndFind(0, 0, true), std::make_pair(bearingX, bearingY));
  EXPECT_EQ(DrawAndFind(480, 270, true), std::make_pair(1280 + bearingX, 720 + bearingY));
  EXPECT_EQ(DrawAndFind(100, 50, false), std::make_pair(100 + bearingX, 50 + bearingY));
  environment_.letterboxX = 40.4f;
  environment_.letterboxY = 20.6f;
  EXPECT_EQ(DrawAndFind(100, 50, false), std::make_pair(140 + bearingX, 71 + bearingY));
  EXPECT_EQ(DrawAndFind(0, 0, true), std::make_pair(int(int((40.4f + 0.5f) / 2.6666667f) / 0.375f) + bearingX,
                                                    int(int((20.6f + 0.5f) / 2.6666667f) / 0.375f) + bearingY));
  font_.SetDrawingEnabled(false);
  EXPECT_FALSE(font_.DrawTextAt(u"|", 0, 0, 0xFFFFFFFF));
}

TEST_F(DebugFont, MeasuresWithTheFont) {
  EXPECT_GT(font_.GetTextWidth(u"WW"), font_.GetTextWidth(u"W"));
  EXPECT_EQ(font_.GetTextWidth(u""), 0);
  EXPECT_EQ(font_.GetTextWidth(u"ab"), font_.GetTextWidth(u"a") + font_.GetTextWidth(u"b"));
}

TEST_F(DebugFont, ScaledBatchesOpenOncePerScale) {
  font_.BeginScaledText(2.0f);
  EXPECT_TRUE(font_.BatchOpen());
  font_.BeginScaledText(2.0f);  // the same scale keeps the batch
  EXPECT_TRUE(font_.BatchOpen());
  EXPECT_EQ(font_.BatchScale(), 2.0f);
  font_.BeginScaledText(1.5f);  // another ends the first and opens its own
  EXPECT_EQ(font_.BatchScale(), 1.5f);
  font_.BeginScaledText(1.0f);  // scale 1 ends the batch and opens none
  EXPECT_FALSE(font_.BatchOpen());

  device()->Clear(kClearTarget, 0xFF000000, 1.0f, 0);
  font_.BeginScaledText(2.0f);
  font_.DrawTextAt(u"|", 200, 100, 0xFFFFFFFF);  // divided by 2, multiplied back by the batch
  font_.EndScaledText();
  const auto scaled = InkCorner();
  const auto plain = DrawAndFind(0, 0, false);
  EXPECT_NEAR(scaled.first, 200 + 2 * plain.first, 2);
  EXPECT_NEAR(scaled.second, 100 + 2 * plain.second, 2);
}

TEST_F(DebugFont, SurvivesADeviceReset) {
  font_.BeginScaledText(2.0f);
  font_.ReleaseFont();
  graphics_.ReleaseDeviceObjects();
  PresentParameters parameters = device()->Parameters();
  ASSERT_EQ(device()->Reset(&parameters), kOk);
  holder_.SetGameStates();
  graphics_.RestoreDeviceObjects();
  EXPECT_EQ(font_.RecreateFont(device()), kOk);
  EXPECT_FALSE(font_.BatchOpen());
  EXPECT_EQ(font_.NextRingIndex(), 10);  // the banner again
  device()->Clear(kClearTarget, 0xFF000000, 1.0f, 0);
  EXPECT_TRUE(font_.DrawTextAt(u"A", 10, 10, 0xFFFFFFFF));
}

}  // namespace
}  // namespace c_win32_font_test
