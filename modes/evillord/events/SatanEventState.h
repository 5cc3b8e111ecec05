// SatanEventState: what the evil-lord battle's event script keeps between frames: windows, choices, skipping and pictures.
#pragma once

#include <cstdint>

class CBaseUI;

struct SatanEventState {
  uint8_t windowOpen = 0;  // a message or choice window is open
  uint8_t skipArmed = 0;
  uint8_t skipOn = 0;
  int32_t skipCounter = 0;
};
