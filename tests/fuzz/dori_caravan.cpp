// Fuzzes the caravan's epilogue rows: a table payload read as "Epilogue.dat", through the caravan's start, its arrival, unloading and leave.
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <vector>

#include "modes/dori/caravan/CDoriCaravan.h"
#include "modes/dori/root/CDoriZemra.h"
#include "runtime/Global.h"
#include "runtime/data/CscvDictionary.h"
#include "runtime/progress/FlagSet.h"
#include "tests/fuzz/DoriFuzzRoot.h"
#include "tests/fuzz/FuzzSeeds.h"
#include "tools/writers/ContainerWriter.h"
#include "tools/writers/EpilogueWriter.h"
#include "tools/writers/TownTableWriter.h"

namespace {

// Frames the hero may take to walk in before the arrival starts, then frames of the arrival.
constexpr int kWalkInFrames = 100;
constexpr int kArrivalFrames = 6;

fuzzseeds::Seeds MakeSeeds() {
  fuzzseeds::Seeds seeds;
  hgtools::EpilogueWriter plain;
  plain.Add(0, tagEpilogueMess::kAlways, {"one", "", "two"});
  seeds.emplace_back("plain", plain.Bytes());
  hgtools::EpilogueWriter flagged;
  flagged.Add(0, 150, {"flagged"});
  flagged.Add(0, 719, {"last flag"});
  flagged.Add(0, 720, {"past the flags"});
  flagged.Add(0, -7, {"negative"});
  flagged.Add(0, tagEpilogueMess::kAlways, {"1", "2", "3", "4", "5", "6", "7", "8"});
  seeds.emplace_back("flags", flagged.Bytes());
  tagEpilogueMess unended{};
  std::memset(unended.lines, 'x', sizeof unended.lines);
  hgtools::EpilogueWriter full;
  full.AddRow(unended);
  seeds.emplace_back("unended", full.Bytes());
  return seeds;
}

std::vector<uint8_t> CaravanTown() {
  hgtools::TownTableWriter town;
  town.Setting("");
  town.Object(CDoriCaravan::kWagonKind, 0, 60);
  town.Object(1, 3, 200);
  hgtools::TownTableWriter::SetEntry(town.Object(1, 2, 300), 1, CDoriCaravan::kLeaveEntry, "Depart", "NEXT_STAGE");
  return town.Bytes();
}

CDoriZemra* g_root = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzseeds::Initialize(MakeSeeds);
  g_root = fuzzroot::MakeRoot(CDoriCaravan::kSceneId);
  StageCscv().Assign(hgtools::ContainerWriter().Add("cara00", "", CaravanTown()).Bytes());
  Global::GetInstance()->eventFlags->Set(150, 1);
  Global::GetInstance()->eventFlags->Set(719, 1);
  return 0;
}

// The input is the epilogue table's payload; its first byte also picks the
// request (arrival or straight into the town) and the stage number.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  GlobalCscv().Assign(hgtools::ContainerWriter().Add("Epilogue", "", std::span(data, size)).Bytes());
  g_root->stageRecord = BareMapSetting(data[0] % 3);
  g_root->nextStageChosen = (data[0] >> 2) % 3 - 1;
  std::memcpy(g_root->stageRecord.caravanTown, "cara00", 7);
  // The town's frames run only while the quest's timer is on.
  g_root->questFlags = CDoriZemra::kQuestTimerOn | CDoriZemra::kPauseAllowed;

  auto caravan = std::make_unique<CDoriCaravan>();
  caravan->Init((data[0] & 0x80) != 0 ? 0x10000 : 1, "");
  if (caravan->lineCount < 0 || caravan->lineCount > tagEpilogueMess::kLines) __builtin_trap();
  for (int i = 0; i < caravan->lineCount; ++i) {
    const size_t length = strnlen(caravan->lines[i], tagEpilogueMess::kLineSize);
    if (length == 0 || length >= static_cast<size_t>(tagEpilogueMess::kLineSize)) __builtin_trap();
  }
  for (int frame = 0; frame < kWalkInFrames && caravan->noCaravan == 0 && caravan->TownState() < CDoriTown::kStartMain;
       ++frame) {
    caravan->Update();
  }
  for (int frame = 0; frame < kArrivalFrames; ++frame) {
    caravan->Update();
    caravan->Draw();
  }
  caravan->FinishEpilogue();
  caravan->LeaveTown("Depart", "NEXT_STAGE");
  caravan->GoNextStage();
  caravan->Exit();
  return 0;
}
