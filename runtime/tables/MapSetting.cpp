// Loading the stage list and reading its records by index.
#include "runtime/tables/MapSetting.h"

#include "runtime/data/CCscvTable.h"
#include "runtime/tables/TableRecords.h"

// Turns a generic table into checked stage records. Loading refuses a file of another record size
// and closes the text fields of each row; readers then reach rows through a count that is zero for
// a null or foreign table. A blank record can be built without a table.
tagCscvMapSetting BareMapSetting(int32_t id) {
  tagCscvMapSetting record{};
  record.id = id;
  // Zero is a stage id, so the zeroed links need -1 to mean no stage.
  record.nextStageA = record.nextStageB = tagCscvMapSetting::kNoStage;
  record.routeFlag = -1;
  return record;
}

void TerminateMapSettingTexts(tagCscvMapSetting& record) {
  TerminateField(record.name);
  TerminateField(record.mapPosition);
  TerminateField(record.routes);
  TerminateField(record.mapLayers);
  TerminateField(record.towns);
  TerminateField(record.timeTable);
  TerminateField(record.eventScript);
  TerminateField(record.fieldEvents);
  TerminateField(record.eventList);
  TerminateField(record.encounters);
  TerminateField(record.monsterTeams);
  TerminateField(record.caravanTown);
  TerminateField(record.music);
  TerminateField(record.startText);
}

bool LoadMapSettings(CCscvTable& table) {
  if (!table.LoadChecked(tagCscvMapSetting::kFileName, tagCscvMapSetting::kRecordSize, tagCscvMapSetting::kStructTag)) {
    return false;
  }
  for (uint32_t i = 0; i < table.GetNum(); ++i) {
    TerminateMapSettingTexts(*reinterpret_cast<tagCscvMapSetting*>(table.GetData(i)));
  }
  return table.GetNum() > 0;
}

uint32_t MapSettingCount(const CCscvTable* table) {
  // The size is compared again because the cast in MapSettingAt is valid only for 1,692-byte rows.
  if (table == nullptr || table->GetRecordSize() != tagCscvMapSetting::kRecordSize) {
    return 0;
  }
  return table->GetNum();
}

const tagCscvMapSetting* MapSettingAt(const CCscvTable* table, uint32_t index) {
  if (index >= MapSettingCount(table)) {
    return nullptr;
  }
  return reinterpret_cast<const tagCscvMapSetting*>(table->GetData(index));
}
