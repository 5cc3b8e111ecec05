// Which backend the stand-ins use: a real SDL window or headless (no visible window, virtual clock).
#pragma once

#include <optional>

namespace compat {

// True when HOURGLASS_HEADLESS=1, or when it is unset and no display is
// available (neither DISPLAY nor WAYLAND_DISPLAY). HOURGLASS_HEADLESS=0 forces
// the windowed backend.
bool IsHeadless();

// Tests may force either backend; std::nullopt returns to the environment's choice.
void OverrideHeadless(std::optional<bool> headless);

}  // namespace compat
