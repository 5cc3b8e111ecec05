// Fuzzes timelines: loading a table and asking for due rows while time counts down and up.
#include <cstdint>
#include <vector>

#include "runtime/events/CRealTimeTable.h"
#include "tests/fuzz/FuzzSeeds.h"
#include "tools/writers/EventTableWriter.h"

namespace {

// A table is loaded once per input, then its rows are pulled out by clock value, first with the
// clock falling and then, after a rewind, with it rising. The bytes of each returned row are read
// and summed, so a bad row pointer shows up as a bad read. The table's cursor is shared by the
// passes, which is why a Rewind comes before each new one.
fuzzseeds::Seeds MakeSeeds() {
  using hgtools::RealTimeTableWriter;
  fuzzseeds::Seeds seeds;
  seeds.emplace_back("down", RealTimeTableWriter()
                                 .Row(30000, {.commandType = 1})
                                 .Row(25000, {.commandType = 2, .texts = {"a", "b", "", ""}})
                                 .Row(25000, {.commandType = 3, .triggerId = 4})
                                 .Bytes());
  // The last time, -5, is below the ones before it, so these rows are not sorted for a rising
  // clock.
  seeds.emplace_back("up", RealTimeTableWriter().Row(0).Row(1000).Row(-5).Bytes());
  seeds.emplace_back("empty", RealTimeTableWriter().Bytes());
  return seeds;
}

uint32_t Drain(CRealTimeTable& table, int32_t now, bool countingUp) {
  uint32_t sum = 0;
  while (const tagCscvRTTLabel* row = table.GetNext(now, countingUp)) {
    sum += fuzzseeds::Touch(reinterpret_cast<const uint8_t*>(row), sizeof *row);
  }
  return sum;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzseeds::Initialize(MakeSeeds);
  return 0;
}

// The input is a "tagCscvRTTLabel" table payload, held in the table's own list.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CRealTimeTable table;
  fuzzseeds::HoldPayload(table.Table(), data, size);
  const int count = table.Load("Fuzz.dat");
  if (count != table.RowCount()) __builtin_trap();

  uint32_t sum = 0;
  for (int32_t now = 30000; now >= -1000; now -= 1000) sum += Drain(table, now, false);
  table.Rewind();
  for (int32_t now = -1000; now <= 31000; now += 1000) sum += Drain(table, now, true);
  table.Rewind();
  sum += Drain(table, INT32_MIN, false);  // every row is due
  // The drain began at the rewound cursor, so any other value means GetNext stopped early or ran
  // past the end.
  if (table.Cursor() != count) __builtin_trap();
  table.Release();
  sum += Drain(table, 0, true);
  // Using the sum keeps the reads behind it from being dropped; libFuzzer leaves an input that
  // returns -1 out of its corpus.
  return sum == 0xFFFFFFFFu ? -1 : 0;
}
