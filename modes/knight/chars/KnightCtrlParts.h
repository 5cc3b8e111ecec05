// The knight's control files' shared inner steps: keys, spawns, effects, the battle's wait and script, the tile test and the state machine.
#pragma once

#include <cstdint>

#include "modes/knight/chars/KnightCtrl.h"

class cMovableNode;

namespace knightctrl {

// Key states of the input layer for a logical key.
bool KeyPressed(int logicalKey);
bool KeyDown(int logicalKey);  // pressed or held

// The first value (or value i) of a knight balance row; a missing row reads 0.
float Balance(const char* name, int i = 0);

const UnitRecord* UnitById(const KnightCtrl* knight, int32_t id);
// A name of at most size characters (it need not end within them).
const UnitRecord* UnitByName(const KnightCtrl* knight, const char* name, size_t size);
// An actor of the unit at (x, y) on the ground, owned by nobody; null without a unit, an engine or a free slot.
ActionActor* Spawn(KnightCtrl* knight, const UnitRecord* unit, float x, float y);

// An effect of this mode's draw group at his position.
void Effect(const KnightCtrl* knight, int layer, int type, float value);
// The battle holds everything but the sprite animations for that many frames.
void SetBattleWait(KnightCtrl* knight, int32_t frames);
// A label script runs or the choice window is open: his keys are not read.
bool ScriptHolds(const KnightCtrl* knight);
void SetScriptWaitsOn(KnightCtrl* knight);
// The sage's request, unless there is no sage.
void RequestSage(KnightCtrl* knight, int32_t kind, int32_t state);

cMovableNode& Node(KnightCtrl* knight);
// The map tile under the point exists and does not block his unit (collision layer).
bool TileEnterable(const KnightCtrl* knight, float x, float y);
// The cardinal direction of his facing as a unit vector; (0, 0) for no facing.
Vec2 CardinalFacing(const KnightCtrl* knight);
// The rotation that turns a sprite to a unit direction, and the angle a roll's effect takes.
float SpriteRotation(const Vec2& direction);
float DirectionAngle(const Vec2& direction);

// One frame of his 28 states.
void RunStates(KnightCtrl* knight);
// The tool's unit thrown count times (1 or 3) from the aim or a throw motion.
void ThrowTool(KnightCtrl* knight, int count);

}  // namespace knightctrl
