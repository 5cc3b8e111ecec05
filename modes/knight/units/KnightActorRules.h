// The knight battle's object rules on a battle found once per engine callback: what the callbacks run, and the small reads and spawns they share.
#pragma once

#include <cstdint>
#include <memory>

#include "world/action/CToviActionEngine.h"

class CKnightBattle;
class CMapChip;
class KnightBigFoe;
struct KnightCtrl;
struct PriestCtrl;

namespace knightactor {

// Signal-word values: a bell being rung this step; destroyed by its own hit.
inline constexpr uint32_t kBellRung = 32;
inline constexpr uint32_t kSpentShot = 0x10;
// Attack types and body types the hit rules test.
inline constexpr int32_t kDamaging = 1;
inline constexpr int32_t kBait = 4;
inline constexpr int32_t kHardBody = 3;
// Frames between the units a rung bell sends out.
inline constexpr int32_t kBellBeat = 60;
// Effects and sounds.
inline constexpr int kHitEffect = 111;
inline constexpr int kBreakEffect = 118;
inline constexpr int kThrownHitSound = 26;
inline constexpr int kSpentShotSound = 25;
inline constexpr int kKnightDownSound = 40;
inline constexpr int kBombSound = 42;

// The battle running on layer 2 when the engine is its engine and the actors
// (other may be null) have units and nodes; else null.
CKnightBattle* BattleOf(const CToviActionEngine* engine, const ActionActor* actor, const ActionActor* other);

// The rules of the six engine slots. battle is null for a spawn while the
// battle does not run (only the big foes need it).
void Spawned(CKnightBattle* battle, CToviActionEngine& engine, ActionActor& actor);
void Update(CKnightBattle& battle, ActionActor& actor);
// 0 when it drew the actor itself (or chose not to), else the engine draws it.
int Draw(CKnightBattle& battle, ActionActor& actor);
void Hit(CKnightBattle& battle, ActionActor& actor, ActionActor& other);
void Die(CKnightBattle& battle, ActionActor& actor);
void Land(CKnightBattle& battle, ActionActor& actor);

// What a bomb's death makes at a bomb level: the effect, and the blast unit
// (-1 none: a bomb without a successor makes no blast).
struct BombBlast {
  int effect = 0;
  int32_t unitId = -1;
};
BombBlast BombBlastFor(int32_t level, int32_t successorId);

// Makes the big foe of that kind for the on-spawn rule; null for a kind
// that has none (its actor then gets no controller).
std::unique_ptr<KnightBigFoe> MakeBigFoe(int32_t kind);
// Sets the object up for the actor, links it as the actor's controller and
// keeps it in the battle's next slot. False, and the object is dropped, when
// there is none, its set-up failed or all 16 slots have been used in this battle.
bool AdoptBigFoe(CKnightBattle& battle, ActionActor& actor, std::unique_ptr<KnightBigFoe> object);

// The shadow under a character's feet, sized by its unit's cell.
void DrawFootShadow(const ActionActor& actor);
// Where a sprite stands: raised by half its spawn height and by its height.
float RaisedY(const ActionActor& actor);

// The battle's knight and sage records, and their actors while active; null without.
KnightCtrl* Knight(const CKnightBattle& battle);
PriestCtrl* Sage(const CKnightBattle& battle);
ActionActor* KnightActor(const CKnightBattle& battle);
ActionActor* SageActor(const CKnightBattle& battle);
// The big foe steering the actor, or null.
KnightBigFoe* BigFoeOf(const ActionActor& actor);
// The tile map the walkers and fences use: the engine's map, or null.
CMapChip* MapOf(const CKnightBattle& battle);
// The actor the handle names while it is active, or null.
ActionActor* Resolve(CKnightBattle& battle, const ActorHandle& handle);

// A unit of the table by id at (x, y); null without a record, an engine or a free slot.
ActionActor* SpawnUnit(CKnightBattle& battle, int32_t id, float x, float y);
// The same at (x, y) plus the spawned unit's own spawn offset; null for id -1.
ActionActor* SpawnWithOffset(CKnightBattle& battle, int32_t id, float x, float y);

// Whether the unit's kind has a bit of the group, or is exactly that kind.
bool IsKind(const ActionActor& actor, int32_t kinds);
bool IsExactly(const ActionActor& actor, int32_t kind);
// A bell of the bell category: rung by enemies, sending out noise.
bool IsBell(const ActionActor& actor);

}  // namespace knightactor
