// Label-driven event scripts: loading and indexing the rows, run slots, waits and the row conditions.
#include "runtime/events/CUnrealTimeTable.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <limits>

#include "compat/Log.h"
#include "runtime/GameContext.h"
#include "runtime/Global.h"
#include "runtime/progress/FlagSet.h"
#include "runtime/tables/TableRecords.h"
#include "runtime/util/Crc32.h"

namespace {

// Runs scripts of table rows, each started by its label and kept in a run slot. Load clears the
// old state and has BuildIndex derive the label list, script ends and slots from the rows. A start
// claims a slot, Tick opens each frame by shortening the waits and rewinding the fetch, and
// GetNext then walks the slots and yields due rows. The slots, the free heap, the per-label slot
// lists and the running count describe the same state and must change together.
constexpr int kWeightLimit = 30;
constexpr int kWeightRowsLimit = 256;

bool FlagIsSet(int32_t bit) {
  const Global* global = Global::Existing();
  return global != nullptr && global->eventFlags != nullptr && global->eventFlags->Test(bit);
}

// A condition value that names an event flag the flag set does not hold.
bool NamesMissingFlag(int32_t condition) {
  // Zero and below name no condition, and the two look values are answered by the look flag, so
  // none of these counts as a bad flag number.
  return condition > 0 && condition != CUnrealTimeTable::kNewLook && condition != CUnrealTimeTable::kClassicLook &&
         condition >= FlagSet::kFlags;
}

}  // namespace

bool CUnrealTimeTable::ConditionsHold(const UNREALTIME_TBL& row) {
  bool required = true;
  // The new look is the look flag being clear. The forbidden half below mirrors each test, and a
  // value of zero or less leaves its half true.
  if (row.required == kNewLook) {
    required = !LookFlag();
  } else if (row.required == kClassicLook) {
    required = LookFlag();
  } else if (row.required > 0) {
    required = FlagIsSet(row.required);
  }
  bool forbidden = true;
  if (row.forbidden == kNewLook) {
    forbidden = LookFlag();
  } else if (row.forbidden == kClassicLook) {
    forbidden = !LookFlag();
  } else if (row.forbidden > 0) {
    forbidden = !FlagIsSet(row.forbidden);
  }
  return required && forbidden;
}

void CUnrealTimeTable::Load(const char* name) {
  Clear();
  if (name == nullptr || name[0] == '\0') return;
  table_.LoadChecked(name, sizeof(UNREALTIME_TBL), "UNREALTIME_TBL");
  BuildIndex();
}

void CUnrealTimeTable::BuildIndex() {
  // Any other record size counts as no rows, so after a refused load the lists below all come out
  // empty and Row yields null.
  rowCount_ = table_.GetRecordSize() == sizeof(UNREALTIME_TBL) ? static_cast<int>(std::min<uint32_t>(
                                                                     table_.GetNum(), std::numeric_limits<int>::max()))
                                                               : 0;
  labels_.clear();
  for (int i = 0; i < rowCount_; ++i) {
    UNREALTIME_TBL* row = MutableRow(i);
    // The name must be ended before it is hashed, as the hash reads up to the terminator.
    TerminateField(row->name);
    for (char(&text)[UNREALTIME_TBL::kTextSize] : row->text) TerminateField(text);
    row->nameHash = CalcCrc32String(row->name);
    if (row->IsLabel()) labels_.push_back(i);
  }
  // A script runs on over the rows that carry its label's id.
  std::vector<int> runEnds(static_cast<size_t>(rowCount_));
  // Going backwards lets each row copy the end found by the row after it: owners 1, 1, 1, 2, 2
  // give ends 3, 3, 3, 5, 5.
  for (int i = rowCount_ - 1; i >= 0; --i) {
    const bool runsOn = i + 1 < rowCount_ && Row(i + 1)->ownerLabel == Row(i)->ownerLabel;
    runEnds[static_cast<size_t>(i)] = runsOn ? runEnds[static_cast<size_t>(i) + 1] : i + 1;
  }
  scriptEnds_.clear();
  for (int labelRow : labels_) scriptEnds_.push_back(runEnds[static_cast<size_t>(labelRow)]);
  // The extra last entry lets the last row look one further without a bounds test. Weights 0, 5,
  // 0, 0 with no exclusive row give 1, 1, 4, 4, 4.
  nextWeighted_.assign(static_cast<size_t>(rowCount_) + 1, rowCount_);
  for (int i = rowCount_ - 1; i >= 0; --i) {
    const UNREALTIME_TBL* row = Row(i);
    const bool weighted = row->weight > 0 || row->stopType == kExclusive;
    nextWeighted_[static_cast<size_t>(i)] = weighted ? i : nextWeighted_[static_cast<size_t>(i) + 1];
  }
  slots_.assign(labels_.size(), RunSlot{});
  freeSlots_.clear();
  // Counting up is already a heap with the lowest on top.
  for (int s = 0; s < static_cast<int>(slots_.size()); ++s) freeSlots_.push_back(s);
  slotsOfLabel_.assign(labels_.size(), {});
  runningCount_ = 0;
  cursor_ = 0;
  LogBadFlagNumbers();
}

// A row with two bad numbers counts once, and the whole table gets a single log line.
void CUnrealTimeTable::LogBadFlagNumbers() {
  int bad = 0;
  int first = -1;
  for (int i = 0; i < rowCount_; ++i) {
    const UNREALTIME_TBL* row = Row(i);
    if (NamesMissingFlag(row->required) || NamesMissingFlag(row->forbidden)) {
      if (first < 0) first = i;
      ++bad;
    }
  }
  if (bad > 0) {
    compat::LogLine("event table \"%s\": %d rows (the first is row %d) test flags outside 0..%d, which read as clear",
                    table_.GetName(), bad, first, FlagSet::kFlags - 1);
  }
}

const UNREALTIME_TBL* CUnrealTimeTable::Row(int i) const {
  if (i < 0 || i >= rowCount_) return nullptr;
  return reinterpret_cast<const UNREALTIME_TBL*>(table_.GetData(static_cast<uint32_t>(i)));
}

UNREALTIME_TBL* CUnrealTimeTable::MutableRow(int i) { return const_cast<UNREALTIME_TBL*>(Row(i)); }

const CUnrealTimeTable::RunSlot* CUnrealTimeTable::Slot(int i) const {
  return i >= 0 && i < static_cast<int>(slots_.size()) ? &slots_[static_cast<size_t>(i)] : nullptr;
}

const UNREALTIME_TBL* CUnrealTimeTable::ScriptRow(const RunSlot& slot, int64_t position) const {
  // The sum is taken in 64 bits so that it cannot overflow before the range check. An empty slot
  // has label row -1 and yields null.
  const int64_t index = int64_t{slot.labelRow} + position;
  if (slot.labelRow < 0 || position < 0 || index >= rowCount_) return nullptr;
  const UNREALTIME_TBL* row = Row(static_cast<int>(index));
  return row->ownerLabel == slot.labelId ? row : nullptr;
}

// Labels sharing a name are all started. True means a name matched, even if StartLabelIndex then
// found no usable slot and ignored the start.
bool CUnrealTimeTable::StartLabel(const char* name) {
  if (name == nullptr) return false;
  bool matched = false;
  for (int i = 0; i < LabelCount(); ++i) {
    if (std::strcmp(Row(labels_[static_cast<size_t>(i)])->name, name) == 0) {
      StartLabelIndex(i);
      matched = true;
    }
  }
  return matched;
}

bool CUnrealTimeTable::StartLabelHash(const char* name) {
  if (name == nullptr) return false;
  const uint32_t hash = CalcCrc32String(name);
  bool matched = false;
  for (int i = 0; i < LabelCount(); ++i) {
    if (Row(labels_[static_cast<size_t>(i)])->nameHash == hash) {
      StartLabelIndex(i);
      matched = true;
    }
  }
  return matched;
}

void CUnrealTimeTable::StartLabelIndex(int i) {
  const int labelRow = LabelRow(i);
  if (labelRow < 0) return;
  const int usable = parallel_ ? static_cast<int>(slots_.size()) : std::min(1, static_cast<int>(slots_.size()));
  // The slot already running the label restarts it: a label never runs twice at once.
  std::vector<int>& running = slotsOfLabel_[static_cast<size_t>(i)];
  int target = -1;
  // A running slot beyond the usable ones cannot be restarted. If the label runs in slot 3 when
  // the parallel flag is cleared, a new start takes slot 0 if it is free, and the label's list
  // becomes 0, 3.
  if (!running.empty() && running.front() < usable) {
    target = running.front();
  } else if (!freeSlots_.empty() && freeSlots_.front() < usable) {
    // The heap's top is the lowest free slot, so if that one is not usable, no free slot is. Only
    // this branch raises the running count, since a restart adds no script.
    target = freeSlots_.front();
    std::pop_heap(freeSlots_.begin(), freeSlots_.end(), std::greater<>());
    freeSlots_.pop_back();
    running.insert(std::lower_bound(running.begin(), running.end(), target), target);
    ++runningCount_;
  } else {
    return;
  }

  const UNREALTIME_TBL* label = Row(labelRow);
  RunSlot& slot = slots_[static_cast<size_t>(target)];
  // The reset puts a restarted script back at its label row with no wait left, and its zeroed name
  // buffer provides the terminator for the copy below.
  slot = RunSlot{};
  slot.active = true;
  const size_t length = strnlen(label->name, sizeof label->name);
  std::memcpy(slot.labelName, label->name, length);
  slot.labelIndex = i;
  slot.labelId = label->labelId;
  slot.labelRow = labelRow;
}

void CUnrealTimeTable::Tick() {
  cursor_ = 0;
  for (RunSlot& slot : slots_) {
    if (!slot.active) continue;
    // A wait of 1 set in one frame reaches 0 here in the next, which makes the script's next row
    // due then.
    slot.wait = waitsEnabled_ ? std::max(slot.wait - 1, 0) : 0;
  }
}

int CUnrealTimeTable::WaitAfter(const UNREALTIME_TBL& row) const {
  if (!waitsEnabled_) return 0;
  if (oneFrameWaits_) return 1;
  // The division rounds down: at a frame rate of 30, weight 3 waits 30 * 4 / 60 = 2 frames, while
  // weight 0 gives 0 and the next row can follow in the same frame. A negative result is clamped
  // to 0.
  const int64_t frames = int64_t{CurrentGameContext().frameRate} * (int64_t{row.weight} + 1) / 60;
  return static_cast<int>(std::clamp<int64_t>(frames, 0, std::numeric_limits<int>::max()));
}

void CUnrealTimeTable::Empty(size_t slot) {
  RunSlot& run = slots_[slot];
  // Only an active slot goes back on the heap, so emptying a slot twice cannot list it as free
  // twice. The running count is left to the callers.
  if (run.active) {
    std::vector<int>& running = slotsOfLabel_[static_cast<size_t>(run.labelIndex)];
    running.erase(std::find(running.begin(), running.end(), static_cast<int>(slot)));
    freeSlots_.push_back(static_cast<int>(slot));
    std::push_heap(freeSlots_.begin(), freeSlots_.end(), std::greater<>());
  }
  // This has to come last, because the label index is needed above to find the list the slot is
  // on.
  run = RunSlot{};
}

const UNREALTIME_TBL* CUnrealTimeTable::GetNext() {
  const int usable = parallel_ ? static_cast<int>(slots_.size()) : std::min(1, static_cast<int>(slots_.size()));
  while (cursor_ < usable) {
    RunSlot& slot = slots_[static_cast<size_t>(cursor_)];
    if (!slot.active || slot.wait > 0) {
      ++cursor_;
      continue;
    }
    // Rows whose conditions fail are passed over; the first that holds is due.
    for (;;) {
      const UNREALTIME_TBL* row = ScriptRow(slot, slot.rowCursor);
      if (row == nullptr) {
        // Past the label or the table: the script has ended.
        Empty(static_cast<size_t>(cursor_));
        ++cursor_;
        runningCount_ = std::max(runningCount_ - 1, 0);
        return nullptr;
      }
      // The cursor moves before the conditions are tested, so a row that fails is used up without
      // a wait and is not tried again later in this run.
      ++slot.rowCursor;
      if (!ConditionsHold(*row)) continue;
      slot.wait = WaitAfter(*row);
      // With no wait the fetch stays on this slot, and the next call takes the script's next row
      // in the same frame.
      if (slot.wait > 0) ++cursor_;
      return row;
    }
  }
  return nullptr;
}

void CUnrealTimeTable::SkipSlot() {
  if (cursor_ < static_cast<int>(slots_.size())) ++cursor_;
}

void CUnrealTimeTable::EndSlot(int slot) {
  if (slot < 0 || slot >= static_cast<int>(slots_.size())) return;
  // The active flag has to be read before Empty clears it. Ending an idle slot leaves the count
  // alone but still moves the fetch on.
  if (slots_[static_cast<size_t>(slot)].active) runningCount_ = std::max(runningCount_ - 1, 0);
  Empty(static_cast<size_t>(slot));
  SkipSlot();
}

bool CUnrealTimeTable::HasPendingRow(int32_t kind, int32_t sub) const {
  // The scripts' rows, each looked at once however many scripts run over it.
  std::vector<std::pair<int, int>> scripts;
  // The fetch cursor may stand one past the last slot, hence the cap. With no slots this is -1 and
  // the loop does not run.
  const int last = std::min(cursor_, static_cast<int>(slots_.size()) - 1);
  for (int s = 0; s <= last; ++s) {
    const RunSlot& slot = slots_[static_cast<size_t>(s)];
    if (!slot.active || slot.rowCursor > 1) continue;
    scripts.emplace_back(slot.labelRow, scriptEnds_[static_cast<size_t>(slot.labelIndex)]);
  }
  std::sort(scripts.begin(), scripts.end());
  int looked = 0;  // rows before this one are looked at
  for (const auto& [begin, end] : scripts) {
    // Sorted by start, overlapping scripts are walked once: rows 4 to 9 and then 6 to 9 leave
    // nothing to look at for the second. Row conditions are not tested here.
    for (int i = std::max(begin, looked); i < end; ++i) {
      const UNREALTIME_TBL* row = Row(i);
      if (row->kind == kind && row->sub == sub) return true;
    }
    looked = std::max(looked, end);
  }
  return false;
}

// The weight is summed over all active slots together, so 20 in one script and 10 in another stay
// within the limit, while 20 and 11 exceed it.
bool CUnrealTimeTable::IsWeightOver() const {
  int64_t sum = 0;
  // Whether a row tips the test; rows of no weight that are not exclusive
  // cannot, so the walks below jump over them.
  const auto tips = [this, &sum](int i) {
    const UNREALTIME_TBL& row = *Row(i);
    // A row whose conditions fail adds no weight and does not count as exclusive. The sum carries
    // over between calls, so each row may be passed in only once per slot.
    if (!ConditionsHold(row)) return false;
    if (row.weight > 0) sum += row.weight;
    return sum > kWeightLimit || row.stopType == kExclusive;
  };
  const auto nextWeighted = [this](int64_t i) {
    return i < rowCount_ ? nextWeighted_[static_cast<size_t>(i)] : rowCount_;
  };
  for (const RunSlot& slot : slots_) {
    if (!slot.active) continue;
    // The label row itself, then the rows of its script after the next one
    // due, as many as make up the limit with the label row.
    if (nextWeighted(slot.labelRow) == slot.labelRow && tips(slot.labelRow)) return true;
    // With the label at row 10 and two rows taken, row 12 is next due and the walk starts at 13.
    // It ends before 268, which makes 255 rows plus the label row.
    const int64_t first = int64_t{slot.labelRow} + slot.rowCursor + 1;
    const int64_t end = std::min<int64_t>(first + kWeightRowsLimit - 1, scriptEnds_[static_cast<size_t>(slot.labelIndex)]);
    for (int64_t i = nextWeighted(first); i < end; i = nextWeighted(i + 1)) {
      if (tips(static_cast<int>(i))) return true;
    }
  }
  return false;
}

// The index and the parallel flag stay, so labels can be started again without a new load.
void CUnrealTimeTable::StopAll() {
  waitsEnabled_ = true;
  oneFrameWaits_ = false;
  runningCount_ = 0;
  for (size_t slot = 0; slot < slots_.size(); ++slot) Empty(slot);
}

// The wait and parallel settings outlive this, and so carry over from one table to the next. With
// no labels left, starts do nothing until an index is built again.
void CUnrealTimeTable::Clear() {
  slots_.clear();
  freeSlots_.clear();
  slotsOfLabel_.clear();
  scriptEnds_.clear();
  nextWeighted_.clear();
  labels_.clear();
  rowCount_ = 0;
  runningCount_ = 0;
  cursor_ = 0;
  table_.ReleaseData();  // the table's own list stays its owner's
}
