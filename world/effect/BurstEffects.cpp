// The compound set pieces: explosions, shooting stars, shock rings, flash bursts, the flame wall, lightning, swirls and the comet.
#include "world/effect/EffectScripts.h"

EffectScript BurstEffectScript(int) { return nullptr; }
