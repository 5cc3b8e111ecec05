// Fuzzes the knight save record through the stage result's scoring: stage states, best times and ranks, level, technique, guts and trap levels, with the stage row's rank times and the balance values.
#include <cstdint>
#include <cstring>
#include <vector>

#include "modes/knight/result/CKnightResult.h"
#include "modes/knight/result/KnightResultRules.h"
#include "modes/knight/root/KnightRecords.h"
#include "runtime/save/KnightSaveRecord.h"
#include "tests/fuzz/FuzzSeeds.h"
#include "tools/writers/KnightMapSettingWriter.h"

namespace {

// Input: the stage number, play frames, frame rate and knock-outs (4 ints), the
// balance (6 ints), the four rank-time fields, then the save record.
constexpr size_t kKnightFuzzHead = 4 * sizeof(int32_t) + sizeof(knightresult::KnightBalance);
constexpr size_t kKnightFuzzTimes = KNIGHT_MAPSETTING::kRankTimes * KNIGHT_MAPSETTING::kRankTimeSize;
constexpr size_t kKnightFuzzInput = kKnightFuzzHead + kKnightFuzzTimes + sizeof(KnightSaveRecord);

std::vector<uint8_t> KnightFuzzInput(const int32_t (&head)[4], const knightresult::KnightBalance& balance,
                                     const KnightSaveRecord& record) {
  std::vector<uint8_t> bytes(kKnightFuzzInput);
  std::memcpy(bytes.data(), head, sizeof head);
  std::memcpy(bytes.data() + sizeof head, &balance, sizeof balance);
  KNIGHT_MAPSETTING row{};
  hgtools::KnightMapSettingWriter::SetRankTimes(row, {40, 60, 90, 120});
  std::memcpy(bytes.data() + kKnightFuzzHead, row.rankTimes, kKnightFuzzTimes);
  std::memcpy(bytes.data() + kKnightFuzzHead + kKnightFuzzTimes, &record, sizeof record);
  return bytes;
}

fuzzseeds::Seeds MakeSeeds() {
  const knightresult::KnightBalance balance{100, 30, 2, 10, 3, 20};
  KnightSaveRecord fresh;
  fresh.stages[0].state = KnightStageEntry::kOpen;
  fresh.trapLevels[0] = 1;
  KnightSaveRecord done;
  for (KnightStageEntry& stage : done.stages) stage = {KnightStageEntry::kCleared, 4, 1, 0, 30000};
  done.level = 29;
  done.experience = 99;
  KnightSaveRecord broken;
  std::memset(&broken, 0xFF, sizeof broken);
  return {{"fresh", KnightFuzzInput({0, 1800, 60, 0}, balance, fresh)},
          {"done", KnightFuzzInput({29, 3000, 50, 3}, balance, done)},
          {"broken", KnightFuzzInput({-1, -1, 0, 255}, {}, broken)}};
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzseeds::Initialize(MakeSeeds);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < kKnightFuzzInput) return 0;
  int32_t head[4];
  std::memcpy(head, data, sizeof head);
  knightresult::KnightBalance balance;
  std::memcpy(&balance, data + sizeof head, sizeof balance);
  KNIGHT_MAPSETTING row{};
  row.stage = head[0];
  std::memcpy(row.rankTimes, data + kKnightFuzzHead, kKnightFuzzTimes);
  KnightSaveRecord record;
  std::memcpy(&record, data + kKnightFuzzHead + kKnightFuzzTimes, sizeof record);
  const knightresult::KnightAward award =
      knightresult::Score(record, row, head[1], head[2], static_cast<uint8_t>(head[3]), balance);
  if (award.clearTimeMs > knightresult::kMaxClearTimeMs) __builtin_trap();
  if (award.rank < 0 || award.rank > knightresult::kBestRank) __builtin_trap();
  // Every best rank a save holds names a rank text.
  for (const KnightStageEntry& stage : record.stages) {
    if (CKnightResult::RankKey(stage.bestRank) == nullptr) __builtin_trap();
  }
  return 0;
}
