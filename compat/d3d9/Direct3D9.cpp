// Device creation and the renderer choice.
#include "compat/d3d9/Direct3D9.h"

#include <SDL2/SDL.h>

#include <cstdlib>
#include <cstring>

#include "compat/Log.h"

namespace compat::d3d9 {
namespace {

// Hands out the entry object, reports a display mode and builds devices around a backend selected
// when each device is created. The renderer choice and the injected faults are shared by every
// entry object, so what a test sets stays in force for later calls until it is set back. An
// explicit choice outranks the environment variable.
std::optional<RendererKind> g_chosen;
Faults g_faults;

constexpr uint32_t kDefaultWidth = 1280;
constexpr uint32_t kDefaultHeight = 720;

// The value must match a RendererKindName exactly. Unset and empty mean Auto silently, while an
// unknown name is logged first. It is read afresh on each call, so a change affects the next
// device made.
RendererKind RendererFromEnvironment() {
  const char* value = std::getenv("HOURGLASS_RENDERER");
  if (value == nullptr || value[0] == '\0') {
    return RendererKind::Auto;
  }
  for (RendererKind kind : {RendererKind::OpenGL, RendererKind::Software, RendererKind::None, RendererKind::Auto}) {
    if (std::strcmp(value, RendererKindName(kind)) == 0) {
      return kind;
    }
  }
  compat::LogLine("graphics: unknown HOURGLASS_RENDERER \"%s\"; choosing automatically", value);
  return RendererKind::Auto;
}

}  // namespace

void ChooseRenderer(std::optional<RendererKind> kind) { g_chosen = kind; }

RendererKind ChosenRenderer() { return g_chosen ? *g_chosen : RendererFromEnvironment(); }

void InjectFaults(const Faults& faults) { g_faults = faults; }

Direct3D9* Direct3DCreate9(uint32_t sdkVersion) {
  if (sdkVersion != kSdkVersion || g_faults.failCreate) {
    return nullptr;
  }
  return new Direct3D9();
}

HRESULT Direct3D9::GetAdapterDisplayMode(uint32_t adapter, DisplayMode* mode) {
  if (mode == nullptr || adapter != kDefaultAdapter) {
    return kInvalidCall;
  }
  if (g_faults.failDisplayMode) {
    return kNotAvailable;
  }
  *mode = DisplayMode{kDefaultWidth, kDefaultHeight, 60, Format::X8R8G8B8};
  SDL_DisplayMode desktop;
  // The fixed mode written above stands unless video is initialised and the query succeeds. SDL
  // may give a refresh rate of 0 when it does not know it.
  if (SDL_WasInit(SDL_INIT_VIDEO) != 0 && SDL_GetDesktopDisplayMode(0, &desktop) == 0) {
    mode->width = uint32_t(desktop.w);
    mode->height = uint32_t(desktop.h);
    mode->refreshRate = uint32_t(desktop.refresh_rate);
  }
  return kOk;
}

HRESULT Direct3D9::CreateDevice(uint32_t adapter, DeviceType /*type*/, void* window, uint32_t /*behaviour*/,
                                PresentParameters* parameters, Device** device) {
  if (device == nullptr || parameters == nullptr || adapter != kDefaultAdapter) {
    return kInvalidCall;
  }
  *device = nullptr;
  // Calls with bad arguments return earlier and use up no fault. With the count at 2, two valid
  // calls fail and the third goes on.
  if (g_faults.failDeviceCreations > 0) {
    --g_faults.failDeviceCreations;
    return kNotAvailable;
  }
  // Defaults are filled into a copy, so the caller's record stays as it was; the values in use are
  // found through the device's Parameters(). A window named in the parameters wins over the window
  // argument.
  PresentParameters used = *parameters;
  if (used.deviceWindow == nullptr) {
    used.deviceWindow = window;
  }
  if (used.backBufferWidth == 0 || used.backBufferHeight == 0) {
    used.backBufferWidth = kDefaultWidth;
    used.backBufferHeight = kDefaultHeight;
  }
  auto backend = CreateRenderBackend(ChosenRenderer(), used.deviceWindow, used.backBufferWidth,
                                     used.backBufferHeight);
  *device = new Device(std::move(backend), used);
  return kOk;
}

}  // namespace compat::d3d9
