// The action-pattern writer.
#include "tools/writers/ActionPatternWriter.h"

#include <algorithm>
#include <iterator>

#include "tools/writers/TextField.h"

namespace hgtools {

// The record starts zeroed, then each parameter is set to -1, since a parameter left at 0 would
// count as a value. Callers change the returned copy before passing it to Add.
ActionRecord ActionPatternWriter::Record(int32_t actionId, std::string_view name, int32_t type) {
  ActionRecord record{};
  record.actionId = actionId;
  SetText(record.name, name);
  record.type = type;
  std::fill(std::begin(record.p), std::end(record.p), -1);
  return record;
}

ActionPatternWriter& ActionPatternWriter::Add(const ActionRecord& record) {
  table_.AddRecord(record);
  return *this;
}

}  // namespace hgtools
