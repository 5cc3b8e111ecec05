// The presence entry's hook.
#include "runtime/services/RichPresence.h"

namespace {
// Passes a status row and its number unchanged to one installed setter, or drops them without one.
PresenceRowSetter g_setter = nullptr;
}

void SetPresenceRowSetter(PresenceRowSetter setter) { g_setter = setter; }

void SetPresenceRow(int row, int number) {
  if (g_setter != nullptr) g_setter(row, number);
}
