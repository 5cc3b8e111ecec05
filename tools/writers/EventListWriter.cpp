// Event list rows.
#include "tools/writers/EventListWriter.h"

#include "tools/writers/TextField.h"

namespace hgtools {

// The row comes from the shared MakeEventListRow, so action lists of other modes are filled and
// cut the same way.
EventListRow& EventListWriter::Add(int32_t id, int32_t type, std::array<float, 4> values, std::string_view text1,
                                   std::string_view text2) {
  return AddRow(MakeEventListRow<EventListRow>(id, type, values, text1, text2));
}

}  // namespace hgtools
