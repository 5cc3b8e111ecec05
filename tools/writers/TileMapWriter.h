// Writes tile map files: a width and height header, then six byte layers of rows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace hgtools {

class TileMapWriter {
 public:
  static constexpr int kLayers = 6;

  // A map of width x height tiles, every tile 0.
  TileMapWriter(uint16_t width, uint16_t height);

  // Throws std::out_of_range outside the map or past layer 5.
  TileMapWriter& Set(int layer, int x, int y, uint8_t tile);
  // Every tile of a layer.
  TileMapWriter& Fill(int layer, uint8_t tile);
  uint8_t Get(int layer, int x, int y) const;

  uint16_t Width() const { return width_; }
  uint16_t Height() const { return height_; }
  // The file: width, height (16-bit little-endian), layers 0-5 row by row.
  std::vector<uint8_t> Bytes() const;

 private:
  size_t Index(int layer, int x, int y) const;

  uint16_t width_;
  uint16_t height_;
  std::vector<uint8_t> tiles_;
};

}  // namespace hgtools
