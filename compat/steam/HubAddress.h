// Where a hub listens or is found: a host and a port, and their "host:port" text form.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace compat::steam {

// The port a hub listens on and clients look for when none is given.
inline constexpr uint16_t kDefaultHubPort = 27460;

struct HubAddress {
  std::string host = "127.0.0.1";
  uint16_t port = kDefaultHubPort;  // 0 when listening: the system picks one

  std::string Text() const;
};

// Reads "host:port", "host" (the default port) or ":port" (the default host);
// false with `out` untouched for a bad port or an empty text.
bool ParseHubAddress(std::string_view text, HubAddress& out);

}  // namespace compat::steam
