// The versus slot source hook.
#include "runtime/services/LocalVersusSlot.h"

namespace {
// Holds one installed source and passes its answer on only when auid names a real slot.
LocalVersusSlotSource g_source = nullptr;
}

void SetLocalVersusSlotSource(LocalVersusSlotSource source) { g_source = source; }

bool GetLocalVersusSlot(LocalVersusSlot* out) {
  if (g_source == nullptr || out == nullptr) return false;
  *out = LocalVersusSlot{};
  // The reset left auid at 4, so a source that returns true without setting it still yields false.
  return g_source(out) && out->auid >= 0 && out->auid <= 3;
}
