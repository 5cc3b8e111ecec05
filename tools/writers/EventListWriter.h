// Writes a stage's event list ("tagCscvEventList" rows): the actions that event rows, tiles and objects run by id.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "modes/dori/root/DoriRootRecords.h"
#include "tools/writers/RecordTableWriter.h"

namespace hgtools {

// One action of the event list.
struct EventListRow {
  static constexpr int kTextSize = 96;
  static constexpr int32_t kAtLoad = -1;  // the id of rows run when the list is loaded

  int32_t id;
  int32_t type;       // 0 to 15
  float value[4];
  char text1[kTextSize];
  char text2[kTextSize];
};
static_assert(sizeof(EventListRow) == DoriStageTableSize::kEventList);
static_assert(offsetof(EventListRow, text1) == 24);
static_assert(offsetof(EventListRow, text2) == 120);

class EventListWriter : public RecordTableWriter<EventListRow> {
 public:
  // An action of that id and type with its values and texts (cut to 95 characters).
  EventListRow& Add(int32_t id, int32_t type, std::array<float, 4> values = {}, std::string_view text1 = {},
                    std::string_view text2 = {});
};

}  // namespace hgtools
