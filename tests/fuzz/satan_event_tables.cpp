// Fuzzes the evil-lord battle's event tables: a real-time list, a label script and a trigger table from the input, run for some frames through the battle's runner and its triggers.
#include <cstdint>
#include <algorithm>
#include <cstring>
#include <vector>

#include "modes/evillord/events/SatanTrigger.h"
#include "tests/fuzz/FuzzSeeds.h"
#include "tests/fuzz/SatanFuzzBattle.h"
#include "tools/writers/EventListWriter.h"
#include "tools/writers/EventTableWriter.h"

namespace {

// The input: two little-endian 16-bit lengths, then that many bytes of the
// real-time list, that many of the label script, and the trigger table.
std::vector<uint8_t> Tables(const std::vector<uint8_t>& times, const std::vector<uint8_t>& script,
                            const std::vector<uint8_t>& triggers) {
  // The low byte comes first: a length of 300 is written as 0x2C, 0x01. A length has 16 bits, so
  // these two parts must stay below 65536 bytes. The trigger table needs no length because it
  // takes whatever is left.
  std::vector<uint8_t> input = {static_cast<uint8_t>(times.size()), static_cast<uint8_t>(times.size() >> 8),
                                static_cast<uint8_t>(script.size()), static_cast<uint8_t>(script.size() >> 8)};
  for (const std::vector<uint8_t>* part : {&times, &script, &triggers})
    input.insert(input.end(), part->begin(), part->end());
  return input;
}

fuzzseeds::Seeds MakeSeeds() {
  using hgtools::RealTimeTableWriter;
  using hgtools::UnrealTimeTableWriter;
  hgtools::EventListWriter triggers;
  triggers.Add(1, 10, {0.0f, 0.0f, 1.0f, 2.0f}, "VEC");
  triggers.Add(2, 1, {1.0f, 1.0f, 3.0f, 1.0f}, "Object");
  triggers.Add(3, 16, {}, "Go");
  triggers.Add(4, 2, {101.0f, -1.0f});
  fuzzseeds::Seeds seeds;
  // The name Go ties the three tables together: a timed row and a script row both give it as their
  // text, trigger 3 carries it, and the script defines it as a label.
  seeds.emplace_back(
      "stop-and-labels",
      Tables(RealTimeTableWriter()
                 .Row(30000, {.stopType = 1, .commandType = 4, .parameter = 3, .texts = {"5", "", "", ""}})
                 .Row(25000, {.commandType = 13, .texts = {"Go", "", "", ""}, .triggerId = 3})
                 .Row(10000, {.required = 5, .commandType = 18, .texts = {"40000", "", "", ""}, .triggerId = 1})
                 .Bytes(),
             UnrealTimeTableWriter()
                 .Label("Go", {.kind = 15, .sub = 2, .texts = {"10_10", "3", "", ""}})
                 .Row({.stopType = 2, .kind = 13, .texts = {"Go", "", "", ""}, .actionId = 4})
                 .Row({.kind = 25, .sub = 0})
                 .Bytes(),
             triggers.Bytes()));
  // Just the four length bytes, all zero, which is the shortest input the entry point accepts.
  seeds.emplace_back("empty", Tables({}, {}, {}));
  return seeds;
}

satanfuzz::Battle* g_battle = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzseeds::Initialize(MakeSeeds);
  g_battle = new satanfuzz::Battle();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 4) return 0;
  // Each length is cut to the bytes that remain, so the parts cannot overlap or run past the end.
  // With 10 bytes in all and stated lengths of 8 and 5, the list gets 6 and the script and
  // triggers get 0.
  const size_t timesSize = std::min<size_t>(data[0] | (data[1] << 8), size - 4);
  const size_t scriptSize = std::min<size_t>(data[2] | (data[3] << 8), size - 4 - timesSize);
  const uint8_t* times = data + 4;
  const uint8_t* script = times + timesSize;
  const uint8_t* triggers = script + scriptSize;
  const size_t triggersSize = size - 4 - timesSize - scriptSize;

  CSatanZemra& root = *g_battle->root;
  CSatanBattle& battle = *g_battle->battle;
  // The root and battle stay from input to input; only the contents of their three tables are
  // replaced.
  fuzzseeds::HoldPayload(root.rtt->table.Table(), times, timesSize);
  root.rtt->table.Load("Fuzz.dat");
  fuzzseeds::HoldPayload(root.stageUtt->Table(), script, scriptSize);
  root.stageUtt->Load("Fuzz.dat");
  CCscvTable& list = root.tables[CSatanZemra::kEventListTable];
  fuzzseeds::HoldPayload(list, triggers, triggersSize);
  list.LoadChecked("Fuzz.dat", sizeof(tagCscvEventList), tagCscvEventList::kStructTag);
  g_battle->Reset();

  battle.RunMapTriggers();
  // Label 0 exists only if the script defines at least one label.
  if (root.stageUtt->LabelCount() > 0) root.stageUtt->StartLabelIndex(0);
  // Skipping, so that stop rows and waits let the rows through in a few frames.
  battle.events.skipOn = 1;
  root.stageUtt->SetWaitsEnabled(false);
  for (int frame = 0; frame < 8; ++frame) {
    battle.UpdateEvents();
    // Takes 5000 off the remaining time per frame and stops at 0, so a clock at 30000 is at 0
    // after six of the eight frames, and rows set for late in the battle come due.
    battle.timer->SetRemain(std::max(battle.timer->GetRemain() - 5000, 0));
  }
  // The seed's triggers have ids 1 to 4, so -1 and 0 also try ids it does not define.
  for (int32_t id = -1; id <= 4; ++id) SatanTrigger_Exec(&root, &battle, id, &battle.engine->Actor(0), 0.0f, 0.0f);
  // The script object is kept for the next input, so the waits switched off above are switched on
  // again.
  root.stageUtt->SetWaitsEnabled(true);
  if (!g_battle->Whole()) __builtin_trap();
  return 0;
}
