// The small reads and spawns the knight battle's object rules share: the running battle, its knight and sage, the map and spawns by id.
#include "modes/knight/battle/CKnightBattle.h"
#include "modes/knight/root/KnightRecords.h"
#include "modes/knight/units/KnightActorRules.h"
#include "modes/knight/units/KnightBigFoes.h"
#include "world/unit/UnitFields.h"

namespace knightactor {

// Guards and shortcuts that the knight battle's object rules go through before they touch an
// actor. BattleOf turns the engine and actor pointers of a callback into the running battle, or
// null when the engine is not that battle's own or an actor lacks its unit or position node; a
// null second actor is accepted. The actor lookups pass through IfActive, so what they return is
// null or active with unit and node both set. Spawns go by unit id through the battle's table. The
// kind tests read actor.unit unchecked and rely on such a check made before.
CKnightBattle* BattleOf(const CToviActionEngine* engine, const ActionActor* actor, const ActionActor* other) {
  CKnightBattle* battle = CKnightBattle::Running();
  if (battle == nullptr || engine == nullptr || battle->engine.get() != engine) return nullptr;
  if (actor == nullptr || actor->unit == nullptr || actor->positionNode == nullptr) return nullptr;
  if (other != nullptr && (other->unit == nullptr || other->positionNode == nullptr)) return nullptr;
  return battle;
}

KnightCtrl* Knight(const CKnightBattle& battle) { return battle.knight.get(); }
PriestCtrl* Sage(const CKnightBattle& battle) { return battle.sage.get(); }

namespace supportrules {
// HP is not looked at here, so a rule that needs a living actor tests hp itself.
ActionActor* IfActive(ActionActor* actor) {
  return actor != nullptr && actor->active != 0 && actor->unit != nullptr && actor->positionNode != nullptr ? actor
                                                                                                          : nullptr;
}
}  // namespace supportrules
using supportrules::IfActive;

ActionActor* KnightActor(const CKnightBattle& battle) {
  return battle.knight != nullptr ? IfActive(battle.knight->actor) : nullptr;
}

ActionActor* SageActor(const CKnightBattle& battle) {
  return battle.sage != nullptr ? IfActive(battle.sage->actor) : nullptr;
}

// The cast yields null both for an actor without a controller and for one whose controller is of
// another class.
KnightBigFoe* BigFoeOf(const ActionActor& actor) {
  return dynamic_cast<KnightBigFoe*>(actor.Controller());
}

CMapChip* MapOf(const CKnightBattle& battle) { return battle.engine != nullptr ? battle.engine->Map() : nullptr; }

ActionActor* Resolve(CKnightBattle& battle, const ActorHandle& handle) {
  return battle.engine != nullptr ? IfActive(battle.engine->Resolve(handle)) : nullptr;
}

ActionActor* SpawnUnit(CKnightBattle& battle, int32_t id, float x, float y) {
  if (battle.engine == nullptr || battle.unitTable == nullptr) return nullptr;
  const UnitRecord* unit = battle.unitTable->FindUnit(id);
  return unit != nullptr ? battle.engine->Spawn(unit, x, y, 0.0f, 0) : nullptr;
}

// The offset comes from the spawned unit's own row, hence the lookup before SpawnUnit makes its
// own. An id of -1 means no unit.
ActionActor* SpawnWithOffset(CKnightBattle& battle, int32_t id, float x, float y) {
  if (id == -1 || battle.unitTable == nullptr) return nullptr;
  const UnitRecord* unit = battle.unitTable->FindUnit(id);
  if (unit == nullptr) return nullptr;
  return SpawnUnit(battle, id, x + UnitFloat(*unit, knightunit::kSpawnOffsetX),
                   y + UnitFloat(*unit, knightunit::kSpawnOffsetY));
}

bool IsKind(const ActionActor& actor, int32_t kinds) { return (actor.unit->kind & kinds) != 0; }
bool IsExactly(const ActionActor& actor, int32_t kind) { return actor.unit->kind == kind; }
bool IsBell(const ActionActor& actor) {
  return IsKind(actor, knightkind::kBell) && actor.unit->category == knightcategory::kBell;
}

}  // namespace knightactor
