// Fuzzes the stage result over a result list read from the input: the booking, grading and leaving of one clear of stage 0, 1 or 58.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <vector>

#include "modes/dori/DoriResultList.h"
#include "modes/dori/result/CDoriResult.h"
#include "modes/dori/root/CDoriZemra.h"
#include "runtime/Global.h"
#include "runtime/data/CscvDictionary.h"
#include "runtime/progress/FlagSet.h"
#include "runtime/save/SaveData.h"
#include "tests/fuzz/DoriFuzzRoot.h"
#include "tests/fuzz/FuzzSeeds.h"
#include "tools/writers/ContainerWriter.h"
#include "tools/writers/MapSettingWriter.h"
#include "tools/writers/ResultListWriter.h"
#include "world/chars/CCharDori.h"

namespace {

// Input: stage pick (1 byte), clear time in ms (4 bytes), gold (4 bytes), then the result list.
constexpr size_t kHeaderBytes = 9;
// The pick byte is taken modulo three, so 0, 1 and 2 give stages 0, 1 and 58, and 5 gives 58
// again.
constexpr int32_t kStages[] = {0, 1, 58};

CDoriZemra* g_root = nullptr;

// Builds the one stage list that all inputs share. Its links differ on purpose: stage 0 leads to
// stage 1, which has a record here, stage 1 leads to 100, which has none, and stage 58 carries -1.
std::vector<uint8_t> StageList() {
  hgtools::MapSettingWriter stages;
  stages.Add(0, "first", 0).nextStageA = 1;
  tagCscvMapSetting& second = stages.Add(1, "second", 1);
  second.nextStageA = 100;
  second.routeFlag = 720;  // no such flag
  stages.Add(58, "lord", 58).nextStageA = -1;
  return stages.Bytes();
}

// Packs a seed in the layout the test reads back. Both numbers are copied in host byte order, as
// the reading side does too, so the two must change together.
std::vector<uint8_t> Input(uint8_t stage, uint32_t ms, int32_t gold, const std::vector<uint8_t>& list) {
  std::vector<uint8_t> bytes(kHeaderBytes);
  bytes[0] = stage;
  std::memcpy(bytes.data() + 1, &ms, 4);
  std::memcpy(bytes.data() + 5, &gold, 4);
  bytes.insert(bytes.end(), list.begin(), list.end());
  return bytes;
}

// The first seed's list has no rows at all. The 29990 ms of "stage0_fast" falls just under the
// 30000 of the "Quick" condition and between the first times 20000 and 60000 of the two stage 0
// rows. "stage58" passes pick 2, not the stage id, along with negative gold.
fuzzseeds::Seeds MakeSeeds() {
  hgtools::ResultListWriter list;
  tagCscvResultList& defaults = list.Add(0, {60000, 120000, 180000, 240000, 300000});
  hgtools::ResultListWriter::SetGradeTitles(defaults, {"S", "A", "B", "C", "D"});
  hgtools::ResultListWriter::SetCondition(defaults, 0, "Find the key", 2, 150);
  hgtools::ResultListWriter::SetCondition(defaults, 1, "Keep gold", 3, 200);
  tagCscvResultList& first = list.Add(0, {20000, -1, -1, -1, -1});
  hgtools::ResultListWriter::SetCondition(first, 1, "Quick", 0, 30000);
  list.Add(58, {-1, -1, -1, -1, -1});
  return {{"defaults_only", Input(0, 95000, 10, hgtools::ResultListWriter().Bytes())},
          {"stage0_fast", Input(0, 29990, 300, list.Bytes())},
          {"stage1_end", Input(1, 500, 0, list.Bytes())},
          {"stage58", Input(2, 400000, -5, list.Bytes())}};
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzseeds::Initialize(MakeSeeds);
  g_root = fuzzroot::MakeRoot(CDoriResult::kSceneId);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Keeps the subtraction below from wrapping. An input of exactly nine bytes still runs, with an
  // empty result list.
  if (size < kHeaderBytes) return 0;
  uint32_t ms = 0;
  int32_t gold = 0;
  std::memcpy(&ms, data + 1, 4);
  std::memcpy(&gold, data + 5, 4);
  // Must come before the stage list is loaded further down, since that load asks for the
  // "mapsetting" entry placed here.
  GlobalCscv().Assign(hgtools::ContainerWriter()
                          .Add("mapsetting", "", StageList())
                          .Add("DoriResultList", "", std::span(data + kHeaderBytes, size - kHeaderBytes))
                          .Bytes());
  Global* global = Global::GetInstance();
  // Progress and flags outlive an input. Without the clearing, a result would depend on the inputs
  // run before it and a crash could not be replayed from its own bytes.
  global->Progress().Zero();
  global->eventFlags->Clear();
  CDoriZemra& root = *g_root;
  root.tables[CDoriZemra::kStageListSlot].Release();
  root.tables[CDoriZemra::kStageListSlot].LoadChecked("mapsetting.dat", sizeof(tagCscvMapSetting), "tagCscvMapSetting");
  const int32_t stage = kStages[data[0] % std::size(kStages)];
  // The bare record is a fallback that stays only if the loaded table has no row with this id.
  // Otherwise the loop replaces it, and with equal ids the last row would win.
  root.stageRecord = BareMapSetting(stage);
  for (uint32_t i = 0; i < root.StageTable().GetNum(); ++i) {
    tagCscvMapSetting record{};
    std::memcpy(&record, root.StageTable().GetData(i), sizeof record);
    if (record.id == stage) root.stageRecord = record;
  }
  // The hero is made once and kept for later inputs. Both pointers must name the same object.
  if (root.State().ownHero == nullptr) {
    root.State().ownHero = new CCharDoriPlayer(&root.tables[CDoriZemra::kItemSlot], 0);
    root.playerHeroes[0] = root.State().ownHero;
  }
  root.State().ownHero->SetGold(gold);
  // Holds the time under 60,000,000 ms, or 1000 minutes: 400000 passes unchanged, while 4294967295
  // becomes 34967295.
  root.QuestTimer().total = static_cast<float>(ms % 60000000u);
  root.goddessGoldGiven = gold;

  auto result = std::make_unique<CDoriResult>();
  result->Init(0, "");
  for (int frame = 0; frame < 4; ++frame) result->Update();
  // Read only after the four updates and before Finish and Exit, while the result object still
  // stands.
  const CDoriResult::Grading& grading = result->Graded();
  // The grade must be one of five, as many as the times and titles in a row, and the class one of
  // three. The trap ends the process, which is how the fuzzer learns of a broken rule.
  if (grading.grade < 0 || grading.grade > 4 || grading.gradeClass < 0 || grading.gradeClass > 2) __builtin_trap();
  for (int slot = 0; slot < 2; ++slot) {
    // The names can come from the input's list, where a text may fill its field with no
    // terminator, so one must be found within the field's size.
    if (std::memchr(result->ConditionName(slot), '\0', tagCscvResultList::kTextSize) == nullptr) __builtin_trap();
  }
  result->Finish();
  result->Exit();
  return 0;
}
