// Unlocking an achievement from any mode: the entry the game code calls, answered by the achievement writer the game wiring installs.
#pragma once

// Unlocks achievement id; the writer's result (0 achieved or queued, 1 not).
using AchievementUnlocker = int (*)(int id);
// Null uninstalls.
void SetAchievementUnlocker(AchievementUnlocker unlocker);
// 1 without an installed writer.
int UnlockAchievement(int id);
