// LoadingDots: the loading screen's rotating angle and its seven dots that light up one after the other.
#pragma once

#include <cstdint>

class LoadingDots {
 public:
  static constexpr int kDots = 7;
  enum State : int32_t { kFadingIn = 0, kShown = 1, kFadingOut = 2, kWaiting = 3 };
  struct Dot {
    int32_t alpha = 0;  // 0-255
    int32_t state = kWaiting;
  };

  // Every dot dark and waiting; the angle keeps its place.
  void Reset();
  // One frame at the frame rate (60, or 50): the angle makes one turn in
  // three seconds and each dot lights while it passes the dot's place.
  void Update(int frameRate);

  float angle = 3.14159265f;
  Dot dots[kDots];
};
