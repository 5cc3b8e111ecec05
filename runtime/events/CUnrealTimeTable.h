// CUnrealTimeTable: event scripts run by label - rows grouped under label rows, started when something happens and fetched one due row at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "runtime/data/CCscvTable.h"

// "UNREALTIME_TBL": one row of a script. A row whose first two bytes are equal
// opens the label of that id; the rows that follow it and carry its id in
// byte 1 are its script.
struct UNREALTIME_TBL {
  static constexpr int kTexts = 4;
  static constexpr int kTextSize = 128;

  uint8_t labelId;     // the label this row opens
  uint8_t ownerLabel;  // the label this row belongs to
  char name[18];       // the label's name on label rows
  uint32_t nameHash;   // of the name, filled when the table is loaded
  int32_t required;    // condition that must hold (see CUnrealTimeTable::ConditionsHold)
  int32_t forbidden;   // condition that must not
  int32_t stopType;    // 1: exclusive
  int32_t weight;      // the script waits frameRate * (weight + 1) / 60 frames after the row
  int32_t kind;        // the command, in the running mode's numbering
  int32_t sub;         // its sub-code
  char text[kTexts][kTextSize];
  int32_t actionId;  // -1 none

  bool IsLabel() const { return labelId == ownerLabel; }
};
static_assert(sizeof(UNREALTIME_TBL) == 564);
static_assert(offsetof(UNREALTIME_TBL, nameHash) == 20);
static_assert(offsetof(UNREALTIME_TBL, text) == 48);
static_assert(offsetof(UNREALTIME_TBL, actionId) == 560);

class CUnrealTimeTable {
 public:
  static constexpr int kExclusive = 1;
  // Condition values that test the look flag instead of an event flag.
  static constexpr int32_t kNewLook = 0x10001;
  static constexpr int32_t kClassicLook = 0x10002;
  static constexpr int kLabelNameSize = 64;

  // One running script.
  struct RunSlot {
    bool active = false;
    char labelName[kLabelNameSize] = {};
    int labelIndex = -1;  // into the label list; -1: empty
    int labelId = -1;
    int rowCursor = 0;  // rows taken since the label row
    int wait = 0;       // frames
    int labelRow = -1;  // table row of the label
  };

  CUnrealTimeTable() = default;
  virtual ~CUnrealTimeTable() = default;
  CUnrealTimeTable(const CUnrealTimeTable&) = delete;
  CUnrealTimeTable& operator=(const CUnrealTimeTable&) = delete;

  // Clears the object, then loads the table of that name (an empty name loads
  // nothing) and builds its index. A table whose records are not 564 bytes is
  // refused with one log line and leaves the object empty.
  void Load(const char* name);
  // Hashes every row's name, lists the label rows in table order, notes where
  // each label's script ends and makes one empty run slot per label; no
  // script runs. Every text of the rows is ended inside its field first. The
  // rows are not to be changed after.
  void BuildIndex();

  // Starts every label of that name (exact) or of that name's hash; true when one matched.
  bool StartLabel(const char* name);
  bool StartLabelHash(const char* name);
  // Starts label i of the label list. The slot that already runs it restarts;
  // else the first free slot takes it. With the parallel flag clear only the
  // first slot is used, so a start is ignored while another label runs there.
  void StartLabelIndex(int i);

  // Once a frame before the rows are fetched: every running script's wait one
  // frame shorter (to none when waits are off), and the fetch starts over at the first slot.
  void Tick();
  // The next due row, or null when none is due this frame (or a script has
  // just ended: the next call goes on with the following slots).
  const UNREALTIME_TBL* GetNext();
  // The fetch moves on past the current slot.
  void SkipSlot();
  // Ends that slot's script and moves the fetch past the current slot.
  void EndSlot(int slot);
  // Whether a slot up to the fetch cursor that has just started its script
  // (taken its label row at most) runs a label with a row of that command.
  bool HasPendingRow(int32_t kind, int32_t sub) const;
  // Whether the running scripts have more than 30 weight of rows ahead whose
  // conditions hold, or such a row that is exclusive.
  bool IsWeightOver() const;
  // No script runs; waits on, one-frame waits off.
  void StopAll();
  // Frees the slots, the label list and the table's data.
  void Clear();

  // Whether a row's two conditions hold now, on the event flags of the game
  // state and the look flag. A flag number outside the flag set reads as clear.
  static bool ConditionsHold(const UNREALTIME_TBL& row);

  void SetWaitsEnabled(bool on) { waitsEnabled_ = on; }
  bool WaitsEnabled() const { return waitsEnabled_; }
  void SetOneFrameWaits(bool on) { oneFrameWaits_ = on; }
  void SetParallel(bool on) { parallel_ = on; }
  bool Parallel() const { return parallel_; }

  int RowCount() const { return rowCount_; }
  int LabelCount() const { return static_cast<int>(labels_.size()); }
  // Table row of label i, or -1.
  int LabelRow(int i) const { return i >= 0 && i < LabelCount() ? labels_[static_cast<size_t>(i)] : -1; }
  const UNREALTIME_TBL* Row(int i) const;
  int RunningCount() const { return runningCount_; }
  int Cursor() const { return cursor_; }
  const RunSlot* Slot(int i) const;
  CCscvTable& Table() { return table_; }

 private:
  UNREALTIME_TBL* MutableRow(int i);
  // The row at a position of a slot's script (0 its label row), or null past its label or the table.
  const UNREALTIME_TBL* ScriptRow(const RunSlot& slot, int64_t position) const;
  int WaitAfter(const UNREALTIME_TBL& row) const;
  // Frees a slot: it no longer runs its label and is free to take.
  void Empty(size_t slot);
  void LogBadFlagNumbers();

  CCscvTable table_;
  int rowCount_ = 0;
  std::vector<int> labels_;
  int runningCount_ = 0;
  std::vector<RunSlot> slots_;
  // Kept with the slots so that a start finds its slot without a scan (a
  // table of many labels of one name would cost a scan of every slot for
  // each): the free slots as a heap with the lowest on top (in a block sized
  // for every slot when the index is built, so a script that ends and starts
  // again each few frames allocates nothing), and for each label the slots
  // running it, lowest first (two only when the parallel flag changed while
  // it ran).
  std::vector<int> freeSlots_;
  std::vector<std::vector<int>> slotsOfLabel_;
  // For each label, the table row just past its script; for each row, the
  // first row from it on with a weight or exclusive (the rows the weight test
  // can be tipped by), or the row count.
  std::vector<int> scriptEnds_;
  std::vector<int> nextWeighted_;
  bool waitsEnabled_ = true;
  bool oneFrameWaits_ = false;
  int cursor_ = 0;
  bool parallel_ = false;
};
