// CGeneralChar: set-up from an object-table row, frame animation, drawing and the shadows (the action program is in
// CGeneralCharActions.cpp).
#include "world/chars/CGeneralChar.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "platform/graphics/CWin32Font.h"
#include "platform/graphics/Colours.h"
#include "runtime/GameContext.h"
#include "runtime/Global.h"
#include "runtime/draw/CDrawTex.h"
#include "runtime/services/ServiceWrappers.h"
#include "runtime/util/Angles.h"
#include "runtime/util/WholeNumber.h"
#include "world/chars/CharSprites.h"

namespace {

// Builds a drawable, animated character from an object-table row and keeps its picture in one
// sprite packet. Init takes the row's name, rewards and attributes, creates the sprite, then
// derives the hit box from the sprite's texture and installs the three actions, so these steps
// depend on their order. After that Update advances the frame and the bob angle, SetFrame writes
// the chosen picture into the packet, and Place draws it at the pivot-corrected position. The
// shadow methods borrow the same packet and put it back afterwards.
constexpr int kSpriteGroup = 2;
constexpr float kCharBobAmplitude = 10.0f;
// One sixtieth of a full turn (2π / 60), so a complete bob takes 60 updates.
constexpr float kBobStep = 0.10471976f;
constexpr float kShadowSquash = 0.375f;
constexpr float kShadowDrop = 0.575f;
constexpr float kShadowDepth = 9.5f;
constexpr float kShadowBobLift = 5.0f;
constexpr int kHitEffect = 5;

bool FrameIndexValid(int index) { return index >= 0 && index < CGeneralChar::kFrames; }

}  // namespace

CGeneralChar::CGeneralChar() = default;

// During destruction the virtual call resolves to this class's ReleaseSprite, even if a derived
// class overrides it.
CGeneralChar::~CGeneralChar() { ReleaseSprite(); }

void CGeneralChar::Init(int32_t, uint32_t ownerId, const OBJECT_TBL* tableRow, CCscvTable* table) {
  // Returning before any member changes leaves an earlier set-up, its sprite and its actions as
  // they were.
  if (tableRow == nullptr || tableRow->id == -1) {
    DispPrintf("テーブルが空です");
    return;
  }
  row = tableRow;
  // One byte longer than the row's field, so a name that fills the field still ends in a zero.
  char rowName[sizeof tableRow->name + 1] = {};
  std::copy(std::begin(tableRow->name), std::end(tableRow->name), rowName);
  SetName(rowName);
  SetExp(tableRow->exp);
  SetGold(tableRow->gold);
  MakeAttributes(tableRow);

  ReleaseSprite();  // set up again: the old drawable goes back to the pool
  sprite = CreateSprite(tableRow, kSpriteGroup, ownerId);
  if (sprite != nullptr) sprite->packet.kind = DrawPacket::kWorldOutlined;
  SetupHitBox();
  // The row counts in sixtieths of a second: a value of 10 at a frame rate of 30 gives 5 updates
  // per frame.
  frameLength = static_cast<float>(tableRow->frameLength) * static_cast<float>(CurrentGameContext().frameRate) / 60.0f;

  actionTable = table;
  // Has to come before SetActions, which searches these records by ActionID.
  actionRecords = ActionRows(table, &actionCount);
  const int32_t ids[kActionSlots] = {tableRow->actions[0], tableRow->actions[1], tableRow->actions[2]};
  SetActions(ids);
}

void CGeneralChar::Prepare(int group, uint32_t ownerId, int32_t) {
  if (sprite != nullptr) return;
  sprite = CreateDrawTex(group, ownerId);
  drawOffsetX = 0.0f;
  drawOffsetY = 0.0f;
}

void CGeneralChar::Update() {
  frameTimer += 1.0f;
  if (frameTimer >= frameLength) {
    frameTimer = 0.0f;
    frame += 1.0f;
    if (frame >= frameCount) frame = 0.0f;
  }
  // Written on each update, not just on a frame change, so new textures or offsets reach the
  // packet without waiting for the next frame.
  SetFrame(frame);
  if (bobbing) {
    bobAngle += kBobStep;
    if (bobAngle > angle::kTwoPi) bobAngle -= angle::kTwoPi;
  }
}

void CGeneralChar::Place() {
  if (hidden || sprite == nullptr) return;
  DrawPacket& packet = sprite->packet;
  packet.enabled = 1;
  float x = 0.0f;
  float y = 0.0f;
  GetScreenPos(&x, &y);
  const int cellUnit = row != nullptr ? row->cellUnit : 1;
  // Cell unit 1 without bias gives 10 and cell unit 2 gives 15; a bias of 50 adds 0.5.
  const float depth = (static_cast<float>(cellUnit) - 1.0f) * 5.0f + static_cast<float>(depthBias) / 100.0f + 10.0f;
  packet.scaleX = scale;
  packet.scaleY = scale;
  packet.SetColour(colour);
  sprite->DrawEx({packet.srcU, packet.srcV, packet.srcW, packet.srcH},
                 {packet.offsetX, packet.offsetY, packet.width, packet.height}, x + drawOffsetX, y + drawOffsetY, depth,
                 scale, scale, packet.rotation);
}

void CGeneralChar::DrawShadow(float x, float y) {
  if (hidden || sprite == nullptr || LookFlag()) return;
  DrawPacket saved;
  DrawPacket::Copy(&saved, &sprite->packet);
  // Kept before squashing because the drop below is measured from the full height: 64 gives a
  // shadow 24 high, moved down by 36.8.
  const float height = sprite->packet.height;
  sprite->packet.height = height * kShadowSquash;
  sprite->packet.SetColour(colour::kGroundShadow);
  sprite->DrawAt(x, y + kShadowDrop * height, kShadowDepth);
  DrawPacket::Copy(&sprite->packet, &saved);
}

void CGeneralChar::DrawShadowAtGround(float groundY) {
  if (sprite == nullptr) return;
  float y = groundY - scale * pivotY + drawOffsetY;
  // Half the character's own bob of 10, with the same cosine, so the shadow moves in step but less
  // far.
  if (bobAngle != 0.0f) y += kShadowBobLift * std::cos(bobAngle);
  DrawShadow(sprite->packet.x + drawOffsetX, y);
}

void CGeneralChar::DrawShadowHere() {
  if (sprite == nullptr) return;
  DrawShadow(sprite->packet.x + drawOffsetX, sprite->packet.y + drawOffsetY);
}

void CGeneralChar::ReleaseSprite() {
  // A scene that released its owner id's drawables may have taken it already.
  DeleteDrawTex(sprite);
}

void CGeneralChar::ToScreenPos(float* outX, float* outY, float x, float y) {
  *outX = x - pivotX * scale;
  *outY = y - pivotY * scale;
  // The cosine of 0 is 1, so without this test a character that never bobbed would be drawn 10
  // lower.
  if (bobAngle != 0.0f) *outY += std::cos(bobAngle) * kCharBobAmplitude;
}

void CGeneralChar::GetScreenPos(float* outX, float* outY) { ToScreenPos(outX, outY, GetX(), GetY()); }

int32_t CGeneralChar::GetMotionKind() { return motionKind; }

void CGeneralChar::SetFrameTexture(int index, int32_t textureId) {
  if (!FrameIndexValid(index)) return;
  frameTextures[index] = textureId;
  // The mode covers the whole character: the last call to this or SetFrameOffset decides how all
  // frames are read, from the next SetFrame on.
  frameByTexture = true;
}

void CGeneralChar::SetFrameOffset(int index, float u, float v) {
  if (!FrameIndexValid(index)) return;
  frameOffsets[index] = {u, v};
  frameByTexture = false;
}

void CGeneralChar::SetFrame(float value) {
  // Stored even without a sprite or with an index outside the frames; the packet then keeps its
  // earlier picture.
  frame = value;
  const int index = Whole(value);
  if (sprite == nullptr || !FrameIndexValid(index)) return;
  DrawPacket& packet = sprite->packet;
  if (frameByTexture) {
    packet.textureId = frameTextures[index];
    const TexRect size = TextureRect(packet.textureId);
    if (mirrored) {
      // Starting at the right edge with a negative width reads the texture backwards, which
      // mirrors it.
      sprite->SetSrcRect(size.width, 0.0f, -size.width, size.height);
    } else {
      sprite->SetSrcRect(0.0f, 0.0f, size.width, size.height);
    }
    sprite->SetDestRect(0.0f, 0.0f, size.width, size.height);
  } else {
    packet.srcU = frameOffsets[index].x;
    packet.srcV = frameOffsets[index].y;
  }
}

void CGeneralChar::ResetActions() {
  if (row == nullptr) return;
  const int32_t ids[kActionSlots] = {row->actions[0], row->actions[1], row->actions[2]};
  SetActions(ids);
}

int32_t CGeneralChar::GetCategory() { return row != nullptr ? row->category : 0; }
CDrawTex* CGeneralChar::GetSprite() { return sprite; }
const OBJECT_TBL* CGeneralChar::GetRow() { return row; }
const ActionRecord* CGeneralChar::GetActionRecords() { return actionRecords; }

void CGeneralChar::SetActionRecords(const ActionRecord* records, int32_t count) {
  actionRecords = records;
  // A null pointer or a count below 1 gives 0, so every index check fails and no record runs.
  actionCount = records != nullptr && count > 0 ? count : 0;
}

void CGeneralChar::SetRow(const OBJECT_TBL* tableRow) { row = tableRow; }

bool CGeneralChar::OnHit(int32_t*, int32_t, int32_t) {
  SpawnCharEffect(kHitEffect, GetX(), GetY(), 0.0f, sprite);
  PlaySE(CGeneralChar::kHitSound);
  return true;
}

void CGeneralChar::SetupHitBox() {
  if (row == nullptr) return;
  const int cell = CellPixels(*row);
  TexRect size = TextureRect(sprite != nullptr ? sprite->packet.textureId : DrawPacket::kNoTexture);
  // Without a texture size, a square of 8 cells stands in: a cell of 16 gives 128 by 128.
  if (size.width == 0.0f && size.height == 0.0f) size.width = size.height = 8.0f * static_cast<float>(cell);
  const float w = size.width;
  const float h = size.height;
  // The pivot sits at mid-width and low in the picture: for a height of 128 at 112 with cell unit
  // 2, otherwise at 96.
  SetPivot(w / 2.0f, row->cellUnit == 2 ? 7.0f * h / 8.0f : 3.0f * h / 4.0f);
  // A row without a cell size would divide by zero: its hit box stays as it was.
  if (cell == 0) return;
  // With a width of 128 and a cell of 16 the unit is 64, so a hitLeft of 10 becomes 20.
  const float unit = 4.0f * static_cast<float>(cell);
  SetHitBox(Whole(w * static_cast<float>(row->hitLeft) / unit), Whole(w * static_cast<float>(row->hitRight) / unit),
            Whole(h * static_cast<float>(row->hitUp) / unit), Whole(h * static_cast<float>(row->hitDown) / unit));
}

void CGeneralChar::SetTag(int32_t value) { tag = value; }
int32_t CGeneralChar::GetTag() { return tag; }

const int32_t* CGeneralChar::GetFrameTextures(int32_t* outCount) {
  *outCount = Whole(frameCount);
  return frameTextures;
}
