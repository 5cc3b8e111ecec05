// The evil-lord units' behaviour: spawn set-up, the per-step state machine and the draw filter.
#include "modes/evillord/units/SatanActorCallbacks.h"

int SatanActor_OnSpawn(CToviActionEngine*, ActionActor*, ActionActor*, int) { return 1; }
int SatanActor_Update(CToviActionEngine*, ActionActor*, ActionActor*, int) { return 1; }
int SatanActor_Draw(CToviActionEngine*, ActionActor*, ActionActor*, int) { return 1; }
int SatanActor_PostDraw(CToviActionEngine*, ActionActor*, ActionActor*, int) { return 1; }
