// Fuzzes the staff roll's lines from data: the staff table's records, their lines as plain text and the rows the roll shows.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "frontend/StaffLines.h"
#include "runtime/data/CCscvTable.h"
#include "tests/fuzz/FuzzSeeds.h"
#include "tools/writers/StaffrollWriter.h"

namespace {

fuzzseeds::Seeds MakeSeeds() {
  hgtools::StaffrollWriter plain;
  for (int i = 0; i < 40; ++i) plain.Add("line " + std::to_string(i));
  hgtools::StaffrollWriter awkward;
  awkward.Add("100% %s%n%d\\n<HERO_NAME__>").Add("").AddUnterminated('w').Add("\x82");
  hgtools::TableWriter wrongSize(200);
  wrongSize.Add(std::vector<uint8_t>(200, 'x'));
  return {{"plain", plain.Bytes()},
          {"awkward", awkward.Bytes()},
          {"empty", hgtools::StaffrollWriter().Bytes()},
          {"wrong-size", wrongSize.Bytes()}};
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzseeds::Initialize(MakeSeeds);
  return 0;
}

// The input is a staff table payload, held in the table's own list.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CCscvTable table;
  fuzzseeds::HoldPayload(table, data, size);
  table.Load("Fuzz.dat");
  table.CheckRecordSize(tagStaffroll::kRecordSize, tagStaffroll::kStructTag, "Fuzz.dat");
  const int32_t rows = staffroll::StaffRowCount(&table);
  if (rows < 0) __builtin_trap();
  char line[tagStaffroll::kLineSize];
  // Every line, and one past each end, is ended inside the buffer.
  for (int32_t i = -1; i <= rows && i < 4096; ++i) {
    const char* text = staffroll::CopyStaffLine(&table, i, line);
    if (text != line || std::strlen(line) >= sizeof line) __builtin_trap();
  }
  // The roll over its whole height: the rows shown stay inside the table.
  const float height = (static_cast<float>(rows) * 20.0f + 408.0f) / 0.375f;
  for (float y = 746.0f; y > 746.0f - height - 100.0f; y -= staffroll::RollDelta(rows, 3780, 53) + 1.0f) {
    const staffroll::VisibleRows shown = staffroll::VisibleStaffRows(y, rows);
    if (shown.first <= shown.last && (shown.first < 0 || shown.last >= rows)) __builtin_trap();
  }
  return 0;
}
