// Movie decoding with FFmpeg on the movie's own clock, letterboxing and the completion event.
#include "compat/movie/MoviePlayback.h"

#include <algorithm>
#include <deque>
#include <vector>

#include "compat/Clock.h"
#include "compat/Log.h"
#include "compat/win32/Path.h"

#if HG_HAVE_MEDIA
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}
#endif

namespace compat::movie {

// Fits the width first and falls back to the height when the result is too tall. A 640x480 video
// in 1920x1080 would need 1440 rows, so it becomes 1440x1080 with left at 240 and right at 1680.
Rect LetterboxRect(int sourceWidth, int sourceHeight, const Rect& destination) {
  const int64_t width = destination.Width();
  const int64_t height = destination.Height();
  // An empty source or destination has no shape to keep; returning early also avoids a division by
  // zero.
  if (sourceWidth <= 0 || sourceHeight <= 0 || width <= 0 || height <= 0) {
    return destination;
  }
  int64_t fitWidth = width;
  int64_t fitHeight = width * sourceHeight / sourceWidth;
  if (fitHeight > height) {
    fitHeight = height;
    fitWidth = height * sourceWidth / sourceHeight;
  }
  Rect out;
  out.left = destination.left + static_cast<int32_t>((width - fitWidth) / 2);
  out.top = destination.top + static_cast<int32_t>((height - fitHeight) / 2);
  out.right = out.left + static_cast<int32_t>(fitWidth);
  out.bottom = out.top + static_cast<int32_t>(fitHeight);
  return out;
}

#if HG_HAVE_MEDIA
namespace {

class FfmpegPlayback final : public MoviePlayback {
 public:
  ~FfmpegPlayback() override {
    // The sink is called here, so it must outlive the playback or be taken off with
    // SetFrameSink(nullptr) first.
    if (sink_ != nullptr && shown_ > 0) {
      sink_->ShowMovieFrame(VideoFrame{});  // the last frame must not outlive its movie
    }
    // These calls accept null, so a Load that stopped halfway is cleaned up here too.
    sws_freeContext(scaler_);
    av_frame_free(&frame_);
    av_packet_free(&packet_);
    avcodec_free_context(&decoder_);
    avformat_close_input(&format_);
  }

  // Each failure returns with the members partly filled and leaves the freeing to the destructor.
  // The game path serves only the log, with an explicit length since a string_view need not end in
  // a zero.
  Result Load(const std::string& path, std::string_view gamePath) {
    if (avformat_open_input(&format_, path.c_str(), nullptr, nullptr) < 0) {
      compat::LogLine("movie: \"%.*s\" cannot be opened", static_cast<int>(gamePath.size()), gamePath.data());
      return kErrCannotRender;
    }
    if (avformat_find_stream_info(format_, nullptr) < 0) {
      compat::LogLine("movie: \"%.*s\" has no readable streams", static_cast<int>(gamePath.size()), gamePath.data());
      return kErrCannotRender;
    }
    const AVCodec* codec = nullptr;
    stream_ = av_find_best_stream(format_, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
    if (stream_ < 0 || codec == nullptr) {
      compat::LogLine("movie: \"%.*s\" has no video that can be decoded", static_cast<int>(gamePath.size()),
                      gamePath.data());
      return kErrCannotRender;
    }
    const AVStream* stream = format_->streams[stream_];
    decoder_ = avcodec_alloc_context3(codec);
    if (decoder_ == nullptr || avcodec_parameters_to_context(decoder_, stream->codecpar) < 0 ||
        avcodec_open2(decoder_, codec, nullptr) < 0 || decoder_->width <= 0 || decoder_->height <= 0) {
      compat::LogLine("movie: \"%.*s\" has a video that cannot be decoded", static_cast<int>(gamePath.size()),
                      gamePath.data());
      return kErrCannotRender;
    }
    timeBase_ = stream->time_base;
    const AVRational rate = av_guess_frame_rate(format_, const_cast<AVStream*>(stream), nullptr);
    // Whole milliseconds, rounded down: 25 frames a second give 40, 30000/1001 give 33. An unknown
    // rate counts as 25 a second.
    frameMs_ = rate.num > 0 ? static_cast<uint32_t>(1000LL * rate.den / rate.num) : 40;
    width_ = decoder_->width;
    height_ = decoder_->height;
    frame_ = av_frame_alloc();
    packet_ = av_packet_alloc();
    rgba_.resize(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4);
    if (frame_ == nullptr || packet_ == nullptr) {
      return kErrCannotRender;
    }
    // The video stream's own length is preferred; the container's, counted in AV_TIME_BASE units,
    // stands in when the stream has none.
    if (stream->duration > 0) {
      durationMs_ = static_cast<uint32_t>(av_rescale_q(stream->duration, timeBase_, AVRational{1, 1000}));
    } else if (format_->duration > 0) {
      durationMs_ = static_cast<uint32_t>(format_->duration / (AV_TIME_BASE / 1000));
    }
    destination_ = Rect{0, 0, width_, height_};
    return kOk;
  }

  Result Run() override {
    // A second Run changes nothing, since moving the origin would make the movie jump.
    if (state_ != State::Running) {
      // The origin is placed so that now minus origin is the movie's time. Stopped at 1500 ms and
      // run again at clock 10000, it becomes 8500 and the movie goes on from 1500.
      runOrigin_ = compat::CurrentClock().Now() - movieTime_;
      state_ = State::Running;
    }
    return kOk;
  }

  Result Stop() override {
    if (state_ == State::Running) {
      movieTime_ = compat::CurrentClock().Now() - runOrigin_;
      state_ = State::Stopped;
    }
    return kOk;
  }

  State GetState() override {
    // Polling is what moves the movie forward. The state stays Running after the last frame until
    // Stop is called.
    Pump();
    return state_;
  }

  bool GetEvent(long* code) override {
    Pump();
    if (events_.empty()) {
      return false;
    }
    *code = events_.front();
    events_.pop_front();
    return true;
  }

  Result WaitForCompletion(uint32_t timeoutMs, long* code) override {
    const uint32_t start = compat::CurrentClock().Now();
    for (;;) {
      Pump();
      // This is tested before ended_, so a movie that ended and was then stopped gives
      // kErrWrongState.
      if (state_ != State::Running) {
        return kErrWrongState;
      }
      // The event stays in the queue, so GetEvent still hands it out after a successful wait.
      if (ended_) {
        *code = endCode_;
        return kOk;
      }
      const uint32_t waited = compat::CurrentClock().Now() - start;
      // With a timeout of 0 this returns after a single Pump, without sleeping.
      if (waited >= timeoutMs) {
        return kErrTimeout;
      }
      // Sleeps at most one frame so frames keep being shown during the wait, and at least 1 ms
      // when frameMs_ rounded down to 0.
      compat::CurrentClock().Sleep(std::min<uint32_t>(timeoutMs - waited, frameMs_ > 0 ? frameMs_ : 1));
    }
  }

  void NativeVideoSize(int* width, int* height) const override {
    *width = width_;
    *height = height_;
  }
  void SetFrameSink(FrameSink* sink) override { sink_ = sink; }
  void SetVideoPosition(const Rect& source, const Rect& destination) override {
    // Only the shape of the source rectangle is used; the whole picture goes to the sink. The new
    // place takes effect with the next frame shown.
    destination_ = LetterboxRect(source.Width(), source.Height(), destination);
  }
  Rect Destination() const override { return destination_; }

  void Pump() override {
    if (state_ != State::Running || ended_) {
      return;
    }
    const uint32_t now = compat::CurrentClock().Now() - runOrigin_;
    bool fresh = false;
    // Catches up by decoding every frame that is due but showing just the newest. With 40 ms
    // frames and the movie at 100 ms, frames 0, 40 and 80 are decoded, one is shown, and the next
    // is due at 120.
    while (!endOfFile_ && nextFrameMs_ <= now) {
      if (!DecodeOne()) {
        break;
      }
      fresh = true;
    }
    if (fresh) {
      Show();
    }
    // The last frame keeps its full time on screen: one at 80 ms with 40 ms frames ends the movie
    // at 120. ended_ then makes later pumps return early, so the event is queued once.
    if (endOfFile_ && now >= endMs_) {
      ended_ = true;
      endCode_ = errorEnd_ ? kEventErrorAbort : kEventComplete;
      events_.push_back(endCode_);
    }
  }

  uint32_t FramesDecoded() const override { return decoded_; }
  uint32_t FramesShown() const override { return shown_; }
  // Once decoding passes the length the file declares, the decoded end takes over.
  uint32_t DurationMs() const override { return std::max(durationMs_, endMs_); }

 private:
  // Decodes the next frame into the RGBA picture; false at the end (or on an error, which ends the movie).
  bool DecodeOne() {
    for (;;) {
      // The decoder is asked for a finished frame before it is fed, as one packet can yield
      // several frames or none.
      const int received = avcodec_receive_frame(decoder_, frame_);
      if (received == 0) {
        const int64_t pts = frame_->best_effort_timestamp;
        // A frame without a timestamp is placed by its number, and a negative time is moved to 0.
        const uint32_t ms = pts == AV_NOPTS_VALUE
                                ? decoded_ * frameMs_
                                : static_cast<uint32_t>(std::max<int64_t>(0, av_rescale_q(pts, timeBase_, AVRational{1, 1000})));
        frameTimeMs_ = ms;
        // The maximum keeps the end from moving back when a timestamp is lower than an earlier
        // one.
        endMs_ = std::max(endMs_, ms + frameMs_);
        nextFrameMs_ = ms + frameMs_;
        Convert();
        av_frame_unref(frame_);
        ++decoded_;
        return true;
      }
      if (received == AVERROR_EOF) {
        endOfFile_ = true;
        return false;
      }
      if (received != AVERROR(EAGAIN)) {
        return Fail("a frame cannot be decoded");
      }
      // A drained decoder that still asks for input will get none, so this ends the movie instead
      // of looping forever.
      if (draining_) {
        endOfFile_ = true;
        return false;
      }
      const int read = av_read_frame(format_, packet_);
      // A read error is treated like the end of the file: the null packet makes the decoder give
      // up the frames it still holds.
      if (read < 0) {
        draining_ = true;
        avcodec_send_packet(decoder_, nullptr);
        continue;
      }
      if (packet_->stream_index == stream_) {
        const int sent = avcodec_send_packet(decoder_, packet_);
        av_packet_unref(packet_);
        if (sent < 0 && sent != AVERROR(EAGAIN)) {
          return Fail("a packet cannot be decoded");
        }
      } else {
        av_packet_unref(packet_);
      }
    }
  }

  // Returns false so DecodeOne can pass it straight on. Pump then reports kEventErrorAbort once
  // the frames already decoded have had their time.
  bool Fail(const char* why) {
    compat::LogLine("movie: %s; the movie ends", why);
    endOfFile_ = true;
    errorEnd_ = true;
    return false;
  }

  void Convert() {
    // The scaler is reused until the frame's size or format changes midway. Output keeps the
    // opening size, so rgba_ always fits.
    scaler_ = sws_getCachedContext(scaler_, frame_->width, frame_->height, static_cast<AVPixelFormat>(frame_->format),
                                   width_, height_, AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (scaler_ == nullptr) {
      return;
    }
    uint8_t* planes[4] = {rgba_.data(), nullptr, nullptr, nullptr};
    int pitches[4] = {width_ * 4, 0, 0, 0};
    sws_scale(scaler_, frame_->data, frame_->linesize, 0, frame_->height, planes, pitches);
  }

  void Show() {
    // Counted without a sink as well.
    ++shown_;
    if (sink_ == nullptr) {
      return;
    }
    VideoFrame frame;
    // Points into the buffer that the next decoded frame overwrites.
    frame.rgba = rgba_.data();
    frame.width = width_;
    frame.height = height_;
    frame.pitch = width_ * 4;
    frame.destination = destination_;
    frame.timeMs = frameTimeMs_;
    sink_->ShowMovieFrame(frame);
  }

  AVFormatContext* format_ = nullptr;
  AVCodecContext* decoder_ = nullptr;
  AVFrame* frame_ = nullptr;
  AVPacket* packet_ = nullptr;
  SwsContext* scaler_ = nullptr;
  int stream_ = -1;
  AVRational timeBase_{1, 1000};
  int width_ = 0;
  int height_ = 0;
  std::vector<uint8_t> rgba_;

  FrameSink* sink_ = nullptr;
  Rect destination_;
  State state_ = State::Stopped;
  // Clock time at which the movie's time was 0; meaningful while running.
  uint32_t runOrigin_ = 0;
  // Where the movie stands while stopped; Stop sets it and Run reads it.
  uint32_t movieTime_ = 0;
  uint32_t frameMs_ = 40;
  uint32_t frameTimeMs_ = 0;
  uint32_t nextFrameMs_ = 0;
  uint32_t endMs_ = 0;
  uint32_t durationMs_ = 0;
  uint32_t decoded_ = 0;
  uint32_t shown_ = 0;
  bool draining_ = false;
  bool endOfFile_ = false;
  bool errorEnd_ = false;
  bool ended_ = false;
  long endCode_ = 0;
  std::deque<long> events_;
};

}  // namespace

Result MoviePlayback::Open(std::string_view gamePath, std::unique_ptr<MoviePlayback>* playback) {
  // Cleared first, so a failed Open leaves the caller with null rather than an earlier movie.
  playback->reset();
  const auto real = compat::FindGameFile(gamePath);
  if (!real || !std::filesystem::is_regular_file(*real)) {
    compat::LogLine("movie: \"%.*s\" not found", static_cast<int>(gamePath.size()), gamePath.data());
    return kErrFileNotFound;
  }
  // A static's initializer runs once even with several threads, so FFmpeg's log level is set on
  // the first open alone.
  static const bool quiet = [] {
    av_log_set_level(AV_LOG_ERROR);
    return true;
  }();
  (void)quiet;
  auto made = std::make_unique<FfmpegPlayback>();
  const Result result = made->Load(real->string(), gamePath);
  if (result != kOk) {
    return result;
  }
  *playback = std::move(made);
  return kOk;
}

#else

Result MoviePlayback::Open(std::string_view, std::unique_ptr<MoviePlayback>* playback) {
  playback->reset();
  return kErrCannotRender;
}

#endif

}  // namespace compat::movie
