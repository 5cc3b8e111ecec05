// The tile map writer, the inverse of the tile map's reader.
#include "tools/writers/TileMapWriter.h"

#include <algorithm>
#include <stdexcept>

namespace hgtools {

// Holds the tiles of all layers in one flat array, zeroed at construction, and puts a four-byte
// size header before it on output. Set and Get go through one bounds-checked index; Fill checks
// the layer and writes that layer's whole run.
TileMapWriter::TileMapWriter(uint16_t width, uint16_t height)
    : width_(width), height_(height), tiles_(size_t(kLayers) * width * height, 0) {}

size_t TileMapWriter::Index(int layer, int x, int y) const {
  if (layer < 0 || layer >= kLayers || x < 0 || x >= width_ || y < 0 || y >= height_) {
    throw std::out_of_range("tile outside the map");
  }
  // Layer, then row, then column: in a 10 x 5 map, layer 1, x 3, y 2 gives (1 * 5 + 2) * 10 + 3 =
  // 73.
  return (size_t(layer) * height_ + size_t(y)) * width_ + size_t(x);
}

TileMapWriter& TileMapWriter::Set(int layer, int x, int y, uint8_t tile) {
  tiles_[Index(layer, x, y)] = tile;
  return *this;
}

TileMapWriter& TileMapWriter::Fill(int layer, uint8_t tile) {
  if (layer < 0 || layer >= kLayers) throw std::out_of_range("no such layer");
  const size_t size = size_t(width_) * height_;
  std::fill_n(tiles_.begin() + std::ptrdiff_t(size_t(layer) * size), size, tile);
  return *this;
}

uint8_t TileMapWriter::Get(int layer, int x, int y) const { return tiles_[Index(layer, x, y)]; }

std::vector<uint8_t> TileMapWriter::Bytes() const {
  std::vector<uint8_t> bytes(4 + tiles_.size());
  bytes[0] = uint8_t(width_);
  bytes[1] = uint8_t(width_ >> 8);
  bytes[2] = uint8_t(height_);
  bytes[3] = uint8_t(height_ >> 8);
  std::copy(tiles_.begin(), tiles_.end(), bytes.begin() + 4);
  return bytes;
}

}  // namespace hgtools
