// The stage tables' records the quest root reads itself: field events, companions and the head of a town row.
#pragma once

#include <cstddef>
#include <cstdint>

// One field event of a stage: what a layer-0 tile of the field or a town does.
struct tagCscvFieldEvent {
  static constexpr uint32_t kRecordSize = 228;
  static constexpr const char* kStructTag = "tagCscvFieldEvent";
  static constexpr int kTextSize = 96;
  // When the row runs.
  enum Trigger : int32_t { kOnDecide = 0, kOnArrival = 1 };  // any other value: every frame

  int32_t tile;          // the layer-0 tile id the row belongs to
  int32_t kind;          // 0 to 14
  int32_t requiredFlag;  // event flag that must be set; -1 none
  int32_t forbiddenFlag; // event flag that must be clear; -1 none
  int32_t setFlag;       // set when the row runs; -1 none
  int32_t clearFlag;     // cleared when the row runs; -1 none
  int32_t parameter;     // message kind or battle label number, by kind
  char text1[kTextSize]; // a town entrance names its town table here
  char text2[kTextSize];
  int32_t action;        // event-list action run with the row; -1 none
  int32_t trigger;       // Trigger
};
static_assert(sizeof(tagCscvFieldEvent) == tagCscvFieldEvent::kRecordSize);
static_assert(offsetof(tagCscvFieldEvent, text1) == 28);
static_assert(offsetof(tagCscvFieldEvent, text2) == 124);
static_assert(offsetof(tagCscvFieldEvent, action) == 220);

// One row of the companion list "FriendList.dat".
struct tagFriendTbl {
  static constexpr uint32_t kRecordSize = 40;
  static constexpr const char* kStructTag = "tagFriendTbl";
  static constexpr const char* kFileName = "FriendList.dat";

  uint8_t unused0[36];  // the town and battle read the rest
  int32_t item;         // the item whose flag (200 + id) brings the companion along
};
static_assert(sizeof(tagFriendTbl) == tagFriendTbl::kRecordSize);
static_assert(offsetof(tagFriendTbl, item) == 36);

// One row of a town table: a setting row or an object along the street with
// its two entries. The town changes a row's kind while it runs; the kind as
// loaded is kept at the row's end.
struct tagCscvTownTable {
  static constexpr uint32_t kRecordSize = 784;
  static constexpr const char* kStructTag = "tagCscvTownTable";
  static constexpr int kEntries = 2;
  static constexpr int kLabelSize = 64;

  struct Entry {
    int32_t kind;               // 1 shop, 2 talk, 3 inn, 4 goddess, 5 leave, 6 status, 7 save, 8 log
    char label[kLabelSize];     // shown in the panel; a shop's item name
    char argument[160];         // inn price, talk text name, prayer message, caravan destination
    int32_t event;              // event-list id run after the entry; -1 none
  };

  int32_t kind;            // 0 setting row, 1 object to stand at, 3 with a news marker, 4 wagon picture
  int32_t picture;         // object picture; setting rows: the setting code
  int32_t requiredFlag;    // 0 or below: none
  int32_t excludingFlag;   // 0 or below: none
  int32_t x;               // along the street, 480-wide layout units
  int32_t width;
  char settings[64];       // setting rows: lines such as "timestop=1"
  Entry entries[kEntries];
  uint8_t reserved552[228];
  int32_t savedKind;       // the kind as loaded
};
static_assert(sizeof(tagCscvTownTable) == tagCscvTownTable::kRecordSize);
static_assert(sizeof(tagCscvTownTable::Entry) == 232);
static_assert(offsetof(tagCscvTownTable, entries) == 88);
static_assert(offsetof(tagCscvTownTable, reserved552) == 552);
static_assert(offsetof(tagCscvTownTable, savedKind) == 780);

// The record sizes of the stage tables whose rows other parts of the mode read.
struct DoriStageTableSize {
  static constexpr uint32_t kEventList = 216;       // "tagCscvEventList"
  static constexpr uint32_t kEncounters = 36;       // "ENCOUNT_TBL"
  static constexpr uint32_t kMonsterTeams = 68;     // "MONSTERTEAM_TBL"
};
