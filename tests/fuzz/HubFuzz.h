// Shared by the hub message fuzz targets: one message read as one side sends it, its bounds and its bytes checked.
#pragma once

#include <algorithm>
#include <cstdint>
#include <span>
#include <string>

#include "compat/steam/HubMessage.h"

namespace hubfuzz {

// A message that reads keeps every bound and writes back to the same bytes.
inline int ReadOne(const uint8_t* data, size_t size, compat::steam::HubSide from) {
  using namespace compat::steam;
  HubMessage message;
  std::string problem;
  if (!DecodeHubMessage(std::span(data, size), from, message, problem)) {
    return 0;
  }
  if (message.text.size() > kHubMaxValueBytes || message.key.size() > kHubMaxKeyBytes ||
      message.bytes.size() > kHubMaxPacketBytes || message.filters.size() > kHubMaxFilters ||
      message.ids.size() > kHubMaxIds) {
    __builtin_trap();
  }
  const auto again = EncodeHubMessage(message);
  if (again.size() != size || !std::equal(again.begin(), again.end(), data)) {
    __builtin_trap();
  }
  return 0;
}

}  // namespace hubfuzz
