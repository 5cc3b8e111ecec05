// The knight battle's post-move rule: big foes and walkers driven, timed objects aged, nests and rung bells sending out units, strays leaving the map, parts following their owners, unit triggers fired.
#include <cstdint>

#include "compat/win32/Random.h"
#include "modes/evillord/units/SatanActorSupport.h"
#include "modes/knight/battle/CKnightBattle.h"
#include "modes/knight/events/KnightEvent.h"
#include "modes/knight/root/CKnightZemra.h"
#include "modes/knight/root/KnightRecords.h"
#include "modes/knight/units/KnightActorCallbacks.h"
#include "modes/knight/units/KnightActorRules.h"
#include "modes/knight/units/KnightEnemyAI.h"
#include "modes/knight/units/KnightBigFoes.h"
#include "platform/graphics/Colours.h"
#include "runtime/draw/CDrawTex.h"
#include "runtime/util/cMovableNode.h"
#include "world/map/CMapChip.h"
#include "world/unit/UnitFields.h"

namespace knightactor {

namespace updaterules {

constexpr uint32_t kFlashColour = 0x00FFFFFFu;

// The hurt flash counts down: lit additively until its last frame.
void Flash(ActionActor& actor) {
  if (actor.flashFrames <= 0) return;
  --actor.flashFrames;
  if (actor.drawable == nullptr) return;
  DrawPacket& sprite = actor.drawable->packet;
  const bool over = actor.flashFrames == 0;
  sprite.SetColour(over ? colour::kWhite : kFlashColour);
  sprite.blend = over ? DrawPacket::kBlendAlpha : DrawPacket::kBlendOne;
}

// 2 x (rand() % s) - s: up to s either way, none for s of 0 or less.
float Scatter(int32_t s) { return s > 0 ? static_cast<float>(2 * (compat::rand() % s) - s) : 0.0f; }

// A nest sends out its child every spawn interval and pays one HP for each.
void StepNest(CKnightBattle& battle, ActionActor& nest) {
  const auto interval = static_cast<uint32_t>(UnitInt(*nest.unit, knightunit::kSpawnInterval));
  if (static_cast<uint32_t>(nest.stepCounter) < interval) return;
  const int32_t scatter = nest.stats.stat6;
  const float dx = Scatter(scatter);
  const float dy = Scatter(scatter);
  ActionActor* child = SpawnUnit(battle, UnitInt(*nest.unit, knightunit::kChildUnitId), nest.positionNode->x + dx,
                                 nest.positionNode->y + dy);
  if (child != nullptr) {
    child->parent = &nest;
    child->aiState = knightai::kSearchNow;
  }
  // Paid whether the child could be made or not.
  ++nest.pendingDamage;
  nest.stepCounter = 0;
}

// A bell an enemy rings this step sends out a unit every 60 frames of its counter.
void StepBell(CKnightBattle& battle, ActionActor& bell) {
  if (bell.stepCounter % kBellBeat == 0) {
    ActionActor* noise = SpawnUnit(battle, knightunitid::kBellNoise, bell.positionNode->x, bell.positionNode->y);
    if (noise != nullptr) {
      noise->parent = &bell;
      noise->aiState = knightai::kSearchNow;
    }
  }
  bell.signalWord = 0;
}

void StepByGroup(CKnightBattle& battle, ActionActor& actor) {
  if (IsKind(actor, knightkind::kBigFoe)) {
    if (KnightBigFoe* enemy = BigFoeOf(actor)) enemy->Update();
  } else if (IsKind(actor, knightkind::kWalkers)) {
    Flash(actor);
    KnightEnemy_Step(&battle, &actor);
  } else if (IsKind(actor, knightkind::kTimed)) {
    KnightObject_CheckLife(&actor);
  } else if (IsKind(actor, knightkind::kNest)) {
    StepNest(battle, actor);
  } else if (!IsBell(actor)) {
    const CMapChip* map = MapOf(battle);
    if (map != nullptr && satanactor::OutsideMap(*map, actor)) actor.active = 0;
  }
}

}  // namespace updaterules

void Update(CKnightBattle& battle, ActionActor& actor) {
  // The knight and the sage are steered by their own records.
  if (!IsKind(actor, knightkind::kPlayer)) {
    if (IsBell(actor) && actor.signalWord == kBellRung) {
      updaterules::StepBell(battle, actor);
      return;
    }
    updaterules::StepByGroup(battle, actor);
  }
  if (actor.unit->category == knightcategory::kPart) satanactor::FollowOwner(actor);

  const float trigger = UnitFloat(*actor.unit, knightunit::kTriggerValue);
  CKnightZemra* root = CKnightZemra::Running();
  if (trigger != -1.0f && root != nullptr) {
    KnightTrigger_Exec(root, &battle, UnitInt(*actor.unit, knightunit::kTriggerValue), &actor, 0.0f, 0.0f);
  }
}

}  // namespace knightactor
