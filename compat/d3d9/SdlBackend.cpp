// SDL renderer backend: batches triangles per texture and blend state, keeps the back buffer in a target texture.
#include "compat/d3d9/SdlBackend.h"

#include <SDL2/SDL.h>

#include <cstring>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <optional>

#include "compat/Backend.h"
#include "compat/Log.h"
#include "compat/d3d9/BlitRect.h"

namespace compat::d3d9 {
namespace {

constexpr const char* kWindowTitle = "Hourglass Quest";

SDL_BlendFactor ToSdlFactor(uint32_t blend) {
  switch (blend) {
    case kBlendZero: return SDL_BLENDFACTOR_ZERO;
    case kBlendOne: return SDL_BLENDFACTOR_ONE;
    case kBlendSrcColor: return SDL_BLENDFACTOR_SRC_COLOR;
    case kBlendInvSrcColor: return SDL_BLENDFACTOR_ONE_MINUS_SRC_COLOR;
    case kBlendSrcAlpha: return SDL_BLENDFACTOR_SRC_ALPHA;
    case kBlendInvSrcAlpha: return SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA;
    case kBlendDestAlpha: return SDL_BLENDFACTOR_DST_ALPHA;
    case kBlendInvDestAlpha: return SDL_BLENDFACTOR_ONE_MINUS_DST_ALPHA;
    case kBlendDestColor: return SDL_BLENDFACTOR_DST_COLOR;
    case kBlendInvDestColor: return SDL_BLENDFACTOR_ONE_MINUS_DST_COLOR;
    default: return SDL_BLENDFACTOR_ONE;
  }
}

// The software renderer knows only SDL's fixed modes: take the nearest.
SDL_BlendMode NearestFixedMode(const BlendState& blend) {
  if (!blend.enabled || (blend.source == kBlendOne && blend.destination == kBlendZero)) {
    return SDL_BLENDMODE_NONE;
  }
  if (blend.destination == kBlendOne) {
    return SDL_BLENDMODE_ADD;
  }
  if (blend.source == kBlendDestColor && blend.destination == kBlendZero) {
    return SDL_BLENDMODE_MOD;
  }
  return SDL_BLENDMODE_BLEND;
}

int FindRenderDriver(const char* name) {
  for (int i = 0; i < SDL_GetNumRenderDrivers(); ++i) {
    SDL_RendererInfo info;
    if (SDL_GetRenderDriverInfo(i, &info) == 0 && std::strcmp(info.name, name) == 0) {
      return i;
    }
  }
  return -1;
}

// Mesa's rasteriser allocates and frees blocks of hundreds of kilobytes on
// every flush. With the C library's moving thresholds those land alternately
// in fresh mappings and at the top of the heap, which is given back and taken
// again each time: a frame then spends most of its time in page faults. Fixed
// thresholds keep such blocks in the heap and the heap's top where it is.
void KeepLargeBlocks() {
#if defined(__GLIBC__)
  mallopt(M_MMAP_THRESHOLD, 32 << 20);
  mallopt(M_TRIM_THRESHOLD, 256 << 20);
#endif
}

// The OpenGL driver (Mesa when headless) is loaded once and kept for the
// whole process: devices come and go (resets, tests, benchmarks) without
// reloading it each time, and it is never unloaded while its memory is in use.
}  // namespace

bool KeepOpenGLLoaded() {
  static bool kept = false;
  if (!kept && compat::IsHeadless() && SDL_WasInit(SDL_INIT_VIDEO) == 0) {
    // Headless drawing runs through the offscreen driver's EGL context.
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
  }
  if (!kept && SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
    if (SDL_GL_LoadLibrary(nullptr) == 0) {
      kept = true;
      KeepLargeBlocks();
    } else {
      SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
  }
  return kept;
}

namespace {

SDL_Color ToSdlColor(Color argb) {
  return SDL_Color{uint8_t(argb >> 16), uint8_t(argb >> 8), uint8_t(argb), uint8_t(argb >> 24)};
}

}  // namespace

SdlBackend::SdlBackend() = default;

std::unique_ptr<SdlBackend> SdlBackend::CreateOpenGL(void* window, uint32_t width, uint32_t height) {
  std::unique_ptr<SdlBackend> backend(new SdlBackend());
  if (!KeepOpenGLLoaded()) {
    compat::LogLine("graphics: no OpenGL (%s)", SDL_GetError());
    return nullptr;
  }
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    compat::LogLine("graphics: no video for OpenGL (%s)", SDL_GetError());
    return nullptr;
  }
  backend->ownsVideo_ = true;
  backend->onScreen_ = window != nullptr;
  auto* sdlWindow = static_cast<SDL_Window*>(window);
  if (sdlWindow == nullptr) {
    backend->ownWindow_ = SDL_CreateWindow(kWindowTitle, SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, int(width),
                                           int(height), SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    sdlWindow = backend->ownWindow_;
    if (sdlWindow == nullptr) {
      compat::LogLine("graphics: no window for OpenGL (%s)", SDL_GetError());
      return nullptr;
    }
  }
  const int driver = FindRenderDriver("opengl");
  if (driver < 0) {
    compat::LogLine("graphics: SDL has no OpenGL renderer");
    return nullptr;
  }
  // Naming a driver turns SDL's command batching off unless asked for; the
  // device never mixes its own OpenGL calls in, so batching is safe.
  SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
  backend->renderer_ = SDL_CreateRenderer(sdlWindow, driver, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
  if (backend->renderer_ == nullptr) {
    compat::LogLine("graphics: OpenGL renderer unavailable (%s)", SDL_GetError());
    return nullptr;
  }
  if (!backend->Finish(RendererKind::OpenGL, width, height)) {
    return nullptr;
  }
  return backend;
}

std::unique_ptr<SdlBackend> SdlBackend::CreateSoftware(void* window, uint32_t width, uint32_t height) {
  std::unique_ptr<SdlBackend> backend(new SdlBackend());
  if (window != nullptr) {
    backend->onScreen_ = true;
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    backend->renderer_ =
        SDL_CreateRenderer(static_cast<SDL_Window*>(window), FindRenderDriver("software"), SDL_RENDERER_TARGETTEXTURE);
  } else {
    backend->surface_ = SDL_CreateRGBSurfaceWithFormat(0, int(width), int(height), 32, SDL_PIXELFORMAT_ARGB8888);
    if (backend->surface_ != nullptr) {
      backend->renderer_ = SDL_CreateSoftwareRenderer(backend->surface_);
    }
  }
  if (backend->renderer_ == nullptr) {
    compat::LogLine("graphics: software renderer unavailable (%s)", SDL_GetError());
    return nullptr;
  }
  if (!backend->Finish(RendererKind::Software, width, height)) {
    return nullptr;
  }
  return backend;
}

bool SdlBackend::Finish(RendererKind kind, uint32_t width, uint32_t height) {
  kind_ = kind;
  if (!ResizeBackBuffer(width, height)) {
    compat::LogLine("graphics: no back buffer of %ux%u (%s)", width, height, SDL_GetError());
    return false;
  }
  return true;
}

SdlBackend::~SdlBackend() {
  if (backBuffer_ != nullptr) {
    SDL_DestroyTexture(backBuffer_);
  }
  if (renderer_ != nullptr) {
    SDL_DestroyRenderer(renderer_);
  }
  if (surface_ != nullptr) {
    SDL_FreeSurface(surface_);
  }
  if (ownWindow_ != nullptr) {
    SDL_DestroyWindow(ownWindow_);
  }
  if (ownsVideo_) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
}

BackendTexture SdlBackend::CreateTexture(uint32_t width, uint32_t height, bool renderTarget) {
  SDL_Texture* texture =
      SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                        renderTarget ? SDL_TEXTUREACCESS_TARGET : SDL_TEXTUREACCESS_STATIC, int(width), int(height));
  if (texture == nullptr) {
    compat::LogLine("graphics: cannot make a %ux%u texture (%s)", width, height, SDL_GetError());
    return nullptr;
  }
  SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);  // point sampling, as the device's sampler defaults
  if (renderTarget) {
    // A fresh target starts transparent black, whatever the driver leaves in it.
    Flush();
    SDL_SetRenderTarget(renderer_, texture);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
    SDL_RenderClear(renderer_);
    SDL_SetRenderTarget(renderer_, bound_);
  }
  return texture;
}

void SdlBackend::DestroyTexture(BackendTexture texture) {
  auto* sdlTexture = static_cast<SDL_Texture*>(texture);
  if (sdlTexture == nullptr) {
    return;
  }
  if (sdlTexture == batchTexture_) {
    Flush();
  }
  if (sdlTexture == target_) {
    target_ = backBuffer_;
  }
  if (sdlTexture == bound_) {
    BindTarget(backBuffer_);
  }
  SDL_DestroyTexture(sdlTexture);
}

void SdlBackend::UploadTexture(BackendTexture texture, const uint32_t* pixels, int pitch) {
  if (texture == nullptr) {
    return;
  }
  if (texture == batchTexture_) {
    Flush();  // triangles queued before the change see the old picture
  }
  SDL_UpdateTexture(static_cast<SDL_Texture*>(texture), nullptr, pixels, pitch);
}

bool SdlBackend::ResizeBackBuffer(uint32_t width, uint32_t height) {
  Flush();
  SDL_Texture* fresh =
      SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, int(width), int(height));
  if (fresh == nullptr) {
    return false;
  }
  SDL_SetTextureScaleMode(fresh, SDL_ScaleModeLinear);  // presentation may stretch it
  SDL_SetTextureBlendMode(fresh, SDL_BLENDMODE_NONE);
  const bool targetWasBackBuffer = target_ == backBuffer_;
  if (backBuffer_ != nullptr) {
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_DestroyTexture(backBuffer_);
  }
  backBuffer_ = fresh;
  if (targetWasBackBuffer || target_ == nullptr) {
    target_ = backBuffer_;
  }
  bound_ = nullptr;
  BindTarget(backBuffer_);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  BindTarget(target_);
  return true;
}

void SdlBackend::BindTarget(SDL_Texture* target) {
  if (target != bound_) {
    Flush();
    SDL_SetRenderTarget(renderer_, target);
    bound_ = target;
  }
}

void SdlBackend::SetTarget(BackendTexture target) {
  target_ = target != nullptr ? static_cast<SDL_Texture*>(target) : backBuffer_;
  BindTarget(target_);
}

void SdlBackend::Clear(Color color) {
  BindTarget(target_);
  Flush();
  SDL_SetRenderDrawColor(renderer_, uint8_t(color >> 16), uint8_t(color >> 8), uint8_t(color), uint8_t(color >> 24));
  SDL_RenderClear(renderer_);
}

int SdlBackend::ToSdlBlendMode(const BlendState& blend) const {
  if (kind_ != RendererKind::OpenGL) {
    return NearestFixedMode(blend);
  }
  if (!blend.enabled) {
    return SDL_BLENDMODE_NONE;
  }
  // One pair of factors for colour and alpha alike, as the device blends.
  const SDL_BlendFactor source = ToSdlFactor(blend.source);
  const SDL_BlendFactor destination = ToSdlFactor(blend.destination);
  return SDL_ComposeCustomBlendMode(source, destination, SDL_BLENDOPERATION_ADD, source, destination,
                                    SDL_BLENDOPERATION_ADD);
}

void SdlBackend::DrawTriangles(BackendTexture texture, const BlendState& blend, const FlatVertex* vertices,
                               int vertexCount, const int* indices, int indexCount) {
  BindTarget(target_);
  auto* sdlTexture = static_cast<SDL_Texture*>(texture);
  if (kind_ == RendererKind::Software && Blit(sdlTexture, blend, vertices, vertexCount, indices, indexCount)) {
    return;
  }
  if (!batchIndices_.empty() && (sdlTexture != batchTexture_ || !(blend == batchBlend_))) {
    Flush();
  }
  batchTexture_ = sdlTexture;
  batchBlend_ = blend;
  const int base = int(batchVertices_.size());
  for (int i = 0; i < vertexCount; ++i) {
    const FlatVertex& in = vertices[i];
    batchVertices_.push_back(SDL_Vertex{{in.x, in.y}, ToSdlColor(in.color), {in.u, in.v}});
  }
  for (int i = 0; i < indexCount; ++i) {
    batchIndices_.push_back(base + indices[i]);
  }
}

// The software renderer rasterises triangles pixel by pixel through its
// slowest path, but blits rectangles with its fast blitters: a quad drawn
// texel for texel on whole pixels (sprites, tiles, text, fills) goes as a
// blit, in order with the triangles queued before it. A quad that stretches
// whole texels (the world map's picture) goes as a scaled blit: its triangles
// would sample a texel off, and past the picture's first row, once they are
// magnified and reach far outside the target.
bool SdlBackend::Blit(SDL_Texture* texture, const BlendState& blend, const FlatVertex* vertices, int vertexCount,
                      const int* indices, int indexCount) {
  int width = 0;
  int height = 0;
  if (texture != nullptr && SDL_QueryTexture(texture, nullptr, nullptr, &width, &height) != 0) {
    return false;
  }
  const std::optional<BlitRect> rect = MatchBlitRect(vertices, vertexCount, indices, indexCount, width, height);
  if (!rect) {
    return texture != nullptr && StretchBlit(texture, blend, vertices, vertexCount, indices, indexCount, width, height);
  }
  Flush();
  const auto mode = SDL_BlendMode(ToSdlBlendMode(blend));
  const SDL_Color color = ToSdlColor(rect->color);
  const SDL_Rect destination{rect->x, rect->y, rect->width, rect->height};
  if (texture == nullptr) {
    SDL_SetRenderDrawBlendMode(renderer_, mode);
    SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, color.a);
    SDL_RenderFillRect(renderer_, &destination);
    return true;
  }
  const SDL_Rect source{rect->sourceX, rect->sourceY, rect->width, rect->height};
  SDL_SetTextureBlendMode(texture, mode);
  SDL_SetTextureColorMod(texture, color.r, color.g, color.b);
  SDL_SetTextureAlphaMod(texture, color.a);
  SDL_RenderCopy(renderer_, texture, &source, &destination);
  return true;
}

bool SdlBackend::StretchBlit(SDL_Texture* texture, const BlendState& blend, const FlatVertex* vertices,
                             int vertexCount, const int* indices, int indexCount, int width, int height) {
  const std::optional<StretchRect> rect =
      MatchStretchRect(vertices, vertexCount, indices, indexCount, width, height);
  if (!rect) {
    return false;
  }
  Flush();
  const SDL_Color color = ToSdlColor(rect->color);
  const SDL_Rect source{rect->sourceX, rect->sourceY, rect->sourceWidth, rect->sourceHeight};
  const SDL_FRect destination{rect->x, rect->y, rect->width, rect->height};
  SDL_SetTextureBlendMode(texture, SDL_BlendMode(ToSdlBlendMode(blend)));
  SDL_SetTextureColorMod(texture, color.r, color.g, color.b);
  SDL_SetTextureAlphaMod(texture, color.a);
  SDL_RenderCopyF(renderer_, texture, &source, &destination);
  return true;
}

void SdlBackend::Flush() {
  if (batchIndices_.empty()) {
    batchVertices_.clear();
    return;
  }
  const auto mode = SDL_BlendMode(ToSdlBlendMode(batchBlend_));
  if (batchTexture_ != nullptr) {
    SDL_SetTextureBlendMode(batchTexture_, mode);
    // Triangles carry their colour in their vertices, not in a blit's modulation.
    SDL_SetTextureColorMod(batchTexture_, 255, 255, 255);
    SDL_SetTextureAlphaMod(batchTexture_, 255);
  } else {
    SDL_SetRenderDrawBlendMode(renderer_, mode);
  }
  SDL_RenderGeometry(renderer_, batchTexture_, batchVertices_.data(), int(batchVertices_.size()),
                     batchIndices_.data(), int(batchIndices_.size()));
  batchVertices_.clear();
  batchIndices_.clear();
  batchTexture_ = nullptr;
}

bool SdlBackend::ReadPixels(BackendTexture target, uint32_t width, uint32_t height, uint32_t* out) {
  SDL_Texture* source = target != nullptr ? static_cast<SDL_Texture*>(target) : backBuffer_;
  int w = 0;
  int h = 0;
  if (SDL_QueryTexture(source, nullptr, nullptr, &w, &h) != 0 || uint32_t(w) != width || uint32_t(h) != height) {
    return false;
  }
  BindTarget(source);
  Flush();
  const bool ok = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, out, int(width) * 4) == 0;
  if (!ok) {
    compat::LogLine("graphics: read-back failed (%s)", SDL_GetError());
  }
  BindTarget(target_);
  return ok;
}

// Reading one pixel back waits for the renderer (OpenGL: the llvmpipe threads) to finish.
void SdlBackend::Finish() {
  Flush();
  SDL_RenderFlush(renderer_);
  const SDL_Rect one{0, 0, 1, 1};
  uint32_t pixel = 0;
  SDL_RenderReadPixels(renderer_, &one, SDL_PIXELFORMAT_ARGB8888, &pixel, 4);
}

// The copy covers the whole window and replaces what was there, so the
// window needs no clearing first. A hidden window or a memory surface is
// seen by nobody: the back buffer itself is the picture read back, and
// presenting ends the frame's batch without a copy.
void SdlBackend::Present() {
  if (!onScreen_) {
    Flush();
    return;
  }
  BindTarget(nullptr);
  SDL_RenderCopy(renderer_, backBuffer_, nullptr, nullptr);
  SDL_RenderPresent(renderer_);
  BindTarget(target_);
}

}  // namespace compat::d3d9
