// Shared pieces of the sound tests: a sound system on a manually pumped engine, and sample ramps whose values tell where they came from.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "compat/audio/AudioEngine.h"
#include "platform/sound/CWin32Sound.h"

namespace soundtest {

// A started sound system whose engine mixes only when the test advances it,
// keeping every mixed frame.
class ManualSoundSystem {
 public:
  explicit ManualSoundSystem(uint32_t rate = 8000) {
    compat::audio::SetEngineFaults({});
    compat::audio::EngineConfig config;
    config.mode = compat::audio::OutputMode::Manual;
    config.sampleRate = rate;
    config.captureOutput = true;
    compat::audio::OverrideEngineConfig(config);
    sound_ = std::make_unique<CWin32Sound>();
    EXPECT_EQ(sound_->Init_SoundSystem(), 1);
  }
  ~ManualSoundSystem() {
    sound_.reset();
    compat::audio::OverrideEngineConfig(std::nullopt);
  }

  compat::audio::Engine& Engine() { return *sound_->Engine(); }
  void Advance(uint32_t frames) { Engine().Advance(frames); }
  // The left channel of what was mixed since the last call, as 16-bit values.
  std::vector<int> TakeLeft() {
    std::vector<int> out;
    const std::vector<float> mixed = Engine().TakeCapturedOutput();
    for (size_t i = 0; i < mixed.size(); i += 2) {
      out.push_back(static_cast<int>(std::lround(mixed[i] * 32768.0f)));
    }
    return out;
  }

 private:
  std::unique_ptr<CWin32Sound> sound_;
};

// Mono 16-bit samples base, base + 1, ... (wrapping at 16 bits).
inline std::vector<int16_t> Ramp(uint32_t frames, int base) {
  std::vector<int16_t> out(frames);
  for (uint32_t i = 0; i < frames; ++i) {
    out[i] = static_cast<int16_t>(static_cast<uint16_t>(base + static_cast<int>(i)));
  }
  return out;
}

}  // namespace soundtest
