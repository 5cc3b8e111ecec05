// The knight battle's HP-zero and landing rules: the knight knocked down, successors, bells taking their noise along, bomb blasts by level, fences freeing their tile, thrown objects and dizzy bodies coming down.
#include <algorithm>
#include <cstring>

#include "modes/evillord/units/SatanActorSupport.h"
#include "modes/knight/battle/CKnightBattle.h"
#include "modes/knight/chars/KnightCtrl.h"
#include "modes/knight/root/CKnightZemra.h"
#include "modes/knight/root/KnightRecords.h"
#include "modes/knight/units/KnightActorRules.h"
#include "modes/knight/units/KnightBigFoes.h"
#include "modes/knight/units/KnightEnemyAI.h"
#include "runtime/draw/CDrawTex.h"
#include "runtime/services/ServiceWrappers.h"
#include "runtime/util/WholeNumber.h"
#include "runtime/util/cMovableNode.h"
#include "world/map/CMapChip.h"
#include "world/unit/UnitFields.h"

namespace knightactor {

namespace deathrules {

constexpr int32_t kBrokenObjects = knightkind::kTrap | knightkind::kScarecrow | knightkind::kMeat;
constexpr int kBombTrap = 3;  // the bomb's trap level in the save record
constexpr size_t kGroundFormCut = 2;

// A dead bell takes the noise it sent out along.
void SilenceBell(CKnightBattle& battle, const ActionActor& bell) {
  if (battle.engine == nullptr) return;
  for (int i = 0; i < CToviActionEngine::kMaxActors; ++i) {
    ActionActor& noise = battle.engine->Actor(i);
    if (noise.active == 0 || noise.unit == nullptr || noise.parent != &bell) continue;
    if (IsKind(noise, knightkind::kNoise)) noise.pendingDamage = ClampToInt32(int64_t(noise.unit->maxHp) + 1);
  }
}

// An enemy's successor goes on with the enemy's move, in its own box.
void Succeed(CKnightBattle& battle, const ActionActor& actor, int32_t successorId) {
  ActionActor* successor = SpawnWithOffset(battle, successorId, actor.positionNode->x, actor.positionNode->y);
  if (successor == nullptr) return;
  if (actor.positionNode->IsMoving()) {
    cMovableNode& node = *successor->positionNode;
    const bool boxOn = node.boxOn;
    const RectF box = node.box;
    node.CopyFrom(*actor.positionNode);
    node.boxOn = boxOn;
    node.box = box;
  }
  if (IsKind(*successor, knightkind::kPiyo2)) successor->aiState = knightai::kDizzy;
}

// Traps, bells, bombs and fences; then the successor, which starts waiting.
void Break(CKnightBattle& battle, ActionActor& actor, int32_t successorId) {
  const float x = actor.positionNode->x;
  const float y = actor.positionNode->y;
  if (IsBell(actor)) SilenceBell(battle, actor);
  if (IsKind(actor, kBrokenObjects)) satanactor::SpawnEffect(kBreakEffect, x, y);
  if (IsKind(actor, knightkind::kBomb)) {
    const int32_t level = battle.root != nullptr ? battle.root->TrapLevel(kBombTrap) : 0;
    const BombBlast blast = BombBlastFor(level, successorId);
    satanactor::SpawnEffect(blast.effect, x, y);
    PlaySE(kBombSound);
    successorId = blast.unitId;
  }
  if (IsKind(actor, knightkind::kBuild)) {
    if (CMapChip* map = MapOf(battle)) map->RestoreTileAt(x, y);
  }
  if (ActionActor* successor = SpawnWithOffset(battle, successorId, x, y)) successor->aiState = knightai::kIdleWait;
}

// The unit a thrown object becomes on the ground: its name without the last two characters.
const UnitRecord* GroundForm(const CKnightBattle& battle, const UnitRecord& thrown) {
  const size_t length = strnlen(thrown.name, sizeof thrown.name);
  if (length <= kGroundFormCut || battle.unitTable == nullptr) return nullptr;
  char name[sizeof thrown.name] = {};
  std::memcpy(name, thrown.name, length - kGroundFormCut);
  return battle.unitTable->FindUnitByName(name);
}

void LandThrown(CKnightBattle& battle, ActionActor& actor) {
  const float x = actor.positionNode->x;
  const float y = actor.positionNode->y;
  if (const UnitRecord* ground = GroundForm(battle, *actor.unit)) {
    if (ActionActor* item = SpawnWithOffset(battle, ground->id, x, y)) item->hp = actor.hp;
  }
  if (ActionActor* impact = SpawnUnit(battle, knightunitid::kImpact, x, y)) {
    impact->stats.stat1 = actor.stats.stat1;
    impact->aiState = knightai::kIdleWait;
    impact->kindFlags = ActionActor::kDiesOnWall;
  }
  actor.active = 0;
}

void LandDizzy(CKnightBattle& battle, ActionActor& actor) {
  actor.targetActor = {};
  actor.kindFlags = 0;
  actor.positionNode->Stop();
  if (actor.drawable != nullptr) {
    actor.drawable->packet.pivotMode = DrawPacket::kPivotCentre;
    actor.drawable->packet.rotation = 0.0f;
  }
  ActionActor* dust = SpawnUnit(battle, knightunitid::kDizzyLanding, actor.positionNode->x, actor.positionNode->y);
  if (dust != nullptr) dust->kindFlags = ActionActor::kDiesOnWall;
}

}  // namespace deathrules

BombBlast BombBlastFor(int32_t level, int32_t successorId) {
  BombBlast blast;
  blast.effect = level <= 1 ? 5 : level == 2 ? 2 : 1;
  // The blasts of levels 1 to 3 lie at consecutive ids from the successor; a
  // bomb without one makes no blast, and below level 1 it makes the first.
  if (successorId != -1) blast.unitId = ClampToInt32(int64_t(successorId) + std::clamp(level, 1, 3) - 1);
  return blast;
}

void Die(CKnightBattle& battle, ActionActor& actor) {
  if (KnightBigFoe* enemy = BigFoeOf(actor)) enemy->OnActorDeath();
  if ((actor.signalWord & kSpentShot) != 0) PlaySE(kSpentShotSound);
  if (IsKind(actor, knightkind::kKnight)) {
    // He goes down and is knocked out by his own state machine; his actor stays.
    if (KnightCtrl* knight = Knight(battle)) knight->returnState = KnightCtrl::kDown;
    PlaySE(kKnightDownSound);
    return;
  }
  // The battle sees the sage's HP at 0 and loses.
  if (IsKind(actor, knightkind::kPriest)) return;

  const int32_t successorId = UnitInt(*actor.unit, knightunit::kSuccessorUnitId);
  if (IsKind(actor, knightkind::kEnemies)) {
    deathrules::Succeed(battle, actor, successorId);
  } else if (IsKind(actor, knightkind::kEffect)) {
    SpawnWithOffset(battle, successorId, actor.positionNode->x, actor.positionNode->y);
    actor.positionNode->DisableBounds();
    actor.stepCounter = 0;
  } else {
    deathrules::Break(battle, actor, successorId);
  }
  actor.active = 0;
}

void Land(CKnightBattle& battle, ActionActor& actor) {
  if (actor.unit->category == knightcategory::kThrown) {
    if (IsExactly(actor, knightkind::kEffect) && actor.hp > 0) {
      deathrules::LandThrown(battle, actor);
    } else {
      actor.positionNode->Stop();
    }
  } else if (actor.unit->category == knightcategory::kDizzyBody && IsExactly(actor, knightkind::kPiyo2)) {
    deathrules::LandDizzy(battle, actor);
  }
}

}  // namespace knightactor
