// The unit record's words, where a row keeps each, and the modes' named fields on them.
#include "world/unit/UnitFields.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

#include "world/unit/CUnitTblReader.h"

namespace {

using F = UnitFieldType;

// Words a row fills from a number, in word order. Words 23 and 24 are floats
// in the row that the reader truncates; the others keep their kind.
constexpr UnitWordCell kCells[] = {
    {11, offsetof(UNIT_TBL, kind), false},          {13, offsetof(UNIT_TBL, param1), false},
    {14, offsetof(UNIT_TBL, param2), false},        {16, offsetof(UNIT_TBL, param3), false},
    {17, offsetof(UNIT_TBL, param4), false},        {18, offsetof(UNIT_TBL, maxHp), false},
    {19, offsetof(UNIT_TBL, actorParam1), false},   {20, offsetof(UNIT_TBL, actorParam2), false},
    {21, offsetof(UNIT_TBL, actorParam3), true},    {22, offsetof(UNIT_TBL, actorParam4), false},
    {23, offsetof(UNIT_TBL, actorParam5), true},    {24, offsetof(UNIT_TBL, actorParam6), true},
    {25, offsetof(UNIT_TBL, linkedUnitId), false},  {27, offsetof(UNIT_TBL, param5), false},
    {28, offsetof(UNIT_TBL, param6), false},        {29, offsetof(UNIT_TBL, param7), false},
    {30, offsetof(UNIT_TBL, texture), false},       {31, offsetof(UNIT_TBL, param8), true},
    {32, offsetof(UNIT_TBL, param9), true},         {33, offsetof(UNIT_TBL, height), true},
    {34, offsetof(UNIT_TBL, sheetU), false},        {35, offsetof(UNIT_TBL, sheetV), false},
    {36, offsetof(UNIT_TBL, cellSize), false},      {37, offsetof(UNIT_TBL, shadow), false},
    {38, offsetof(UNIT_TBL, animMode), false},      {39, offsetof(UNIT_TBL, frameCount), false},
    {40, offsetof(UNIT_TBL, noDirection), false},   {41, offsetof(UNIT_TBL, param10), false},
    {42, offsetof(UNIT_TBL, subUnits) + 0, false},  {43, offsetof(UNIT_TBL, subUnits) + 4, false},
    {44, offsetof(UNIT_TBL, subUnits) + 8, false},  {45, offsetof(UNIT_TBL, subUnits) + 12, false},
    {46, offsetof(UNIT_TBL, subUnits) + 16, false}, {47, offsetof(UNIT_TBL, subUnits) + 20, false},
    {54, offsetof(UNIT_TBL, param11), false},       {56, offsetof(UNIT_TBL, param12), false},
    {57, offsetof(UNIT_TBL, param13), false},
};

// Unsigned conversion wraps modulo 2^32, so a negative value keeps its two's complement bits: -1
// becomes 0xFFFFFFFF, and UnitInt casts it back to -1.
uint32_t Bits(int32_t value) { return static_cast<uint32_t>(value); }
// Copies the float's pattern instead of converting its value: 1.0f gives 0x3F800000, not 1.
// Overload choice follows the argument's type, so a record member that changes between int and
// float also changes what its word holds.
uint32_t Bits(float value) { return std::bit_cast<uint32_t>(value); }

// A double to a 32-bit integer, truncated toward zero and kept in range (NaN gives 0).
int32_t ToInt(double value) {
  // NaN is the one value that differs from itself. It has to be caught first, because both range
  // tests below are false for it and the final cast would then be undefined.
  if (!(value == value)) return 0;
  // Casting an out-of-range double to int32_t is undefined, so both ends clamp before the cast:
  // 3e9 gives 2147483647. Both limits are exact as doubles, so the comparisons lose nothing.
  if (value >= static_cast<double>(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
  if (value <= static_cast<double>(std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(value);
}

// A float to a 32-bit integer the same way.
int32_t ToInt(float value) { return ToInt(static_cast<double>(value)); }

// The order matters beyond word order: the knight's span below is a prefix of this array. Of the
// 30 entries it takes the first 28, ending at kTriggerValue, so the two fields the knight lacks
// must stay last, and a field added before them joins both modes.
constexpr UnitField kEvilLordFields[] = {
    evillordunit::kAttackType,    evillordunit::kBodyType,      evillordunit::kTargetValue,
    evillordunit::kTargetOrder,   evillordunit::kMaxHp,         evillordunit::kAttack,
    evillordunit::kDefence,       evillordunit::kSpeed,         evillordunit::kKnockBackResistance,
    evillordunit::kSearchRadius,  evillordunit::kAttackRadius,  evillordunit::kChildUnitId,
    evillordunit::kAttackKind,    evillordunit::kTexture,       evillordunit::kSpawnOffsetX,
    evillordunit::kSpawnOffsetY,  evillordunit::kStartHeight,   evillordunit::kSheetU,
    evillordunit::kSheetV,        evillordunit::kCellSize,      evillordunit::kAnimMode,
    evillordunit::kSuccessorUnitId, evillordunit::kWanderLow,   evillordunit::kWanderMiddle,
    evillordunit::kWanderHigh,    evillordunit::kWaitFrames,    evillordunit::kSpawnInterval,
    evillordunit::kTriggerValue,  evillordunit::kDropValue,     evillordunit::kOrbitRadius,
};
// The evil lord's without its last two.
constexpr std::span<const UnitField> kKnightFields{kEvilLordFields, std::size(kEvilLordFields) - 2};

// Kept apart from the evil lord's list because the same word can have another name and type here:
// word 42 is a 16-bit "extra drop id", while there it is the full integer "successor unit id".
constexpr UnitField kPrincessFields[] = {
    princessunit::kShotUnitId,      princessunit::kBurstSize,       princessunit::kBurstInterval,
    princessunit::kKnockBackStrength, princessunit::kKnightAllowance, princessunit::kHitPoints,
    princessunit::kWarningLevel,    princessunit::kReversalPeriod,  princessunit::kSpeed,
    princessunit::kGoldDropped,     princessunit::kMoveDirection,   princessunit::kSpinRotation,
    princessunit::kAiKind,          princessunit::kAttackKind,      princessunit::kNoticeRange,
    princessunit::kInnerRadius,     princessunit::kRemainsUnitId,   princessunit::kReloadMaximum,
    princessunit::kReloadMinimum,   princessunit::kExtraDropId,     princessunit::kVisibleMinimum,
    princessunit::kVisibleMaximum,  princessunit::kHideLength,      princessunit::kMoveTime,
    princessunit::kStandTime,       princessunit::kHomingRate,      princessunit::kReward,
};

}  // namespace

// Scans the table for an exact word number. The pointer refers to the constant table, so it stays
// valid and must not be freed. The id (word 1) and category (word 10) have no cell either and give
// null.
const UnitWordCell* FindUnitWordCell(int word) {
  for (const UnitWordCell& cell : kCells) {
    if (cell.word == word) return &cell;
  }
  return nullptr;
}

// Names each member by word number instead of reading the record as raw memory, so the numbering
// here doesn't depend on how UnitRecord is laid out. These numbers must agree with kCells and the
// field constants.
uint32_t UnitRecordWord(const UnitRecord& unit, int word) {
  switch (word) {
    case 0: return Bits(unit.index);
    case 1: return Bits(unit.id);
    case 10: return Bits(unit.category);
    case 11: return Bits(unit.kind);
    case 12: return Bits(unit.hitMask);
    case 13: return Bits(unit.param1);
    case 14: return Bits(unit.param2);
    case 15: return Bits(unit.secondMask);
    case 16: return Bits(unit.param3);
    case 17: return Bits(unit.param4);
    case 18: return Bits(unit.maxHp);
    case 19: return Bits(unit.actorParams.stat1);
    case 20: return Bits(unit.actorParams.stat2);
    case 21: return Bits(unit.actorParams.stat3);
    case 22: return Bits(unit.actorParams.stat4);
    case 23: return Bits(unit.actorParams.stat5);
    case 24: return Bits(unit.actorParams.stat6);
    case 25: return Bits(unit.linkedUnitId);
    case 26: return Bits(unit.terrainMask);
    case 27: return Bits(unit.param5);
    case 28: return Bits(unit.param6);
    case 29: return Bits(unit.param7);
    case 30: return Bits(unit.texture);
    case 31: return Bits(unit.param8);
    case 32: return Bits(unit.param9);
    case 33: return Bits(unit.height);
    case 34: return Bits(unit.sheetU);
    case 35: return Bits(unit.sheetV);
    case 36: return Bits(unit.cellSize);
    case 37: return Bits(unit.shadow);
    case 38: return Bits(unit.animMode);
    case 39: return Bits(unit.frameCount);
    case 40: return Bits(unit.noDirection);
    case 41: return Bits(unit.param10);
    // Six consecutive words share one array: word 45 reads subUnits[3]. SetUnitRecordInt uses the
    // same base of 42, so a value written there is read back here.
    case 42: case 43: case 44: case 45: case 46: case 47: return Bits(unit.subUnits[word - 42]);
    case 48: return Bits(unit.box.left);
    case 49: return Bits(unit.box.top);
    case 50: return Bits(unit.box.right);
    case 51: return Bits(unit.box.bottom);
    case 52: return Bits(unit.box.low);
    case 53: return Bits(unit.box.high);
    case 54: return Bits(unit.param11);
    case 55: return Bits(unit.link);
    case 56: return Bits(unit.param12);
    case 57: return Bits(unit.param13);
    // Zero is also a legal stored value, so a caller can't tell a missing word from a word that
    // holds 0.
    default: return 0;
  }
}

int32_t UnitInt(const UnitRecord& unit, const UnitField& field) {
  const uint32_t bits = UnitRecordWord(unit, field.word);
  switch (field.type) {
    // The word holds a float's pattern, so it is reinterpreted before truncation: 0xC0200000 is
    // -2.5f and gives -2.
    case F::kFloat: return ToInt(std::bit_cast<float>(bits));
    // The upper half is dropped and bit 15 becomes the sign: 0x0001FFFF gives -1, and 40000 reads
    // as -25536.
    case F::kLow16: return static_cast<int16_t>(bits & 0xFFFFu);
    case F::kInt: break;
  }
  return static_cast<int32_t>(bits);
}

// Integer and 16-bit fields go through UnitInt, so the sign extension is the same in both readers.
// Integers beyond 2^24 may be rounded: 16777217 becomes 16777216.
float UnitFloat(const UnitRecord& unit, const UnitField& field) {
  if (field.type == F::kFloat) return std::bit_cast<float>(UnitRecordWord(unit, field.word));
  return static_cast<float>(UnitInt(unit, field));
}

bool SetUnitRecordInt(UnitRecord& unit, const UnitField& field, int32_t value) {
  constexpr int kFirstPlayWord = 42;
  constexpr int kLastPlayWord = 47;
  // The type test comes on top of the word range. The princess's fields on words 42-47 are kLow16,
  // so they are refused here even though their words are in range.
  if (field.type != F::kInt || field.word < kFirstPlayWord || field.word > kLastPlayWord) return false;
  unit.subUnits[field.word - kFirstPlayWord] = value;
  return true;
}

// Changes the table row, not a loaded UnitRecord. The value arrives as a double, which holds every
// int32_t exactly, and is then encoded by the row's storage first and the field's type second.
bool SetUnitRowField(UNIT_TBL& row, const UnitField& field, double value) {
  const UnitWordCell* cell = FindUnitWordCell(field.word);
  if (cell == nullptr) return false;
  uint32_t bits = 0;
  // The row's own storage outranks the field's type. "search radius" is an integer field, but word
  // 23 is a float in the row: 120 must be stored as 120.0f, since the integer's bits would read as
  // a tiny float and truncate to 0.
  if (cell->rowFloat) {
    // The row keeps a float here: the reader turns it into the record's word.
    bits = Bits(static_cast<float>(value));
  } else if (field.type == F::kFloat) {
    // The row slot is an integer here, but the field is a float, so the slot carries the pattern:
    // "trigger value" 1.5 is stored as 0x3FC00000, and rounding it to an integer would lose the
    // fraction.
    bits = Bits(static_cast<float>(value));
  } else {
    // A 16-bit field is written as a whole word without a range check. UnitInt keeps only the low
    // half, so 70000 would come back as 4464.
    bits = Bits(ToInt(value));
  }
  // The offset counts bytes, hence the byte pointer. Copying four bytes puts the pattern into an
  // int or float member alike, without a typed access through the wrong type.
  std::memcpy(reinterpret_cast<uint8_t*>(&row) + cell->rowOffset, &bits, sizeof bits);
  return true;
}

std::span<const UnitField> UnitFieldsOf(UnitTableMode mode) {
  switch (mode) {
    case UnitTableMode::kEvilLord: return kEvilLordFields;
    case UnitTableMode::kKnight: return kKnightFields;
    case UnitTableMode::kPrincess: return kPrincessFields;
  }
  // Reached only by a value outside the enumerators; the empty span makes FindUnitField return
  // nothing.
  return {};
}

// Matching is exact, including case and spaces, and limited to the mode's own list: "drop value"
// is found for the evil lord but not for the knight. The result is a copy of the constant.
std::optional<UnitField> FindUnitField(UnitTableMode mode, std::string_view name) {
  for (const UnitField& field : UnitFieldsOf(mode)) {
    if (field.name == name) return field;
  }
  return std::nullopt;
}
