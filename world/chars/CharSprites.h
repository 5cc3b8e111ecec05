// Sprite-sheet lookups the character classes share: a named cell of a texture
// slot and a texture's size.
#pragma once

#include <cstdint>

#include "runtime/draw/DrawPacket.h"

class CDrawTex;

// The sub-texture of the slot with that name; a name the slot does not hold
// gives its first sub-texture.
int32_t SheetCellId(int slot, const char* name);

// (0, 0, width, height) of the texture; all 0 when it does not exist.
TexRect TextureRect(int32_t textureId);

// An effect of the pool at a world position, on the layer of the character's
// sprite (2 without one) and in the running scene's draw group. Types 0 and
// below name no effect (-1 is the tables' "none") and spawn nothing.
void SpawnCharEffect(int type, float x, float y, float depth, const CDrawTex* sprite);
