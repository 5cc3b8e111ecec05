// Fuzzes the princess control set over event-list and script rows of any content, run through both command tables frame after frame with fuzzed keys and scroll progress.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "modes/princess/control/CPrincessCtrlSet.h"
#include "modes/princess/control/PrincessCommands.h"
#include "modes/princess/hud/CPrincessHUD.h"
#include "modes/princess/root/CPrincessZemra.h"
#include "modes/princess/root/PrincessServices.h"
#include "modes/princess/sets/CPrincessEffectSet.h"
#include "runtime/Global.h"
#include "runtime/events/CRealTimeTable.h"
#include "runtime/events/CUnrealTimeTable.h"
#include "tests/fuzz/FuzzSeeds.h"
#include "tests/modes/princess/control/FakeControlWindows.h"
#include "tests/modes/princess/sprites/PrincessRootSeat.h"
#include "tools/writers/EventTableWriter.h"

namespace {

// Input: list row count (one byte, at most 16 used), script row count (one
// byte, at most 32 used), the raw rows (284 bytes each, then 564 bytes each),
// the name of the label to start (up to a zero byte), then one byte a frame:
// bits 0-3 the direction keys, bit 4 decide, bit 5 pause, bit 6 the list
// runs at the next progress, bit 7 the list of the return trip instead.
constexpr size_t kMaxListRows = 16;
// The cap also moves the split: a count byte of 40 reads 32 rows, and the bytes of the other 8 are
// then taken as the label name and the frames.
constexpr size_t kMaxScriptRows = 32;
constexpr size_t kMaxFrames = 512;

CPrincessZemra* g_root = nullptr;

// Writes the layout that LLVMFuzzerTestOneInput reads. The label is copied with its terminating
// zero, because the reader finds the start of the frames by searching for that byte.
std::vector<uint8_t> Input(const std::vector<tagCscvRTTLabel>& list, const std::vector<UNREALTIME_TBL>& script,
                           const char* label, const std::vector<uint8_t>& frames) {
  std::vector<uint8_t> bytes{static_cast<uint8_t>(list.size()), static_cast<uint8_t>(script.size())};
  for (const tagCscvRTTLabel& row : list) {
    const auto* raw = reinterpret_cast<const uint8_t*>(&row);
    bytes.insert(bytes.end(), raw, raw + sizeof row);
  }
  for (const UNREALTIME_TBL& row : script) {
    const auto* raw = reinterpret_cast<const uint8_t*>(&row);
    bytes.insert(bytes.end(), raw, raw + sizeof row);
  }
  bytes.insert(bytes.end(), label, label + std::strlen(label) + 1);
  bytes.insert(bytes.end(), frames.begin(), frames.end());
  return bytes;
}

hgtools::TimedRow Timed(int32_t command, int32_t param, std::array<std::string, 4> texts) {
  return {.required = -1, .forbidden = -1, .commandType = command, .parameter = param, .texts = std::move(texts)};
}
// The wait goes into stopType and is 0 unless given; among the seed rows only the "Hello" row and
// the second "Choice" row set it to 1.
hgtools::ScriptRow Scripted(int32_t command, int32_t param, std::array<std::string, 4> texts, int32_t wait = 0) {
  return {.stopType = wait, .kind = command, .sub = param, .texts = std::move(texts)};
}

fuzzseeds::Seeds MakeSeeds() {
  // The rows run from 900 down to 300 because progress falls: it starts at 1000 and loses 50 per
  // step, so it meets 900 on the second step and 300 on the fourteenth.
  std::vector<tagCscvRTTLabel> list = {
      hgtools::RealTimeTableWriter::MakeRow(900, Timed(2, 0, {"12"})),
      hgtools::RealTimeTableWriter::MakeRow(800, Timed(10, 0, {"Talk"})),
      hgtools::RealTimeTableWriter::MakeRow(700, Timed(14, 2, {"", "10_10", "0_0_16_16", "0_0_32_32"})),
      hgtools::RealTimeTableWriter::MakeRow(600, Timed(17, 2, {"200_100", "8"})),
      hgtools::RealTimeTableWriter::MakeRow(500, Timed(27, 1, {"60", "Look out"})),
      hgtools::RealTimeTableWriter::MakeRow(400, Timed(35, 0, {"Talk", "Ask", "", ""})),
      hgtools::RealTimeTableWriter::MakeRow(300, Timed(15, 2, {})),
  };
  // The two labels name each other in their texts, and two of the list rows name "Talk" as well,
  // so the seeds tie the list and the script together.
  const std::vector<std::pair<const char*, std::vector<hgtools::ScriptRow>>> labels = {
      {"Talk",
       {Scripted(12, 1, {"1", "16_200_448_64"}), Scripted(13, 0, {"1", "Hello", "there", "!"}, 1),
        Scripted(18, 1, {"Choice", "100_100_0"}), Scripted(34, 0, {"Choice", "-1"}, 1),
        Scripted(35, 0, {"Ask", "Talk"}), Scripted(12, 0, {"1"})}},
      {"Ask", {Scripted(4, 0, {"13", "12"}), Scripted(11, 0, {"13", "Talk", "Ask"}), Scripted(36, 0, {})}},
  };
  std::vector<UNREALTIME_TBL> script;
  uint8_t id = 0;
  for (const auto& [name, rows] : labels) {
    hgtools::ScriptRow head;
    head.name = name;
    script.push_back(hgtools::UnrealTimeTableWriter::MakeRow(id, id, head));
    for (const hgtools::ScriptRow& row : rows) {
      // A label's rows share its id as second argument and take id + 100 as the first: "Talk"
      // gives 0,0 for its head and 100,0 for its rows, "Ask" gives 1,1 and 101,1. The offset keeps
      // rows and heads apart while there are fewer than 100 labels.
      script.push_back(hgtools::UnrealTimeTableWriter::MakeRow(static_cast<uint8_t>(id + 100), id, row));
    }
    ++id;
  }
  std::vector<uint8_t> frames;
  for (int i = 0; i < 120; ++i) {
    // Bit 6 is set in each frame and bit 7 in none, so the seeds advance the outward list every
    // frame. Frame 0 matches all three conditions and becomes 0x72.
    uint8_t f = 0x40;
    if (i % 9 == 0) f |= 0x10;   // decide
    if (i % 23 == 0) f |= 0x20;  // pause
    if (i % 5 == 0) f |= 0x2;    // down
    frames.push_back(f);
  }
  return {{"scripts", Input(list, script, "Talk", frames)},
          {"list_only", Input(list, {}, "", frames)},
          {"script_only", Input({}, script, "Ask", frames)}};
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzseeds::Initialize(MakeSeeds);
  g_root = princesstest::SeatPrincessRoot();
  // The tables are created once and stay on the root; each input only replaces their contents.
  g_root->outwardEvents = std::make_unique<CRealTimeTable>();
  g_root->returnEvents = std::make_unique<CRealTimeTable>();
  g_root->stageScript = std::make_unique<CUnrealTimeTable>();
  g_root->commonScript = std::make_unique<CUnrealTimeTable>();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const size_t listRows = std::min<size_t>(data[0], kMaxListRows);
  const size_t scriptRows = std::min<size_t>(data[1], kMaxScriptRows);
  std::span<const uint8_t> rest(data + 2, size - 2);
  const size_t listBytes = listRows * sizeof(tagCscvRTTLabel);
  const size_t scriptBytes = scriptRows * sizeof(UNREALTIME_TBL);
  // Guards the row copies below, which read at computed offsets without further checks.
  if (rest.size() < listBytes + scriptBytes) return 0;

  // The rows go through the writers so that the tables' own headers are
  // right and the rows' contents are all the fuzzer's; both trips read the same list.
  hgtools::RealTimeTableWriter list;
  for (size_t r = 0; r < listRows; ++r) {
    tagCscvRTTLabel row;
    // Copied into a local because the input bytes need not be aligned for the row type.
    std::memcpy(&row, rest.data() + r * sizeof row, sizeof row);
    list.AddRow(row);
  }
  hgtools::UnrealTimeTableWriter script;
  for (size_t r = 0; r < scriptRows; ++r) {
    UNREALTIME_TBL row;
    std::memcpy(&row, rest.data() + listBytes + r * sizeof row, sizeof row);
    script.AddRow(row);
  }
  const std::vector<uint8_t> listTable = list.Bytes();
  const std::vector<uint8_t> scriptTable = script.Bytes();
  // The common script gets no payload here, so its table stays as it was created and the fuzzed
  // script rows reach the stage script alone.
  fuzzseeds::HoldPayload(g_root->outwardEvents->Table(), listTable.data(), listTable.size());
  fuzzseeds::HoldPayload(g_root->returnEvents->Table(), listTable.data(), listTable.size());
  fuzzseeds::HoldPayload(g_root->stageScript->Table(), scriptTable.data(), scriptTable.size());
  rest = rest.subspan(listBytes + scriptBytes);
  // Without a zero byte after the rows there is no label and no start for the frames, so the input
  // is dropped.
  const auto* nameEnd = static_cast<const uint8_t*>(std::memchr(rest.data(), 0, rest.size()));
  if (nameEnd == nullptr) return 0;
  const std::string label(reinterpret_cast<const char*>(rest.data()), static_cast<size_t>(nameEnd - rest.data()));
  rest = rest.subspan(static_cast<size_t>(nameEnd - rest.data()) + 1);

  ClearPrincessFlags(true);  // each input starts from the same flags
  princesscontroltest::FakeWindows windows;
  // "Choice" is the design name used by the seed script's rows. The windows are declared outside
  // the block below so that they outlive the control set, which is handed a pointer to them.
  windows.designs["Choice"] = {
      {"Column00", {0, 0}}, {"Column01", {0, 16}}, {"NULL", {}}, {"Cursor", {}}, {"CursorImage", {}}};
  {
    // The block ends the lives of these three objects before the registry is checked at the
    // bottom.
    CPrincessEffectSet effects;
    CPrincessHUD hud;
    CPrincessCtrlSet set;
    set.SetWindows(&windows);
    set.SetSoundSink([](int) {});
    set.outward.Load("Fuzz.dat", g_root->outwardEvents.get());
    set.returnTrip.Load("Fuzz.dat", g_root->returnEvents.get());
    // The stage runner gets its script through the member before Load, whereas the two lists get
    // their tables as an argument. The common runner is given a script but no Load call.
    set.stage.script = g_root->stageScript.get();
    set.stage.Load("Fuzz.dat");
    set.common.script = g_root->commonScript.get();
    // Comes after the tables are attached, since the label is looked for in the scripts. The name
    // may be empty or match no row.
    set.StartScriptLabel(label.c_str());
    int32_t progress = 1000;
    const size_t frames = std::min(rest.size(), kMaxFrames);
    for (size_t i = 0; i < frames; ++i) {
      const uint8_t f = rest[i];
      PrincessRawInput input;
      input.available = true;
      // The low four bits pass through unchanged, so the input format relies on the control set's
      // direction keys being bits 0 to 3. For 0x72 this gives 0x2 with decide and pause added.
      input.keys = (f & 0xFu) | ((f & 0x10u) != 0 ? CPrincessCtrlSet::kDecide : 0u) |
                   ((f & 0x20u) != 0 ? CPrincessCtrlSet::kPause : 0u);
      set.UpdateWith(input);
      if ((f & 0x40u) != 0) {
        // Both trips share one progress value, which moves only in frames with bit 6. At most 512
        // steps of 50 take it from 1000 to -24600, far from overflow.
        progress -= 50;
        CPrincessCtrlRTT& runner = (f & 0x80u) != 0 ? set.returnTrip : set.outward;
        runner.Run(set, progress);
      }
      effects.Update();
      hud.Update();
      // The pending label must leave room for its terminator, so a length equal to the buffer size
      // already traps.
      if (std::strlen(set.PendingLabel()) >= CPrincessCtrlSet::kPendingLabelSize) __builtin_trap();
      // Each effect record is either active or free; a lost or doubly listed one would change the
      // sum.
      if (effects.ActiveCount() + effects.FreeCount() != CPrincessEffectSet::kRecords) __builtin_trap();
    }
  }
  // With the sets destroyed, the root's registry must not still point at them, or the next input
  // would start with dangling pointers.
  if (g_root->registry.controlSet != nullptr || g_root->registry.effects != nullptr) __builtin_trap();
  // Empties the stage script so that its rows do not stay loaded on the shared root after this
  // input.
  g_root->stageScript->Clear();
  return 0;
}
