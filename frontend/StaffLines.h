// The staff table "S01_Staffroll.dat" (204-byte rows tagStaffroll) and the arithmetic of the roll that shows its lines.
#pragma once

#include <cstddef>
#include <cstdint>

class CCscvTable;

struct tagStaffroll {
  static constexpr uint32_t kRecordSize = 204;
  static constexpr const char* kStructTag = "tagStaffroll";
  static constexpr const char* kFileName = "S01_Staffroll.dat";
  static constexpr size_t kLineSize = 200;

  int32_t number;          // not read by the roll
  char line[kLineSize];    // shown as it stands; may fill the field without an end
};
static_assert(sizeof(tagStaffroll) == tagStaffroll::kRecordSize);
static_assert(offsetof(tagStaffroll, line) == 4);

namespace staffroll {

// Lines are 20 units apart in the design's 480-wide layout.
constexpr float kLayoutScale = 0.375f;
constexpr float kLineGap = 20.0f / kLayoutScale;
// The roll's height beyond its lines: it starts below the screen and ends above it.
constexpr float kExtraHeight = 280.0f + 128.0f;
// Lines are shown while strictly between these screen heights.
constexpr float kTopLimit = -80.0f;
constexpr float kBottomLimit = 720.0f;

// Loads the staff table into table; a table of another record size is
// refused (one log line) and reads as empty. The row count, 0 for none.
int32_t LoadStaffTable(CCscvTable& table);
// The number of staff rows of a loaded table (0 for none or another size).
int32_t StaffRowCount(const CCscvTable* table);
// Copies row i's line into out as plain text, cut to the field and always
// ended; "" for a row outside the table. Returns out.
const char* CopyStaffLine(const CCscvTable* table, int32_t i, char (&out)[tagStaffroll::kLineSize]);

// How far the lines move up in one timeline call that advanced the counter by
// step: the whole roll's height spread over the period. A step of 0 (the roll
// held) or a period of 0 or less moves nothing.
float RollDelta(int32_t rowCount, int32_t period, uint32_t step);

// The rows of a roll whose first line is at y that fall strictly between
// the limits: first..last inclusive; empty (first > last) when none does.
struct VisibleRows {
  int32_t first = 0;
  int32_t last = -1;
};
VisibleRows VisibleStaffRows(float y, int32_t rowCount);

}  // namespace staffroll
