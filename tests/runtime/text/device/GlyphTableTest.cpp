// The glyph table's data: codes the layout can read, an index that finds each of them, widths inside their cells, and texts converted from UTF-8.
#include <gtest/gtest.h>

#include <set>

#include "runtime/text/FullWidth.h"
#include "runtime/text/GameText.h"
#include "runtime/text/GlyphIndex.h"
#include "runtime/text/GlyphTable.h"

namespace {

TEST(GlyphTable, EveryCodeIsADistinctCharacterTheIndexFinds) {
  const GlyphIndex index;
  std::set<uint16_t> codes;
  int characters = 0;
  for (int i = 0; i < glyphs::kEntries; ++i) {
    const GlyphEntry& entry = glyphs::Table()[size_t(i)];
    if (glyphs::IsPlaceholderCell(i)) {
      EXPECT_EQ(entry.code, 0) << "cell " << i << " holds the missing-glyph picture";
    }
    if (entry.code == 0) continue;
    ++characters;
    const int lead = entry.code >> 8;
    const int trail = entry.code & 0xFF;
    EXPECT_TRUE((lead >= 0x81 && lead <= 0x9F) || (lead >= 0xE0 && lead <= 0xEF)) << "entry " << i;
    EXPECT_TRUE((trail >= 0x40 && trail <= 0x7E) || (trail >= 0x80 && trail <= 0xFC)) << "entry " << i;
    EXPECT_NE(entry.code, fullwidth::kSpace) << "the full-width space is an empty cell, not a glyph";
    EXPECT_TRUE(codes.insert(entry.code).second) << "entry " << i << " repeats a code";
    EXPECT_EQ(index.Find(entry.code), i);
  }
  EXPECT_GT(characters, 1200);
  EXPECT_EQ(index.Find(0), -1);
  EXPECT_EQ(index.Find(0x8140), -1);
  // Every printable ASCII character but the space has its full-width glyph.
  for (int c = 0x21; c <= 0x7E; ++c) EXPECT_GE(index.Find(fullwidth::FromAscii(uint8_t(c))), 0) << char(c);
  for (int c = 0xA1; c <= 0xDF; ++c) EXPECT_GE(index.Find(fullwidth::FromKatakana(uint8_t(c))), 0) << c;
}

TEST(GlyphTable, CellsMapOntoTilesBothWays) {
  for (int i = 0; i < glyphs::kEntries; ++i) {
    const glyphs::CellPlace place = glyphs::PlaceOf(i);
    ASSERT_LT(place.tile, glyphs::kPageTiles);
    EXPECT_EQ(glyphs::EntryAt(place.tile, place.tileColumn, place.tileRow), i);
  }
  EXPECT_EQ(glyphs::PlaceOf(512).tile, 8);
  EXPECT_EQ(glyphs::PlaceOf(1279).tile, 19);
}

TEST(GlyphTable, BuiltInWidthsStayInsideTheirCells) {
  for (int pair = 0; pair < glyphs::kWidthPairs; ++pair) {
    const GlyphWidth width = glyphs::BuiltInWidths()[size_t(pair)];
    EXPECT_GE(width.left, 0) << pair;
    EXPECT_GT(width.width, 0) << pair;
    EXPECT_LE(width.left + width.width, glyphs::kLargeCell) << pair;
  }
}

TEST(GameText, ConvertsUtf8ToTheLayoutsCodes) {
  EXPECT_EQ(GameTextFromUtf8("Hi 100%"), "Hi 100%");
  EXPECT_EQ(GameTextFromUtf8("é"), "\x85\x7E");   // an accented letter: its JIS X 0213 code
  EXPECT_EQ(GameTextFromUtf8("あ"), "\x82\xA0");  // code page 932
  EXPECT_EQ(GameTextFromUtf8("鬱"), "\x9F\x54");  // not on the glyph pages, still its code
  EXPECT_EQ(GameTextFromUtf8("\xF0\x9F\x98\x80"), "?");
}

}  // namespace
