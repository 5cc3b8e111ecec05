// The sorted glyph index.
#include "runtime/text/GlyphIndex.h"

#include <algorithm>
#include <numeric>

// Sorts entry numbers rather than the table, which stays in cell order, and Find bisects that
// list. Both sides must compare through SortKey, or the search would miss entries.
GlyphIndex::GlyphIndex() {
  const auto table = glyphs::Table();
  std::iota(order_.begin(), order_.end(), uint16_t{0});
  std::stable_sort(order_.begin(), order_.end(), [&table](uint16_t a, uint16_t b) {
    return glyphs::SortKey(table[a].code) < glyphs::SortKey(table[b].code);
  });
}

int GlyphIndex::Find(uint16_t code) const {
  if (code == 0) return -1;  // the empty cells of the table
  const auto table = glyphs::Table();
  // The swap makes the trail byte weigh most: 0x8260 is searched as 0x6082, after 0x8340 as
  // 0x4083.
  const uint16_t key = glyphs::SortKey(code);
  int low = 0;
  int high = glyphs::kEntries - 1;
  while (low <= high) {
    const int middle = low + (high - low + 1) / 2;  // the first probe is 640 of 1,280
    const uint16_t probe = glyphs::SortKey(table[order_[middle]].code);
    if (probe == key) return order_[middle];
    if (probe < key) {
      low = middle + 1;
    } else {
      high = middle - 1;
    }
  }
  return -1;
}
