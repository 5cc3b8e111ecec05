// A backend that draws nothing: the device still keeps its textures, sizes, states and counters.
#pragma once

#include "compat/d3d9/RenderBackend.h"

namespace compat::d3d9 {

// Fulfils the RenderBackend interface without any renderer, so callers need no special path. Every
// texture is null, which makes MovieOverlay::Draw return before it uploads or draws.
class RecordingBackend final : public RenderBackend {
 public:
  RendererKind Kind() const override { return RendererKind::None; }
  bool ExactBlending() const override { return false; }

  BackendTexture CreateTexture(uint32_t, uint32_t, bool) override { return nullptr; }
  void DestroyTexture(BackendTexture) override {}
  void UploadTexture(BackendTexture, const uint32_t*, int) override {}
  // Success lets the caller carry on with the new size although nothing is allocated.
  bool ResizeBackBuffer(uint32_t, uint32_t) override { return true; }
  void SetTarget(BackendTexture) override {}
  void Clear(Color) override {}
  void DrawTriangles(BackendTexture, const BlendState&, const FlatVertex*, int, const int*, int) override {}
  // False tells the caller that out was left unwritten.
  bool ReadPixels(BackendTexture, uint32_t, uint32_t, uint32_t*) override { return false; }
  void Present() override {}
  void Flush() override {}
  void Finish() override {}
};

}  // namespace compat::d3d9
