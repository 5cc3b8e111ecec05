// CAnteSeq: the music-player host on layer 0, alive for the whole run; its update is the first scene work of every frame.
#pragma once

#include <cstdint>
#include <memory>

#include "runtime/scene/CSeqSkeleton.h"

class CMusicPlayer;

class CAnteSeq : public CSeqSkeleton {
 public:
  static constexpr float kBackdropWidth = 480.0f;
  static constexpr float kBackdropHeight = 270.0f;
  static constexpr uint32_t kBackdropColour = 0x64646464u;

  CAnteSeq();
  // A shown overlay closes with the host.
  ~CAnteSeq() override;

  // Effect sprites made once, effects running, the overlay opened hidden.
  int Init(int requestInt, const char* requestText) override;
  // Runs first in every frame, whatever the other layers hold, so the key
  // states, the screen shake and the effect pool advance once per frame; then
  // the overlay reads its keys.
  int Update() override;
  // Under the debug print a dim backdrop; the quads queued so far are drawn.
  int Draw() override;
  // After every layer has drawn: the debug print's newest lines on top.
  int PostDraw() override;

  CMusicPlayer* Player() const { return player_.get(); }

  // Cleared by pause menus to freeze every effect; set again when they close.
  uint8_t effectsOn = 0;
  // The host effect switch the front end installs: sets effectsOn of the
  // host on layer 0, when that layer holds one.
  static void SwitchEffects(bool on);

 private:
  std::unique_ptr<CMusicPlayer> player_;
};
