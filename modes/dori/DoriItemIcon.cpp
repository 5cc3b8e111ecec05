// Drawing one cell of the item sheet.
#include "modes/dori/DoriItemIcon.h"

#include "platform/graphics/GraphicsFunctions.h"
#include "runtime/services/ServiceWrappers.h"

// Turns the item id into a source cell on the sheet and draws that cell scaled to the wanted size.
bool DrawDoriItemIcon(int32_t itemId, float x, float y, float depth, float size, uint32_t colour, int layer) {
  if (itemId < 0) return false;
  compat::d3d9::SurfaceDesc desc{};
  if (!GetTextureDesc(kDoriItemIconTexture, &desc)) return false;
  // Id 35 is column 3, row 2, so its cell starts at (192, 128).
  const float u = static_cast<float>(itemId % 16) * kDoriItemIconCell;
  const float v = static_cast<float>(itemId / 16) * kDoriItemIconCell;
  // Testing the far edges also refuses a cell that is cut off.
  if (u + kDoriItemIconCell > static_cast<float>(desc.width) || v + kDoriItemIconCell > static_cast<float>(desc.height)) {
    return false;
  }
  return DrawSprite(layer, kDoriItemIconTexture, x, y, depth, 0.0f, 0.0f, size, size, u, v, kDoriItemIconCell,
                    kDoriItemIconCell, colour, 0);
}
