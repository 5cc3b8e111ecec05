// The knight battle's engine callbacks.
#include "modes/knight/units/KnightActorCallbacks.h"

int KnightActor_OnSpawn(CToviActionEngine*, ActionActor*, ActionActor*, int) { return 0; }
int KnightActor_Update(CToviActionEngine*, ActionActor*, ActionActor*, int) { return 0; }
int KnightActor_Draw(CToviActionEngine*, ActionActor*, ActionActor*, int) { return 1; }
int KnightActor_OnHit(CToviActionEngine*, ActionActor*, ActionActor*, int) { return 0; }
int KnightActor_OnDeath(CToviActionEngine*, ActionActor*, ActionActor*, int) { return 0; }
int KnightActor_AfterMove(CToviActionEngine*, ActionActor*, ActionActor*, int) { return 0; }
void KnightObject_CheckLife(ActionActor*) {}
ActionActor* KnightBattle_SpawnUnit(CKnightBattle*, int32_t, float, float, float, int32_t) { return nullptr; }
