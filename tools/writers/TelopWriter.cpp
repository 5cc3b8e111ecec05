// The caption table writer.
#include "tools/writers/TelopWriter.h"

#include <cstdio>

#include "tools/writers/TextField.h"

namespace hgtools {

// Fills caption rows that share one text field: a line stores its words there, a picture its file
// name, and kind tells them apart.
tagTelopData& TelopWriter::Line(std::string_view text) {
  tagTelopData row{};
  row.kind = kTextKind;
  SetText(row.text, text);
  return AddRow(row);
}

tagTelopData& TelopWriter::Picture(std::string_view file, int x, int y, int width, int height, float scaleX,
                                   float scaleY) {
  tagTelopData row{};
  row.kind = kPictureKind;
  SetText(row.text, file);
  // A rectangle of 0, 0, 64, 32 with both scales 1 gives "0_0_64_32_1.000000_1.000000".
  std::snprintf(row.pictureParams, sizeof row.pictureParams, "%d_%d_%d_%d_%f_%f", x, y, width, height,
                static_cast<double>(scaleX), static_cast<double>(scaleY));
  return AddRow(row);
}

}  // namespace hgtools
