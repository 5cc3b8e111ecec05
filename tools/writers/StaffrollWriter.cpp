// The staff table writer.
#include "tools/writers/StaffrollWriter.h"

#include <cstring>

#include "tools/writers/TextField.h"

namespace hgtools {

// Turns each staff line into one zero-filled row of fixed size and hands it to the table writer,
// whose count before the append becomes the row's number, starting at 0.
StaffrollWriter& StaffrollWriter::Add(std::string_view line) {
  tagStaffroll row{};
  row.number = static_cast<int32_t>(table_.Count());
  SetText(row.line, line);
  table_.AddRecord(row);
  return *this;
}

StaffrollWriter& StaffrollWriter::AddUnterminated(char fill) {
  tagStaffroll row{};
  row.number = static_cast<int32_t>(table_.Count());
  std::memset(row.line, fill, sizeof row.line);
  table_.AddRecord(row);
  return *this;
}

}  // namespace hgtools
