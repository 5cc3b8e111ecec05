// Recognises two triangles that cover an axis-aligned rectangle texel for texel, which a software renderer can blit.
#pragma once

#include <optional>

#include "compat/d3d9/RenderBackend.h"

namespace compat::d3d9 {

// A rectangle of whole pixels in one colour, drawn from the texel rectangle
// of the same size at (sourceX, sourceY) when textured.
struct BlitRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  int sourceX = 0;
  int sourceY = 0;
  Color color = 0;
};

// The rectangle the triangles cover, when they are exactly two, meet on a
// diagonal, lie on whole pixels, carry one colour and (textured: texture size
// given) sample each texel once, unmirrored, where point sampling at pixel
// centres would. Anything else draws as triangles.
std::optional<BlitRect> MatchBlitRect(const FlatVertex* vertices, int vertexCount, const int* indices, int indexCount,
                                      int textureWidth, int textureHeight);

}  // namespace compat::d3d9
