// One data pack held in memory: the whole ".bin" file and its parsed entries.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/file/BlobList.h"

struct DataPack {
  DataPack() = default;
  DataPack(const DataPack&) = delete;  // the entries point into the buffer
  DataPack& operator=(const DataPack&) = delete;

  // Frees the buffer and empties the entries.
  void Release();
  // Parses the first size bytes of the buffer into the entries.
  void Parse();

  std::vector<uint8_t> buffer;  // the pack file (rounded up to whole read units after an overlapped read); empty when none
  uint32_t size = 0;            // the bytes of the buffer that hold the file
  BlobList entries;

  // An overlapped read in flight lands here, not in buffer, so that freeing or
  // reloading the pack meanwhile never leaves the read a freed destination;
  // reader tells which request it belongs to (compared, never followed).
  std::vector<uint8_t> incoming;
  const void* reader = nullptr;
};
