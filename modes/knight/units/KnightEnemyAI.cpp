// The knight battle's walking enemies: wait, search, chase, wander, dizzy, held and lured by a bell.
#include "modes/knight/units/KnightEnemyAI.h"

void KnightEnemy_Step(CKnightBattle*, ActionActor*) {}
bool KnightEnemy_FindTarget(CKnightBattle*, ActionActor*) { return false; }
bool KnightEnemy_Chase(CKnightBattle*, ActionActor*) { return true; }
bool KnightEnemy_Wander(CKnightBattle*, ActionActor*) { return true; }
void KnightEnemy_Dizzy(CKnightBattle*, ActionActor*) {}
void KnightEnemy_BeginHeld(ActionActor*) {}
bool KnightEnemy_Struggle(CKnightBattle*, ActionActor*) { return true; }
bool KnightEnemy_RingBell(ActionActor*) { return true; }
void TileWander(const Vec2&, ActionActor*, float, int32_t, const CMapChip*) {}
Vec2 RandomDirection() { return {1.0f, 0.0f}; }
