// The movie stand-in: one movie file decoded on the movie's own clock, its frames handed as RGBA pictures to a sink that draws them, with the run, stop, state and event calls the movie player makes.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

namespace compat::movie {

using Result = int32_t;
inline constexpr Result kOk = 0;
inline constexpr Result kErrFileNotFound = static_cast<Result>(0x80070002u);
inline constexpr Result kErrCannotRender = static_cast<Result>(0x80040218u);  // no video that can be decoded
inline constexpr Result kErrWrongState = static_cast<Result>(0x80040227u);   // the movie is not running
inline constexpr Result kErrTimeout = static_cast<Result>(0x80004004u);      // the wait ended before the movie

// Event codes of the movie.
inline constexpr long kEventComplete = 1;
inline constexpr long kEventUserAbort = 2;
inline constexpr long kEventErrorAbort = 3;

struct Rect {
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;
  int32_t Width() const { return right - left; }
  int32_t Height() const { return bottom - top; }
  friend bool operator==(const Rect&, const Rect&) = default;
};

struct VideoFrame {
  const uint8_t* rgba = nullptr;  // top row first, 4 bytes a pixel
  int width = 0;
  int height = 0;
  int pitch = 0;
  Rect destination;               // where it goes in the window's client area, letterboxed
  uint32_t timeMs = 0;            // the frame's time in the movie
};

// What draws the movie: the graphics stand-in implements it; a movie without
// a sink decodes its frames without showing them.
class FrameSink {
 public:
  virtual ~FrameSink() = default;
  // Called on the thread that polls the movie, once for each new frame shown,
  // and once with rgba null when the movie closes: the picture goes away.
  virtual void ShowMovieFrame(const VideoFrame& frame) = 0;
};

enum class State { Stopped, Running };

class MoviePlayback {
 public:
  // Opens a movie by game path (mapped under the game folder).
  static Result Open(std::string_view gamePath, std::unique_ptr<MoviePlayback>* playback);

  virtual ~MoviePlayback() = default;

  // Runs from where it stands (the start after opening); the movie's time
  // follows the process clock (compat/Clock.h) while it runs.
  virtual Result Run() = 0;
  virtual Result Stop() = 0;
  virtual State GetState() = 0;
  // Takes one pending event without waiting; false when none.
  virtual bool GetEvent(long* code) = 0;
  // Waits up to timeoutMs (of the process clock; 0 only looks) for the end:
  // kOk with the event code when it ended, kErrWrongState when not running,
  // kErrTimeout when the time ran out first.
  virtual Result WaitForCompletion(uint32_t timeoutMs, long* code) = 0;

  virtual void NativeVideoSize(int* width, int* height) const = 0;
  virtual void SetFrameSink(FrameSink* sink) = 0;
  // Shows the source rectangle of the video in the destination rectangle,
  // letterboxed to keep the video's shape.
  virtual void SetVideoPosition(const Rect& source, const Rect& destination) = 0;
  virtual Rect Destination() const = 0;

  // Decodes up to the movie's time and shows the newest frame; the polls above do it too.
  virtual void Pump() = 0;
  virtual uint32_t FramesDecoded() const = 0;
  virtual uint32_t FramesShown() const = 0;
  virtual uint32_t DurationMs() const = 0;
};

// The largest rectangle of the source's shape centred in the destination.
Rect LetterboxRect(int sourceWidth, int sourceHeight, const Rect& destination);

}  // namespace compat::movie
