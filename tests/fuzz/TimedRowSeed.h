// One real-time row's bytes as a seed, for the fuzz targets that take a single command row.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "tools/writers/EventTableWriter.h"

namespace fuzzseeds {

inline std::vector<uint8_t> TimedRowBytes(int32_t command, int32_t parameter, std::array<std::string, 4> texts,
                                          int32_t trigger = -1) {
  const tagCscvRTTLabel row = hgtools::RealTimeTableWriter::MakeRow(
      30000, {.commandType = command, .parameter = parameter, .texts = std::move(texts), .triggerId = trigger});
  const auto* bytes = reinterpret_cast<const uint8_t*>(&row);
  return {bytes, bytes + sizeof row};
}

}  // namespace fuzzseeds
