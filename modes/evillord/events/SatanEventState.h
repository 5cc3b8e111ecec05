// SatanEventState: what the evil-lord battle's event script keeps between frames: windows, choices, skipping and pictures.
#pragma once

#include <cstdint>

#include "modes/evillord/events/EventRowRunner.h"
#include "runtime/util/Geometry.h"

struct SatanEventState {
  static constexpr int kImages = 11;  // "UIImage01" .. "UIImage11"
  static constexpr int kLabelSize = 128;

  // The colour fade and the move of one event image.
  struct ImageAnim {
    int32_t colourStep[4] = {};  // alpha, red, green, blue per frame
    Vec3 target;
    Vec3 step;
    int32_t framesLeft = 0;
  };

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
