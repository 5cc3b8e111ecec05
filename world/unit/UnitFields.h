// The battle modes' named unit fields: which 32-bit word of a unit record each one is, and how it reads.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

struct UnitRecord;
struct UNIT_TBL;

// A unit record seen as 60 32-bit words, counted from 0 (index 0, id 1, name
// 2-9, category 10, kind 11, hit mask 12, ...). The modes give the generic
// words of a row their own meanings; each mode reads them through its table
// below, and the table writer sets them through the same tables.
enum class UnitFieldType : uint8_t {
  kInt,    // the word as a signed 32-bit integer
  kFloat,  // the word's bits as a float
  kLow16,  // the word's low half as a signed 16-bit integer
};

struct UnitField {
  std::string_view name;
  int word;
  UnitFieldType type;
};


// One word of the record that a row fills from a number (not from a text):
// where it sits in the row and whether the row keeps it as a float.
struct UnitWordCell {
  int word;
  size_t rowOffset;
  bool rowFloat;
};
// The cell of a word, or null for the words made from texts or by the reader
// (index, name, hit, target and terrain masks, box, link, extra, children).
const UnitWordCell* FindUnitWordCell(int word);

// The word's 32 bits as the record holds them; 0 for words that are no number
// (name, extra, children) or outside 0-59.
uint32_t UnitRecordWord(const UnitRecord& unit, int word);

// A named field read by its type: an integer field as an integer, a float
// field truncated toward zero.
int32_t UnitInt(const UnitRecord& unit, const UnitField& field);
// A named field read by its type: a float field as it is, an integer one converted.
float UnitFloat(const UnitRecord& unit, const UnitField& field);
// Writes an integer field that the battles change during play (words 42-47:
// successor, wander modes, wait frames, spawn interval); false, and nothing
// written, for any other field.
bool SetUnitRecordInt(UnitRecord& unit, const UnitField& field, int32_t value);

// Writes a named field into a row as the reader will read it back: an integer
// or 16-bit field as an integer, a float field as its bits (or, where the row
// keeps the word as a float, as that float). False for a field whose word the
// row fills from a text.
bool SetUnitRowField(UNIT_TBL& row, const UnitField& field, double value);

// The evil-lord battle's fields ("UnitTbl.dat").
namespace evillordunit {
inline constexpr UnitField kAttackType{"attack type", 13, UnitFieldType::kInt};
inline constexpr UnitField kBodyType{"body type", 14, UnitFieldType::kInt};
inline constexpr UnitField kTargetValue{"target value", 16, UnitFieldType::kInt};
inline constexpr UnitField kTargetOrder{"target order", 17, UnitFieldType::kInt};
inline constexpr UnitField kMaxHp{"max HP", 18, UnitFieldType::kInt};
inline constexpr UnitField kAttack{"attack", 19, UnitFieldType::kInt};
inline constexpr UnitField kDefence{"defence", 20, UnitFieldType::kInt};
inline constexpr UnitField kSpeed{"speed", 21, UnitFieldType::kFloat};
inline constexpr UnitField kKnockBackResistance{"knock-back resistance", 22, UnitFieldType::kInt};
inline constexpr UnitField kSearchRadius{"search radius", 23, UnitFieldType::kInt};
inline constexpr UnitField kAttackRadius{"attack radius", 24, UnitFieldType::kInt};
inline constexpr UnitField kChildUnitId{"child unit id", 25, UnitFieldType::kInt};
inline constexpr UnitField kAttackKind{"attack kind", 27, UnitFieldType::kInt};
inline constexpr UnitField kTexture{"texture index", 30, UnitFieldType::kInt};
inline constexpr UnitField kSpawnOffsetX{"spawn offset x", 31, UnitFieldType::kFloat};
inline constexpr UnitField kSpawnOffsetY{"spawn offset y", 32, UnitFieldType::kFloat};
inline constexpr UnitField kStartHeight{"start height", 33, UnitFieldType::kFloat};
inline constexpr UnitField kSheetU{"cell position u", 34, UnitFieldType::kInt};
inline constexpr UnitField kSheetV{"cell position v", 35, UnitFieldType::kInt};
inline constexpr UnitField kCellSize{"cell size", 36, UnitFieldType::kInt};
inline constexpr UnitField kAnimMode{"animation mode", 38, UnitFieldType::kInt};
inline constexpr UnitField kSuccessorUnitId{"successor unit id", 42, UnitFieldType::kInt};
inline constexpr UnitField kWanderLow{"wander mode low", 43, UnitFieldType::kInt};
inline constexpr UnitField kWanderMiddle{"wander mode middle", 44, UnitFieldType::kInt};
inline constexpr UnitField kWanderHigh{"wander mode high", 45, UnitFieldType::kInt};
inline constexpr UnitField kWaitFrames{"wait frames", 46, UnitFieldType::kInt};
inline constexpr UnitField kSpawnInterval{"spawn interval", 47, UnitFieldType::kInt};
inline constexpr UnitField kTriggerValue{"trigger value", 54, UnitFieldType::kFloat};
inline constexpr UnitField kDropValue{"drop value", 56, UnitFieldType::kFloat};
inline constexpr UnitField kOrbitRadius{"orbit radius", 57, UnitFieldType::kFloat};
}  // namespace evillordunit

// The knight battle's fields ("KnightUnitTbl.dat"): the evil lord's layout
// without the drop value and the orbit radius.
namespace knightunit {
using evillordunit::kAnimMode;
using evillordunit::kAttack;
using evillordunit::kAttackKind;
using evillordunit::kAttackRadius;
using evillordunit::kAttackType;
using evillordunit::kBodyType;
using evillordunit::kCellSize;
using evillordunit::kChildUnitId;
using evillordunit::kDefence;
using evillordunit::kKnockBackResistance;
using evillordunit::kMaxHp;
using evillordunit::kSearchRadius;
using evillordunit::kSheetU;
using evillordunit::kSheetV;
using evillordunit::kSpawnInterval;
using evillordunit::kSpawnOffsetX;
using evillordunit::kSpawnOffsetY;
using evillordunit::kSpeed;
using evillordunit::kStartHeight;
using evillordunit::kSuccessorUnitId;
using evillordunit::kTargetOrder;
using evillordunit::kTargetValue;
using evillordunit::kTexture;
using evillordunit::kTriggerValue;
using evillordunit::kWaitFrames;
using evillordunit::kWanderHigh;
using evillordunit::kWanderLow;
using evillordunit::kWanderMiddle;
}  // namespace knightunit

// The princess battle's fields ("princessUnitTbl.dat"), as its enemy set reads them.
namespace princessunit {
inline constexpr UnitField kShotUnitId{"shot unit id", 11, UnitFieldType::kLow16};
inline constexpr UnitField kBurstSize{"burst size", 13, UnitFieldType::kLow16};
inline constexpr UnitField kBurstInterval{"burst interval", 14, UnitFieldType::kLow16};
inline constexpr UnitField kKnockBackStrength{"knock-back strength", 16, UnitFieldType::kLow16};
inline constexpr UnitField kKnightAllowance{"knight allowance per update", 17, UnitFieldType::kLow16};
inline constexpr UnitField kHitPoints{"hit points", 18, UnitFieldType::kLow16};
inline constexpr UnitField kWarningLevel{"warning level", 19, UnitFieldType::kInt};
inline constexpr UnitField kReversalPeriod{"reversal period", 20, UnitFieldType::kLow16};
inline constexpr UnitField kSpeed{"speed", 21, UnitFieldType::kFloat};
inline constexpr UnitField kGoldDropped{"gold dropped", 22, UnitFieldType::kLow16};
inline constexpr UnitField kMoveDirection{"move direction", 23, UnitFieldType::kInt};
inline constexpr UnitField kSpinRotation{"spin rotation", 24, UnitFieldType::kInt};
inline constexpr UnitField kAiKind{"AI kind", 25, UnitFieldType::kInt};
inline constexpr UnitField kAttackKind{"attack kind", 27, UnitFieldType::kInt};
inline constexpr UnitField kNoticeRange{"notice range", 28, UnitFieldType::kInt};
inline constexpr UnitField kInnerRadius{"inner radius", 29, UnitFieldType::kInt};
inline constexpr UnitField kRemainsUnitId{"remains unit id", 33, UnitFieldType::kFloat};
inline constexpr UnitField kReloadMaximum{"reload maximum", 40, UnitFieldType::kLow16};
inline constexpr UnitField kReloadMinimum{"reload minimum", 41, UnitFieldType::kLow16};
inline constexpr UnitField kExtraDropId{"extra drop id", 42, UnitFieldType::kLow16};
inline constexpr UnitField kVisibleMinimum{"visible minimum", 43, UnitFieldType::kLow16};
inline constexpr UnitField kVisibleMaximum{"visible maximum", 44, UnitFieldType::kLow16};
inline constexpr UnitField kHideLength{"hide length", 45, UnitFieldType::kLow16};
inline constexpr UnitField kMoveTime{"move time", 46, UnitFieldType::kLow16};
inline constexpr UnitField kStandTime{"stand time", 47, UnitFieldType::kLow16};
inline constexpr UnitField kHomingRate{"homing rate", 54, UnitFieldType::kFloat};
inline constexpr UnitField kReward{"reward", 56, UnitFieldType::kFloat};
}  // namespace princessunit

enum class UnitTableMode { kEvilLord, kKnight, kPrincess };
// Every named field of a mode, in word order.
std::span<const UnitField> UnitFieldsOf(UnitTableMode mode);
// A mode's field by its name, or none.
std::optional<UnitField> FindUnitField(UnitTableMode mode, std::string_view name);
