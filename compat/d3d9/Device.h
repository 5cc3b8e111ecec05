// The Direct3D 9 device stand-in: scenes, presentation, reset and loss, states, textures, render targets, drawing.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "compat/d3d9/D3D9Types.h"
#include "compat/d3d9/MovieOverlay.h"
#include "compat/d3d9/RefCounted.h"
#include "compat/d3d9/RenderBackend.h"
#include "compat/d3d9/Texture.h"
#include "compat/image/ImageCodec.h"

namespace compat::d3d9 {

// Counters for tests and benchmarks.
struct DeviceStats {
  uint64_t drawCalls = 0;
  uint64_t triangles = 0;      // submitted
  uint64_t culled = 0;         // dropped by the cull mode
  uint64_t textureChanges = 0;
  uint64_t targetChanges = 0;
  uint64_t clears = 0;
  uint64_t presents = 0;
};

// What the stand-in honours of the states: alpha blending with any pair of
// factors (the same pair for colour and alpha), culling of either winding,
// texture times vertex colour, clamped point sampling. Depth, stencil,
// lighting and the other states are kept and read back but change no pixel:
// every 2D quad of the game lies at one depth.
class Device final : public RefCounted {
 public:
  HRESULT TestCooperativeLevel() const;
  HRESULT BeginScene();
  HRESULT EndScene();
  // Shows the whole back buffer stretched over the window, the newest movie
  // frame drawn over it first. kDeviceLost once
  // the device is lost; it stays lost until a Reset succeeds.
  HRESULT Present();
  // Fails with kInvalidCall while any default-pool texture is alive. On
  // success the back buffer takes the new size, every state returns to its
  // initial value and the back buffer is the render target again.
  HRESULT Reset(PresentParameters* parameters);

  // Clears the whole of the current render target.
  HRESULT Clear(uint32_t flags, Color color, float z, uint32_t stencil);

  HRESULT CreateTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage, Format format, Pool pool,
                        Texture** texture);
  // A texture (not a render target) holding picture, drawn as it is:
  // image loading hands its decoded pixels over instead of copying them into
  // a cleared store.
  HRESULT CreateTextureFromPicture(compat::image::Image&& picture, Pool pool, Texture** texture);
  HRESULT GetBackBuffer(Surface** surface);
  HRESULT GetRenderTarget(uint32_t index, Surface** surface);
  HRESULT SetRenderTarget(uint32_t index, Surface* surface);
  HRESULT SetTexture(uint32_t stage, Texture* texture);
  Texture* GetTexture(uint32_t stage) const { return stage == 0 ? texture_ : nullptr; }

  HRESULT SetRenderState(RenderState state, uint32_t value);
  uint32_t GetRenderState(RenderState state) const { return renderStates_[size_t(state)]; }
  HRESULT SetTextureStageState(uint32_t stage, TextureStageState state, uint32_t value);
  uint32_t GetTextureStageState(uint32_t stage, TextureStageState state) const;
  HRESULT SetSamplerState(uint32_t sampler, SamplerState state, uint32_t value);
  uint32_t GetSamplerState(uint32_t sampler, SamplerState state) const;
  HRESULT SetFVF(uint32_t fvf);
  uint32_t GetFVF() const { return fvf_; }
  // Shaders and declarations are never set by the game, only cleared.
  HRESULT SetVertexShader(std::nullptr_t) { return kOk; }
  HRESULT SetPixelShader(std::nullptr_t) { return kOk; }
  HRESULT SetVertexDeclaration(std::nullptr_t) { return kOk; }

  // Strips and lists of ScreenVertex (stride 28) from the caller's memory.
  HRESULT DrawPrimitiveUP(Primitive type, uint32_t primitiveCount, const void* vertices, uint32_t stride);

  // What the movie player hands its frames to; the device outlives no movie it shows.
  compat::movie::FrameSink* MovieSink() { return overlay_.get(); }
  // Takes the movie picture away (a frame without pixels does the same).
  void ClearMovieFrame() { overlay_->ClearMovieFrame(); }

  // --- Stand-in controls, for tests, benchmarks and bug reports ---

  // The next Present reports the device lost, as when another program takes the screen.
  void SimulateDeviceLoss() { lost_ = true; }
  bool IsLost() const { return lost_; }
  // Drops the back buffer's clears and triangles and the presents while set;
  // textures and drawing into other targets (pictures made once and kept) go
  // on as ever: a long headless run pays the rasteriser only for the frames
  // it reads back.
  void SkipPixels(bool skip) { pixelsSkipped_ = skip; }
  bool PixelsSkipped() const { return pixelsSkipped_; }
  // Reads a render target (null: the back buffer) or a managed texture's level 0.
  bool ReadSurface(Surface* surface, compat::image::Image& out);
  bool CaptureBackBuffer(compat::image::Image& out) { return ReadSurface(nullptr, out); }
  bool SaveBackBufferPng(const std::string& path);
  // Waits until the renderer has drawn everything asked for (benchmarks).
  void Finish() { backend_->Finish(); }

  RendererKind Renderer() const { return backend_->Kind(); }
  bool ExactBlending() const { return backend_->ExactBlending(); }
  const DeviceStats& Stats() const { return stats_; }
  void ResetStats() { stats_ = DeviceStats{}; }
  uint32_t LiveDefaultPoolTextures() const { return defaultPoolTextures_; }
  uint32_t LiveTextures() const { return uint32_t(textures_.size()); }
  SurfaceDesc BackBufferDesc() const { return backBuffer_->Desc(); }
  const PresentParameters& Parameters() const { return parameters_; }

 private:
  friend class Direct3D9;
  friend class Texture;
  Device(std::unique_ptr<RenderBackend> backend, const PresentParameters& parameters);
  ~Device() override;

  void SetInitialStates();
  HRESULT MakeTexture(uint32_t width, uint32_t height, uint32_t usage, Format format, Pool pool,
                      std::vector<uint32_t>&& pixels, Texture** texture);
  void OnTextureDestroyed(Texture* texture);
  BlendState CurrentBlend() const;
  bool Culled(const ScreenVertex& a, const ScreenVertex& b, const ScreenVertex& c, bool flip) const;
  void Emit(const ScreenVertex& vertex);
  BackendTexture Handle(const Texture* texture) const;
  Texture* TargetTexture() const { return target_; }
  bool SkippingPixels() const { return pixelsSkipped_ && target_ == backBuffer_; }

  std::unique_ptr<RenderBackend> backend_;
  std::unique_ptr<MovieOverlay> overlay_;  // draws through backend_, so goes first
  PresentParameters parameters_;
  Texture* backBuffer_ = nullptr;  // owned: one reference
  Texture* target_ = nullptr;      // not owned; the back buffer when none is set
  Texture* texture_ = nullptr;     // stage 0, not owned; a destroyed texture unbinds itself
  std::vector<Texture*> textures_;  // every live texture but the back buffer
  uint32_t defaultPoolTextures_ = 0;
  bool inScene_ = false;
  bool lost_ = false;
  bool pixelsSkipped_ = false;

  std::array<uint32_t, size_t(RenderState::Count)> renderStates_{};
  std::array<uint32_t, size_t(TextureStageState::Count)> stageStates_{};
  std::array<uint32_t, size_t(SamplerState::Count)> samplerStates_{};
  uint32_t fvf_ = 0;

  std::vector<FlatVertex> scratchVertices_;
  std::vector<int> scratchIndices_;
  DeviceStats stats_;
};

}  // namespace compat::d3d9
