// CWin32Sound: the sound engine and its mastering voice, started once by application init; without it the game runs silent.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "compat/audio/AudioEngine.h"

// The start-up of the engine, under the name the game calls it by.
class cDirectInit {
 public:
  virtual ~cDirectInit();

  // Starts the engine and the mastering voice: 1 ready, 0 failure (after a
  // message box naming the failure).
  int Init_SoundSystem();

  bool Ready() const { return ready_ != 0; }
  compat::audio::Engine* Engine() const { return engine_.get(); }
  uint32_t DeviceCount() const { return deviceCount_; }
  const std::string& WorkingFolder() const { return folder_; }

  // Every source voice may be pitched up to twice its rate.
  static constexpr float kMaxFrequencyRatio = 2.0f;

 protected:
  cDirectInit() = default;

 private:
  std::unique_ptr<compat::audio::Engine> engine_;
  compat::audio::MasteringVoice* master_ = nullptr;
  uint32_t deviceCount_ = 0;
  std::string folder_;
  int ready_ = 0;
};

class CWin32Sound final : public cDirectInit {
 public:
  // The newest sound system becomes the process's (one exists at a time).
  CWin32Sound();
  ~CWin32Sound() override;
  CWin32Sound(const CWin32Sound&) = delete;
  CWin32Sound& operator=(const CWin32Sound&) = delete;

  // The process's sound system, or null (never made, or deleted after a failed start).
  static CWin32Sound* Current();
};
