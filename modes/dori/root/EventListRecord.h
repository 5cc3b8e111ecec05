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
  // What a row does, by its type; every row of an id runs, in table order.
  enum Type : int32_t {
    kMessage = 0,
    kEffect = 1,
    kFlags = 2,
    kItems = 3,
    kGold = 4,
    kTile = 5,
    kShownTile = 6,
    kCurrentMap = 7,
    kHp = 8,
    kLabel = 9,
    kNothing = 10,
    kBuff = 11,
    kStep = 12,
    kRide = 13,
    kReserve = 14,
    kMinimap = 15,
  };

  int32_t id;
  int32_t type;  // Type; any other value does nothing
  float value[4];
  char text1[kTextSize];  // zero-terminated in good data; read as at most 95 characters
  char text2[kTextSize];
};
static_assert(sizeof(tagCscvEventList) == tagCscvEventList::kRecordSize);
static_assert(offsetof(tagCscvEventList, value) == 8);
static_assert(offsetof(tagCscvEventList, text1) == 24);
static_assert(offsetof(tagCscvEventList, text2) == 120);
