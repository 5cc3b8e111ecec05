// Banners, countdowns, pop-up numbers, ray bursts, the sweep, shadows, light pillars and the game-over burst.
#include "world/effect/EffectScripts.h"

EffectScript ScreenEffectScript(int) { return nullptr; }
