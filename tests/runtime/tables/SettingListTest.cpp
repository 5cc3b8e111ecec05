// Setting lists: index tables and sub-tables, refusals, and the string list's lookups by hash, by name and by row.
#include "runtime/tables/SettingList.h"

#include "runtime/tables/StringList.h"
#include "runtime/util/Crc32.h"
#include "tests/runtime/tables/TablesTestSupport.h"

namespace {

using tablestest::DataFolderTest;
using tablestest::TableOf;
using tablestest::Text;

// The name given here is what the loader looks up, so each test must also add a table under that
// name, unless a missing sub-table is what it wants.
LIST_SETTING StringListIndexRow(const std::string& file) {
  LIST_SETTING row{};
  // A conspicuous pattern lets a test notice a loader that writes its own slot number into the
  // index row.
  row.subTableSlot = 0xDEADBEEF;
  Text(row.file, file);
  return row;
}

StringListRow StringRow(const std::string& name, const std::string& text) {
  StringListRow row{};
  Text(row.name, name);
  Text(row.text, text);
  return row;
}

class SettingListTest : public DataFolderTest {
 protected:
  // A derived destructor runs before its base's, so the list goes while the global dictionary
  // still exists. A test that never called Load passes null here.
  ~SettingListTest() override { FreeSettingList(list_); }

  // Four string sub-tables; names repeat across them to show which one wins.
  void AddStringList() {
    // The order of these rows gives the sub-table numbers used in the tests: StrSystem 0, StrTown
    // 1, StrBattle 2, StrPrincess 3. Reordering them changes which duplicate wins.
    AddTable("List_StringList.dat",
             TableOf<LIST_SETTING>({StringListIndexRow("StrSystem.dat"), StringListIndexRow("StrTown.dat"), StringListIndexRow("StrBattle.dat"),
                                    StringListIndexRow("StrPrincess.dat")}));
    AddTable("StrSystem.dat", TableOf<StringListRow>({StringRow("Yes", "yes0"), StringRow("No", "no0")}));
    AddTable("StrTown.dat", TableOf<StringListRow>({StringRow("Inn", "inn1"), StringRow("Yes", "yes1"),
                                                    StringRow("Inn", "inn1-second")}));
    AddTable("StrBattle.dat", TableOf<StringListRow>({StringRow("WinBattle", "You won.")}));
    AddTable("StrPrincess.dat", TableOf<StringListRow>({StringRow("PrincessClass", "Squire"),
                                                        StringRow("PrincessClass2", "Knight"),
                                                        StringRow("Inn", "inn3")}));
  }
  // Tables must be added before this call, since LoadTables writes out just what has been gathered
  // so far. The list is then read from that dictionary, and hashing comes last because it fills
  // nameHash in rows that must already be loaded.
  void Load() {
    LoadTables();
    LoadSettingList("List_StringList.dat", list_, StringList::kRecordSize);
    StringList::Hash(list_);
  }

  SettingList* list_ = nullptr;
};

TEST_F(SettingListTest, LoadsEveryNamedSubTableInRowOrder) {
  AddStringList();
  Load();
  ASSERT_NE(list_, nullptr);
  ASSERT_EQ(list_->count, 4);
  EXPECT_STREQ(list_->Row(1)->file, "StrTown.dat");
  EXPECT_EQ(list_->Row(1)->subTableSlot, 0xDEADBEEFu);  // the file's word is left alone
  EXPECT_EQ(list_->SubTable(0)->GetNum(), 2u);
  EXPECT_EQ(list_->SubTable(1)->GetNum(), 3u);
  // With four sub-tables the valid numbers are 0 to 3, so 4 and -1 test the two nearest numbers
  // outside.
  EXPECT_EQ(list_->SubTable(4), nullptr);
  EXPECT_EQ(list_->SubTable(-1), nullptr);
  EXPECT_EQ(log_.Count(), 0u);
}

// A record size that does not fit still yields a list object, with no rows and one log line, so
// lookups have to cope with a null row pointer.
TEST_F(SettingListTest, IndexTableOfOtherRecordsGivesAnEmptyList) {
  hgtools::TableWriter wrong(64);
  wrong.Add(std::vector<uint8_t>(64, 'a'));
  AddTable("List_StringList.dat", wrong.Bytes());
  Load();
  ASSERT_NE(list_, nullptr);
  EXPECT_EQ(list_->count, 0);
  EXPECT_EQ(list_->rows, nullptr);
  EXPECT_EQ(log_.Count(), 1u);
  EXPECT_EQ(StringList::FindText(list_, "Yes"), nullptr);
}

TEST_F(SettingListTest, MissingIndexTableGivesAnEmptyList) {
  Load();
  ASSERT_NE(list_, nullptr);
  EXPECT_EQ(list_->count, 0);
  EXPECT_EQ(StringList::Text(list_, 0, 0), nullptr);
}

// A refused sub-table keeps its number and just holds no rows. Good.dat therefore stays at 1, and
// numbers fixed elsewhere do not shift when one table fails.
TEST_F(SettingListTest, SubTableOfOtherRecordsIsRefusedAndTheRestLoads) {
  AddTable("List_StringList.dat", TableOf<LIST_SETTING>({StringListIndexRow("Short.dat"), StringListIndexRow("Good.dat")}));
  hgtools::TableWriter shortRows(40);
  shortRows.Add(std::vector<uint8_t>(40, 'x'));
  AddTable("Short.dat", shortRows.Bytes());
  AddTable("Good.dat", TableOf<StringListRow>({StringRow("Yes", "yes")}));
  Load();
  ASSERT_EQ(list_->count, 2);
  EXPECT_EQ(list_->SubTable(0)->GetNum(), 0u);
  EXPECT_EQ(log_.Count(), 1u);
  EXPECT_STREQ(StringList::FindText(list_, "Yes"), "yes");
  EXPECT_EQ(StringList::Text(list_, 0, 0), nullptr);
}

// The name fills its whole field with no NUL. The last byte is given up for the terminator, so the
// length is the field size minus one. The row still counts although no table has that name.
TEST_F(SettingListTest, IndexRowFileNameWithoutEndIsCutInsideItsField) {
  LIST_SETTING row{};
  std::memset(row.file, 'A', sizeof row.file);
  AddTable("List_StringList.dat", TableOf<LIST_SETTING>({row}));
  Load();
  ASSERT_EQ(list_->count, 1);
  EXPECT_EQ(std::strlen(list_->Row(0)->file), sizeof row.file - 1);
}

// FreeSettingList changes the caller's own pointer, which is why a second call, and later the
// fixture's destructor, find null.
TEST_F(SettingListTest, FreeClearsThePointer) {
  AddStringList();
  Load();
  FreeSettingList(list_);
  EXPECT_EQ(list_, nullptr);
  FreeSettingList(list_);  // nothing left to free
}

TEST_F(SettingListTest, HashIsStoredInEveryRow) {
  AddStringList();
  Load();
  EXPECT_EQ(StringList::RowAt(list_, 2, 0)->nameHash, CalcCrc32String("WinBattle"));
}

// "Inn" stands in sub-table 1 at rows 0 and 2 and in sub-table 3 at row 2, so "inn1" proves both
// halves of the order. "yes" finds nothing because case counts.
TEST_F(SettingListTest, FindTextTakesTheLowerSubTableThenTheLowerRow) {
  AddStringList();
  Load();
  EXPECT_STREQ(StringList::FindText(list_, "Yes"), "yes0");
  EXPECT_STREQ(StringList::FindText(list_, "Inn"), "inn1");
  EXPECT_STREQ(StringList::FindText(list_, "WinBattle"), "You won.");
  EXPECT_EQ(StringList::FindText(list_, "yes"), nullptr);
  EXPECT_EQ(StringList::FindText(list_, "Nothing"), nullptr);
  EXPECT_EQ(StringList::FindText(nullptr, "Yes"), nullptr);
}

TEST_F(SettingListTest, RowsByIndexAndByExactName) {
  AddStringList();
  Load();
  EXPECT_STREQ(StringList::Text(list_, 1, 2), "inn1-second");
  EXPECT_EQ(StringList::Text(list_, 1, 3), nullptr);
  EXPECT_EQ(StringList::Text(list_, 1, -1), nullptr);
  EXPECT_EQ(StringList::Text(list_, 7, 0), nullptr);
  EXPECT_EQ(StringList::FindRow(list_, 1, "Inn"), 0);
  EXPECT_EQ(StringList::FindRow(list_, 3, "PrincessClass2"), 1);
  EXPECT_EQ(StringList::FindRow(list_, 3, "princessclass"), -1);
  EXPECT_EQ(StringList::FindRow(list_, 9, "Inn"), -1);
  // FindText answers "inn1" for the same name. Here the answer comes from sub-table 3, and
  // "WinBattle", which exists in sub-table 2, is not found.
  EXPECT_STREQ(StringList::FindNamedText(list_, "Inn"), "inn3");
  EXPECT_EQ(StringList::FindNamedText(list_, "WinBattle"), nullptr);
}

TEST_F(SettingListTest, TextsWithoutEndAreCutInsideTheirFields) {
  StringListRow row{};
  std::memset(row.name, 'N', sizeof row.name);
  std::memset(row.text, 'T', sizeof row.text);
  AddTable("List_StringList.dat", TableOf<LIST_SETTING>({StringListIndexRow("Long.dat")}));
  AddTable("Long.dat", TableOf<StringListRow>({row}));
  Load();
  const char* text = StringList::Text(list_, 0, 0);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(std::strlen(text), sizeof row.text - 1);
  // The shortened name is found, so the hash has to be taken after the cut. Comparing the pointers
  // also shows that both lookups return the same stored text and not a copy.
  EXPECT_EQ(StringList::FindText(list_, std::string(sizeof row.name - 1, 'N').c_str()), text);
}

}  // namespace
