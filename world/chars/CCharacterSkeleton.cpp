// CCharacterSkeleton: field accessors, placing, hit boxes, the status block and
// the sprite set-up from an object-table row.
#include "world/chars/CCharacterSkeleton.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "compat/win32/Random.h"
#include "platform/graphics/GraphicsFunctions.h"
#include "runtime/Global.h"
#include "runtime/draw/CDrawTex.h"
#include "runtime/services/ServiceWrappers.h"
#include "runtime/util/cMovableNode.h"
#include "world/chars/CharSprites.h"

namespace {

// Gives characters and map objects their common state and default behaviour. Positions live in an
// owned cMovableNode, and screen positions and hit boxes are worked out from it on demand with
// pivot, scale and bob. A row reaches the object along two paths: MakeAttributes fills the status
// block, while CreateSprite makes a drawable and has SetSpriteFrame set it up together with the
// animation fields. Many operations are empty or return a neutral value here and do something only
// where a subclass overrides them.
constexpr float kStartPos = 320.0f;
constexpr float kBobAmplitude = 2.6666667f;
constexpr float kLetteredSheetNewLookLift = -32.0f;

}  // namespace

CCharacterSkeleton::CCharacterSkeleton() : node(new cMovableNode()) {
  node->SetPos(kStartPos, kStartPos);
  // Matches the previous position to the start, so comparing the two finds no movement before the
  // first step.
  node->prevX = node->x;
  node->prevY = node->y;
}

CCharacterSkeleton::~CCharacterSkeleton() { delete node; }

void CCharacterSkeleton::Init(int32_t, uint32_t, const OBJECT_TBL *, CCscvTable *) {}
void CCharacterSkeleton::Prepare(int, uint32_t, int32_t) {}
void CCharacterSkeleton::Unused2(int32_t, int32_t) {}
void CCharacterSkeleton::Unused3() {}
void CCharacterSkeleton::Update() { node->Update(); }
void CCharacterSkeleton::Place() {}
void CCharacterSkeleton::DrawShadow(float, float) {}
void CCharacterSkeleton::DrawShadowAtGround(float) {}
void CCharacterSkeleton::DrawShadowHere() {}
void CCharacterSkeleton::ReleaseSprite() {}
void CCharacterSkeleton::SetDepthBias(int32_t bias) { depthBias = bias; }
void CCharacterSkeleton::SetColor(uint32_t value) { colour = value; }
uint32_t CCharacterSkeleton::GetColor() { return colour; }

// Turns a position into the top left corner for drawing by stepping back the scaled pivot: x 320
// with pivot 16 and scale 2 gives 288.
void CCharacterSkeleton::ToScreenPos(float *outX, float *outY, float x, float y) {
  *outX = x - pivotX * scale;
  *outY = y - pivotY * scale;
  // An angle of exactly 0 means no bob at all, although its cosine is 1 and would push the object
  // down by the full amplitude. Other angles shift y by at most about 2.67 either way.
  if (bobAngle != 0.0f) *outY += std::cos(bobAngle) * kBobAmplitude;
}

void CCharacterSkeleton::GetScreenPos(float *outX, float *outY) { ToScreenPos(outX, outY, node->x, node->y); }

TexRect CCharacterSkeleton::GetHitRectAt(float x, float y) {
  // Only the bobbing of the screen position moves the hit box.
  float screenX = 0.0f;
  float screenY = 0.0f;
  ToScreenPos(&screenX, &screenY, x, y);
  // Adding the pivot back cancels the subtraction in ToScreenPos and leaves just the bob: y 320
  // with pivot 16 and scale 1 goes to 304 and returns to 320. The box offsets and half sizes are
  // then applied unscaled.
  screenX += pivotX * scale;
  screenY += pivotY * scale;
  return {screenX + hitBox.offsetX, screenY + hitBox.offsetY, 2.0f * hitBox.halfWidth, 2.0f * hitBox.halfHeight};
}

TexRect CCharacterSkeleton::GetHitRect() { return GetHitRectAt(node->x, node->y); }

void CCharacterSkeleton::DrawHitRect(uint32_t value) { DrawBoxRect(GetHitRect(), value, 0.0f); }

void CCharacterSkeleton::MakeAttributes(const OBJECT_TBL *row) {
  // Clearing first leaves the pocket words at 0, their empty value, so building the block again
  // drops what they held.
  std::memset(attributes, 0, sizeof attributes);
  attributes[kStatHp] = row->hp;
  attributes[kStatAtk] = row->atk;
  attributes[kStatDef] = row->def;
  attributes[kStatWeight] = row->weight;
  attributes[kStatSpeed] = row->speed;
  attributes[kStatHit] = row->hit;
  attributes[kStatDodge] = row->dodge;
  attributes[kStatAttribute] = static_cast<int32_t>(AttributeBit(row->attribute));
  attributes[kStatSide] = 1;
}

// Shows the first cell of the row's sheet slot at full texture size, then sets the animation
// fields by style. Styles 3, 4 and 5 are the mirrored partners of 0, 1 and 2: 0 and 3 use two
// cells, 1 and 4 use one, 2 and 5 use two and bob. An unlisted style keeps the frame count and
// length as they were.
void CCharacterSkeleton::SetSpriteFrame(const OBJECT_TBL *row, CDrawTex *drawable) {
  const int slot = row->textureSlot;
  const ObjectFrameCells cells = FrameCellsOf(*row);
  const bool lettered = slot == kLetteredSheetSlot;

  const int32_t textureId = SheetCellId(slot, cells.first);
  drawable->packet.textureId = textureId;
  const TexRect size = TextureRect(textureId);
  drawable->packet.x = 0.0f;
  drawable->packet.y = 0.0f;
  drawable->SetDestRect(0.0f, 0.0f, size.width, size.height);
  drawable->SetSrcRect(0.0f, 0.0f, size.width, size.height);
  SetFrameTexture(0, textureId);

  const int style = row->animStyle;
  if (style >= 3 && style <= 5) mirrored = true;
  switch (style) {
    case 0:
    case 2:
    case 3:
    case 5: {
      SetFrameTexture(1, SheetCellId(slot, cells.second));
      frameLength = static_cast<float>(row->frameLength);
      if (lettered && !LookFlag()) drawOffsetY = kLetteredSheetNewLookLift;
      if (style == 2 || style == 5) {
        bobbing = true;
        // Objects start at different points of the bob and so don't move in step: the draw is 0 to
        // 9, giving 0 to 2.4 radians, and a draw of 3 gives 0.8. A draw of 0 shows no bob until
        // the angle changes.
        bobAngle = static_cast<float>(compat::rand() % 10) / 0.375f / 10.0f;
      }
      break;
    }
    case 1:
    case 4:
      frameCount = 1.0f;
      frameLength = 1.0f;
      break;
    case 6:
      hidden = true;
      frameCount = 1.0f;
      frameLength = 1.0f;
      break;
    default:
      break;
  }
}

CDrawTex *CCharacterSkeleton::CreateSprite(const OBJECT_TBL *row, int group, uint32_t ownerId) {
  CDrawTex *drawable = CreateDrawTex(group, ownerId);
  // Without a drawable the animation fields stay untouched too, and the caller gets null.
  if (drawable != nullptr) SetSpriteFrame(row, drawable);
  return drawable;
}

void CCharacterSkeleton::SetName(const char *text) {
  // Zeroing everything first supplies the terminator and leaves an empty name for null. It also
  // means text must not point at this object's own name, which would be wiped before the copy.
  std::memset(name, 0, sizeof name);
  if (text == nullptr) return;
  // At most kNameSize - 1 characters, the rest stays zero: a long name is cut,
  // which is also why this is no strncpy (GCC takes the cut for a mistake).
  const char *end = std::find(text, text + (kNameSize - 1), '\0');
  std::copy(text, end, name);
}

const char *CCharacterSkeleton::GetName() { return name; }
void CCharacterSkeleton::SetId(int32_t value) { id = value; }
int32_t CCharacterSkeleton::GetId() { return id; }
void CCharacterSkeleton::SetExp(int32_t value) { exp = value; }
int32_t CCharacterSkeleton::GetExp() { return exp; }
int32_t CCharacterSkeleton::AddExp(int32_t n) {
  // The return value is the amount added, not the new total: with 30 held, adding 5 stores 35 and
  // returns 5.
  exp += n;
  return n;
}
void CCharacterSkeleton::SetGold(int32_t value) { gold = value; }
int32_t CCharacterSkeleton::GetGold() { return gold; }
void CCharacterSkeleton::AddGold(int32_t n) { gold += n; }
int32_t CCharacterSkeleton::GetMaxHp() { return 0; }
int32_t CCharacterSkeleton::GetMotionKind() { return 0; }
float CCharacterSkeleton::GetX() { return node->x; }
float CCharacterSkeleton::GetY() { return node->y; }
Vec2 CCharacterSkeleton::GetPos() { return {node->x, node->y}; }

void CCharacterSkeleton::SetPivot(float x, float y) {
  pivotX = x;
  pivotY = y;
}

float CCharacterSkeleton::GetLeft() { return node->x - pivotX; }
float CCharacterSkeleton::GetTop() { return node->y - pivotY; }

// Every placing stops the node where it is put, so the object stands there at
// once.
void CCharacterSkeleton::SetX(float x) { node->SetPos(x, node->y); }

void CCharacterSkeleton::SetY(float y) {
  node->SetPos(node->x, y);
  height = 0.0f;
}

void CCharacterSkeleton::SetPos(float x, float y) {
  node->SetPos(x, y);
  height = 0.0f;
}

void CCharacterSkeleton::MoveBy(float dx, float dy) {
  node->SetPos(node->x + dx, node->y + dy);
  height = 0.0f;
}

void CCharacterSkeleton::SetScale(float value) { scale = value; }
void CCharacterSkeleton::SetDirection(int32_t value) { direction = value; }
int32_t CCharacterSkeleton::GetDirection() { return direction; }
HitBox CCharacterSkeleton::GetHitBox() { return hitBox; }

void CCharacterSkeleton::SetHitBox(int32_t left, int32_t right, int32_t up, int32_t down) {
  // Sums are made in 64 bits because two large int32_t distances could overflow. Left 10 and right
  // 20 give a half width of 15 and an offset of 20 - 30 = -10, so the box spans -10 to 20.
  const int32_t halfWidth = static_cast<int32_t>((static_cast<int64_t>(left) + right) / 2);
  const int32_t halfHeight = static_cast<int32_t>((static_cast<int64_t>(up) + down) / 2);
  hitBox.halfWidth = static_cast<float>(halfWidth);
  // Measuring from the right edge keeps that edge exact when the sum is odd: left 10 and right 11
  // halve to 10, the offset is -9, and the box runs from -9 to 11.
  hitBox.offsetX = static_cast<float>(static_cast<int64_t>(right) - 2 * static_cast<int64_t>(halfWidth));
  hitBox.halfHeight = static_cast<float>(halfHeight);
  // Vertically the upper edge is the exact one, so an odd sum takes the lost unit from below.
  hitBox.offsetY = -static_cast<float>(up);
}

void CCharacterSkeleton::SetHitBoxRaw(float offsetX, float offsetY, float halfWidth, float halfHeight) {
  hitBox = {offsetX, offsetY, halfWidth, halfHeight};
}

void CCharacterSkeleton::SetFrameTexture(int, int32_t) {}
void CCharacterSkeleton::SetFrameOffset(int, float, float) {}
bool CCharacterSkeleton::IsMoving() { return node->IsMoving(); }
cMovableNode *CCharacterSkeleton::GetNode() { return node; }
int32_t *CCharacterSkeleton::GetAttributes() { return attributes; }
void CCharacterSkeleton::SetFrame(float value) { frame = value; }
void CCharacterSkeleton::SetFrameCount(float count) { frameCount = count; }
void CCharacterSkeleton::SetFrameLength(float length) { frameLength = length; }
float CCharacterSkeleton::GetFrameLength() { return frameLength; }
void CCharacterSkeleton::SetActive(bool value) { active = value; }
bool CCharacterSkeleton::IsActive() { return active; }
int32_t CCharacterSkeleton::GetRideId() { return 0; }
void CCharacterSkeleton::SetHeight(float value) { height = value; }
float CCharacterSkeleton::GetHeight() { return height; }
void CCharacterSkeleton::ResetActions() {}
int32_t CCharacterSkeleton::GetCategory() { return 0; }
CDrawTex *CCharacterSkeleton::GetSprite() { return nullptr; }
const OBJECT_TBL *CCharacterSkeleton::GetRow() { return nullptr; }
const ActionRecord *CCharacterSkeleton::GetActionRecords() { return nullptr; }
void CCharacterSkeleton::SetActionRecords(const ActionRecord *, int32_t) {}
void CCharacterSkeleton::SetRow(const OBJECT_TBL *) {}
int32_t CCharacterSkeleton::Unused70() { return 0; }
int32_t CCharacterSkeleton::RunActionSlot(DoriBattleObject *, DoriBattleObject *, DoriBattlePort *, int) { return 0; }
bool CCharacterSkeleton::OnHit(int32_t *, int32_t, int32_t) { return true; }
int32_t CCharacterSkeleton::Unused74(int32_t) { return -1; }
int32_t CCharacterSkeleton::GetEquipItem(int) { return -1; }
const DoriItemRow *CCharacterSkeleton::GetPocketItem(int) { return nullptr; }
