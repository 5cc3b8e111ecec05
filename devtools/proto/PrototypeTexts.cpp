// The prototype menus' language choice and centred slot drawing.
#include "devtools/proto/PrototypeTexts.h"

#include "platform/config/CWin32Config.h"
#include "runtime/services/ServiceWrappers.h"

namespace prototypetexts {

constexpr int kJapanese = 1;
constexpr int kScreenWidth = 1280;

bool Japanese() { return ConfigLanguage() == kJapanese; }

const char* Pick(const Text& text) { return Japanese() ? text.japanese : text.other; }

void StepCursor(int32_t& cursor, int count, bool up, bool down) {
  const int32_t before = cursor;
  if (up) {
    if (cursor > 0) --cursor;
  } else if (down) {
    // With count 6 the cursor stops at 5; with count 0 the limit is -1, so a cursor at 0 stays.
    if (cursor < count - 1) ++cursor;
  }
  if (cursor != before) PlaySE(kCursorSound);
}

void DrawCentred(int slot, const char* text, int y, uint32_t colour) {
  SetTextSlotF(text, 0, slot, 0.0f, 0);
  // The width is read from the slot, so the text must be set first: 200 pixels wide starts at x
  // (1280 - 200) / 2 = 540.
  DrawTextSlotInt2D(slot, (kScreenWidth - GetTextSlotWidth(slot)) / 2, y, 1.0f, colour);
}

}  // namespace prototypetexts
