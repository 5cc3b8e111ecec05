// CGeneralChar: set-up from an object-table row, animation, drawing and the
// action slots.
#include "world/chars/CGeneralChar.h"

CGeneralChar::CGeneralChar() = default;
CGeneralChar::~CGeneralChar() = default;

void CGeneralChar::Init(int32_t, uint32_t, const OBJECT_TBL *, CCscvTable *) {}
void CGeneralChar::Prepare(int, uint32_t, int32_t) {}
void CGeneralChar::Update() {}
void CGeneralChar::Place() {}
void CGeneralChar::DrawShadow(float, float) {}
void CGeneralChar::DrawShadowAtGround(float) {}
void CGeneralChar::DrawShadowHere() {}
void CGeneralChar::ReleaseSprite() {}
void CGeneralChar::ToScreenPos(float *outX, float *outY, float x, float y) { *outX = x, *outY = y; }
void CGeneralChar::GetScreenPos(float *outX, float *outY) { *outX = 0, *outY = 0; }
int32_t CGeneralChar::GetMotionKind() { return motionKind; }
void CGeneralChar::SetFrameTexture(int, int32_t) {}
void CGeneralChar::SetFrameOffset(int, float, float) {}
void CGeneralChar::SetFrame(float) {}
void CGeneralChar::ResetActions() {}
int32_t CGeneralChar::GetCategory() { return 0; }
CDrawTex *CGeneralChar::GetSprite() { return sprite; }
const OBJECT_TBL *CGeneralChar::GetRow() { return row; }
const ActionRecord *CGeneralChar::GetActionRecords() { return actionRecords; }
void CGeneralChar::SetActionRecords(const ActionRecord *, int32_t) {}
void CGeneralChar::SetRow(const OBJECT_TBL *) {}
int32_t CGeneralChar::RunActionSlot(DoriBattleObject *, DoriBattleObject *, DoriBattlePort *, int) { return 0; }
bool CGeneralChar::OnHit(int32_t *, int32_t, int32_t) { return true; }
bool CGeneralChar::ActChance(const ActionRecord *, DoriBattleObject *, DoriBattleObject *, DoriBattlePort *, int,
                             int32_t *) {
  return false;
}
void CGeneralChar::ActSpawn(const ActionRecord *, DoriBattleObject *, DoriBattlePort *) {}
void CGeneralChar::ActEffect(const ActionRecord *, DoriBattleObject *) {}
void CGeneralChar::ActMessage(const ActionRecord *, DoriBattleObject *, DoriBattleObject *, DoriBattlePort *, int,
                              int32_t *) {}
void CGeneralChar::ActNext(const ActionRecord *, DoriBattleObject *, DoriBattleObject *, DoriBattlePort *, int,
                           int32_t *) {}
void CGeneralChar::ActRepeat(int, DoriBattleObject *, DoriBattleObject *, DoriBattlePort *, int) {}
void CGeneralChar::SetActions(const int32_t[kActionSlots]) {}
void CGeneralChar::SetAction(int, int32_t) {}
int CGeneralChar::FindAction(int32_t) { return -1; }
void CGeneralChar::ApplyStatKeyword(int, const ActionRecord *, DoriBattleObject *) {}
void CGeneralChar::SetupHitBox() {}
void CGeneralChar::SetTag(int32_t value) { tag = value; }
int32_t CGeneralChar::GetTag() { return tag; }
const int32_t *CGeneralChar::GetFrameTextures(int32_t *outCount) {
  *outCount = static_cast<int32_t>(frameCount);
  return frameTextures;
}
void CGeneralChar::FinishObject(DoriBattleObject *, DoriBattleObject *, DoriBattlePort *, int) {}
void CGeneralChar::DispatchAction(int, DoriBattleObject *, DoriBattleObject *, DoriBattlePort *, int) {}
