// Sample glyph pages: the glyph table drawn with FreeType into the tiles of the font texture packs of both looks.
#include "tools/sample/SampleGlyphs.h"

#include <cstdio>
#include <stdexcept>
#include <vector>

#include "compat/image/ImageCodec.h"
#include "runtime/text/GlyphTable.h"
#include "tools/glyphs/GlyphRaster.h"
#include "tools/sample/SampleTree.h"

namespace hgtools {
namespace {

struct PageStyle {
  const char* name;
  int cell;
  bool bold;
  int widthTile;  // the first tile of the page in the built-in widths; -1: fixed-width page
};

// White glyphs whose alpha is the coverage, so the draw colour tints them.
std::vector<uint8_t> TilePng(const std::vector<uint8_t>& coverage, uint32_t side) {
  compat::image::Image image;
  image.width = image.height = side;
  image.pixels.resize(coverage.size());
  for (size_t i = 0; i < coverage.size(); ++i) image.pixels[i] = uint32_t(coverage[i]) << 24 | 0x00FFFFFFu;
  std::vector<uint8_t> png;
  if (!compat::image::EncodePng(image, png)) throw std::runtime_error("glyph tile does not encode");
  return png;
}

// Copies a cell picture into the tile at (x, y), moved right by shift texels.
void Place(const CellPicture& picture, std::vector<uint8_t>& tile, int side, int x, int y, int shift) {
  for (int row = 0; row < picture.size; ++row) {
    for (int column = 0; column < picture.size; ++column) {
      const int target = column + shift;
      if (target < 0 || target >= picture.size) continue;
      tile[size_t(y + row) * side + size_t(x + target)] = picture.coverage[size_t(row) * picture.size + column];
    }
  }
}

void AddPage(ContainerWriter& pack, const PageStyle& style) {
  auto raster = GlyphRaster::Open(style.cell, style.bold);
  if (raster == nullptr) throw std::runtime_error("no packaged font opens for the glyph pages");
  const auto table = glyphs::Table();
  const auto widths = glyphs::BuiltInWidths();
  const int side = style.cell * glyphs::kTileCells;
  for (int tile = 0; tile < glyphs::kPageTiles; ++tile) {
    std::vector<uint8_t> coverage(size_t(side) * side, 0);
    if (tile == glyphs::kPlaceholderTile) Place(raster->Placeholder(), coverage, side, 0, 0, 0);
    for (int row = 0; row < glyphs::kTileCells; ++row) {
      for (int column = 0; column < glyphs::kTileCells; ++column) {
        const int entry = glyphs::EntryAt(tile, column, row);
        if (entry < 0 || table[size_t(entry)].code == 0) continue;
        const CellPicture picture = raster->Draw(table[size_t(entry)]);
        // On proportional pages the layout cuts the glyph out where the
        // built-in widths say; the ink is moved there should the font differ.
        int shift = 0;
        if (style.widthTile >= 0) {
          const size_t pair = size_t((style.widthTile + tile) * glyphs::kTileCells + row) * glyphs::kTileCells + column;
          shift = widths[pair].left - picture.box.left;
        }
        Place(picture, coverage, side, column * style.cell, row * style.cell, shift);
      }
    }
    char name[24];
    std::snprintf(name, sizeof name, "%s_%02d", style.name, tile);
    pack.Add(name, "png", TilePng(coverage, uint32_t(side)));
  }
}

}  // namespace

ContainerWriter GlyphPagePack(bool classic) {
  ContainerWriter pack;
  if (classic) {
    AddPage(pack, {"FontA", glyphs::kSmallCell, false, -1});
  } else {
    AddPage(pack, {"FontA", glyphs::kLargeCell, false, 0});
    AddPage(pack, {"FontB", glyphs::kLargeCell, true, glyphs::kPageTiles});
    AddPage(pack, {"FontS", glyphs::kSmallCell, false, -1});
  }
  return pack;
}

void BuildSampleGlyphs(SampleTree& tree) {
  tree.AddFile(kGlyphPackPath, GlyphPagePack(false).Bytes());
  tree.AddFile(kClassicGlyphPackPath, GlyphPagePack(true).Bytes());
}

}  // namespace hgtools
