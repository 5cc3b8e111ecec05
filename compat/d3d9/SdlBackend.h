// The SDL renderer behind the device: OpenGL in a window or headless (offscreen driver, EGL), or the software renderer.
#pragma once

#include <memory>
#include <vector>

#include "compat/d3d9/RenderBackend.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Vertex;

namespace compat::d3d9 {

class SdlBackend final : public RenderBackend {
 public:
  // window: an SDL_Window* to draw into, or null for a hidden (headless:
  // offscreen) window of the given size. Null when OpenGL cannot be had.
  static std::unique_ptr<SdlBackend> CreateOpenGL(void* window, uint32_t width, uint32_t height);
  // Into the given window's surface, or into a memory surface of the given size.
  static std::unique_ptr<SdlBackend> CreateSoftware(void* window, uint32_t width, uint32_t height);

  ~SdlBackend() override;

  RendererKind Kind() const override { return kind_; }
  bool ExactBlending() const override { return kind_ == RendererKind::OpenGL; }

  BackendTexture CreateTexture(uint32_t width, uint32_t height, bool renderTarget) override;
  void DestroyTexture(BackendTexture texture) override;
  void UploadTexture(BackendTexture texture, const uint32_t* pixels, int pitch) override;
  bool ResizeBackBuffer(uint32_t width, uint32_t height) override;
  void SetTarget(BackendTexture target) override;
  void Clear(Color color) override;
  void DrawTriangles(BackendTexture texture, const BlendState& blend, const FlatVertex* vertices, int vertexCount,
                     const int* indices, int indexCount) override;
  bool ReadPixels(BackendTexture target, uint32_t width, uint32_t height, uint32_t* out) override;
  void Present() override;
  void Flush() override;
  void Finish() override;

 private:
  SdlBackend();
  bool Finish(RendererKind kind, uint32_t width, uint32_t height);
  void BindTarget(SDL_Texture* target);
  int ToSdlBlendMode(const BlendState& blend) const;
  // Draws a quad that is a plain rectangle as a blit; false when it is not one.
  bool Blit(SDL_Texture* texture, const BlendState& blend, const FlatVertex* vertices, int vertexCount,
            const int* indices, int indexCount);
  // A quad that stretches whole texels, as one scaled blit; false for anything else.
  bool StretchBlit(SDL_Texture* texture, const BlendState& blend, const FlatVertex* vertices, int vertexCount,
                   const int* indices, int indexCount, int width, int height);

  RendererKind kind_ = RendererKind::None;
  bool ownsVideo_ = false;
  bool onScreen_ = false;            // drawing into a window the caller shows
  SDL_Window* ownWindow_ = nullptr;  // made here when the caller gave none
  SDL_Surface* surface_ = nullptr;   // memory surface of the headless software renderer
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* backBuffer_ = nullptr;
  SDL_Texture* target_ = nullptr;    // what the device draws into (never null once made)
  SDL_Texture* bound_ = nullptr;     // what SDL draws into right now

  // Triangles waiting to be drawn with one texture and one blend state.
  SDL_Texture* batchTexture_ = nullptr;
  BlendState batchBlend_;
  std::vector<SDL_Vertex> batchVertices_;
  std::vector<int> batchIndices_;
};

}  // namespace compat::d3d9
