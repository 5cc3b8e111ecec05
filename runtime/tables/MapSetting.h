// The stage list "mapsetting.dat": its record tagCscvMapSetting (one stage, course or versus map) and the loader every reader shares.
#pragma once

#include <cstddef>
#include <cstdint>

class CCscvTable;

// One stage record, 1,692 bytes, little-endian. Texts end with a zero inside
// their fields once LoadMapSettings has run.
struct tagCscvMapSetting {
  static constexpr uint32_t kRecordSize = 1692;
  static constexpr const char* kStructTag = "tagCscvMapSetting";
  static constexpr const char* kFileName = "mapsetting.dat";
  static constexpr int32_t kNoStage = -1;

  int32_t id;             // 0-60 stages, 98/99 tutorials, 100/101 courses, 150-159 versus maps
  char name[64];          // the name shown for the stage
  int32_t number;         // play order, shown plus one
  char mapPosition[32];   // "x_y_z" on the world map
  char routes[40];        // "|"-separated route tokens of the world map
  int32_t nextStageA;     // kNoStage for none
  int32_t routeFlag;      // event flag choosing next stage B when set; -1 none
  int32_t nextStageB;     // kNoStage for none
  char mapLayers[128];    // "|"-separated tile-map files, up to four
  char towns[512];        // "|"-separated town tables, up to sixteen
  char timeTable[32];     // the stage's time table file
  char eventScript[32];   // the stage's event script file
  char fieldEvents[32];   // table name; empty: none
  char eventList[32];     // table name; empty: none
  char encounters[32];    // table name
  char monsterTeams[32];  // table name
  char caravanTown[32];   // town table of the caravan and the result backdrop; empty: none
  uint8_t reserved[128];  // copied with the record, read by nobody
  char music[32];         // the stage's music
  char startText[512];    // "key=value" lines: "posX=", "posY=", "time=", "head=" ... "handR=", "handL=", "ride=",
                          // "exp=", "gold="
};
static_assert(sizeof(tagCscvMapSetting) == tagCscvMapSetting::kRecordSize);
static_assert(offsetof(tagCscvMapSetting, name) == 4);
static_assert(offsetof(tagCscvMapSetting, number) == 68);
static_assert(offsetof(tagCscvMapSetting, routes) == 104);
static_assert(offsetof(tagCscvMapSetting, nextStageA) == 144);
static_assert(offsetof(tagCscvMapSetting, mapLayers) == 156);
static_assert(offsetof(tagCscvMapSetting, towns) == 284);
static_assert(offsetof(tagCscvMapSetting, timeTable) == 796);
static_assert(offsetof(tagCscvMapSetting, fieldEvents) == 860);
static_assert(offsetof(tagCscvMapSetting, caravanTown) == 988);
static_assert(offsetof(tagCscvMapSetting, reserved) == 1020);
static_assert(offsetof(tagCscvMapSetting, music) == 1148);
static_assert(offsetof(tagCscvMapSetting, startText) == 1180);

// Loads "mapsetting.dat" into the table, checks its record size (a table of
// another size gets the mismatch line and is released, so it reads as empty)
// and ends every text of every record inside its field. False when the table
// holds no records afterwards.
bool LoadMapSettings(CCscvTable& table);

// A record of stage `id` alone: no stages after it, no route flag, no tables.
// What the quest holds before its first stage.
tagCscvMapSetting BareMapSetting(int32_t id);

// Ends every text of the record inside its field (a record that did not come
// through LoadMapSettings may lack the terminating zeros).
void TerminateMapSettingTexts(tagCscvMapSetting& record);

// Record i of a loaded stage list; null past its end or without data.
const tagCscvMapSetting* MapSettingAt(const CCscvTable* table, uint32_t index);
// The number of records; 0 for none.
uint32_t MapSettingCount(const CCscvTable* table);
