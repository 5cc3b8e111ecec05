// The remaining-time tint of the hero mode and its shadowed system UI parts.
#include "modes/dori/root/TimeColor.h"

#include <algorithm>

#include "runtime/Global.h"
#include "runtime/ui/system/CSystemUI.h"

namespace {

constexpr uint32_t kOpaqueWhite = 0xFFFFFFFFu;
constexpr uint32_t kOpaqueRed = 0xFFFF0000u;
// Times at which the tint changes course.
constexpr int32_t kRedEndMs = 7;
constexpr int32_t kWarmFromMs = 15000;
constexpr int32_t kDarkFromMs = 5000;
constexpr int kMarkPart = 110;

uint32_t Argb(int red, int green, int blue) {
  return 0xFF000000u | (static_cast<uint32_t>(red) << 16) | (static_cast<uint32_t>(green) << 8) |
         static_cast<uint32_t>(blue);
}

// The part and its shadow take the same alpha, so they fade together. The shadow's colour is the
// alpha byte alone, which leaves its RGB at 0, black.
void DrawWithShadow(CSystemUI& ui, int part, float x, float y, uint8_t alpha) {
  const uint32_t a = static_cast<uint32_t>(alpha) << 24;
  ui.DrawPart(part, a | 0x00FFFFFFu, x, y, 1.0f, 1.0f, 101.0f);
  ui.DrawPart(part, a, x + 2.0f, y + 2.0f, 1.0f, 1.0f, 100.0f);
}

}  // namespace

uint32_t GetTimeColor(int32_t remainMs, int variant) {
  const Global* global = Global::Existing();
  if (global != nullptr && global->IsNetPlay()) return kOpaqueWhite;
  if (remainMs <= kRedEndMs) return kOpaqueRed;
  if (remainMs > kWarmFromMs) return kOpaqueWhite;
  // The floor lifts dim channels after the ramp. At 10000 ms v is 127.5, giving 255, 191, 127: the
  // pale variant lifts that to 255, 200, 200, while the strong one keeps it.
  const int floor = variant == kTimeColorStrong ? 32 : 200;
  int red = 255;
  int green = 0;
  int blue = 0;
  if (remainMs > kDarkFromMs) {
    // White at 15 s, orange at 5 s.
    const float v = 255.0f * static_cast<float>(remainMs - kDarkFromMs) / 10000.0f;
    green = 128 + static_cast<int>(v * 0.5f);
    blue = static_cast<int>(v);
  } else {
    // Orange at 5 s, dark towards the end.
    const float v = 255.0f * static_cast<float>(2 * remainMs) / 10000.0f;
    // At 5000 ms n is 255, giving 255, 127, 1, which meets the upper ramp's 255, 128, 0 almost
    // without a jump. At 8 ms n is 0, giving 128, 0, 128 before the floor.
    const int n = static_cast<int>(v);
    red = 128 + n / 2;
    green = n / 2;
    blue = 128 - static_cast<int>(v * 0.5f);
  }
  return Argb(std::max(red, floor), std::max(green, floor), std::max(blue, floor));
}

void DrawShadowedNumber(int part, bool wide, float& x, float y, bool mark, uint8_t alpha) {
  const Global* global = Global::Existing();
  CSystemUI* ui = global != nullptr ? global->systemUI : nullptr;
  if (ui != nullptr) DrawWithShadow(*ui, part, x, y, alpha);
  // x moves on even without a system UI, so the caller's layout does not depend on whether the
  // parts could be drawn.
  x += 32.0f + (wide ? 108.0f : 8.0f);
  if (!mark) return;
  if (ui != nullptr) DrawWithShadow(*ui, kMarkPart, x, y, alpha);
  x += 28.0f;
}
