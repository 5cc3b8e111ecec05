// The sage's control: her states, walks, being led, lifted and carried off, her hits and her HUD.
#include "modes/knight/chars/PriestCtrl.h"

void Priest_Init(PriestCtrl*, ActionActor*, CKnightZemra*, CUnitTblReader*, CToviActionEngine*, KnightCtrl*,
                 CAnimeSlot*) {}
void Priest_Update(PriestCtrl*) {}
void Priest_SetMotion(PriestCtrl*, const char*) {}
bool Priest_Request(PriestCtrl*, int32_t, int32_t) { return false; }
int Priest_OnHit(PriestCtrl*, ActionActor*) { return 1; }
void Priest_OnAnimEvent(CAnimeSlot*, int, uintptr_t) {}
void Priest_Draw(PriestCtrl*) {}
