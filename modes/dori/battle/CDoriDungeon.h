// CDoriDungeon: the dungeon scene, a hero battle in a dungeon's setting.
#pragma once

#include "modes/dori/battle/CDoriBattle.h"

class CDoriDungeon : public CDoriBattle {
 public:
  CDoriDungeon() = default;
};
