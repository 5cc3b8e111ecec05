// Knight trigger rows.
#include "tools/writers/KnightEventListWriter.h"

#include "tools/writers/TextField.h"

namespace hgtools {

KNIGHT_EVENTLIST& KnightEventListWriter::Add(int32_t id, int32_t type, std::array<float, 4> values,
                                             std::string_view text1, std::string_view text2) {
  KNIGHT_EVENTLIST row{};
  row.id = id;
  row.type = type;
  for (size_t i = 0; i < values.size(); ++i) row.value[i] = values[i];
  SetText(row.text1, text1);
  SetText(row.text2, text2);
  return AddRow(row);
}

}  // namespace hgtools
