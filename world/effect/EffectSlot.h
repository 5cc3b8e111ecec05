// EffectSlot: one slot of the effect pool, its per-type state and the layout helpers the effect scripts share.
#pragma once

#include <cstdint>

#include "runtime/draw/DrawPacket.h"

class CDrawTex;

// Positions are in the current layout's pixels; the scripts' lengths and sheet
// cells are authored for the small 480 x 270 layout and converted here.
struct EffectSlot {
  // Small-layout lengths become large-layout pixels by dividing by this.
  static constexpr float kLargeRatio = 0.375f;

  int32_t type = 0;
  uint8_t active = 0;
  uint8_t started = 0;
  float x = 0.0f, y = 0.0f;
  float vx = 0.0f, vy = 0.0f;
  float extra = 0.0f;
  float z = 0.0f;
  float scaleX = 1.0f, scaleY = 1.0f;
  int32_t counter = 0;
  int32_t phase = 0;
  float angle = 0.0f;
  float srcU = 0.0f, srcV = 0.0f, srcW = 0.0f, srcH = 0.0f;
  int32_t alpha = 255, red = 255, green = 255, blue = 255;
  float p1 = 0.0f, p2 = 0.0f;
  uint8_t tiled = 0;
  uint8_t world = 0;
  int32_t texture = 70;
  int32_t group = 0;
  // The pooled drawable; null until the pool's drawables are made, in which
  // case the slot lays out a packet of its own that is never drawn.
  CDrawTex* sprite = nullptr;

  // The sprite's template (or the stand-in packet while there is no sprite).
  DrawPacket& Packet();

  // Back to the free state; velocity, extra, p1, p2, tiled, world and group are
  // left for the next spawn to set.
  void Reset();
  // Every field but the sprite.
  void CopyFrom(const EffectSlot& other);

  // Drawn size: the cell times the scale, doubled in the large layout.
  int GetDrawWidth() const;
  int GetDrawHeight() const;
  // Adds step; true once the target is reached in the step's direction (never for 0).
  bool StepParam(int target, int step);
  bool StepAlpha(int target, int step);
  // Small-layout lengths; the depth is set to 0 by SetPosition and moved by MoveBy.
  void SetPosition(float newX, float newY);
  void MoveBy(float dx, float dy, float dz = 0.0f);

  void PlaceSpriteCentred();
  void PlaceSpriteCentredX();
  void PlaceSpriteAt(float spriteX, float spriteY);
  void SetSpriteRectCentred();
  void SetSpriteRectFull();
  void SetSpriteRectOffset(float ox, float oy);
  // The cell times k (k doubled in the large layout) as the source.
  void SetTexture(int32_t textureId, float k);
  void SetTextureOffset(int32_t textureId, float u, float k);
  // All four corners from alpha and the colour, each held to 0-255.
  void ApplyColor(int blend);
  void ApplyColorAlpha(int alphaValue, int blend);

 private:
  DrawPacket detached_{};
};

// True while the pool lays out for the small layout (read from the runtime's flag).
bool EffectSmallLayout();
// n small-layout pixels in the current layout.
float EffectPx(float n);
// a in the small layout, b in the large one.
float EffectPair(float a, float b);
