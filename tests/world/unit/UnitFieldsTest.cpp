// The battle modes' named unit fields: written by the table writer, read back from the loaded records by their words.
#include "world/unit/UnitFields.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "runtime/data/CscvDictionary.h"
#include "tools/writers/ContainerWriter.h"
#include "tools/writers/UnitTableWriter.h"
#include "world/unit/CUnitTblReader.h"
#include "world/unit/UnitNameTables.h"

namespace {

using hgtools::UnitSpec;
using hgtools::UnitTableWriter;

// One row per battle mode, so the round-trip and uniqueness tests run the same checks over each
// field list. The name only labels failure messages. The names member is a function, called when
// the round-trip test needs that mode's tables for its reader.
struct ModeCase {
  const char* name;
  UnitTableMode mode;
  const UnitNameTables& (*names)();
};
const ModeCase kModes[] = {
    {"evil lord", UnitTableMode::kEvilLord, EvilLordUnitNames},
    {"knight", UnitTableMode::kKnight, KnightUnitNames},
    {"princess", UnitTableMode::kPrincess, PrincessUnitNames},
};

// A value that tells the words apart and survives the field's type.
double ValueFor(const UnitField& field) {
  // Each type gets its own band of values, so a field read from the wrong word or as the wrong
  // type gives a visibly different number.
  switch (field.type) {
    // A quarter is exact in binary, so word 28 gives 28.25 with no rounding, and a read that drops
    // the fraction fails.
    case UnitFieldType::kFloat: return field.word + 0.25;
    // Stays within a signed 16-bit half, yet is too big for one byte: word 11 gives 311.
    case UnitFieldType::kLow16: return 300 + field.word;
    case UnitFieldType::kInt: break;
  }
  return 1000 + field.word;
}

// Loading goes through the global dictionary, so tests that load a table use this fixture, whose
// destructor frees the dictionary before the next test. The plain TEST cases below load nothing
// and do without it.
class UnitFieldsTest : public ::testing::Test {
 protected:
  ~UnitFieldsTest() override { FreeCscvDictionary(); }

  // The first record of a table of the units, read with the mode's names.
  const UnitRecord& Load(const UnitNameTables& names, const std::vector<UnitSpec>& units) {
    // The units take the whole path: rows written to bytes, packed in a container, assigned to the
    // global dictionary, then loaded by a fresh reader. The name tables are set before Load so
    // that the rows are read with them. Each call replaces the dictionary contents and reader_, so
    // use a returned record only until the next call.
    UnitTableWriter table;
    for (const UnitSpec& unit : units) table.Add(unit);
    GlobalCscv().Assign(hgtools::ContainerWriter().Add("Units", "", table.Bytes()).Bytes());
    reader_ = std::make_unique<CUnitTblReader>();
    reader_->SetNameTables(names);
    EXPECT_TRUE(reader_->Load("Units.dat"));
    return *reader_->GetRecord(0);
  }

  std::unique_ptr<CUnitTblReader> reader_;
};

TEST_F(UnitFieldsTest, EveryNamedFieldComesBackAsWritten) {
  for (const ModeCase& m : kModes) {
    UnitSpec unit{.id = 5, .name = "Unit"};
    // Fills every field of the mode in a single row, so a write that spills into a neighbouring
    // word spoils that field's value too.
    for (const UnitField& field : UnitFieldsOf(m.mode)) unit.named.push_back({field, ValueFor(field)});
    const UnitRecord& record = Load(m.names(), {unit});
    for (const UnitField& field : UnitFieldsOf(m.mode)) {
      SCOPED_TRACE(std::string(m.name) + ": " + std::string(field.name));
      // Floats are compared with gtest's tolerance of a few units in the last place, integers
      // exactly.
      if (field.type == UnitFieldType::kFloat) {
        EXPECT_FLOAT_EQ(UnitFloat(record, field), static_cast<float>(ValueFor(field)));
      } else {
        EXPECT_EQ(UnitInt(record, field), static_cast<int32_t>(ValueFor(field)));
      }
    }
  }
}

// The round trip alone would pass if writer and reader shared a wrong position; this test ties the
// names to concrete members of the record.
TEST_F(UnitFieldsTest, TheFieldsLandOnTheRecordsOwnMembers) {
  using namespace evillordunit;
  const UnitRecord& lord = Load(EvilLordUnitNames(), {{.id = 1,
                                                       .named = {{kAttack, 12},
                                                                 {kSpeed, 1.5},
                                                                 {kSearchRadius, 80.9},  // a float in the row, truncated
                                                                 {kChildUnitId, 260},
                                                                 {kSpawnOffsetX, -4.5},
                                                                 {kStartHeight, 30},
                                                                 {kSuccessorUnitId, -1},
                                                                 {kWanderHigh, 8},
                                                                 {kSpawnInterval, 90},
                                                                 {kTriggerValue, -1},
                                                                 {kDropValue, 1234}}}});
  EXPECT_EQ(lord.actorParams.stat1, 12);
  EXPECT_EQ(lord.actorParams.stat3, 1.5f);
  EXPECT_EQ(lord.actorParams.stat5, 80);
  EXPECT_EQ(lord.linkedUnitId, 260);
  EXPECT_EQ(lord.param8, -4.5f);
  EXPECT_EQ(lord.height, 30.0f);
  EXPECT_EQ(lord.subUnits[0], -1);
  EXPECT_EQ(lord.subUnits[3], 8);
  EXPECT_EQ(lord.subUnits[5], 90);
  // The word holds the bits of -1.0f, 0xBF800000. UnitInt must convert that number to -1; handing
  // back the raw bits would give -1082130432.
  EXPECT_EQ(UnitFloat(lord, kTriggerValue), -1.0f) << "kept as float bits in an integer word";
  EXPECT_EQ(UnitInt(lord, kTriggerValue), -1);
  EXPECT_EQ(UnitInt(lord, kDropValue), 1234);
  EXPECT_EQ(UnitInt(lord, kSearchRadius), 80);

  using namespace princessunit;
  // This second Load replaces the reader behind lord, so the evil lord checks have to be finished
  // by now.
  const UnitRecord& enemy = Load(PrincessUnitNames(), {{.id = 2,
                                                         .named = {{kShotUnitId, 0x1FFFF},  // the low half: -1
                                                                   {kRemainsUnitId, 276},
                                                                   {kMoveDirection, 9000},
                                                                   {kNoticeRange, 160},
                                                                   {kReward, 2.75}}}});
  EXPECT_EQ(enemy.kind, 0x1FFFF) << "the raw kind without a flag table";
  // 0x1FFFF keeps 0xFFFF in its low 16 bits, which is -1 as a signed half, while kind above still
  // holds the whole number.
  EXPECT_EQ(UnitInt(enemy, kShotUnitId), -1);
  EXPECT_EQ(UnitFloat(enemy, kRemainsUnitId), 276.0f);
  // The same member that held the evil lord's search radius: a word's meaning depends on the mode,
  // so a field constant belongs with records of its own mode.
  EXPECT_EQ(enemy.actorParams.stat5, 9000);
  EXPECT_EQ(UnitFloat(enemy, kNoticeRange), 160.0f);
  EXPECT_EQ(UnitFloat(enemy, kReward), 2.75f);
  // Conversion to an integer truncates: 2.75 gives 2, where rounding would give 3.
  EXPECT_EQ(UnitInt(enemy, kReward), 2);
}

TEST(UnitFieldTables, OnlyTheFieldsPlayChangesAreWrittenIntoARecord) {
  UnitRecord unit;
  EXPECT_TRUE(SetUnitRecordInt(unit, knightunit::kWaitFrames, -1));
  EXPECT_EQ(UnitInt(unit, knightunit::kWaitFrames), -1);
  EXPECT_TRUE(SetUnitRecordInt(unit, knightunit::kSuccessorUnitId, 305));
  EXPECT_EQ(UnitInt(unit, knightunit::kSuccessorUnitId), 305);
  // Fields outside the words play changes, and float fields, are refused untouched.
  EXPECT_FALSE(SetUnitRecordInt(unit, knightunit::kMaxHp, 9));
  // A float field: storing the integer 9 here would leave bits that read back as a tiny fraction.
  EXPECT_FALSE(SetUnitRecordInt(unit, knightunit::kTriggerValue, 9));
  EXPECT_FALSE(SetUnitRecordInt(unit, princessunit::kStandTime, 9));
  // The refused calls must leave no trace, so both words still hold the zeros of a new record.
  EXPECT_EQ(unit.maxHp, 0);
  EXPECT_EQ(UnitRecordWord(unit, knightunit::kTriggerValue.word), 0u);
}

TEST(UnitFieldTables, ThePrincessFieldsSitOnTheirWords) {
  // The words the princess enemy set reads, counted from 0.
  const std::vector<std::pair<std::string, int>> expected = {
      {"shot unit id", 11},     {"burst size", 13},      {"burst interval", 14},  {"knock-back strength", 16},
      {"knight allowance per update", 17}, {"hit points", 18}, {"warning level", 19}, {"reversal period", 20},
      {"speed", 21},            {"gold dropped", 22},    {"move direction", 23},  {"spin rotation", 24},
      {"AI kind", 25},          {"attack kind", 27},     {"notice range", 28},    {"inner radius", 29},
      {"remains unit id", 33},  {"reload maximum", 40},  {"reload minimum", 41},  {"extra drop id", 42},
      {"visible minimum", 43},  {"visible maximum", 44}, {"hide length", 45},     {"move time", 46},
      {"stand time", 47},       {"homing rate", 54},     {"reward", 56}};
  std::vector<std::pair<std::string, int>> actual;
  for (const UnitField& field : UnitFieldsOf(UnitTableMode::kPrincess)) actual.emplace_back(field.name, field.word);
  // Comparing whole vectors pins order and completeness as well as positions: an added, dropped or
  // moved field fails here. Words 12, 15 and 26 are among the gaps, and the last test shows that
  // such text words refuse numbers.
  EXPECT_EQ(actual, expected);
}

TEST(UnitFieldTables, NamesAreUniquePerModeAndFoundByName) {
  for (const ModeCase& m : kModes) {
    std::set<std::string_view> names;
    std::set<int> words;
    for (const UnitField& field : UnitFieldsOf(m.mode)) {
      // insert reports false in second when the value was already there, which exposes a
      // duplicate. A repeated name would hide a field from lookup by name; a repeated word would
      // let two fields overwrite each other.
      EXPECT_TRUE(names.insert(field.name).second) << m.name << ": " << field.name;
      EXPECT_TRUE(words.insert(field.word).second) << m.name << ": word " << field.word;
      ASSERT_NE(FindUnitWordCell(field.word), nullptr) << "every named word is a number the row holds";
      const auto found = FindUnitField(m.mode, field.name);
      // ASSERT rather than EXPECT, because the next line dereferences the result.
      ASSERT_TRUE(found.has_value());
      EXPECT_EQ(found->word, field.word);
    }
    EXPECT_FALSE(FindUnitField(m.mode, "no such field").has_value());
  }
  EXPECT_EQ(UnitFieldsOf(UnitTableMode::kKnight).size() + 2, UnitFieldsOf(UnitTableMode::kEvilLord).size());
  EXPECT_FALSE(FindUnitField(UnitTableMode::kKnight, "drop value").has_value());
  // Words made from texts cannot be written as numbers.
  UNIT_TBL row{};
  // The -1 is no word at all: it checks that an index out of range is refused for writing and
  // reads as 0.
  for (int word : {0, 2, 12, 15, 26, 48, 55, 58, 59, 60, -1}) {
    // The field is made up on the spot as a plain integer, so the refusal must come from the word
    // and not from the type.
    EXPECT_FALSE(SetUnitRowField(row, {"text word", word, UnitFieldType::kInt}, 1.0)) << word;
    EXPECT_EQ(UnitRecordWord(UnitRecord{}, word), word == 55 ? 0xBF800000u : 0u) << word;  // link -1.0f
  }
}

}  // namespace
