// Fuzzes the evil-lord battle's event commands: one real-time row's command handed to the battle's dispatcher, over a map with trigger tiles, units, the event designs and a trigger table.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "modes/evillord/events/EventCommand.h"
#include "runtime/tables/TableRecords.h"
#include "tests/fuzz/FuzzSeeds.h"
#include "tests/fuzz/TimedRowSeed.h"
#include "tests/fuzz/SatanFuzzBattle.h"
#include "tools/writers/EventListWriter.h"
#include "tools/writers/EventTableWriter.h"

namespace {

// Each input is one timed row, turned into a command and dispatched once in a battle that lives as
// long as the process. Reset runs before the dispatch so that inputs start alike, the image
// animations then take one step, and Whole decides whether the battle is still consistent. The
// trigger table is loaded at start-up and does not come from the input, so a row can only choose
// among the triggers set there.
fuzzseeds::Seeds MakeSeeds() {
  fuzzseeds::Seeds seeds;
  // The text holds printf conversions: a handler that used it as a format string would read and
  // write through arguments that are not there.
  seeds.emplace_back("log", fuzzseeds::TimedRowBytes(0, 1, {"%s%n", "b", "", ""}));
  seeds.emplace_back("message", fuzzseeds::TimedRowBytes(0, 5, {"1", "Lord", "%s", "line"}));
  seeds.emplace_back("banner", fuzzseeds::TimedRowBytes(0, 6, {"", "%n%n", "", ""}));
  // 1e39 is above the float maximum of about 3.4e38, and nan fails every ordered comparison, so a
  // range check written the wrong way round lets it through.
  seeds.emplace_back("effect", fuzzseeds::TimedRowBytes(1, 12, {"2_3", "CAMERA_OFF", "1e39", "nan"}));
  seeds.emplace_back("tile", fuzzseeds::TimedRowBytes(3, 0, {"1_1_4", "9", "Dead", "Fell"}));
  // All three numbers are negative, so a lookup that tests only the upper bounds would index
  // before the map.
  seeds.emplace_back("tile-outside", fuzzseeds::TimedRowBytes(3, 0, {"-2_-3_-1", "9", "", ""}));
  // This is the lowest int32_t; negating it or subtracting from it overflows.
  seeds.emplace_back("flag", fuzzseeds::TimedRowBytes(4, 3, {"-2147483648", "", "", ""}));
  seeds.emplace_back("run", fuzzseeds::TimedRowBytes(5, 4, {"", "", "", ""}));
  seeds.emplace_back("window", fuzzseeds::TimedRowBytes(6, 3, {"2", "10_20_300_100", "4", ""}));
  seeds.emplace_back("image", fuzzseeds::TimedRowBytes(7, 11, {"none.png", "1_2_3", "0_0_8_8", "0_0_8_8"}));
  seeds.emplace_back("pan", fuzzseeds::TimedRowBytes(8, 3, {"99999_-5", "-1", "-2147483648", ""}));
  seeds.emplace_back("colour", fuzzseeds::TimedRowBytes(12, 3, {"255_0_0_0", "-2147483648", "", ""}));
  seeds.emplace_back("label", fuzzseeds::TimedRowBytes(13, 0, {"Clear", "", "", ""}));
  // The highest int32_t, so adding even 1 to it overflows.
  seeds.emplace_back("slow", fuzzseeds::TimedRowBytes(14, 3, {"2147483647", "", "", ""}));
  seeds.emplace_back("move", fuzzseeds::TimedRowBytes(15, 4, {"9_9_9", "0", "", ""}));
  seeds.emplace_back("fade", fuzzseeds::TimedRowBytes(16, 1, {"1_2_3", "-5", "", ""}));
  seeds.emplace_back("time", fuzzseeds::TimedRowBytes(18, 0, {"2147483647", "", "", ""}));
  seeds.emplace_back("design", fuzzseeds::TimedRowBytes(19, 3, {"NoSuchDesign", "", "", ""}));
  seeds.emplace_back("select", fuzzseeds::TimedRowBytes(21, 0, {"Yes", "No", "", ""}));
  seeds.emplace_back("sound", fuzzseeds::TimedRowBytes(23, 1, {"STAGE", "", "", ""}));
  seeds.emplace_back("panel", fuzzseeds::TimedRowBytes(24, 3, {"1_2_3_4", "inf", "255_0_0", ""}));
  seeds.emplace_back("end", fuzzseeds::TimedRowBytes(25, 1, {"", "", "", ""}));
  seeds.emplace_back("shake", fuzzseeds::TimedRowBytes(27, 3, {"8", "-30", "0", ""}));
  seeds.emplace_back("telop", fuzzseeds::TimedRowBytes(32, 0, {"%s%n", "7", "True", ""}));
  // The closing 1 here and 2 in the next seed match ids given to the trigger table at start-up,
  // where each id has two rows.
  seeds.emplace_back("trigger-spawn", fuzzseeds::TimedRowBytes(2, 0, {"", "", "", ""}, 1));
  seeds.emplace_back("trigger-reserve", fuzzseeds::TimedRowBytes(2, 0, {"", "", "", ""}, 2));
  return seeds;
}

// Created once and not deleted, so building the battle is not paid for on each input.
satanfuzz::Battle* g_battle = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzseeds::Initialize(MakeSeeds);
  g_battle = new satanfuzz::Battle();
  // Triggers the rows may fire: spawns by tile, a counted crowd and a reservation.
  hgtools::EventListWriter triggers;
  triggers.Add(1, 10, {1.0f, 1.0f, 1.0f, 3.0f}, "CHIP");
  triggers.Add(1, 1, {0.0f, 0.0f, 5.0f, 0.0f});
  triggers.Add(2, 16, {}, "Clear");
  triggers.Add(2, 2, {150.0f, 99999.0f});
  CCscvTable& table = g_battle->root->tables[CSatanZemra::kEventListTable];
  const std::vector<uint8_t> bytes = triggers.Bytes();
  // The payload goes into the table before LoadChecked, which is given the record size and struct
  // tag to hold it against.
  fuzzseeds::HoldPayload(table, bytes.data(), bytes.size());
  table.LoadChecked("Fuzz.dat", sizeof(tagCscvEventList), tagCscvEventList::kStructTag);
  return 0;
}

// The input is one "tagCscvRTTLabel" row (shorter inputs are padded with
// zeros), its texts ended inside their fields as a loaded table ends them.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  tagCscvRTTLabel row{};
  std::memcpy(&row, data, std::min(size, sizeof row));
  // Each text is bound as a reference to its array, so the terminator lands in row itself and the
  // field's size is kept. It has to happen before the command is built from the row.
  for (char(&text)[tagCscvRTTLabel::kTextSize] : row.text) TerminateField(text);
  g_battle->Reset();
  g_battle->battle->ExecEventCommand(EventCommand::Of(row));
  // A command may leave image animations behind; this step makes the battle use their values
  // rather than just store them.
  g_battle->battle->UpdateImageAnims();
  if (!g_battle->Whole()) __builtin_trap();
  return 0;
}
