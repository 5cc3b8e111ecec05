// The unit table reader: rows to records, the name lists as masks, the box, child links, lookups, and the refusal of bad tables and rows.
#include "world/unit/CUnitTblReader.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "runtime/data/CscvDictionary.h"
#include "tools/writers/ContainerWriter.h"
#include "tools/writers/LogCapture.h"
#include "tools/writers/TableWriter.h"
#include "tools/writers/TextField.h"
#include "tools/writers/UnitTableWriter.h"
#include "world/unit/UnitNameTables.h"

namespace {

using hgtools::UnitSpec;
using hgtools::UnitTableWriter;

class UnitTableTest : public ::testing::Test {
 protected:
  // The dictionary and the extra factory are global, so they are put back for the next test.
  // reader_ is a member and is destroyed after this body, so its records outlive the dictionary's
  // contents.
  ~UnitTableTest() override {
    FreeCscvDictionary();
    SetUnitExtraFactory(nullptr);
  }

  // The payload as the global dictionary's "Units" entry.
  static void Hold(const std::vector<uint8_t>& payload) {
    GlobalCscv().Assign(hgtools::ContainerWriter().Add("Units", "", payload).Bytes());
  }
  // A reader of the mode's names over those units.
  static void Load(CUnitTblReader& reader, const UnitNameTables& names, std::initializer_list<UnitSpec> units) {
    // The name tables are set before Load, because the masks are worked out from them during the
    // load. A failed ASSERT leaves only this helper; the calling test goes on.
    UnitTableWriter table;
    for (const UnitSpec& unit : units) table.Add(unit);
    Hold(table.Bytes());
    reader.SetNameTables(names);
    ASSERT_TRUE(reader.Load("Units.dat"));
  }
  // The record of one unit, from a fresh reader.
  const UnitRecord& One(const UnitNameTables& names, const UnitSpec& unit) {
    // A loaded reader ignores a further Load, so each unit needs a new one. The record belongs to
    // that reader: the reference is good until the next call of One or the end of the test.
    reader_ = std::make_unique<CUnitTblReader>();
    Load(*reader_, names, {unit});
    return *reader_->GetRecord(0);
  }

  std::unique_ptr<CUnitTblReader> reader_;
};

TEST_F(UnitTableTest, ARowBecomesItsRecord) {
  UNIT_TBL row = UnitTableWriter::Row({.id = 42, .name = "Slime", .category = 3, .kind = 2, .hitNames = "ENEMY",
                                       .terrainNames = "WALL", .secondNames = "TRAP", .maxHp = 30,
                                       .stats = {6, 2, 1.5f, 1, 0, 0}, .linkedUnitId = 7, .texture = 70,
                                       .sheetU = 128, .sheetV = 64, .cellSize = 32, .shadow = 1, .height = 12.5f,
                                       .animMode = 2, .frameCount = 4, .noDirection = 1,
                                       .subUnits = {1, 2, 3, 4, 5, 6}, .box = {8, 6, 20}});
  // Each parameter gets a number of its own, so two fields swapped by the reader would show.
  row.param1 = 101, row.param2 = 102, row.param3 = 103, row.param4 = 104, row.param5 = 105, row.param6 = 106;
  row.param7 = 107, row.param8 = 108.5f, row.param9 = 109.5f, row.param10 = 110, row.param11 = 111;
  row.param12 = 112, row.param13 = 113, row.unused = 999;
  row.actorParam5 = 80.9f;   // truncated
  row.actorParam6 = -16.9f;  // toward zero
  Hold(hgtools::TableWriter(sizeof(UNIT_TBL)).AddRecord(row).Bytes());
  CUnitTblReader reader;
  reader.SetNameTables(EvilLordUnitNames());
  ASSERT_TRUE(reader.Load("Units.dat"));
  ASSERT_EQ(reader.GetCount(), 1);
  const UnitRecord& r = *reader.GetRecord(0);
  EXPECT_EQ(r.index, 0);
  EXPECT_EQ(r.id, 42);
  EXPECT_STREQ(r.name, "Slime");
  EXPECT_EQ(r.category, 3);
  // The row's kind is an index into the mode's flag values, not the value that is kept. Entry 2 is
  // 0x2, but entry 28 is 0x800BF0, as the test of kinds shows.
  EXPECT_EQ(r.kind, 0x2);  // POWER
  EXPECT_EQ(r.hitMask, 0x800BF0);
  EXPECT_EQ(r.secondMask, 0x2000);
  EXPECT_EQ(r.terrainMask, 0x2);
  EXPECT_EQ(r.maxHp, 30);
  EXPECT_EQ(r.actorParams.stat1, 6);
  EXPECT_EQ(r.actorParams.stat2, 2);
  EXPECT_FLOAT_EQ(r.actorParams.stat3, 1.5f);
  EXPECT_EQ(r.actorParams.stat4, 1);
  EXPECT_EQ(r.actorParams.stat5, 80);
  EXPECT_EQ(r.actorParams.stat6, -16);
  EXPECT_EQ(r.linkedUnitId, 7);
  EXPECT_EQ(r.texture, 70);
  EXPECT_EQ(r.sheetU, 128);
  EXPECT_EQ(r.sheetV, 64);
  EXPECT_EQ(r.cellSize, 32);
  EXPECT_EQ(r.shadow, 1);
  EXPECT_EQ(r.height, 12.5f);
  EXPECT_EQ(r.animMode, 2);
  EXPECT_EQ(r.frameCount, 4);
  EXPECT_EQ(r.noDirection, 1);
  EXPECT_EQ(std::vector<int32_t>(r.subUnits, r.subUnits + 6), (std::vector<int32_t>{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(r.param1, 101);
  EXPECT_EQ(r.param2, 102);
  EXPECT_EQ(r.param3, 103);
  EXPECT_EQ(r.param4, 104);
  EXPECT_EQ(r.param5, 105);
  EXPECT_EQ(r.param6, 106);
  EXPECT_EQ(r.param7, 107);
  EXPECT_EQ(r.param8, 108.5f);
  EXPECT_EQ(r.param9, 109.5f);
  EXPECT_EQ(r.param10, 110);
  EXPECT_EQ(r.param11, 111);
  EXPECT_EQ(r.param12, 112);
  EXPECT_EQ(r.param13, 113);
  // Without a parent or children the link stays at -1.
  EXPECT_EQ(r.link, -1.0f);
  EXPECT_EQ(r.ChildCount(), 0);
  EXPECT_EQ(r.extra, nullptr);
}

struct MaskCase {
  const char* what;
  const UnitNameTables& (*names)();
  const char* hitNames;
  const char* terrainNames;
  int32_t hitMask;
  int32_t terrainMask;
};

// Names are split at the bars and matched with case, and their values are joined with a bitwise
// OR. ENEMY is 0x800BF0, several bits at once, and TRAP is 0x2000, together 0x802BF0. SHOT twice
// stays 0x4, where a sum would give 0x8. WALL 0x2 and WATER 0x200 make 0x202. Unknown names and
// empty tokens add nothing, and a mode without flags gets a hit mask of 0 even for ENEMY.
TEST_F(UnitTableTest, NameListsBecomeMasks) {
  const MaskCase cases[] = {
      {"evil lord: two flags, two terrains", EvilLordUnitNames, "ENEMY|TRAP", "WALL|WATER", 0x802BF0, 0x202},
      {"a single terrain", EvilLordUnitNames, "MAO", "GROUND", 0x1, 0x1},
      {"unknown names add nothing", EvilLordUnitNames, "ENEMY|enemy|NOPE", "WALL|wall|LAVA", 0x800BF0, 0x2},
      {"empty texts and tokens", EvilLordUnitNames, "|", "||GRAVE|", 0, 0x2000},
      {"a name twice", EvilLordUnitNames, "SHOT|SHOT", "WALL|WALL", 0x4, 0x2},
      {"knight flags", KnightUnitNames, "PLAYER|MOB", "FOREST", 0x17, 0x80},
      {"princess: no flags, her own terrains", PrincessUnitNames, "ENEMY", "SWAMP|GODDESS|GRAVE", 0, 0x6000},
  };
  for (const MaskCase& c : cases) {
    const UnitRecord& r = One(c.names(), {.id = 1, .hitNames = c.hitNames, .terrainNames = c.terrainNames});
    EXPECT_EQ(r.hitMask, c.hitMask) << c.what;
    EXPECT_EQ(r.terrainMask, c.terrainMask) << c.what;
  }
}

// The numbers are half the width, half the depth and the height: 16|12|40 spans -16 to 16, -12 to
// 12 and 0 to 40. Missing or unreadable numbers count as 0 and a fourth is ignored. A negative
// half is taken as it is, so -4 puts left at 4 and right at -4.
TEST_F(UnitTableTest, BoxTextGivesASymmetricBoxAndAHeight) {
  struct Case {
    const char* text;
    UnitBox box;
  } cases[] = {
      {"16|12|40", {-16, -12, 16, 12, 0, 40}},
      {"8", {-8, 0, 8, 0, 0, 0}},
      {"", {0, 0, 0, 0, 0, 0}},
      {"1|2|3|4", {-1, -2, 1, 2, 0, 3}},
      {"-4|x|9", {4, 0, -4, 0, 0, 9}},
  };
  for (const Case& c : cases) {
    UNIT_TBL row = UnitTableWriter::Row({.id = 1});
    // The text goes straight into the row, past the spec's numeric box, so that short and
    // malformed lists reach the reader.
    hgtools::SetText(row.boxText, c.text);
    Hold(hgtools::TableWriter(sizeof(UNIT_TBL)).AddRecord(row).Bytes());
    CUnitTblReader reader;
    reader.SetNameTables(EvilLordUnitNames());
    ASSERT_TRUE(reader.Load("Units.dat"));
    const UnitBox& b = reader.GetRecord(0)->box;
    EXPECT_EQ((std::vector<float>{b.left, b.top, b.right, b.bottom, b.low, b.high}),
              (std::vector<float>{c.box.left, c.box.top, c.box.right, c.box.bottom, c.box.low, c.box.high}))
        << c.text;
  }
}

// A mode with flags replaces kind by the flag value at that index; a mode without them keeps the
// row's number, so 57 stays 57. The last check is a rule of its own: a negative frame count
// becomes 0.
TEST_F(UnitTableTest, KindsComeFromTheFlagTableOrTheRow) {
  EXPECT_EQ(One(EvilLordUnitNames(), {.kind = 28}).kind, 0x800BF0);  // ENEMY
  EXPECT_EQ(One(KnightUnitNames(), {.kind = 19}).kind, 0x40000);    // SCARECROW
  EXPECT_EQ(One(PrincessUnitNames(), {.kind = 57}).kind, 57);
  EXPECT_EQ(One(EvilLordUnitNames(), {.frameCount = -3}).frameCount, 0);
}

// The knight table has 29 flags, so 0 to 28 are valid: 28 reads the last entry, while 29 and -1
// give 0. Such rows stay in the table and can be looked up; the log counts them in a single line.
TEST_F(UnitTableTest, KindsOutsideTheFlagTableBecomeZeroWithOneLogLine) {
  hgtools::LogCapture log;
  CUnitTblReader reader;
  Load(reader, KnightUnitNames(), {{.id = 1, .kind = 29}, {.id = 2, .kind = -1}, {.id = 3, .kind = 28}});
  EXPECT_EQ(reader.FindUnit(1)->kind, 0);
  EXPECT_EQ(reader.FindUnit(2)->kind, 0);
  EXPECT_EQ(reader.FindUnit(3)->kind, 0xFDC);
  ASSERT_EQ(log.Count(), 1u);
  EXPECT_NE(log.Lines()[0].find("2 rows"), std::string::npos) << log.Lines()[0];
}

// Ids and names may occur twice, and both lookups stop at the first row, here index 0. Names are
// compared with case and in full, so Slim does not find Slime. Three rows have indices 0 to 2, so
// 3 and -1 give null.
TEST_F(UnitTableTest, LookupsTakeTheFirstMatchInTableOrder) {
  CUnitTblReader reader;
  Load(reader, EvilLordUnitNames(),
       {{.id = 5, .name = "Slime", .maxHp = 1}, {.id = 5, .name = "Slime", .maxHp = 2}, {.id = 6, .name = "slime"}});
  EXPECT_EQ(reader.FindUnit(5)->maxHp, 1);
  EXPECT_EQ(reader.FindUnit(5)->index, 0);
  EXPECT_EQ(reader.FindUnit(6)->index, 2);
  EXPECT_EQ(reader.FindUnit(7), nullptr);
  EXPECT_EQ(reader.FindUnitByName("Slime")->index, 0);
  EXPECT_EQ(reader.FindUnitByName("slime")->index, 2);
  EXPECT_EQ(reader.FindUnitByName("SLIME"), nullptr);
  EXPECT_EQ(reader.FindUnitByName("Slim"), nullptr);
  EXPECT_EQ(reader.FindUnitByName(nullptr), nullptr);
  EXPECT_EQ(reader.GetRecord(3), nullptr);
  EXPECT_EQ(reader.GetRecord(-1), nullptr);
}

TEST_F(UnitTableTest, NamesAreCutTo31Characters) {
  UNIT_TBL row = UnitTableWriter::Row({.id = 1});
  // With no zero in the field, the reader has to stop by length. The record keeps 31 characters
  // and a terminator, and lookups have to use the shortened name.
  std::memset(row.name, 'N', sizeof row.name);  // no terminator at all
  Hold(hgtools::TableWriter(sizeof(UNIT_TBL)).AddRecord(row).Bytes());
  CUnitTblReader reader;
  reader.SetNameTables(EvilLordUnitNames());
  ASSERT_TRUE(reader.Load("Units.dat"));
  EXPECT_EQ(std::string(reader.GetRecord(0)->name), std::string(31, 'N'));
  EXPECT_NE(reader.FindUnitByName(std::string(31, 'N').c_str()), nullptr);
}

// A row of the child category joins the first row with the same id. Fort is row 1, so both turrets
// link to 1.0 although Lone stands between them. FindUnit(5) gives Fort because it comes before
// its children.
TEST_F(UnitTableTest, ChildrenJoinTheirParentInTableOrder) {
  constexpr int32_t kChild = UnitRecord::kChildCategory;
  CUnitTblReader reader;
  Load(reader, EvilLordUnitNames(),
       {{.id = 9, .name = "Other"},
        {.id = 5, .name = "Fort"},
        {.id = 5, .name = "TurretA", .category = kChild},
        {.id = 6, .name = "Lone"},
        {.id = 5, .name = "TurretB", .category = kChild}});
  const UnitRecord& fort = *reader.FindUnitByName("Fort");
  EXPECT_EQ(fort.link, 2.0f);
  ASSERT_EQ(fort.ChildCount(), 2);
  EXPECT_STREQ(fort.Child(0)->name, "TurretA");
  EXPECT_STREQ(fort.Child(1)->name, "TurretB");
  EXPECT_EQ(fort.Child(2), nullptr);
  EXPECT_EQ(fort.Child(-1), nullptr);
  EXPECT_EQ(reader.FindUnitByName("TurretA")->link, 1.0f);  // the parent's index
  EXPECT_EQ(reader.FindUnitByName("TurretB")->link, 1.0f);
  EXPECT_EQ(reader.FindUnitByName("Lone")->link, -1.0f);
  EXPECT_EQ(reader.FindUnitByName("Other")->ChildCount(), 0);
  EXPECT_EQ(reader.FindUnit(5), &fort);
}

// Only the first row with the id is considered as a parent. For id 3 that is Orphan, itself a
// child, so LateParent further down is not taken. The two orphans stay in the table with link -1
// and share one log line, while Kid joins Parent as usual.
TEST_F(UnitTableTest, ChildrenWithoutAParentOfAnotherCategoryJoinNothing) {
  constexpr int32_t kChild = UnitRecord::kChildCategory;
  hgtools::LogCapture log;
  CUnitTblReader reader;
  Load(reader, EvilLordUnitNames(),
       {{.id = 3, .name = "Orphan", .category = kChild},       // nothing before it
        {.id = 3, .name = "OrphanTwin", .category = kChild},   // its first namesake is a child
        {.id = 3, .name = "LateParent"},                       // comes after its children
        {.id = 4, .name = "Parent"},
        {.id = 4, .name = "Kid", .category = kChild}});
  for (const char* name : {"Orphan", "OrphanTwin"}) {
    EXPECT_EQ(reader.FindUnitByName(name)->link, -1.0f) << name;
    EXPECT_EQ(reader.FindUnitByName(name)->ChildCount(), 0) << name;
  }
  EXPECT_EQ(reader.FindUnitByName("LateParent")->ChildCount(), 0);
  EXPECT_EQ(reader.FindUnitByName("Parent")->ChildCount(), 1);
  ASSERT_EQ(log.Count(), 1u);
  EXPECT_NE(log.Lines()[0].find("2 child rows"), std::string::npos) << log.Lines()[0];
}

TEST_F(UnitTableTest, TablesOfAnotherRowSizeOrMissingAreRefusedOnce) {
  struct Case {
    const char* what;
    uint32_t recordSize;
    const char* file;
  } cases[] = {
      {"shorter rows", 600, "Units.dat"},
      {"longer rows", 644, "Units.dat"},
      {"no such table", 640, "Missing.dat"},
  };
  for (const Case& c : cases) {
    hgtools::TableWriter table(c.recordSize);
    // Filled with 0x41, a row accepted by mistake would have the id 0x41414141, which is looked up
    // below. The row size has to match exactly, so longer rows are refused too; the last case has
    // the right size but asks for a name the dictionary lacks.
    table.Add(std::vector<uint8_t>(c.recordSize, 0x41));
    Hold(table.Bytes());
    hgtools::LogCapture log;
    CUnitTblReader reader;
    reader.SetNameTables(EvilLordUnitNames());
    EXPECT_FALSE(reader.Load(c.file)) << c.what;
    EXPECT_FALSE(reader.IsLoaded()) << c.what;
    EXPECT_EQ(reader.GetCount(), -1) << c.what;
    EXPECT_EQ(reader.FindUnit(0x41414141), nullptr) << c.what;
    EXPECT_EQ(log.Count(), 1u) << c.what;
  }
}

TEST_F(UnitTableTest, ANewReaderFindsNothingAndASecondLoadChangesNothing) {
  CUnitTblReader reader;
  // A count of -1, not 0, marks a reader without a table.
  EXPECT_EQ(reader.GetCount(), -1);
  EXPECT_EQ(reader.FindUnit(0), nullptr);
  EXPECT_EQ(reader.FindUnitByName(""), nullptr);
  Load(reader, EvilLordUnitNames(), {{.id = 1, .name = "First"}});
  // The dictionary now holds another table, yet the loaded reader reports success and keeps its
  // one record.
  Hold(UnitTableWriter().Add({.id = 2}).Add({.id = 3}).Bytes());
  EXPECT_TRUE(reader.Load("Units.dat"));
  EXPECT_EQ(reader.GetCount(), 1);
  EXPECT_STREQ(reader.FindUnit(1)->name, "First");
}

class MarkedExtra : public UnitExtra {
 public:
  // Views are kept here, not copies. The test reads them after Load has returned, so the text
  // behind them has to live on while the record is in use.
  MarkedExtra(std::string_view action, std::string_view hits) : action(action), hits(hits) {}
  std::string_view action;
  std::string_view hits;
};

std::unique_ptr<UnitExtra> MakeMarkedExtra(std::string_view action, std::string_view hits) {
  return std::make_unique<MarkedExtra>(action, hits);
}

TEST_F(UnitTableTest, PrincessRecordsCarryTheInstalledExtra) {
  UNIT_TBL full = UnitTableWriter::Row({.id = 2});
  // A text that fills its 128 bytes has no terminator, so its length must come from the field: the
  // second extra gets exactly 128 characters and does not run on into the next field.
  std::memset(full.secondNames, 'A', sizeof full.secondNames);  // fills the field, no terminator
  std::memset(full.hitNames, 'H', sizeof full.hitNames);
  UnitTableWriter table;
  table.Add({.id = 1, .hitNames = "PLAYER", .secondNames = "MOVE 3;SHOOT"}).AddRow(full);
  Hold(table.Bytes());

  CUnitTblReader plain;
  plain.SetNameTables(PrincessUnitNames());
  ASSERT_TRUE(plain.Load("Units.dat"));
  EXPECT_EQ(plain.FindUnit(1)->extra, nullptr);  // nothing installed: no extra

  // The factory is called during Load, so it has to be set first. For a mode without flags the
  // row's texts are handed over unparsed: secondNames as the action and hitNames as the hits.
  SetUnitExtraFactory(&MakeMarkedExtra);
  CUnitTblReader princess;
  princess.SetNameTables(PrincessUnitNames());
  ASSERT_TRUE(princess.Load("Units.dat"));
  const auto* first = dynamic_cast<const MarkedExtra*>(princess.FindUnit(1)->extra.get());
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->action, "MOVE 3;SHOOT");
  EXPECT_EQ(first->hits, "PLAYER");
  const auto* second = dynamic_cast<const MarkedExtra*>(princess.FindUnit(2)->extra.get());
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->action, std::string(128, 'A'));
  EXPECT_EQ(second->hits, std::string(128, 'H'));

  // The factory is still installed, so the null extra here comes from the mode alone.
  CUnitTblReader evilLord;  // a mode with a flag table gets none
  evilLord.SetNameTables(EvilLordUnitNames());
  ASSERT_TRUE(evilLord.Load("Units.dat"));
  EXPECT_EQ(evilLord.FindUnit(1)->extra, nullptr);
}

// A flag name's position picks its value, so flagNames and flagValues must have the same length,
// and that length is also the limit for kind. A terrain name stands for one bit of the mask, so
// the princess's 15 names need one bit more than the other modes.
TEST_F(UnitTableTest, TheModesNameTablesHaveTheirSizes) {
  EXPECT_EQ(EvilLordUnitNames().flagNames.size(), 30u);
  EXPECT_EQ(EvilLordUnitNames().flagValues.size(), 30u);
  EXPECT_EQ(KnightUnitNames().flagNames.size(), 29u);
  EXPECT_EQ(KnightUnitNames().flagValues.size(), 29u);
  EXPECT_TRUE(PrincessUnitNames().flagNames.empty());
  EXPECT_EQ(EvilLordUnitNames().terrainNames.size(), 14u);
  EXPECT_EQ(KnightUnitNames().terrainNames.size(), 14u);
  EXPECT_EQ(PrincessUnitNames().terrainNames.size(), 15u);
  EXPECT_STREQ(PrincessUnitNames().fileName, "princessUnitTbl.dat");
}

}  // namespace
