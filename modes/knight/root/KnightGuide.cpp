// Guide texts cut into text-slot lines.
#include "modes/knight/root/KnightGuide.h"

#include <algorithm>

#include "runtime/Global.h"
#include "runtime/services/ServiceWrappers.h"

namespace knightguide {

int GuideText::Show(const char* key, int firstSlot) {
  const Global* global = Global::Existing();
  const char* text = global != nullptr && key != nullptr ? global->FindSettingRow(key) : nullptr;
  splitter_.SetTextBuf(text_, text, work_, kSize, kSize);
  lines_ = std::min(splitter_.Split("\n"), kLines);
  // The loop covers all kLines slots and not just the lines found, so a shorter guide wipes a
  // longer one: with two lines the third slot is set to an empty text.
  for (int n = 0; n < kLines; ++n) {
    const char* line = Line(n);
    SetTextSlotF(line != nullptr ? line : "", 0, firstSlot + n, 0.0f, 0);
  }
  return lines_;
}

}  // namespace knightguide
