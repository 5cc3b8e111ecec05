// Shared by the fuzz targets: quiet logging and the seed corpus written on request.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "compat/Log.h"
#include "foundation/Core.h"
#include "foundation/Logger.h"
#include "runtime/data/CCscvTable.h"
#include "tools/writers/ContainerWriter.h"

namespace fuzzseeds {

using Seeds = std::vector<std::pair<std::string, std::vector<uint8_t>>>;

// Silences the refusal lines (every malformed input logs one) and the
// objects' trace lines, and when HOURGLASS_WRITE_SEEDS names a folder writes
// the seeds there.
inline void Initialize(const std::function<Seeds()>& makeSeeds) {
  compat::SetLogSink([](std::string_view) {});
  static ruk::Logger quiet;
  ruk::SetProcessLogger(&quiet);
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

// Traps unless the text ends inside its field, so that reading it stays there.
template <size_t N>
void CheckEnded(const char (&field)[N]) {
  if (std::memchr(field, '\0', N) == nullptr) __builtin_trap();
}

// Puts a fuzzed table payload in the table's own list under the name its
// loader asks for, where a Load of that file finds it before any dictionary.
inline void HoldPayload(CCscvTable& table, const uint8_t* data, size_t size, std::string_view fileName = "Fuzz.dat") {
  const std::string_view entry = fileName.substr(0, fileName.rfind('.'));
  hgtools::ContainerWriter list;
  list.Add(entry, "", std::span(data, size)).Add("end", "", "x");
  table.Storage().Assign(list.Bytes());
}

}  // namespace fuzzseeds
