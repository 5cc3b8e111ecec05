// KnightCtrl: the knight's control record in the knight battle, and the functions that read the input and drive his actor.
#pragma once

#include <cstdint>

#include "modes/knight/root/KnightRecords.h"
#include "world/action/CToviActionEngine.h"

class CAnimeSlot;
class CDrawTex;
class CKnightBattle;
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
  // The battle he fights in (the running one when he was placed): its wait and its script.
  CKnightBattle* battle = nullptr;
  // What the button guide shows now, so that a text slot is written only when it changes.
  int32_t guideText = -1;
  const tagKnightToolBox* guideTool = nullptr;
};

// His sequences' fixed numbers.
namespace knightctrl {
inline constexpr int kHoldFramesToAim = 15;  // the action key held past this enters the aim
inline constexpr int32_t kHardHitCount = 1000;
inline constexpr float kReach = 48.0f;
inline constexpr float kShortReach = 30.0f;  // for the small kinds (BEAST, DEATH, PIYO2, PRIEST)
inline constexpr int32_t kShortReachKinds = 0x400016;
inline constexpr float kStickDeadZone = 200.0f;
inline constexpr float kKeyStep = 10.0f;
inline constexpr float kTiredHpRatio = 0.3f;
inline constexpr int kGetUpFrames = 30;
inline constexpr int kBattleWaitFrames = 60;
// The slash units and the wear sounds by a tool's slash index (0..2; any other index reads as 0).
inline constexpr int kSlashKinds = 3;
inline constexpr int32_t kSlashUnits[kSlashKinds] = {256, 257, 256};
inline constexpr int kWearSounds[kSlashKinds] = {34, 36, 25};
// Units he makes appear.
inline constexpr int32_t kHardHitUnit = 303;
inline constexpr int32_t kBullwoodTrailUnit = 302;
// The guide's texts of the language text table.
inline constexpr int kTextUse = 403;
inline constexpr int kTextTakeOut = 404;
inline constexpr int kTextTackle = 147;
inline constexpr int kTextCall = 405;
inline constexpr int kTextPickUp = 406;
inline constexpr int kTextUseTool = 408;
}  // namespace knightctrl

// What the current frame of his animation gives beside its rectangle: owner
// values 0 and 1 the point of his hand (where the tool is drawn and where what
// he throws or sets appears), owner value 2 a texture (0 or more: his sprite
// switches to it), and the row's first spare word (at 48) the tool's rotation.
struct KnightFrame {
  float handX = 0.0f;
  float handY = 0.0f;
  float texture = -1.0f;
  float toolRotation = 0.0f;
};
// All zero (texture -1) without an animation or a current row.
KnightFrame Knight_CurrentFrame(const KnightCtrl* knight);

void Knight_LoadParam(KnightCtrl* knight, CUnitTblReader* units, CKnightZemra* root, CToviActionEngine* engine,
                      PriestCtrl* sage, ActionActor* actor, CAnimeSlot* anim, float walkValue);
void Knight_Update(KnightCtrl* knight);
// Plays the motion with his facing's suffix; nothing for a zero facing.
void Knight_SetMotion(KnightCtrl* knight, const char* motion);
// Lets go of the held enemy and the tool in hand: 0 when he had a tool, -1 otherwise.
int Knight_Drop(KnightCtrl* knight);
// The engine's hit callback asks: 1 lets the hit go on, 0 ends it.
int Knight_OnHit(KnightCtrl* knight, ActionActor* other);
// His animation slot's event callback: the event acts only while the knight battle runs under the knight root.
void Knight_OnAnimEvent(CAnimeSlot* slot, int event, uintptr_t knight);
// What an event of his animation does (1 slash, 2 throw, 3 set, 4 knocked out, 5 throw from the aim, 100 busy, 101 free).
void Knight_AnimEvent(KnightCtrl* knight, int event);
// His HUD (post-draw) and the body he left behind while knocked out (draw).
void Knight_Draw(KnightCtrl* knight);
void Knight_DrawAfterimage(KnightCtrl* knight);
// The trap levels of the save record applied to a unit he set or threw.
void Knight_ApplyToolLevel(KnightCtrl* knight, ActionActor* spawned);
// Gives back his tool, marker and afterimage drawables (also done by his destructor).
void Knight_ReleaseDrawables(KnightCtrl* knight);

// The input and the tools (also run by the state machine).
void Knight_ChooseMotion(KnightCtrl* knight);
// The direction keys (-10 / +10 an axis, down beating up and right beating left),
// replaced by the stick's (Knight_ReadStick).
Vec2 Knight_ReadDirection();
// The first analog stick's raw axes when one of them stands at 200 or beyond: true, and written there.
bool Knight_ReadStick(Vec2* direction);
// Takes the tool rows of that name in hand (the last one matching): 1, or 0 when none matches.
int Knight_EquipTool(KnightCtrl* knight, const char* name, bool fromGround);
void Knight_PickUp(KnightCtrl* knight);
void Knight_UseTool(KnightCtrl* knight);
// Takes the last tool row of that id (type) in hand: the lead and carry rows of the sage.
void Knight_SwitchToolType(KnightCtrl* knight, int32_t type);
// The tool table's row n, or null outside it or when its records are not tool rows.
const tagKnightToolBox* Knight_ToolRow(const KnightCtrl* knight, uint32_t n);
// A tool row's slash index, read as 0 outside 0..2.
int Knight_SlashIndex(const tagKnightToolBox& row);
