// Fuzzes the evil-lord stage rows through the world map and the results: neighbour lists, open lists, points, honour bits, thresholds and texts, each row in turn the current stage.
#include <cstdint>
#include <cstring>
#include <span>

#include "modes/evillord/root/SatanRecords.h"
#include "runtime/Global.h"
#include "runtime/save/SaveData.h"
#include "tests/fuzz/FuzzSeeds.h"
#include "tests/fuzz/SatanFuzzRoot.h"

namespace {

// Input: the clear time in ms (4 bytes), then whole stage rows.
constexpr size_t kHeaderBytes = 4;

CSatanZemra* g_root = nullptr;

SATAN_MAPSETTING SeedRow(int32_t stage, const char* neighbours, const char* openList) {
  SATAN_MAPSETTING row{};
  row.stage = stage;
  std::strncpy(row.title, "Stage", sizeof row.title);
  std::strncpy(row.description, "one\ntwo\nthree", sizeof row.description);
  // The points lie 50 apart, so stage 29 in the last seed sits at 1550.
  row.pointX = 100 + 50 * stage;
  row.pointY = 100;
  std::strncpy(row.neighbours, neighbours, sizeof row.neighbours);
  std::strncpy(row.openList, openList, sizeof row.openList);
  row.honourBit = stage;
  const int32_t thresholds[4] = {10, 20, 30, 40};
  std::memcpy(row.rankSeconds, thresholds, sizeof thresholds);
  return row;
}

// The time is copied in the machine's own byte order and read back the same way.
std::vector<uint8_t> Input(uint32_t ms, std::initializer_list<SATAN_MAPSETTING> rows) {
  std::vector<uint8_t> bytes(kHeaderBytes);
  std::memcpy(bytes.data(), &ms, sizeof ms);
  for (const SATAN_MAPSETTING& row : rows) {
    const auto* raw = reinterpret_cast<const uint8_t*>(&row);
    bytes.insert(bytes.end(), raw, raw + sizeof row);
  }
  return bytes;
}

fuzzseeds::Seeds MakeSeeds() {
  // 12999 is one millisecond short of 13 seconds, so cutting and rounding give different seconds.
  // The last seed has negative stage numbers, and an open list joined by an underscore where the
  // others use a bar.
  return {{"no_rows", Input(1000, {})},
          {"two_linked", Input(12999, {SeedRow(0, "r_1", "1"), SeedRow(1, "l_0|u_-9", "100")})},
          {"wrapping", Input(45000, {SeedRow(0, "u_5|d_-1|l_-7", "-1|30|2"), SeedRow(29, "r_0", "0_100")})}};
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzseeds::Initialize(MakeSeeds);
  g_root = satanfuzz::MakeRoot();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Exactly four bytes pass, giving a time and no rows.
  if (size < kHeaderBytes) return 0;
  Global* global = Global::GetInstance();
  global->Progress().Zero();
  // After Zero, stage 0 is opened by hand so the map has an open stage to start from.
  global->Progress().satan.stages[0].state = SatanStageProgress::kOpen;
  g_root->progress = &global->Progress().satan;
  satanfuzz::LoadRows(*g_root, std::span(data + kHeaderBytes, size - kHeaderBytes));
  // The map runs first, on the untouched record. The results after it work on one record that is
  // not restored between rows, so what one row stores is there for the next.
  satanfuzz::RunStageSelect(*g_root);
  SatanBattleResult result;
  result.valid = 1;
  std::memcpy(&result.clearTimeMs, data, sizeof result.clearTimeMs);
  // The same four bytes serve as the experience, so a time of 0xFFFFFFFF becomes a gain of -1.
  result.experienceGained = static_cast<int32_t>(result.clearTimeMs);
  const CCscvTable& table = g_root->tables[CSatanZemra::kStageTable];
  // IsLoaded is asked first because an input without usable rows may leave no table to count.
  for (uint32_t i = 0; table.IsLoaded() && i < table.GetNum(); ++i) {
    g_root->currentStage = reinterpret_cast<const SATAN_MAPSETTING*>(table.GetData(i));
    satanfuzz::RunResults(*g_root, result);
  }
  return 0;
}
