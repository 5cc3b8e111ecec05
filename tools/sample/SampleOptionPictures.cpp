// Sample pictures of the how-to and controls pages, drawn in code.
#include "tools/sample/SampleOptionPictures.h"

#include <cstdio>
#include <string>

#include "tools/sample/SampleColours.h"
#include "tools/sample/SampleSystemUI.h"
#include "tools/writers/ImageWriter.h"

namespace hgtools {
namespace {

constexpr auto kWidth = static_cast<int32_t>(kOptionPictureWidth);
constexpr auto kHeight = static_cast<int32_t>(kOptionPictureHeight);
constexpr int32_t kBorder = 8;
constexpr int32_t kTitleHeight = 72;
constexpr int32_t kFontScale = 8;  // a 3 x 5 glyph becomes 24 x 40
constexpr uint32_t kLine = 0xFF909090u;
constexpr int kPages = 2;

// A framed panel with a title bar holding the title, centred.
ImageWriter Panel(uint32_t body, uint32_t bar, const std::string& title) {
  ImageWriter panel(kOptionPictureWidth, kOptionPictureHeight, kLightInk);
  panel.Fill(kBorder, kBorder, kWidth - 2 * kBorder, kHeight - 2 * kBorder, body);
  panel.Fill(kBorder, kBorder, kWidth - 2 * kBorder, kTitleHeight, bar);
  const auto titleWidth = static_cast<int32_t>(title.size()) * 4 * kFontScale - kFontScale;
  DrawPixelText(panel, title, (kWidth - titleWidth) / 2, kBorder + (kTitleHeight - 5 * kFontScale) / 2, kFontScale,
                kLightInk);
  return panel;
}

// Lines of text as grey bars at the right of the body.
void TextLines(ImageWriter& panel, int lines) {
  for (int line = 0; line < lines; ++line) {
    const int32_t width = 320 - (line % 3) * 56;
    panel.Fill(560, 136 + line * 48, width, 16, kLine);
  }
}

ImageWriter HowtoPage(int page, uint32_t tint) {
  static constexpr uint32_t kBodies[kPages] = {0xFF203850u, 0xFF402050u};
  static constexpr uint32_t kBars[kPages] = {0xFF3070A0u, 0xFF8040A0u};
  char title[32];  // room for any two ints, as -O0 format checks want
  std::snprintf(title, sizeof title, "PAGE %d/%d", page + 1, kPages);
  ImageWriter panel = Panel(kBodies[page] ^ tint, kBars[page] ^ tint, title);
  // The illustration: a field of tiles with the hero on the first page, the
  // hero facing a monster on the second.
  constexpr int32_t kTile = 48;
  for (int32_t row = 0; row < 7; ++row) {
    for (int32_t column = 0; column < 9; ++column) {
      const uint32_t ground = (row + column) % 2 == 0 ? 0xFF306020u : 0xFF3A7028u;
      panel.Fill(48 + column * kTile, 120 + row * kTile, kTile, kTile, ground ^ tint);
    }
  }
  panel.Fill(48 + 2 * kTile + 8, 120 + 3 * kTile + 8, kTile - 16, kTile - 16, 0xFFE0C040u ^ tint);
  if (page == 1) panel.Fill(48 + 6 * kTile + 4, 120 + 3 * kTile + 4, kTile - 8, kTile - 8, 0xFFC03030u ^ tint);
  TextLines(panel, 4 + 2 * page);
  return panel;
}

// One of the pad's face buttons: a rimmed square with its key letter.
void FaceButton(ImageWriter& picture, int32_t x, int32_t y, char letter, uint32_t colour) {
  constexpr int32_t kSize = 64;
  picture.Fill(x, y, kSize, kSize, kLightInk);
  picture.Fill(x + 4, y + 4, kSize - 8, kSize - 8, colour);
  DrawPixelText(picture, std::string(1, letter), x + 20, y + 12, 8, kLightInk);
}

ImageWriter ControlsPicture(uint32_t tint) {
  ImageWriter picture = Panel(0xFF283028u ^ tint, 0xFF507050u ^ tint, "PAD");
  // The controller's body.
  picture.Fill(120, 160, 720, 300, 0xFF505860u ^ tint);
  picture.Fill(132, 172, 696, 276, 0xFF383E44u ^ tint);
  // The direction pad.
  picture.Fill(200, 280, 144, 48, kLightInk);
  picture.Fill(248, 232, 48, 144, kLightInk);
  // The face buttons where the default keys sit: C decide, X cancel, Z and S.
  FaceButton(picture, 640, 220, 'C', 0xFF30A040u);
  FaceButton(picture, 720, 290, 'X', 0xFFC03030u);
  FaceButton(picture, 560, 290, 'Z', 0xFFC0A020u);
  FaceButton(picture, 640, 360, 'S', 0xFF2060C0u);
  // Leader lines to where the labels go.
  picture.Fill(272, 160, 4, 72, kLine);
  picture.Fill(672, 120, 4, 100, kLine);
  return picture;
}

}  // namespace

ContainerWriter HowtoPicturePack(uint32_t tint) {
  ContainerWriter pack;
  for (int page = 0; page < kPages; ++page) {
    char name[24];
    std::snprintf(name, sizeof name, "tutorial%02d", page);
    pack.Add(name, "png", HowtoPage(page, tint).Png());
  }
  return pack;
}

ContainerWriter ControlsPicturePack(uint32_t tint) {
  ContainerWriter pack;
  pack.Add("sosasetumei00", "png", ControlsPicture(tint).Png());
  return pack;
}

}  // namespace hgtools
