// The service wrappers over the game state's managers.
#include "runtime/services/ServiceWrappers.h"

int PlaySE(int) { return 0; }
int PlaySEByName(const char*) { return 0; }
int PlayDecideSE() { return 0; }
const tagCscvBGMList* FindBGM(const char*) { return nullptr; }
int PlayBGM(const char*) { return 0; }
void StopBGM() {}
int PlayJingle(const char*) { return 0; }
void EndJingle() {}
void StopSE20() {}
int SetTextSlot(uint32_t, const char*, int, int, float, int) { return 0; }
int SetTextSlotMode(int, const char*, int, float, int) { return 0; }
int SetTextSlotF(const char*, uint32_t, int, float, int) { return 0; }
int SetGlyphTextSlot(int, const char*, uint32_t) { return 0; }
void DrawTextSlotRec(const TextSlotDraw&) {}
void DrawTextSlot(int, float, float, float, float, uint32_t) {}
void DrawTextSlotInt(int, int, int, int, float, uint32_t) {}
void DrawTextSlotInt2D(int, int, int, float, uint32_t) {}
void DrawTextSlot2D(int, float, float, float, uint32_t) {}
void DrawTextSlotAt(int, float, float) {}
int GetTextSlotWidth(int) { return 0; }
int GetTextSlotHeight(int) { return 0; }
void SetTextDeviceFlag(uint8_t) {}
void RebuildGlyphFont() {}
bool EntryPacket(DrawPacket*) { return false; }
bool DrawQuad(const TexRect&, const TexRect&, uint32_t, int, int32_t, const Vec3&, int) { return false; }
bool DrawSprite(int, int32_t, float, float, float, float, float, float, float, float, float, float, float, uint32_t,
                int) {
  return false;
}
bool DrawRectFrame(uint32_t, float, float, float, float, float, float) { return false; }
bool DrawBoxRect(const TexRect&, uint32_t, float) { return false; }
bool DrawRectGradient(int, float, float, float, float, float, uint32_t, uint32_t, uint32_t, uint32_t) { return false; }
bool DrawRect(int, float, float, float, float, float, int, uint32_t) { return false; }
int DrawBeam(int32_t, float, float, float, float, float) { return -1; }
void ReleaseDrawTex(uint32_t) {}
CDrawTex* CreateDrawTex(int, uint32_t) { return nullptr; }
CDrawTex* CreateDrawTexEx(int, uint32_t, int32_t) { return nullptr; }
CDrawTex* CreateDrawTexFrom(int, uint32_t, const DrawPacket*) { return nullptr; }
CDrawTex* CreateDrawTexV(uint32_t, int32_t, float, float, float, float, float, float, float, float) { return nullptr; }
void ReleaseTexList(int) {}
bool LoadTexList(int) { return false; }
void StartQuickFadeOut(int*) {}
void DrawNameEntry(CNameEntry*) {}
