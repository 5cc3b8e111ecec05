// CCharDori: construction, reset for a new game, the per-frame updates and the drawing passes.
#include "world/chars/CCharDori.h"

#include <cstdio>
#include <cstring>

#include "platform/graphics/CWin32Font.h"
#include "runtime/Global.h"
#include "runtime/data/CCscvTable.h"
#include "runtime/services/ServiceWrappers.h"
#include "world/chars/CRideObject.h"
#include "world/chars/DoriPorts.h"
#include "world/draw/CDrawDori.h"
#include "world/draw/CDrawKnight.h"
#include "world/draw/CDrawPrincess.h"
#include "world/draw/CDrawSatan.h"

namespace {

// The hero balance rows the reset reads.
constexpr int kRowBaseFirst = 5;    // rows 5-12: MAXHP ... attribute
constexpr int kRowStartGold = 13;
constexpr int kRowStartExp = 14;
constexpr int kRowHitBox = 25;
// 256 * 0.0078125 is exactly 2, so a balance value of 12 becomes a hit box value of 24, in step
// with kHeroScale.
constexpr float kHitBoxScale = 256.0f * 0.0078125f;
constexpr int kSideOfPlayers = 1;
// The animation of a freshly reset hero.
constexpr float kStartFrameCount = 2.0f;
constexpr float kStartFrameLength = 5.0f;
constexpr float kStartFrameSize = 16.0f;
constexpr float kHeroScale = 2.0f;
constexpr int32_t kFacingDown = 2;
constexpr int32_t kLookRideLarge = 3;
// The sprite layer and depths of a hero drawn as its composed figure.
constexpr int kFigureLayer = 3;
constexpr float kFigureDepth = 10.0f;

// The caller owns the returned drawer. Only the hero's drawer takes the owner number, and an
// unknown kind falls back to the hero's drawer.
CDrawDori* MakeDrawer(int32_t kind, int32_t ownerNumber) {
  switch (kind) {
    case CCharDori::kEvilLord:
      return new CDrawSatan();
    case CCharDori::kPrincess:
      return new CDrawPrincess();
    case CCharDori::kKnight:
      return new CDrawKnight();
    default:
      return new CDrawDori(CDrawDori::kHeroOwnerBase + static_cast<uint32_t>(ownerNumber));
  }
}

}  // namespace

CCharDori::CCharDori(CCscvTable* table, int32_t kindValue) : CCharDori(table, kindValue, 0) {}

// The fields are filled before Construct because MakeDrawer picks the drawer from kind.
CCharDori::CCharDori(CCscvTable* table, int32_t kindValue, int32_t owner) {
  ruk::Core::SetName("CCharDori");
  ruk::Core::SetLevel(ruk::kTrace);
  itemTable = table;
  kind = kindValue;
  ownerNumber = owner;
  LogLine(ruk::kTrace, "ctor()");
  Construct(owner);
}

// The drawer has to exist before Setup, whose reset hands the equipment looks to it.
void CCharDori::Construct(int32_t owner) {
  drawDori = MakeDrawer(kind, owner);
  scale = kHeroScale;
  drawDori->scale = kHeroScale;
  ride = nullptr;
  // Called from the constructor, this virtual call runs CCharDori's own Setup, even when a
  // subclass is being built.
  Setup(0);

  savedHud = 0;
  expShown = 0.0f;
  equipWeight = 0;
  listAllItems = false;
  selectedPart = 0;
  BuildOwnedLists();

  riding = false;
  playerIndex = 0;
  fieldStateByte = 0;
  fieldStateCounter = 0;
  fieldStateFlag = 0;
  drawOrder = 0;
  passMask = kDefaultPassMask;
  sceneId = kFieldSceneId;
  // Replaces the value the reset inside Setup took from base[kStatHp]; a later ResetForNewGame
  // takes it from there again.
  maxHp = 50;
  category = 1;
  drawSlot = -1;
}

CCharDori::~CCharDori() {
  LogLine(ruk::kTrace, "dtor()");
  if (statusWindow != nullptr) {
    statusWindow->Close();
    delete statusWindow;
    statusWindow = nullptr;
  }
  delete ride;
  ride = nullptr;
  delete drawDori;
  drawDori = nullptr;
}

// Without a Global each caller gets 0, so the reset still runs to its end, but with zero base
// values, zero gold and a zero-size hit box.
float CCharDori::Balance(int row, int column) {
  const Global* global = Global::Existing();
  return global != nullptr ? global->GetDoriBallanceValue(row, column) : 0.0f;
}

void CCharDori::Setup(int32_t idValue) {
  ResetForNewGame();
  id = idValue;
  SetHitBox(static_cast<int32_t>(Balance(kRowHitBox, 1) * kHitBoxScale),
            static_cast<int32_t>(Balance(kRowHitBox, 2) * kHitBoxScale),
            static_cast<int32_t>(Balance(kRowHitBox, 3) * kHitBoxScale),
            static_cast<int32_t>(Balance(kRowHitBox, 4) * kHitBoxScale));
  rideRate = 1.0f / 120.0f;
  height = 0.0f;
}

void CCharDori::LoadBaseStatus() {
  // The index doubles as the row offset, so the order of the status indices must match the table:
  // base[0] comes from row 5, base[1] from row 6. The cast drops any fraction.
  for (int i = 0; i <= kStatAttribute; ++i) base[i] = static_cast<int32_t>(Balance(kRowBaseFirst + i, 1));
}

// The parts are set first because SetEquipLookFacing reads their looks. The base values must be
// loaded before they are copied to attributes, and maxHp is taken from them near the end.
void CCharDori::ResetForNewGame() {
  for (int part = 0; part < kPartCount; ++part) SetEquipByName(part, nullptr);
  tableValue = -1;
  ClearBuffs();
  SetEquipLookFacing(kFacingDown);

  SetName("<YUSHA_NAME>");

  LoadBaseStatus();
  base[kStatSide] = kSideOfPlayers;
  LoadGrowth();
  std::memcpy(attributes, base, sizeof attributes);

  LoadExpCurve();
  gold = static_cast<int32_t>(Balance(kRowStartGold, 1));
  exp = static_cast<int32_t>(Balance(kRowStartExp, 1));
  SetExp(exp);

  // Copied a second time so that the hero starts with attributes equal to base, whatever the
  // experience steps since the first copy did to either array.
  std::memcpy(attributes, base, sizeof attributes);
  maxHp = base[kStatHp];
  frameCount = kStartFrameCount;
  frame = 0.0f;
  frameTimer = 0.0f;
  frameLength = kStartFrameLength;
  frameSize = kStartFrameSize;
  UpdateRide();
}

// The facing goes in second place, between the head's look and the body's, so take care when
// changing the argument order.
void CCharDori::SetEquipLookFacing(int32_t facing) {
  if (drawDori == nullptr) return;
  drawDori->SetEquipAll(parts[kPartHead].look, facing, parts[kPartBody].look, parts[kPartFoot].look,
                        parts[kPartRightHand].look, parts[kPartLeftHand].look, parts[kPartRide].look);
}

void CCharDori::ApplyEquipLook() { SetEquipLookFacing(0); }

void CCharDori::SetActionTable(CCscvTable* table) {
  actionTable = table;
  actionRecords = ActionRows(table, &actionCount);
  // Each slot goes back to -1 so that none keeps an entry chosen from the previous table.
  for (int slot = 0; slot < kActionSlots; ++slot) {
    current[slot] = -1;
    counters[slot] = -1;
  }
}

// --- Per-frame updates ---

void CCharDori::StepFrameCounters() {
  // The frame advances on the call that brings the timer up to frameLength. With the reset's
  // values, 5 calls per frame and 2 frames, the cycle 0, 1, 0 takes 10 calls.
  frameTimer += 1.0f;
  if (frameTimer >= frameLength) {
    frameTimer = 0.0f;
    frame += 1.0f;
    if (frame >= frameCount) frame = 0.0f;
  }
}

// The counters step first, so the drawer gets this call's frame. Battle has its own frame count
// and period; modes 0, 1 and 3 share the ordinary counters, and a mode outside 0 to 3 holds its
// frame. The look is sent again on each call, so a changed part or direction shows up without a
// separate request.
void CCharDori::StepFrames(bool moving, bool special) {
  if (motionState == kMotionBattle) {
    AnimateSpecial();
  } else if (motionState >= 0 && motionState <= 3) {
    StepFrameCounters();
  }
  SetEquipLookFacing(direction);
  UpdateRide();
  if (drawDori != nullptr) drawDori->SetPictureFrame(static_cast<int>(frame), moving ? 1 : 0, special ? 1 : 0);
}

bool CCharDori::MovingPose() {
  // The node is tested first so that IsMoving is not asked without one.
  return parts[kPartRide].look == kLookRideLarge || (node != nullptr && IsMoving());
}

void CCharDori::Update() {
  StepFrames(true, motionState == kMotionBattle);
  TickBuffs();
}

void CCharDori::UpdateField() {
  StepFrames(MovingPose(), motionState == kMotionBattle);
  // Only a mount being ridden is moved to the hero's position; one left standing keeps its place.
  if (riding && ride != nullptr) {
    ride->SetPos(GetX(), GetY());
    ride->UpdateRiding(GetNode(), motionState);
  }
  TickBuffs();
}

// Unlike the other three updates this one leaves out TickBuffs, so modifier durations do not run
// down through it.
void CCharDori::UpdateBattle() { StepFrames(true, motionState == kMotionBattle); }

void CCharDori::UpdateMenu() {
  StepFrames(true, motionState == kMotionBattle);
  TickBuffs();
}

void CCharDori::AnimateSpecial() {
  // The classic sheets have four special frames a fifth of a step apart, the
  // new ones five a quarter apart.
  const bool classic = LookFlag();
  // Both looks take 20 calls for a full cycle: 4 frames of 5 calls or 5 frames of 4.
  const float period = classic ? 5.0f : 4.0f;
  const float frames = classic ? 4.0f : 5.0f;
  frameTimer += 1.0f;
  if (frameTimer >= period) {
    frameTimer = 0.0f;
    frame += 1.0f;
    if (frame >= frames) frame = 0.0f;
  }
}

void CCharDori::SetAnimationMode(int32_t mode) {
  // Asking for the current mode again must not restart the animation. On a real change the frame
  // is cleared because the modes share it: battle frame 4 would otherwise carry over into a
  // two-frame field cycle until the next step.
  if (motionState == mode) return;
  motionState = mode;
  frame = 0.0f;
  frameTimer = 0.0f;
}

void CCharDori::UpdateDrawDori() {
  if (drawDori != nullptr) drawDori->Update();
}

// The drawer is updated at once, so a turn shows before the next frame update. Its battle mode is
// passed back unchanged.
void CCharDori::SetDirection(int32_t value) {
  direction = value;
  if (drawDori == nullptr) return;
  drawDori->direction = value;
  drawDori->SetPictureFrame(static_cast<int>(frame), MovingPose() ? 1 : 0, drawDori->battleMode);
}

// --- Drawing ---

void CCharDori::PlaceFigure(float x, float y, bool battlePicture) {
  // Uses drawDori unchecked; Place and PlaceThroughDrawer both return early when it is null.
  DrawPacket packet{};
  if (battlePicture) {
    drawDori->SetBattlePicture(&packet, x, y, scale, direction, static_cast<int>(frame));
  } else {
    drawDori->SetFieldPicture(&packet, x, y, scale, direction, static_cast<int>(frame));
  }
  // The figure texture holds the field picture only; the battle cells are
  // in the texture the drawer's battle picture names.
  if (!battlePicture) packet.textureId = drawSlot;
  // A world sprite: the draw manager takes no packet that is not enabled.
  packet.enabled = 1;
  packet.kind = DrawPacket::kWorldSprite;
  packet.layer = kFigureLayer;
  packet.scaleX = scale;
  packet.scaleY = scale;
  // Player 2 gets depth 12, or 22 when drawOrder is also 2. The extra 10 keeps the lifted figure's
  // depth above the others' while player indices stay below 10.
  packet.depth = kFigureDepth + static_cast<float>(playerIndex) + (drawOrder == playerIndex ? kFigureDepth : 0.0f);
  packet.SetColour(colour);
  EntryPacket(&packet);
}

void CCharDori::PlaceThroughDrawer(float x, float y, bool shadow) {
  if (drawDori == nullptr) return;
  // With a figure texture the hero goes out as one sprite and the shadow argument has no effect.
  if (drawSlot != -1) {
    PlaceFigure(x, y, false);
    return;
  }
  drawDori->PlacePicture(x, y, scale, colour);
  // The shadow takes the position the picture was placed from, not the
  // packet's corner, which already holds the cell's offset.
  if (shadow) drawDori->DrawPictureShadow(x, y, colour);
}

void CCharDori::Place() {
  if (drawDori == nullptr) return;
  // Turned round in battle the figure keeps standing on its point.
  const bool mirrored = motionState == kMotionBattle && CDrawDori::BattleCellMirrored(direction);
  // The pivot is measured from the cell's left edge, so in a mirrored cell it lies
  // kBattleCellWidth - pivotX from that edge. With pivotX 10 and scale 2, the unmirrored picture
  // starts 20 left of the hero's position.
  const float x = GetX() - (mirrored ? CDrawDori::kBattleCellWidth - pivotX : pivotX) * scale;
  const float y = GetY() - pivotY * scale;
  if (drawSlot != -1) {
    PlaceFigure(x, y, true);
    return;
  }
  drawDori->PlacePicture(x, y, scale, colour);
}

void CCharDori::PlaceField() {
  if (!active) return;
  float y = GetY();
  // Only the drawn figure and its shadow are shifted on the large mount; the hero's own position,
  // which the mount follows in UpdateField, stays as it is.
  if (riding && ride != nullptr && parts[kPartRide].look == kLookRideLarge) y += ride->riderOffset;
  PlaceThroughDrawer(GetX(), y, true);
  // A mount nobody rides is drawn from here, after the hero, so an inactive hero's mount is not
  // drawn either.
  if (ride != nullptr && !riding) ride->DrawStanding(motionState, colour, 0);
}

void CCharDori::PlaceBattle() {
  if (!active) return;
  PlaceThroughDrawer(GetX(), GetY(), false);
}

void CCharDori::PlaceMenu() {
  if (!active) return;
  PlaceThroughDrawer(GetX(), GetY(), true);
}

// Only x comes from the hero; the caller gives the ground height, so the shadow can stay down
// while the figure is drawn elsewhere.
void CCharDori::DrawShadowAtGround(float groundY) {
  if (drawDori != nullptr) drawDori->DrawPictureShadow(GetX(), groundY, colour);
}

void CCharDori::DrawShadowHere() {
  if (drawDori != nullptr) drawDori->DrawOwnPictureShadow();
}

void CCharDori::RefreshDraw() {
  if (drawDori != nullptr) drawDori->ForgetParts();
}

void CCharDori::PrintDebugStatus() {
  if (!debugStatus) return;
  char line[128];
  // The HP pair is the current value from attributes over the base value, not maxHp. UNIT below
  // prints base and TOTAL prints attributes, so the two lines differ by what was added to the
  // base. snprintf cuts a line that outgrows the buffer.
  std::snprintf(line, sizeof line, "LV:%2d EXP:%4d GOLD:%5dG HP:%3d / %3d", level, exp, gold, attributes[kStatHp],
                base[kStatHp]);
  DispPrintf(line);
  std::snprintf(line, sizeof line, "UNIT  ATK: %3d GRD: %3d SPD: %3d HIT: %3d AVD: %3d", base[kStatAtk],
                base[kStatDef], base[kStatSpeed], base[kStatHit], base[kStatDodge]);
  DispPrintf(line);
  std::snprintf(line, sizeof line, "TOTAL  ATK: %3d GRD: %3d SPD: %3d HIT: %3d AVD: %3d", attributes[kStatAtk],
                attributes[kStatDef], attributes[kStatSpeed], attributes[kStatHit], attributes[kStatDodge]);
  DispPrintf(line);
  std::snprintf(line, sizeof line, "HEAD: %2d BODY: %2d FOOT: %2d", parts[kPartHead].look, parts[kPartBody].look,
                parts[kPartFoot].look);
  DispPrintf(line);
  std::snprintf(line, sizeof line, "R_HAND: %3d L_HAND: %3d", parts[kPartRightHand].look,
                parts[kPartLeftHand].look);
  DispPrintf(line);
}

// --- Simple queries ---

int32_t CCharDori::GetCategory() { return category; }
CDrawDori* CCharDori::GetDrawDori() { return drawDori; }
void CCharDori::SetStageFlag(bool on) { stageFlag = on; }
bool CCharDori::GetStageFlag() { return stageFlag; }
float CCharDori::GetMoveA() { return moveA; }
float CCharDori::GetMoveB() { return moveB; }
float CCharDori::GetWalkSpeed() { return 8.0f; }
int32_t CCharDori::GetMarkOffsetX() { return 32; }
int32_t CCharDori::GetMarkOffsetY() { return 48; }
int32_t CCharDori::GetTableSlot() { return tableValue; }
void CCharDori::SetTableSlot(int32_t value) { tableValue = value; }
// Hands out the live array: a write through it changes base but does not recompute attributes.
int32_t* CCharDori::GetBaseStatus() { return base; }
// Points into the hero's own buffs array, so it must not outlive the hero, and ClearBuffs or
// TickBuffs may change the record behind it.
DoriBuff* CCharDori::GetBuffRecord() { return &buffs[5]; }
