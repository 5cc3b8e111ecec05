// GlyphRaster: draws the characters of the glyph table into glyph cells with FreeType, the same way for the width table and the glyph pages.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "compat/font/FontFace.h"
#include "runtime/text/GlyphTable.h"

namespace hgtools {

// Coverage (0-255) of a square of size x size texels, and where its ink lies.
struct CellPicture {
  int size = 0;
  std::vector<uint8_t> coverage;
  GlyphWidth ink;  // left and width of the inked columns; (0, size / 4) when blank
  // What proportional layout cuts out of the cell: the ink of a narrow glyph,
  // the advance of a full-width one (so kana keep their places).
  GlyphWidth box;
};

class GlyphRaster {
 public:
  // Cells of cellTexels (16 or 32); bold strokes are one texel wider. Null
  // when no packaged font opens.
  static std::unique_ptr<GlyphRaster> Open(int cellTexels, bool bold);

  // The entry's character in one cell: full-width letters are drawn as their
  // plain letters, narrow ones from the left of the cell, others centred on
  // their advance. An entry without a code gives a blank cell.
  CellPicture Draw(const GlyphEntry& entry);
  // The missing-glyph picture, glyphs::kPlaceholderCells cells square: a
  // framed question mark.
  CellPicture Placeholder();

  int CellTexels() const { return cell_; }

 private:
  GlyphRaster(int cellTexels, bool bold, std::unique_ptr<compat::font::FontFace> face,
              std::unique_ptr<compat::font::FontFace> large);
  static void Blit(const compat::font::GlyphBitmap& bitmap, int penX, int baseline, CellPicture& picture);
  static void MeasureInk(CellPicture& picture);

  int cell_;
  bool bold_;
  std::unique_ptr<compat::font::FontFace> face_;
  std::unique_ptr<compat::font::FontFace> large_;
};

// The character drawn for an entry: the full-width forms of ASCII as their
// ASCII letters (they are the Latin text of the European languages), the
// lower-case circled button letters as upper-case ones.
char32_t DrawnCharacter(const GlyphEntry& entry);

}  // namespace hgtools
