// The evil-lord battle's unit rules, plugged into the action engine: spawn, behaviour, drawing, hits and defeat.
#pragma once

#include <cstdint>

class CSatanBattle;
class CToviActionEngine;
struct ActionActor;

// The engine's callback slots. The post-move, hit and HP-zero callbacks do
// nothing unless layer 2 runs the battle and the actor is one of its engine's.
int SatanActor_OnSpawn(CToviActionEngine* engine, ActionActor* actor, ActionActor* others, int count);
int SatanActor_Update(CToviActionEngine* engine, ActionActor* actor, ActionActor* others, int count);
int SatanActor_Draw(CToviActionEngine* engine, ActionActor* actor, ActionActor* others, int count);
int SatanActor_PostDraw(CToviActionEngine* engine, ActionActor* actor, ActionActor* others, int count);
int SatanActor_OnHit(CToviActionEngine* engine, ActionActor* actor, ActionActor* others, int count);
int SatanActor_OnDeath(CToviActionEngine* engine, ActionActor* actor, ActionActor* others, int count);

// The steps the callbacks are made of. The ones that report return
// kSatanStepDone or kSatanStepGoingOn.
inline constexpr int kSatanStepDone = 0;
inline constexpr int kSatanStepGoingOn = -1;

// The actor's flag-word bits.
inline constexpr uint32_t kSatanAsleep = 1u << 2;
inline constexpr uint32_t kSatanOutOfRange = 1u << 3;

// AI states.
namespace satanai {
inline constexpr int32_t kWait = 0;
inline constexpr int32_t kSearch = 1;
inline constexpr int32_t kAttack = 2;
inline constexpr int32_t kMove = 3;
inline constexpr int32_t kDefeated = 5;
inline constexpr int32_t kSuccessor = 6;
inline constexpr int32_t kAsleep = 7;
inline constexpr int32_t kAssault = 8;
}  // namespace satanai

// An own unit's step: life loss, range bit, matchup mark, colours, assault order.
void SatanActor_OwnStep(CSatanBattle& battle, ActionActor& actor);
// Into the assault when the commander's order reaches the actor.
void SatanActor_AssaultOrder(CSatanBattle& battle, ActionActor& actor);
int SatanActor_AssaultMove(CSatanBattle& battle, ActionActor& actor);
// The chosen target's slot, or -1.
int SatanActor_FindTarget(CSatanBattle& battle, ActionActor& actor);
int SatanActor_Attack(CSatanBattle& battle, ActionActor& actor);
int SatanActor_Move(CSatanBattle& battle, ActionActor& actor);
int SatanActor_FlyAway(CSatanBattle& battle, ActionActor& actor);
int SatanActor_Projectile(CSatanBattle& battle, ActionActor& actor);
// Turns a defeated actor into its successor; the actor goes either way, and a
// successor that cannot be made is not counted.
void SatanActor_Spawn(CSatanBattle& battle, ActionActor& actor);
// True when the commander lies closer than radius to the actor.
bool SatanActor_IsNearCommander(const CSatanBattle& battle, const ActionActor& actor, float radius);

// What a hitter of the power, shot and speed families does to the actor it
// hits: 0 plain damage, 1 matchup damage with the reaction after it, 2 matchup
// damage and nothing else.
int SatanActor_ResolveKinds(CSatanBattle& battle, ActionActor& actor, const ActionActor& other);
// The commander touching a unit: true when the plain hit rules go on.
bool SatanActor_TouchCommander(CSatanBattle& battle, ActionActor& commander, ActionActor& other);

// The counters a unit of this kind adds to: enemies, "B_" units, ministers.
void SatanActor_CountKind(int32_t kind, int32_t& enemies, int32_t& bosses, int32_t& ministers);
