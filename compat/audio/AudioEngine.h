// The sound engine stand-in: an engine with a mastering voice and source voices whose buffer queues are mixed on the engine's own thread.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "compat/audio/AudioTypes.h"

namespace compat::audio {

class SourceVoice {
 public:
  virtual Result Start() = 0;
  // Stops consuming; the position inside the sounding buffer is kept.
  virtual Result Stop() = 0;
  // Buffers carry no loop region, so there is never a loop to leave.
  virtual Result ExitLoop() = 0;
  // Removes the queued buffers (all of them when stopped, all but the sounding
  // one when started); each removed buffer still gets its end callback.
  virtual Result FlushSourceBuffers() = 0;
  virtual Result SubmitSourceBuffer(const AudioBuffer& buffer) = 0;
  virtual Result SetVolume(float volume) = 0;
  virtual float GetVolume() const = 0;
  virtual VoiceState GetState() const = 0;
  // Frees the voice. No callback runs for it once this returns (a callback
  // that is running on the engine thread is waited for).
  virtual void DestroyVoice() = 0;

 protected:
  virtual ~SourceVoice() = default;
};

class MasteringVoice {
 public:
  virtual Result SetVolume(float volume) = 0;
  virtual float GetVolume() const = 0;
  virtual void DestroyVoice() = 0;

 protected:
  virtual ~MasteringVoice() = default;
};

// How the engine's output is driven.
enum class OutputMode {
  Device,  // the SDL audio device; its callback thread is the engine's thread
  Clock,   // no device: an engine thread mixes as far as the process clock (compat/Clock.h) has run
  Manual,  // no thread: Advance mixes on the caller's thread, for exact tests
};

struct EngineConfig {
  OutputMode mode = OutputMode::Clock;
  uint32_t sampleRate = 48000;  // mixing rate when there is no device (the device may choose its own)
  bool captureOutput = false;   // keep every mixed frame for TakeCapturedOutput
};

class Engine {
 public:
  virtual ~Engine() = default;

  virtual uint32_t GetDeviceCount() const = 0;
  // One mastering voice per engine; source voices need it.
  virtual Result CreateMasteringVoice(MasteringVoice** voice) = 0;
  // PCM (8 or 16 bits) and MS-ADPCM (4 bits), one or two channels, 1,000 to
  // 200,000 samples a second; any other format is refused.
  virtual Result CreateSourceVoice(SourceVoice** voice, const WaveFormat& format, float maxFrequencyRatio,
                                   VoiceCallback* callback) = 0;

  virtual uint32_t SampleRate() const = 0;  // frames a second of the mix (stereo)
  // Manual mode: mixes this many frames now, running the callbacks on this thread.
  virtual void Advance(uint32_t frames) = 0;
  // Manual mode: mixes as far as the process clock has run since the engine began.
  virtual void AdvanceToClock() = 0;
  // The mixed stereo frames since the last call, interleaved left and right
  // (only when the engine was made with captureOutput).
  virtual std::vector<float> TakeCapturedOutput() = 0;
  // Frames mixed since the engine began.
  virtual uint64_t FramesMixed() const = 0;
};

// Makes an engine with the process's configuration: Device with a display,
// Clock when headless, unless a test has chosen another. Failures (no device,
// an injected fault) answer the error and no engine.
Result CreateEngine(std::unique_ptr<Engine>* engine);
Result CreateEngine(std::unique_ptr<Engine>* engine, const EngineConfig& config);

// Tests and the headless harness choose how the next engines are made;
// std::nullopt returns to the backend's choice.
void OverrideEngineConfig(std::optional<EngineConfig> config);

// Faults the next engines show, for tests of the game's failure paths.
struct EngineFaults {
  bool failEngine = false;          // CreateEngine fails
  bool failMasteringVoice = false;  // CreateMasteringVoice fails
  bool failSourceVoice = false;     // CreateSourceVoice fails
  bool failSubmit = false;          // SubmitSourceBuffer fails
  uint32_t deviceCount = 1;
};
void SetEngineFaults(const EngineFaults& faults);
EngineFaults GetEngineFaults();

}  // namespace compat::audio
