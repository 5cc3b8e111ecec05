// Sprite-sheet lookups the character classes share.
#include "world/chars/CharSprites.h"

#include "platform/graphics/CWin32Graphics.h"
#include "platform/graphics/GraphicsFunctions.h"

int32_t SheetCellId(int slot, const char *name) {
  CWin32Graphics *graphics = CWin32Graphics::Instance();
  return graphics != nullptr ? graphics->GetCatId(slot, name) : MakeSubTextureId(slot, 0);
}

TexRect TextureRect(int32_t textureId) {
  compat::d3d9::SurfaceDesc desc{};
  if (!GetTextureDesc(textureId, &desc)) return {};
  return {0.0f, 0.0f, static_cast<float>(desc.width), static_cast<float>(desc.height)};
}
