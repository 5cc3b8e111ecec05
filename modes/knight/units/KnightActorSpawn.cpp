// The knight battle's on-spawn rule: actors without an engine animation, slashes free of the map, big foes given their objects, fences blocking their tile.
#include "modes/knight/battle/CKnightBattle.h"
#include "modes/knight/root/CKnightZemra.h"
#include "modes/knight/root/KnightRecords.h"
#include "modes/knight/units/CEnemyBullwood.h"
#include "modes/knight/units/CEnemyGreard.h"
#include "modes/knight/units/CEnemyRosea.h"
#include "modes/knight/units/KnightActorRules.h"
#include "modes/knight/units/KnightBigFoes.h"
#include "runtime/util/cMovableNode.h"
#include "world/map/CMapChip.h"

namespace knightactor {

namespace spawnrules {

// The root's animation table of a big foe's kind, or null.
const CCscvTable* AnimationTableOf(const CKnightBattle& battle, int32_t kind) {
  if (battle.root == nullptr || battle.root->tables == nullptr) return nullptr;
  int table = -1;
  if ((kind & knightkind::kGreards) != 0) table = CKnightZemra::kGreardAnimTable;
  else if ((kind & knightkind::kBullwoods) != 0) table = CKnightZemra::kBullwoodAnimTable;
  else if ((kind & knightkind::kRoseas) != 0) table = CKnightZemra::kRoseaAnimTable;
  return table >= 0 ? &battle.root->tables[table] : nullptr;
}

}  // namespace spawnrules

std::unique_ptr<KnightBigFoe> MakeBigFoe(int32_t kind) {
  // A kind and its stronger variant differ only in their unit rows.
  if ((kind & knightkind::kGreards) != 0) return std::make_unique<CEnemyGreard>();
  if ((kind & knightkind::kBullwoods) != 0) return std::make_unique<CEnemyBullwood>();
  if ((kind & knightkind::kRoseas) != 0) return std::make_unique<CEnemyRosea>();
  return nullptr;
}

bool AdoptBigFoe(CKnightBattle& battle, ActionActor& actor, std::unique_ptr<KnightBigFoe> object) {
  // The count is never lowered: a battle makes at most 16 of them in all.
  if (object == nullptr || battle.bigFoeCount < 0 || battle.bigFoeCount >= CKnightBattle::kBigFoes) {
    return false;
  }
  object->Setup(battle.root, &battle, battle.unitTable, battle.engine.get(), &actor,
                spawnrules::AnimationTableOf(battle, actor.unit->kind), battle.animPool.get());
  // Without an animation slot it could not wait on its motions: the actor
  // goes on without it and the battle's slot stays free.
  if (!object->IsActive()) return false;
  actor.LinkController(object.get());
  battle.bigFoes[battle.bigFoeCount++] = std::move(object);
  return true;
}

void Spawned(CKnightBattle* battle, CToviActionEngine& engine, ActionActor& actor) {
  // The knight and the sage are animated by their own records.
  if (actor.unit->id == knightunitid::kKnight || actor.unit->id == knightunitid::kSage) {
    actor.animating = 0;
    return;
  }
  if (IsKind(actor, knightkind::kSlash)) actor.positionNode->DisableBounds();
  if (IsKind(actor, knightkind::kBigFoe)) {
    if (battle == nullptr) return;
    AdoptBigFoe(*battle, actor, MakeBigFoe(actor.unit->kind));
  }
  // A fence is a wall to the walkers while it stands.
  if (IsKind(actor, knightkind::kBuild) && engine.Map() != nullptr) {
    engine.Map()->BlockTileAt(actor.positionNode->x, actor.positionNode->y);
  }
}

}  // namespace knightactor
