// The effect scripts: dispatch by type number and the per-family lookups that supply each type's script.
#pragma once

struct EffectSlot;

// One frame of an effect: set-up on the first run, then a step, end tests,
// spawns and the sprite's layout.
using EffectScript = void (*)(EffectSlot& slot);

// Runs the script of the slot's type (types without one do nothing).
void RunEffectScript(int index);

// Each family answers the script of a type it holds, else null.
EffectScript ParticleEffectScript(int type);
EffectScript ScreenEffectScript(int type);
EffectScript BurstEffectScript(int type);
