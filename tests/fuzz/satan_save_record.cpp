// Fuzzes the evil-lord progress record of the save block through the results and the world map: stage states, best times and ranks, level and experience, totals.
#include <cstdint>
#include <cstring>
#include <span>

#include "modes/evillord/root/SatanRecords.h"
#include "runtime/Global.h"
#include "runtime/save/SaveData.h"
#include "tests/fuzz/FuzzSeeds.h"
#include "tests/fuzz/SatanFuzzRoot.h"

namespace {

// Input: a battle result (32 bytes), the grade stored before (2 bytes), then the progress record.
constexpr size_t kHeaderBytes = sizeof(SatanBattleResult) + sizeof(int16_t);
// All three parts are required and of fixed size; shorter inputs are skipped and extra bytes
// ignored.
constexpr size_t kInputBytes = kHeaderBytes + sizeof(SatanSaveRecord);

CSatanZemra* g_root = nullptr;

// Three linked stages, as the rows' bytes.
std::vector<uint8_t> StageRows() {
  std::vector<uint8_t> rows;
  // Each stage names both of the others, so the map can be walked in a full circle.
  const char* neighbours[3] = {"r_1|d_2", "l_0|r_2", "u_0|l_1"};
  // The last list names stage 100, which has no row, so opening it must cope with a failed lookup.
  const char* opens[3] = {"1|2", "2", "100"};
  for (int32_t stage = 0; stage < 3; ++stage) {
    SATAN_MAPSETTING row{};
    row.stage = stage;
    row.pointX = 100 + 100 * stage;
    row.pointY = 200;
    std::strncpy(row.neighbours, neighbours[stage], sizeof row.neighbours);
    std::strncpy(row.openList, opens[stage], sizeof row.openList);
    row.honourBit = stage;
    const int32_t thresholds[4] = {10, 20, 30, 40};
    std::memcpy(row.rankSeconds, thresholds, sizeof thresholds);
    const auto* raw = reinterpret_cast<const uint8_t*>(&row);
    rows.insert(rows.end(), raw, raw + sizeof row);
  }
  return rows;
}

std::vector<uint8_t> Input(const SatanBattleResult& result, int16_t grade, const SatanSaveRecord& record) {
  std::vector<uint8_t> bytes(kInputBytes);
  std::memcpy(bytes.data(), &result, sizeof result);
  std::memcpy(bytes.data() + sizeof result, &grade, sizeof grade);
  std::memcpy(bytes.data() + kHeaderBytes, &record, sizeof record);
  return bytes;
}

fuzzseeds::Seeds MakeSeeds() {
  SatanBattleResult result;
  result.valid = 1;
  // 15 seconds, between the first two rank thresholds of 10 and 20.
  result.clearTimeMs = 15000;
  result.experienceGained = 120;
  SatanSaveRecord fresh;
  fresh.stages[0].state = SatanStageProgress::kOpen;
  SatanSaveRecord done;
  // The stored time of 20000 is slower than the result's 15000, so this seed has a best time to
  // beat, while the fresh one has none set.
  for (SatanStageProgress& stage : done.stages) stage = {SatanStageProgress::kCleared, 20000, 5};
  done.level = 7;
  // With the 120 gained, this comes to 10110 and so passes 9999.
  done.experience = 9990;
  SatanSaveRecord broken;
  std::memset(&broken, 0xFF, sizeof broken);
  return {{"fresh", Input(result, 0, fresh)}, {"done", Input(result, 4, done)}, {"broken", Input(result, -1, broken)}};
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzseeds::Initialize(MakeSeeds);
  g_root = satanfuzz::MakeRoot();
  const std::vector<uint8_t> rows = StageRows();
  satanfuzz::LoadRows(*g_root, rows);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < kInputBytes) return 0;
  SaveData& save = Global::GetInstance()->Progress();
  // Clears the whole block, so nothing an earlier input stored outside the copied fields remains.
  save.Zero();
  // Copied bytewise because the input gives no alignment: the record begins at offset 34, which is
  // not a multiple of 4.
  std::memcpy(&save.satanGrade, data + sizeof(SatanBattleResult), sizeof save.satanGrade);
  std::memcpy(&save.satan, data + kHeaderBytes, sizeof save.satan);
  g_root->progress = &save.satan;
  SatanBattleResult result;
  // The result is taken raw as well, so its valid field can hold any value and not just 0 or 1.
  std::memcpy(&result, data, sizeof result);
  const CCscvTable& table = g_root->tables[CSatanZemra::kStageTable];
  for (uint32_t i = 0; i < table.GetNum(); ++i) {
    // The results may write to the record, so it is restored for each row; every stage then starts
    // from the input's record and not from what the row before left.
    std::memcpy(&save.satan, data + kHeaderBytes, sizeof save.satan);
    g_root->currentStage = reinterpret_cast<const SATAN_MAPSETTING*>(table.GetData(i));
    satanfuzz::RunResults(*g_root, result);
  }
  // Runs last, on the record as the final row's results left it.
  satanfuzz::RunStageSelect(*g_root);
  return 0;
}
