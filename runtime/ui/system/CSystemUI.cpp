// The system UI sprite set: parts from the texture coordinate table, windows and timer digits.
#include "runtime/ui/system/CSystemUI.h"

#include "runtime/Global.h"
#include "runtime/draw/CDrawMgr.h"
#include "runtime/draw/CDrawTex.h"

CSystemUI::CSystemUI(CDrawMgr* manager) : manager_(manager) {}
CSystemUI::~CSystemUI() = default;
CDrawMgr* CSystemUI::Manager() const {
  if (manager_ != nullptr) return manager_;
  Global* global = Global::Existing();
  return global != nullptr ? global->drawMgr : nullptr;
}
void CSystemUI::SetSmall(bool small) { small_ = small ? 1 : 0; }
void CSystemUI::Destruct() {}
CDrawTex* CSystemUI::Part(int, int) const { return nullptr; }
void CSystemUI::DrawPart(int, uint32_t, float, float, float, float, float) {}
void CSystemUI::DrawPartAt(int, uint32_t, int, float, float, float) {}
void CSystemUI::DrawLargePartWhite(int, float, float, float) {}
void CSystemUI::DrawSheetRect(float, float, float, const TexRect&, const TexRect&, uint32_t) {}
void CSystemUI::DrawSheetRectBlend(float, float, float, const TexRect&, const TexRect&, uint32_t, int) {}
void CSystemUI::DrawSheetRectLarge(float, float, float, const TexRect&, const TexRect&, uint32_t) {}
Vec3 CSystemUI::GetContentOrigin(int, float x, float y) const { return {x, y, 0.0f}; }
Vec3 CSystemUI::DrawWindowCells(int, uint32_t, const Vec3& position, int, int) { return position; }
Vec3 CSystemUI::DrawWindowCellsAt(int, float x, float y, float z, int, int) { return {x, y, z}; }
void CSystemUI::DrawWindow(int, int, float, float, float, float, float, uint32_t) {}
Vec3 CSystemUI::DrawWindowRect(int, float x, float y, float z, float, float, uint32_t) { return {x, y, z}; }
Vec3 CSystemUI::DrawWindowRectAt(const Vec3& position, int, float, float, uint32_t) { return position; }
Vec3 CSystemUI::DrawLargeWindow(uint32_t, float x, float y, float z, float, float) { return {x, y, z}; }
void CSystemUI::DrawNumber(int, float, float) {}
void CSystemUI::DrawNumberCentred(int, float, float) {}
void DrawTexRect(CDrawTex*, uint32_t, float, float, float, int, const TexRect&, const TexRect&) {}
