// Writes action-pattern tables ("ACTION_PATTERN" records, "ActionPattern.dat"): the programs of the characters' action
// slots.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "tools/writers/TableWriter.h"
#include "world/chars/CharRecords.h"

namespace hgtools {

class ActionPatternWriter {
 public:
  // A record of that id, name (cut to 31 characters) and type with every
  // parameter -1 (the tables' "none") and no flags.
  static ActionRecord Record(int32_t actionId, std::string_view name, int32_t type);

  ActionPatternWriter& Add(const ActionRecord& record);
  uint32_t Count() const { return table_.Count(); }
  std::vector<uint8_t> Bytes() const { return table_.Bytes(); }

 private:
  TableWriter table_{sizeof(ActionRecord)};
};

}  // namespace hgtools
