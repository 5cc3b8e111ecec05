// Shared test helpers: a device on a chosen renderer, quads drawn straight to it, pixel comparison with a tolerance.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "compat/d3d9/D3DX.h"
#include "compat/d3d9/Direct3D9.h"
#include "compat/image/ImageCodec.h"
#include "tools/writers/StreamBytes.h"

namespace testing_graphics {

using namespace compat::d3d9;

inline const char* KindName(const ::testing::TestParamInfo<RendererKind>& info) {
  return RendererKindName(info.param);
}

// Owns the entry object and one device on the given renderer, with the game's
// default states for 2D drawing already set.
class DeviceHolder {
 public:
  explicit DeviceHolder(RendererKind kind, uint32_t width = 128, uint32_t height = 96) {
    ChooseRenderer(kind);
    direct3d_ = Direct3DCreate9(kSdkVersion);
    compat::d3d9::PresentParameters parameters;
    parameters.backBufferWidth = width;
    parameters.backBufferHeight = height;
    parameters.backBufferFormat = Format::X8R8G8B8;
    parameters.enableAutoDepthStencil = true;
    parameters.autoDepthStencilFormat = Format::D16;
    direct3d_->CreateDevice(kDefaultAdapter, DeviceType::Hal, nullptr, kHardwareVertexProcessing, &parameters,
                            &device_);
    ChooseRenderer(std::nullopt);
    SetGameStates();
  }
  ~DeviceHolder() {
    if (device_ != nullptr) {
      device_->Release();
    }
    direct3d_->Release();
  }
  DeviceHolder(const DeviceHolder&) = delete;
  DeviceHolder& operator=(const DeviceHolder&) = delete;

  Device* device() const { return device_; }

  // Blending of straight alpha, no culling, texture times vertex colour.
  void SetGameStates() {
    device_->SetTextureStageState(0, TextureStageState::ColorOp, kTopModulate);
    device_->SetTextureStageState(0, TextureStageState::AlphaOp, kTopModulate);
    device_->SetSamplerState(0, SamplerState::AddressU, kAddressClamp);
    device_->SetSamplerState(0, SamplerState::AddressV, kAddressClamp);
    device_->SetRenderState(RenderState::AlphaBlendEnable, 1);
    device_->SetRenderState(RenderState::CullMode, kCullNone);
    device_->SetRenderState(RenderState::SrcBlend, kBlendSrcAlpha);
    device_->SetRenderState(RenderState::DestBlend, kBlendInvSrcAlpha);
    device_->SetFVF(kFvfScreenVertex);
  }

 private:
  Direct3D9* direct3d_ = nullptr;
  Device* device_ = nullptr;
};

// A w x h rectangle at (x, y) with texture coordinates (u0, v0)-(u1, v1), as a strip.
inline void DrawRect(Device* device, float x, float y, float w, float h, Color color, float u0 = 0, float v0 = 0,
                     float u1 = 1, float v1 = 1) {
  ScreenVertex v[4] = {
      {x, y, 0.5f, 1, color, u0, v0},
      {x, y + h, 0.5f, 1, color, u0, v1},
      {x + w, y, 0.5f, 1, color, u1, v0},
      {x + w, y + h, 0.5f, 1, color, u1, v1},
  };
  device->DrawPrimitiveUP(Primitive::TriangleStrip, 2, v, sizeof(ScreenVertex));
}

// A managed texture from a picture.
inline Texture* MakeTexture(Device* device, const compat::image::Image& picture) {
  Texture* texture = nullptr;
  if (Failed(device->CreateTexture(picture.width, picture.height, 1, kUsageNone, Format::A8R8G8B8, Pool::Managed,
                                   &texture))) {
    return nullptr;
  }
  LockedRect locked;
  texture->LockRect(0, &locked, nullptr, 0);
  std::copy(picture.pixels.begin(), picture.pixels.end(), static_cast<uint32_t*>(locked.bits));
  texture->UnlockRect(0);
  return texture;
}

inline uint32_t Channel(uint32_t argb, int shift) { return (argb >> shift) & 0xFF; }

// Each of the four channels within tolerance (the alpha channel only when withAlpha).
inline ::testing::AssertionResult NearColor(uint32_t actual, uint32_t expected, int tolerance = 2,
                                            bool withAlpha = false) {
  for (int shift : {16, 8, 0, 24}) {
    if (shift == 24 && !withAlpha) {
      continue;
    }
    const int difference = int(Channel(actual, shift)) - int(Channel(expected, shift));
    if (std::abs(difference) > tolerance) {
      char text[96];
      std::snprintf(text, sizeof text, "got %08X, expected %08X (tolerance %d)", actual, expected, tolerance);
      return ::testing::AssertionFailure() << text;
    }
  }
  return ::testing::AssertionSuccess();
}

inline uint32_t PixelAt(Device* device, int x, int y, Surface* surface = nullptr) {
  compat::image::Image picture;
  if (!device->ReadSurface(surface, picture) || uint32_t(x) >= picture.width || uint32_t(y) >= picture.height) {
    return 0xDEADBEEF;
  }
  return picture.At(uint32_t(x), uint32_t(y));
}

inline std::vector<uint8_t> ReadWholeFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return hgtools::ReadStreamBytes(file);
}

}  // namespace testing_graphics
