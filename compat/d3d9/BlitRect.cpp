// Matching a triangle pair to a blittable rectangle: corners, shared diagonal, colour, and one-to-one or stretched whole texels.
#include "compat/d3d9/BlitRect.h"

#include <cmath>

namespace compat::d3d9 {
namespace {

// Positions this close to a whole pixel rasterise as if they were on it.
constexpr float kPixelSlack = 1.0f / 1024;
// Texel starts this close to a whole texel sample the same texels at pixel
// centres; the quad list's near-edge bias of a hundredth of a texel is inside.
constexpr float kTexelSlack = 0.05f;

bool Whole(float value, float slack, int& out) {
  const float rounded = std::round(value);
  if (!(std::fabs(value - rounded) <= slack) || std::fabs(rounded) > 1.0e6f) {
    return false;
  }
  out = int(rounded);
  return true;
}

// The corners, texture edges and colour of two triangles that cover an
// axis-aligned rectangle, with texture coordinates that follow its edges.
struct Quad {
  float left = 0, right = 0, top = 0, bottom = 0;
  float leftU = 0, rightU = 0, topV = 0, bottomV = 0;
  Color color = 0;
};

std::optional<Quad> MatchQuad(const FlatVertex* vertices, int vertexCount, const int* indices, int indexCount) {
  if (indexCount != 6 || vertexCount < 4) {
    return std::nullopt;
  }
  for (int i = 0; i < 6; ++i) {
    if (indices[i] < 0 || indices[i] >= vertexCount) {
      return std::nullopt;
    }
  }
  // The second triangle shares two corners with the first: the diagonal.
  int shared = 0;
  int diagonal[2] = {-1, -1};
  for (int i = 0; i < 3; ++i) {
    for (int j = 3; j < 6; ++j) {
      if (indices[i] == indices[j] && shared < 2) {
        diagonal[shared++] = indices[i];
      }
    }
  }
  if (shared != 2 || diagonal[0] == diagonal[1]) {
    return std::nullopt;
  }
  const FlatVertex& first = vertices[indices[0]];
  Quad quad;
  quad.left = quad.right = first.x;
  quad.top = quad.bottom = first.y;
  quad.color = first.color;
  for (int i = 1; i < 6; ++i) {
    const FlatVertex& v = vertices[indices[i]];
    quad.left = std::fmin(quad.left, v.x);
    quad.right = std::fmax(quad.right, v.x);
    quad.top = std::fmin(quad.top, v.y);
    quad.bottom = std::fmax(quad.bottom, v.y);
  }
  const FlatVertex& d0 = vertices[diagonal[0]];
  const FlatVertex& d1 = vertices[diagonal[1]];
  if (d0.x == d1.x || d0.y == d1.y) {
    return std::nullopt;
  }
  // Every corner once, one colour, and texture coordinates that follow the
  // rectangle's edges: u by column, v by row.
  bool seen[4] = {};
  for (int i = 0; i < 6; ++i) {
    const FlatVertex& v = vertices[indices[i]];
    const bool atLeft = v.x == quad.left;
    const bool atTop = v.y == quad.top;
    if ((!atLeft && v.x != quad.right) || (!atTop && v.y != quad.bottom) || v.color != first.color) {
      return std::nullopt;
    }
    const int corner = (atLeft ? 0 : 1) + (atTop ? 0 : 2);
    (atLeft ? quad.leftU : quad.rightU) = v.u;
    (atTop ? quad.topV : quad.bottomV) = v.v;
    seen[corner] = true;
  }
  for (int i = 0; i < 6; ++i) {
    const FlatVertex& v = vertices[indices[i]];
    if (v.u != (v.x == quad.left ? quad.leftU : quad.rightU) || v.v != (v.y == quad.top ? quad.topV : quad.bottomV)) {
      return std::nullopt;
    }
  }
  if (!(seen[0] && seen[1] && seen[2] && seen[3])) {
    return std::nullopt;
  }
  return quad;
}

}  // namespace

std::optional<BlitRect> MatchBlitRect(const FlatVertex* vertices, int vertexCount, const int* indices, int indexCount,
                                      int textureWidth, int textureHeight) {
  const std::optional<Quad> quad = MatchQuad(vertices, vertexCount, indices, indexCount);
  if (!quad) {
    return std::nullopt;
  }
  const float left = quad->left, right = quad->right, top = quad->top, bottom = quad->bottom;
  const float leftU = quad->leftU, rightU = quad->rightU, topV = quad->topV, bottomV = quad->bottomV;
  BlitRect rect;
  int rightPixel = 0;
  int bottomPixel = 0;
  if (!Whole(left, kPixelSlack, rect.x) || !Whole(top, kPixelSlack, rect.y) ||
      !Whole(right, kPixelSlack, rightPixel) || !Whole(bottom, kPixelSlack, bottomPixel)) {
    return std::nullopt;
  }
  rect.width = rightPixel - rect.x;
  rect.height = bottomPixel - rect.y;
  rect.color = quad->color;
  if (rect.width <= 0 || rect.height <= 0) {
    return std::nullopt;
  }
  if (textureWidth > 0 && textureHeight > 0) {
    const float spanU = (rightU - leftU) * float(textureWidth);
    const float spanV = (bottomV - topV) * float(textureHeight);
    if (!(std::fabs(spanU - float(rect.width)) <= kTexelSlack) ||
        !(std::fabs(spanV - float(rect.height)) <= kTexelSlack) ||
        !Whole(leftU * float(textureWidth), kTexelSlack, rect.sourceX) ||
        !Whole(topV * float(textureHeight), kTexelSlack, rect.sourceY) || rect.sourceX < 0 || rect.sourceY < 0 ||
        rect.sourceX + rect.width > textureWidth || rect.sourceY + rect.height > textureHeight) {
      return std::nullopt;
    }
  }
  return rect;
}

std::optional<StretchRect> MatchStretchRect(const FlatVertex* vertices, int vertexCount, const int* indices,
                                            int indexCount, int textureWidth, int textureHeight) {
  if (textureWidth <= 0 || textureHeight <= 0) {
    return std::nullopt;
  }
  const std::optional<Quad> quad = MatchQuad(vertices, vertexCount, indices, indexCount);
  if (!quad) {
    return std::nullopt;
  }
  StretchRect rect;
  int sourceRight = 0;
  int sourceBottom = 0;
  if (!Whole(quad->leftU * float(textureWidth), kTexelSlack, rect.sourceX) ||
      !Whole(quad->topV * float(textureHeight), kTexelSlack, rect.sourceY) ||
      !Whole(quad->rightU * float(textureWidth), kTexelSlack, sourceRight) ||
      !Whole(quad->bottomV * float(textureHeight), kTexelSlack, sourceBottom)) {
    return std::nullopt;
  }
  rect.sourceWidth = sourceRight - rect.sourceX;
  rect.sourceHeight = sourceBottom - rect.sourceY;
  if (rect.sourceWidth <= 0 || rect.sourceHeight <= 0 || rect.sourceX < 0 || rect.sourceY < 0 ||
      sourceRight > textureWidth || sourceBottom > textureHeight) {
    return std::nullopt;
  }
  rect.x = quad->left;
  rect.y = quad->top;
  rect.width = quad->right - quad->left;
  rect.height = quad->bottom - quad->top;
  rect.color = quad->color;
  return rect;
}

}  // namespace compat::d3d9
