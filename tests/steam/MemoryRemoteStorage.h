// Test helper: a cloud file store in memory, with failures on demand.
#pragma once

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "steam/RemoteStorage.h"

// Keeps each file as bytes in a map, which tests can fill, inspect or make fail through the public
// fields. Calls are counted before the failure checks, so failed ones count too.
class MemoryRemoteStorage final : public RemoteStorage {
 public:
  int32_t FileRead(const char* name, void* data, int32_t size) override {
    ++reads;
    auto found = files.find(name);
    if (failReads || found == files.end() || size < 0) return 0;
    // Copies the smaller of file and buffer: a 10-byte file read with size 4 gives 4.
    auto count = static_cast<int32_t>(std::min<size_t>(found->second.size(), static_cast<size_t>(size)));
    std::memcpy(data, found->second.data(), static_cast<size_t>(count));
    return count;
  }
  bool FileWrite(const char* name, const void* data, int32_t size) override {
    ++writes;
    if (failWrites) return false;
    const auto* bytes = static_cast<const uint8_t*>(data);
    files[name].assign(bytes, bytes + size);
    return true;
  }

  std::map<std::string, std::vector<uint8_t>> files;
  bool failReads = false;
  bool failWrites = false;
  int reads = 0;
  int writes = 0;
};
