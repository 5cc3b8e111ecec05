// Text pieces and helpers the quest's screens share: full-width glyphs in the game's Shift-JIS, labels and text slots.
#pragma once

#include "runtime/services/ServiceWrappers.h"
#include "runtime/tables/GlobalTables.h"

namespace dori {

// The full-width space "　".
inline constexpr const char* kFullWidthBlank = "\x81\x40";
// The menus' cursor "＞".
inline constexpr const char* kCursorGlyph = "\x81\x84";

// The string-list text of a name, or the name itself.
inline const char* Label(const char* text) {
  const char* label = GetLabelText(text);
  return label != nullptr ? label : text;
}

// The text in the slot, laid out plainly: left-aligned, on its first page, shown at once.
inline void SetSlotText(int slot, const char* text) { SetTextSlot(0, text, slot, 0, 0.0f, 0); }

}  // namespace dori
