// The achievement writer's queue of unlocks not yet written, as the scenes below the Steam layer reach it.
#pragma once

// Empties the writer's queue; installed by the game wiring, which holds the writer.
using PendingAchievementsClear = void (*)();
// Null uninstalls.
void SetPendingAchievementsClear(PendingAchievementsClear clear);
// Drops every queued unlock; nothing without an installed operation.
void ClearPendingAchievements();
