// ENCOUNT_TBL and MONSTERTEAM_TBL: a stage's encounter rows (up to eight monster teams a battle draws from) and its monster teams.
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

// One monster team: object ids by formation place.
struct MONSTERTEAM_TBL {
  static constexpr uint32_t kRecordSize = 68;
  static constexpr const char* kStructTag = "MONSTERTEAM_TBL";
  static constexpr int kPlaces = 16;

  int32_t key;               // not read: rows go by position
  int32_t objects[kPlaces];  // object-table ids; -1 an empty place
};
static_assert(sizeof(MONSTERTEAM_TBL) == MONSTERTEAM_TBL::kRecordSize);
static_assert(offsetof(MONSTERTEAM_TBL, objects) == 4);
