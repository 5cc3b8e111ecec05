// Glyph cells rasterised from the packaged fonts.
#include "tools/glyphs/GlyphRaster.h"

#include <algorithm>

namespace hgtools {
namespace {

// The font's cell height within a glyph cell: 26 pixels in a 32-texel cell
// leaves the 3-texel margins that keep neighbours apart at the full-width
// advance of 26 pixels.
int FontHeightFor(int cell) { return cell * 13 / 16; }

}  // namespace

char32_t DrawnCharacter(const GlyphEntry& entry) {
  const char32_t c = entry.unicode;
  // Both ranges run in the same order, so one offset serves: 0xFF21 becomes 0x41, the letter A.
  if (c >= 0xFF01 && c <= 0xFF5E) return c - 0xFEE0;
  if (c >= U'ⓐ' && c <= U'ⓩ') return c - U'ⓐ' + U'Ⓐ';
  return c;
}

GlyphRaster::GlyphRaster(int cellTexels, bool bold, std::unique_ptr<compat::font::FontFace> face,
                         std::unique_ptr<compat::font::FontFace> large)
    : cell_(cellTexels), bold_(bold), face_(std::move(face)), large_(std::move(large)) {}

std::unique_ptr<GlyphRaster> GlyphRaster::Open(int cellTexels, bool bold) {
  auto face = compat::font::FontFace::Open(FontHeightFor(cellTexels));
  auto large = compat::font::FontFace::Open(cellTexels * glyphs::kPlaceholderCells * 3 / 4);
  // Draw uses the cell-sized face and Placeholder the large one, both without a null check, so a
  // raster exists only when both opened.
  if (face == nullptr || large == nullptr) return nullptr;
  return std::unique_ptr<GlyphRaster>(new GlyphRaster(cellTexels, bold, std::move(face), std::move(large)));
}

// Places a bitmap by its pen position and baseline, with rows counted downwards, and clips
// whatever falls outside the square. Draw and Placeholder both paint through it.
void GlyphRaster::Blit(const compat::font::GlyphBitmap& bitmap, int penX, int baseline, CellPicture& picture) {
  const int size = picture.size;
  for (uint32_t y = 0; y < bitmap.height; ++y) {
    const int ty = baseline - bitmap.top + int(y);
    if (ty < 0 || ty >= size) continue;
    for (uint32_t x = 0; x < bitmap.width; ++x) {
      const int tx = penX + bitmap.left + int(x);
      if (tx < 0 || tx >= size) continue;
      uint8_t& texel = picture.coverage[size_t(ty) * size + tx];
      // Keeping the larger coverage lets ink overlap what is already drawn without erasing it,
      // such as the placeholder's frame.
      texel = std::max(texel, bitmap.coverage[size_t(y) * bitmap.width + x]);
    }
  }
}

void GlyphRaster::MeasureInk(CellPicture& picture) {
  const int size = picture.size;
  // Starting values no column can have: if no ink is found, last stays -1 and marks the picture as
  // blank.
  int first = size;
  int last = -1;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      if (picture.coverage[size_t(y) * size + x] != 0) {
        first = std::min(first, x);
        last = std::max(last, x);
      }
    }
  }
  // Both ends are inclusive, hence the +1: columns 3 to 10 give a width of 8. A blank 32-texel
  // cell also gets 8, so it still takes up room.
  picture.ink = last < 0 ? GlyphWidth{0, size / 4} : GlyphWidth{first, last - first + 1};
}

CellPicture GlyphRaster::Draw(const GlyphEntry& entry) {
  CellPicture picture;
  picture.size = cell_;
  picture.coverage.assign(size_t(cell_) * cell_, 0);
  if (entry.code != 0) {
    compat::font::GlyphBitmap bitmap;
    if (face_->Rasterise(DrawnCharacter(entry), bitmap)) {
      const int penX = entry.narrow != 0 ? cell_ / 16 : (cell_ - bitmap.advance) / 2;
      // Centres the font's line rather than the single glyph, so all characters share one
      // baseline.
      const int baseline = (cell_ - face_->LineHeight()) / 2 + face_->Ascent();
      Blit(bitmap, penX, baseline, picture);
      // An advance wider than the cell makes penX negative: 36 in a cell of 32 gives -2, so the
      // box starts at 0 and its width is cut to 32.
      const int left = std::clamp(penX, 0, cell_ - 1);
      picture.box = GlyphWidth{left, std::clamp(bitmap.advance + (bold_ ? 1 : 0), 1, cell_ - left)};
      if (bold_) {
        // Thicken every stroke one texel to the right.
        for (int y = 0; y < cell_; ++y) {
          // Runs from right to left so that each texel reads its neighbour before that one is
          // thickened; the other way, one stroke would smear to the row's end.
          for (int x = cell_ - 1; x > 0; --x) {
            uint8_t& texel = picture.coverage[size_t(y) * cell_ + x];
            texel = std::max(texel, picture.coverage[size_t(y) * cell_ + x - 1]);
          }
        }
      }
    }
  }
  // Measured after thickening, so the extra bold column counts as ink.
  MeasureInk(picture);
  if (entry.narrow != 0 || picture.box.width == 0) picture.box = picture.ink;
  return picture;
}

CellPicture GlyphRaster::Placeholder() {
  CellPicture picture;
  const int size = cell_ * glyphs::kPlaceholderCells;
  picture.size = size;
  picture.coverage.assign(size_t(size) * size, 0);
  // Drawn a quarter of its size, so the frame is four texels per pixel.
  const int frame = std::max(1, size / 16);
  const int margin = frame;
  for (int y = margin; y < size - margin; ++y) {
    for (int x = margin; x < size - margin; ++x) {
      // For a size of 128, frame and margin are 8, so the ring covers texels 8 to 15 and 112 to
      // 119 on both axes.
      const bool edge = x < margin + frame || x >= size - margin - frame || y < margin + frame ||
                        y >= size - margin - frame;
      if (edge) picture.coverage[size_t(y) * size + x] = 255;
    }
  }
  compat::font::GlyphBitmap mark;
  if (large_->Rasterise(U'?', mark)) {
    // Centres the mark's ink, not its advance. Subtracting left, and adding top below, cancels the
    // offsets Blit applies: a mark 40 high in 128 starts at row 44.
    const int penX = (size - int(mark.width)) / 2 - mark.left;
    const int baseline = (size - int(mark.height)) / 2 + mark.top;
    Blit(mark, penX, baseline, picture);
  }
  MeasureInk(picture);
  picture.box = picture.ink;
  return picture;
}

}  // namespace hgtools
