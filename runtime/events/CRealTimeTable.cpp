// The timeline table: loading its rows and handing out the ones whose time has come.
#include "runtime/events/CRealTimeTable.h"

#include <algorithm>
#include <limits>

#include "runtime/Global.h"
#include "runtime/progress/FlagSet.h"
#include "runtime/tables/TableRecords.h"

// Loads timed rows and hands them out in table order through one cursor. Load puts the cursor on
// the first row, and GetNext, called repeatedly with the timer's value, moves it on as rows come
// due. RowCount guards the row access by reading as 0 unless a table of the right record size is
// loaded.
int CRealTimeTable::Load(const char* name) {
  cursor_ = 0;
  enabled_ = true;
  loaded_ = table_.LoadChecked(name, sizeof(tagCscvRTTLabel), "tagCscvRTTLabel");
  for (int i = 0; i < RowCount(); ++i) {
    auto* row = reinterpret_cast<tagCscvRTTLabel*>(table_.GetData(static_cast<uint32_t>(i)));
    for (char(&text)[tagCscvRTTLabel::kTextSize] : row->text) TerminateField(text);
  }
  return RowCount();
}

int CRealTimeTable::RowCount() const {
  if (!loaded_ || table_.GetRecordSize() != sizeof(tagCscvRTTLabel)) return 0;
  return static_cast<int>(std::min<uint32_t>(table_.GetNum(), std::numeric_limits<int>::max()));
}

void CRealTimeTable::Rewind() {
  cursor_ = 0;
  lastTime_ = 0;
}

void CRealTimeTable::SeekEnd() { cursor_ = RowCount(); }

const tagCscvRTTLabel* CRealTimeTable::GetNext(int32_t now, bool countingUp) {
  lastTime_ = now;
  if (cursor_ >= RowCount()) return nullptr;
  const auto* row = reinterpret_cast<const tagCscvRTTLabel*>(table_.GetData(static_cast<uint32_t>(cursor_)));
  const bool due = countingUp ? row->time <= now : row->time >= now;
  // A row that is not due holds back those behind it, so the rows must be sorted in the direction
  // of the count. Counting down, a row at 30000 waits at 30016 and is due at 29990.
  if (!due) return nullptr;
  ++cursor_;
  return row;
}

void CRealTimeTable::Release() {
  table_.ReleaseData();
  loaded_ = false;
  enabled_ = false;
  cursor_ = 0;
}

bool CRealTimeTable::ConditionsHold(const tagCscvRTTLabel& row) {
  const Global* global = Global::Existing();
  const FlagSet* flags = global != nullptr ? global->eventFlags : nullptr;
  const auto holds = [flags](int32_t flag, bool wanted) {
    if (flag < 1) return true;
    // With no game state or flag set each flag reads as clear: a required flag then fails and a
    // forbidden one holds.
    return (flags != nullptr && flags->Test(flag)) == wanted;
  };
  return holds(row.required, true) && holds(row.forbidden, false);
}
