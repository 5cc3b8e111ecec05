// The mixer: voices, buffer queues, sample reading, and the stepwise mix that reports each finished buffer before the next frame is mixed.
#include "compat/audio/MixingEngine.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "compat/Clock.h"
#include "compat/audio/AdpcmCodec.h"

namespace compat::audio {

namespace {

// Mixes the queued sounds of the source voices into stereo float frames and tells their owners
// when each buffer ends. Voices turn output frames into fixed-point source positions, and Render
// cuts each request where the nearest buffer ends, so a callback can queue more sound before the
// next frame is mixed. Queues, volumes and the voice list share the engine lock, which is released
// while a callback runs; pin counts keep a voice alive meanwhile. A mastering voice must exist
// before source voices are created, and Start must run before the clock is followed.
constexpr uint32_t kMaxQueuedBuffers = 64;
// The most frames the engine mixes at once for itself; scratch_ is sized to hold this many in
// stereo.
constexpr uint32_t kChunkFrames = 4096;
constexpr uint64_t kOne = uint64_t{1} << 32;  // one source frame in the voices' fixed-point positions

}  // namespace

// A voice's buffer queue, held in place: submitting a sound during play never
// allocates, and the queue is full at the count the voices accept anyway.
template <typename T, size_t N>
class FixedQueue {
 public:
  bool empty() const { return count_ == 0; }
  size_t size() const { return count_; }
  T& front() { return items_[head_]; }
  const T& front() const { return items_[head_]; }
  // Needs a non-empty queue. With N = 64, head_ = 62 and count_ = 3, the last item is at (62 + 3 -
  // 1) % 64 = 0, past the wrap.
  T& back() { return items_[(head_ + count_ - 1) % N]; }
  // The caller keeps the queue below N.
  void push_back(const T& item) {
    items_[(head_ + count_) % N] = item;
    ++count_;
  }
  void pop_back() { --count_; }
  void pop_front() {
    head_ = (head_ + 1) % N;
    --count_;
  }

 private:
  std::array<T, N> items_{};
  size_t head_ = 0;
  size_t count_ = 0;
};

namespace {

int16_t ReadI16(const uint8_t* p) { return static_cast<int16_t>(p[0] | (p[1] << 8)); }

// Later code relies on this check: a PCM blockAlign that passes is at least 1, so FramesIn can
// divide by it, and samplesPerBlock of at least 2 keeps the block arithmetic in Fetch valid.
bool FormatSupported(const WaveFormat& f) {
  if (f.channels < 1 || f.channels > 2 || f.samplesPerSec < 1000 || f.samplesPerSec > 200000) {
    return false;
  }
  if (f.formatTag == kFormatPcm) {
    return (f.bitsPerSample == 8 || f.bitsPerSample == 16) &&
           f.blockAlign == f.channels * f.bitsPerSample / 8;
  }
  if (f.formatTag == kFormatAdpcm) {
    return f.bitsPerSample == 4 && f.coefficientCount >= adpcm::kCoefficientCount &&
           f.samplesPerBlock >= 2 && f.samplesPerBlock == adpcm::SamplesPerBlock(f.blockAlign, f.channels);
  }
  return false;
}

}  // namespace

// ---------------------------------------------------------------------------

class MixMaster final : public MasteringVoice {
 public:
  explicit MixMaster(MixingEngine& engine) : engine_(engine) {}

  Result SetVolume(float volume) override {
    std::lock_guard lock(engine_.lock_);
    volume_ = volume;
    return kOk;
  }
  float GetVolume() const override {
    std::lock_guard lock(engine_.lock_);
    return volume_;
  }
  // No waiting is needed: Render looks at master_ under the engine lock, and ForgetMaster clears
  // it under the same lock before the object goes. Source voices then mix at a master volume of 1.
  void DestroyVoice() override {
    engine_.ForgetMaster();
    delete this;
  }

  float volume_ = 1.0f;  // read by the mixer under the engine lock

 private:
  MixingEngine& engine_;
};

class MixVoice final : public SourceVoice {
 public:
  MixVoice(MixingEngine& engine, const WaveFormat& format, VoiceCallback* callback)
      : callback_(callback), engine_(engine), format_(format) {
    const double ratio = static_cast<double>(format.samplesPerSec) / engine.SampleRate();
    // Source frames per output frame in 32.32 fixed point: a 22050 Hz sound on a 44100 Hz engine
    // gives 0.5, so each source frame spans two output frames. The rate is read once here, so the
    // engine's rate has to be settled before voices are made. The minimum of 1 keeps
    // FramesToBufferEnd from dividing by zero.
    step_ = std::max<uint64_t>(1, static_cast<uint64_t>(std::llround(ratio * static_cast<double>(kOne))));
    if (format.formatTag == kFormatAdpcm) {
      decoded_.resize(static_cast<size_t>(format.samplesPerBlock) * format.channels);
    }
  }

  Result Start() override {
    std::lock_guard lock(engine_.lock_);
    started_ = true;
    return kOk;
  }
  // The queue and position stay as they are, so Start resumes at the same source frame.
  Result Stop() override {
    std::lock_guard lock(engine_.lock_);
    started_ = false;
    return kOk;
  }
  Result ExitLoop() override { return kOk; }

  Result FlushSourceBuffers() override {
    std::lock_guard lock(engine_.lock_);
    // A started voice keeps its sounding buffer and loses those behind it. Removal runs from the
    // back, so contexts are noted newest first; their callbacks wait for the next CollectFlushed
    // instead of running inside this call.
    const size_t keep = (started_ && !queue_.empty()) ? 1 : 0;
    while (queue_.size() > keep) {
      flushed_.push_back(queue_.back().buffer.context);
      queue_.pop_back();
    }
    if (keep == 0) {
      // A stopped voice that is flushed starts its counters afresh with the next buffer.
      position_ = 0;
      cachedBlock_ = nullptr;
      // samplesPlayed_ stays readable after the flush and is cleared when the next buffer arrives.
      resetOnSubmit_ = true;
    }
    return kOk;
  }

  Result SubmitSourceBuffer(const AudioBuffer& buffer) override {
    if (GetEngineFaults().failSubmit) {
      return kErrFail;
    }
    const uint32_t frames = FramesIn(buffer);
    // The order matters: playBegin < frames is established before the subtraction, which therefore
    // cannot wrap, and comparing against the remainder avoids an overflowing playBegin +
    // playLength.
    if (buffer.audioData == nullptr || frames == 0 || buffer.playBegin >= frames ||
        buffer.playLength > frames - buffer.playBegin) {
      return kErrInvalidCall;
    }
    std::lock_guard lock(engine_.lock_);
    if (queue_.size() >= kMaxQueuedBuffers) {
      return kErrInvalidCall;
    }
    if (resetOnSubmit_) {
      samplesPlayed_ = 0;
      resetOnSubmit_ = false;
    }
    // A playLength of 0 means up to the end of the data. With 1000 frames and playBegin 200,
    // length 0 ends at 1000 and length 300 ends at 500.
    const uint32_t end = buffer.playLength == 0 ? frames : buffer.playBegin + buffer.playLength;
    queue_.push_back(Queued{buffer, buffer.playBegin, end});
    // Only a buffer that lands in an empty queue sets the position; otherwise Mix moves there when
    // the buffer before it ends. The sample data is read through audioData while mixing, so it
    // must stay valid until the buffer has ended.
    if (queue_.size() == 1) {
      position_ = uint64_t{buffer.playBegin} << 32;
      cachedBlock_ = nullptr;
    }
    return kOk;
  }

  Result SetVolume(float volume) override {
    std::lock_guard lock(engine_.lock_);
    volume_ = volume;
    return kOk;
  }
  float GetVolume() const override {
    std::lock_guard lock(engine_.lock_);
    return volume_;
  }
  VoiceState GetState() const override {
    std::lock_guard lock(engine_.lock_);
    VoiceState state;
    state.buffersQueued = static_cast<uint32_t>(queue_.size());
    state.currentBufferContext = queue_.empty() ? nullptr : queue_.front().buffer.context;
    state.samplesPlayed = samplesPlayed_;
    return state;
  }

  void DestroyVoice() override {
    std::unique_lock lock(engine_.lock_);
    engine_.ForgetVoice(this, lock);
  }

  // --- used by the mixer under the engine lock ---

  bool Active() const { return started_ && !queue_.empty(); }

  // Output frames until the sounding buffer's last frame has been consumed (at least 1).
  uint64_t FramesToBufferEnd() const {
    const uint64_t end = uint64_t{queue_.front().end} << 32;
    // Division rounded up: with 4 source frames left and a step of 1.5, the result is 3 output
    // frames, the third of which carries the position past the end.
    return (end - position_ + step_ - 1) / step_;
  }

  // Mixes frames output frames (out may be null); true when the sounding buffer ended.
  bool Mix(float* out, uint32_t frames, float masterVolume, void** endedContext) {
    const Queued& head = queue_.front();
    const uint64_t startFrame = position_ >> 32;
    if (out != nullptr) {
      const float gain = volume_ * masterVolume;
      for (uint32_t i = 0; i < frames; ++i) {
        const uint32_t frame = static_cast<uint32_t>(position_ >> 32);
        float left;
        float right;
        Fetch(head.buffer, frame, &left, &right);
        // At a buffer's last frame there is no neighbour to blend with, so its value is held; the
        // next buffer's data is not looked at.
        if (step_ != kOne && frame + 1 < head.end) {
          // Linear steps between source frames when the rates differ.
          float nextLeft;
          float nextRight;
          Fetch(head.buffer, frame + 1, &nextLeft, &nextRight);
          const float t = static_cast<float>(position_ & (kOne - 1)) / static_cast<float>(kOne);
          left += (nextLeft - left) * t;
          right += (nextRight - right) * t;
        }
        out[2 * i] += left * gain;
        out[2 * i + 1] += right * gain;
        position_ += step_;
      }
    } else {
      // Moves the position exactly as the loop above would, so buffers end on the same output
      // frame whether or not samples are wanted.
      position_ += step_ * frames;
    }
    const uint64_t endFixed = uint64_t{head.end} << 32;
    if (position_ < endFixed) {
      // Counts whole source frames crossed, so fractions are not lost between calls: going from
      // 10.5 to 12.0 adds 2, because frame 10 had not been counted yet.
      samplesPlayed_ += (position_ >> 32) - startFrame;
      return false;
    }
    samplesPlayed_ += head.end - startFrame;
    *endedContext = head.buffer.context;
    // The part of the last step that reaches beyond the end is carried into the next buffer, which
    // keeps the pitch steady across the join. Ending at 100.5 for an end of 100 starts the next
    // buffer half a frame in.
    const uint64_t overshoot = position_ - endFixed;
    const bool endOfStream = (head.buffer.flags & kEndOfStream) != 0;
    queue_.pop_front();
    cachedBlock_ = nullptr;  // the next buffer may reuse the same memory with new bytes
    if (endOfStream) {
      // The counter restarts after a stream's last buffer, before any overshoot into the following
      // buffer is added.
      samplesPlayed_ = 0;
    }
    if (!queue_.empty()) {
      position_ = (uint64_t{queue_.front().begin} << 32) + overshoot;
      samplesPlayed_ += overshoot >> 32;
    } else {
      position_ = 0;
    }
    return true;
  }

  VoiceCallback* callback_;
  std::vector<void*> flushed_;  // flushed buffers whose end callbacks are due
  // Counts one per pending ending, not one per voice; changed under the engine lock.
  int pins_ = 0;                // callbacks of this voice being delivered right now
  // Set once the owner has let go of the voice; its remaining callbacks are then skipped.
  bool destroyed_ = false;
  bool deleteWhenUnpinned_ = false;

 private:
  struct Queued {
    AudioBuffer buffer{};
    uint32_t begin = 0;
    uint32_t end = 0;
  };

  uint32_t FramesIn(const AudioBuffer& buffer) const {
    const uint32_t align = format_.blockAlign;
    if (format_.formatTag == kFormatPcm) {
      return buffer.audioBytes / align;
    }
    const uint32_t whole = buffer.audioBytes / align;
    const uint32_t rest = buffer.audioBytes % align;
    uint32_t frames = whole * format_.samplesPerBlock;
    // A short last block counts if it holds at least its headers; fewer trailing bytes are
    // ignored.
    if (rest >= static_cast<uint32_t>(adpcm::kHeaderBytesPerChannel * format_.channels)) {
      frames += static_cast<uint32_t>(adpcm::SamplesPerBlock(static_cast<int>(rest), format_.channels));
    }
    return frames;
  }

  // Gives one source frame as floats, with mono copied to both sides. ADPCM can only be decoded by
  // the block, so the block last used stays in decoded_, and neighbouring frames cost a lookup.
  void Fetch(const AudioBuffer& buffer, uint32_t frame, float* left, float* right) {
    const int channels = format_.channels;
    if (format_.formatTag == kFormatPcm) {
      const uint8_t* p = buffer.audioData + static_cast<size_t>(frame) * format_.blockAlign;
      // Both widths scale to -1 up to just under 1: 16-bit -32768 gives -1.0, while 8-bit samples
      // are unsigned with silence at 128.
      if (format_.bitsPerSample == 16) {
        *left = ReadI16(p) / 32768.0f;
        *right = channels == 2 ? ReadI16(p + 2) / 32768.0f : *left;
      } else {
        *left = (p[0] - 128) / 128.0f;
        *right = channels == 2 ? (p[1] - 128) / 128.0f : *left;
      }
      return;
    }
    const uint32_t block = frame / format_.samplesPerBlock;
    const uint8_t* blockData = buffer.audioData + static_cast<size_t>(block) * format_.blockAlign;
    if (blockData != cachedBlock_) {
      const size_t offset = static_cast<size_t>(block) * format_.blockAlign;
      // The last block may be shorter than blockAlign; the limit keeps the decoder inside the
      // buffer.
      const size_t size = std::min<size_t>(format_.blockAlign, buffer.audioBytes - offset);
      adpcm::DecodeBlock(blockData, size, channels, decoded_.data(), format_.samplesPerBlock);
      cachedBlock_ = blockData;
    }
    const size_t index = static_cast<size_t>(frame % format_.samplesPerBlock) * static_cast<size_t>(channels);
    *left = decoded_[index] / 32768.0f;
    *right = channels == 2 ? decoded_[index + 1] / 32768.0f : *left;
  }

  MixingEngine& engine_;
  WaveFormat format_;
  uint64_t step_;
  bool started_ = false;
  float volume_ = 1.0f;
  FixedQueue<Queued, kMaxQueuedBuffers> queue_;
  uint64_t position_ = 0;  // 32.32 frames from the start of the sounding buffer
  uint64_t samplesPlayed_ = 0;
  bool resetOnSubmit_ = false;
  // Identifies the decoded block by address alone, so it must be cleared whenever the sounding
  // buffer changes.
  const uint8_t* cachedBlock_ = nullptr;
  std::vector<int16_t> decoded_;
};

// ---------------------------------------------------------------------------

MixingEngine::MixingEngine(const EngineConfig& config) : config_(config), sampleRate_(config.sampleRate) {
  endings_.reserve(16);
  scratch_.resize(static_cast<size_t>(kChunkFrames) * 2);
}

MixingEngine::~MixingEngine() {
  // Done before taking lock_, because the output's thread may need that lock to finish its Render.
  output_.reset();  // no engine thread runs past here
  std::vector<MixVoice*> left;
  {
    std::lock_guard lock(lock_);
    left.swap(voices_);
  }
  for (MixVoice* voice : left) {
    delete voice;
  }
  delete master_;
}

Result MixingEngine::Start() {
  // Set before the output opens, since the clock thread may call RenderToClock at once.
  clockOrigin_ = compat::CurrentClock().Now();
  clockLast_ = clockOrigin_;
  switch (config_.mode) {
    case OutputMode::Device:
      output_ = MakeDeviceOutput(config_.sampleRate);
      break;
    case OutputMode::Clock:
      output_ = MakeClockOutput();
      break;
    case OutputMode::Manual:
      return kOk;
  }
  if (!output_) {
    return kErrNoDevice;
  }
  const Result result = output_->Open(*this);
  if (result != kOk) {
    output_.reset();
  }
  return result;
}

uint32_t MixingEngine::GetDeviceCount() const {
  const EngineFaults faults = GetEngineFaults();
  if (output_ && config_.mode == OutputMode::Device) {
    return std::min(faults.deviceCount, output_->DeviceCount());
  }
  return faults.deviceCount;
}

Result MixingEngine::CreateMasteringVoice(MasteringVoice** voice) {
  *voice = nullptr;
  if (GetEngineFaults().failMasteringVoice) {
    return kErrNoDevice;
  }
  std::lock_guard lock(lock_);
  if (master_ != nullptr) {
    return kErrInvalidCall;
  }
  master_ = new MixMaster(*this);
  *voice = master_;
  return kOk;
}

Result MixingEngine::CreateSourceVoice(SourceVoice** voice, const WaveFormat& format, float maxFrequencyRatio,
                                       VoiceCallback* callback) {
  *voice = nullptr;
  if (GetEngineFaults().failSourceVoice) {
    return kErrFail;
  }
  // Written as a negated comparison so that a NaN ratio is refused too.
  if (!FormatSupported(format) || !(maxFrequencyRatio >= 1.0f / 1024.0f)) {
    return kErrUnsupportedFormat;
  }
  std::lock_guard lock(lock_);
  if (master_ == nullptr) {
    return kErrInvalidCall;
  }
  auto* made = new MixVoice(*this, format, callback);
  voices_.push_back(made);
  *voice = made;
  return kOk;
}

void MixingEngine::ForgetMaster() {
  std::lock_guard lock(lock_);
  master_ = nullptr;
}

// Called with the engine lock held. On any thread but the rendering one it waits until the voice's
// pending callbacks are done, so the caller must not hold a lock those callbacks need. The
// rendering thread cannot wait for itself, so there the deletion is left to Unpin.
void MixingEngine::ForgetVoice(MixVoice* voice, std::unique_lock<std::mutex>& lock) {
  voice->destroyed_ = true;
  std::erase(voices_, voice);
  if (voice->pins_ > 0) {
    if (std::this_thread::get_id() == renderThread_) {
      // Destroyed from another voice's callback: the mixer frees it once its
      // own pending callbacks have been skipped.
      voice->deleteWhenUnpinned_ = true;
      return;
    }
    unpinned_.wait(lock, [voice] { return voice->pins_ == 0; });
  }
  lock.unlock();
  delete voice;
}

// Needs the engine lock; the voice may be gone on return.
void MixingEngine::Unpin(MixVoice* voice) {
  if (--voice->pins_ == 0) {
    if (voice->deleteWhenUnpinned_) {
      delete voice;
    } else {
      unpinned_.notify_all();
    }
  }
}

void MixingEngine::CollectFlushed() {
  for (MixVoice* voice : voices_) {
    for (void* context : voice->flushed_) {
      endings_.push_back(Ending{voice, context});
    }
    voice->flushed_.clear();
  }
}

void MixingEngine::RunCallbacks(std::unique_lock<std::mutex>& lock) {
  if (endings_.empty()) {
    return;
  }
  // The callbacks run without the engine lock, so they may submit buffers and
  // take their own locks; pinning keeps each voice alive until its turn ends.
  std::vector<Ending> due;
  due.swap(endings_);
  // All are pinned before the first unlock, because a callback may destroy a voice further down
  // the list. If a voice has two endings and its first callback destroys it, the count drops from
  // 2 to 1, the second ending is skipped, and the last Unpin deletes it.
  for (const Ending& ending : due) {
    ++ending.voice->pins_;
  }
  for (const Ending& ending : due) {
    VoiceCallback* callback = ending.voice->destroyed_ ? nullptr : ending.voice->callback_;
    if (callback != nullptr) {
      lock.unlock();
      callback->OnBufferEnd(ending.context);
      lock.lock();
    }
    Unpin(ending.voice);
  }
  due.clear();
  if (endings_.empty()) {
    endings_.swap(due);  // keep the capacity for the next step
  }
}

// Takes renderLock_ before lock_ and holds it throughout, so a callback must not call Render or
// Advance. Flushes made since the last call are reported before anything is mixed.
void MixingEngine::Render(float* out, uint32_t frames) {
  std::lock_guard renderLock(renderLock_);
  std::unique_lock lock(lock_);
  renderThread_ = std::this_thread::get_id();
  CollectFlushed();
  RunCallbacks(lock);

  uint32_t done = 0;
  while (done < frames) {
    uint64_t step = frames - done;
    for (MixVoice* voice : voices_) {
      if (voice->Active()) {
        // The step stops at the earliest buffer end. For 512 frames with one voice ending after
        // 100, 100 are mixed, the callbacks run, and a buffer submitted there sounds from frame
        // 100 of the same request.
        step = std::min(step, voice->FramesToBufferEnd());
      }
    }
    const uint32_t count = static_cast<uint32_t>(step);
    float* target = out != nullptr ? out + static_cast<size_t>(done) * 2 : nullptr;
    if (target != nullptr) {
      std::fill(target, target + static_cast<size_t>(count) * 2, 0.0f);
    }
    const float masterVolume = master_ != nullptr ? master_->volume_ : 1.0f;
    for (MixVoice* voice : voices_) {
      void* context = nullptr;
      if (voice->Active() && voice->Mix(target, count, masterVolume, &context)) {
        endings_.push_back(Ending{voice, context});
      }
    }
    done += count;
    framesMixed_ += count;
    CollectFlushed();
    RunCallbacks(lock);
  }
  renderThread_ = std::thread::id();
}

void MixingEngine::RenderToClock() {
  const uint32_t now = compat::CurrentClock().Now();
  // Unsigned subtraction survives the 32-bit clock wrapping: from 4294967290 to 10 is 16 ms.
  clockMilliseconds_ += static_cast<uint32_t>(now - clockLast_);
  clockLast_ = now;
  // Derived from the total time, so rounding does not build up: at 44100 Hz, 1 ms gives 44 frames
  // but 10 ms gives 441. Frames mixed by Advance count towards this target as well.
  const uint64_t target = clockMilliseconds_ * sampleRate_ / 1000;
  uint64_t mixed = FramesMixed();
  while (mixed < target) {
    const uint32_t frames = static_cast<uint32_t>(std::min<uint64_t>(target - mixed, kChunkFrames));
    if (config_.captureOutput) {
      Render(scratch_.data(), frames);
      std::lock_guard lock(captureLock_);
      captured_.insert(captured_.end(), scratch_.begin(), scratch_.begin() + static_cast<ptrdiff_t>(frames) * 2);
    } else {
      Render(nullptr, frames);
    }
    mixed += frames;
  }
}

void MixingEngine::Advance(uint32_t frames) {
  while (frames > 0) {
    const uint32_t chunk = std::min(frames, kChunkFrames);
    if (config_.captureOutput) {
      Render(scratch_.data(), chunk);
      std::lock_guard lock(captureLock_);
      captured_.insert(captured_.end(), scratch_.begin(), scratch_.begin() + static_cast<ptrdiff_t>(chunk) * 2);
    } else {
      Render(nullptr, chunk);
    }
    frames -= chunk;
  }
}

void MixingEngine::AdvanceToClock() { RenderToClock(); }

std::vector<float> MixingEngine::TakeCapturedOutput() {
  std::lock_guard lock(captureLock_);
  std::vector<float> out;
  // The swap leaves captured_ empty, so each sample is handed out once.
  out.swap(captured_);
  return out;
}

uint64_t MixingEngine::FramesMixed() const {
  std::lock_guard lock(lock_);
  return framesMixed_;
}

}  // namespace compat::audio
