// The knight battle's event script: the real-time list, the stage's label script, the command dispatcher, triggers, area labels, the camera pan and the banner.
#pragma once

#include <cstdint>

#include "modes/evillord/events/EventCommand.h"
#include "modes/evillord/events/EventWindows.h"
#include "modes/knight/events/KnightEventState.h"

class CBaseUI;
class CKnightBattle;
class CKnightZemra;
class CSeqSkeleton;
struct ActionActor;

void KnightEvent_Init(KnightEventState* state);
// Loads the stage row's real-time list and label script and readies the windows.
void KnightEvent_Bind(KnightEventState* state, CKnightBattle* battle, CKnightZemra* root, CGameTimer* timer);
void KnightEvent_InitWindows(KnightEventState* state);
// One frame of the runner: image fades and moves, stop rows, the due real-time rows, then the label script.
void KnightEvent_UpdateRTT(KnightEventState* state);
void KnightEvent_UpdateUTT(KnightEventState* state);
// The runner held at a stop row: the cursor shows until decide (counted once
// while held) or at once while the script's waits are skipped.
void KnightEvent_WaitStopRow(KnightEventState* state);
void KnightEvent_Exec(KnightEventState* state, const EventCommand& command);
// The choice window's design callback: the battle's yes/no cursor, then the answer's label.
int KnightEvent_OnSelectWindow(int message, int32_t argument, CSeqSkeleton* owner, CBaseUI* root);
// The battle's windows and pictures as the shared event code drives them.
EventWindows KnightEvent_Windows(KnightEventState* state);
// The stage script's waits are off (the pause key skips them).
bool KnightEvent_WaitsSkipped(const KnightEventState* state);
// One step of the camera pan: frames - 1 and the renderer's camera moved on.
void KnightEvent_PanCamera(KnightEventState* state);
// Starts a pan from the camera clamped around one point to the one clamped around another.
void KnightEvent_StartPan(KnightEventState* state, float fromX, float fromY, float toX, float toY, int32_t frames);
// A pan from the current camera and zoom to the target corner and zoom in that many frames (1 or more).
void KnightEvent_BeginPan(KnightEventState* state, Vec2 target, float zoom, int32_t frames);
// The banner, from the battle's HUD.
void KnightEvent_DrawHUD(KnightEventState* state);
// Rewinds the real-time list to its first row (the stage goes on after a spell).
void KnightEvent_RewindRTT(KnightEventState* state);
// A label script runs, or the choice window is open.
bool KnightEvent_ScriptRunning(const KnightEventState* state);

// Every event-list row of the id: effects, flags, spawns and label reservations.
// actor: the unit that fired it, or null; (x, y): where, for the rows that place something.
void KnightTrigger_Exec(CKnightZemra* root, CKnightBattle* battle, int32_t triggerId, ActionActor* actor, float x,
                        float y);
// Every type-16 row of an id below 256 reserves its label on its own flag.
void KnightEvent_ReserveAreaLabels(CKnightZemra* root, CKnightBattle* battle);
