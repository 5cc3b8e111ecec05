// CStreamCallBack: the music voice's callback, told on the engine's thread each time a block finishes; it hands the event to its streamer.
#pragma once

#include <atomic>

#include "compat/audio/AudioTypes.h"
#include "compat/win32/Event.h"

class CDirectShowMp3;

class CStreamCallBack final : public compat::audio::VoiceCallback {
 public:
  CStreamCallBack() : event_(false, false) {}

  void SetOwner(CDirectShowMp3* owner) { owner_.store(owner); }
  // From now on buffer ends reach no streamer.
  void Detach() { owner_.store(nullptr); }
  CDirectShowMp3* Owner() const { return owner_.load(); }

  // Signals the event, then lets the owner submit the next block and count the finished one.
  void OnBufferEnd(void* bufferContext) override;

  compat::win32::Event& BufferEndEvent() { return event_; }

 private:
  std::atomic<CDirectShowMp3*> owner_{nullptr};
  compat::win32::Event event_;  // auto-reset
};
