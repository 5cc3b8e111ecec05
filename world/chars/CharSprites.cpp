// Sprite-sheet lookups the character classes share.
#include "world/chars/CharSprites.h"

#include "platform/graphics/CWin32Graphics.h"
#include "platform/graphics/GraphicsFunctions.h"
#include "runtime/draw/CDrawTex.h"
#include "world/effect/EffectPool.h"

// Helps the character classes find a sheet cell by name, measure a texture and spawn an effect.
// Without a graphics object, the lookup falls back to the slot's first sub-texture.
int32_t SheetCellId(int slot, const char *name) {
  CWin32Graphics *graphics = CWin32Graphics::Instance();
  return graphics != nullptr ? graphics->GetCatId(slot, name) : MakeSubTextureId(slot, 0);
}

TexRect TextureRect(int32_t textureId) {
  compat::d3d9::SurfaceDesc desc{};
  if (!GetTextureDesc(textureId, &desc)) return {};
  return {0.0f, 0.0f, static_cast<float>(desc.width), static_cast<float>(desc.height)};
}

void SpawnCharEffect(int type, float x, float y, float depth, const CDrawTex *sprite) {
  constexpr int kCharacterLayer = 2;
  if (type <= 0) return;
  // The sprite's own layer is used so that the effect lands on the same layer as its character.
  const int layer = sprite != nullptr ? sprite->packet.layer : kCharacterLayer;
  EffectEntry(1, layer, x, y, depth, type, EffectDrawGroup(), 0.0f, 0.0f);
}
