// The princess run's sums, final class, top-class bit and shown numbers.
#include "modes/princess/total/PrincessRunTotals.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>

#include "runtime/save/PrincessSaveRecord.h"
#include "runtime/save/SaveData.h"

namespace {

// Shift-JIS: the full-width percent sign and the closing quote between the
// time's fields.
constexpr const char* kPrincessPercentMark = "\x81\x93";
constexpr const char* kPrincessTimeMark = "\x81\x66";
constexpr uint64_t kPrincessTicksPerSecond = 60;

}  // namespace

// The loop in SumPrincessRun uses one index for the event flags and the record's arrays. These
// checks tie its range to the save's stage count and keep it inside the arrays.
static_assert(PrincessRunTotals::kStages == SaveData::kPrincessStages);
static_assert(PrincessRunTotals::kStages <= PrincessSaveRecord::kStages);

PrincessRunTotals SumPrincessRun(const PrincessSaveRecord& record) {
  PrincessRunTotals totals;
  for (int s = 0; s < PrincessRunTotals::kStages; ++s) {
    if (!record.TestFlag(SaveData::kPrincessFirstBit + s)) {
      // The 1 keeps an untouched run at 30, which is below the first floor of 31 and so gives
      // class 1.
      totals.classTotal += 1;
      continue;
    }
    totals.classTotal += std::min<int32_t>(record.bestClass[s], PrincessRunTotals::kTopClass);
    ++totals.cleared;
    // The clamp has to come before the cast: -1 turned into an unsigned 64-bit number would swamp
    // the sum.
    totals.scoreSum += static_cast<uint64_t>(std::max<int32_t>(record.bestScore[s], 0));
    // A marker is skipped rather than added, as 0xFFFFFFFF would count as over four billion ticks.
    // The stage still counts as cleared.
    if (record.bestTime[s] != PrincessSaveRecord::kNoBestTime) totals.timeSum += record.bestTime[s];
    if (record.fewestLost[s] != PrincessSaveRecord::kNoFewestLost) totals.knightsSum += record.fewestLost[s];
  }
  totals.finalClass = PrincessFinalClass(totals.classTotal);
  return totals;
}

int32_t PrincessFinalClass(int32_t classTotal) {
  // Each floor is one more than thirty stages of the class below. A total of 120 (every stage at
  // class 4) misses 121, drops to 4 and passes 91, so it gives 4; a single stage at class 5 makes
  // it 121 and gives 5.
  constexpr int32_t kFloors[] = {121, 91, 61, 31};  // classes 5 down to 2
  int32_t cls = PrincessRunTotals::kTopClass;
  for (int32_t floor : kFloors) {
    if (classTotal >= floor) return cls;
    --cls;
  }
  return PrincessRunTotals::kLowestClass;
}

bool StorePrincessTopClass(const PrincessRunTotals& totals, SaveData& save) {
  if (totals.finalClass != PrincessRunTotals::kTopClass) return false;
  // The bit is OR-ed in, so the bit earned on the other difficulty stays set.
  save.finalStagesReached |= save.hard_mode != 0 ? kPrincessTopClassHardBit : kPrincessTopClassBit;
  return true;
}

void FormatPrincessTotals(const PrincessRunTotals& totals, PrincessTotalTexts& texts) {
  const int32_t cleared = std::clamp(totals.cleared, 0, PrincessRunTotals::kStages);
  // The clamp above keeps this within 0 to 100. The division rounds down: 29 cleared stages give
  // 2900 / 30 = 96, so 100 appears only when all 30 are cleared.
  std::snprintf(texts.ratio, sizeof texts.ratio, "%3d%s", cleared * 100 / PrincessRunTotals::kStages,
                kPrincessPercentMark);
  const uint64_t seconds = totals.timeSum / kPrincessTicksPerSecond;
  // The ticks left over after whole seconds are scaled to hundredths, rounded down. For 3725
  // ticks, seconds is 62 and 5 ticks remain, 500 / 60 = 8, so the fields read 01, 02 and 08.
  // Minutes are not split into hours.
  const uint64_t hundredths = totals.timeSum % kPrincessTicksPerSecond * 100 / kPrincessTicksPerSecond;
  std::snprintf(texts.time, sizeof texts.time, "%02" PRIu64 "%s%02" PRIu64 "%s%02" PRIu64, seconds / 60,
                kPrincessTimeMark, seconds % 60, kPrincessTimeMark, hundredths);
  std::snprintf(texts.score, sizeof texts.score, "%8" PRIu64, totals.scoreSum * 100);
  std::snprintf(texts.knights, sizeof texts.knights, "%4" PRIu64, totals.knightsSum);
}
