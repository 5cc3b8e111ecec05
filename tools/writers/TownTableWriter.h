// Writes town tables ("tagCscvTownTable" rows): a town's setting rows and the objects along its street with their two entries.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "modes/dori/root/DoriRootRecords.h"
#include "tools/writers/RecordTableWriter.h"

namespace hgtools {

// A whole town row as the town reads it (the quest root keeps only its kind).
struct TownTableRow {
  static constexpr int kEntries = 2;

  struct Entry {
    int32_t kind;        // 1 shop, 2 talk, 3 inn, 4 goddess, 5 leave, 6 status, 7 save, 8 log
    char label[64];      // shown in the panel; a shop's item name
    char argument[160];  // inn price, talk text name, prayer message, caravan destination
    int32_t event;       // event-list id run after the entry; -1 none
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
  int32_t savedKind;       // written by the loader
};
static_assert(sizeof(TownTableRow::Entry) == 232);
static_assert(sizeof(TownTableRow) == tagCscvTownTable::kRecordSize);
static_assert(offsetof(TownTableRow, entries) == 88);
static_assert(offsetof(TownTableRow, reserved552) == 552);
static_assert(offsetof(TownTableRow, savedKind) == offsetof(tagCscvTownTable, savedKind));

class TownTableWriter : public RecordTableWriter<TownTableRow> {
 public:
  // A setting row with its settings text ("timestop=1\n").
  TownTableRow& Setting(std::string_view settings, int32_t code = 0);
  // An object of that kind and picture at x; both entries empty (kind 0, no event).
  TownTableRow& Object(int32_t kind, int32_t picture, int32_t x, int32_t width = 0);
  // Fills entry 0 or 1 of a row.
  static void SetEntry(TownTableRow& row, int entry, int32_t kind, std::string_view label,
                       std::string_view argument = {}, int32_t event = -1);
};

}  // namespace hgtools
