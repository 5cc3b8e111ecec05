// What the prototype menus share: their texts by language, their text slots, colours and sounds, and the centred drawing of a slot.
#pragma once

#include <cstdint>

namespace prototypetexts {

inline constexpr int kTitleSlot = 1;
inline constexpr int kFirstItemSlot = 2;
inline constexpr uint32_t kTitleColour = 0xFFFF80FFu;
inline constexpr uint32_t kCursorColour = 0xFFFF8080u;
inline constexpr uint32_t kItemColour = 0xFFFFFFFFu;
inline constexpr int kTitleY = 48;
inline constexpr int kDecideSound = 0;
inline constexpr int kCursorSound = 1;
inline constexpr int kRefusedSound = 3;

// A text of the menus in Shift-JIS: the first for every language but Japanese, the second for Japanese.
struct Text {
  const char* other;
  const char* japanese;
};

// The settings' language is Japanese.
bool Japanese();
const char* Pick(const Text& text);

// Up (first) or down moves the cursor within 0..count-1, without wrap-around;
// the cursor sound when it moved.
void StepCursor(int32_t& cursor, int count, bool up, bool down);

// The text into the slot, drawn centred across the 1280-pixel screen at y.
void DrawCentred(int slot, const char* text, int y, uint32_t colour);

}  // namespace prototypetexts
