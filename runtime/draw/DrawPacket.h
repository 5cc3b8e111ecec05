// DrawPacket: the self-contained request to draw one rectangle, and the helpers that fill packets for world sprites.
#pragma once

#include <cstdint>
#include <cstring>

#include "runtime/util/Geometry.h"

class CDrawMgr;

// A rectangle given by its corner and size (source rectangles in texels,
// destination rectangles relative to a position).
struct TexRect {
  float x = 0.0f;
  float y = 0.0f;
  float width = 0.0f;
  float height = 0.0f;
};

struct DrawPacket {
  // What the quad list is told for each kind; the outline kinds get black
  // copies of themselves behind them when they are entered.
  enum Kind : uint8_t {
    kWorldSprite = 0,
    kDrawTexSprite = 1,  // every drawable's template; camera on
    kScreenSprite = 2,
    kScreenSpriteCopy = 3,  // also what screen outline copies become
    kScreenOutlined = 4,
    kWorldOutlined = 5,
    kBeam = 6,
    kWorldSpriteAlt = 7,  // drawn as kind 0
  };
  enum PivotMode : uint8_t {
    kPivotCentre = 0,
    kPivotFromPosition = 1,
    kPivotAbsolute = 2,
    kPivotCosSin = 3,  // pivot holds (cos, sin) about the centre; rotation ignored
  };
  enum Blend : uint8_t { kBlendAlpha = 0, kBlendOne = 1, kBlendAdd = 2 };

  static constexpr int32_t kNoTexture = -1;

  // The header: packed bytes, each byte its own unit. The layer sits in the high
  // nibble of its byte because some drawers rewrite only that nibble.
  uint8_t enabled : 1;
  uint8_t kind : 3;
  uint8_t spare0 : 4;
  uint8_t spare1 : 4;
  uint8_t layer : 4;
  uint8_t outline : 4;
  uint8_t pivotMode : 2;
  uint8_t blend : 2;
  uint8_t classic : 1;
  uint8_t spare2 : 7;
  uint8_t spare3;
  uint8_t pad[3];

  uint32_t sortKey;
  int32_t textureId;
  float x, y;
  float depth;
  float pivotX, pivotY;
  float offsetX, offsetY;
  float width, height;
  float srcU, srcV, srcW, srcH;
  float scaleX, scaleY;
  float rotation;
  // Top-left, top-right, bottom-left, bottom-right, ARGB.
  uint32_t colour[4];

  // Fills every field: enabled, the kind (kept to 3 bits) and layer, no outline,
  // centre pivot at (0, 0), normal blending.
  static void Setup(DrawPacket* packet, int kind, int layer, int32_t textureId, float x, float y, float depth,
                    float offsetX, float offsetY, float width, float height, float srcU, float srcV, float srcW,
                    float srcH, float scaleX, float scaleY, float rotation, uint32_t colourTL, uint32_t colourTR,
                    uint32_t colourBL, uint32_t colourBR);
  static void Copy(DrawPacket* destination, const DrawPacket* source) {
    if (destination != source) std::memcpy(static_cast<void*>(destination), source, sizeof(DrawPacket));
  }

  // Ground position to screen: the sprite is lifted by half its lift and its
  // height; depth grows with height, ground y, x and a small bias, so that things
  // lower on the screen draw over things above them.
  static void SetGroundPos(DrawPacket* packet, float x, float y, float lift, float height, float z);
  // The shadow ellipse under a sprite of that width, shrinking as it rises
  // (mirrored above 500 pixels). Position, depth, layer and kind are the caller's.
  static void SetShadow(DrawPacket* packet, float width, float height, float scale);
  // Offset that keeps a rectangle anchored at the position when it is turned by
  // angle about its centre.
  static void SetPivotOffset(const Vec2& offset, const TexRect& rect, DrawPacket* packet, float angle);
  // The same with the turn given by its cosine and sine.
  static void SetPivotOffsetCosSin(const Vec2& offset, const TexRect& rect, DrawPacket* packet, float cosine,
                                   float sine);
  // Offset and size from (left, top, right, bottom), position lifted by height,
  // depth by the ground rule; then entered.
  static bool EntryRect(const RectF& rect, DrawPacket* packet, const Vec2& point, CDrawMgr* manager, float height);

  void SetColour(uint32_t argb) { colour[0] = colour[1] = colour[2] = colour[3] = argb; }
  void SetSrc(const TexRect& r) { srcU = r.x, srcV = r.y, srcW = r.width, srcH = r.height; }
  void SetDest(const TexRect& r) { offsetX = r.x, offsetY = r.y, width = r.width, height = r.height; }
};
static_assert(sizeof(DrawPacket) == 96, "draw packets are 96 bytes");

// Enters eight black copies of the packet a hair behind it, one or half a texel
// out in each direction; the caller enters the packet itself afterwards.
void EntryPacketOutline(CDrawMgr* manager, const DrawPacket* packet);

// Touching edges overlap.
inline bool RectsOverlap(float left1, float top1, float right1, float bottom1, float left2, float top2, float right2,
                         float bottom2) {
  return RectsIntersect(left1, top1, right1, bottom1, left2, top2, right2, bottom2);
}
