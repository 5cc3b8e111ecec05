// Writes a stage's event list ("tagCscvEventList" rows): the actions that event rows, tiles and objects run by id.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "modes/dori/root/EventListRecord.h"
#include "tools/writers/RecordTableWriter.h"
#include "tools/writers/TextField.h"

namespace hgtools {

// One action of the event list: the record the quest root reads.
using EventListRow = ::tagCscvEventList;

// A row of an action list of that record (the quest's, or a mode's of the
// same fields): id, type, values and texts (cut to fit their fields).
template <class Row>
Row MakeEventListRow(int32_t id, int32_t type, std::array<float, 4> values, std::string_view text1,
                     std::string_view text2) {
  Row row{};
  row.id = id;
  row.type = type;
  for (size_t i = 0; i < values.size(); ++i) row.value[i] = values[i];
  SetText(row.text1, text1);
  SetText(row.text2, text2);
  return row;
}

class EventListWriter : public RecordTableWriter<EventListRow> {
 public:
  // An action of that id and type with its values and texts (cut to 95 characters).
  EventListRow& Add(int32_t id, int32_t type, std::array<float, 4> values = {}, std::string_view text1 = {},
                    std::string_view text2 = {});
};

}  // namespace hgtools
