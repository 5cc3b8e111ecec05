// A headless frame of the text device on the sample glyph pages: one line in each of the six languages, compared with a stored picture.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "compat/d3d9/Device.h"
#include "runtime/Global.h"
#include "runtime/data/DataContext.h"
#include "runtime/draw/CDrawMgr.h"
#include "runtime/save/SaveData.h"
#include "runtime/text/CFontDevice.h"
#include "runtime/text/GameText.h"
#include "tests/platform/graphics/GraphicsFixture.h"
#include "runtime/scene/CSeqManagerMeta.h"
#include "runtime/scene/SceneFactory.h"
#include "tests/support/HeadlessGame.h"
#include "tests/support/StoredPicture.h"
#include "tools/sample/SampleGlyphs.h"

namespace {

using testing_graphics::GraphicsTest;

struct Line {
  int language;
  const char* utf8;
};

// In language index order: English, Japanese, French, German, Italian, Spanish.
constexpr Line kLines[] = {
    {0, "The hero sets out at dawn: <Level 12>!"},
    {1, "勇者は魔王の城へ向かった。「行くぞ！」"},
    {2, "Le <héros> part à l’aube, déjà prêt."},
    {3, "Der Held zieht früh los. [Grüße!]"},
    {4, "L’eroe è già partito all’alba."},
    {5, "¡El héroe sale al alba! ¿Listo, señor?"},
};

constexpr const char* kLanguagesPicture = "tests/data/text_languages.png";
constexpr const char* kGameGoldenFile = "tests/data/text_languages_game.png";
// Pixels the six lines light up at the least.
constexpr long kInkedPixels = 5000;

class TextLanguages : public GraphicsTest {
 protected:
  TextLanguages() : GraphicsTest(compat::d3d9::RendererKind::OpenGL, 1280, 720) {
    SetDataContext(DataContext{.languageIndex = [this]() -> std::optional<int> { return language_; },
                               .classicLook = [] { return false; },
                               .gameMode = nullptr});
  }
  ~TextLanguages() override { SetDataContext(DataContext{}); }

  int language_ = 0;
};

TEST_F(TextLanguages, EveryLanguageShowsItsLineOnTheGlyphPages) {
  folder_.Write("res/font_line.bin", hgtools::GlyphPagePack(false).Bytes());
  ASSERT_EQ(graphics_.LoadSlot("res/font_line.bin", CFontDevice::kGlyphSlot), CWin32Graphics::kLoaded);
  CDrawMgr drawMgr(&graphics_);
  SaveData save;
  save.Zero();
  FontDeviceLinks links;
  links.drawMgr = &drawMgr;
  links.save = &save;
  CFontDevice device(links);
  device.Reset();
  ASSERT_EQ(device.GlyphPageCount(), 3);

  for (int slot = 0; slot < int(std::size(kLines)); ++slot) {
    language_ = kLines[slot].language;
    ASSERT_GT(device.SetText(0, slot, GameTextFromUtf8(kLines[slot].utf8).c_str(), 0, 0, 0.0f, 0.0f), 0);
    for (int cell = 0; cell < device.Slot(slot).glyphCount; ++cell) {
      EXPECT_NE(device.Slot(slot).cells[cell].colour, 0xFFFF00FFu) << "a glyph is missing from line " << slot;
    }
  }

  graphics_.BeginFrame();
  for (int slot = 0; slot < int(std::size(kLines)); ++slot) {
    device.DrawText(slot, 48.0f, 60.0f + 100.0f * float(slot), 100.0f, 1.0f, 0xFFFFFFFFu);
  }
  drawMgr.Flush();
  graphics_.FlushQuads();
  const compat::image::Image picture = Capture();
  ASSERT_EQ(picture.width, 1280u);

  hgtest::ExpectNearStoredPicture(picture, kLanguagesPicture, kInkedPixels);
}

}  // namespace

namespace {

// The game on the sample data: the text device finds the glyph pages that
// mkres writes, lays out every language's line without a missing glyph, and
// the next frame of the game shows them.
TEST(TextLanguagesGame, TheGameShowsEveryLanguageOnItsSampleGlyphPages) {
  // The stored picture was drawn on OpenGL; the software renderer rounds glyph edges otherwise.
  hgtest::HeadlessGame game(hgtest::HeadlessOptions{.renderer = compat::d3d9::RendererKind::OpenGL});
  ASSERT_TRUE(game.Start());
  // Without the title host behind it, which reloads the common textures and draws its backdrop.
  game.State()->seqManager->Layer(1).SetNextSeq(0, kSceneEmpty, "");
  game.Frames(2);
  Global* global = game.State();
  ASSERT_NE(global, nullptr);
  ASSERT_NE(global->fontDevice, nullptr);
  CFontDevice& device = *global->fontDevice;
  EXPECT_EQ(device.GlyphPageCount(), 3);

  int glyphs = 0;
  for (int slot = 0; slot < int(std::size(kLines)); ++slot) {
    ASSERT_GT(device.SetText(0, 40 + slot, GameTextFromUtf8(kLines[slot].utf8).c_str(), 0, 0, 0.0f, 0.0f), 0);
    const TextSlot& laid = device.Slot(40 + slot);
    for (int cell = 0; cell < laid.glyphCount; ++cell) {
      EXPECT_NE(laid.cells[cell].colour, 0xFFFF00FFu) << "a glyph is missing from line " << slot;
      if (laid.cells[cell].textureId != -1) ++glyphs;
    }
  }
  const int before = global->drawMgr->PacketCount();
  for (int slot = 0; slot < int(std::size(kLines)); ++slot) {
    device.DrawText(40 + slot, 48.0f, 60.0f + 100.0f * float(slot), 100.0f, 1.0f, 0xFFFFFFFFu);
  }
  EXPECT_EQ(global->drawMgr->PacketCount() - before, glyphs);
  ASSERT_TRUE(game.Frame());

  compat::image::Image picture;
  ASSERT_TRUE(game.PixelDevice().Direct3DDevice()->CaptureBackBuffer(picture));
  ASSERT_EQ(picture.width, 1280u);
  hgtest::ExpectNearStoredPicture(picture, kGameGoldenFile, kInkedPixels);
}

}  // namespace
