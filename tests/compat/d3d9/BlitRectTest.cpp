// Which triangle pairs may be blitted as rectangles, texel for texel or stretched, and which must stay triangles.
#include "compat/d3d9/BlitRect.h"

#include <gtest/gtest.h>

namespace {

using compat::d3d9::BlitRect;
using compat::d3d9::FlatVertex;
using compat::d3d9::MatchBlitRect;
using compat::d3d9::MatchStretchRect;
using compat::d3d9::StretchRect;

constexpr int kStrip[6] = {0, 1, 2, 1, 2, 3};  // a two-triangle strip as the device indexes it
constexpr int kTextureSide = 64;

// A quad as the quad list lays it out: near corner, down, across, far corner;
// texture coordinates in texels, turned into fractions of the texture.
struct Corners {
  float x, y, w, h;
  float u0, v0, u1, v1;
  uint32_t colors[4] = {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF};
};

struct QuadVertices {
  FlatVertex v[4];
};

QuadVertices VerticesOf(const Corners& c, int textureSide) {
  const float s = textureSide > 0 ? float(textureSide) : 1.0f;
  return {{
      {c.x, c.y, c.colors[0], c.u0 / s, c.v0 / s},
      {c.x, c.y + c.h, c.colors[1], c.u0 / s, c.v1 / s},
      {c.x + c.w, c.y, c.colors[2], c.u1 / s, c.v0 / s},
      {c.x + c.w, c.y + c.h, c.colors[3], c.u1 / s, c.v1 / s},
  }};
}

std::optional<BlitRect> Match(const Corners& c, const int* indices = kStrip, int indexCount = 6,
                              int textureSide = kTextureSide) {
  const QuadVertices quad = VerticesOf(c, textureSide);
  return MatchBlitRect(quad.v, 4, indices, indexCount, textureSide, textureSide);
}

std::optional<StretchRect> Stretch(const Corners& c, int textureSide = kTextureSide) {
  const QuadVertices quad = VerticesOf(c, textureSide);
  return MatchStretchRect(quad.v, 4, kStrip, 6, textureSide, textureSide);
}

TEST(BlitRect, AQuadDrawnTexelForTexelOnWholePixelsIsARectangle) {
  Corners quad{100, 40, 32, 16, 8.01f, 16.01f, 40, 32};  // the quad list's near-edge bias
  quad.colors[0] = quad.colors[1] = quad.colors[2] = quad.colors[3] = 0x80C08040;
  const auto rect = Match(quad);
  ASSERT_TRUE(rect.has_value());
  EXPECT_EQ(rect->x, 100);
  EXPECT_EQ(rect->y, 40);
  EXPECT_EQ(rect->width, 32);
  EXPECT_EQ(rect->height, 16);
  EXPECT_EQ(rect->sourceX, 8);
  EXPECT_EQ(rect->sourceY, 16);
  EXPECT_EQ(rect->color, 0x80C08040u);

  // The same corners listed the other way round, as two separate triangles.
  const int listed[6] = {3, 2, 1, 0, 1, 2};
  EXPECT_TRUE(Match(quad, listed).has_value());
}

TEST(BlitRect, AnUntexturedQuadIsAFill) {
  const auto rect = Match({-8, 700, 1296, 30, 0, 0, 0, 0}, kStrip, 6, 0);
  ASSERT_TRUE(rect.has_value());
  EXPECT_EQ(rect->x, -8);
  EXPECT_EQ(rect->width, 1296);
}

TEST(BlitRect, QuadsABlitWouldDrawDifferentlyStayTriangles) {
  struct Case {
    const char* name;
    Corners quad;
  };
  Corners shaded{0, 0, 16, 16, 0, 0, 16, 16};
  shaded.colors[3] = 0xFF000000;
  const Case cases[] = {
      {"scaled up", {0, 0, 32, 32, 0, 0, 16, 16}},
      {"mirrored", {0, 0, 16, 16, 16, 0, 0, 16}},
      {"flipped", {0, 0, 16, 16, 0, 16, 16, 0}},
      {"half a pixel off", {0.5f, 0, 16, 16, 0, 0, 16, 16}},
      {"half a texel off", {0, 0, 16, 16, 0.5f, 0, 16.5f, 16}},
      {"past the texture's edge", {0, 0, 16, 16, 56, 0, 72, 16}},
      {"shaded corners", shaded},
      {"no area", {0, 0, 0, 16, 0, 0, 0, 16}},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(Match(c.quad).has_value()) << c.name;
  }
}

TEST(BlitRect, AnythingButTwoTrianglesMeetingOnADiagonalStaysTriangles) {
  const Corners quad{0, 0, 16, 16, 0, 0, 16, 16};
  const int culledHalf[3] = {0, 1, 2};
  const int sameTriangleTwice[6] = {0, 1, 2, 0, 1, 2};
  const int sharedEdge[6] = {0, 1, 2, 0, 1, 3};  // meets on the left edge, not the diagonal
  const int outOfRange[6] = {0, 1, 2, 1, 2, 4};
  EXPECT_FALSE(Match(quad, culledHalf, 3).has_value());
  EXPECT_FALSE(Match(quad, sameTriangleTwice).has_value());
  EXPECT_FALSE(Match(quad, sharedEdge).has_value());
  EXPECT_FALSE(Match(quad, outOfRange).has_value());

  // A quad turned on its side is no rectangle of the screen.
  const FlatVertex turned[4] = {
      {8, 0, 0xFFFFFFFF, 0, 0}, {0, 8, 0xFFFFFFFF, 0, 1}, {16, 8, 0xFFFFFFFF, 1, 0}, {8, 16, 0xFFFFFFFF, 1, 1}};
  EXPECT_FALSE(MatchBlitRect(turned, 4, kStrip, 6, kTextureSide, kTextureSide).has_value());
}

// A picture magnified over a target far larger than the screen (the world
// map's 2,048-pixel square from a 64-texel picture here) is one scaled blit.
TEST(BlitRect, AQuadStretchingWholeTexelsIsAScaledBlit) {
  const auto rect = Stretch({-300.5f, -12, 2048, 2048, 0, 0, 64, 64});
  ASSERT_TRUE(rect.has_value());
  EXPECT_EQ(rect->x, -300.5f);
  EXPECT_EQ(rect->y, -12.0f);
  EXPECT_EQ(rect->width, 2048.0f);
  EXPECT_EQ(rect->height, 2048.0f);
  EXPECT_EQ(rect->sourceX, 0);
  EXPECT_EQ(rect->sourceWidth, 64);
  EXPECT_EQ(rect->sourceHeight, 64);
  const auto part = Stretch({0, 0, 100, 40, 8.01f, 16, 18, 20});
  ASSERT_TRUE(part.has_value());
  EXPECT_EQ(part->sourceX, 8);
  EXPECT_EQ(part->sourceY, 16);
  EXPECT_EQ(part->sourceWidth, 10);
  EXPECT_EQ(part->sourceHeight, 4);

  Corners shaded{0, 0, 32, 32, 0, 0, 16, 16};
  shaded.colors[3] = 0xFF000000;
  const Corners refused[] = {
      {0, 0, 32, 32, 16, 0, 0, 16},      // mirrored
      {0, 0, 32, 32, 0, 0.5f, 16, 16},   // half a texel in
      {0, 0, 32, 32, 0, 0, 72, 16},      // past the texture's edge
      {0, 0, 32, 32, -8, 0, 16, 16},     // before it (wrapping)
      shaded,
  };
  for (const Corners& quad : refused) EXPECT_FALSE(Stretch(quad).has_value()) << quad.u0 << " " << quad.v0;
  EXPECT_FALSE(Stretch({0, 0, 32, 32, 0, 0, 16, 16}, 0).has_value()) << "a fill has no texels";
}

}  // namespace
