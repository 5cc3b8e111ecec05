// The knight's control: parameters, the per-frame update and state machine, tools, the sage's call, tackles, rolls, falls, knock-outs and his HUD.
#include "modes/knight/chars/KnightCtrl.h"

KnightCtrl::~KnightCtrl() = default;
void Knight_LoadParam(KnightCtrl*, CUnitTblReader*, CKnightZemra*, CToviActionEngine*, PriestCtrl*, ActionActor*,
                      CAnimeSlot*, float) {}
void Knight_Update(KnightCtrl*) {}
void Knight_SetMotion(KnightCtrl*, const char*) {}
int Knight_Drop(KnightCtrl*) { return -1; }
int Knight_OnHit(KnightCtrl*, ActionActor*) { return 1; }
void Knight_OnAnimEvent(CAnimeSlot*, int, uintptr_t) {}
void Knight_Draw(KnightCtrl*) {}
void Knight_DrawAfterimage(KnightCtrl*) {}
void Knight_ApplyToolLevel(KnightCtrl*, ActionActor*) {}
