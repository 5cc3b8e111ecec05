// Textures of the graphics stand-in.
#include "compat/d3d9/Texture.h"

#include "compat/d3d9/Device.h"

namespace compat::d3d9 {

// Keeps a texture's level 0 in memory as 32-bit words and copies it to the renderer when a
// writable lock ends. The surface is a member of its texture and forwards its counting and
// description there, so both share one lifetime. LockRect hands out a pointer into the stored
// pixels, and UnlockRect must follow before the next lock is granted.
uint32_t Surface::AddRef() { return container_->AddRef(); }

uint32_t Surface::Release() { return container_->Release(); }

HRESULT Surface::GetDesc(SurfaceDesc* desc) const { return container_->GetLevelDesc(0, desc); }

Texture::Texture(Device* device, const SurfaceDesc& desc, BackendTexture handle, bool holdsDevice,
                 std::vector<uint32_t>&& pixels)
    : device_(device), desc_(desc), handle_(handle), holdsDevice_(holdsDevice) {
  if (!IsRenderTarget()) {
    if (pixels.size() == size_t(desc.width) * desc.height) {
      pixels_ = std::move(pixels);
    } else {
      // A store of the wrong size, the empty one included, is replaced by zeros, so a lock finds
      // width x height words.
      pixels_.assign(size_t(desc.width) * desc.height, 0);
    }
  }
  if (holdsDevice_) {
    device_->AddRef();
  }
}

Texture::~Texture() {
  device_->OnTextureDestroyed(this);
  device_->backend_->DestroyTexture(handle_);
  if (holdsDevice_) {
    // This comes last because it may drop the device's final reference, and the calls above still
    // go through the device.
    device_->Release();
  }
}

void Texture::Upload() { device_->backend_->UploadTexture(handle_, pixels_.data(), int(desc_.width * 4)); }

HRESULT Texture::GetLevelDesc(uint32_t level, SurfaceDesc* desc) const {
  if (level != 0 || desc == nullptr) {
    return kInvalidCall;
  }
  *desc = desc_;
  return kOk;
}

HRESULT Texture::GetSurfaceLevel(uint32_t level, Surface** surface) {
  if (level != 0 || surface == nullptr) {
    return kInvalidCall;
  }
  AddRef();
  *surface = &surface_;
  return kOk;
}

HRESULT Texture::LockRect(uint32_t level, LockedRect* locked, const Rect* rect, uint32_t flags) {
  if (level != 0 || locked == nullptr || IsRenderTarget() || locked_) {
    return kInvalidCall;
  }
  size_t offset = 0;
  if (rect != nullptr) {
    // Right and bottom are exclusive, and empty rectangles are refused. The sign tests come first
    // so that the casts below see no negative number.
    if (rect->left < 0 || rect->top < 0 || rect->left >= rect->right || rect->top >= rect->bottom ||
        uint32_t(rect->right) > desc_.width || uint32_t(rect->bottom) > desc_.height) {
      return kInvalidCall;
    }
    // Counted in pixels, not bytes: left 10, top 2 in a texture 512 wide gives 1034.
    offset = size_t(rect->top) * desc_.width + size_t(rect->left);
  }
  locked->pitch = int32_t(desc_.width * 4);
  locked->bits = pixels_.data() + offset;
  locked_ = true;
  lockedReadOnly_ = (flags & kLockReadOnly) != 0;
  return kOk;
}

HRESULT Texture::UnlockRect(uint32_t level) {
  if (level != 0 || !locked_) {
    return kInvalidCall;
  }
  locked_ = false;
  if (!lockedReadOnly_) {
    // The whole level is sent again, however small the locked rectangle was.
    Upload();
  }
  return kOk;
}

}  // namespace compat::d3d9
