// The knight's animation events (slash, throw, set, knock-out, the aim's throw, busy) and the trap levels applied to what he sets or throws.
#include <algorithm>
#include <cmath>

#include "compat/win32/Random.h"
#include "modes/knight/battle/CKnightBattle.h"
#include "modes/knight/chars/KnightCtrl.h"
#include "modes/knight/chars/KnightCtrlParts.h"
#include "modes/knight/root/CKnightZemra.h"
#include "runtime/Global.h"
#include "runtime/draw/CDrawTex.h"
#include "runtime/scene/CSeqManagerMeta.h"
#include "runtime/save/KnightSaveRecord.h"
#include "runtime/services/ServiceWrappers.h"
#include "runtime/util/WholeNumber.h"

using namespace knightctrl;

namespace {

// Turns numbered events raised by the knight's sprite animation into effects in the battle.
// Knight_OnAnimEvent checks the running scenes and passes the event on to Knight_AnimEvent, which
// picks a helper that spawns an actor, or changes a flag or returnState for the state machine to
// read. Thrown and set tools go through Knight_ApplyToolLevel after their spawn, and both paths
// then clear knight->tool, so a repeated event does not spend the same tool twice.
constexpr int kCtrlEventSlash = 1;
constexpr int kCtrlEventThrow = 2;
constexpr int kCtrlEventSet = 3;
constexpr int kCtrlEventKnockedOut = 4;
constexpr int kCtrlEventThrowFromAim = 5;
constexpr int kCtrlEventBusy = 100;
constexpr int kCtrlEventFree = 101;
constexpr int kCtrlEventThrowSound = 45;
constexpr float kCtrlEventSlashLift = 8.0f;
constexpr float kCtrlEventSlashReach = 24.0f;
constexpr float kCtrlEventThrowGravity = 0.9f;
constexpr float kCtrlEventThrowSpeed = 8.0f;
constexpr float kCtrlEventHeldThrowSpeed = 4.0f;
constexpr float kCtrlEventDegrees = 3.14159265f / 180.0f;
// The trap levels of the save record: scarecrow, fence, meat, bomb, tack.
constexpr int kCtrlEventTackLevel = 4;

void CtrlEventSlash(KnightCtrl* knight) {
  const cMovableNode& node = Node(knight);
  const Vec2 ahead = CardinalFacing(knight);
  // The index comes from toolCopy because the tool pointer may already be null by now; a drop
  // clears only the pointer.
  const UnitRecord* slash = UnitById(knight, kSlashUnits[Knight_SlashIndex(knight->toolCopy)]);
  // The box lies 24 ahead along one axis: at (100, 50) facing right it spawns at (124, 50). With
  // no facing it lands on his own position.
  ActionActor* box = Spawn(knight, slash, node.x + ahead.x * kCtrlEventSlashReach, node.y + ahead.y * kCtrlEventSlashReach);
  if (box == nullptr) return;
  box->height = knight->actor->height + kCtrlEventSlashLift;
  box->parent = knight->actor;
}

void CtrlEventSet(KnightCtrl* knight) {
  if (knight->tool == nullptr) return;
  const cMovableNode& node = Node(knight);
  const KnightFrame frame = Knight_CurrentFrame(knight);
  ActionActor* trap =
      Spawn(knight, UnitById(knight, knight->tool->unitId), node.x + frame.handX, node.y + frame.handY);
  if (trap != nullptr) {
    // Spawn leaves the actor without an owner, so the parent is set here.
    trap->parent = knight->actor;
    Knight_ApplyToolLevel(knight, trap);
  }
  PlaySE(kCtrlEventThrowSound);
  knight->tool = nullptr;
}

void CtrlEventThrowHeld(KnightCtrl* knight) {
  ActionActor* held = knight->held;
  held->jumping = 1;
  held->gravity = kCtrlEventThrowGravity;
  held->verticalSpeed = kCtrlEventThrowSpeed;
  if (held->positionNode != nullptr) {
    held->positionNode->MoveForever(
        {knight->actor->facingX * kCtrlEventHeldThrowSpeed, knight->actor->facingY * kCtrlEventHeldThrowSpeed});
  }
  knight->held = nullptr;
  PlaySE(kCtrlEventThrowSound);
}

}  // namespace

void knightctrl::ThrowTool(KnightCtrl* knight, int count) {
  const tagKnightToolBox* tool = knight->tool;
  if (tool == nullptr) return;
  const cMovableNode& node = Node(knight);
  const KnightFrame frame = Knight_CurrentFrame(knight);
  const UnitRecord* unit = UnitById(knight, tool->unitId);
  float turns[3] = {0.0f, 0.0f, 0.0f};
  // Three throws fan out: the first turns by -44 to 0 degrees, the second flies straight, the
  // third turns by 0 to 44. With a = 30 and b = 10 the turns are -30, 0 and 10.
  if (count > 1) {
    const int a = compat::rand() % 45;
    const int b = compat::rand() % 45;
    turns[0] = -static_cast<float>(a);
    turns[2] = static_cast<float>(b);
  }
  const int throws = count > 1 ? 3 : 1;
  for (int i = 0; i < throws; ++i) {
    ActionActor* thrown = Spawn(knight, unit, node.x + frame.handX, node.y);
    // Spawn gives null without a unit, so unit can be read below this line. A failed spawn loses
    // that one throw and the loop goes on.
    if (thrown == nullptr) continue;
    thrown->parent = knight->actor;
    thrown->kindFlags = 0;
    Vec2 direction{knight->actor->facingX, knight->actor->facingY};
    const float turn = throws > 1 ? turns[i] : 0.0f;
    if (turn != 0.0f) RotateVec2(true, &direction, turn * kCtrlEventDegrees);
    const float speed = unit->actorParams.stat3;
    thrown->positionNode->MoveForever({direction.x * speed, direction.y * speed});
    // The tool's remaining durability becomes the actor's hp. It must be set before
    // Knight_ApplyToolLevel, which multiplies hp for some units.
    thrown->hp = knight->durability;
    thrown->jumping = 1;
    thrown->gravity = kCtrlEventThrowGravity;
    thrown->verticalSpeed = kCtrlEventThrowSpeed;
    if (thrown->drawable != nullptr) thrown->drawable->packet.rotation = SpriteRotation(direction);
    Knight_ApplyToolLevel(knight, thrown);
  }
  knight->tool = nullptr;
  PlaySE(kCtrlEventThrowSound);
}

void Knight_AnimEvent(KnightCtrl* knight, int event) {
  if (knight == nullptr || knight->actor == nullptr || knight->actor->positionNode == nullptr) return;
  switch (event) {
    case kCtrlEventSlash: CtrlEventSlash(knight); break;
    case kCtrlEventThrow:
      // A tool with a slash index above 0 is thrown singly; index 0, which also stands for an
      // index out of range, throws three.
      if (knight->tool != nullptr) ThrowTool(knight, Knight_SlashIndex(*knight->tool) != 0 ? 1 : 3);
      break;
    case kCtrlEventSet: CtrlEventSet(knight); break;
    case kCtrlEventKnockedOut:
      // State 17 waits for this value after the "dead" motion. The counter stops at UINT8_MAX
      // instead of wrapping to 0.
      knight->returnState = KnightCtrl::kKnockedOut;
      if (knight->root != nullptr && knight->root->knockOutCount < UINT8_MAX) ++knight->root->knockOutCount;
      break;
    case kCtrlEventThrowFromAim:
      // A tool in hand goes first; the held actor is thrown only when there is no tool.
      if (knight->tool != nullptr) {
        ThrowTool(knight, 1);
      } else if (knight->held != nullptr) {
        CtrlEventThrowHeld(knight);
      }
      break;
    case kCtrlEventBusy: knight->actionBits |= KnightCtrl::kBusy; break;
    case kCtrlEventFree:
      knight->actionBits &= ~KnightCtrl::kBusy;
      // Forgetting the motion kind makes Knight_ChooseMotion set a motion again, even if he idles
      // or walks as before.
      knight->motionKind = KnightCtrl::kMotionOther;
      break;
    default: break;
  }
}

void Knight_OnAnimEvent(CAnimeSlot*, int event, uintptr_t knight) {
  // Only while layer 1 runs the knight root and layer 2 the knight battle.
  const Global* global = Global::Existing();
  if (global == nullptr || global->seqManager == nullptr) return;
  if (global->seqManager->Layer(1).currentSceneId != CKnightZemra::kSceneId ||
      global->seqManager->Layer(2).currentSceneId != CKnightBattle::kSceneId) {
    return;
  }
  // The callback carries the knight as an integer, so whoever registers it must pass a KnightCtrl
  // pointer.
  Knight_AnimEvent(reinterpret_cast<KnightCtrl*>(knight), event);
}

void Knight_ApplyToolLevel(KnightCtrl* knight, ActionActor* spawned) {
  if (knight == nullptr || spawned == nullptr || spawned->unit == nullptr || knight->root == nullptr ||
      knight->root->progress == nullptr) {
    return;
  }
  // Levels come from the save block: anything outside 0..3 counts as the nearest end.
  const KnightSaveRecord& progress = *knight->root->progress;
  const auto level = [&](int trap) { return std::clamp(progress.trapLevels[trap], 0, 3); };
  switch (spawned->unit->id) {
    // The product is formed in 64 bits and then clamped, so a large hp cannot overflow. An hp of 5
    // at level 3 becomes 15.
    case knightunitid::kScarecrow: spawned->hp = ClampToInt32(int64_t{spawned->hp} * level(0)); break;
    case knightunitid::kFence: spawned->hp = ClampToInt32(int64_t{spawned->hp} * level(1)); break;
    case knightunitid::kMeat: spawned->hp = ClampToInt32(int64_t{spawned->hp} * level(2)); break;
    case knightunitid::kTack: {
      const int tack = level(kCtrlEventTackLevel);
      // Tacks take a fixed attack value in place of a multiple of hp; levels 0 and 1 both give 25.
      spawned->stats.stat1 = tack <= 1 ? 25 : tack == 2 ? 35 : 55;
      break;
    }
    default: break;
  }
}
