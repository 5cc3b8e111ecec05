// Writes the stage list.
#include "tools/writers/MapSettingWriter.h"

#include <string>

#include "tools/writers/TableWriter.h"
#include "tools/writers/TextField.h"

namespace hgtools {

// Gathers stage records in a vector and turns them into table bytes on request. Add returns the
// stored record for the caller and SetStartText to complete; a later Add can move the vector's
// storage, so the reference must not be kept across it.
tagCscvMapSetting& MapSettingWriter::Add(int32_t id, std::string_view name, int32_t number) {
  tagCscvMapSetting record{};
  record.id = id;
  SetText(record.name, name);
  record.number = number;
  // The zeroed record holds 0 in these fields, so the values for "none" have to be set explicitly.
  record.nextStageA = tagCscvMapSetting::kNoStage;
  record.routeFlag = -1;
  record.nextStageB = tagCscvMapSetting::kNoStage;
  records_.push_back(record);
  return records_.back();
}

void MapSettingWriter::SetStartText(tagCscvMapSetting& record, std::initializer_list<std::string_view> lines) {
  std::string text;
  for (std::string_view line : lines) {
    // "a=1" and "b=2" give "a=1\nb=2\n"; an empty list gives an empty text.
    text.append(line);
    text.push_back('\n');
  }
  SetText(record.startText, text);
}

std::vector<uint8_t> MapSettingWriter::Bytes() const {
  TableWriter table(tagCscvMapSetting::kRecordSize);
  for (const tagCscvMapSetting& record : records_) table.AddRecord(record);
  return table.Bytes();
}

}  // namespace hgtools
