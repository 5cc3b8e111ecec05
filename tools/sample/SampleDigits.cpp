// The seven-segment digits of the sample sheets.
#include "tools/sample/SampleDigits.h"

namespace hgtools {

// Looks up the digit's bit mask and fills one rectangle per set bit; a digit outside 0-9 or a
// scale below 1 draws nothing.
void DrawSegmentDigit(ImageWriter& sheet, int x, int y, int digit, uint32_t argb, int scale) {
  static constexpr uint8_t kSegments[10] = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};
  if (digit < 0 || digit > 9 || scale < 1) return;
  const uint8_t on = kSegments[digit];
  const auto stroke = [&](int sx, int sy, int width, int height) {
    // Offsets scale with sizes: at scale 2, stroke(5, 8, 2, 7) fills 4 x 14 pixels at (x + 10, y +
    // 16).
    sheet.Fill(x + sx * scale, y + sy * scale, width * scale, height * scale, argb);
  };
  if (on & 0x01) stroke(1, 1, 6, 2);
  if (on & 0x02) stroke(5, 1, 2, 7);
  if (on & 0x04) stroke(5, 8, 2, 7);
  if (on & 0x08) stroke(1, 13, 6, 2);
  if (on & 0x10) stroke(1, 8, 2, 7);
  if (on & 0x20) stroke(1, 1, 2, 7);
  if (on & 0x40) stroke(1, 7, 6, 2);
}

}  // namespace hgtools
