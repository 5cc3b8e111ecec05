// TextureSlot: the pack side of a texture slot, the whole ".bin" file and its sub-texture entries.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/graphics/CatEntry.h"

struct TextureSlot {
  char folder[256] = {};  // folder of the last pack path loaded (empty when none)
  char name[64] = {};     // its file name (empty when none)
  uint32_t dataSize = 0;
  std::vector<uint8_t> data;  // the pack file; empty when none
  std::vector<CatEntry> entries;  // container order; an entry's position is its index
};
