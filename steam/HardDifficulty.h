// Whether the game runs on hard difficulty, as the ghost store and the stats uploads read it at the moment they act.
#pragma once

// The save block's hard flag; false without a game state.
bool IsHardDifficulty();
