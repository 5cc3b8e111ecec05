// The engine's mixer: source voices with their buffer queues, mixed into stereo frames with the buffer-end callbacks run between mixing steps.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "compat/audio/AudioEngine.h"

namespace compat::audio {

class MixVoice;
class MixMaster;
class AudioOutput;

class MixingEngine final : public Engine {
 public:
  explicit MixingEngine(const EngineConfig& config);
  ~MixingEngine() override;

  // Opens the output the configuration names; the engine is unusable when this fails.
  Result Start();

  uint32_t GetDeviceCount() const override;
  Result CreateMasteringVoice(MasteringVoice** voice) override;
  Result CreateSourceVoice(SourceVoice** voice, const WaveFormat& format, float maxFrequencyRatio,
                           VoiceCallback* callback) override;
  uint32_t SampleRate() const override { return sampleRate_; }
  void Advance(uint32_t frames) override;
  void AdvanceToClock() override;
  std::vector<float> TakeCapturedOutput() override;
  uint64_t FramesMixed() const override;

  // Mixes frames into out (stereo, interleaved; null to only move time on).
  // Runs on the engine's thread: the device callback, the clock thread or the
  // caller of Advance.
  void Render(float* out, uint32_t frames);
  // Mixes as far as the clock has run since the engine began.
  void RenderToClock();
  void SetSampleRate(uint32_t rate) { sampleRate_ = rate; }

 private:
  friend class MixVoice;
  friend class MixMaster;

  struct Ending {
    MixVoice* voice;
    void* context;
  };

  void RunCallbacks(std::unique_lock<std::mutex>& lock);
  void CollectFlushed();
  void Unpin(MixVoice* voice);
  void ForgetVoice(MixVoice* voice, std::unique_lock<std::mutex>& lock);
  void ForgetMaster();

  EngineConfig config_;
  uint32_t sampleRate_;
  std::unique_ptr<AudioOutput> output_;

  mutable std::mutex lock_;             // voices, their queues and state
  std::condition_variable unpinned_;    // a voice's callbacks have finished
  std::vector<MixVoice*> voices_;
  MixMaster* master_ = nullptr;
  std::vector<Ending> endings_;         // callbacks due after the current step
  std::thread::id renderThread_;        // the thread inside Render, if any
  uint64_t framesMixed_ = 0;

  std::mutex renderLock_;               // one Render at a time
  std::vector<float> scratch_;
  uint32_t clockOrigin_ = 0;
  uint32_t clockLast_ = 0;
  uint64_t clockMilliseconds_ = 0;

  std::mutex captureLock_;
  std::vector<float> captured_;
};

// Where an engine's frames go: the SDL device or the clock thread. Manual
// engines have none.
class AudioOutput {
 public:
  virtual ~AudioOutput() = default;
  virtual Result Open(MixingEngine& engine) = 0;
  virtual uint32_t DeviceCount() const = 0;
};

std::unique_ptr<AudioOutput> MakeDeviceOutput(uint32_t preferredRate);
std::unique_ptr<AudioOutput> MakeClockOutput();

}  // namespace compat::audio
