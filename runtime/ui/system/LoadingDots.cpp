// The loading screen's dots step.
#include "runtime/ui/system/LoadingDots.h"

#include <numbers>

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr int32_t kAlphaStep = 31;
// Dot i lights while the angle lies in (kBounds[i + 1], kBounds[i]].
constexpr float kBounds[LoadingDots::kDots + 1] = {kPi,  3 * kPi / 4, kPi / 2,      kPi / 4,
                                                   0.0f, -kPi / 3,    -2 * kPi / 3, -kPi};

}  // namespace

void LoadingDots::Reset() {
  for (Dot& dot : dots) dot = Dot{};
}

void LoadingDots::Update(int frameRate) {
  const int frames = 3 * (frameRate > 0 ? frameRate : 60);
  angle -= 2.0f * kPi / static_cast<float>(frames);
  if (angle <= -kPi) angle += 2.0f * kPi;
  for (int i = 0; i < kDots; ++i) {
    Dot& dot = dots[i];
    if (dot.state == kWaiting && angle > kBounds[i + 1] && angle <= kBounds[i]) {
      dot.state = kFadingIn;
    } else if (i == kDots - 1 && angle > kBounds[kDots - 1]) {
      // The last dot goes out once the next turn begins.
      dot.state = kFadingOut;
    }
    if (dot.state == kFadingIn) {
      dot.alpha += kAlphaStep;
      if (dot.alpha >= 255) {
        dot.alpha = 255;
        dot.state = kShown;
        if (i > 0) dots[i - 1] = Dot{};
      }
    } else if (dot.state == kFadingOut) {
      dot.alpha -= kAlphaStep;
      if (dot.alpha <= 0) dot = Dot{};
    }
  }
}
