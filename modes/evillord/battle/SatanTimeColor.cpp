// The battle maps' tint over the 30-second countdown.
#include "modes/evillord/battle/SatanTimeColor.h"

#include <algorithm>

namespace {

// Turns the remaining time into an opaque tint: the time spent since the 30-second start selects
// one of two linear ramps, which meet at 5 s.
constexpr int32_t kLimitMs = 30000;
constexpr int32_t kWarmMs = 5000;    // purple gives way to orange
constexpr int32_t kClearMs = 15000;  // white reached
constexpr float kSpanMs = 10000.0f;
constexpr int kFloor = 100;

uint32_t Opaque(int red, int green, int blue) {
  return 0xFF000000u | (static_cast<uint32_t>(red & 0xFF) << 16) | (static_cast<uint32_t>(green & 0xFF) << 8) |
         static_cast<uint32_t>(blue & 0xFF);
}

}  // namespace

uint32_t GetTimeLimitColor(int32_t remainMs) {
  // Widened to 64 bits so that a very negative remaining time cannot overflow the subtraction.
  const int64_t elapsed = int64_t{kLimitMs} - remainMs;
  if (elapsed > kClearMs || elapsed < 0) return 0xFFFFFFFFu;
  const auto e = static_cast<int32_t>(elapsed);
  if (e > kWarmMs) {
    // With 20000 ms left, 10000 have passed: c is 127.5, giving red 255, green 191, blue 127.
    const float c = static_cast<float>(e - kWarmMs) / kSpanMs * 255.0f;
    return Opaque(255, 128 + static_cast<int>(c / 2.0f), std::max(static_cast<int>(c), kFloor));
  }
  // At the start this gives (128, 100, 128); at 5 s c is 255, giving (255, 127, 100).
  const float c = 2.0f * static_cast<float>(e) / kSpanMs * 255.0f;
  const int half = static_cast<int>(c / 2.0f);
  return Opaque(static_cast<int>(c) / 2 + 128, std::max(half, kFloor), std::max(128 - half, kFloor));
}
