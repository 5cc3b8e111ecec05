// SpriteObject: the sprite record of world objects and the helpers that draw it with a shadow, mirroring, rotation and outline.
#pragma once

#include <cstdint>

#include "runtime/draw/DrawPacket.h"
#include "runtime/util/Geometry.h"

class CDrawMgr;

// Owners keep their own fields beside it and may use flag bits 5-7.
struct SpriteObject {
  // Replaces the whole default drawing; true when a packet was entered.
  using DrawCallback = bool (*)(CDrawMgr* manager, SpriteObject* sprite, DrawPacket* packet, DrawPacket* shadow);

  enum Flags : uint8_t {
    kOutline = 2,
    kRotateOffset = 4,  // turn the offset with the direction, so the sprite spins about its centre
    kMirrorX = 8,
    kMirrorY = 16,
  };

  float x = 0.0f;  // ground position
  float y = 0.0f;
  TexRect src;
  Vec2 offset;  // top-left corner relative to the position, before rotation
  Vec2 direction{1.0f, 0.0f};  // unit vector of the rotation
  int32_t textureId = DrawPacket::kNoTexture;
  float scale = 1.0f;
  float z = 0.0f;  // small depth bias
  float height = 0.0f;  // above the ground, in pixels
  float shadowScale = 1.0f;
  DrawCallback drawCallback = nullptr;
  int32_t visible = 0;
  uint8_t flags = 0;
  int16_t srcShiftU = 0;  // the animation frame's cell
  int16_t srcShiftV = 0;

  // Ground position and depth of the sprite into the packet (no lift).
  static void SetPacketPos(const SpriteObject* sprite, DrawPacket* packet);
  // Texture, shifted source, offset, and a size of one pixel per texel.
  static void SetPacketRect(DrawPacket* packet, const SpriteObject* sprite);
  // Rotation from the direction, in (-pi, pi); with rotateOffset the offset is
  // turned too, so that a turn about the centre keeps the sprite anchored.
  static void SetPacketRotation(const Vec2& offset, const Vec2& direction, DrawPacket* packet, const TexRect& rect,
                                bool rotateOffset);
  // The callback when set; else, when visible, the shadow (if given) then the
  // sprite (if given, behind its outline when flagged). The caller's packets
  // carry kind, layer and blend and are kept from frame to frame. The sprite's
  // entry result, or the shadow's when no sprite packet is given.
  static bool Draw(DrawPacket* shadow, CDrawMgr* manager, SpriteObject* sprite, DrawPacket* packet);
};
