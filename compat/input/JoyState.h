// The game controller record: six axes, two sliders, four point-of-view hats and 128 buttons, as one read of the pad gives them.
#pragma once

#include <cstdint>

namespace compat::input {

// A hat that is not pushed; otherwise hats read hundredths of a degree
// clockwise from up (0 up, 9000 right, 18000 down, 27000 left).
inline constexpr uint32_t kPovCentred = 0xFFFFFFFFu;
inline constexpr int kPadButtons = 128;

struct JoyState {
  int32_t x = 0;
  int32_t y = 0;
  int32_t z = 0;
  int32_t rx = 0;
  int32_t ry = 0;
  int32_t rz = 0;
  int32_t sliders[2] = {0, 0};
  uint32_t pov[4] = {kPovCentred, kPovCentred, kPovCentred, kPovCentred};
  uint8_t buttons[kPadButtons] = {};  // 0x80 while pressed
};

}  // namespace compat::input
