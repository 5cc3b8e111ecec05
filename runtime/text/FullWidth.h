// The half-width to full-width conversions of the text layout: printable ASCII and half-width katakana to full-width Shift-JIS codes.
#pragma once

#include <cstdint>

namespace fullwidth {

// The full-width code (lead byte high) of a printable ASCII character
// 0x20-0x7E, 0 for any other byte. The space becomes the full-width space.
uint16_t FromAscii(uint8_t character);
// The full-width code of a half-width katakana byte 0xA1-0xDF, 0 for any other byte.
uint16_t FromKatakana(uint8_t character);

inline constexpr uint16_t kSpace = 0x8140;  // "　"

}  // namespace fullwidth
