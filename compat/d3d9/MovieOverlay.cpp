// The movie overlay: frames copied as they arrive, uploaded and drawn once per present.
#include "compat/d3d9/MovieOverlay.h"

#include <SDL2/SDL.h>

#include "compat/Log.h"

namespace compat::d3d9 {
namespace {

// Keeps a private copy of the newest movie frame and draws it as one textured quad. ShowMovieFrame
// converts the pixels under the mutex and marks them changed; Draw later makes or refits the
// texture, uploads only when that mark is set, and scales the destination into back-buffer pixels.
// Backend calls are made only from Draw and DropTexture, so a thread delivering frames never
// touches the renderer.
constexpr int kMaxFrameSide = 8192;

}  // namespace

MovieOverlay::~MovieOverlay() { DropTexture(); }

void MovieOverlay::ShowMovieFrame(const compat::movie::VideoFrame& frame) {
  // Handled before the lock is taken, because ClearMovieFrame locks the same non-recursive mutex.
  if (frame.rgba == nullptr) {
    ClearMovieFrame();
    return;
  }
  // A refused frame leaves the previous picture showing. The side limit is tested before the
  // pitch, so width * 4 is at most 32768 and cannot overflow.
  if (frame.width <= 0 || frame.height <= 0 || frame.width > kMaxFrameSide || frame.height > kMaxFrameSide ||
      frame.pitch < frame.width * 4) {
    compat::LogLine("graphics: movie frame of %dx%d (pitch %d) refused", frame.width, frame.height, frame.pitch);
    return;
  }
  std::lock_guard lock(mutex_);
  pixels_.resize(size_t(frame.width) * size_t(frame.height));
  uint32_t* out = pixels_.data();
  for (int y = 0; y < frame.height; ++y) {
    const uint8_t* row = frame.rgba + size_t(y) * size_t(frame.pitch);
    // Bytes arrive as R, G, B, A: 10 20 30 FF (hex) becomes the word 0xFF102030. Stepping by pitch
    // per row skips any padding, so pixels_ is tightly packed.
    for (int x = 0; x < frame.width; ++x, row += 4) {
      *out++ = uint32_t(row[3]) << 24 | uint32_t(row[0]) << 16 | uint32_t(row[1]) << 8 | row[2];
    }
  }
  width_ = frame.width;
  height_ = frame.height;
  destination_ = frame.destination;
  changed_ = true;
}

void MovieOverlay::ClearMovieFrame() {
  std::lock_guard lock(mutex_);
  pixels_.clear();
  width_ = 0;
  height_ = 0;
  changed_ = false;
}

bool MovieOverlay::HasFrame() const {
  std::lock_guard lock(mutex_);
  return !pixels_.empty();
}

void MovieOverlay::DropTexture() {
  if (texture_ != nullptr) {
    backend_.DestroyTexture(texture_);
    texture_ = nullptr;
  }
  textureWidth_ = 0;
  textureHeight_ = 0;
  std::lock_guard lock(mutex_);
  // A kept frame counts as not yet uploaded again, since its texture is gone.
  changed_ = !pixels_.empty();
}

void MovieOverlay::Draw(void* window, uint32_t backWidth, uint32_t backHeight) {
  compat::movie::Rect destination;
  {
    // Held through the upload, as a new frame could otherwise resize pixels_ while it is being
    // read.
    std::lock_guard lock(mutex_);
    if (pixels_.empty()) {
      return;
    }
    if (texture_ == nullptr || textureWidth_ != width_ || textureHeight_ != height_) {
      if (texture_ != nullptr) {
        backend_.DestroyTexture(texture_);
      }
      texture_ = backend_.CreateTexture(uint32_t(width_), uint32_t(height_), /*renderTarget=*/false);
      textureWidth_ = width_;
      textureHeight_ = height_;
      // A new texture holds no picture yet, so the kept pixels go up even if no new frame came.
      changed_ = true;
      if (texture_ == nullptr) {
        textureWidth_ = textureHeight_ = 0;
        return;
      }
    }
    if (changed_) {
      backend_.UploadTexture(texture_, pixels_.data(), width_ * 4);
      changed_ = false;
    }
    destination = destination_;
  }
  // The back buffer is stretched over the client area when shown, so the
  // client-area rectangle is scaled back into back-buffer pixels.
  int clientWidth = int(backWidth);
  int clientHeight = int(backHeight);
  if (window != nullptr) {
    SDL_GetWindowSize(static_cast<SDL_Window*>(window), &clientWidth, &clientHeight);
  }
  // With a back buffer 800 wide in a client area 1600 wide, sx is 0.5 and a left edge of 400 lands
  // on 200.
  const float sx = clientWidth > 0 ? float(backWidth) / float(clientWidth) : 1.0f;
  const float sy = clientHeight > 0 ? float(backHeight) / float(clientHeight) : 1.0f;
  const float left = float(destination.left) * sx;
  const float top = float(destination.top) * sy;
  const float right = float(destination.right) * sx;
  const float bottom = float(destination.bottom) * sy;
  constexpr Color kWhite = 0xFFFFFFFFu;
  const FlatVertex quad[4] = {
      {left, top, kWhite, 0.0f, 0.0f},
      {right, top, kWhite, 1.0f, 0.0f},
      {left, bottom, kWhite, 0.0f, 1.0f},
      {right, bottom, kWhite, 1.0f, 1.0f},
  };
  const int indices[6] = {0, 1, 2, 2, 1, 3};
  BlendState opaque;
  opaque.enabled = false;  // the movie covers what lies beneath, alpha and all
  backend_.DrawTriangles(texture_, opaque, quad, 4, indices, 6);
}

}  // namespace compat::d3d9
