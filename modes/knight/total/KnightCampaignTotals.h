// KnightCampaignTotals: the knight campaign's sums over its 30 stage records and the rank title they give.
#pragma once

#include <cstdint>

struct KnightSaveRecord;

struct KnightCampaignTotals {
  static constexpr int32_t kTopRank = 4;
  static constexpr int32_t kTitles = 5;

  int32_t timeSum = 0;      // the best clear times, ms; wraps as the stored 32 bits do
  int32_t knockOutSum = 0;
  int32_t rankSum = 0;      // the best ranks, each counted within 0..4
  int32_t rankTitle = 0;    // 0..4
};

// A best rank above 4 can only come from a damaged save: it counts as 0 and
// is logged, so the title stays within its five rows.
KnightCampaignTotals SumKnightCampaign(const KnightSaveRecord& record);

// The title for a sum of best ranks: sum / 30, plus one when the sum is not a multiple of 4.
int32_t KnightRankTitle(int32_t rankSum);

// The string-list row naming title 0..4 ("Knight_c5th" .. "Knight_c1st"); null outside.
const char* KnightRankTitleRow(int32_t title);
