// The achievement entry's hook.
#include "runtime/services/Achievements.h"

namespace {
// Passes unlock requests to a replaceable function and reports failure while none is installed.
AchievementUnlocker g_unlocker = nullptr;
}

void SetAchievementUnlocker(AchievementUnlocker unlocker) { g_unlocker = unlocker; }

int UnlockAchievement(int id) { return g_unlocker != nullptr ? g_unlocker(id) : 1; }
