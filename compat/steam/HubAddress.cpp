// The text form of a hub's address.
#include "compat/steam/HubAddress.h"

#include <charconv>

namespace compat::steam {

std::string HubAddress::Text() const { return host + ":" + std::to_string(port); }

bool ParseHubAddress(std::string_view text, HubAddress& out) {
  if (text.empty()) {
    return false;
  }
  HubAddress address;
  const size_t colon = text.rfind(':');
  const std::string_view host = text.substr(0, colon);
  if (!host.empty()) {
    address.host = std::string(host);
  }
  if (colon != std::string_view::npos) {
    const std::string_view number = text.substr(colon + 1);
    uint16_t port = 0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), port);
    if (number.empty() || error != std::errc() || end != number.data() + number.size()) {
      return false;
    }
    address.port = port;
  }
  out = std::move(address);
  return true;
}

}  // namespace compat::steam
