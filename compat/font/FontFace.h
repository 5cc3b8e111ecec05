// A packaged font face rasterised with FreeType: whole-pixel metrics that do not depend on hinting, glyph coverage bitmaps.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace compat::font {

// The font files tried in order: the Japanese gothic face, then DejaVu Sans.
// Characters the first file lacks are looked up in the next ones.
std::vector<std::string> DefaultFontFiles();
// Tests may name other files; an empty list restores the default.
void SetFontFiles(std::vector<std::string> files);

struct GlyphBitmap {
  int left = 0;     // from the pen to the bitmap's left edge
  int top = 0;      // from the baseline up to the bitmap's top edge
  int advance = 0;  // whole pixels to the next pen position
  uint32_t width = 0;
  uint32_t height = 0;
  std::vector<uint8_t> coverage;  // width x height, 0-255
};

class FontFace {
 public:
  // Cell height in pixels: ascent plus descent, as a positive font height
  // asks. Null when none of the files opens.
  static std::unique_ptr<FontFace> Open(int cellHeight);
  ~FontFace();
  FontFace(const FontFace&) = delete;
  FontFace& operator=(const FontFace&) = delete;

  int Ascent() const { return ascent_; }
  int Descent() const { return descent_; }
  int LineHeight() const { return ascent_ + descent_; }
  // Width of the average character, for tab stops.
  int AverageWidth() const { return averageWidth_; }
  const std::string& PrimaryFile() const { return files_.front(); }

  // A character no file has is drawn as the first file's missing-glyph box.
  bool Rasterise(char32_t character, GlyphBitmap& out);
  int Advance(char32_t character);

 private:
  FontFace() = default;
  struct Impl;
  std::unique_ptr<Impl> impl_;
  std::vector<std::string> files_;
  int ascent_ = 0;
  int descent_ = 0;
  int averageWidth_ = 0;
};

}  // namespace compat::font
