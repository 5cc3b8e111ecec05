// Textures and their top-level surfaces: sizes, lockable pixels of managed textures, render targets.
#pragma once

#include <cstdint>
#include <vector>

#include "compat/d3d9/D3D9Types.h"
#include "compat/d3d9/RefCounted.h"
#include "compat/d3d9/RenderBackend.h"

namespace compat::d3d9 {

class Device;
class Texture;

// The top level of a texture, or the device's back buffer. Its references
// are those of the texture that holds it: holding a surface keeps the
// texture alive.
class Surface {
 public:
  uint32_t AddRef();
  uint32_t Release();
  HRESULT GetDesc(SurfaceDesc* desc) const;
  Texture* Container() const { return container_; }

 private:
  friend class Texture;
  explicit Surface(Texture* container) : container_(container) {}
  Texture* container_;
};

class Texture final : public RefCounted {
 public:
  HRESULT GetLevelDesc(uint32_t level, SurfaceDesc* desc) const;
  // Only level 0 exists: the stand-in keeps no mip chain, since every
  // picture of the game is drawn with point sampling and no mip filter.
  uint32_t GetLevelCount() const { return 1; }
  HRESULT GetSurfaceLevel(uint32_t level, Surface** surface);
  // Managed and system-memory textures only; pixels are 32-bit ARGB, pitch = width x 4.
  HRESULT LockRect(uint32_t level, LockedRect* locked, const Rect* rect, uint32_t flags);
  HRESULT UnlockRect(uint32_t level);

  const SurfaceDesc& Desc() const { return desc_; }
  bool IsRenderTarget() const { return (desc_.usage & kUsageRenderTarget) != 0; }
  // The pixels a managed texture keeps in memory (empty for render targets).
  const std::vector<uint32_t>& Pixels() const { return pixels_; }

 private:
  friend class Device;
  // pixels: level 0 as width x height words, taken over; empty for a cleared store.
  Texture(Device* device, const SurfaceDesc& desc, BackendTexture handle, bool holdsDevice,
          std::vector<uint32_t>&& pixels);
  ~Texture() override;
  // Hands the pixels in memory to the renderer.
  void Upload();

  Device* device_;
  SurfaceDesc desc_;
  BackendTexture handle_;
  bool holdsDevice_;  // the back buffer does not, or the device could never go
  bool locked_ = false;
  bool lockedReadOnly_ = false;
  std::vector<uint32_t> pixels_;
  Surface surface_{this};
};

}  // namespace compat::d3d9
