// The achievement queue's hook.
#include "runtime/services/PendingAchievements.h"

namespace {
// Forwards the clear request to one installed function pointer and does nothing while none is set.
PendingAchievementsClear g_clear = nullptr;
}

void SetPendingAchievementsClear(PendingAchievementsClear clear) { g_clear = clear; }

void ClearPendingAchievements() {
  if (g_clear != nullptr) g_clear();
}
