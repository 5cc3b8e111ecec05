// Knight trigger rows.
#include "tools/writers/KnightEventListWriter.h"

#include "tools/writers/EventListWriter.h"

namespace hgtools {

// Builds one trigger row with the shared event-list helper and stores it in the base table. The
// returned reference is the stored row, editable until the next Add.
KNIGHT_EVENTLIST& KnightEventListWriter::Add(int32_t id, int32_t type, std::array<float, 4> values,
                                             std::string_view text1, std::string_view text2) {
  return AddRow(MakeEventListRow<KNIGHT_EVENTLIST>(id, type, values, text1, text2));
}

}  // namespace hgtools
