// Writes caption tables: tagTelopData rows, the lines and pictures of a caption roll.
#pragma once

#include <cstdint>
#include <string_view>

#include "modes/dori/telop/TelopRecord.h"
#include "tools/writers/RecordTableWriter.h"

namespace hgtools {

class TelopWriter : public RecordTableWriter<tagTelopData> {
 public:
  static constexpr int32_t kTextKind = 0;
  static constexpr int32_t kPictureKind = -1;

  // A line of text (cut to its 135 characters); an empty one leaves a gap.
  tagTelopData& Line(std::string_view text);
  // A picture of the event folder: its source rectangle and drawn scale.
  tagTelopData& Picture(std::string_view file, int x, int y, int width, int height, float scaleX = 1.0f,
                        float scaleY = 1.0f);
};

}  // namespace hgtools
