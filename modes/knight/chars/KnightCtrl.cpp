// The knight's control: his parameters, the per-frame update (tool wear, button guide, reach scan, stamina) and the shared inner steps.
#include "modes/knight/chars/KnightCtrl.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "modes/knight/battle/CKnightBattle.h"
#include "modes/knight/chars/KnightCtrlParts.h"
#include "modes/knight/chars/PriestCtrl.h"
#include "modes/knight/events/KnightEvent.h"
#include "modes/knight/root/CKnightZemra.h"
#include "platform/input/CWin32Input.h"
#include "runtime/Global.h"
#include "runtime/anim/CAnimeSlot.h"
#include "runtime/draw/CDrawTex.h"
#include "runtime/services/ServiceWrappers.h"
#include "runtime/tables/BalanceTables.h"
#include "runtime/tables/TableRecords.h"
#include "runtime/text/TextTable.h"
#include "runtime/util/WholeNumber.h"
#include "world/effect/EffectPool.h"
#include "world/map/CMapChip.h"
#include "world/unit/UnitFields.h"

namespace knightctrl {

namespace {

constexpr int kCtrlEffectGroup = 6;
constexpr int kCtrlDrawGroup = CToviActionEngine::kDrawGroup;
// The guide lines' formats ("○　%s", "□　%s", "×　%s", "△　%s" in the game's code page).
constexpr const char* kCtrlUseLine = "\x81\x9B\x81\x40%s";
constexpr const char* kCtrlTakeOutLine = "\x81\xA0\x81\x40%s";
constexpr const char* kCtrlTackleLine = "\x81\x7E\x81\x40%s";
constexpr const char* kCtrlCallLine = "\x81\xA2\x81\x40%s";
constexpr int kCtrlWearSoundHard = 52;
constexpr int kCtrlWearSoundBroken = 35;

// A text missing from the table leaves the button sign with nothing after it. A line longer than
// 255 bytes is cut.
void CtrlGuideLine(int slot, const char* format, int textId) {
  const char* text = GetTextById(textId);
  char line[256];
  std::snprintf(line, sizeof line, format, text != nullptr ? text : "");
  SetTextSlotF(line, 0, slot, 0.0f, 0);
}

}  // namespace

bool KeyPressed(int logicalKey) { return CWin32Input::Instance().GetKeyState(logicalKey) == kKeyPressed; }

// True on the frame of the press as well as while the key is held, whereas KeyPressed answers only
// for the first.
bool KeyDown(int logicalKey) {
  const int state = CWin32Input::Instance().GetKeyState(logicalKey);
  return state == kKeyPressed || state == kKeyHeld;
}

// One row can hold several values: "Stamina" gives the maximum at 0, the regain at 1 and the dash
// cost at 2. Without a Global the lookup goes on with a null row.
float Balance(const char* name, int i) {
  const Global* global = Global::Existing();
  return BalanceTables::ModeRowValue(global != nullptr ? global->FindKnightBallance(name) : nullptr, i);
}

const UnitRecord* UnitById(const KnightCtrl* knight, int32_t id) {
  return knight->unitTable != nullptr ? knight->unitTable->FindUnit(id) : nullptr;
}

// For name fields that may fill their array without a closing zero. At most 63 bytes are copied
// into a zeroed buffer, so the copy always ends. The size must not exceed the source array,
// because memcpy reads all of it.
const UnitRecord* UnitByName(const KnightCtrl* knight, const char* name, size_t size) {
  if (knight->unitTable == nullptr || name == nullptr) return nullptr;
  char bounded[64] = {};
  std::memcpy(bounded, name, std::min(size, sizeof bounded - 1));
  return knight->unitTable->FindUnitByName(bounded);
}

// Accepts a null unit, so the result of a table lookup can be passed straight in. The caller must
// expect null back.
ActionActor* Spawn(KnightCtrl* knight, const UnitRecord* unit, float x, float y) {
  if (knight->engine == nullptr || unit == nullptr) return nullptr;
  return knight->engine->Spawn(unit, x, y, 0.0f, 0);
}

// Needs an actor with a position node, neither is checked here.
void Effect(const KnightCtrl* knight, int layer, int type, float value) {
  const cMovableNode* node = knight->actor->positionNode;
  EffectEntry(1, layer, node->x, node->y, 0.0f, type, kCtrlEffectGroup, value, 0.0f);
}

// The battle counts this down before it looks at its state, so play, script and clock all stand
// for that many frames.
void SetBattleWait(KnightCtrl* knight, int32_t frames) {
  if (knight->battle != nullptr) knight->battle->wait = frames;
}

bool ScriptHolds(const KnightCtrl* knight) {
  const CKnightBattle* battle = knight->battle;
  if (battle == nullptr) return false;
  return battle->choiceOpen != 0 || (battle->events != nullptr && KnightEvent_ScriptRunning(battle->events.get()));
}

void SetScriptWaitsOn(KnightCtrl* knight) {
  // Without an event state the battle has no script whose waits could be off.
  if (knight->battle != nullptr && knight->battle->events != nullptr) knight->battle->SetScriptWaitsOn();
}

void RequestSage(KnightCtrl* knight, int32_t kind, int32_t state) {
  if (knight->sage != nullptr) Priest_Request(knight->sage, kind, state);
}

// Unchecked: usable only where the actor and its node are known to exist, as after the tests at
// the top of Knight_Update.
cMovableNode& Node(KnightCtrl* knight) { return *knight->actor->positionNode; }

// Answers false outside the map or without a map or unit. A set bit in the unit's mask blocks that
// terrain: value 3 tests bit 8, so a mask of 12 blocks it and a mask of 4 does not. The range test
// has to come before the shift, which is undefined for 32 and more.
bool TileEnterable(const KnightCtrl* knight, float x, float y) {
  const CMapChip* map = knight->engine != nullptr ? knight->engine->Map() : nullptr;
  if (map == nullptr || knight->actor->unit == nullptr) return false;
  uint8_t inside = 0;
  const int value = map->GetChipAtPixel(CMapChip::kCollision, x, y, &inside);
  if (inside == 0) return false;
  // Terrain values past the mask's 32 bits block nothing.
  return value < 0 || value >= 32 || (knight->actor->unit->terrainMask & (1 << value)) == 0;
}

// Reduces a free facing to one of four unit steps, with y growing downwards. A facing without a
// direction gives an empty vector, so callers cannot count on a movement.
Vec2 CardinalFacing(const KnightCtrl* knight) {
  switch (GetDirection({knight->actor->facingX, knight->actor->facingY})) {
    case kDirUp: return {0.0f, -1.0f};
    case kDirRight: return {1.0f, 0.0f};
    case kDirDown: return {0.0f, 1.0f};
    case kDirLeft: return {-1.0f, 0.0f};
    default: return {};
  }
}

// Expects a vector of length 1. Since y grows downwards, up (0, -1) gives +pi/2, down (0, 1) gives
// -pi/2 and left gives pi. The clamp catches rounding just past 1, for which acos would return
// NaN.
float DirectionAngle(const Vec2& direction) {
  const float x = std::clamp(direction.x, -1.0f, 1.0f);
  return direction.y > 0.0f ? -std::acos(x) : std::acos(x);
}

// Shifted a quarter turn so that up is 0: right becomes -pi/2 and down -pi.
float SpriteRotation(const Vec2& direction) { return DirectionAngle(direction) - 1.5707963f; }

}  // namespace knightctrl

using namespace knightctrl;

KnightCtrl::~KnightCtrl() { Knight_ReleaseDrawables(this); }

void Knight_ReleaseDrawables(KnightCtrl* knight) {
  if (knight == nullptr) return;
  DeleteDrawTex(knight->toolTex);
  DeleteDrawTex(knight->markerTex);
  DeleteDrawTex(knight->afterimageTex);
}

// Prepares the record for a battle. Without a knight, an actor or a position node it returns with
// nothing changed. The root may be null: then there are no bonuses, no tool table and no reserve.
void Knight_LoadParam(KnightCtrl* knight, CUnitTblReader* units, CKnightZemra* root, CToviActionEngine* engine,
                      PriestCtrl* sage, ActionActor* actor, CAnimeSlot* anim, float walkValue) {
  if (knight == nullptr || actor == nullptr || actor->positionNode == nullptr) return;
  // A battle set earlier stays in place when none is running now.
  if (CKnightBattle* running = CKnightBattle::Running()) knight->battle = running;
  knight->unitTable = units;
  knight->root = root;
  knight->engine = engine;
  knight->sage = sage;
  knight->actor = actor;
  knight->anim = anim;
  knight->walkValue = walkValue;
  actor->LinkController(knight);
  knight->toolTable =
      root != nullptr && root->tables != nullptr ? &root->tables[CKnightZemra::kToolTable] : nullptr;

  const int32_t bonusA = root != nullptr ? root->trapBonusA : 0;
  const int32_t bonusB = root != nullptr ? root->trapBonusB : 0;
  knight->maxHp = Whole(Balance("Vitality") + static_cast<float>(bonusA));
  actor->hp = knight->maxHp;
  // Points into the actor, so it is valid only as long as this actor's record stays where it is.
  knight->hp = &actor->hp;
  knight->shownHp = actor->hp;
  knight->staminaMax = Balance("Stamina") + static_cast<float>(bonusB);
  knight->stamina = knight->staminaMax;
  // Kept apart from staminaMax as the full width of the gauge.
  knight->staminaScale = knight->staminaMax;
  knight->staminaRegain = Balance("Stamina", 1);
  knight->dashCost = Balance("Stamina", 2);
  knight->liftableWeight = Balance("LIFTABLE_WGT");
  knight->rollingBorder = Whole(Balance("ROLLING_BORDER"));

  knight->tool = nullptr;
  knight->toolUnit = nullptr;
  knight->hitCount = 0;
  knight->durability = 0;
  // The count indexes the root's made-tool list: keep it inside.
  knight->toolReserve = root != nullptr ? std::clamp(root->toolCount, 0, CKnightZemra::kTools) : 0;
  knight->state = KnightCtrl::kFree;
  knight->returnState = KnightCtrl::kFree;
  knight->grabbed = nullptr;
  knight->held = nullptr;
  knight->actionBits = 0;
  knight->inputLock = 0;
  knight->placed = 1;
  // Created only when missing, so loading the same record again reuses its three drawables.
  if (knight->toolTex == nullptr) knight->toolTex = CreateDrawTex(kCtrlDrawGroup, CToviActionEngine::kKnightOwner);
  if (knight->markerTex == nullptr) {
    knight->markerTex = CreateDrawTex(kCtrlDrawGroup, CToviActionEngine::kKnightOwner);
  }
  if (knight->afterimageTex == nullptr) {
    knight->afterimageTex = CreateDrawTex(kCtrlDrawGroup, CToviActionEngine::kKnightOwner);
  }

  // Tool name, then the guide lines "△", "×", "○" and "□".
  constexpr int32_t kSlots[5] = {0, 1, 3, 2, 4};
  // The index into textSlots is not the slot number: entry 2 is slot 3 and entry 3 is slot 2. The
  // use line below goes through entry 3 and so lands in slot 2.
  std::copy(std::begin(kSlots), std::end(kSlots), knight->textSlots);
  CtrlGuideLine(knight->textSlots[3], kCtrlUseLine, kTextUse);
  CtrlGuideLine(knight->textSlots[4], kCtrlTakeOutLine, kTextTakeOut);
  CtrlGuideLine(knight->textSlots[2], kCtrlTackleLine, kTextTackle);
  CtrlGuideLine(knight->textSlots[1], kCtrlCallLine, kTextCall);
  // These two must agree with what the slots show after loading, because CtrlButtonGuide writes a
  // slot only when its value differs from them.
  knight->guideText = kTextUse;
  knight->guideTool = nullptr;
  // The tool-name slot may still hold an earlier screen's text.
  SetTextSlotF("", 0, knight->textSlots[0], 0.0f, 0);

  // The callback gets the record's address as a number, so the record must stay in place for as
  // long as the slot can call it.
  if (anim != nullptr) anim->SetCallback(Knight_OnAnimEvent, reinterpret_cast<uintptr_t>(knight));
  Knight_SetMotion(knight, "idle");
  // Neither idle, walk nor dash, so the next of these motions is not taken for one already
  // playing.
  knight->motionKind = KnightCtrl::kMotionOther;
  knight->holdCounter = -1;
  knight->knockOuts = 0;
}

// Adds the facing to the motion's name, so "idle" while facing right plays "idle_r". The suffix
// table is indexed by the direction itself, which ties its order to up, right, down, left.
void Knight_SetMotion(KnightCtrl* knight, const char* motion) {
  if (knight == nullptr || knight->anim == nullptr || knight->actor == nullptr || motion == nullptr) return;
  static constexpr const char* kSuffixes[4] = {"%s_u", "%s_r", "%s_d", "%s_l"};
  const int direction = GetDirection({knight->actor->facingX, knight->actor->facingY});
  if (direction < kDirUp || direction > kDirLeft) return;
  char name[CAnimeSlot::kNameSize];
  std::snprintf(name, sizeof name, kSuffixes[direction], motion);
  // When the slot does not take the name, the sprite keeps its texture.
  if (!knight->anim->SetAnime(name)) return;
  // Read after the change, so the texture belongs to the new motion's current row and is in place
  // in the same call. A negative value means the row names no texture.
  const KnightFrame frame = Knight_CurrentFrame(knight);
  if (frame.texture >= 0.0f && knight->actor->drawable != nullptr) {
    knight->actor->drawable->packet.textureId = Whole(frame.texture);
  }
}

KnightFrame Knight_CurrentFrame(const KnightCtrl* knight) {
  KnightFrame frame;
  const tagAnimationTable* row = knight != nullptr && knight->anim != nullptr ? knight->anim->CurrentRow() : nullptr;
  if (row == nullptr) return frame;
  frame.handX = row->owner[0];
  frame.handY = row->owner[1];
  frame.texture = row->owner[2];
  // The bytes are copied as they are because the spare word holds the bits of a float. A
  // conversion of its value would give a wrong angle.
  std::memcpy(&frame.toolRotation, row->unused48, sizeof frame.toolRotation);
  return frame;
}

namespace {

// Step 2 of the update: what his slash struck last frame wears the tool.
void CtrlWearTool(KnightCtrl* knight) {
  if (knight->hitCount >= kHardHitCount) {
    PlaySE(kCtrlWearSoundHard);
    // The sound comes with every hard hit, but the spawned unit and the damage motion only when no
    // return state is set.
    if (knight->returnState == 0) {
      const cMovableNode& node = Node(knight);
      Spawn(knight, UnitById(knight, kHardHitUnit), node.x + knight->actor->facingX, node.y + knight->actor->facingY);
      Knight_SetMotion(knight, "damage");
      knight->motionKind = KnightCtrl::kMotionOther;
    }
  } else if (knight->hitCount > 0 && knight->tool != nullptr) {
    // The last point breaks the tool: with 1 left it goes to 0 and his hand is empty.
    if (knight->durability <= 1) {
      knight->durability = 0;
      PlaySE(kCtrlWearSoundBroken);
      knight->tool = nullptr;
    } else {
      --knight->durability;
      PlaySE(kWearSounds[Knight_SlashIndex(*knight->tool)]);
    }
  }
  // Cleared after use, otherwise the same hits would wear the tool again next frame.
  knight->hitCount = 0;
}

// Step 3: the button guide follows the tool in hand and what is within reach.
void CtrlButtonGuide(KnightCtrl* knight) {
  const int slot = knight->textSlots[3];
  if (knight->tool == nullptr) {
    if (knight->guideTool != nullptr) {
      SetTextSlotF("", 0, knight->textSlots[0], 0.0f, 0);
      if (knight->toolTex != nullptr) knight->toolTex->SetSrcRect(0.0f, 0.0f, 0.0f, 0.0f);
      knight->guideTool = nullptr;
    }
    // What is touched comes from the previous scan, as this frame's scan runs later in the update.
    const int text = knight->touched != nullptr ? kTextPickUp : kTextUse;
    if (knight->guideText != text) CtrlGuideLine(slot, kCtrlUseLine, text);
    knight->guideText = text;
    return;
  }
  if (knight->guideText != kTextUseTool) CtrlGuideLine(slot, kCtrlUseLine, kTextUseTool);
  knight->guideText = kTextUseTool;
  // Compares rows, not names: taking another row in hand rewrites the slot even if both rows bear
  // the same name.
  if (knight->guideTool != knight->tool) {
    // One byte longer than the field, so a name that fills it completely still ends in a zero.
    char name[sizeof knight->tool->name + 1] = {};
    std::memcpy(name, knight->tool->name, sizeof knight->tool->name);
    SetTextSlotF(name, 0, knight->textSlots[0], 0.0f, 0);
    knight->guideTool = knight->tool;
  }
}

// Step 5: the nearest tool, sage or liftable dizzy body within reach, else the nearest enemy.
void CtrlScanReach(KnightCtrl* knight) {
  // Cleared before the early return, so with a tool in hand or a body on his shoulders no old
  // target remains.
  knight->touched = nullptr;
  knight->tackleCandidate = nullptr;
  if (knight->tool != nullptr || knight->held != nullptr || knight->engine == nullptr) return;
  const cMovableNode& node = Node(knight);
  // Measured from his position before the last move, to the others' present position.
  const Vec2 from{node.prevX, node.prevY};
  constexpr int32_t kAlways = knightkind::kPriest | knightkind::kTool | knightkind::kPiyo2;
  ActionActor* best = nullptr;
  float bestDistance = 0.0f;
  const int count = static_cast<int>(std::min<uint32_t>(knight->engine->SpawnCount(), CToviActionEngine::kMaxActors));
  for (int i = 0; i < count; ++i) {
    ActionActor& other = knight->engine->Actor(i);
    if (other.active == 0 || &other == knight->actor || other.unit == nullptr || other.positionNode == nullptr) continue;
    const int32_t kind = other.unit->kind;
    if ((kind & kAlways) == 0 && !((kind & knightkind::kEnemies) != 0 && best == nullptr)) continue;
    // At a distance of 40 a short-reach kind is out of reach, while any other kind, with 48, is
    // still in.
    const float reach = (kind & kShortReachKinds) != 0 ? kShortReach : kReach;
    float distance = 0.0f;
    if (!IsWithinDistance(from, {other.positionNode->x, other.positionNode->y}, reach, &distance)) continue;
    // At equal distance the actor found earlier stays.
    if (best != nullptr && distance >= bestDistance) continue;
    best = &other;
    bestDistance = distance;
  }
  if (best == nullptr) return;
  const int32_t kind = best->unit->kind;
  if ((kind & (knightkind::kPriest | knightkind::kTool)) != 0) {
    knight->touched = best;
  } else if ((kind & knightkind::kPiyo2) != 0) {
    // The body must lie at height 0 and weigh strictly less than he can lift: a limit of 50 does
    // not lift a weight of 50. One that fails is offered neither for lifting nor for a tackle.
    if (best->height == 0.0f && knight->liftableWeight > static_cast<float>(best->unit->actorParams.stat4)) {
      knight->touched = best;
    }
  } else {
    knight->tackleCandidate = best;
  }
}

// Step 6: shown HP, then this frame's stamina spent and regained.
void CtrlStamina(KnightCtrl* knight) {
  knight->shownHp = knight->actor->hp;
  if (knight->actor->hp <= 0) return;
  knight->stamina -= knight->staminaSpent;
  // Only going below 0 exhausts him, reaching exactly 0 does not. From 3 with 5 spent he falls to
  // -2, is set to 0 and marked exhausted, and then regains in the same frame.
  if (knight->stamina < 0.0f) {
    knight->stamina = 0.0f;
    knight->returnState = KnightCtrl::kExhausted;
  }
  if (knight->stamina < knight->staminaMax) knight->stamina += knight->staminaRegain;
  knight->stamina = std::min(knight->stamina, knight->staminaMax);
}

}  // namespace

// The order matters: the spent stamina is zeroed first, the states run next, and the charge is
// made last. The states act on the targets of the previous frame's scan.
void Knight_Update(KnightCtrl* knight) {
  if (knight == nullptr || knight->actor == nullptr || knight->actor->positionNode == nullptr) return;
  knight->staminaSpent = 0.0f;
  CtrlWearTool(knight);
  CtrlButtonGuide(knight);
  RunStates(knight);

  // The scan and the stamina wait for his unit's wait frames once; the unit
  // record keeps -1 afterwards, so later battles of the mode do not wait.
  ActionActor* actor = knight->actor;
  if (actor->unit != nullptr) {
    const int32_t wait = UnitInt(*actor->unit, knightunit::kWaitFrames);
    // With a wait of 90, step counts 0 to 89 return here: his states have run, but no target is
    // looked for and no stamina is charged. At 90 the record gets -1, which every later count
    // passes.
    if (actor->stepCounter < wait) return;
    if (wait != -1) {
      // Writes into the shared unit record through a const_cast, so the change holds for
      // everything that reads this record, not just this actor.
      SetUnitRecordInt(const_cast<UnitRecord&>(*actor->unit), knightunit::kWaitFrames, -1);
      actor->stepCounter = 0;
    }
  }
  CtrlScanReach(knight);
  CtrlStamina(knight);
}
