// The knight battle's event runner and command dispatcher.
#include "modes/knight/events/KnightEvent.h"

void KnightEvent_Init(KnightEventState* state) { *state = KnightEventState{}; }
void KnightEvent_Bind(KnightEventState*, CKnightBattle*, CKnightZemra*, CGameTimer*) {}
void KnightEvent_InitWindows(KnightEventState*) {}
void KnightEvent_UpdateRTT(KnightEventState*) {}
void KnightEvent_UpdateUTT(KnightEventState*) {}
void KnightEvent_Exec(KnightEventState*, const EventCommand&) {}
void KnightEvent_PanCamera(KnightEventState*) {}
void KnightEvent_StartPan(KnightEventState*, float, float, float, float, int32_t) {}
void KnightEvent_DrawHUD(KnightEventState*) {}
void KnightEvent_RewindRTT(KnightEventState*) {}
bool KnightEvent_ScriptRunning(const KnightEventState*) { return false; }
void KnightTrigger_Exec(CKnightZemra*, CKnightBattle*, int32_t, ActionActor*, float, float) {}
void KnightEvent_ReserveAreaLabels(CKnightZemra*, CKnightBattle*) {}
