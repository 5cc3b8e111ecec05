// The hero quest root as the part drawers read it.
#include "world/draw/DrawDoriRoot.h"

const CMapChip* HeroCurrentMap() { return nullptr; }

float OwnHeroHeight() { return 0.0f; }
