// The data rows the characters are made from: the object table, the action-pattern table and the hero mode's item table.
#pragma once

#include <cstddef>
#include <cstdint>

class CCscvTable;

// One character of the hero mode's object table ("DoriObjectTbl.dat").
struct OBJECT_TBL {
  int32_t id;  // -1 marks an empty row
  char name[24];
  int32_t exp;
  int32_t gold;
  int32_t hp;       // 36
  int32_t atk;      // 40
  int32_t def;      // 44
  int32_t speed;    // 48 (the status block keeps WEIGHT before SPEED)
  int32_t weight;   // 52
  int32_t hit;      // 56
  int32_t dodge;    // 60
  int32_t category; // 64
  int32_t attribute;  // 68: an attribute bit number
  int32_t textureSlot;  // 72
  int32_t cellX;        // 76, pixels
  int32_t cellY;        // 80
  int32_t cellUnit;     // 84: cell size in units of 32 pixels
  int32_t hitLeft;      // 88
  int32_t hitRight;
  int32_t hitUp;
  int32_t hitDown;
  int32_t animStyle;    // 104: 0-6
  int32_t frameLength;  // 108: game frames at 60 fps
  int32_t actions[3];   // 112: initial ActionIDs of the three action slots
};
static_assert(sizeof(OBJECT_TBL) == 124);

// Sprite cells of the sheets are measured in units of this many pixels.
constexpr int kCellPixels = 32;
// Sheet positions and cell sizes read from rows are kept within this, far
// beyond any sheet, so the cell arithmetic on them stays inside int.
constexpr int32_t kSheetLimit = 1 << 24;
int32_t SheetValue(int32_t value);
// The sheet cell of a row in pixels: 32 x its cell-size unit, within the limit.
int32_t CellPixels(const OBJECT_TBL& row);

// The sheet whose frames are named "%d_%da" / "%d_%db" instead of by cell.
constexpr int kLetteredSheetSlot = 18;
// The sheet cells an object's picture is drawn from, by their names in its
// texture slot: the first frame and, for the animated kinds, the second
// (empty for a kind of one frame). The sheet position is snapped to the
// nearest whole cell, halves up.
struct ObjectFrameCells {
  static constexpr int kNameSize = 32;
  char first[kNameSize];
  char second[kNameSize];
};
ObjectFrameCells FrameCellsOf(const OBJECT_TBL& row);

// The attribute bit of an element number from data; numbers outside 0..31
// name no element and give no bit.
inline uint32_t AttributeBit(int32_t number) { return number >= 0 && number < 32 ? uint32_t{1} << number : 0u; }

// One record of the action-pattern table ("ActionPattern.dat").
struct ACTION_PATTERN {
  int32_t actionId;
  char name[32];
  int32_t type;  // 0-12
  int32_t p[9];
  int32_t flags;  // 1 finish the object first, 2 report 1 to the battle, 3 both
};
static_assert(sizeof(ACTION_PATTERN) == 80);
using ActionRecord = ACTION_PATTERN;

// The status keywords that action programs and equipment name by hash:
// indices 0-8 are modifiers of the status, 9 ("HP") heals.
constexpr int kStatKeywordCount = 10;
constexpr int kStatKeywordHeal = 9;
// The keyword index of a word, or -1.
int FindStatKeyword(const char* word);

// One row of the hero mode's item table.
struct tagCscvItemTable {
  int32_t id;  // the row index
  char name[32];
  int32_t kind;   // 36: 1, 9, 10 bag items; 2-7 head, body, foot, right hand, left hand, ride
  int32_t look;   // 40: graphic number; also the cure value of bag items
  int32_t price;  // 44
  int32_t maxHp;  // 48
  int32_t atk;
  int32_t def;
  int32_t weight;
  int32_t speed;
  int32_t hit;
  int32_t dodge;     // 72
  int32_t attribute; // 76: an attribute bit number
  int32_t hitSound;  // 80: a weapon's blow sound: 0 plain, 1 blunt, 2 sharp
  int32_t reserved84[2];
  int32_t flying;    // 92: a ride that flies when 1
  int32_t reserved96;
  int32_t value;     // 100: item value (a ride's tile mask; equipment effect id)
};
static_assert(sizeof(tagCscvItemTable) == 104);
using DoriItemRow = tagCscvItemTable;

// Item kinds of the hero's item table.
constexpr int kItemKindFirstEquip = 2;
constexpr int kItemKindRide = 7;
inline bool IsEquipKind(int32_t kind) { return kind >= kItemKindFirstEquip && kind <= kItemKindRide; }

// The character tables by the names the hero mode loads them under.
inline constexpr const char* kObjectTableFile = "DoriObjectTbl.dat";
inline constexpr const char* kActionPatternFile = "ActionPattern.dat";

// Load the table and check its records against the layout; a table of another
// record size is refused (one log line) and stays empty.
bool LoadObjectTable(CCscvTable* table);
bool LoadActionPatternTable(CCscvTable* table);

// The records of a loaded table as rows of that layout, with their count;
// null and 0 when the table is missing, empty or of another record size.
const OBJECT_TBL* ObjectRows(const CCscvTable* table, int32_t* outCount);
const ActionRecord* ActionRows(const CCscvTable* table, int32_t* outCount);
const DoriItemRow* ItemRows(const CCscvTable* table, int32_t* outCount);
// The first item row named exactly the text (read up to textSize bytes), of
// that kind when kind is 0 or more; a text longer than a name names nothing.
const DoriItemRow* ItemNamed(const CCscvTable* table, const char* text, size_t textSize, int32_t kind = -1);
// The object row with that id, or null (an id of -1 never matches).
// Row item of the hero item table; null for an index outside it or a table of another row size.
const DoriItemRow* ItemRowOf(const CCscvTable* table, int32_t item);
