// The glyph table and the built-in widths, as program data.
#include "runtime/text/GlyphTable.h"

namespace glyphs {
namespace {

constexpr GlyphEntry kTable[kEntries] = {
#include "runtime/text/GlyphTableData.inc"
};

constexpr GlyphWidth kWidths[kWidthPairs] = {
#include "runtime/text/GlyphWidthData.inc"
};

}  // namespace

std::span<const GlyphEntry, kEntries> Table() { return std::span<const GlyphEntry, kEntries>(kTable); }

std::span<const GlyphWidth, kWidthPairs> BuiltInWidths() { return std::span<const GlyphWidth, kWidthPairs>(kWidths); }

}  // namespace glyphs
