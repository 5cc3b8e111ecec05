// The battle's drawing: the sky band, the ground of the terrain, the actors with their shadows and the root's HUD.
#include "modes/dori/battle/CDoriBattle.h"

int CDoriBattle::Draw() { return 0; }

void CDoriBattle::DrawSky() {}

void CDoriBattle::LoadGround() {}

void CDoriBattle::BuildBackground(int /*terrain*/) {}
