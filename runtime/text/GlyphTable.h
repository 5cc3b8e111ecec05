// The glyph table: which full-width character sits in which cell of the glyph pages, and the built-in proportional widths of the glyph tiles.
#pragma once

#include <cstdint>
#include <span>

// One character of the glyph pages. Game texts are Shift-JIS (code page 932);
// the accented letters of the European languages, which that code page lacks,
// take their JIS X 0213 codes under the lead bytes 0x85 and 0x86, which code
// page 932 leaves unused.
struct GlyphEntry {
  uint16_t code = 0;      // lead byte high ("Ａ" is 0x8260); 0: the cell holds no character
  char16_t unicode = 0;   // the character the code stands for
  uint8_t narrow = 0;     // a half-width letter in the fixed-width looks
};

// (left, width) of a glyph inside its cell, in texels.
struct GlyphWidth {
  int32_t left = 0;
  int32_t width = 0;
};

namespace glyphs {

inline constexpr int kEntries = 1280;
// The grid of every block: 16 columns by 32 rows of cells.
inline constexpr int kColumns = 16;
inline constexpr int kRows = 32;
inline constexpr int kBlockEntries = kColumns * kRows;
// Tiles: 8 x 8 cells; 2 across and 4 down per block.
inline constexpr int kTileCells = 8;
inline constexpr int kTilesPerBlock = 8;
// Cell size in texels: 16 on 128-texel tiles, 32 on 256-texel tiles.
inline constexpr int kSmallCell = 16;
inline constexpr int kLargeCell = 32;
// The tiles of one page: two whole blocks and half of the third.
inline constexpr int kPageTiles = 20;
// Built-in widths: 64 pairs per tile, tiles in the order of texture slot 68.
inline constexpr int kWidthTiles = 54;
inline constexpr int kWidthPairs = kWidthTiles * kTileCells * kTileCells;
// The missing-glyph picture: the top-left 4 x 4 cells of tile 3.
inline constexpr int kPlaceholderTile = 3;
inline constexpr int kPlaceholderCells = 4;

struct CellPlace {
  int column;      // 0-15 in the block
  int row;         // 0-31 in the block
  int block;       // entry / 512
  int tile;        // tile within the page
  int tileColumn;  // cell column inside the tile, 0-7
  int tileRow;     // cell row inside the tile, 0-7
};

constexpr CellPlace PlaceOf(int index) {
  const int column = index % kColumns;
  const int row = (index / kColumns) % kRows;
  const int block = index / kBlockEntries;
  return {column, row, block, column / kTileCells + (row / kTileCells) * 2 + block * kTilesPerBlock,
          column % kTileCells, row % kTileCells};
}

// The entry whose cell is (column, row) of tile `tile` in a page; -1 past the table.
constexpr int EntryAt(int tile, int tileColumn, int tileRow) {
  const int block = tile / kTilesPerBlock;
  const int inBlock = tile % kTilesPerBlock;
  const int index = block * kBlockEntries + ((inBlock / 2) * kTileCells + tileRow) * kColumns +
                    (inBlock % 2) * kTileCells + tileColumn;
  return index < kEntries ? index : -1;
}

// True for the cells that hold the missing-glyph picture instead of a character.
constexpr bool IsPlaceholderCell(int index) {
  const CellPlace place = PlaceOf(index);
  return place.block == 0 && place.tile == kPlaceholderTile && place.tileColumn < kPlaceholderCells &&
         place.tileRow < kPlaceholderCells;
}

// The 1,280 entries in cell order.
std::span<const GlyphEntry, kEntries> Table();
// The 3,456 built-in (left, width) pairs, 64 per tile, in each tile row by row.
std::span<const GlyphWidth, kWidthPairs> BuiltInWidths();

// The code's two bytes read as a little-endian 16-bit value: the order of the glyph index.
constexpr uint16_t SortKey(uint16_t code) { return static_cast<uint16_t>((code >> 8) | ((code & 0xFF) << 8)); }

}  // namespace glyphs
