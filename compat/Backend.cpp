// Backend selection from the environment.
#include "compat/Backend.h"

#include <cstdlib>
#include <cstring>

namespace compat {
namespace {

std::optional<bool> g_override;

bool HasValue(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && value[0] != '\0';
}

}  // namespace

bool IsHeadless() {
  if (g_override) {
    return *g_override;
  }
  if (const char* flag = std::getenv("HOURGLASS_HEADLESS"); flag != nullptr && flag[0] != '\0') {
    return std::strcmp(flag, "0") != 0;
  }
  return !HasValue("DISPLAY") && !HasValue("WAYLAND_DISPLAY");
}

void OverrideHeadless(std::optional<bool> headless) { g_override = headless; }

}  // namespace compat
