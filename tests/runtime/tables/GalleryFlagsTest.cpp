// Gallery unlock flags: the bounds of the four sets and unlocking by gallery-list row name.
#include "runtime/tables/GalleryFlags.h"

#include <array>

#include "tests/runtime/tables/TablesTestSupport.h"

namespace {

using tablestest::DataFolderTest;
using tablestest::TableOf;
using tablestest::Text;

// Sets and tests unlock bits in the four flag sets of the save data, first by set and bit number,
// then by name. For the name, the gallery list is an index whose rows name sub-tables: the
// sub-table's place in the index picks the set, and the row's place in the sub-table picks the
// bit. The tests write both levels to a scratch folder and load them before unlocking.
struct GalleryRow {
  uint32_t id;
  char name[32];
  uint8_t rest[624];
};
// 4 + 32 + 624 bytes make 660, with no padding between the fields.
static_assert(sizeof(GalleryRow) == kGalleryRowSize);

GalleryRow GalleryRowNamed(const std::string& name) {
  GalleryRow row{};
  Text(row.name, name);
  return row;
}

LIST_SETTING IndexRow(const std::string& file) {
  LIST_SETTING row{};
  Text(row.file, file);
  return row;
}

TEST(GalleryFlagsTest, BoundsOfEachSet) {
  SaveData save;
  save.Zero();
  struct Case {
    int set, bit;
    bool inside;
  };
  // The last good bit and the first bad one of each set: 256 bits in set 0, 512 in set 1 and 64
  // each in sets 2 and 3. Bits of earlier cases stay set, as the save data isn't cleared in
  // between.
  const Case cases[] = {
      {0, 0, true},   {0, 255, true}, {0, 256, false}, {1, 511, true}, {1, 512, false}, {2, 63, true},
      {2, 64, false}, {3, 63, true},  {3, 64, false},  {4, 0, false},  {-1, 0, false}, {0, -1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "set " << c.set << " bit " << c.bit);
    // Compared byte by byte below: a refused bit must not change a neighbouring set either.
    const SaveData before = save;
    EXPECT_EQ(GalleryFlags::Set(save, c.set, c.bit), c.inside);
    EXPECT_EQ(GalleryFlags::Test(save, c.set, c.bit), c.inside);
    if (!c.inside) {
      EXPECT_EQ(std::memcmp(&before, &save, sizeof save), 0);
    }
  }
  // Bit 63 lies in byte 63 / 8 = 7 at position 63 % 8 = 7, which is 0x80. Bit 511 of set 1 falls
  // in byte 63 in the same way.
  EXPECT_EQ(save.galleryFlags2[7], 0x80);
  EXPECT_EQ(save.galleryFlags1[63], 0x80);
}

class GalleryByNameTest : public DataFolderTest {
 protected:
  // Frees the list here and not in the tests, so that it also goes when an ASSERT ends a test
  // early.
  ~GalleryByNameTest() override { FreeSettingList(list_); }
  SettingList* list_ = nullptr;
};

TEST_F(GalleryByNameTest, SetsTheBitOfEveryMatchingRowInTheFirstFourSubTables) {
  AddTable("Gallery_List.dat", TableOf<LIST_SETTING>({IndexRow("GalA.dat"), IndexRow("GalB.dat"),
                                                      IndexRow("GalC.dat"), IndexRow("GalD.dat"),
                                                      IndexRow("GalE.dat")}));
  AddTable("GalA.dat",
           TableOf<GalleryRow>({GalleryRowNamed("Slime"), GalleryRowNamed("Bat"), GalleryRowNamed("Slime")}));
  AddTable("GalB.dat", TableOf<GalleryRow>({GalleryRowNamed("Bat"), GalleryRowNamed("Slime")}));
  std::vector<GalleryRow> many(70, GalleryRowNamed("Other"));
  many[69] = GalleryRowNamed("Slime");  // bit 69 lies past set 2's 64 bits
  AddTable("GalC.dat", TableOf<GalleryRow>(many));
  // The lower-case name must not match, so set 3 stays empty.
  AddTable("GalD.dat", TableOf<GalleryRow>({GalleryRowNamed("slime")}));
  // A fifth sub-table has no flag set to go with it; its matching row must be passed over.
  AddTable("GalE.dat", TableOf<GalleryRow>({GalleryRowNamed("Slime")}));
  LoadTables();
  LoadSettingList("Gallery_List.dat", list_, GalleryFlags::kRecordSize);
  ASSERT_EQ(list_->count, 5);

  SaveData save;
  save.Zero();
  GalleryFlags::SetByName(save, list_, "Slime");
  // Slime stands in rows 0 and 2, so bits 0 and 2 are set and the search doesn't end at the first
  // match. In the second sub-table it is row 1, hence 0b10.
  EXPECT_EQ(save.galleryFlags0[0], 0b101);
  EXPECT_EQ(save.galleryFlags1[0], 0b10);
  for (uint8_t byte : save.galleryFlags2) EXPECT_EQ(byte, 0);
  EXPECT_EQ(save.galleryFlags3[0], 0);
  // With no list there is nothing to search; the check is that the call returns.
  GalleryFlags::SetByName(save, nullptr, "Slime");
}

TEST_F(GalleryByNameTest, NameWithoutEndInItsRowIsReadWithinTheRow) {
  GalleryRow row{};
  // Leaves no zero byte anywhere in the row, so nothing in it ends the name.
  std::memset(&row, 'Z', sizeof row);
  AddTable("Gallery_List.dat", TableOf<LIST_SETTING>({IndexRow("GalA.dat")}));
  AddTable("GalA.dat", TableOf<GalleryRow>({row}));
  LoadTables();
  LoadSettingList("Gallery_List.dat", list_, GalleryFlags::kRecordSize);
  SaveData save;
  save.Zero();
  // As many Z as there are bytes from the name to the end of the row, 656 with the name at byte 4.
  // It matches only if the name is read up to the row's end and no further.
  GalleryFlags::SetByName(save, list_, std::string(kGalleryRowSize - kGalleryNameOffset, 'Z').c_str());
  EXPECT_TRUE(GalleryFlags::Test(save, 0, 0));
}

}  // namespace
