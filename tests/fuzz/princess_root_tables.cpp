// Fuzzes the princess root's tables: stage-setting, unit and common-script payloads (headers included) loaded as the root loads them at each start, and every stage row read as the mode's scenes read it.
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

#include "modes/princess/root/CPrincessZemra.h"
#include "runtime/Global.h"
#include "runtime/data/CCscvTable.h"
#include "runtime/data/CscvDictionary.h"
#include "runtime/events/CUnrealTimeTable.h"
#include "runtime/scene/CSeqManagerMeta.h"
#include "runtime/scene/SceneFactory.h"
#include "tests/fuzz/FuzzSeeds.h"
#include "tests/support/RootSeat.h"
#include "tools/writers/EventTableWriter.h"
#include "tools/writers/PrincessMapSettingWriter.h"
#include "tools/writers/UnitTableWriter.h"
#include "world/unit/CUnitTblReader.h"

namespace {

using fuzzseeds::CheckEnded;

// Input: the stage payload's length and the unit payload's (2 bytes each,
// little-endian), the two payloads, then the common script's to the end.
constexpr size_t kLengthBytes = 4;

// One root serves the whole run, which is why each input that loads tables ends with Exit.
CPrincessZemra* g_root = nullptr;

// Only the first two payloads carry a length; the script takes whatever is left. Lengths are cut
// to 16 bits while the payload is inserted whole, so a seed table must stay within 65535 bytes for
// the reader to split it at the right place.
std::vector<uint8_t> Input(const std::vector<uint8_t>& stages, const std::vector<uint8_t>& units,
                           const std::vector<uint8_t>& script) {
  std::vector<uint8_t> bytes(kLengthBytes);
  const auto stageLength = static_cast<uint16_t>(stages.size());
  const auto unitLength = static_cast<uint16_t>(units.size());
  std::memcpy(bytes.data(), &stageLength, 2);
  std::memcpy(bytes.data() + 2, &unitLength, 2);
  bytes.insert(bytes.end(), stages.begin(), stages.end());
  bytes.insert(bytes.end(), units.begin(), units.end());
  bytes.insert(bytes.end(), script.begin(), script.end());
  return bytes;
}

fuzzseeds::Seeds MakeSeeds() {
  hgtools::PrincessMapSettingWriter stages;
  PRINCESS_MAPSETTING& first = stages.Add(0, "Meadow", "oujo00.map", PRINCESS_MAPSETTING::kRight);
  hgtools::PrincessMapSettingWriter::SetScripts(first, "out", "back", "utt");
  hgtools::PrincessMapSettingWriter::SetThresholds(first, {60, 90, 120, 180}, {0, 2, 5, 10}, {3, 2, 1, 0});
  // A negative stage number and an empty map name put unusual values beside the ordinary first
  // row.
  stages.Add(-3, "Below", "", PRINCESS_MAPSETTING::kUp);
  const std::vector<uint8_t> units = hgtools::UnitTableWriter()
                                         .Add({.id = 0, .name = "Princess", .terrainNames = "WALL|SWAMP|GODDESS"})
                                         .Add({.id = 276, .name = "Remains", .terrainNames = "NOTATERRAIN"})
                                         .Bytes();
  const std::vector<uint8_t> script = hgtools::UnrealTimeTableWriter().Label("Opening").Label("Ending").Bytes();
  // The last seed is just four zero bytes, the smallest input the size check lets through, and
  // gives three empty payloads.
  return {{"three_tables", Input(stages.Bytes(), units, script)},
          {"no_script", Input(stages.Bytes(), units, {})},
          {"empty", Input({}, {}, {})}};
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzseeds::Initialize(MakeSeeds);
  Global* global = Global::GetInstance();
  // The manager has to exist before the root is seated in it, and both stay alive until the
  // process ends.
  global->seqManager = new CSeqManagerMeta();
  g_root = hgtest::SeatRootInLayerOne<CPrincessZemra>(*global->seqManager, kSceneEmpty);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < kLengthBytes) return 0;
  uint16_t stageLength = 0;
  uint16_t unitLength = 0;
  std::memcpy(&stageLength, data, 2);
  std::memcpy(&unitLength, data + 2, 2);
  const std::span<const uint8_t> rest(data + kLengthBytes, size - kLengthBytes);
  // This must come before the subspan calls, whose offsets and counts have to lie within the span.
  // With 2 bytes left, lengths 1 and 1 pass and leave an empty script, while 2 and 1 are turned
  // away.
  if (size_t{stageLength} + unitLength > rest.size()) return 0;
  const std::span<const uint8_t> stages = rest.subspan(0, stageLength);
  const std::span<const uint8_t> units = rest.subspan(stageLength, unitLength);
  const std::span<const uint8_t> script = rest.subspan(size_t{stageLength} + unitLength);
  // The payloads are wrapped in a new container for each input and put in the global dictionary
  // before Init, which is what loads them into the root.
  GlobalCscv().Assign(hgtools::ContainerWriter()
                          .Add("PrincessMapsetting", "", std::vector<uint8_t>(stages.begin(), stages.end()))
                          .Add("princessUnitTbl", "", std::vector<uint8_t>(units.begin(), units.end()))
                          .Add("utt_princess_cmn", "", std::vector<uint8_t>(script.begin(), script.end()))
                          .Bytes());

  g_root->Init(0, "");
  // The stage table can be null after Init, which counts as zero rows; the loop then asks only for
  // -1 and 0, and both must give null.
  const int32_t rows = g_root->stageTable ? static_cast<int32_t>(g_root->stageTable->GetNum()) : 0;
  // Runs one step past each end on purpose. With 2 rows it asks for -1, 0, 1 and 2, where -1 and 2
  // must return null; a null inside the range is merely skipped.
  for (int32_t n = -1; n <= rows; ++n) {
    const PRINCESS_MAPSETTING* row = g_root->StageRow(n);
    if ((n < 0 || n == rows) && row != nullptr) __builtin_trap();
    if (row == nullptr) continue;
    CheckEnded(row->caption);
    CheckEnded(row->mapFile);
    CheckEnded(row->outwardEvents);
    CheckEnded(row->returnEvents);
    CheckEnded(row->stageScript);
    CheckEnded(row->stageMusic);
    CheckEnded(row->preEventLabel);
    CheckEnded(row->postEventLabel);
    for (const auto& text : row->details) CheckEnded(text);
    // The pointer aims at a row of the loaded table, and the last row found stays current through
    // the label start and Exit below.
    g_root->currentStage = row;
  }
  if (g_root->unitTable) {
    // Ids 0 and 276 are in the seed table and 1 is not, so the seeds cover both a hit and a miss.
    for (int32_t id : {0, 1, 276}) {
      if (const UnitRecord* unit = g_root->unitTable->FindUnit(id)) fuzzseeds::Touch(reinterpret_cast<const uint8_t*>(unit->name), sizeof unit->name);
    }
  }
  if (g_root->commonScript) g_root->commonScript->StartLabel("Opening");
  // Closes what Init opened, so that the next input can call Init on the same root.
  g_root->Exit();
  return 0;
}
