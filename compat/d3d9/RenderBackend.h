// What the device asks of a rasteriser: textures, render targets, blended triangles, read-back and presentation.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "compat/d3d9/D3D9Types.h"

namespace compat::d3d9 {

// Which rasteriser draws the device's pictures.
enum class RendererKind {
  Auto,      // OpenGL when it can be had, else the software rasteriser
  OpenGL,    // SDL's OpenGL renderer (Mesa's llvmpipe through EGL when headless)
  Software,  // SDL's software renderer on a memory surface
  None,      // records calls and sizes only; draws no pixel
};

const char* RendererKindName(RendererKind kind);

// A texture the backend owns; null for the recording backend.
using BackendTexture = void*;

// The blend factors of one batch; enabled false writes the source as it is.
struct BlendState {
  bool enabled = true;
  uint32_t source = kBlendSrcAlpha;
  uint32_t destination = kBlendInvSrcAlpha;

  bool operator==(const BlendState&) const = default;
};

// A vertex after the device has applied its states: position, colour, texture coordinates.
struct FlatVertex {
  float x, y;
  Color color;
  float u, v;
};

class RenderBackend {
 public:
  virtual ~RenderBackend() = default;

  virtual RendererKind Kind() const = 0;
  // True when every blend factor pair is drawn as asked, alpha channel included.
  virtual bool ExactBlending() const = 0;

  virtual BackendTexture CreateTexture(uint32_t width, uint32_t height, bool renderTarget) = 0;
  virtual void DestroyTexture(BackendTexture texture) = 0;
  // pixels: width x height ARGB words, rows `pitch` bytes apart.
  virtual void UploadTexture(BackendTexture texture, const uint32_t* pixels, int pitch) = 0;

  // The back buffer is the target named by null.
  virtual bool ResizeBackBuffer(uint32_t width, uint32_t height) = 0;
  virtual void SetTarget(BackendTexture target) = 0;
  virtual void Clear(Color color) = 0;
  // Triangles as index triples into vertices; texture null draws the vertex colours alone.
  virtual void DrawTriangles(BackendTexture texture, const BlendState& blend, const FlatVertex* vertices,
                             int vertexCount, const int* indices, int indexCount) = 0;
  // Reads the whole of target (null: back buffer) as ARGB words.
  virtual bool ReadPixels(BackendTexture target, uint32_t width, uint32_t height, uint32_t* out) = 0;
  // Shows the back buffer stretched over the whole window.
  virtual void Present() = 0;
  // Draws whatever is batched.
  virtual void Flush() = 0;
  // Returns once every drawing asked for so far is on its target.
  virtual void Finish() = 0;
};

// Makes the backend asked for, falling back as the kind allows (Auto and
// OpenGL fall back to Software). window is an SDL_Window* or null.
std::unique_ptr<RenderBackend> CreateRenderBackend(RendererKind kind, void* window, uint32_t width,
                                                   uint32_t height);

}  // namespace compat::d3d9
