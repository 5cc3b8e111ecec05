// The debug font stand-in: wide (UTF-16) text measured and drawn with glyphs rasterised once into texture pages.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "compat/d3d9/D3D9Types.h"
#include "compat/d3d9/Device.h"
#include "compat/d3d9/RefCounted.h"
#include "compat/d3d9/Sprite.h"
#include "compat/font/FontFace.h"

namespace compat::font {

using d3d9::HRESULT;

enum DrawTextFormat : uint32_t {
  kDtLeft = 0,
  kDtTop = 0,
  kDtSingleLine = 0x20,
  kDtExpandTabs = 0x40,
  kDtNoClip = 0x100,
  kDtCalcRect = 0x400,
};

// What the game asks of a font; the stand-in honours the height and takes
// its faces from the packaged font files (the face name picks nothing).
struct FontDesc {
  int height = 0;  // cell height in pixels (a negative value: character height, used as is)
  uint32_t width = 0;
  uint32_t weight = 400;
  uint32_t mipLevels = 1;
  bool italic = false;
  uint32_t charSet = 0;
  uint32_t outputPrecision = 0;
  uint32_t quality = 0;
  uint32_t pitchAndFamily = 0;
  std::u16string_view faceName;
};

class Font final : public d3d9::RefCounted {
 public:
  // Draws text (count -1: up to its terminating zero) with its top-left
  // corner at rect's, and answers the height drawn. With kDtCalcRect nothing
  // is drawn and rect's right and bottom become the text's extent. sprite:
  // an open batch to draw into (it brings its own transform), or null.
  int DrawTextW(compat::d3dx::Sprite* sprite, const char16_t* text, int count, d3d9::Rect* rect, uint32_t format,
                d3d9::Color color);
  HRESULT OnLostDevice() { return d3d9::kOk; }
  HRESULT OnResetDevice() { return d3d9::kOk; }

  int LineHeight() const { return face_->LineHeight(); }
  const std::string& FontFile() const { return face_->PrimaryFile(); }
  uint32_t GlyphPages() const { return uint32_t(pages_.size()); }

 private:
  friend HRESULT CreateFont(d3d9::Device* device, const FontDesc& desc, Font** font);
  Font(d3d9::Device* device, std::unique_ptr<FontFace> face);
  ~Font() override;

  struct Glyph {
    int page = -1;  // -1: nothing to draw (blank)
    d3d9::Rect source{};
    int left = 0;
    int top = 0;
    int advance = 0;
  };
  struct Line {
    size_t first;
    size_t end;
    int width;
  };

  const Glyph& GlyphFor(char32_t character);
  bool Place(const GlyphBitmap& bitmap, Glyph& glyph);
  std::vector<Line> Layout(const std::u32string& text, uint32_t format);
  int TabStop(int pen) const;

  d3d9::Device* device_;
  std::unique_ptr<FontFace> face_;
  compat::d3dx::Sprite* sprite_ = nullptr;  // for draws that bring no batch
  std::unordered_map<char32_t, Glyph> glyphs_;
  std::vector<d3d9::Texture*> pages_;
  int shelfX_ = 0;
  int shelfY_ = 0;
  int shelfHeight_ = 0;
};

// kNotAvailable when no font file opens.
HRESULT CreateFont(d3d9::Device* device, const FontDesc& desc, Font** font);

// UTF-16 to code points; a lone surrogate becomes U+FFFD.
std::u32string DecodeUtf16(const char16_t* text, int count);

}  // namespace compat::font
