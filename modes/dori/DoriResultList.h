// The stage result list "DoriResultList.dat": its 264-byte record tagCscvResultList and the pick of a stage's row with the defaults row filled in.
#pragma once

#include <cstddef>
#include <cstdint>

class CCscvTable;

// One row; row 0 holds the defaults, later rows one stage each. Texts end
// inside their fields once picked.
struct tagCscvResultList {
  static constexpr uint32_t kRecordSize = 264;
  static constexpr const char* kStructTag = "tagCscvResultList";
  static constexpr const char* kFileName = "DoriResultList.dat";
  static constexpr int kGrades = 5;
  static constexpr int kTextSize = 32;

  int32_t stageId;                       // the stage of the row (row 0: defaults)
  int32_t gradeTime[kGrades];            // clear-time limits in ms, best grade first; negative: the default
  char condition1Name[kTextSize];        // empty: the default
  int32_t condition1Kind;                // 0 time at most, 1 time at least, 2 flag set, 3 gold, 4 level
  int32_t condition1Value;
  char condition2Name[kTextSize];
  int32_t condition2Kind;
  int32_t condition2Value;
  char gradeTitle[kGrades][kTextSize];   // best grade first
};
static_assert(sizeof(tagCscvResultList) == tagCscvResultList::kRecordSize);
static_assert(offsetof(tagCscvResultList, gradeTime) == 4);
static_assert(offsetof(tagCscvResultList, condition1Name) == 24);
static_assert(offsetof(tagCscvResultList, condition2Name) == 64);
static_assert(offsetof(tagCscvResultList, gradeTitle) == 104);

// The stage's row of a loaded list (the first of rows 1 on with that stage
// id, else row 0), with every empty text and negative number taken from row 0.
// False, out untouched, when the table holds no rows of this size.
bool PickDoriResultRow(const CCscvTable& table, int32_t stage, tagCscvResultList* out);

// Loads "DoriResultList.dat" afresh and picks the stage's row; false when the
// list is missing or of another record size.
bool LoadDoriResultList(int32_t stage, tagCscvResultList* out);
