// CDirectSound: one sound effect, a whole "rvw" file kept in memory and played on its own voice.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "compat/audio/AudioEngine.h"
#include "platform/sound/CSoundBuffer.h"
#include "platform/sound/RvwParser.h"

class CDirectSound final : public CSoundBuffer {
 public:
  CDirectSound() = default;
  ~CDirectSound() override;
  CDirectSound(const CDirectSound&) = delete;
  CDirectSound& operator=(const CDirectSound&) = delete;

  // Loads the path's "rvw" file; false (and a silent effect) when it cannot be
  // loaded or no voice takes its format.
  bool Open(std::string_view path) override;
  bool Close() override;
  // Restarts the effect, or with the overlap flag queues it after the one that sounds.
  bool Play() override;
  bool Stop() override;
  bool SetLoop(bool loop) override;
  bool SetOverlap(bool overlap) override;
  bool SetLoopAndOverlap(bool loop, bool overlap) override;
  void SetVolume(int level) override;
  int GetVolume() override;

  bool LoadRvw(std::string_view path);

  const std::string& FileName() const { return fileName_; }
  bool HasVoice() const { return voice_ != nullptr; }
  const RvwInfo& Info() const { return info_; }
  bool Loop() const { return loop_ != 0; }
  bool Overlap() const { return overlap_ != 0; }

 private:
  std::string fileName_;
  int32_t loop_ = 0;
  int32_t overlap_ = 0;
  compat::audio::SourceVoice* voice_ = nullptr;
  std::vector<uint8_t> file_;
  RvwInfo info_;
  compat::audio::AudioBuffer playBuffer_;
};

// A new effect opened on the path (silent when the open failed).
CSoundBuffer* CreateSoundEffect(std::string_view path);
