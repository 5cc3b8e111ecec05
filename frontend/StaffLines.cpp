// Reading the staff table's lines as plain text, and the roll's per-call movement and visible rows.
#include "frontend/StaffLines.h"

#include <cmath>
#include <cstring>

#include "runtime/data/CCscvTable.h"

namespace staffroll {

int32_t LoadStaffTable(CCscvTable& table) {
  table.LoadChecked(tagStaffroll::kFileName, tagStaffroll::kRecordSize, tagStaffroll::kStructTag);
  return StaffRowCount(&table);
}

int32_t StaffRowCount(const CCscvTable* table) {
  if (table == nullptr || table->GetRecordSize() != tagStaffroll::kRecordSize) return 0;
  const uint32_t count = table->GetNum();
  return count > static_cast<uint32_t>(INT32_MAX) ? INT32_MAX : static_cast<int32_t>(count);
}

const char* CopyStaffLine(const CCscvTable* table, int32_t i, char (&out)[tagStaffroll::kLineSize]) {
  out[0] = '\0';
  if (i < 0 || i >= StaffRowCount(table)) return out;
  const uint8_t* row = table->GetData(static_cast<uint32_t>(i));
  if (row == nullptr) return out;
  const char* line = reinterpret_cast<const char*>(row + offsetof(tagStaffroll, line));
  const size_t length = strnlen(line, sizeof out - 1);
  std::memcpy(out, line, length);
  out[length] = '\0';
  return out;
}

float RollDelta(int32_t rowCount, int32_t period, uint32_t step) {
  if (step == 0 || period <= 0) return 0.0f;
  const float height = (static_cast<float>(rowCount) * 20.0f + kExtraHeight) / kLayoutScale;
  return height / (static_cast<float>(period) / static_cast<float>(step));
}

VisibleRows VisibleStaffRows(float y, int32_t rowCount) {
  VisibleRows rows;
  if (rowCount <= 0 || !std::isfinite(y)) return rows;
  // Row i sits at y + i x gap; the first above the top limit and the last below the bottom one.
  const double first = std::floor((static_cast<double>(kTopLimit) - y) / kLineGap) + 1.0;
  const double last = std::ceil((static_cast<double>(kBottomLimit) - y) / kLineGap) - 1.0;
  const double top = rowCount - 1.0;
  if (first > top + 1.0 || last < -1.0) return rows;
  // The estimate may be one row off where float rounding differs; settle it
  // on the lines' own positions.
  const auto inside = [y](int32_t i) {
    const float lineY = y + static_cast<float>(i) * kLineGap;
    return lineY > kTopLimit && lineY < kBottomLimit;
  };
  auto lowest = static_cast<int32_t>(first < 0.0 ? 0.0 : first > top ? top : first);
  auto highest = static_cast<int32_t>(last < 0.0 ? 0.0 : last > top ? top : last);
  if (highest < lowest) highest = lowest;
  while (lowest > 0 && inside(lowest - 1)) --lowest;
  while (lowest <= highest && !inside(lowest)) ++lowest;
  while (highest + 1 < rowCount && inside(highest + 1)) ++highest;
  while (highest >= lowest && !inside(highest)) --highest;
  if (lowest > highest) return rows;
  rows.first = lowest;
  rows.last = highest;
  return rows;
}

}  // namespace staffroll
