// Text layout (lines, tab stops) and glyph pages for the debug font stand-in.
#include "compat/font/Font.h"

#include <algorithm>

#include "compat/Log.h"

namespace compat::font {
namespace {

// Lays out text and draws it as one sprite per visible glyph. DrawTextW decodes the UTF-16 input,
// has Layout split it into lines and measure them, then walks the same lines again to queue
// sprites. Both passes get glyphs from GlyphFor, which rasterises a character on first use, packs
// it into a texture page through Place and caches the result. Their rules for tabs, carriage
// returns and line feeds must stay alike, or the measured width no longer matches what is drawn.
constexpr int kPageSide = 512;
constexpr int kGlyphGap = 1;  // keeps point sampling from reaching a neighbour

}  // namespace

std::u32string DecodeUtf16(const char16_t* text, int count) {
  std::u32string out;
  if (text == nullptr) {
    return out;
  }
  size_t length = 0;
  if (count < 0) {
    while (text[length] != 0) {
      ++length;
    }
  } else {
    // A count of zero or more is taken as it stands: a zero unit inside the text does not end it.
    length = size_t(count);
  }
  out.reserve(length);
  for (size_t i = 0; i < length; ++i) {
    const char16_t unit = text[i];
    if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < length && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
      // Each half carries ten bits: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600. The second
      // unit is used up here, hence the extra step of i.
      out.push_back(0x10000 + ((char32_t(unit) - 0xD800) << 10) + (char32_t(text[i + 1]) - 0xDC00));
      ++i;
    } else if (unit >= 0xD800 && unit <= 0xDFFF) {
      out.push_back(U'\uFFFD');
    } else {
      out.push_back(unit);
    }
  }
  return out;
}

HRESULT CreateFont(d3d9::Device* device, const FontDesc& desc, Font** font) {
  if (font == nullptr) {
    return d3d9::kInvalidCall;
  }
  *font = nullptr;
  if (device == nullptr || desc.height == 0) {
    return d3d9::kInvalidCall;
  }
  auto face = FontFace::Open(desc.height < 0 ? -desc.height : desc.height);
  if (face == nullptr) {
    return d3d9::kNotAvailable;
  }
  *font = new Font(device, std::move(face));
  return d3d9::kOk;
}

Font::Font(d3d9::Device* device, std::unique_ptr<FontFace> face) : device_(device), face_(std::move(face)) {
  device_->AddRef();
  compat::d3dx::CreateSprite(device_, &sprite_);
}

Font::~Font() {
  for (d3d9::Texture* page : pages_) {
    page->Release();
  }
  sprite_->Release();
  device_->Release();
}

// Glyphs go on shelves, left to right, a new shelf below when a row is full.
bool Font::Place(const GlyphBitmap& bitmap, Glyph& glyph) {
  const int width = int(bitmap.width);
  const int height = int(bitmap.height);
  // A glyph that would not fit even on an empty page is given up before any shelf is moved.
  if (width + kGlyphGap > kPageSide || height + kGlyphGap > kPageSide) {
    return false;
  }
  // The row is tested before the page, because starting a new shelf moves shelfY_ down and may
  // itself push the glyph off the page. With shelfX_ at 500, a glyph 12 wide needs 513 and goes to
  // the next shelf.
  if (pages_.empty() || shelfX_ + width + kGlyphGap > kPageSide) {
    shelfX_ = 0;
    shelfY_ += shelfHeight_;
    shelfHeight_ = 0;
  }
  if (pages_.empty() || shelfY_ + height + kGlyphGap > kPageSide) {
    d3d9::Texture* page = nullptr;
    if (d3d9::Failed(device_->CreateTexture(kPageSide, kPageSide, 1, d3d9::kUsageNone, d3d9::Format::A8R8G8B8,
                                            d3d9::Pool::Managed, &page))) {
      compat::LogLine("font: no texture for a glyph page");
      return false;
    }
    pages_.push_back(page);
    shelfX_ = shelfY_ = shelfHeight_ = 0;
  }
  d3d9::Texture* page = pages_.back();
  const d3d9::Rect area{shelfX_, shelfY_, shelfX_ + width, shelfY_ + height};
  d3d9::LockedRect locked;
  if (d3d9::Failed(page->LockRect(0, &locked, &area, 0))) {
    return false;
  }
  for (int row = 0; row < height; ++row) {
    auto* line = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(locked.bits) + ptrdiff_t(row) * locked.pitch);
    for (int column = 0; column < width; ++column) {
      // Coverage goes into alpha over white, so the sprite's colour alone tints the glyph:
      // coverage 0x80 becomes 0x80FFFFFF.
      line[column] = (uint32_t(bitmap.coverage[size_t(row) * bitmap.width + size_t(column)]) << 24) | 0x00FFFFFFu;
    }
  }
  page->UnlockRect(0);
  glyph.page = int(pages_.size()) - 1;
  glyph.source = area;
  shelfX_ += width + kGlyphGap;
  // The tallest glyph so far sets how far down the next shelf begins.
  shelfHeight_ = std::max(shelfHeight_, height + kGlyphGap);
  return true;
}

const Font::Glyph& Font::GlyphFor(char32_t character) {
  auto found = glyphs_.find(character);
  if (found != glyphs_.end()) {
    return found->second;
  }
  Glyph glyph;
  GlyphBitmap bitmap;
  if (face_->Rasterise(character, bitmap)) {
    glyph.left = bitmap.left;
    glyph.top = bitmap.top;
    glyph.advance = bitmap.advance;
    // Blanks such as a space have an advance but no pixels, and LockRect refuses an empty
    // rectangle.
    if (bitmap.width > 0 && bitmap.height > 0) {
      Place(bitmap, glyph);
    }
  }
  // Failures are cached too: page stays -1, so the character draws nothing and is not tried again.
  // References into the map outlive later insertions, so callers may hold one while other glyphs
  // are added.
  return glyphs_.emplace(character, glyph).first->second;
}

int Font::TabStop(int pen) const {
  const int step = std::max(1, face_->AverageWidth() * 8);
  // The result lies strictly beyond the pen: with a step of 56, pen 55 goes to 56 and pen 56 to
  // 112. The minimum of 1 keeps the division valid for a zero average width.
  return (pen / step + 1) * step;
}

std::vector<Font::Line> Font::Layout(const std::u32string& text, uint32_t format) {
  const bool single = (format & kDtSingleLine) != 0;
  const bool tabs = (format & kDtExpandTabs) != 0;
  std::vector<Line> lines;
  Line line{0, 0, 0};
  int pen = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const char32_t c = text[i];
    if (c == U'\n' && !single) {
      line.end = i;
      line.width = pen;
      lines.push_back(line);
      line = Line{i + 1, 0, 0};
      pen = 0;
    } else if (c == U'\r' || c == U'\n') {
      // carriage returns and, on a single line, line feeds take no room
    } else if (c == U'\t' && tabs) {
      pen = TabStop(pen);
    } else {
      pen += GlyphFor(c).advance;
    }
  }
  // The last line is added even when empty, so empty text is one line high and "a\n" is two.
  line.end = text.size();
  line.width = pen;
  lines.push_back(line);
  return lines;
}

int Font::DrawTextW(compat::d3dx::Sprite* sprite, const char16_t* text, int count, d3d9::Rect* rect,
                    uint32_t format, d3d9::Color color) {
  if (text == nullptr || rect == nullptr) {
    return 0;
  }
  const std::u32string decoded = DecodeUtf16(text, count);
  const std::vector<Line> lines = Layout(decoded, format);
  const int lineHeight = face_->LineHeight();
  const int height = int(lines.size()) * lineHeight;
  if ((format & kDtCalcRect) != 0) {
    int width = 0;
    for (const Line& line : lines) {
      width = std::max(width, line.width);
    }
    rect->right = rect->left + width;
    rect->bottom = rect->top + height;
    return height;
  }

  compat::d3dx::Sprite* batch = sprite != nullptr ? sprite : sprite_;
  // A batch the caller has already begun is left open and unflushed, so its owner decides when the
  // text appears. A sprite passed in but not begun is opened and ended here.
  const bool ownBatch = sprite == nullptr || !sprite->IsBegun();
  if (ownBatch) {
    batch->Begin(compat::d3dx::kSpriteAlphaBlend);
  }
  const bool tabs = (format & kDtExpandTabs) != 0;
  for (size_t n = 0; n < lines.size(); ++n) {
    const int baseline = rect->top + int(n) * lineHeight + face_->Ascent();
    int pen = 0;
    for (size_t i = lines[n].first; i < lines[n].end; ++i) {
      const char32_t c = decoded[i];
      if (c == U'\r' || c == U'\n') {
        continue;
      }
      if (c == U'\t' && tabs) {
        pen = TabStop(pen);
        continue;
      }
      const Glyph& glyph = GlyphFor(c);
      if (glyph.page >= 0) {
        // Bitmap tops are measured upwards from the baseline while screen y grows downwards, hence
        // the subtraction.
        const d3d9::Vector3 position{float(rect->left + pen + glyph.left), float(baseline - glyph.top), 0.0f};
        batch->Draw(pages_[size_t(glyph.page)], &glyph.source, nullptr, &position, color);
      }
      pen += glyph.advance;
    }
  }
  if (ownBatch) {
    batch->End();
  }
  return height;
}

}  // namespace compat::font
