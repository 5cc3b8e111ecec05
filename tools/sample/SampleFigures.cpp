// The sample figure sheets' person cells.
#include "tools/sample/SampleFigures.h"

namespace hgtools {

void DrawSampleFigure(ImageWriter& sheet, int x0, int y0, int pose, int facing, int frame,
                      const SampleFigureColours& c, uint32_t tint) {
  auto box = [&](int x, int y, int w, int h, uint32_t argb) {
    sheet.Fill(x0 + x - 1, y0 + y - 1, w + 2, h + 2, kSampleFigureOutline ^ tint);
    sheet.Fill(x0 + x, y0 + y, w, h, argb ^ tint);
  };
  const int step = frame % 2;
  const int dx = facing == 1 ? 1 : facing == 3 ? -1 : 0;
  const int dy = facing == 0 ? -1 : facing == 2 ? 1 : 0;
  if (pose == 3) {  // lying on the ground, head toward the facing
    box(6, 18, 20, 8, c.body);
    box(dx < 0 ? 4 : 22, 17, 7, 7, c.head);
    return;
  }
  box(10, 14 + step, 12, 12, c.body);  // body
  box(12, 5 + step, 8, 8, c.head);     // head
  if (dy >= 0) {                       // eyes toward the facing
    sheet.Fill(x0 + 14 + 2 * dx, y0 + 8 + step, 1, 2, kSampleFigureOutline ^ tint);
    sheet.Fill(x0 + 17 + 2 * dx, y0 + 8 + step, 1, 2, kSampleFigureOutline ^ tint);
  }
  box(11 + (frame % 4 < 2 ? 0 : 6), 26, 4, 4, c.trim);  // the stepping feet
  if (pose == 1) box(9, 0, 14, 4, c.trim);              // a load over the head
  if (pose == 2) {                                      // an arm thrown out toward the facing
    const int reach = 3 + 2 * (frame % 4);
    box(16 + dx * (6 + reach) - 2, 17 + dy * (4 + reach / 2) - 2, 4, 4, c.trim);
  }
}

}  // namespace hgtools
