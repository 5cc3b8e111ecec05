// Fuzzes the knight root's tables: stage, trigger and tool payloads (headers included) loaded as the root loads them, the makable tools picked through them, and every row read as the sub-scenes read it.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <span>
#include <vector>

#include "modes/knight/root/CKnightZemra.h"
#include "runtime/Global.h"
#include "runtime/data/CscvDictionary.h"
#include "runtime/save/SaveData.h"
#include "runtime/scene/CSeqManagerMeta.h"
#include "tests/fuzz/FuzzSeeds.h"
#include "tools/sample/SampleBalanceRow.h"
#include "tools/writers/KnightEventListWriter.h"
#include "tools/writers/KnightMapSettingWriter.h"
#include "tools/writers/KnightToolTableWriter.h"
#include "tools/writers/ScratchGameFolder.h"
#include "tools/writers/UnitTableWriter.h"

namespace {

using fuzzseeds::CheckEnded;

// Input: the stage payload's length and the trigger payload's (2 bytes each,
// little-endian), the five makable tool ids of the balance rows (floats),
// the two payloads, then the tool payload to the end.
constexpr size_t kLengthBytes = 4;
constexpr size_t kToolIdBytes = 5 * sizeof(float);
// The header is 4 + 20 = 24 bytes, and the payloads start right after it.
constexpr size_t kHeaderBytes = kLengthBytes + kToolIdBytes;

CKnightZemra* g_root = nullptr;
hgtools::ScratchGameFolder* g_folder = nullptr;
// The unit table is the same for all inputs; it is built once at start and copied into each run's
// container.
std::vector<uint8_t> g_units;

std::vector<uint8_t> Input(const std::vector<uint8_t>& stages, const std::vector<uint8_t>& events,
                           const std::vector<uint8_t>& tools) {
  std::vector<uint8_t> bytes(kHeaderBytes);
  // Lengths are kept in 16 bits, so a payload here must stay under 65536 bytes; a longer one would
  // wrap and shift the split between the tables.
  const auto stageLength = static_cast<uint16_t>(stages.size());
  const auto eventLength = static_cast<uint16_t>(events.size());
  std::memcpy(bytes.data(), &stageLength, 2);
  std::memcpy(bytes.data() + 2, &eventLength, 2);
  // The seeds' tool table has rows for ids 0, 2 and 3, so 1 and 4 name tools without a row.
  const float ids[5] = {0, 1, 2, 3, 4};
  std::memcpy(bytes.data() + kLengthBytes, ids, sizeof ids);
  bytes.insert(bytes.end(), stages.begin(), stages.end());
  bytes.insert(bytes.end(), events.begin(), events.end());
  bytes.insert(bytes.end(), tools.begin(), tools.end());
  return bytes;
}

fuzzseeds::Seeds MakeSeeds() {
  hgtools::KnightMapSettingWriter stages;
  KNIGHT_MAPSETTING& first = stages.Add(0, "Meadow", "kisi00.kmp");
  hgtools::KnightMapSettingWriter::SetScripts(first, "rtt", "utt", "utt_again");
  hgtools::KnightMapSettingWriter::SetRankTimes(first, {40, 60, 90, 120});
  stages.Add(31, "Outside", "");
  // Stage numbers 31 and -4 try the lookup of a save entry far from the first stage; the target
  // accepts a null entry.
  stages.Add(-4, "Below", "x");
  hgtools::KnightEventListWriter events;
  events.Add(5, KNIGHT_EVENTLIST::kReserve, {}, "Area");
  events.Add(300, KNIGHT_EVENTLIST::kSpawn, {1, 2, 700, 3}, "CHIP");
  hgtools::KnightToolTableWriter tools;
  tools.Add({.id = 0, .unitName = "Scarecrow", .unitId = 700});
  // No unit in g_units is called "Missing", so this tool has a row but no unit, unlike the
  // Scarecrow and the Fence.
  tools.Add({.id = 2, .unitName = "Missing"});
  tools.Add({.id = 3, .unitName = "Fence", .useKind = 99, .slashIndex = 7});
  return {{"three_tables", Input(stages.Bytes(), events.Bytes(), tools.Bytes())},
          {"no_tools", Input(stages.Bytes(), events.Bytes(), {})},
          {"empty", Input({}, {}, {})}};
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzseeds::Initialize(MakeSeeds);
  g_folder = new hgtools::ScratchGameFolder();
  Global* global = Global::GetInstance();
  global->seqManager = new CSeqManagerMeta();
  g_root = new CKnightZemra();
  // The root is seated in layer 1 by hand, scene and id together, and stays there; each input only
  // repeats its Init, Update, Draw and Exit.
  CSeqManager& layer = global->seqManager->Layer(1);
  layer.scene = g_root;
  layer.currentSceneId = CKnightZemra::kSceneId;
  g_units = hgtools::UnitTableWriter()
                .Add({.id = 700, .name = "Scarecrow", .kind = 19})
                .Add({.id = 701, .name = "Fence", .kind = 13})
                .Add({.id = 704, .name = "Meat", .kind = 20})
                .Bytes();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < kHeaderBytes) return 0;
  uint16_t stageLength = 0;
  uint16_t eventLength = 0;
  // The lengths are copied out with memcpy because the input carries no promise of alignment.
  std::memcpy(&stageLength, data, 2);
  std::memcpy(&eventLength, data + 2, 2);
  // The makable tools' balance rows; only some of the tools have units.
  hgtools::TableWriter balance(sizeof(hgtools::SampleModeBalanceRow));
  for (int n = 0; n < 5; ++n) {
    char name[32];
    std::snprintf(name, sizeof name, CKnightZemra::kMakableToolRow, n);
    float id = 0.0f;
    // The bits are taken as they come, so an id may be negative, fractional, huge or NaN when the
    // root turns it into a tool.
    std::memcpy(&id, data + kLengthBytes + sizeof(float) * static_cast<size_t>(n), sizeof id);
    hgtools::AddSampleModeBalanceRow(balance, name, {id});
  }
  const std::span<const uint8_t> rest(data + kHeaderBytes, size - kHeaderBytes);
  // The sum has to be checked before the spans are cut, as a subspan past the end is undefined.
  // Lengths 100 and 50 with 149 bytes left end the run here.
  if (size_t{stageLength} + eventLength > rest.size()) return 0;
  const std::span<const uint8_t> stages = rest.subspan(0, stageLength);
  const std::span<const uint8_t> events = rest.subspan(stageLength, eventLength);
  // The tool payload has no length of its own and takes what is left, possibly nothing.
  const std::span<const uint8_t> tools = rest.subspan(size_t{stageLength} + eventLength);

  Global* global = Global::GetInstance();
  // The stage loop below marks entries of this save as cleared, so it is zeroed to keep one input
  // from affecting the next.
  global->Progress().Zero();
  GlobalCscv().Assign(hgtools::ContainerWriter()
                          .Add("KnightMapsetting", "", std::vector<uint8_t>(stages.begin(), stages.end()))
                          .Add("KnightEvent", "", std::vector<uint8_t>(events.begin(), events.end()))
                          .Add("knightToolTbl", "", std::vector<uint8_t>(tools.begin(), tools.end()))
                          .Add("KnightUnitTbl", "", g_units)
                          .Add("KnightBallance", "", balance.Bytes())
                          .Bytes());
  // The balance table is created on the first input and kept. Later runs release the previous rows
  // before loading the new ones.
  if (global->knightBalance == nullptr) global->knightBalance = new CCscvTable();
  global->knightBalance->Release();
  global->knightBalance->LoadChecked("KnightBallance.dat", 64, "KNIGHT_BALLANCE");

  g_root->Init(0, "");
  // The progress pointer leads into the global save and has to be set before the Update and the
  // entry lookups below.
  g_root->progress = &global->Progress().knight;
  // Setting the step by hand lets the single Update below start at kLoadTextures.
  g_root->startStep = CKnightZemra::kLoadTextures;
  g_root->Update();

  if (g_root->makableToolCount < 0 || g_root->makableToolCount > CKnightZemra::kTools) __builtin_trap();
  // Tools that can't be made may lower the count but must not leave a gap: each slot below it has
  // to hold a row.
  for (int i = 0; i < g_root->makableToolCount; ++i) {
    if (g_root->makableTools[i] == nullptr) __builtin_trap();
  }
  // A loaded stage table makes its first row the current one. This is checked before the loop
  // below, which changes the current stage.
  if (g_root->StageRowCount() > 0 && g_root->currentStage != g_root->StageRow(0)) __builtin_trap();
  for (int n = 0; n < g_root->StageRowCount(); ++n) {
    const KNIGHT_MAPSETTING* row = g_root->StageRow(n);
    // The payload is raw input and can fill a text field to its last byte, so these checks hold
    // only if the text's end was secured on loading.
    CheckEnded(row->name);
    CheckEnded(row->description);
    CheckEnded(row->mapFile);
    CheckEnded(row->rttFile);
    CheckEnded(row->firstUtt);
    CheckEnded(row->clearedUtt);
    for (const auto& text : row->rankTimes) CheckEnded(text);
    // CurrentStageEntry goes by the current stage, so each row is made current before its entry is
    // asked for. The row's stage number comes from the input, and the entry may be null.
    g_root->currentStage = row;
    KnightStageEntry* entry = g_root->CurrentStageEntry();
    if (entry != nullptr) entry->state = KnightStageEntry::kCleared;
  }
  for (int n = 0; n < g_root->EventRowCount(); ++n) {
    CheckEnded(g_root->EventRow(n)->text1);
    CheckEnded(g_root->EventRow(n)->text2);
  }
  for (int n = 0; n < g_root->ToolRowCount(); ++n) {
    CheckEnded(g_root->ToolRow(n)->name);
    // Only null is a failure. Two rows may share an id, and then the row found need not be the one
    // asked from.
    if (g_root->FindTool(g_root->ToolRow(n)->id) == nullptr) __builtin_trap();
  }
  // The loop starts one below the first trap and ends one past the last, so the level has to stay
  // in range for those two indexes too.
  for (int trap = -1; trap <= KnightSaveRecord::kTraps; ++trap) {
    const int32_t level = g_root->TrapLevel(trap);
    if (level < 0 || level > CKnightZemra::kTopTrapLevel) __builtin_trap();
  }
  // The current stage is now the last row of the table, if it has rows, and Draw runs with that
  // one.
  g_root->Draw();
  g_root->Exit();
  return 0;
}
