// The sandboxes' save tools without the running game: the editor's rows and their wrapping changes, the gallery unlock and the prepared all-open blocks against a reference block built by offset.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "devtools/sandbox/AllOpenSave.h"
#include "devtools/sandbox/SaveEditRow.h"
#include "devtools/sandbox/UnlockAllGallery.h"
#include "tests/devtools/sandbox/AllOpenReference.h"
#include "runtime/data/CCscvTable.h"
#include "runtime/save/SaveData.h"
#include "runtime/tables/SettingList.h"
#include "tools/writers/ContainerWriter.h"
#include "tools/writers/GalleryListWriter.h"
#include "tools/writers/ItemTableWriter.h"
#include "tools/writers/LogCapture.h"
#include "tools/writers/SaveBlockWriter.h"
#include "tools/writers/TableWriter.h"

namespace savetoolstest {

using namespace allopenreference;

// A block with progress of its own, so the reference shows what is kept, ORed
// in or overwritten.
Block StartBlock() {
  return hgtools::SealedSaveBlock([](SaveData& save) {
    std::memcpy(save.doriName, "Hero", 5);
    save.doriPlayed = 7;
    save.doriClearCnt = 0x12345;
    save.finalStagesReached = 8;
    save.princess.stateBits = 0x40;
    save.saveFlags.Set(600, 1);
    save.stages[5].eventFlags.Set(650, 1);
    save.stages[2].markWord = 5;
    save.stages[2].equipmentItems[0] = 44;
    save.knight.guts = 17;
    save.galleryFlags1[3] = 0x10;
  });
}

// An item table with every kind of row the count must tell apart.
hgtools::ItemTableWriter ItemsWithEdges() {
  hgtools::ItemTableWriter items(10);
  items.Set(0, "cap", 2).price = 10;          // counted: bit 200
  items.Set(1, "pony", 7);                    // a ride: not counted
  items.Set(2, "shield", 6).price = 999999;   // never sold: not counted
  items.Set(3, "mail", 3);                    // counted: bit 203
  items.Set(4, "boots", 4).id = 519;          // counted: bit 719, the last
  items.Set(5, "blade", 5).id = 520;          // counted, but bit 720 is past the set
  items.Set(6, "odd", 2).id = -300;           // a bit below 0
  items.Set(7, "huge", 2).id = std::numeric_limits<int32_t>::max();
  items.Set(8, "herb", 9);                    // a bag item: not counted
  items.Set(9, "glove", 6);                   // counted: bit 209
  return items;
}

std::unique_ptr<CCscvTable> ItemTable(const std::vector<uint8_t>& payload) {
  auto table = std::make_unique<CCscvTable>();
  table->Storage().Assign(hgtools::ContainerWriter().Add("Item", "", payload).Bytes());
  return table;
}

// A gallery list of these categories, each table in its own list.
std::unique_ptr<SettingList> GalleryOf(const std::vector<int>& counts) {
  auto list = std::make_unique<SettingList>();
  for (int count : counts) {
    hgtools::GalleryListWriter writer;
    writer.AddCategory("Gal.dat");
    for (int i = 0; i < count; ++i) writer.Add(hgtools::GalleryListWriter::Entry(i, "E" + std::to_string(i), 0, "c", ""));
    auto table = std::make_unique<CCscvTable>();
    table->Storage().Assign(hgtools::ContainerWriter().Add("gal", "", writer.CategoryBytes(0)).Bytes());
    if (count > 0) {
      EXPECT_TRUE(table->Load("Gal.dat"));
    }
    list->subTables.push_back(std::move(table));
  }
  list->count = static_cast<int>(counts.size());
  return list;
}

TEST(SaveEditRows, EachRowPointsAtItsFieldWithItsType) {
  auto save = std::make_unique<SaveData>();
  uint8_t release = 0;
  const SaveEditRows rows = BuildSaveEditRows(*save, &release);
  struct Case {
    int row;
    const char* name;
    int32_t type;
    long offset;  // -1: no value, -2: the gallery release flag
    int32_t count;
  };
  const Case cases[] = {
      {0, "[sys] hard_mode", SaveEditRow::kFlag, 16, 1},
      {1, "-", SaveEditRow::kSeparator, -1, 1},
      {2, "[sys] doriPlayed", SaveEditRow::kInt16, 50, 1},
      {3, "[sys] doriClearCnt", SaveEditRow::kInt16, 96, 1},
      {5, "[sys] satanPlayed", SaveEditRow::kInt16, 100, 1},
      {6, "[sys] satanClearCnt", SaveEditRow::kInt16, 140, 1},
      {8, "[sys] princessPlayed", SaveEditRow::kInt16, 144, 1},
      {9, "[sys] princessClearCnt", SaveEditRow::kInt16, 180, 1},
      {11, "[sys] knightPlayed", SaveEditRow::kInt16, 184, 1},
      {12, "[sys] knightClearCnt", SaveEditRow::kInt16, 228, 1},
      {14, "[sys] doriTarnOpen", SaveEditRow::kFlag, 240, 1},
      {15, "[sys] MusicPlayerOpen", SaveEditRow::kFlag, 241, 1},
      {16, "-", SaveEditRow::kSeparator, -1, 1},
      {17, "[sys] GalleryRelease", SaveEditRow::kFlag, -2, 1},
      {19, "[ysh] SATAN KILL COUNT", SaveEditRow::kInt32, 2432, 0},
      {20, "-", SaveEditRow::kSeparator, -1, 1},
      {21, "[kgt] KNIGHT GUTS", SaveEditRow::kInt32, 17780, 0},
      {22, "[kgt] ScareCrowLevel", SaveEditRow::kInt32, 17788, 0},
      {23, "[kgt] FenceLevel", SaveEditRow::kInt32, 17792, 0},
      {24, "[kgt] MeatLevel", SaveEditRow::kInt32, 17796, 0},
      {25, "[kgt] BombLevel", SaveEditRow::kInt32, 17800, 0},
      {26, "[kgt] TackLevel", SaveEditRow::kInt32, 17804, 0},
      {27, "-", SaveEditRow::kSeparator, -1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    const SaveEditRow& row = rows[static_cast<size_t>(c.row)];
    EXPECT_STREQ(row.name, c.name);
    EXPECT_EQ(row.type, c.type);
    EXPECT_EQ(row.count, c.count);
    const void* expected = c.offset == -1 ? nullptr : c.offset == -2 ? static_cast<void*>(&release)
                                                                      : save->Bytes() + c.offset;
    EXPECT_EQ(row.value, expected);
  }
}

// Integers wrap at their own width without touching the bytes beside them;
// flags take the step's sign; separators and texts never change.
TEST(SaveEditRows, ChangesWrapAtTheFieldsWidth) {
  struct Case {
    int row;
    size_t offset;
    uint32_t before;  // the 32 bits at the offset
    int step;
    uint32_t after;
    const char* shown;
  };
  const Case cases[] = {
      {19, 2432, 0x7FFFFFFFu, +1, 0x80000000u, "-2147483648"},
      {19, 2432, 0x80000000u, -1, 0x7FFFFFFFu, "2147483647"},
      {21, 17780, 5, -1, 4, "4"},
      // The clear count's low half wraps as a signed 16-bit value; its high half stays.
      {3, 96, 0x00017FFFu, +1, 0x00018000u, "-32768"},
      {3, 96, 0x00018000u, -1, 0x00017FFFu, "32767"},
      {2, 50, 0x00AB0000u, -1, 0x00ABFFFFu, "-1"},  // doriPlayed; the next field keeps its bytes
      {0, 16, 0x00000000u, +1, 0x00000001u, "true"},
      {0, 16, 0x00000001u, -1, 0x00000000u, "false"},
      {0, 16, 0x00000001u, +1, 0x00000001u, "true"},
      {14, 240, 0x00000100u, +1, 0x00000101u, "true"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    auto save = std::make_unique<SaveData>();
    save->Zero();
    std::memcpy(save->Bytes() + c.offset, &c.before, 4);
    uint8_t release = 0;
    SaveEditRows rows = BuildSaveEditRows(*save, &release);
    rows[static_cast<size_t>(c.row)].Change(c.step);
    uint32_t after = 0;
    std::memcpy(&after, save->Bytes() + c.offset, 4);
    EXPECT_EQ(after, c.after);
    EXPECT_EQ(rows[static_cast<size_t>(c.row)].Shown(), c.shown);
  }
  auto save = std::make_unique<SaveData>();
  save->Zero();
  const Block before = BytesOf(*save);
  uint8_t release = 0;
  SaveEditRows rows = BuildSaveEditRows(*save, &release);
  for (int separator : {1, 4, 16, 27}) {
    rows[static_cast<size_t>(separator)].Change(+1);
    EXPECT_EQ(rows[static_cast<size_t>(separator)].Shown(), "");
  }
  EXPECT_TRUE(SameBlock(before, BytesOf(*save)));
  rows[17].Change(+1);
  EXPECT_EQ(release, 1);
}

TEST(SaveEditRows, TheOtherValueTypesShowAndStepAsTheirTypes) {
  float f = 1.0f;
  int8_t small = 127;
  char text[] = "abc";
  SaveEditRow row;
  row.type = SaveEditRow::kFloat;
  row.value = &f;
  row.Change(+1);
  EXPECT_EQ(row.Shown(), "1.500000");
  row.Change(-1);
  row.Change(-1);
  EXPECT_EQ(row.Shown(), "0.500000");
  row.type = SaveEditRow::kInt8;
  row.value = &small;
  row.Change(+1);
  EXPECT_EQ(small, -128);
  EXPECT_EQ(row.Shown(), "-128");
  row.type = SaveEditRow::kText;
  row.value = text;
  row.Change(+1);
  EXPECT_EQ(row.Shown(), "abc");
}

// Bits 0 to n-1 of each category's field; a category longer than its field
// stops at the field's end and never spills into the next.
TEST(UnlockAllGalleryTest, SetsEachCategorysEntriesWithinItsField) {
  const auto gallery = GalleryOf({3, 0, 70, 2});
  auto save = std::make_unique<SaveData>();
  save->Zero();
  UnlockAllGallery(*save, gallery.get());
  Block expected(SaveData::kSize, 0);
  Put8(expected, 264, 0x07);
  std::memset(expected.data() + 360, 0xFF, 8);
  Put8(expected, 368, 0x03);
  EXPECT_TRUE(SameBlock(expected, BytesOf(*save)));

  save->Zero();
  UnlockAllGallery(*save, nullptr);
  EXPECT_TRUE(SameBlock(Block(SaveData::kSize, 0), BytesOf(*save)));
}

TEST(AllOpenSaveData, CountsEquipmentItemsAndWritesTheReferenceBlock) {
  const auto items = ItemTable(ItemsWithEdges().Bytes());
  ASSERT_TRUE(allopensave::LoadItemTable(*items));
  const std::vector<int32_t> ids = allopensave::CountedItemIds(*items);
  EXPECT_EQ(ids, (std::vector<int32_t>{0, 3, 519, 520, -300, std::numeric_limits<int32_t>::max(), 9}));

  const Block start = StartBlock();
  auto save = SaveOf(start);
  const auto gallery = GalleryOf({3, 0, 70, 2});
  hgtools::LogCapture log;
  allopensave::WriteAllOpen(*save, ids, gallery.get());
  // Bits 720 and -100 are refused by the flag sets; the id at the top of the
  // range never becomes a bit.
  EXPECT_TRUE(SameBlock(AllOpenReference(start, {200, 203, 719, 209}), BytesOf(*save)));
  // The byte after the save flags is the first an overrun would reach.
  EXPECT_EQ(save->reserved16950[0], 0);
  EXPECT_GT(log.Count(), 0u);
}

TEST(AllOpenSaveData, AnItemTableOfAnotherRecordSizeCountsNoItem) {
  hgtools::TableWriter wrong(100);
  std::vector<uint8_t> record(100, 0);
  record[36] = 2;  // would count as a head item in a 104-byte row
  wrong.Add(record);
  wrong.Add(record);
  const auto items = ItemTable(wrong.Bytes());
  hgtools::LogCapture log;
  EXPECT_FALSE(allopensave::LoadItemTable(*items));
  EXPECT_TRUE(allopensave::CountedItemIds(*items).empty());
  bool named = false;
  for (const std::string& line : log.Lines()) named = named || line.find("tagCscvItemTable") != std::string::npos;
  EXPECT_TRUE(named) << "the refusal names the record";

  // Without items the rest is written all the same.
  const Block start = StartBlock();
  auto save = SaveOf(start);
  allopensave::WriteAllOpen(*save, allopensave::CountedItemIds(*items), nullptr);
  EXPECT_TRUE(SameBlock(AllOpenReference(start, {}), BytesOf(*save)));
}

TEST(AllOpenSaveData, EachVariantTakesBackItsOpenings) {
  using allopensave::Variant;
  const Block start = StartBlock();
  const Block open = AllOpenReference(start, {200, 308});
  struct Case {
    Variant variant;
    Block expected;
  };
  Block kolvo = open;
  Put8(kolvo, 240, 0);
  Put8(kolvo, 241, 0);
  Block tarn = open;
  Put8(tarn, 241, 0);
  Block closed = kolvo;
  for (int bit : {4, 308, 80}) Bit(closed, 16860, bit, false);
  const size_t stage3 = 2464 + 236 * 3;
  Put16(closed, stage3 + 16, 1);
  Put16(closed, stage3 + 18, 1);
  Put8(closed, stage3 + 228, 1);
  Put8(closed, stage3 + 229, 1);
  Bit(closed, stage3 + 48, 308, false);
  const Case cases[] = {
      {Variant::kAllOpen, open},
      {Variant::kKolvoOpen, kolvo},
      {Variant::kTarnOpen, tarn},
      {Variant::kAchievementsClosed, closed},
  };
  const std::vector<int32_t> ids = {0, 108};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.variant));
    auto save = SaveOf(start);
    allopensave::WriteAllOpen(*save, ids, nullptr);
    allopensave::TakeBack(*save, c.variant);
    EXPECT_TRUE(SameBlock(c.expected, BytesOf(*save)));
  }
}

}  // namespace savetoolstest
