// Choosing the rasteriser: OpenGL first, the software renderer where OpenGL (EGL) is missing, or none at all.
#include "compat/d3d9/RenderBackend.h"

#include "compat/Log.h"
#include "compat/d3d9/RecordingBackend.h"
#include "compat/d3d9/SdlBackend.h"

namespace compat::d3d9 {

// Names renderer kinds and picks a backend by trying them in order, each failed attempt yielding
// null and leading to the next. The chain ends in RecordingBackend, so CreateRenderBackend never
// returns null.
const char* RendererKindName(RendererKind kind) {
  switch (kind) {
    case RendererKind::Auto: return "auto";
    case RendererKind::OpenGL: return "opengl";
    case RendererKind::Software: return "software";
    case RendererKind::None: return "none";
  }
  // Reached only by a value outside the enumerators.
  return "?";
}

std::unique_ptr<RenderBackend> CreateRenderBackend(RendererKind kind, void* window, uint32_t width,
                                                   uint32_t height) {
  if (kind == RendererKind::None) {
    return std::make_unique<RecordingBackend>();
  }
  // Software skips this step, so an explicit request for it never tries OpenGL.
  if (kind == RendererKind::Auto || kind == RendererKind::OpenGL) {
    if (auto backend = SdlBackend::CreateOpenGL(window, width, height)) {
      return backend;
    }
    compat::LogLine("graphics: falling back to the software renderer");
  }
  if (auto backend = SdlBackend::CreateSoftware(window, width, height)) {
    return backend;
  }
  compat::LogLine("graphics: no renderer at all; drawing nothing");
  // Kind() then answers None, whatever kind was asked for.
  return std::make_unique<RecordingBackend>();
}

}  // namespace compat::d3d9
