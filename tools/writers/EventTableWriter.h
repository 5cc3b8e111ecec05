// Writes event tables: label scripts ("UNREALTIME_TBL" rows) and timelines ("tagCscvRTTLabel" rows).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/events/CRealTimeTable.h"
#include "runtime/events/CUnrealTimeTable.h"
#include "tools/writers/TableWriter.h"

namespace hgtools {

// The fields of a script row besides its label bytes.
struct ScriptRow {
  int32_t required = 0;
  int32_t forbidden = 0;
  int32_t stopType = 0;
  int32_t weight = 0;
  int32_t kind = 0;
  int32_t sub = 0;
  std::array<std::string, 4> texts{};
  int32_t actionId = -1;
  std::string name;  // rows other than label rows rarely carry one
};

// A script row of a command with its sub-code and texts, stopping with the given stop type, the rest default.
ScriptRow ScriptCommand(int32_t command, int32_t sub = 0, std::array<std::string, 4> texts = {}, int32_t stopType = 0);

class UnrealTimeTableWriter {
 public:
  // Opens a label: its label row, named so (cut to 17 characters), with the
  // given fields. Labels take ids 0, 1, 2... in the order opened unless given one.
  UnrealTimeTableWriter& Label(std::string_view name, const ScriptRow& fields = {});
  UnrealTimeTableWriter& Label(std::string_view name, uint8_t id, const ScriptRow& fields = {});
  // A row of the label opened last (label 0 before any).
  UnrealTimeTableWriter& Row(const ScriptRow& fields);
  // A row as given, for fixtures the helpers above cannot write.
  UnrealTimeTableWriter& AddRow(const UNREALTIME_TBL& row);

  // The row the fields become, with the hash of its name.
  static UNREALTIME_TBL MakeRow(uint8_t labelId, uint8_t ownerLabel, const ScriptRow& fields);
  uint32_t Count() const { return table_.Count(); }
  std::vector<uint8_t> Bytes() const { return table_.Bytes(); }

 private:
  TableWriter table_{sizeof(UNREALTIME_TBL)};
  uint8_t current_ = 0;
  int nextId_ = 0;
};

// The fields of a timeline row besides its time.
struct TimedRow {
  int32_t stopType = 0;
  int32_t required = 0;
  int32_t forbidden = 0;
  int32_t commandType = 0;
  int32_t parameter = 0;
  std::array<std::string, 4> texts{};
  int32_t triggerId = -1;
};

// A timeline row of a command with its parameter and first two texts, the rest default.
TimedRow TimedCommand(int32_t command, int32_t parameter, std::string text0 = {}, std::string text1 = {});

class RealTimeTableWriter {
 public:
  // A row due at time ms; rows are kept in the order added (the order they are due).
  RealTimeTableWriter& Row(int32_t time, const TimedRow& fields = {});
  RealTimeTableWriter& AddRow(const tagCscvRTTLabel& row);

  static tagCscvRTTLabel MakeRow(int32_t time, const TimedRow& fields);
  uint32_t Count() const { return table_.Count(); }
  std::vector<uint8_t> Bytes() const { return table_.Bytes(); }

 private:
  TableWriter table_{sizeof(tagCscvRTTLabel)};
};

}  // namespace hgtools
