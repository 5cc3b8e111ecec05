// The knight battle's object rules, plugged into the action engine: spawn, behaviour, hits, HP zero, landing and drawing.
#pragma once

#include <cstdint>

class CKnightBattle;
class CToviActionEngine;
class CMapChip;
struct ActionActor;
struct Vec2;

// The engine's callback slots. All but the on-spawn one do nothing unless
// layer 2 runs the knight battle and the actor is one of its engine's.
int KnightActor_OnSpawn(CToviActionEngine* engine, ActionActor* actor, ActionActor* others, int count);
int KnightActor_Update(CToviActionEngine* engine, ActionActor* actor, ActionActor* others, int count);
int KnightActor_Draw(CToviActionEngine* engine, ActionActor* actor, ActionActor* others, int count);
int KnightActor_OnHit(CToviActionEngine* engine, ActionActor* actor, ActionActor* others, int count);
int KnightActor_OnDeath(CToviActionEngine* engine, ActionActor* actor, ActionActor* others, int count);
int KnightActor_AfterMove(CToviActionEngine* engine, ActionActor* actor, ActionActor* others, int count);

// A timed object whose life (the unit's wait frames) has run out dies at the
// end of the sub-step; a life of -1 never runs out.
void KnightObject_CheckLife(ActionActor* actor);

// Spawns a unit of the battle by id at (x, y): its max HP raised to 1 when 0
// or less, AI state 1. Null for ids of 255 and above, ids without a record or a full engine.
ActionActor* KnightBattle_SpawnUnit(CKnightBattle* battle, int32_t unitId, float x, float y, float height,
                                    int32_t flashFrames);
