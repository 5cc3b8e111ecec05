// The layer-0 host's effect switch.
#include "runtime/services/HostEffects.h"

namespace {
HostEffectsSwitch g_hostSwitch = nullptr;
}  // namespace

void SetHostEffectsSwitch(HostEffectsSwitch hostSwitch) { g_hostSwitch = hostSwitch; }

void SwitchHostEffects(bool on) {
  if (g_hostSwitch != nullptr) g_hostSwitch(on);
}
