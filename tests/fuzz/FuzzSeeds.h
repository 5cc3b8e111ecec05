// Shared by the fuzz targets: quiet logging and the seed corpus written on request.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "compat/Log.h"
#include "runtime/data/CCscvTable.h"
#include "tools/writers/ContainerWriter.h"

namespace fuzzseeds {

using Seeds = std::vector<std::pair<std::string, std::vector<uint8_t>>>;

// Silences the refusal lines (every malformed input logs one), and when
// HOURGLASS_WRITE_SEEDS names a folder writes the seeds there.
inline void Initialize(const std::function<Seeds()>& makeSeeds) {
  compat::SetLogSink([](std::string_view) {});
  const char* folder = std::getenv("HOURGLASS_WRITE_SEEDS");
  if (folder == nullptr || folder[0] == '\0') {
    return;
  }
  std::filesystem::create_directories(folder);
  for (const auto& [name, bytes] : makeSeeds()) {
    std::ofstream out(std::filesystem::path(folder) / name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
}

// Reads every byte of a span so that the sanitizer sees any read past its buffer.
inline uint32_t Touch(const uint8_t* data, size_t size) {
  uint32_t sum = 0;
  for (size_t i = 0; i < size; ++i) {
    sum += data[i];
  }
  return sum;
}

// Puts a fuzzed table payload in the table's own list, where its Load of
// "Fuzz.dat" finds it before any dictionary.
inline void HoldPayload(CCscvTable& table, const uint8_t* data, size_t size) {
  hgtools::ContainerWriter list;
  list.Add("fuzz", "", std::span(data, size)).Add("end", "", "x");
  table.Storage().Assign(list.Bytes());
}

}  // namespace fuzzseeds
