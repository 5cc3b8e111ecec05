// The event-table writers.
#include "tools/writers/EventTableWriter.h"

#include <algorithm>
#include <utility>

#include "runtime/util/Crc32.h"
#include "tools/writers/TextField.h"

namespace hgtools {

UNREALTIME_TBL UnrealTimeTableWriter::MakeRow(uint8_t labelId, uint8_t ownerLabel, const ScriptRow& fields) {
  UNREALTIME_TBL row{};
  row.labelId = labelId;
  row.ownerLabel = ownerLabel;
  SetText(row.name, fields.name);
  // The hash is taken from the stored name, after the cut, so it matches what a reader finds in
  // the row; hashing the full name would differ for long names.
  row.nameHash = CalcCrc32String(row.name);
  row.required = fields.required;
  row.forbidden = fields.forbidden;
  row.stopType = fields.stopType;
  row.weight = fields.weight;
  row.kind = fields.kind;
  row.sub = fields.sub;
  for (size_t i = 0; i < fields.texts.size(); ++i) SetText(row.text[i], fields.texts[i]);
  row.actionId = fields.actionId;
  return row;
}

UnrealTimeTableWriter& UnrealTimeTableWriter::Label(std::string_view name, const ScriptRow& fields) {
  return Label(name, static_cast<uint8_t>(nextId_), fields);
}

UnrealTimeTableWriter& UnrealTimeTableWriter::Label(std::string_view name, uint8_t id, const ScriptRow& fields) {
  // The name argument replaces any name in the fields; the copy leaves the caller's row unchanged.
  ScriptRow named = fields;
  named.name = name;
  current_ = id;
  // Automatic ids continue above the highest one used: after a given id 5 the next is 6, and a
  // later given id 2 does not lower that.
  nextId_ = std::max(nextId_, id + 1);
  // Equal label and owner bytes mark the row that opens a label.
  return AddRow(MakeRow(id, id, named));
}

// Rows belong to current_, which the last Label call set, so the order of calls decides the owner.
// Under label 3 the two bytes are 4 and 3.
UnrealTimeTableWriter& UnrealTimeTableWriter::Row(const ScriptRow& fields) {
  // A row that opens no label: its first byte differs from its second.
  return AddRow(MakeRow(static_cast<uint8_t>(current_ + 1), current_, fields));
}

UnrealTimeTableWriter& UnrealTimeTableWriter::AddRow(const UNREALTIME_TBL& row) {
  table_.AddRecord(row);
  return *this;
}

tagCscvRTTLabel RealTimeTableWriter::MakeRow(int32_t time, const TimedRow& fields) {
  tagCscvRTTLabel row{};
  row.time = time;
  row.stopType = fields.stopType;
  row.required = fields.required;
  row.forbidden = fields.forbidden;
  row.commandType = fields.commandType;
  row.parameter = fields.parameter;
  for (size_t i = 0; i < fields.texts.size(); ++i) SetText(row.text[i], fields.texts[i]);
  row.triggerId = fields.triggerId;
  return row;
}

// Nothing is sorted here, so the caller must add rows by rising time.
RealTimeTableWriter& RealTimeTableWriter::Row(int32_t time, const TimedRow& fields) {
  return AddRow(MakeRow(time, fields));
}

RealTimeTableWriter& RealTimeTableWriter::AddRow(const tagCscvRTTLabel& row) {
  table_.AddRecord(row);
  return *this;
}

ScriptRow ScriptCommand(int32_t command, int32_t sub, std::array<std::string, 4> texts, int32_t stopType) {
  ScriptRow row;
  row.kind = command;
  row.sub = sub;
  row.texts = std::move(texts);
  row.stopType = stopType;
  return row;
}

// Only texts 0 and 1 are set; texts 2 and 3 stay empty and the trigger stays -1.
TimedRow TimedCommand(int32_t command, int32_t parameter, std::string text0, std::string text1) {
  TimedRow row;
  row.commandType = command;
  row.parameter = parameter;
  row.texts[0] = std::move(text0);
  row.texts[1] = std::move(text1);
  return row;
}

}  // namespace hgtools
