// Fuzzes the tile map reader and every lookup over what it read: edges, corners, pixels, tile changes and restores.
#include <cstdint>
#include <span>

#include "tests/fuzz/FuzzSeeds.h"
#include "tools/writers/TileMapWriter.h"
#include "world/map/CMapChip.h"

namespace {

fuzzseeds::Seeds MakeSeeds() {
  fuzzseeds::Seeds seeds;
  hgtools::TileMapWriter small(3, 2);
  // Gives each of the six layers its own value, 2, 33, 64, 95, 126 and 157, so a lookup in the
  // wrong layer reads a different tile.
  for (int layer = 0; layer < 6; ++layer) small.Fill(layer, uint8_t(layer * 31 + 2));
  seeds.emplace_back("small", small.Bytes());
  hgtools::TileMapWriter edges(10, 10);
  edges.Set(4, 9, 0, 2).Set(4, 9, 1, 157).Set(4, 0, 2, 158).Set(4, 3, 0, 32).Set(5, 9, 3, 94).Set(5, 6, 9, 140);
  seeds.emplace_back("edges", edges.Bytes());
  seeds.emplace_back("single", hgtools::TileMapWriter(1, 1).Fill(5, 19).Bytes());
  seeds.emplace_back("empty", hgtools::TileMapWriter(0, 4).Bytes());
  return seeds;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzseeds::Initialize(MakeSeeds);
  return 0;
}

// The input is a whole map file.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CMapChip map;
  map.Init(CMapChip::kStyleLarge);
  if (!map.Read(std::span(data, size), "fuzz")) {
    // A refused map is still asked for a tile, which runs the lookup with nothing loaded.
    return map.Loaded() || map.GetChip(0, 0, 0) != 0 ? -1 : 0;
  }
  const int w = map.Width();
  const int h = map.Height();
  // Six layers of one byte per tile follow 4 header bytes, so a 10 x 10 map needs 604 bytes.
  // Widening before the multiplication keeps large dimensions from overflowing int.
  if (size_t(w) * size_t(h) * 6 + 4 > size) __builtin_trap();
  uint32_t sum = 0;
  // Columns inside the map, on its edges, just past them and at the ends of int; layers -1 and 6
  // below lie just outside the six.
  const int xs[] = {INT32_MIN, -300, -2, -1, 0, 1, w / 2, w - 1, w, w + 1, w + 300, INT32_MAX};
  const int ys[] = {INT32_MIN, -2, -1, 0, h / 2, h - 1, h, h + 2, INT32_MAX};
  for (int layer = -1; layer <= 6; ++layer) {
    for (int x : xs) {
      for (int y : ys) {
        uint8_t valid = 0;
        const int tile = map.GetChip(x, y, layer, &valid);
        if (tile < 0 || tile > 255) __builtin_trap();
        sum += uint32_t(tile) + valid;
      }
    }
  }
  // Pixel operations at 16-pixel tiles through a restore cycle.
  for (int x : xs) {
    // Converting to float first avoids the int overflow that INT32_MAX * 16 would be.
    const float px = float(x) * 16.0f;
    sum += map.BlockTileAt(px, float(h) * 8.0f);
    // The mask yields 0 to 7 for negative x too (-1 gives 7, -300 gives 4), and the cast wraps -1
    // to 255.
    sum += map.SetWorkingChip(x, h - 1, x & 7, uint8_t(x));
    sum += map.RestoreTileAt(px, -1.0f);
  }
  map.Restore(false);
  map.Restore(true);
  sum += uint32_t(map.GetChip(w - 1, h - 1, 5));
  return sum == 0xFFFFFFFFu ? -1 : 0;
}
