// MovieOverlay: the newest movie frame, kept by the device and drawn letterboxed over the back buffer at each present.
#pragma once

#include <cstdint>
#include <mutex>
#include <vector>

#include "compat/d3d9/RenderBackend.h"
#include "compat/movie/MoviePlayback.h"

namespace compat::d3d9 {

class MovieOverlay final : public compat::movie::FrameSink {
 public:
  explicit MovieOverlay(RenderBackend& backend) : backend_(backend) {}
  ~MovieOverlay() override;
  MovieOverlay(const MovieOverlay&) = delete;
  MovieOverlay& operator=(const MovieOverlay&) = delete;

  // Keeps a copy of the frame; a frame without pixels takes the picture away.
  void ShowMovieFrame(const compat::movie::VideoFrame& frame) override;
  void ClearMovieFrame();
  bool HasFrame() const;

  // Draws the frame into the backend's current target. The destination is in
  // the window's client area, which the back buffer is stretched over when
  // shown: window is the device's SDL_Window* (null: the client area is the
  // back buffer).
  void Draw(void* window, uint32_t backWidth, uint32_t backHeight);
  // Gives the texture back; the next Draw makes it again from the kept pixels.
  void DropTexture();

 private:
  RenderBackend& backend_;
  BackendTexture texture_ = nullptr;
  int textureWidth_ = 0;
  int textureHeight_ = 0;

  mutable std::mutex mutex_;  // frames may arrive from the thread that polls the movie
  std::vector<uint32_t> pixels_;  // ARGB words, empty when no movie is shown
  int width_ = 0;
  int height_ = 0;
  compat::movie::Rect destination_;
  bool changed_ = false;  // pixels_ newer than the texture
};

}  // namespace compat::d3d9
