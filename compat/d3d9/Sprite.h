// The sprite batch: textured rectangles queued between Begin and End and drawn through a transform.
#pragma once

#include <vector>

#include "compat/d3d9/D3D9Types.h"
#include "compat/d3d9/Device.h"
#include "compat/d3d9/RefCounted.h"
#include "compat/d3d9/Texture.h"

namespace compat::d3dx {

using d3d9::HRESULT;

enum SpriteFlags : uint32_t { kSpriteAlphaBlend = 0x10 };

class Sprite final : public d3d9::RefCounted {
 public:
  HRESULT Begin(uint32_t flags);
  // A point p of a sprite lands at p * transform; the position given to Draw
  // is part of p, so a scale moves sprites as well as growing them.
  HRESULT SetTransform(const d3d9::Matrix* transform);
  HRESULT GetTransform(d3d9::Matrix* transform) const;
  // source null: the whole texture; centre null: the top-left corner;
  // position null: the origin. The texel colour is multiplied by color.
  HRESULT Draw(d3d9::Texture* texture, const d3d9::Rect* source, const d3d9::Vector3* centre,
               const d3d9::Vector3* position, d3d9::Color color);
  HRESULT Flush();
  HRESULT End();
  HRESULT OnLostDevice() { return d3d9::kOk; }
  HRESULT OnResetDevice() { return d3d9::kOk; }
  bool IsBegun() const { return begun_; }
  d3d9::Device* GetDevice() const { return device_; }

 private:
  friend HRESULT CreateSprite(d3d9::Device* device, Sprite** sprite);
  explicit Sprite(d3d9::Device* device);
  ~Sprite() override;

  struct Queued {
    d3d9::Texture* texture;  // one reference held until drawn
    d3d9::ScreenVertex corners[4];
  };

  d3d9::Device* device_;
  d3d9::Matrix transform_;
  uint32_t flags_ = 0;
  bool begun_ = false;
  std::vector<Queued> queue_;
};

HRESULT CreateSprite(d3d9::Device* device, Sprite** sprite);

}  // namespace compat::d3dx
