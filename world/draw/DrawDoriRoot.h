// What the part drawers read of the hero quest's root: the current map (for the slope lift) and the own hero's height (for the shadow).
#pragma once

class CMapChip;

// The root's current map, or null outside the quest or without a map.
const CMapChip* HeroCurrentMap();
// The own hero's height above the ground; 0 outside the quest.
float OwnHeroHeight();
