// tagEpilogueMess: one row of "Epilogue.dat", the text a caravan scrolls up while it arrives after a stage.
#pragma once

#include <cstddef>
#include <cstdint>

struct tagEpilogueMess {
  static constexpr uint32_t kRecordSize = 584;
  static constexpr const char* kStructTag = "tagEpilogueMess";
  static constexpr const char* kFileName = "Epilogue.dat";
  static constexpr int kLines = 8;
  static constexpr int kLineSize = 72;
  static constexpr int32_t kAlways = -1;

  int32_t stage;                 // the stage the row belongs to
  int32_t flag;                  // event flag that must be set; -1 always
  char lines[kLines][kLineSize];  // zero-terminated; empty lines are skipped
};
static_assert(sizeof(tagEpilogueMess) == tagEpilogueMess::kRecordSize);
static_assert(offsetof(tagEpilogueMess, lines) == 8);
