// Matching a triangle pair to a blittable rectangle: corners, shared diagonal, colour and one-to-one texels.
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

}  // namespace

std::optional<BlitRect> MatchBlitRect(const FlatVertex* vertices, int vertexCount, const int* indices, int indexCount,
                                      int textureWidth, int textureHeight) {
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
  float left = first.x, right = first.x, top = first.y, bottom = first.y;
  for (int i = 1; i < 6; ++i) {
    const FlatVertex& v = vertices[indices[i]];
    left = std::fmin(left, v.x);
    right = std::fmax(right, v.x);
    top = std::fmin(top, v.y);
    bottom = std::fmax(bottom, v.y);
  }
  const FlatVertex& d0 = vertices[diagonal[0]];
  const FlatVertex& d1 = vertices[diagonal[1]];
  if (d0.x == d1.x || d0.y == d1.y) {
    return std::nullopt;
  }
  // Every corner once, one colour, and texture coordinates that follow the
  // rectangle's edges: u by column, v by row, growing rightwards and down.
  float leftU = 0, rightU = 0, topV = 0, bottomV = 0;
  bool seen[4] = {};
  for (int i = 0; i < 6; ++i) {
    const FlatVertex& v = vertices[indices[i]];
    const bool atLeft = v.x == left;
    const bool atTop = v.y == top;
    if ((!atLeft && v.x != right) || (!atTop && v.y != bottom) || v.color != first.color) {
      return std::nullopt;
    }
    const int corner = (atLeft ? 0 : 1) + (atTop ? 0 : 2);
    (atLeft ? leftU : rightU) = v.u;
    (atTop ? topV : bottomV) = v.v;
    seen[corner] = true;
  }
  for (int i = 0; i < 6; ++i) {
    const FlatVertex& v = vertices[indices[i]];
    if (v.u != (v.x == left ? leftU : rightU) || v.v != (v.y == top ? topV : bottomV)) {
      return std::nullopt;
    }
  }
  if (!(seen[0] && seen[1] && seen[2] && seen[3])) {
    return std::nullopt;
  }
  BlitRect rect;
  int rightPixel = 0;
  int bottomPixel = 0;
  if (!Whole(left, kPixelSlack, rect.x) || !Whole(top, kPixelSlack, rect.y) ||
      !Whole(right, kPixelSlack, rightPixel) || !Whole(bottom, kPixelSlack, bottomPixel)) {
    return std::nullopt;
  }
  rect.width = rightPixel - rect.x;
  rect.height = bottomPixel - rect.y;
  rect.color = first.color;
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

}  // namespace compat::d3d9
