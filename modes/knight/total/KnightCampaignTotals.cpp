// The knight campaign's sums and rank title.
#include "modes/knight/total/KnightCampaignTotals.h"

#include "compat/Log.h"
#include "runtime/save/KnightSaveRecord.h"

// Adds up the stage records in one pass and derives the title from the rank sum at the end. A
// stage whose rank is out of range still gives its time and knock-outs.
KnightCampaignTotals SumKnightCampaign(const KnightSaveRecord& record) {
  KnightCampaignTotals totals;
  uint32_t times = 0;  // unsigned: a damaged save's huge times wrap instead of overflowing
  int badRanks = 0;
  for (const KnightStageEntry& stage : record.stages) {
    times += stage.bestTimeMs;
    totals.knockOutSum += stage.knockOuts;
    if (stage.bestRank > KnightCampaignTotals::kTopRank) {
      ++badRanks;
      continue;
    }
    totals.rankSum += stage.bestRank;
  }
  if (badRanks > 0) compat::LogLine("knight save: %d stage ranks above 4 counted as 0", badRanks);
  totals.timeSum = static_cast<int32_t>(times);
  totals.rankTitle = KnightRankTitle(totals.rankSum);
  return totals;
}

int32_t KnightRankTitle(int32_t rankSum) {
  if (rankSum <= 0) return 0;
  // A sum of 45 gives 1 + 1 = 2, while 60 gives 2 + 0 = 2. Thirty stages of rank 4 make 120 and
  // title 4, so the cap below matters only for larger sums passed in directly.
  const int32_t title = rankSum / KnightSaveRecord::kStages + (rankSum % 4 != 0 ? 1 : 0);
  return title > KnightCampaignTotals::kTopRank ? KnightCampaignTotals::kTopRank : title;
}

const char* KnightRankTitleRow(int32_t title) {
  static constexpr const char* kRows[KnightCampaignTotals::kTitles] = {"Knight_c5th", "Knight_c4th", "Knight_c3rd",
                                                                       "Knight_c2nd", "Knight_c1st"};
  if (title < 0 || title >= KnightCampaignTotals::kTitles) return nullptr;
  return kRows[title];
}
