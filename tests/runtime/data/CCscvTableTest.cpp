// Data tables: lookup order, keys, copies, record addressing and the refusal of tables that do not fit.
#include "runtime/data/CCscvTable.h"

#include <gtest/gtest.h>

#include <string>

#include "runtime/data/CscvDictionary.h"
#include "runtime/data/DataContext.h"
#include "tools/writers/ContainerWriter.h"
#include "tools/writers/LogCapture.h"
#include "tools/writers/ScratchGameFolder.h"
#include "tools/writers/TableWriter.h"

namespace {

using hgtools::ContainerWriter;
using hgtools::TableWriter;

struct SeRow {  // a 232-byte sound-effect list row, as its reader lays it out
  int32_t number;
  char name[32];
  char folder[64];
  char file[128];
  uint32_t buffer;
};
// 4 + 32 + 64 + 128 + 4 bytes with no padding between them. The offsets and sizes expected below,
// such as 16 + 2 * 232, count on this.
static_assert(sizeof(SeRow) == 232);

// The row starts zeroed, so the fields a test does not set hold the same bytes in each run. A name
// longer than 31 characters is cut to leave room for its terminator.
SeRow SeRowOf(int32_t number, const char* name) {
  SeRow row{};
  row.number = number;
  std::snprintf(row.name, sizeof row.name, "%s", name);
  return row;
}

// Builds one payload with a row per number, in the given order and all under one name. Tests tell
// which table was loaded by its numbers. The result is a 16-byte header, with the record size at
// byte 4 and the count at byte 8, followed by 232 bytes per row.
std::vector<uint8_t> SeTable(std::initializer_list<int32_t> numbers, const char* name) {
  TableWriter table(sizeof(SeRow));
  for (int32_t n : numbers) {
    table.AddRecord(SeRowOf(n, name));
  }
  return table.Bytes();
}

// GetData gives null for an index past the last record, so a missing row yields -999, a number no
// table here uses, and the comparison fails instead of the test crashing.
int32_t Number(const CCscvTable& table, uint32_t index) {
  const auto* row = reinterpret_cast<const SeRow*>(table.GetData(index));
  return row ? row->number : -999;
}

class CscvTableTest : public ::testing::Test {
 protected:
  // Loads the global dictionary only. The file for stage 7 lies ready on disk, but its rows show
  // up only once a test calls LoadStageCscv(7). Both files hold a sound-effect table under the
  // same key in different case, which lets the lookup order be seen: 10 means global, 20 means
  // stage.
  void SetUp() override {
    folder_.Write("res/cscv/cscv_eng.dct", ContainerWriter()
                                               .Add("CommonSE", "", SeTable({1, 2, 3}, "global"))
                                               .Add("DoriSE", "", SeTable({10}, "global"))
                                               .Bytes());
    folder_.Write("res/cscv/cscv_eng_s007.dct", ContainerWriter().Add("DORISE", "", SeTable({20, 21}, "stage")).Bytes());
    LoadCscvDictionary();
  }
  // Both dictionaries and the data context are shared by the whole process, so they are reset here
  // or the next test would start with this one's tables. One test has already freed the global
  // dictionary by then, so freeing twice has to work.
  void TearDown() override {
    FreeCscvDictionary();
    FreeStageCscv();
    SetDataContext({});
  }

  hgtools::ScratchGameFolder folder_;
};

TEST_F(CscvTableTest, KeysIgnoreCaseAndTheExtension) {
  // All four spellings come down to the key "dorise", while GetName still returns the name as the
  // caller wrote it. The extension is dropped whatever it is, hence the ".tbl".
  for (const char* name : {"DoriSE.dat", "doriSE.DAT", "dorise", "dorise.tbl"}) {
    CCscvTable table;
    EXPECT_TRUE(table.Load(name)) << name;
    EXPECT_EQ(Number(table, 0), 10) << name;
    EXPECT_STREQ(table.GetName(), name);
  }
  CCscvTable dotted;
  EXPECT_FALSE(dotted.Load("dori.se.dat"));  // cut at the last dot only
}

TEST_F(CscvTableTest, OwnListThenStageThenGlobal) {
  CCscvTable table;
  ASSERT_TRUE(table.Load("DoriSE.dat"));
  EXPECT_EQ(Number(table, 0), 10);  // global only

  LoadStageCscv(7);
  // The same object is loaded again under the same name, so Load has to search afresh and must not
  // stop because the name is unchanged.
  ASSERT_TRUE(table.Load("DoriSE.dat"));
  EXPECT_EQ(table.GetNum(), 2u);
  EXPECT_EQ(Number(table, 0), 20);  // the stage dictionary wins over the global one

  // Filling the table's own list does not change the loaded rows; it takes the next Load to pick
  // them up.
  table.Storage().Assign(ContainerWriter().Add("dorise", "", SeTable({30, 31, 32}, "own")).Bytes());
  ASSERT_TRUE(table.Load("DoriSE.dat"));
  EXPECT_EQ(Number(table, 2), 32);  // the table's own list wins over both

  // With its own list gone the search falls through to the stage dictionary, which is still
  // loaded, and not as far as the global one.
  table.FreeStorage();
  ASSERT_TRUE(table.Load("DoriSE.dat"));
  EXPECT_EQ(Number(table, 0), 20);
}

// After a failed lookup the new name is stored and IsLoaded is false, yet the three old records
// are still counted. A caller must go by the result of Load or IsLoaded, not by GetNum.
TEST_F(CscvTableTest, MissingTableKeepsWhatWasLoaded) {
  CCscvTable table;
  ASSERT_TRUE(table.Load("CommonSE.dat"));
  EXPECT_FALSE(table.Load("Nothing.dat"));
  EXPECT_FALSE(table.IsLoaded());
  EXPECT_STREQ(table.GetName(), "Nothing.dat");
  EXPECT_EQ(table.GetNum(), 3u);
}

TEST_F(CscvTableTest, RecordsAreAddressedByTheStatedSize) {
  CCscvTable table;
  EXPECT_EQ(table.GetNum(), 0u);
  EXPECT_EQ(table.GetTop(), nullptr);
  EXPECT_EQ(table.GetRaw(), nullptr);
  ASSERT_TRUE(table.Load("CommonSE.dat"));
  EXPECT_EQ(table.GetRecordSize(), 232u);
  EXPECT_EQ(table.GetTop(), table.GetRaw() + 16);
  EXPECT_EQ(table.GetData(2), table.GetRaw() + 16 + 2 * 232);
  EXPECT_EQ(table.GetData(3), nullptr);
  // As an unsigned index -1 is 4294967295, which the range check has to catch before it is
  // multiplied by the record size.
  EXPECT_EQ(table.GetData(static_cast<uint32_t>(-1)), nullptr);
}

TEST_F(CscvTableTest, SameSizeReusesTheCopy) {
  folder_.Write("res/cscv/cscv_eng.dct", ContainerWriter()
                                             .Add("a", "", SeTable({1, 2}, "a"))
                                             .Add("b", "", SeTable({3, 4}, "b"))
                                             .Add("c", "", SeTable({5}, "c"))
                                             .Bytes());
  // SetUp has already loaded the earlier contents of this file, so the rewritten one must be read
  // in again.
  LoadCscvDictionary();
  CCscvTable table;
  ASSERT_TRUE(table.Load("a.dat"));
  const uint8_t* first = table.GetRaw();
  ASSERT_TRUE(table.Load("b.dat"));
  // Both payloads take 16 + 2 * 232 = 480 bytes, so the second is written into the buffer of the
  // first. A row pointer kept from the first load would now show the second table's data.
  EXPECT_EQ(table.GetRaw(), first);
  EXPECT_EQ(Number(table, 1), 4);
  ASSERT_TRUE(table.Load("c.dat"));
  EXPECT_EQ(table.GetRawSize(), 16u + 232u);
}

TEST_F(CscvTableTest, CopiesOutliveTheDictionaries) {
  CCscvTable table;
  ASSERT_TRUE(table.Load("CommonSE.dat"));
  // Load has copied the payload into the table, so freeing the dictionary it came from leaves the
  // third row readable.
  FreeCscvDictionary();
  EXPECT_EQ(Number(table, 2), 3);
}

// Tables whose records would run past their payload are refused as absent, with one line.
TEST_F(CscvTableTest, PayloadsThatCannotHoldTheirRecordsAreRefused) {
  // A valid payload of 480 bytes that each case spoils in its own copy. Three records would need
  // 712 bytes, and two records of 233 need 482. 0x10000 * 0x10000 is 2^32, which is 0 in 32 bits,
  // so the size check has to be done in a wider type.
  std::vector<uint8_t> good = SeTable({1, 2}, "x");
  struct Case {
    const char* why;
    std::vector<uint8_t> payload;
  } cases[] = {
      {"count too large", [&] { auto p = good; hgtools::PatchU32(p, 8, 3); return p; }()},
      {"record size too large", [&] { auto p = good; hgtools::PatchU32(p, 4, 233); return p; }()},
      {"product wraps 32 bits", [&] { auto p = good; hgtools::PatchU32(p, 4, 0x10000); hgtools::PatchU32(p, 8, 0x10000); return p; }()},
      {"short header", std::vector<uint8_t>(good.begin(), good.begin() + 12)},
      {"records cut", std::vector<uint8_t>(good.begin(), good.end() - 1)},
  };
  for (const Case& c : cases) {
    CCscvTable table;
    table.Storage().Assign(ContainerWriter().Add("bad", "", c.payload).Add("end", "", "x").Bytes());
    // Opened after the list is assigned, so the single line counted below comes from Load.
    hgtools::LogCapture log;
    EXPECT_FALSE(table.Load("bad.dat")) << c.why;
    EXPECT_EQ(table.GetNum(), 0u) << c.why;
    EXPECT_EQ(log.Count(), 1u) << c.why;
  }
  // A header without records is a valid table: Load succeeds, but there is no first record to
  // point to.
  CCscvTable empty;
  empty.Storage().Assign(ContainerWriter().Add("none", "", TableWriter(232).Bytes()).Add("end", "", "x").Bytes());
  EXPECT_TRUE(empty.Load("none.dat"));
  EXPECT_EQ(empty.GetNum(), 0u);
  EXPECT_EQ(empty.GetTop(), nullptr);
}

TEST_F(CscvTableTest, RecordSizeMismatchIsReportedAndRefused) {
  CCscvTable table;
  ASSERT_TRUE(table.Load("CommonSE.dat"));
  EXPECT_TRUE(table.CheckRecordSize(232, "tagCscvSEList", "CommonSE.dat"));

  hgtools::LogCapture log;
  // Here the table is found but its records are 232 bytes, not 240. Unlike a missing name, this
  // drops the data too, so no row can be read with the wrong layout.
  EXPECT_FALSE(table.LoadChecked("CommonSE.dat", 240, "tagCscvSEList"));
  EXPECT_FALSE(table.IsLoaded());
  EXPECT_EQ(table.GetNum(), 0u);
  EXPECT_EQ(table.GetData(0), nullptr);
  ASSERT_EQ(log.Count(), 1u);
  const std::string line = log.Lines()[0];
  // The logged line has a space where the composed message has a line break.
  EXPECT_NE(line.find("不整合な構造体名：tagCscvSEList エラー発生ファイル：CommonSE.dat"), std::string::npos) << line;

  log.Clear();
  EXPECT_FALSE(table.CheckRecordSize(232, "tagCscvSEList", "CommonSE.dat"));  // nothing loaded: quietly empty
  EXPECT_EQ(log.Count(), 0u);
}

TEST(RecordSizeMessage, ComposedAsTheGameDoes) {
  EXPECT_EQ(ComposeRecordSizeMessage("tagCscvSEList", "CommonSE.dat"),
            "不整合な構造体名：tagCscvSEList\nエラー発生ファイル：CommonSE.dat");
  // The message is cut to 255 bytes, however long the file name is.
  EXPECT_EQ(ComposeRecordSizeMessage("t", std::string(400, 'f').c_str()).size(), 255u);
}

TEST_F(CscvTableTest, ReleaseForgetsNameAndData) {
  // Made with new because Delete destroys it at the end.
  CCscvTable* table = new CCscvTable;
  table->Storage().Assign(ContainerWriter().Add("own", "", SeTable({1}, "o")).Add("end", "", "x").Bytes());
  ASSERT_TRUE(table->Load("CommonSE.dat"));
  table->spare = true;
  // ReleaseData clears the name, the rows and the spare flag but keeps the table's own list, so
  // "own.dat" still loads. Release drops that list as well, and the same name is no longer found.
  table->ReleaseData();
  EXPECT_STREQ(table->GetName(), "");
  EXPECT_EQ(table->GetRaw(), nullptr);
  EXPECT_FALSE(table->spare);
  EXPECT_TRUE(table->Load("own.dat"));
  table->Release();
  EXPECT_FALSE(table->Load("own.dat"));
  CCscvTable::Delete(table);
  CCscvTable::Delete(nullptr);
}

}  // namespace
