// The evil-lord units' behaviour: spawn set-up, the per-step rules and AI state machine, and the draw filter.
#include "modes/evillord/units/SatanActorCallbacks.h"

#include <cmath>

#include "modes/evillord/battle/CSatanBattle.h"
#include "modes/evillord/events/SatanTrigger.h"
#include "modes/evillord/root/CSatanZemra.h"
#include "modes/evillord/root/SatanRecords.h"
#include "modes/evillord/units/SatanActorSupport.h"
#include "platform/graphics/Colours.h"
#include "runtime/draw/CDrawTex.h"
#include "runtime/services/ServiceWrappers.h"
#include "world/map/CMapChip.h"
#include "world/unit/UnitFields.h"

using satanactor::HasKind;
using satanactor::Kind;
using satanactor::Position;
using satanactor::kAiKinds;
using satanactor::kShotKinds;
using satanactor::kPartCategory;
using satanactor::kRecruitableCategory;
using satanactor::kRestorePointCategory;

namespace {

// Prepares, steps and draws the evil-lord battle's units. SatanActor_Update handles the own-team
// step, the guardian's leash, recruiting and the restore point before StepByKind picks the one
// behaviour that fits the unit's kind. For AI units that is StepAi, which goes from waiting to
// searching, then to attacking or moving, and back to waiting; sleep and defeat are entered from
// the hit and death callbacks. The states share stepCounter as their clock, so a change of state
// mostly sets it back to 0.
constexpr float kGuardianLeashSquared = 2500.0f;
constexpr int32_t kAttackGiveUpFrames = 180;
constexpr int32_t kSleepFrames = 600;
constexpr int32_t kWakeImmunityFrames = 120;
constexpr int32_t kRestoreMeterFull = 20;
constexpr int kRecruitEffect = 40;
constexpr int kRecruitSound = 25;
constexpr int kAdditiveBlend = 2;

// Shots drawn additively.
bool GlowingShot(const UnitRecord& unit) {
  if (unit.kind == satankind::kSpEffect) return unit.id == 270;
  if (unit.kind == satankind::kEffect) return (unit.id >= 260 && unit.id <= 265) || unit.id == 275;
  return false;
}

// The restore point's meter fills near the commander while it has points to bank.
void StepRestorePoint(CSatanBattle& battle, ActionActor& actor) {
  const float x = actor.positionNode->x;
  const float y = actor.positionNode->y;
  float depth = 0.0f;
  if (battle.summon.collectedPoints > 0 && SatanActor_IsNearCommander(battle, actor, battle.summon.goddessRange)) {
    // The meter gains one a step up to 20 and loses one a step once the commander leaves or the
    // points are gone, so it drains instead of vanishing.
    if (actor.triggerCounter < kRestoreMeterFull) ++actor.triggerCounter;
    depth = (y - 10.0f) / 10.0f + actor.height / 100.0f + x / 1000.0f;
  } else if (actor.triggerCounter > 0) {
    --actor.triggerCounter;
    depth = 10.0f;
  } else {
    return;
  }
  // With a cell size of 32, a counter of 5 lifts the quad by 8 and a full counter by 32.
  const float rise = static_cast<float>(actor.triggerCounter * actor.unit->cellSize / kRestoreMeterFull);
  DrawQuad({0.0f, 0.0f, 64.0f, 64.0f}, {128.0f, 32.0f, 32.0f, 32.0f}, colour::kWhite, 3, 17,
           {x - 32.0f, y - 32.0f - rise, depth}, DrawPacket::kDrawTexSprite);
}

// A Big-4 item bobs up and down; a period of 0 leaves it still.
void Bob(ActionActor& actor) {
  const auto period = static_cast<uint32_t>(UnitInt(*actor.unit, evillordunit::kWaitFrames));
  if (period == 0) return;
  cMovableNode& node = *actor.positionNode;
  const float phase = static_cast<float>(static_cast<uint32_t>(actor.stepCounter)) / static_cast<float>(period);
  // The cosine is added to the current y, so it acts as a speed, not an offset. With a period of
  // 10, a full swing takes about 63 counts and reaches about 5 either side of the middle.
  satanactor::JumpNode(node, node.x, node.y + 0.5f * std::cos(phase));
}

// Buildings, towers and gates go once their box lies wholly outside the map.
void LeaveWhenOutside(CSatanBattle& battle, ActionActor& actor) {
  const CMapChip* map = battle.engine->Map();
  if (map != nullptr && satanactor::OutsideMap(*map, actor)) actor.active = 0;
}

void EndAttack(ActionActor& actor) {
  // In animation mode 3 the end of an attack is what moves the picture on by one frame.
  if (actor.unit->animMode == 3) {
    ++actor.animFrame;
    actor.animTick = 0;
  }
  actor.stepCounter = 0;
  actor.aiState = satanai::kWait;
}

void Wake(ActionActor& actor) {
  actor.signalWord &= ~kSatanAsleep;
  actor.stepCounter = 0;
  actor.aiState = satanai::kWait;
  // FallAsleep refuses a unit whose countdown is above 0, so a unit that has just woken cannot be
  // put straight back to sleep. The end of an assault grants the same respite.
  actor.countdown = kWakeImmunityFrames;
}

void StepAi(CSatanBattle& battle, ActionActor& actor) {
  switch (actor.aiState) {
    case satanai::kWait:
      // The unit's spawn interval doubles as its wait between actions; at 0 it searches on its
      // next step.
      if (actor.stepCounter >= UnitInt(*actor.unit, evillordunit::kSpawnInterval)) {
        actor.stepCounter = 0;
        actor.aiState = satanai::kSearch;
      }
      break;
    case satanai::kSearch: {
      // A unit still to be recruited never looks for a target, so it only waits and moves.
      const int found = actor.recruitable != 0 ? -1 : SatanActor_FindTarget(battle, actor);
      actor.stepCounter = 0;
      actor.aiState = found >= 0 ? satanai::kAttack : satanai::kMove;
      break;
    }
    case satanai::kAttack:
      // The limit frees a unit from a target it cannot finish with; dropping the target makes the
      // next search start afresh.
      if (actor.stepCounter >= kAttackGiveUpFrames) {
        actor.target = {};
        EndAttack(actor);
      } else if (SatanActor_Attack(battle, actor) == kSatanStepDone) {
        EndAttack(actor);
      }
      break;
    case satanai::kMove:
      if (SatanActor_Move(battle, actor) == kSatanStepDone) {
        actor.stepCounter = 0;
        actor.aiState = satanai::kWait;
      }
      break;
    case satanai::kDefeated:
      // A unit with a successor only changes state here; SatanActor_Spawn replaces it on the
      // following step.
      if (UnitInt(*actor.unit, evillordunit::kSuccessorUnitId) >= 0) {
        actor.aiState = satanai::kSuccessor;
      } else if (SatanActor_FlyAway(battle, actor) == kSatanStepDone) {
        actor.stepCounter = 0;
      }
      break;
    case satanai::kSuccessor:
      SatanActor_Spawn(battle, actor);
      actor.stepCounter = 0;
      break;
    case satanai::kAsleep:
      if (actor.stepCounter >= kSleepFrames) Wake(actor);
      break;
    case satanai::kAssault:
      if (SatanActor_AssaultMove(battle, actor) == kSatanStepDone) Wake(actor);
      break;
    default:
      break;
  }
}

void StepByKind(CSatanBattle& battle, ActionActor& actor) {
  // Kinds are bit masks and the first match wins, so the order of these tests matters.
  if (HasKind(actor, kAiKinds)) {
    StepAi(battle, actor);
  } else if (HasKind(actor, kShotKinds)) {
    // Wait frames of -1 mark a shot that gets no projectile step; its counter is held at 0.
    if (UnitInt(*actor.unit, evillordunit::kWaitFrames) == -1) {
      actor.stepCounter = 0;
    } else if (SatanActor_Projectile(battle, actor) == kSatanStepDone) {
      actor.stepCounter = 0;
    }
  } else if (HasKind(actor, satankind::kBig4)) {
    Bob(actor);
  } else {
    LeaveWhenOutside(battle, actor);
  }
}

}  // namespace

int SatanActor_OnSpawn(CToviActionEngine*, ActionActor* actor, ActionActor*, int) {
  if (actor == nullptr || actor->unit == nullptr) return 1;
  const UnitRecord& unit = *actor->unit;
  actor->recruitable = unit.category == kRecruitableCategory ? 1 : 0;
  if (GlowingShot(unit) && actor->drawable != nullptr) actor->drawable->packet.blend = kAdditiveBlend;
  // The commander and the first unit touch everything whatever their hit masks.
  if (unit.id == 0 || unit.id == 1) actor->kindFlags = 0;
  return 1;
}

int SatanActor_Update(CToviActionEngine* engine, ActionActor* actorPtr, ActionActor*, int) {
  // No battle, or an actor that is not one of its own, means no step at all; the code below relies
  // on both.
  CSatanBattle* battle = satanactor::BattleOf(engine, actorPtr, nullptr);
  if (battle == nullptr) return 1;
  ActionActor& actor = *actorPtr;

  if (actor.team == 2) {
    // States 4 to 6 take in defeat and successor: such units skip the own step, with its life loss
    // and assault order, and are simply coloured white.
    if (actor.aiState >= 4 && actor.aiState <= 6) {
      if (actor.drawable != nullptr) actor.drawable->packet.SetColour(colour::kWhite);
    } else {
      SatanActor_OwnStep(*battle, actor);
    }
  }

  const ActionActor* commander = satanactor::Commander(*battle);
  // The leash is 50 long, compared as a square to avoid a root. Defeated guardians are left out,
  // or the leash would pull them back from flying away into moving.
  if (Kind(actor) == satankind::kGuardian && actor.aiState != satanai::kDefeated && commander != nullptr &&
      satanactor::DistanceSquared(Position(actor), Position(*commander)) > kGuardianLeashSquared) {
    // The wait is the unit's, so every guardian waits that long from now on.
    static_assert(evillordunit::kSpawnInterval.word == 47, "the spawn interval is the record's sixth sub-unit word");
    UnitRecord* record = battle->unitTable != nullptr ? battle->unitTable->FindUnit(actor.unit->id) : nullptr;
    // StepAi's wait compares against this word, so a guardian leashed at a counter of 75 makes the
    // wait 75 for each unit using the record. The write happens only when the table's record is
    // the very one the actor holds.
    if (record == actor.unit) record->subUnits[5] = actor.stepCounter;
    actor.aiState = satanai::kMove;
  }

  // levelStats[1] is the commander's range, which CostStock shrinks, so a commander who has lost
  // stocks must come closer to recruit. This runs before StepByKind, so a new recruit may search
  // for a target in the same step.
  if (actor.recruitable != 0 &&
      SatanActor_IsNearCommander(*battle, actor, static_cast<float>(battle->summon.levelStats[1]))) {
    actor.recruitable = 0;
    actor.team = 2;
    satanactor::SpawnEffect(kRecruitEffect, actor.positionNode->x, actor.positionNode->y, 10000.0f, 1.0f);
    PlaySE(kRecruitSound);
  }

  if (actor.unit->category == kRestorePointCategory) StepRestorePoint(*battle, actor);

  StepByKind(*battle, actor);

  if (actor.unit->category == kPartCategory) satanactor::FollowOwner(actor);

  const float trigger = UnitFloat(*actor.unit, evillordunit::kTriggerValue);
  CSatanZemra* root = CSatanZemra::Running();
  // A trigger value of -1 means none. Otherwise the trigger runs on each update, not once, with
  // the fraction cut off.
  if (trigger != -1.0f && root != nullptr) {
    SatanTrigger_Exec(root, battle, static_cast<int32_t>(trigger), &actor, 0.0f, 0.0f);
  }
  return 1;
}

int SatanActor_Draw(CToviActionEngine*, ActionActor* actor, ActionActor*, int) {
  if (actor == nullptr || actor->unit == nullptr || actor->drawable == nullptr) return 1;
  DrawPacket& sprite = actor->drawable->packet;
  // Units fade in as they appear.
  const uint32_t first = sprite.colour[0];
  // Alpha rises by 8 a draw: from 0 it is 0xF8 after 31 draws and 0xFF after 32. Testing for 0xF8
  // first keeps the sum from passing 0xFF and wrapping round.
  const uint32_t alpha = (first >> 24) >= 0xF8u ? 0xFFu : (first >> 24) + 8u;
  sprite.SetColour((alpha << 24) | (first & 0x00FFFFFFu));

  CSatanBattle* battle = CSatanBattle::Running();
  // Returning 0 leaves the sprite out, here because the restore point has no battle to belong to.
  if (actor->unit->category == kRestorePointCategory && battle == nullptr) return 0;

  // The commander in its assault pose, drawn from its pose cells.
  if (actor->unit->kind == satankind::kMao && battle != nullptr && battle->summon.inputLock > 0) {
    const float x = actor->positionNode->x;
    const float y = actor->positionNode->y;
    // Only the column changes; row and size stay those of the current cell. As the pose is drawn
    // here, 0 is returned so that it is not drawn a second time.
    actor->drawable->SetSrcRect(224.0f, sprite.srcV, sprite.srcW, sprite.srcH);
    actor->drawable->DrawAt(x, y - actor->lift * 0.5f - actor->height, actor->height + y / 10.0f + x / 1000.0f);
    return 0;
  }
  // A dying unit flickers.
  if (actor->hp < 1 && actor->stepCounter % 4 == 3) return 0;
  return 1;
}

int SatanActor_PostDraw(CToviActionEngine*, ActionActor*, ActionActor*, int) { return 1; }
