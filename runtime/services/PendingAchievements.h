// The achievement writer's queue of unlocks not yet written, as the scenes below the Steam layer reach it.
#pragma once

// Empties the writer's queue; installed by the game wiring, which holds the writer.
using PendingAchievementsClear = void (*)();
// Null uninstalls.
void SetPendingAchievementsClear(PendingAchievementsClear clear);
// Empties the queue at a fresh start by writing it now; an unlock the service
// cannot take yet stays queued, so nothing earned is dropped. Nothing without
// an installed operation.
void ClearPendingAchievements();
