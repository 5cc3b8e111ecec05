// The versus session end hook.
#include "runtime/services/VersusSessionEnd.h"

namespace {
// Holds the session end hook as one plain function pointer, not cleared after a call.
VersusSessionEndHook g_sessionEnd = nullptr;
}

void SetVersusSessionEndHook(VersusSessionEndHook hook) { g_sessionEnd = hook; }

void EndVersusSession() {
  if (g_sessionEnd != nullptr) g_sessionEnd();
}
