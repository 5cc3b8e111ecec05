// ShellDevice: the Direct3D 9 calls the shell makes (creation, reset, scene, present), as narrow as the shell relies on them.
#pragma once

#include <cstdint>

namespace compat::win32 {
class Window;
}
namespace compat::d3d9 {
class Device;
}

struct DisplayMode {
  uint32_t width = 0;
  uint32_t height = 0;
  uint32_t refreshRate = 0;
  uint32_t format = 0;
};

// The presentation the shell asks for: always windowed, one back buffer in
// the display's format, copy swap, automatic 16-bit depth, immediate present.
struct PresentParameters {
  uint32_t backBufferWidth = 1280;
  uint32_t backBufferHeight = 720;
  uint32_t backBufferFormat = 0;
};

// The three device kinds tried in order at creation.
enum class DeviceKind {
  HardwareWithHardwareVertices,
  HardwareWithSoftwareVertices,
  ReferenceWithSoftwareVertices,
};

enum class PresentResult { Ok, DeviceLost, Failed };

class ShellDevice {
 public:
  virtual ~ShellDevice() = default;

  // Direct3DCreate9 with the SDK version the game is built for; false when
  // no Direct3D object can be made.
  virtual bool CreateDirect3D() = 0;
  // The default adapter's display mode; false when it cannot be read.
  virtual bool GetDisplayMode(DisplayMode& out) = 0;
  // One creation attempt on the default adapter; false when it failed.
  virtual bool CreateDevice(DeviceKind kind, compat::win32::Window& window, const PresentParameters& parameters) = 0;
  virtual bool HasDevice() const = 0;
  // The fixed render-state table the game draws with.
  virtual void SetDefaultRenderStates() = 0;
  // False when the reset failed; the device stays unusable until a later one succeeds.
  virtual bool Reset(const PresentParameters& parameters) = 0;
  // False means nothing may be drawn this frame.
  virtual bool BeginScene() = 0;
  virtual void EndScene() = 0;
  // Shows the whole back buffer.
  virtual PresentResult Present() = 0;
  // Releases the device, then the Direct3D object.
  virtual void Release() = 0;
  // The Direct3D 9 device the graphics services draw with; null for a device
  // without pixels, which leaves them absent.
  virtual compat::d3d9::Device* Direct3DDevice() const { return nullptr; }
};
