// The knight battle's engine callbacks, which find the running battle and hand over to the object rules, and the unit spawn by id.
#include "modes/knight/units/KnightActorCallbacks.h"

#include "modes/knight/battle/CKnightBattle.h"
#include "modes/knight/root/KnightRecords.h"
#include "modes/knight/units/KnightActorRules.h"
#include "runtime/util/WholeNumber.h"
#include "world/action/CToviActionEngine.h"
#include "world/unit/UnitFields.h"

int KnightActor_OnSpawn(CToviActionEngine* engine, ActionActor* actor, ActionActor*, int) {
  if (engine == nullptr || actor == nullptr || actor->unit == nullptr || actor->positionNode == nullptr) return 1;
  knightactor::Spawned(knightactor::BattleOf(engine, actor, nullptr), *engine, *actor);
  return 1;
}

int KnightActor_Update(CToviActionEngine* engine, ActionActor* actor, ActionActor*, int) {
  if (CKnightBattle* battle = knightactor::BattleOf(engine, actor, nullptr)) knightactor::Update(*battle, *actor);
  return 1;
}

int KnightActor_Draw(CToviActionEngine* engine, ActionActor* actor, ActionActor*, int) {
  CKnightBattle* battle = knightactor::BattleOf(engine, actor, nullptr);
  return battle != nullptr ? knightactor::Draw(*battle, *actor) : 1;
}

int KnightActor_OnHit(CToviActionEngine* engine, ActionActor* actor, ActionActor* other, int) {
  if (other == nullptr) return 1;
  if (CKnightBattle* battle = knightactor::BattleOf(engine, actor, other)) knightactor::Hit(*battle, *actor, *other);
  return 1;
}

int KnightActor_OnDeath(CToviActionEngine* engine, ActionActor* actor, ActionActor*, int) {
  if (CKnightBattle* battle = knightactor::BattleOf(engine, actor, nullptr)) knightactor::Die(*battle, *actor);
  return 1;
}

int KnightActor_AfterMove(CToviActionEngine* engine, ActionActor* actor, ActionActor*, int) {
  if (CKnightBattle* battle = knightactor::BattleOf(engine, actor, nullptr)) knightactor::Land(*battle, *actor);
  return 1;
}

void KnightObject_CheckLife(ActionActor* actor) {
  if (actor == nullptr || actor->unit == nullptr) return;
  const int32_t life = UnitInt(*actor->unit, knightunit::kWaitFrames);
  // A life of -1 lasts for ever: the counter is held at 0.
  if (life == -1) {
    actor->stepCounter = 0;
    return;
  }
  if (actor->stepCounter < life) return;
  // One more than its HP: it dies at the end of the sub-step.
  actor->pendingDamage = ClampToInt32(int64_t(actor->hp) + 1);
  actor->stepCounter = 0;
}

ActionActor* KnightBattle_SpawnUnit(CKnightBattle* battle, int32_t unitId, float x, float y, float height,
                                    int32_t flashFrames) {
  if (battle == nullptr || battle->engine == nullptr || battle->unitTable == nullptr) return nullptr;
  if (unitId >= knightunitid::kFirstUnplaceable) return nullptr;
  UnitRecord* unit = battle->unitTable->FindUnit(unitId);
  if (unit == nullptr) return nullptr;
  // Every unit the battle places has HP to lose.
  if (unit->maxHp <= 0) unit->maxHp = 1;
  ActionActor* actor = battle->engine->Spawn(unit, x, y, height, 0);
  if (actor == nullptr) return nullptr;
  actor->flashFrames = flashFrames;
  actor->aiState = 1;
  return actor;
}
