// tagCscvEventList: one row of a stage's event list, the actions that event rows, tiles and objects run by id.
#pragma once

#include <cstddef>
#include <cstdint>

#include "modes/dori/root/DoriRootRecords.h"

struct tagCscvEventList {
  static constexpr uint32_t kRecordSize = DoriStageTableSize::kEventList;
  static constexpr const char* kStructTag = "tagCscvEventList";
  static constexpr int kTextSize = 96;
  static constexpr int32_t kAtLoad = -1;  // the id of rows run when the list is loaded
  static constexpr int32_t kLastType = 15;

  int32_t id;
  int32_t type;  // 0 to kLastType; any other type does nothing
  float value[4];
  char text1[kTextSize];  // zero-terminated in good data; read as at most 95 characters
  char text2[kTextSize];
};
static_assert(sizeof(tagCscvEventList) == tagCscvEventList::kRecordSize);
static_assert(offsetof(tagCscvEventList, value) == 8);
static_assert(offsetof(tagCscvEventList, text1) == 24);
static_assert(offsetof(tagCscvEventList, text2) == 120);
