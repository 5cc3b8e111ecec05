// The effect slot's reset, stepping and sprite layout.
#include "world/effect/EffectSlot.h"

#include <algorithm>

#include "runtime/draw/CDrawTex.h"
#include "runtime/services/EffectLayoutFlag.h"

// Holds the arithmetic that effect scripts share: clearing a slot, stepping its counters, and
// turning its position, cell, scale and colour into a draw packet. Scripts change the slot's
// fields first and then call the placement, texture and colour helpers, which copy the results
// into whatever Packet returns. Conversions read the layout flag at each call, so one script
// serves both layouts.
bool EffectSmallLayout() { return EffectLayoutIsSmall(); }
// Dividing by 0.375 scales by 8/3, so 480 becomes 1280 and 270 becomes 720.
float EffectPx(float n) { return EffectSmallLayout() ? n : n / EffectSlot::kLargeRatio; }
float EffectPair(float a, float b) { return EffectSmallLayout() ? a : b; }

namespace {
float LayoutDouble() { return EffectSmallLayout() ? 1.0f : 2.0f; }
// Scripts let channels run below 0 or above 255; without the clamp such a value would spill into
// its neighbours when the colour is packed.
uint32_t Channel(int value) { return static_cast<uint32_t>(std::clamp(value, 0, 255)); }
}  // namespace

DrawPacket& EffectSlot::Packet() { return sprite != nullptr ? sprite->packet : detached_; }

void EffectSlot::Reset() {
  type = 0;
  active = 0;
  started = 0;
  x = y = z = 0.0f;
  counter = 0;
  phase = 0;
  angle = 0.0f;
  srcU = srcV = srcW = srcH = 0.0f;
  scaleX = scaleY = 1.0f;
  alpha = red = green = blue = 255;
  texture = 70;
  DrawPacket& p = Packet();
  p.x = p.y = p.depth = 0.0f;
  p.offsetX = p.offsetY = p.width = p.height = 0.0f;
  p.srcU = p.srcV = p.srcW = p.srcH = 0.0f;
  p.rotation = 0.0f;
  p.SetColour(0);
}

void EffectSlot::CopyFrom(const EffectSlot& other) {
  if (&other == this) return;
  CDrawTex* own = sprite;
  // The whole-struct copy overwrites the sprite pointer and the private packet, so both are saved
  // first; otherwise two slots would share one drawable.
  const DrawPacket keep = detached_;
  *this = other;
  sprite = own;
  detached_ = keep;
}

int EffectSlot::GetDrawWidth() const { return static_cast<int>(srcW * LayoutDouble() * scaleX); }
int EffectSlot::GetDrawHeight() const { return static_cast<int>(srcH * LayoutDouble() * scaleY); }

namespace {
// The value is not clamped at the target: 255 stepped by -10 towards 0 returns true with the value
// at -5.
bool Step(int32_t& value, int target, int step) {
  value += step;
  if (step > 0) return value >= target;
  if (step < 0) return value <= target;
  return false;
}
}  // namespace

bool EffectSlot::StepParam(int target, int step) { return Step(counter, target, step); }
bool EffectSlot::StepAlpha(int target, int step) { return Step(alpha, target, step); }

void EffectSlot::SetPosition(float newX, float newY) {
  x = EffectPx(newX);
  y = EffectPx(newY);
  z = 0.0f;
}

void EffectSlot::MoveBy(float dx, float dy, float dz) {
  x += EffectPx(dx);
  y += EffectPx(dy);
  z += dz;
}

void EffectSlot::PlaceSpriteCentred() {
  // The halves are whole numbers, so a width of 133 shifts the sprite left by 66.
  PlaceSpriteAt(x - static_cast<float>(GetDrawWidth() / 2), y - static_cast<float>(GetDrawHeight() / 2));
}

void EffectSlot::PlaceSpriteCentredX() { PlaceSpriteAt(x - static_cast<float>(GetDrawWidth() / 2), y); }

void EffectSlot::PlaceSpriteAt(float spriteX, float spriteY) {
  DrawPacket& p = Packet();
  p.x = spriteX;
  p.y = spriteY;
  p.depth = z;
}

void EffectSlot::SetSpriteRectCentred() {
  const int w = GetDrawWidth();
  const int h = GetDrawHeight();
  // Here the slot's position goes into the destination rectangle instead of the packet's x and y,
  // which is why the Offset step sets those to 0.
  SetSpriteRectOffset(static_cast<float>(w / 2), static_cast<float>(h / 2));
}

void EffectSlot::SetSpriteRectFull() {
  Packet().SetDest({0.0f, 0.0f, static_cast<float>(GetDrawWidth()), static_cast<float>(GetDrawHeight())});
}

void EffectSlot::SetSpriteRectOffset(float ox, float oy) {
  Packet().SetDest({x - ox, y - oy, static_cast<float>(GetDrawWidth()), static_cast<float>(GetDrawHeight())});
}

void EffectSlot::SetTexture(int32_t textureId, float k) { SetTextureOffset(textureId, srcU, k); }

void EffectSlot::SetTextureOffset(int32_t textureId, float u, float k) {
  texture = textureId;
  // The source rectangle doubles in the large layout: with k at 1, a cell at u 64 is read from
  // 128.
  const float scale = k * LayoutDouble();
  DrawPacket& p = Packet();
  p.textureId = textureId;
  p.SetSrc({u * scale, srcV * scale, srcW * scale, srcH * scale});
}

void EffectSlot::ApplyColor(int blend) { ApplyColorAlpha(alpha, blend); }

void EffectSlot::ApplyColorAlpha(int alphaValue, int blend) {
  DrawPacket& p = Packet();
  // Packed as alpha, red, green, blue from the top byte down: 255, 85, 85, 85 gives 0xFF555555.
  p.SetColour(Channel(alphaValue) << 24 | Channel(red) << 16 | Channel(green) << 8 | Channel(blue));
  p.blend = static_cast<uint8_t>(blend & 3);
}
