// CRealTimeTable: a battle's timeline - rows sorted by time, handed out as the quest timer reaches them.
#pragma once

#include <cstddef>
#include <cstdint>

#include "runtime/data/CCscvTable.h"

// "tagCscvRTTLabel": one timed row. Only the time is the table's; the rest is
// read by the mode that runs it.
struct tagCscvRTTLabel {
  static constexpr int kTexts = 4;
  static constexpr int kTextSize = 64;

  int32_t time;  // ms
  int32_t stopType;
  int32_t required;   // flag
  int32_t forbidden;  // flag
  int32_t commandType;
  int32_t parameter;
  char text[kTexts][kTextSize];
  int32_t triggerId;  // -1 none
};
static_assert(sizeof(tagCscvRTTLabel) == 284);
static_assert(offsetof(tagCscvRTTLabel, text) == 24);
static_assert(offsetof(tagCscvRTTLabel, triggerId) == 280);

class CRealTimeTable {
 public:
  CRealTimeTable() = default;
  CRealTimeTable(const CRealTimeTable&) = delete;
  CRealTimeTable& operator=(const CRealTimeTable&) = delete;

  // Loads the table of that name from the start; its row count. A table whose
  // records are not 284 bytes is refused with one log line and holds no rows.
  // Every text of the rows is ended inside its field. Whether or not the rows
  // came, the table is enabled from then on: a stage whose own table is
  // missing still runs the tables beside it.
  int Load(const char* name);
  // Back to the first row.
  void Rewind();
  // Past the last row: nothing more comes due until a rewind.
  void SeekEnd();
  // The row at the cursor when its time has come - now at or below it when
  // counting down (a countdown's remaining time), at or above it when counting
  // up - and the cursor moves past it; else null. Callers loop until null to
  // get every row due since the last frame, in table order.
  const tagCscvRTTLabel* GetNext(int32_t now, bool countingUp);
  // Frees the rows.
  void Release();

  // Whether a row's two conditions hold now on the game state's event flags:
  // a flag number below 1 names no condition, and one outside the flag set
  // reads as clear.
  static bool ConditionsHold(const tagCscvRTTLabel& row);

  bool IsLoaded() const { return loaded_; }
  // Loaded at least once since the last release, with or without rows.
  bool Enabled() const { return enabled_; }
  int RowCount() const;
  int Cursor() const { return cursor_; }
  int32_t LastTime() const { return lastTime_; }
  CCscvTable& Table() { return table_; }

 private:
  bool loaded_ = false;
  bool enabled_ = false;
  CCscvTable table_;
  int cursor_ = 0;
  int32_t lastTime_ = 0;
};
