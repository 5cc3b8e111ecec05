// Fuzzes the princess stage result's rules: a save record and the battle's result record, with the stage number, frame rate, hiring values and the stage row's grading fields, through grading, hiring, the records and leaving.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "modes/princess/result/PrincessResultRules.h"
#include "modes/princess/root/CPrincessZemra.h"
#include "modes/princess/root/PrincessRecords.h"
#include "runtime/save/PrincessSaveRecord.h"
#include "tests/fuzz/FuzzSeeds.h"
#include "tests/modes/princess/result/PrincessResultCases.h"
#include "tools/writers/PrincessMapSettingWriter.h"

namespace {

// Input: stage number, frame rate, the row present and the four hiring values
// (7 ints), the stage row's grading fields (offsets 444 to 503), the result
// record, then the save record.
constexpr size_t kResultHead = 7 * sizeof(int32_t);
// Both offsets come from the struct itself, so the slice follows the layout: requiredStages begins
// at 504, and 504 - 444 gives 60 bytes copied as one raw run. A field added between the two
// members joins the input and shifts everything after it.
constexpr size_t kGradingOffset = offsetof(PRINCESS_MAPSETTING, timeThresholds);
constexpr size_t kGradingSize = offsetof(PRINCESS_MAPSETTING, requiredStages) - kGradingOffset;
constexpr size_t kResultInput = kResultHead + kGradingSize + sizeof(PrincessBattleResult) + sizeof(PrincessSaveRecord);

// Packs a seed in the order LLVMFuzzerTestOneInput unpacks it, so the two must change together.
// Each "at +=" advances before its copy, while the last copy steps past the battle record without
// moving the pointer.
std::vector<uint8_t> ResultInput(const int32_t (&head)[7], const PRINCESS_MAPSETTING& row,
                                 const PrincessBattleResult& battle, const PrincessSaveRecord& save) {
  std::vector<uint8_t> bytes(kResultInput);
  uint8_t* at = bytes.data();
  std::memcpy(at, head, sizeof head);
  std::memcpy(at += kResultHead, reinterpret_cast<const uint8_t*>(&row) + kGradingOffset, kGradingSize);
  std::memcpy(at += kGradingSize, &battle, sizeof battle);
  std::memcpy(at + sizeof battle, &save, sizeof save);
  return bytes;
}

fuzzseeds::Seeds MakeSeeds() {
  hgtools::PrincessMapSettingWriter stages;
  PRINCESS_MAPSETTING& row = stages.Add(4, "Seed", "oujo00.map", PRINCESS_MAPSETTING::kRight);
  const PRINCESS_MAPSETTING graded = princessresulttest::GradedStage();
  // Only the grading bytes are taken over, since the rest of the row never enters the input.
  std::memcpy(reinterpret_cast<uint8_t*>(&row) + kGradingOffset, reinterpret_cast<const uint8_t*>(&graded) + kGradingOffset,
              kGradingSize);
  const PrincessSaveRecord fresh = princessresulttest::StartedSave(100, 300);
  PrincessSaveRecord broken;
  // Every byte 0xFF makes a signed 32-bit field read as -1 and an unsigned one as its maximum.
  std::memset(static_cast<void*>(&broken), 0xFF, sizeof broken);
  const PrincessBattleResult won{.goalReached = 1, .gold = 420, .score = 2500, .playFrames = 6000, .knightsLost = 6};
  const PrincessBattleResult lost{.goalReached = 0, .gold = 0, .score = 1200, .playFrames = 4000, .knightsLost = 4};
  const PrincessBattleResult wild{.goalReached = 0xFF, .gold = INT32_MIN, .score = INT32_MIN, .playFrames = -1,
                                  .knightsLost = INT32_MAX};
  // The head holds stage, frame rate, present flag, price, most, fewest and atOnce. The flag only
  // fills the hiring rules; the stage number's parity decides whether Settle gets the row, so
  // stages 4 and 0 pass it while 29 and 255 pass null.
  return {{"won", ResultInput({4, 60, 1, 50, 120, 40, 4}, row, won, fresh)},
          {"lost", ResultInput({29, 50, 1, 50, 12, 8, 5}, row, lost, fresh)},
          {"no_row", ResultInput({0, 60, 0, 0, 0, 0, 0}, row, won, fresh)},
          {"wild", ResultInput({255, 0, 1, 0, INT32_MIN, INT32_MAX, INT32_MAX}, row, wild, broken)}};
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzseeds::Initialize(MakeSeeds);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Longer inputs are accepted and their tail is ignored.
  if (size < kResultInput) return 0;
  int32_t head[7];
  std::memcpy(head, data, sizeof head);
  // Zeroed first, so row fields outside the grading slice are the same for each input.
  PRINCESS_MAPSETTING row{};
  std::memcpy(reinterpret_cast<uint8_t*>(&row) + kGradingOffset, data + kResultHead, kGradingSize);
  PrincessBattleResult battle;
  std::memcpy(&battle, data + kResultHead + kGradingSize, sizeof battle);
  PrincessSaveRecord save;
  std::memcpy(&save, data + kResultHead + kGradingSize + sizeof battle, sizeof save);
  // Settle and Leave both take the live save, so the later comparisons need this untouched copy.
  const PrincessSaveRecord before = save;
  const princessresult::KnightHiring rules{
      .present = head[2] != 0, .price = head[3], .most = head[4], .fewest = head[5], .atOnce = head[6]};
  // A negative number wraps, -1 becoming 4294967295, whereas the parity test below uses the signed
  // value.
  const uint32_t stage = static_cast<uint32_t>(head[0]);

  const princessresult::StageOutcome out =
      princessresult::Settle(save, battle, head[0] % 2 == 0 ? &row : nullptr, stage, head[1], rules);
  if (out.rank < princessresult::kLowestClass || out.rank > princessresult::kTopClass) __builtin_trap();
  for (int32_t grade : {out.grades.time, out.grades.knights, out.grades.score}) {
    if (grade < 1 || grade > princessresult::kWorstGrade) __builtin_trap();
  }
  const princessresult::HiringOutcome& hired = out.hiring;
  // Free and paid knights must add up to those hired: with 10 hired and 3 free, paid has to be 7.
  if (hired.hired < 0 || hired.free < 0 || hired.free > hired.hired || hired.paid != hired.hired - hired.free) {
    __builtin_trap();
  }
  if (hired.supply != save.knightSupply) __builtin_trap();
  if (battle.goalReached == 0 && out.stageTime != princessresult::kNoTime) __builtin_trap();
  // Compares the whole byte range from bestClass up to eventFlags, so the check depends on the
  // member order of the save record.
  if (!out.hasRecords && std::memcmp(&save.bestClass, &before.bestClass,
                                     offsetof(PrincessSaveRecord, eventFlags) - offsetof(PrincessSaveRecord, bestClass)) != 0) {
    __builtin_trap();
  }
  char text[princessresult::kTimeTextSize];
  // The times may be any 32-bit value, and the text must still end inside its buffer.
  for (uint32_t t : save.bestTime) {
    princessresult::FormatTime(t, text, sizeof text);
    if (std::memchr(text, '\0', sizeof text) == nullptr) __builtin_trap();
  }
  princessresult::Leave(save, battle, stage);
  // The copy predates Settle, so this covers flag changes by either call.
  if (!out.hasRecords && std::memcmp(save.eventFlags, before.eventFlags, sizeof save.eventFlags) != 0) __builtin_trap();
  (void)princessresult::AchievementOf(stage);
  return 0;
}
