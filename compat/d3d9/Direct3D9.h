// The Direct3D 9 entry object: display mode and device creation, with the renderer choice and fault injection.
#pragma once

#include <optional>

#include "compat/d3d9/D3D9Types.h"
#include "compat/d3d9/Device.h"
#include "compat/d3d9/RefCounted.h"
#include "compat/d3d9/RenderBackend.h"

namespace compat::d3d9 {

class Direct3D9 final : public RefCounted {
 public:
  // The desktop's mode when a display is up; 1280 x 720 otherwise (headless).
  HRESULT GetAdapterDisplayMode(uint32_t adapter, DisplayMode* mode);
  // window: the SDL_Window* the game made (its native handle), or null, in
  // which case the device makes a hidden window of its own (offscreen when
  // headless). The back buffer is parameters' size, 1280 x 720 when 0.
  HRESULT CreateDevice(uint32_t adapter, DeviceType type, void* window, uint32_t behaviour,
                       PresentParameters* parameters, Device** device);

 private:
  friend Direct3D9* Direct3DCreate9(uint32_t sdkVersion);
  Direct3D9() = default;
  ~Direct3D9() override = default;
};

// Null when the version is not the one the game asks for, or when a test
// makes it fail.
Direct3D9* Direct3DCreate9(uint32_t sdkVersion);

// The renderer devices are made with: a test's or benchmark's choice, else
// HOURGLASS_RENDERER ("opengl", "software" or "none"), else Auto.
void ChooseRenderer(std::optional<RendererKind> kind);
RendererKind ChosenRenderer();

// Failures a test can ask for; cleared by passing a default Faults.
struct Faults {
  bool failCreate = false;        // Direct3DCreate9 answers null
  bool failDisplayMode = false;   // GetAdapterDisplayMode fails
  int failDeviceCreations = 0;    // that many CreateDevice calls fail first
};
void InjectFaults(const Faults& faults);

}  // namespace compat::d3d9
