// D3D9Device: the shell's device calls carried out on the Direct3D 9 stand-in, with the game's fixed render states.
#pragma once

#include <string>

#include "platform/shell/ShellDevice.h"

namespace compat::d3d9 {
class Device;
class Direct3D9;
}  // namespace compat::d3d9

class D3D9Device final : public ShellDevice {
 public:
  D3D9Device() = default;
  ~D3D9Device() override;
  D3D9Device(const D3D9Device&) = delete;
  D3D9Device& operator=(const D3D9Device&) = delete;

  // The device the graphics services draw with; null before creation and after release.
  compat::d3d9::Device* Get() const { return device_; }
  compat::d3d9::Device* Direct3DDevice() const override { return device_; }
  // Writes the back buffer as a PNG; false without a device or when it cannot.
  bool SaveBackBufferPng(const std::string& path) const;

  bool CreateDirect3D() override;
  bool GetDisplayMode(DisplayMode& out) override;
  bool CreateDevice(DeviceKind kind, compat::win32::Window& window, const PresentParameters& parameters) override;
  bool HasDevice() const override { return device_ != nullptr; }
  void SetDefaultRenderStates() override;
  bool Reset(const PresentParameters& parameters) override;
  bool BeginScene() override;
  void EndScene() override;
  PresentResult Present() override;
  void Release() override;

 private:
  compat::d3d9::Direct3D9* direct3d_ = nullptr;
  compat::d3d9::Device* device_ = nullptr;
  void* window_ = nullptr;
};
