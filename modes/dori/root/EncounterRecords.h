// ENCOUNT_TBL: one row of a stage's encounter table - up to eight monster teams a battle of that encounter draws from.
#pragma once

#include <cstddef>
#include <cstdint>

struct ENCOUNT_TBL {
  static constexpr uint32_t kRecordSize = 36;
  static constexpr const char* kStructTag = "ENCOUNT_TBL";
  static constexpr int kTeams = 8;

  int32_t key;            // not read: rows are addressed by position
  int32_t teams[kTeams];  // monster-team indexes; the list ends at the first -1
};
static_assert(sizeof(ENCOUNT_TBL) == ENCOUNT_TBL::kRecordSize);
static_assert(offsetof(ENCOUNT_TBL, teams) == 4);
