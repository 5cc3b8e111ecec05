// The flat interface over the one texture manager, as the game calls it: slot and sub-texture helpers, quads, part drawing.
#pragma once

#include <cstdint>

#include "compat/d3d9/D3D9Types.h"
#include "platform/graphics/CWin32Graphics.h"
#include "platform/graphics/SpriteRecord.h"

// Every function does nothing (and answers false, 0, -1 or a null texture)
// while no manager exists.

int CreateTex(int slot, const char* path);
void ReleaseAllTextureSlots();
void ReleaseSceneSlots();
bool TextureExists(int32_t id);
bool GetTextureDesc(int32_t id, compat::d3d9::SurfaceDesc* desc);
int GetCatCount(int slot);
bool HasCat(int slot, const char* name);
int BuildCat(int slot, const char* name);
void BuildAllCats(int slot);
void BuildOnlyCat(int slot, const char* name);
void ReleaseCat(int slot, const char* name);
void ReleaseCatInSlot0(int index);
void ReleaseCatInSlot21(const char* name);
void ReleaseSlotCats(int slot);
void ReleaseAllCats();
void FillTextureCells(int row, int column, int width, int height, int color);
// 1 in the low byte when drawn, 0 when the entry has no texture.
int DrawNamedCat(const char* name, int slot, RegionRecord* record, int frame);
bool DrawTextTexture(int index, int list, RegionRecord* record);

int AddColorQuad(bool classicTarget, uint32_t color, float x, float y, float w, float h, bool camera);
int AddTexturedQuad(bool classicTarget, int32_t textureId, float x, float y, float w, float h, float u, float v,
                    float uw, float vh);
// The same with the manager's classic-graphics flag as the classic target flag.
int AddColorQuad(uint32_t color, float x, float y, float w, float h, bool camera);
int AddTexturedQuad(int32_t textureId, float x, float y, float w, float h, float u, float v, float uw, float vh);
int DrawSpriteRecord(const SpriteRecord& record);

// Begins the device's scene; false when nothing may be drawn this frame.
bool BeginDeviceScene();
