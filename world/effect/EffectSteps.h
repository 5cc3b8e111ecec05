// EffectSteps: the placement, colour and spawning steps that every effect script is written with.
#pragma once

#include "compat/win32/Random.h"
#include "runtime/draw/DrawPacket.h"
#include "world/effect/EffectPool.h"
#include "world/effect/EffectSlot.h"

namespace effect_steps {

// Set-up runs once: true on the first run, marking the slot started.
inline bool FirstRun(EffectSlot& s) {
  if (s.started != 0) return false;
  s.started = 1;
  return true;
}

inline int Rand() { return compat::rand(); }
// A random angle in tenths of a radian, 0 to 35.9.
inline float RandomAngle() { return static_cast<float>(Rand() % 360) * 0.1f; }
inline bool HighDefinition() { return EffectIsHighDefinition(); }
inline bool Classic() { return !EffectIsHighDefinition(); }

// Ends the effect: the slot is free again and nothing more is laid out.
inline void End(EffectSlot& s) { s.Reset(); }

inline int OwnLayer(EffectSlot& s) { return s.Packet().layer; }

// A spawn with the spawner's group; the index taken or -1.
inline int Spawn(const EffectSlot& s, int world, int layer, float x, float y, float z, int type, float p1,
                 float p2) {
  return EffectEntry(world, layer, x, y, z, type, s.group, p1, p2);
}
// A spawn at the spawner's own position and depth.
inline int SpawnHere(EffectSlot& s, int world, int layer, int type, float p1, float p2) {
  return Spawn(s, world, layer, s.x, s.y, s.z, type, p1, p2);
}

inline void SetCell(EffectSlot& s, float u, float v, float w, float h) {
  s.srcU = u, s.srcV = v, s.srcW = w, s.srcH = h;
}
inline void SetScale(EffectSlot& s, float scale) { s.scaleX = s.scaleY = scale; }
inline void SetColour(EffectSlot& s, int r, int g, int b) { s.red = r, s.green = g, s.blue = b; }

inline void Centred(EffectSlot& s) {
  s.PlaceSpriteCentred();
  s.SetSpriteRectFull();
}
inline void TopCentred(EffectSlot& s) {
  s.PlaceSpriteCentredX();
  s.SetSpriteRectFull();
}
inline void Offset(EffectSlot& s) {
  s.PlaceSpriteAt(0.0f, 0.0f);
  s.SetSpriteRectCentred();
}
inline void Sheet(EffectSlot& s, int texture) { s.SetTexture(texture, 1.0f); }
inline void Strip(EffectSlot& s, int texture, float column) { s.SetTextureOffset(texture, column + s.srcU, 1.0f); }
inline void Turned(EffectSlot& s) { s.Packet().rotation = s.angle; }
inline void PlainFinish(EffectSlot& s) { s.ApplyColor(DrawPacket::kBlendAlpha); }
inline void OpaqueFinish(EffectSlot& s) { s.ApplyColorAlpha(255, DrawPacket::kBlendAlpha); }
// Glowing effects fade through alpha with additive blending in the
// high-definition look, and through their colour (see Dimmed) in the classic one.
inline void GlowFinish(EffectSlot& s) {
  if (Classic()) {
    s.ApplyColorAlpha(0, DrawPacket::kBlendOne);
  } else {
    s.ApplyColor(DrawPacket::kBlendAdd);
  }
}
inline void Dimmed(EffectSlot& s) {
  if (Classic()) s.red = s.green = s.blue = s.alpha;
}

// Lowers a value by step, never below 0.
inline void FadeDown(int32_t& value, int step) { value = value - step < 0 ? 0 : value - step; }

}  // namespace effect_steps
