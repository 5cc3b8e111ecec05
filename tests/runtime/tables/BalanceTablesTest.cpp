// Balance tables: rows and columns by index, rows by exact name, and the hard variants.
#include "runtime/tables/BalanceTables.h"

#include "tests/runtime/tables/TablesTestSupport.h"

namespace {

using tablestest::DataFolderTest;
using tablestest::TableOf;
using tablestest::Text;

// Looks up balance values in small tables written to a scratch folder. There are two row layouts:
// hero rows with a name and four values, and mode rows with a name and eight. SetUp adds a normal
// and a hard file for each of three tables, and Reload fills the fixture's tables from one set or
// the other by its last argument. The lookups then go by row and column, by exact name, or by a
// distance from a named row, and anything out of range gives 0 or null.
tagCscvBallance BalanceRow(const std::string& name, float a, float b = 0, float c = 0, float d = 0) {
  tagCscvBallance row{};
  Text(row.name, name);
  row.value[0] = a;
  row.value[1] = b;
  row.value[2] = c;
  row.value[3] = d;
  return row;
}

struct ModeRow {
  char name[32];
  float values[8];
};
// 32 bytes of name and 8 floats of 4 bytes make 64. If the sizes differed, the tables built from
// this struct would not have the row size the loader checks for.
static_assert(sizeof(ModeRow) == kModeBalanceRowSize);

ModeRow Mode(const std::string& name, float first) {
  ModeRow row{};
  Text(row.name, name);
  row.values[0] = first;
  return row;
}

class BalanceTablesTest : public DataFolderTest {
 protected:
  void SetUp() override {
    AddTable("doriBallance.dat",
             TableOf<tagCscvBallance>({BalanceRow("Version", 1, 2, 3, 4), BalanceRow("CureMoneyRatio", 0.5f)}));
    // The hard values are ten times the normal ones, so one value is enough to tell which file was
    // read.
    AddTable("doriBallance_hard.dat", TableOf<tagCscvBallance>({BalanceRow("Version", 10, 20, 30, 40)}));
    AddTable("SatanBallance.dat", TableOf<ModeRow>({Mode("Summon", 1), Mode("Fort", 2)}));
    AddTable("SatanBallanceHard.dat", TableOf<ModeRow>({Mode("Summon", 5)}));
    AddTable("KnightBallance.dat", TableOf<ModeRow>({Mode("GUTS_BALANCE", 3)}));
    AddTable("KnightBallanceHard.dat", TableOf<ModeRow>({Mode("GUTS_BALANCE", 6)}));
    AddTable("commonAnimTbl.dat", hgtools::TableWriter(kAnimationRowSize).Add(std::vector<uint8_t>(72)).Bytes());
    LoadTables();
  }

  static float First(const CCscvTable& table, const char* name) {
    const uint8_t* row = BalanceTables::FindByName(&table, name);
    // -1 marks a row that wasn't found; the values these tests look up are positive, so the two
    // can't be confused.
    return row == nullptr ? -1.0f : reinterpret_cast<const ModeRow*>(row)->values[0];
  }

  CCscvTable hero_, satan_, knight_;
};

TEST_F(BalanceTablesTest, ColumnsOfHeroRowsAndTheirBounds) {
  BalanceTables::Reload(&hero_, &satan_, &knight_, false);
  for (int column = 1; column <= 4; ++column) {
    // Columns count from 1: column 1 reads value[0]. The Version row holds 1, 2, 3, 4, so each
    // column number equals its value.
    EXPECT_EQ(BalanceTables::BallanceValue(&hero_, 0, column), static_cast<float>(column));
  }
  // The normal hero table has two rows, so row 2 is the first one past its end.
  EXPECT_EQ(BalanceTables::BallanceValue(&hero_, 2, 1), 0.0f);
  EXPECT_EQ(BalanceTables::BallanceValue(&hero_, -1, 1), 0.0f);
  EXPECT_EQ(BalanceTables::BallanceValue(&hero_, 0, 5), 0.0f);
  EXPECT_EQ(BalanceTables::BallanceValue(nullptr, 0, 1), 0.0f);
  EXPECT_EQ(BalanceTables::BallanceRow(&hero_, 2), nullptr);
  EXPECT_STREQ(BalanceTables::BallanceRow(&hero_, 1)->name, "CureMoneyRatio");
}

TEST_F(BalanceTablesTest, RowsByExactName) {
  BalanceTables::Reload(&hero_, &satan_, &knight_, false);
  EXPECT_EQ(First(satan_, "Fort"), 2.0f);
  EXPECT_EQ(First(satan_, "fort"), -1.0f);
  // The start of a name is not enough: "For" must not find "Fort".
  EXPECT_EQ(First(satan_, "For"), -1.0f);
  EXPECT_EQ(First(knight_, "GUTS_BALANCE"), 3.0f);
  EXPECT_EQ(BalanceTables::FindByName(nullptr, "Fort"), nullptr);
  // The search returns the address of the row inside the table, not of a copy, so the pointer is
  // good only as long as the table keeps its data.
  EXPECT_EQ(BalanceTables::FindByName(&hero_, "CureMoneyRatio"), hero_.GetData(1));
}

TEST_F(BalanceTablesTest, ModeRowValuesAndTheRowsAfterANamedOne) {
  BalanceTables::Reload(&hero_, &satan_, &knight_, false);
  const uint8_t* summon = BalanceTables::FindModeRowAfter(&satan_, "Summon", 0);
  EXPECT_EQ(summon, satan_.GetData(0));
  // The last argument is a distance in rows: Summon is row 0, and one further is row 1, Fort.
  EXPECT_EQ(BalanceTables::FindModeRowAfter(&satan_, "Summon", 1), satan_.GetData(1));
  EXPECT_EQ(BalanceTables::ModeRowValue(BalanceTables::FindModeRowAfter(&satan_, "Summon", 1), 0), 2.0f);
  // Past the table's end, before the row, a missing name, a table of other rows, none at all.
  EXPECT_EQ(BalanceTables::FindModeRowAfter(&satan_, "Summon", 2), nullptr);
  EXPECT_EQ(BalanceTables::FindModeRowAfter(&satan_, "Fort", 1), nullptr);
  // Summon does stand one row before Fort, but a negative distance is refused even where such a
  // row exists.
  EXPECT_EQ(BalanceTables::FindModeRowAfter(&satan_, "Fort", -1), nullptr);
  EXPECT_EQ(BalanceTables::FindModeRowAfter(&satan_, "Gate", 0), nullptr);
  // The name is in the hero table, but its rows have another size and must not be read as mode
  // rows.
  EXPECT_EQ(BalanceTables::FindModeRowAfter(&hero_, "Version", 0), nullptr);
  EXPECT_EQ(BalanceTables::FindModeRowAfter(nullptr, "Summon", 0), nullptr);
  EXPECT_EQ(BalanceTables::ModeRowValue(summon, 0), 1.0f);
  // Columns count from 0 here, unlike in BallanceValue. 7 is the last real column and happens to
  // hold 0; 8 and -1 give 0 because they are out of range, so the result alone does not tell the
  // cases apart.
  EXPECT_EQ(BalanceTables::ModeRowValue(summon, 7), 0.0f);
  EXPECT_EQ(BalanceTables::ModeRowValue(summon, 8), 0.0f);
  EXPECT_EQ(BalanceTables::ModeRowValue(summon, -1), 0.0f);
  EXPECT_EQ(BalanceTables::ModeRowValue(nullptr, 0), 0.0f);
}

TEST_F(BalanceTablesTest, HardModeReadsTheHardVariants) {
  BalanceTables::Reload(&hero_, &satan_, &knight_, true);
  EXPECT_EQ(BalanceTables::BallanceValue(&hero_, 0, 1), 10.0f);
  EXPECT_EQ(First(satan_, "Summon"), 5.0f);
  EXPECT_EQ(First(knight_, "GUTS_BALANCE"), 6.0f);
  // Loading into tables that are already filled replaces their rows, so the difficulty can be
  // switched back and forth.
  BalanceTables::Reload(&hero_, &satan_, &knight_, false);
  EXPECT_EQ(BalanceTables::BallanceValue(&hero_, 0, 1), 1.0f);
}

TEST_F(BalanceTablesTest, RowsOfAnotherSizeAreRefused) {
  CCscvTable texUV;
  // No file was added for this table. A missing file fails without a message, while a file with
  // the wrong row size is logged.
  EXPECT_FALSE(BalanceTables::Load(&texUV, BalanceTables::kTexUV));  // missing: quiet
  EXPECT_EQ(log_.Count(), 0u);
  CCscvTable wrong;
  // Asks for 48-byte rows from a file whose rows have 64. The table must stay empty and not hold
  // rows cut at the wrong places.
  EXPECT_FALSE(BalanceTables::Load(&wrong, {"SatanBallance.dat", 48, "tagCscvBallance"}));
  EXPECT_EQ(wrong.GetNum(), 0u);
  EXPECT_EQ(log_.Count(), 1u);
}

TEST_F(BalanceTablesTest, CommonAnimationsAreMadeAnew) {
  CCscvTable* anim = nullptr;
  // Takes the pointer by reference and sets it to a table it makes itself.
  BalanceTables::LoadCommonAnim(anim);
  ASSERT_NE(anim, nullptr);
  EXPECT_EQ(anim->GetNum(), 1u);
  BalanceTables::LoadCommonAnim(anim);
  // Still one row after the second call: the table was made again and not added to.
  EXPECT_EQ(anim->GetNum(), 1u);
  // The table belongs to the caller, so the test has to delete it.
  CCscvTable::Delete(anim);
}

}  // namespace
