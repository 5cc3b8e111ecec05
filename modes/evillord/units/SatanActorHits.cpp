// The evil-lord units' hits on each other and their defeat.
#include "modes/evillord/units/SatanActorCallbacks.h"

#include "modes/evillord/battle/CSatanBattle.h"

int SatanActor_OnHit(CToviActionEngine*, ActionActor*, ActionActor*, int) { return 1; }
int SatanActor_OnDeath(CToviActionEngine*, ActionActor*, ActionActor*, int) { return 1; }

void CSatanBattle::CountKO(const ActionActor*) {}
