// RecordingGraphics: a texture manager whose quad list sits on a device that records and draws nothing, for benchmarks of the drawing paths.
#pragma once

#include <optional>

#include "compat/d3d9/Direct3D9.h"
#include "platform/graphics/CWin32Graphics.h"

class RecordingGraphics {
 public:
  RecordingGraphics() {
    using namespace compat::d3d9;
    ChooseRenderer(RendererKind::None);
    direct3d_ = Direct3DCreate9(kSdkVersion);
    PresentParameters parameters;
    parameters.backBufferWidth = CWin32Graphics::kScreenWidth;
    parameters.backBufferHeight = CWin32Graphics::kScreenHeight;
    direct3d_->CreateDevice(kDefaultAdapter, DeviceType::Hal, nullptr, kHardwareVertexProcessing, &parameters,
                            &device_);
    ChooseRenderer(std::nullopt);
    graphics.Init(device_);
  }
  ~RecordingGraphics() {
    graphics.ReleaseDeviceObjects();
    if (device_ != nullptr) device_->Release();
    direct3d_->Release();
  }
  RecordingGraphics(const RecordingGraphics&) = delete;
  RecordingGraphics& operator=(const RecordingGraphics&) = delete;

  CWin32Graphics graphics;

 private:
  compat::d3d9::Direct3D9* direct3d_ = nullptr;
  compat::d3d9::Device* device_ = nullptr;
};
