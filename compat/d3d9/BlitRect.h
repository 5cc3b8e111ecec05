// Recognises two triangles that cover an axis-aligned rectangle, texel for texel or stretched from whole texels, which a software renderer can blit.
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

// A textured rectangle that shows whole texels at any size and position:
// where it lies on the target and the texel rectangle it shows.
struct StretchRect {
  float x = 0;
  float y = 0;
  float width = 0;
  float height = 0;
  int sourceX = 0;
  int sourceY = 0;
  int sourceWidth = 0;
  int sourceHeight = 0;
  Color color = 0;
};

// The rectangle the triangles cover and the texels they show, when they are
// exactly two, meet on a diagonal, carry one colour and map the rectangle's
// edges, unmirrored, onto whole texels inside the texture. Anything else
// draws as triangles.
std::optional<StretchRect> MatchStretchRect(const FlatVertex* vertices, int vertexCount, const int* indices,
                                            int indexCount, int textureWidth, int textureHeight);

}  // namespace compat::d3d9
