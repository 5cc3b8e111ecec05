// Free functions through which scenes reach the game state's managers (sound, text slots, drawing) without holding them.
#pragma once

#include <cstdint>

#include "runtime/draw/DrawPacket.h"

class CDrawTex;
class CNameEntry;
struct tagCscvBGMList;

// --- Sound: each does nothing (0 or null) without a sound manager ---
int PlaySE(int number);
int PlaySEByName(const char* name);
int PlayDecideSE();
const tagCscvBGMList* FindBGM(const char* name);
// The row played; null when it already plays, a jingle holds the stream or the list lacks it.
const tagCscvBGMList* PlayBGM(const char* name);
void StopBGM();
const tagCscvBGMList* PlayJingle(const char* name);
void EndJingle();
void StopSE20();

// --- Text slots: slots above 48 are ignored (0) ---
int SetTextSlot(uint32_t alignment, const char* text, int slot, int page, float revealStep, int revealStart);
int SetTextSlotMode(int slot, const char* text, int lineSpacing, float revealStep, float revealStart);
int SetTextSlotF(const char* text, uint32_t alignment, int slot, float revealStep, int revealStart);
int SetGlyphTextSlot(int slot, const char* text, uint32_t alignment);
struct TextSlotDraw {
  int slot = 0;
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  float scale = 1.0f;
  uint32_t colour = 0xFFFFFFFFu;
};
void DrawTextSlotRec(const TextSlotDraw& record);
void DrawTextSlot(int slot, float x, float y, float z, float scale, uint32_t colour);
void DrawTextSlotInt(int slot, int x, int y, int z, float scale, uint32_t colour);
void DrawTextSlotInt2D(int slot, int x, int y, float scale, uint32_t colour);
void DrawTextSlot2D(int slot, float x, float y, float scale, uint32_t colour);
void DrawTextSlotAt(int slot, float x, float y);
int GetTextSlotWidth(int slot);
int GetTextSlotHeight(int slot);
void SetTextDeviceFlag(uint8_t value);
void RebuildGlyphFont();

// --- Drawing ---
bool EntryPacket(DrawPacket* packet);
bool DrawQuad(const TexRect& dest, const TexRect& src, uint32_t colour, int layer, int32_t texture, const Vec3& position,
              int kind);
bool DrawSprite(int layer, int32_t texture, float x, float y, float depth, float offsetX, float offsetY, float width,
                float height, float srcU, float srcV, float srcW, float srcH, uint32_t colour, int kind);
bool DrawRectFrame(uint32_t colour, float x1, float y1, float x2, float y2, float depth, float width);
bool DrawBoxRect(const TexRect& rect, uint32_t colour, float depth);
bool DrawRectGradient(int layer, float x, float y, float width, float height, float depth, uint32_t colourTL,
                      uint32_t colourTR, uint32_t colourBL, uint32_t colourBR);
bool DrawRect(int layer, float x, float y, float width, float height, float depth, int kind, uint32_t colour);
int DrawBeam(int32_t texture, float x1, float y1, float x2, float y2, float width);
void ReleaseDrawTex(uint32_t owner);
// Gives back one drawable by its handle when the draw manager still holds it,
// and clears the pointer; one already given back (or never made) is only cleared.
void DeleteDrawTex(CDrawTex*& drawable);
// The drawable is still held by the draw manager (only the pointer is compared).
bool DrawTexAlive(const CDrawTex* drawable);
CDrawTex* CreateDrawTex(int group, uint32_t owner);
CDrawTex* CreateDrawTexEx(int group, uint32_t owner, int32_t texture);
CDrawTex* CreateDrawTexFrom(int group, uint32_t owner, const DrawPacket* packet);
CDrawTex* CreateDrawTexV(uint32_t owner, int32_t texture, float x, float y, float width, float height, float srcU,
                         float srcV, float srcW, float srcH);

// --- Other ---
void ReleaseTexList(int n);
bool LoadTexList(int n);
// A quick fade to black on the fade layer (not over the autosave scene); *state becomes 2.
void StartQuickFadeOut(int* state);
void DrawNameEntry(CNameEntry* keyboard);
