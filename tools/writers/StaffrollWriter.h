// Writes the staff table "S01_Staffroll.dat": one 204-byte tagStaffroll row per line.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "frontend/StaffLines.h"
#include "tools/writers/TableWriter.h"

namespace hgtools {

class StaffrollWriter {
 public:
  // A row numbered by its position; the line is cut to 199 bytes.
  StaffrollWriter& Add(std::string_view line);
  // A row whose line fills all 200 bytes with no end inside the field.
  StaffrollWriter& AddUnterminated(char fill);
  uint32_t Count() const { return table_.Count(); }
  std::vector<uint8_t> Bytes() const { return table_.Bytes(); }

 private:
  TableWriter table_{tagStaffroll::kRecordSize};
};

}  // namespace hgtools
