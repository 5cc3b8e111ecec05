// The look flag: the process-wide choice between the new look and the classic look of the game's pictures.
#pragma once

// Set: the classic look ("classic" texture folders and the classic layouts).
// Clear at start; the game state sets it from the player's stored choice and
// the look switch toggles it.
bool IsClassicLook();
void SetClassicLook(bool classic);
