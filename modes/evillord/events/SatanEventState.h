// SatanEventState: what the evil-lord battle's event script keeps between frames: windows, choices, skipping and pictures.
#pragma once

#include <cstdint>

#include "modes/evillord/events/EventRowRunner.h"
#include "modes/evillord/events/EventWindows.h"

struct SatanEventState {
  static constexpr int kImages = EventWindows::kImages;
  static constexpr int kLabelSize = 128;

  using ImageAnim = EventWindows::ImageAnim;

  uint8_t windowOpen = 0;  // a message or choice window is open
  uint8_t skipArmed = 0;
  uint8_t skipOn = 0;
  int32_t skipCounter = 0;

  // The choice window's answer (-1 none yet, 0 yes, 1 no) and the labels each starts.
  int32_t choice = -1;
  char choiceLabels[2][kLabelSize] = {};

  ImageAnim images[kImages];

  // The real-time list, then the common and the stage label script.
  EventRowRunner timeRunner;
  EventRowRunner commonRunner;
  EventRowRunner stageRunner;
};
