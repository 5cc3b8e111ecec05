// SaveBlockWriter: whole save blocks as they are stored (18,128 bytes, header sealed), for fixtures and fuzz seeds.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

struct SaveData;

namespace hgtools {

// A new game's block (every byte zero), changed by fill, then sealed: magic,
// version, size and checksum stamped into its header.
std::vector<uint8_t> SealedSaveBlock(const std::function<void(SaveData&)>& fill = {});

}  // namespace hgtools
