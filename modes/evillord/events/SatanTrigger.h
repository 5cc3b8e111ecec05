// SatanTrigger_Exec: runs the stage event list's rows of one trigger id (effects, flags, spawns, reserved labels).
#pragma once

#include <cstdint>

class CSatanBattle;
class CSatanZemra;
struct ActionActor;

// actor: the unit that fired it, or null; (x, y): where, for the rows that place something.
void SatanTrigger_Exec(CSatanZemra* root, CSatanBattle* battle, int32_t triggerId, ActionActor* actor, float x, float y);
