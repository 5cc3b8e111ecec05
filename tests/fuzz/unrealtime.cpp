// Fuzzes label scripts: loading and indexing a table, starting its labels and pumping their rows frame by frame.
#include <algorithm>
#include <cstdint>
#include <string_view>
#include <vector>

#include "runtime/GameContext.h"
#include "runtime/Global.h"
#include "runtime/events/CUnrealTimeTable.h"
#include "tests/fuzz/FuzzSeeds.h"
#include "tools/writers/EventTableWriter.h"

namespace {

constexpr int kFrames = 48;
// Bounds on one input's work: a table of hundreds of labels (of one name, or
// whose scripts run on to the table's end) would otherwise take seconds.
constexpr int kRowsPerFrame = 128;
constexpr int kMaxLabelsStarted = 64;
// The weight test walks up to 256 rows of every running script: asked on every frame it is most of the work.
constexpr int kWeightTestEvery = 24;

fuzzseeds::Seeds MakeSeeds() {
  using hgtools::ScriptRow;
  using hgtools::UnrealTimeTableWriter;
  fuzzseeds::Seeds seeds;
  seeds.emplace_back("script", UnrealTimeTableWriter()
                                   .Label("Start", {.weight = 0, .kind = 1})
                                   .Row({.required = 3, .weight = 2, .kind = 2, .sub = 1})
                                   .Row({.forbidden = CUnrealTimeTable::kNewLook, .stopType = 1, .kind = 3})
                                   .Label("Door", {.weight = -1, .kind = 4, .texts = {"open", "", "", "x"}})
                                   .Row({.required = 700, .weight = 20, .kind = 5})
                                   .Label("Door", {.kind = 6})
                                   .Bytes());
  seeds.emplace_back("one", UnrealTimeTableWriter().Label("Only").Bytes());
  seeds.emplace_back("empty", UnrealTimeTableWriter().Bytes());
  return seeds;
}

void Pump(CUnrealTimeTable& table, uint32_t& sum) {
  for (int frame = 0; frame < kFrames; ++frame) {
    table.Tick();
    sum += table.HasPendingRow(frame % 8, 1);
    if (frame % kWeightTestEvery == 0) sum += table.IsWeightOver();
    for (int n = 0; n < kRowsPerFrame; ++n) {
      const UNREALTIME_TBL* row = table.GetNext();
      if (row == nullptr) break;
      sum += fuzzseeds::Touch(reinterpret_cast<const uint8_t*>(row), sizeof *row);
      if (row->kind == 2) table.SkipSlot();
      if (row->kind == 3) table.EndSlot(table.Cursor());
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzseeds::Initialize(MakeSeeds);
  Global* global = Global::GetInstance();
  global->eventFlags = new FlagSet();
  for (int bit = 0; bit < FlagSet::kFlags; bit += 3) global->eventFlags->Set(bit, 1);
  return 0;
}

// The input is an "UNREALTIME_TBL" table payload, held in the table's own list.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CUnrealTimeTable table;
  fuzzseeds::HoldPayload(table.Table(), data, size);
  table.Load("Fuzz.dat");

  // The input's length picks the frame rate, the slot mode and the waits.
  CurrentGameContext().frameRate = size % 2 == 0 ? 60 : 50;
  table.SetParallel(size % 3 != 0);
  table.SetOneFrameWaits(size % 5 == 0);
  SetLookFlag(size % 7 == 0);

  uint32_t sum = 0;
  const int labels = std::min(table.LabelCount(), kMaxLabelsStarted);
  for (int i = -1; i < labels; ++i) table.StartLabelIndex(i);
  table.StartLabelIndex(table.LabelCount());
  Pump(table, sum);
  // Each name once: a name that many labels share starts them all at every call.
  std::vector<std::string_view> names;
  for (int i = 0; i < labels; ++i) {
    const std::string_view name = table.Row(table.LabelRow(i))->name;
    if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
  }
  for (const std::string_view name : names) {
    sum += table.StartLabel(name.data()) + table.StartLabelHash(name.data());
  }
  table.SetWaitsEnabled(false);
  Pump(table, sum);
  table.StopAll();
  table.Clear();
  return sum == 0xFFFFFFFFu ? -1 : 0;
}
