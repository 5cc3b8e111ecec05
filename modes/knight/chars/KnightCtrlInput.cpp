// The knight's input and tools: reading the keys into motions and moves, picking up, taking out, using and dropping tools.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "compat/win32/Random.h"
#include "modes/knight/chars/KnightCtrl.h"
#include "modes/knight/chars/KnightCtrlParts.h"
#include "modes/knight/chars/PriestCtrl.h"
#include "modes/knight/root/CKnightZemra.h"
#include "platform/input/CWin32Input.h"
#include "platform/input/LogicalKeys.h"
#include "runtime/draw/CDrawTex.h"
#include "runtime/services/GlobalServices.h"
#include "runtime/services/ServiceWrappers.h"
#include "world/effect/EffectPool.h"

using namespace knightctrl;

namespace {

// Turns keys and stick into motions, moves, tool use and requests to the sage. Knight_ChooseMotion
// drives it: it handles the keys through CtrlInputReadKeys, then the direction, and sets at most
// one idle, walk or dash motion at the end. The tool in hand is a row of toolTable, kept both as a
// pointer and as a copy; dropping clears the pointer alone. Costs are gathered in staminaSpent and
// not taken from stamina here. Most changes of state are asked for through returnState, but the
// aim writes state directly.
constexpr int kCtrlInputDashKey = logical_key::kDecide;  // 5
constexpr int kCtrlInputActionKey = logical_key::kCancel;  // 6
constexpr int kCtrlInputToolKey = logical_key::kItem;  // 4
constexpr int kCtrlInputCallKey = 7;
constexpr int kCtrlInputDashEffect = 114;
constexpr int kCtrlInputDashSound = 24;
constexpr int kCtrlInputPickUpSound = 46;
constexpr int kCtrlInputSwingSound = 44;
constexpr int kCtrlInputDashFrames = 4;
// The sage's own rows show this cell of texture 20.
constexpr int32_t kCtrlInputSageToolTexture = 20;

bool CtrlInputKeyUp(int key) {
  const int state = CWin32Input::Instance().GetKeyState(key);
  return state == kKeyReleased || state == kKeyUp;
}

// The sprite of a unit in a drawable: its texture and its cell; nothing for no drawable.
void CtrlInputShowUnit(CDrawTex* drawable, const UnitRecord* unit) {
  if (drawable == nullptr) return;
  if (unit == nullptr) {
    drawable->packet.textureId = DrawPacket::kNoTexture;
    drawable->SetSrcRect(0.0f, 0.0f, 0.0f, 0.0f);
    return;
  }
  const auto cell = static_cast<float>(unit->cellSize);
  drawable->packet.textureId = unit->texture;
  drawable->SetSrcRect(static_cast<float>(unit->sheetU), static_cast<float>(unit->sheetV), cell, cell);
}

bool CtrlInputNamesEqual(const char* rowName, size_t rowSize, const char* name) {
  // The row's name may fill its field without a terminator, so its length is bounded by the field
  // size. Comparing lengths first keeps a name from matching a longer one that begins with it.
  const size_t length = strnlen(rowName, rowSize);
  return std::strlen(name) == length && std::memcmp(rowName, name, length) == 0;
}

// Holding a tool of the sage's own lead row (id 1)?
bool CtrlInputLeadsSage(const KnightCtrl* knight) {
  return knight->tool != nullptr && knight->tool->id == tagKnightToolBox::kSageLed;
}

// The tool let go of the carried sage: her hand again (the lead row).
void CtrlInputSetSageDown(KnightCtrl* knight) {
  // The request is skipped when there is no sage, while the row is switched in either case.
  RequestSage(knight, PriestCtrl::kRefuseHand, PriestCtrl::kHand);
  Knight_SwitchToolType(knight, tagKnightToolBox::kSageLed);
}

}  // namespace

const tagKnightToolBox* Knight_ToolRow(const KnightCtrl* knight, uint32_t n) {
  const CCscvTable* table = knight != nullptr ? knight->toolTable : nullptr;
  // The size check guards the cast below: rows of another size would be read with the wrong
  // layout. Callers must be ready for null.
  if (table == nullptr || table->GetRecordSize() != tagKnightToolBox::kRecordSize) return nullptr;
  return reinterpret_cast<const tagKnightToolBox*>(table->GetData(n));
}

int Knight_SlashIndex(const tagKnightToolBox& row) {
  // An index out of range becomes 0, so callers can index kSlashUnits with the result unchecked.
  return row.slashIndex >= 0 && row.slashIndex < kSlashKinds ? row.slashIndex : 0;
}

bool Knight_ReadStick(Vec2* direction) {
  const CWin32Input& input = CWin32Input::Instance();
  const float stickX = input.GetLeftX();
  const float stickY = input.GetLeftY();
  // Both axes must lie inside the dead zone to count as no input, and *direction then stays
  // untouched, which Knight_ReadDirection relies on.
  if (std::fabs(stickX) < kStickDeadZone && std::fabs(stickY) < kStickDeadZone) return false;
  *direction = {stickX, stickY};
  return true;
}

Vec2 Knight_ReadDirection() {
  // Opposite keys do not cancel: down wins over up and right over left, since they are read later.
  // A stick outside its dead zone then replaces both axes.
  Vec2 direction{};
  if (KeyDown(logical_key::kUp)) direction.y = -kKeyStep;
  if (KeyDown(logical_key::kDown)) direction.y = kKeyStep;
  if (KeyDown(logical_key::kLeft)) direction.x = -kKeyStep;
  if (KeyDown(logical_key::kRight)) direction.x = kKeyStep;
  Knight_ReadStick(&direction);
  return direction;
}

void Knight_SwitchToolType(KnightCtrl* knight, int32_t type) {
  const tagKnightToolBox* last = nullptr;
  const uint32_t count = knight->toolTable != nullptr ? knight->toolTable->GetNum() : 0;
  for (uint32_t i = 0; i < count; ++i) {
    const tagKnightToolBox* row = Knight_ToolRow(knight, i);
    // With several rows of the same id the last one wins. Without a match the tool stays as it
    // was, and durability, hit count and pictures are kept in both cases, unlike in
    // Knight_EquipTool.
    if (row != nullptr && row->id == type) last = row;
  }
  if (last == nullptr) return;
  knight->tool = last;
  knight->toolCopy = *last;
}

int Knight_EquipTool(KnightCtrl* knight, const char* name, bool fromGround) {
  if (knight == nullptr || name == nullptr) return 0;
  const tagKnightToolBox* match = nullptr;
  const uint32_t count = knight->toolTable != nullptr ? knight->toolTable->GetNum() : 0;
  for (uint32_t i = 0; i < count; ++i) {
    const tagKnightToolBox* row = Knight_ToolRow(knight, i);
    if (row != nullptr && CtrlInputNamesEqual(row->name, sizeof row->name, name)) match = row;
  }
  // Returning before the first write means a failed call changes nothing, so the old tool stays in
  // hand.
  if (match == nullptr) return 0;
  knight->tool = match;
  knight->toolCopy = *match;
  knight->hitCount = 0;
  // Durability starts at 0 here; Knight_PickUp and the reserve code must write the real value
  // after this call, not before it.
  knight->durability = 0;
  knight->toolUnit = UnitByName(knight, match->name, sizeof match->name);
  // The sage's rows show a fixed cell and no marker, where other tools show the sprites of their
  // units.
  if (match->id == tagKnightToolBox::kSageLed || match->id == tagKnightToolBox::kSageCarried) {
    if (knight->toolTex != nullptr) {
      knight->toolTex->packet.textureId = kCtrlInputSageToolTexture;
      knight->toolTex->SetSrcRect(0.0f, 64.0f, 32.0f, 32.0f);
    }
    CtrlInputShowUnit(knight->markerTex, nullptr);
  } else {
    CtrlInputShowUnit(knight->toolTex, knight->toolUnit);
    CtrlInputShowUnit(knight->markerTex, UnitById(knight, match->unitId));
  }
  // The actor on the ground is switched off only for use kinds from kSet to 6; with other kinds it
  // stays active.
  if (fromGround && match->useKind >= tagKnightToolBox::kSet && match->useKind <= 6 && knight->touched != nullptr) {
    knight->touched->active = 0;
  }
  if (match->carriedKind == 1) RequestSage(knight, PriestCtrl::kRefuseHand, PriestCtrl::kHand);
  knight->motionKind = KnightCtrl::kMotionOther;
  return 1;
}

void Knight_PickUp(KnightCtrl* knight) {
  ActionActor* touched = knight->touched;
  if (touched == nullptr || touched->unit == nullptr) return;
  const int32_t kind = touched->unit->kind;
  if ((kind & (knightkind::kTool | knightkind::kPriest)) != 0) {
    // Kept before the take: a ground tool is switched off by it.
    const int32_t hp = touched->hp;
    // Without a matching row nothing is taken and the touched actor stays where it is.
    if (Knight_EquipTool(knight, touched->unit->name, true) == 0) return;
    knight->toolUnit = touched->unit;
    knight->durability = hp;
    PlaySE(kCtrlInputPickUpSound);
  } else if (kind == knightkind::kPiyo2) {
    // This kind is carried as the live actor itself, not as a tool row. Its collision with actors
    // is switched off while he carries it.
    knight->held = touched;
    touched->target = knight->actor->Handle();
    touched->kindFlags = ActionActor::kNoActorCollision;
    PlaySE(kCtrlInputPickUpSound);
  }
}

void Knight_UseTool(KnightCtrl* knight) {
  const tagKnightToolBox* tool = knight->tool;
  if (tool == nullptr) return;
  // Stamina already spent but not yet taken off counts too. With stamina 10 and 4 spent, a cost of
  // 6 passes and brings the sum to 10, while a cost of 7 is refused.
  const float cost = tool->useCost + knight->staminaSpent;
  if (knight->stamina < cost) return;
  knight->staminaSpent = cost;
  // Setting, throwing, swinging and thrusting only start a motion here; the actors are spawned by
  // Knight_AnimEvent when an animation event arrives. Letting go and dropping a unit act at once.
  switch (tool->useKind) {
    case tagKnightToolBox::kSet: Knight_SetMotion(knight, "setting"); break;
    case tagKnightToolBox::kThrowOne: Knight_SetMotion(knight, "throw_uni"); break;
    case tagKnightToolBox::kLightSwing:
      Knight_SetMotion(knight, "swing_light");
      PlaySE(kCtrlInputSwingSound);
      break;
    case tagKnightToolBox::kHeavySwing:
      Knight_SetMotion(knight, "swing_heavy");
      PlaySE(kCtrlInputSwingSound);
      break;
    case tagKnightToolBox::kThrust: Knight_SetMotion(knight, "thrust"); break;
    case tagKnightToolBox::kLetGo: Knight_Drop(knight); break;
    case tagKnightToolBox::kDropUnit: {
      const cMovableNode& node = Node(knight);
      // The unit appears at his own position, and the tool stays in his hand.
      if (ActionActor* dropped = Spawn(knight, UnitById(knight, tool->unitId), node.x, node.y)) {
        dropped->parent = knight->actor;
      }
      break;
    }
    default: break;
  }
}

int Knight_Drop(KnightCtrl* knight) {
  if (knight == nullptr || knight->actor == nullptr) return -1;
  // A held actor is let go first, even if there is no tool and the result is -1. It falls without
  // the sideways move that a throw gives it.
  if (ActionActor* held = knight->held) {
    held->jumping = 1;
    held->gravity = 0.9f;
    knight->held = nullptr;
  }
  const tagKnightToolBox* tool = knight->tool;
  if (tool == nullptr) return -1;
  if (tool->carriedKind == 0) {
    const cMovableNode& node = Node(knight);
    // The remainder less 16 scatters the tool by -16 to 15 on each axis.
    const float dx = static_cast<float>(compat::rand() % 32 - 16);
    const float dy = static_cast<float>(compat::rand() % 32 - 16);
    if (ActionActor* ground = Spawn(knight, UnitByName(knight, tool->name, sizeof tool->name), node.x + dx, node.y + dy)) {
      // Durability travels with the tool: it becomes hp on the ground, and Knight_PickUp reads it
      // back from there.
      ground->hp = knight->durability;
    }
  } else if (tool->carriedKind == 1 && knight->sage != nullptr) {
    RequestSage(knight, PriestCtrl::kRefuseSetDown, knight->sage->walking != 0 ? PriestCtrl::kCome : PriestCtrl::kStand);
  }
  knight->tool = nullptr;
  knight->motionKind = KnightCtrl::kMotionOther;
  return 0;
}

namespace {

// Step 2 of the input: the keys, unless they are locked.
void CtrlInputReadKeys(KnightCtrl* knight, bool& dash) {
  dash = KeyDown(kCtrlInputDashKey);
  if (KeyPressed(kCtrlInputCallKey)) {
    const PriestCtrl* sage = knight->sage;
    // The call is ignored while the sage's state lies between kHand and 14.
    if (sage == nullptr || sage->state < PriestCtrl::kHand || sage->state > 14) knight->returnState = KnightCtrl::kCall;
  }
  // One action key serves several uses in a fixed order: pick up what he touches, use the tool,
  // throw the held actor, and tackle only when none of these apply.
  if (knight->touched != nullptr) {
    if (KeyPressed(kCtrlInputActionKey)) Knight_PickUp(knight);
  } else if (knight->tool != nullptr) {
    const int32_t use = knight->tool->useKind;
    if (KeyPressed(kCtrlInputToolKey)) {
      Knight_Drop(knight);
    } else if (use == tagKnightToolBox::kSet || use == tagKnightToolBox::kThrowOne || use == tagKnightToolBox::kLetGo ||
               use == tagKnightToolBox::kCarriedSage) {
      if (KeyPressed(kCtrlInputActionKey)) Knight_UseTool(knight);
    } else if (KeyPressed(kCtrlInputActionKey)) {
      // These tools wait for the release to tell a tap from a hold. The press counts as 1 and each
      // held frame adds 1; past kHoldFramesToAim the aim begins, while an earlier release uses the
      // tool.
      knight->holdCounter = 1;
    } else if (KeyDown(kCtrlInputActionKey)) {
      if (knight->holdCounter >= 0 && ++knight->holdCounter > kHoldFramesToAim) {
        // At -1 the counter is idle, so releasing the key after the aim has begun does not use the
        // tool as well.
        knight->holdCounter = -1;
        knight->state = KnightCtrl::kAimStart;
      }
    } else if (CtrlInputKeyUp(kCtrlInputActionKey) && knight->holdCounter >= 0) {
      knight->holdCounter = -1;
      Knight_UseTool(knight);
    }
  } else if (knight->held != nullptr) {
    if (KeyPressed(kCtrlInputActionKey)) Knight_SetMotion(knight, "throw_duo");
  } else if (KeyPressed(kCtrlInputActionKey)) {
    knight->returnState = KnightCtrl::kTackle;
  }
  // This test stands outside the chain above, so one press can put down a tool and take the next
  // from the reserve. If the tool was already dropped above, the second Knight_Drop finds none and
  // changes nothing more.
  if (KeyPressed(kCtrlInputToolKey) && knight->toolReserve > 0) {
    Knight_Drop(knight);
    // The new count is also the slot to read: a reserve of 3 takes slot 2. The upper limit keeps
    // the index inside toolNames.
    knight->toolReserve = std::min(knight->toolReserve - 1, CKnightZemra::kTools - 1);
    const char* name = knight->root != nullptr ? knight->root->toolNames[knight->toolReserve] : nullptr;
    // The buffer is one byte longer than a name and starts zeroed, so a name that fills its slot
    // still ends with a terminator.
    char bounded[CKnightZemra::kToolNameSize + 1] = {};
    if (name != nullptr) std::memcpy(bounded, name, CKnightZemra::kToolNameSize);
    if (bounded[0] != '\0' && Knight_EquipTool(knight, bounded, false) != 0) {
      const UnitRecord* unit = UnitByName(knight, bounded, sizeof bounded);
      // A tool from the reserve starts with its unit's full hp, since Knight_EquipTool has just
      // set durability to 0.
      knight->durability = unit != nullptr ? unit->maxHp : 0;
    }
  }
}

}  // namespace

void Knight_ChooseMotion(KnightCtrl* knight) {
  if (knight == nullptr || knight->actor == nullptr) return;
  if ((knight->actionBits & KnightCtrl::kActionBits) != 0 || ScriptHolds(knight)) return;
  SetScriptWaitsOn(knight);
  bool dash = false;
  // The lock stops only the keys. The direction is still read below, which lets his spirit walk
  // while Knight_Revive calls this method.
  if ((knight->inputLock & KnightCtrl::kInputLocked) == 0) CtrlInputReadKeys(knight, dash);

  float speed = knight->walkValue;
  if (knight->tool != nullptr) speed *= knight->tool->speedFactor;
  cMovableNode& node = Node(knight);
  // A running move must end before the next one starts, so walk and dash costs are charged once
  // per started move and not on each frame of it.
  if (node.IsMoving()) return;

  ActionActor* actor = knight->actor;
  const char* motion = nullptr;
  const Vec2 input = Knight_ReadDirection();
  if (input.x == 0.0f && input.y == 0.0f) {
    if (knight->tool != nullptr && knight->tool->useKind == tagKnightToolBox::kCarriedSage) CtrlInputSetSageDown(knight);
    if (knight->tool != nullptr) knight->staminaSpent += knight->tool->idleCost;
    // The idle motion is set only on entering idle; setting it again on each call would be
    // needless while he stands.
    if (knight->motionKind != KnightCtrl::kMotionIdle) {
      knight->motionKind = KnightCtrl::kMotionIdle;
      const bool tired = static_cast<float>(actor->hp) <= kTiredHpRatio * static_cast<float>(knight->maxHp);
      motion = tired ? "idle_tired" : "idle";
    }
  } else {
    Vec2 direction;
    NormalizeVec2XY(&direction, nullptr, input.x, input.y);
    // The comparison must come before the facing is overwritten, or a turn would not be noticed
    // and the motion for the old side would stay.
    const bool turned = GetDirection(direction) != GetDirection({actor->facingX, actor->facingY});
    actor->facingX = direction.x;
    actor->facingY = direction.y;
    if (knight->tool != nullptr) knight->staminaSpent += knight->tool->walkCost;
    if (!dash) {
      node.MoveDir(direction, speed * 2.0f, 2);
      if (knight->motionKind != KnightCtrl::kMotionWalk || turned) {
        knight->motionKind = KnightCtrl::kMotionWalk;
        motion = CtrlInputLeadsSage(knight) ? "tsure_walk" : "walk";
      }
      // Back at 0, the next dash begins with its effect and sound at once.
      knight->dashCounter = 0;
      if (knight->tool != nullptr && knight->tool->useKind == tagKnightToolBox::kCarriedSage) CtrlInputSetSageDown(knight);
    } else if (knight->tool != nullptr && knight->tool->useKind == tagKnightToolBox::kLetGo) {
      // A dash with a let-go tool in hand starts no move in this call: the sage is asked to be
      // lifted and the row becomes the carried one.
      RequestSage(knight, PriestCtrl::kRefuseLift, PriestCtrl::kLift);
      Knight_SwitchToolType(knight, tagKnightToolBox::kSageCarried);
    } else {
      node.MoveDir(direction, speed * 4.0f, 2);
      knight->staminaSpent += knight->dashCost;
      // Effect and sound come on one started dash move in four: the first, the fifth, the ninth
      // and so on.
      if (knight->dashCounter == 0) {
        Effect(knight, 3, kCtrlInputDashEffect, 0.0f);
        PlaySE(kCtrlInputDashSound);
      }
      knight->dashCounter = (knight->dashCounter + 1) % kCtrlInputDashFrames;
      if (knight->motionKind != KnightCtrl::kMotionDash || turned) {
        knight->motionKind = KnightCtrl::kMotionDash;
        motion = "dash";
      }
    }
  }
  if (motion == nullptr) return;
  // Carrying motions are found by name: "walk" becomes "carrywalk". A row with carryLook 1 keeps
  // the plain name unless he also holds an actor.
  if ((knight->tool != nullptr && knight->tool->carryLook != 1) || knight->held != nullptr) {
    char carried[64];
    std::snprintf(carried, sizeof carried, "carry%s", motion);
    Knight_SetMotion(knight, carried);
    return;
  }
  Knight_SetMotion(knight, motion);
}
