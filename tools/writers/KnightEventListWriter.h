// Writes the knight trigger table "KnightEvent.dat" (KNIGHT_EVENTLIST rows): what each trigger id of a map or script does.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "modes/knight/root/KnightRecords.h"
#include "tools/writers/RecordTableWriter.h"

namespace hgtools {

class KnightEventListWriter : public RecordTableWriter<KNIGHT_EVENTLIST> {
 public:
  // A trigger of that id and type with its values and texts (cut to fit their fields).
  KNIGHT_EVENTLIST& Add(int32_t id, int32_t type, std::array<float, 4> values = {}, std::string_view text1 = {},
                        std::string_view text2 = {});
};

}  // namespace hgtools
