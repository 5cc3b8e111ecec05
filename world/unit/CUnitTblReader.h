// CUnitTblReader: a battle mode's unit table, its 640-byte rows turned once into unit records with masks, a box and child links.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "runtime/data/CCscvTable.h"

struct UnitNameTables;

// One row of a unit table ("UnitTbl.dat", "KnightUnitTbl.dat", "princessUnitTbl.dat").
struct UNIT_TBL {
  int32_t id;
  char name[64];             // 4: only 31 characters reach the record
  int32_t category;          // 68: 10 = a child of the unit with the same id
  int32_t kind;              // 72: index into the mode's flag table
  char hitNames[128];        // 76: flag names separated by '|'
  int32_t param1;            // 204
  int32_t param2;            // 208
  int32_t maxHp;             // 212
  int32_t actorParam1;       // 216
  int32_t actorParam2;       // 220
  float actorParam3;         // 224
  int32_t actorParam4;       // 228
  float actorParam5;         // 232
  float actorParam6;         // 236
  int32_t linkedUnitId;      // 240
  char terrainNames[128];    // 244: terrain names separated by '|'
  int32_t param5;            // 372
  int32_t param6;            // 376
  int32_t param7;            // 380
  int32_t texture;           // 384: -1 none
  int32_t sheetU;            // 388
  int32_t sheetV;            // 392
  int32_t cellSize;          // 396
  int32_t shadow;            // 400
  float param8;              // 404
  float param9;              // 408
  float height;              // 412
  int32_t animMode;          // 416
  int32_t frameCount;        // 420
  int32_t param10;           // 424
  int32_t noDirection;       // 428
  char secondNames[128];     // 432: flag names; the princess mode's action text
  int32_t param3;            // 560
  int32_t param4;            // 564
  int32_t subUnits[6];       // 568
  char boxText[32];          // 592: "x|y|z"
  int32_t param11;           // 624
  int32_t unused;            // 628
  int32_t param12;           // 632
  int32_t param13;           // 636
};
static_assert(sizeof(UNIT_TBL) == 640, "unit table rows are 640 bytes");

// The six values that follow a unit's maximum HP; every actor gets a copy
// (the evil-lord battle reads them as attack, defence, speed, knock-back
// resistance, search radius and attack radius).
struct UnitStats {
  int32_t stat1 = 0;
  int32_t stat2 = 0;
  float stat3 = 0.0f;
  int32_t stat4 = 0;
  int32_t stat5 = 0;  // stored as a float, truncated
  int32_t stat6 = 0;  // stored as a float, truncated
};

// The hit box relative to the position, and the height range it covers.
struct UnitBox {
  float left = 0.0f;
  float top = 0.0f;
  float right = 0.0f;
  float bottom = 0.0f;
  float low = 0.0f;
  float high = 0.0f;
};

// What a mode hangs on its unit records beyond the row (the princess mode's
// parameter object); owned by the record.
class UnitExtra {
 public:
  virtual ~UnitExtra() = default;
};

// Makes a record's extra from the row's action text (the second flag names)
// and hit-names text, both empty when the row leaves them empty; the views
// point into the reader's table and stay valid while the reader lives.
// Installed by the princess mode; without one its records carry no extra.
using UnitExtraFactory = std::unique_ptr<UnitExtra> (*)(std::string_view actionText, std::string_view hitNames);
void SetUnitExtraFactory(UnitExtraFactory factory);

// One row, its texts already turned into numbers.
struct UnitRecord {
  static constexpr int32_t kChildCategory = 10;
  static constexpr int32_t kNoTexture = -1;

  int32_t index = 0;  // the row's position in the table
  int32_t id = 0;
  char name[32] = {};
  int32_t category = 0;
  int32_t kind = 0;       // the flag value of the row's kind index; the raw index without a flag table
  int32_t hitMask = 0;    // OR of the flag values named in the hit names
  int32_t param1 = 0;
  int32_t param2 = 0;
  int32_t secondMask = 0;  // OR of the flag values named in the second flag names
  int32_t param3 = 0;
  int32_t param4 = 0;
  int32_t maxHp = 0;
  UnitStats actorParams;
  int32_t linkedUnitId = 0;
  int32_t terrainMask = 0;  // bit i: the i-th terrain of the mode's list blocks the unit
  int32_t param5 = 0;
  int32_t param6 = 0;
  int32_t param7 = 0;
  int32_t texture = kNoTexture;
  float param8 = 0.0f;
  float param9 = 0.0f;
  float height = 0.0f;  // initial height above the ground
  int32_t sheetU = 0;
  int32_t sheetV = 0;
  int32_t cellSize = 0;
  int32_t shadow = 0;
  int32_t animMode = 0;
  int32_t frameCount = 0;  // never negative
  int32_t noDirection = 0;
  int32_t param10 = 0;
  int32_t subUnits[6] = {};
  UnitBox box;
  int32_t param11 = 0;
  // -1 without children; a parent's child count; a child's parent index.
  float link = -1.0f;
  int32_t param12 = 0;
  int32_t param13 = 0;
  std::unique_ptr<UnitExtra> extra;
  // A parent's children in table order.
  std::vector<UnitRecord*> children;

  bool IsChild() const { return category == kChildCategory; }
  // The sub-actors a spawn of this unit brings along.
  int ChildCount() const { return static_cast<int>(children.size()); }
  // Child n, or null outside 0 .. ChildCount() - 1.
  const UnitRecord* Child(int n) const;
};

class CUnitTblReader {
 public:
  static constexpr uint32_t kRecordSize = sizeof(UNIT_TBL);
  static constexpr const char* kStructTag = "UNIT_TBL";

  // Not loaded, no records, no name tables.
  CUnitTblReader();
  virtual ~CUnitTblReader();
  CUnitTblReader(const CUnitTblReader&) = delete;
  CUnitTblReader& operator=(const CUnitTblReader&) = delete;

  // The name tables, set before Load; the arrays are the caller's and must
  // outlive the load. An empty flag table means the princess mode's rules.
  void SetFlagTable(const char* const* names, const int32_t* values, int count);
  void SetTerrainList(const char* const* names, int count);
  void SetNameTables(const UnitNameTables& tables);

  // Loads and converts the table once; a second call does nothing. A table
  // that cannot be found or holds rows of another size is refused with one
  // log line and leaves the reader not loaded. True when loaded.
  bool Load(const char* fileName);

  // The first record, in table order, with that id; null when not loaded or none has it.
  UnitRecord* FindUnit(int32_t id);
  const UnitRecord* FindUnit(int32_t id) const;
  // The first record whose name equals it exactly; null when not loaded, for null, or when none has it.
  UnitRecord* FindUnitByName(const char* name);
  const UnitRecord* FindUnitByName(const char* name) const;
  // The record count, or -1 when not loaded.
  int GetCount() const;
  // Record i in table order; null outside the records.
  const UnitRecord* GetRecord(int index) const;

  bool IsLoaded() const { return loaded_ != 0; }
  const CCscvTable& Table() const { return table_; }

 private:
  // Splits the row texts while a table converts.
  class RowTexts;

  void Convert();
  // rowBytes: the row inside the table, which the extra's texts point into.
  void ConvertRow(const uint8_t* rowBytes, int index, RowTexts& texts);
  void LinkToParent(int childIndex);
  void LinkChildren();

  uint8_t loaded_ = 0;
  int32_t count_ = 0;
  CCscvTable table_;
  std::unique_ptr<UnitRecord[]> records_;
  std::span<const char* const> flagNames_;
  std::span<const int32_t> flagValues_;
  std::span<const char* const> terrainNames_;
  // Rows refused a part of their data while converting, for one log line each kind.
  int badKinds_ = 0;
  int orphans_ = 0;
};
