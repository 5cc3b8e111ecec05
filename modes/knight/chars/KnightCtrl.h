// KnightCtrl: the knight's control record in the knight battle, and the functions that read the input and drive his actor.
#pragma once

#include <cstdint>

#include "modes/knight/root/KnightRecords.h"
#include "world/action/CToviActionEngine.h"

class CAnimeSlot;
class CDrawTex;
class CKnightZemra;
class CUnitTblReader;
struct PriestCtrl;
struct UnitRecord;

// The battle owns it; the knight's actor links it as its controller.
struct KnightCtrl : public ActorController {
  // His states (the state machine of Knight_Update).
  enum State : int32_t {
    kStart = 0,
    kFree = 1,
    kChoose = 2,
    kAimStart = 4,
    kCall = 7,
    kTackle = 10,
    kHoldStart = 13,
    kDown = 16,
    kKnockedOut = 19,
    kSpirit = 20,
    kRise = 21,
    kExhausted = 22,
    kRoll = 25,
  };
  // Action bits: bit 0 busy (the input is not read while any of bits 0-2 is set).
  static constexpr uint32_t kBusy = 1u << 0;
  static constexpr uint32_t kActionBits = 0x7u;
  // Input lock bit: keys ignored while knocked out.
  static constexpr uint32_t kInputLocked = 1u << 4;
  // The motion kinds that keep an idle, walk or dash motion from restarting.
  enum MotionKind : int32_t { kMotionIdle = 0, kMotionWalk = 1, kMotionDash = 2, kMotionOther = 3 };

  ~KnightCtrl() override;

  ActionActor* actor = nullptr;
  CAnimeSlot* anim = nullptr;
  const CCscvTable* toolTable = nullptr;
  const UnitRecord* toolUnit = nullptr;
  const tagKnightToolBox* tool = nullptr;  // the row in hand, or null
  tagKnightToolBox toolCopy{};
  int32_t hitCount = 0;  // hits of his slash box this frame; 1000 or more: a hard object
  int32_t durability = 0;
  CDrawTex* toolTex = nullptr;
  CDrawTex* markerTex = nullptr;
  ActionActor* grabbed = nullptr;  // the enemy he holds after a tackle
  ActionActor* held = nullptr;     // the dizzy enemy he carries
  int32_t state = kStart;
  int32_t returnState = kFree;
  int32_t dashCounter = 0;
  uint32_t inputLock = 0;
  float afterimageFacing[2] = {};
  float afterimagePos[2] = {};
  CDrawTex* afterimageTex = nullptr;
  int32_t toolReserve = 0;  // made tools still in reserve
  uint8_t placed = 0;
  uint32_t actionBits = 0;
  CKnightZemra* root = nullptr;
  PriestCtrl* sage = nullptr;
  CUnitTblReader* unitTable = nullptr;
  CToviActionEngine* engine = nullptr;
  int32_t textSlots[5] = {};  // tool name, then the four guide lines
  int32_t holdCounter = -1;
  int32_t getUpCounter = 0;
  ActionActor* touched = nullptr;
  ActionActor* tackleCandidate = nullptr;
  int32_t* hp = nullptr;
  int32_t maxHp = 0;
  int32_t shownHp = 0;
  float stamina = 0.0f;
  float staminaMax = 0.0f;
  float staminaScale = 0.0f;  // the gauge's full width
  float staminaSpent = 0.0f;
  float staminaRegain = 0.0f;
  float dashCost = 0.0f;
  float liftableWeight = 0.0f;
  int32_t rollingBorder = 0;
  int32_t rollDamage = 0;
  uint8_t rollFromBullwood = 0;
  float rollDir[2] = {};
  int32_t motionKind = kMotionOther;
  int32_t knockOuts = 0;
  float walkValue = 0.0f;
  // The first analog stick stood beyond the dead zone on the frame before (getting up on a fresh push).
  uint8_t stickWasOut = 0;
};

void Knight_LoadParam(KnightCtrl* knight, CUnitTblReader* units, CKnightZemra* root, CToviActionEngine* engine,
                      PriestCtrl* sage, ActionActor* actor, CAnimeSlot* anim, float walkValue);
void Knight_Update(KnightCtrl* knight);
// Plays the motion with his facing's suffix; nothing for a zero facing.
void Knight_SetMotion(KnightCtrl* knight, const char* motion);
// Lets go of the held enemy and the tool in hand: 0 when he had a tool, -1 otherwise.
int Knight_Drop(KnightCtrl* knight);
// The engine's hit callback asks: 1 lets the hit go on, 0 ends it.
int Knight_OnHit(KnightCtrl* knight, ActionActor* other);
void Knight_OnAnimEvent(CAnimeSlot* slot, int event, uintptr_t knight);
// His HUD (post-draw) and the body he left behind while knocked out (draw).
void Knight_Draw(KnightCtrl* knight);
void Knight_DrawAfterimage(KnightCtrl* knight);
// The trap levels of the save record applied to a unit he set or threw.
void Knight_ApplyToolLevel(KnightCtrl* knight, ActionActor* spawned);
