// EventRowRunner: hands the due rows of a real-time list or a label script to a battle's dispatcher, one frame's pass at a time, stopping at stop rows.
#pragma once

#include <cstdint>

#include "modes/evillord/events/EventCommand.h"
#include "runtime/events/CRealTimeTable.h"
#include "runtime/events/CUnrealTimeTable.h"

// One runner per table: it remembers whether its last pass was cut short, so
// that a script that never waits is logged once, not every frame.
class EventRowRunner {
 public:
  // A frame takes at most this many rows of one table; the rest stay due.
  static constexpr int kRowsPerFrame = 256;
  // Row stop types: hold the runner after the row, or end this table's pass.
  static constexpr int32_t kStopRow = 1;
  static constexpr int32_t kEndPass = 2;

  enum class Flow { kGoOn, kStopped };

  // The rows of the list due at the countdown's remaining time now, in table
  // order. A due row moves the cursor on whether or not its conditions hold:
  // a row that fails them is used up. kStopped after running a stop row.
  template <class Dispatch>
  Flow RunTimeRows(CRealTimeTable* table, int32_t now, Dispatch&& dispatch) {
    if (table == nullptr) return Flow::kGoOn;
    for (int n = 0; n < kRowsPerFrame; ++n) {
      const tagCscvRTTLabel* row = table->GetNext(now, false);
      if (row == nullptr) return Flow::kGoOn;
      if (!CRealTimeTable::ConditionsHold(*row)) continue;
      // The command may reload tables: nothing of the row is read after it.
      const bool stop = row->stopType == kStopRow;
      dispatch(EventCommand::Of(*row));
      if (stop) return Flow::kStopped;
    }
    return Flow::kGoOn;
  }

  // One frame of a label script: its waits count down, then its due rows run
  // until none is due, a stop row ran (kStopped) or an end-pass row ran.
  template <class Dispatch>
  Flow RunScriptRows(CUnrealTimeTable* script, Dispatch&& dispatch) {
    if (script == nullptr) return Flow::kGoOn;
    script->Tick();
    for (int n = 0; n < kRowsPerFrame; ++n) {
      const UNREALTIME_TBL* row = script->GetNext();
      if (row == nullptr) {
        capped_ = false;
        return Flow::kGoOn;
      }
      const int32_t stopType = row->stopType;
      dispatch(EventCommand::Of(*row));
      if (stopType == kStopRow) return Flow::kStopped;
      if (stopType == kEndPass) return Flow::kGoOn;
    }
    NoteCapped();
    return Flow::kGoOn;
  }

 private:
  // Logs the first pass of a run of passes that the row limit cut short.
  void NoteCapped();

  bool capped_ = false;
};
