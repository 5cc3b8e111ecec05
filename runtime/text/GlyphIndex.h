// GlyphIndex: the glyph table's entries ordered by code for the layout's binary search.
#pragma once

#include <array>
#include <cstdint>

#include "runtime/text/GlyphTable.h"

class GlyphIndex {
 public:
  // Orders the entries by their codes' two bytes read as a little-endian
  // 16-bit value.
  GlyphIndex();

  // The entry index of a full-width code (lead byte high); -1 when the table
  // has no such character.
  int Find(uint16_t code) const;

 private:
  std::array<uint16_t, glyphs::kEntries> order_{};
};
