// Tests of the stage's pictures loaded ahead of play: objects and their cells, the action-pattern walk, the event list, towns, monster teams, the background, and the stage item marks.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <iterator>
#include <initializer_list>
#include <string>
#include <vector>

#include "modes/dori/root/EncounterRecords.h"
#include "modes/dori/root/PictureGeometry.h"
#include "platform/graphics/GraphicsFunctions.h"
#include "runtime/scene/CSeqManagerMeta.h"
#include "tests/modes/dori/root/RootFixture.h"
#include "tools/writers/ActionPatternWriter.h"
#include "tools/writers/EncounterTableWriter.h"
#include "tools/writers/EventListWriter.h"
#include "tools/writers/ImageWriter.h"
#include "tools/writers/ObjectTableWriter.h"
#include "tools/writers/ScratchGameFolder.h"
#include "tools/writers/TownTableWriter.h"
#include "world/chars/CGeneralChar.h"

namespace {

using doritest::Item;
using hgtools::ActionPatternWriter;
using hgtools::ObjectTableWriter;

constexpr int kSheet = 5;
// On this slot the two frames share a position and differ by a letter, where the other sheet puts
// the second frame one cell to the right.
constexpr int kLetteredSheet = 18;

// The position is in pixels of the sheet and need not lie on a cell. Unit 1 means cells of 32 and
// unit 2 cells of 64; style 0, the default, is an animation of two frames.
OBJECT_TBL Object(int32_t id, int32_t x, int32_t unit = 1, int32_t style = 0, int32_t slot = kSheet) {
  OBJECT_TBL row = ObjectTableWriter::Row(id, "obj", slot);
  row.cellX = x;
  row.cellY = 0;
  row.cellUnit = unit;
  row.animStyle = style;
  return row;
}

// Takes pairs of parameter number and value, so a test names just the parameters its pattern type
// reads.
ActionRecord Pattern(int32_t id, int32_t type, std::initializer_list<std::pair<int, int32_t>> params = {}) {
  ActionRecord record = ActionPatternWriter::Record(id, "pat", type);
  for (const auto& [index, value] : params) record.p[index] = value;
  return record;
}

// Copies the name within the row's fixed field, so a long one would be cut and still end in a
// zero.
DoriItemRow Named(int32_t id, int32_t kind, const char* name, int32_t look = 0) {
  DoriItemRow row = Item(id, kind, 0, look);
  std::snprintf(row.name, sizeof row.name, "%s", name);
  return row;
}

// Fills the root's tables from rows built in memory and its texture slots from small picture
// packs, then calls one loader. What happened is read from three places: the cells that became
// textures, the lists of loaded objects and patterns, and the flags of marked items.
class PreloadTest : public roottest::RootFixture {
 protected:
  PreloadTest() : root_(MakeRoot()) {}

  // A pack of tiny pictures of those names in the texture slot, none built.
  void Sheet(int slot, std::initializer_list<const char*> names) {
    hgtools::ContainerWriter pack;
    for (const char* name : names) pack.Add(name, "png", hgtools::ImageWriter(4, 4, 0xFF808080u).Png());
    const std::string path = "res/texture/preload" + std::to_string(slot) + ".bin";
    folder_.Write(path, pack.Bytes());
    ASSERT_EQ(graphics_.LoadSlot(path.c_str(), slot), CWin32Graphics::kLoaded);
  }
  // Releases the slot's textures but keeps its entries, so one sheet can serve several cases in a
  // row.
  void Unbuild(int slot) {
    for (int i = 0; i < GetCatCount(slot); ++i) graphics_.ForceReleaseCatAt(slot, i);
  }
  // The names of the slot's cells that are built, in pack order.
  std::vector<std::string> Built(int slot) {
    std::vector<std::string> names;
    // An entry has a texture only once it was built, so a null texture means that the loader left
    // the cell alone.
    for (const CatEntry& entry : graphics_.Slot(slot).entries) {
      if (entry.texture != nullptr) names.emplace_back(entry.name);
    }
    return names;
  }

  template <typename Row>
  static void Fill(CCscvTable& table, const std::vector<Row>& rows) {
    // The rows are put into the table's storage as an archive entry first, because Load then finds
    // that entry by its name instead of a file on the disk.
    table.Storage().Assign(roottest::DictionaryOf({{"rows", roottest::TableOf(rows)}}));
    ASSERT_TRUE(table.Load("rows.dat"));
  }
  void Objects(const std::vector<OBJECT_TBL>& rows) { Fill(root_.tables[CDoriZemra::kObjectSlot], rows); }
  void Patterns(const std::vector<ActionRecord>& rows) { Fill(root_.tables[CDoriZemra::kActionPatternSlot], rows); }
  void Items(const std::vector<DoriItemRow>& rows) { Fill(root_.tables[CDoriZemra::kItemSlot], rows); }
  CCscvTable* ObjectTable() { return &root_.tables[CDoriZemra::kObjectSlot]; }

  std::vector<int> MarkedItems() const {
    std::vector<int> ids;
    // An item's flag sits at its id + 200. Taking 200 off gives the id back, and a mark set by
    // mistake below bit 200 shows up as a negative number instead of going unnoticed.
    for (int bit = 0; bit < FlagSet::kFlags; ++bit) {
      if (root_.stageItems.Test(bit)) ids.push_back(bit - 200);
    }
    return ids;
  }

  // Members are made in the order they are declared, so the scratch folder exists before MakeRoot
  // runs for the reference below.
  hgtools::ScratchGameFolder folder_;
  CDoriZemra& root_;
};

using Names = std::vector<std::string>;
using Ids = std::vector<int32_t>;

// The loader must arrive at the same cell names the drawing will ask for, so each case gives a
// position in the sheet and the cells that have to be built for it.
TEST_F(PreloadTest, AnObjectLoadsTheCellsOfItsSnappedSheetPositionByItsAnimationKind) {
  struct Case {
    const char* what;
    OBJECT_TBL row;
    Names built;
  };
  // Here exactly half a cell goes up, unlike in RoundToGrid: x 16 gives 32. With two units x 100
  // is 36 past 64, more than half of 64, so the frames are at 128 and 192.
  const Case cases[] = {
      {"x 50 is 18 past a 32 cell: up to 64, and the next frame right", Object(1, 50), {"64_0", "96_0"}},
      {"x 47 is 15 past: down to 32", Object(1, 47), {"32_0", "64_0"}},
      {"exactly half a cell goes up", Object(1, 16), {"32_0", "64_0"}},
      {"a two-unit cell snaps and steps by 64", Object(1, 100, 2), {"128_0", "192_0"}},
      {"kind 1 has one frame", Object(1, 0, 1, 1), {"0_0"}},
      {"kind 4 has one frame", Object(1, 0, 1, 4), {"0_0"}},
      {"kind 6 has one frame", Object(1, 0, 1, 6), {"0_0"}},
      {"kinds 2, 3 and 5 have two", Object(1, 0, 1, 5), {"0_0", "32_0"}},
  };
  Sheet(kSheet, {"0_0", "32_0", "64_0", "96_0", "128_0", "192_0"});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Unbuild(kSheet);
    // Object 1 is used by all the cases. Left in the list, it would count as loaded and the next
    // case would build nothing.
    root_.loadedObjects.clear();
    Objects({c.row});
    root_.PreloadObject(ObjectTable(), 1);
    std::vector<std::string> built = Built(kSheet);
    // Both lists are sorted, since the order of building is not what is tested.
    std::sort(built.begin(), built.end());
    Names expected = c.built;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(built, expected);
    EXPECT_EQ(root_.loadedObjects, Ids{1});
  }
}

TEST_F(PreloadTest, TheLetteredSheetNamesItsTwoFramesAAndB) {
  // Cell 96_32 is in the pack to catch a loader that steps one cell to the right here.
  Sheet(kLetteredSheet, {"64_32a", "64_32b", "96_32"});
  OBJECT_TBL row = Object(1, 64, 1, 0, kLetteredSheet);
  row.cellY = 32;
  Objects({row});
  root_.PreloadObject(ObjectTable(), 1);
  EXPECT_EQ(Built(kLetteredSheet), (Names{"64_32a", "64_32b"}));
}

TEST_F(PreloadTest, AnObjectIsLoadedOnceAndMissingOrNegativeIdsLoadNothing) {
  Sheet(kSheet, {"0_0", "32_0"});
  // The second row of id 7 would build 32_0 and 64_0, which tells the two rows apart. The row with
  // id -1 really exists, so the id must be refused before the table is searched.
  Objects({Object(7, 0), Object(7, 32), Object(-1, 0)});
  root_.PreloadObject(ObjectTable(), 7);
  root_.PreloadObject(ObjectTable(), 7);
  root_.PreloadObject(ObjectTable(), 8);
  root_.PreloadObject(ObjectTable(), -1);
  root_.PreloadObject(nullptr, 7);
  EXPECT_EQ(root_.loadedObjects, Ids{7}) << "the first row of the id, once; nothing for the rest";
  // The first row's cells only, built once: one release frees them.
  EXPECT_EQ(graphics_.FindCatEntry(kSheet, "0_0")->referenceCount, 1);
}

// Every parameter 40 + 4n holds 10 + n, which is both an object id and a
// pattern id, so the walk shows which of them each type reads as what.
TEST_F(PreloadTest, EachPatternTypeLoadsItsObjectsAndWalksItsPatternsInOrder) {
  struct Case {
    int32_t type;
    Ids objects;
    Ids patterns;  // after the pattern itself
    std::vector<int> items;
  };
  // Read as parameter numbers, type 0 takes its object from 1 and its next patterns from 6 to 8.
  // Type 1 takes items from 1 and 5, objects from 3 and 7 and patterns from 4 and 8. Type 9 takes
  // patterns from 1 to 4, and types 13 and -1 take nothing.
  const Case cases[] = {
      {0, {11}, {16, 17, 18}, {}},
      {1, {13, 17}, {14, 18}, {11, 15}},
      {2, {}, {17, 18}, {}},
      {3, {11}, {17, 18}, {}},
      {4, {}, {17, 18}, {}},
      {8, {}, {17, 18}, {}},
      {9, {}, {11, 12, 13, 14}, {}},
      {10, {}, {17, 18}, {}},
      {12, {}, {17, 18}, {}},
      {13, {}, {}, {}},
      {-1, {}, {}, {}},
  };
  std::vector<OBJECT_TBL> objects;
  std::vector<ActionRecord> patterns = {Pattern(1, 0)};
  std::vector<DoriItemRow> items;
  // Only items 11 and 15 are of a kind that can be marked, and each id equals its row number, so
  // the marks show exactly which parameters were read as items.
  for (int32_t i = 0; i < 20; ++i) items.push_back(Item(i, i == 11 || i == 15 ? 2 : 0, 0));
  for (int32_t id = 11; id <= 18; ++id) {
    objects.push_back(Object(id, 0));
    // The patterns reached are of type 13, which leads nowhere, so the lists hold the links of the
    // pattern under test alone.
    patterns.push_back(Pattern(id, 13));
  }
  Objects(objects);
  Items(items);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.type);
    patterns[0] = Pattern(1, c.type);
    // Rebuilt for each type with parameter n holding 10 + n, so a loaded id of 17 means that
    // parameter 7 was read.
    for (int n = 1; n <= 8; ++n) patterns[0].p[n] = 10 + n;
    Patterns(patterns);
    // Null tables load nothing but still empty the lists of objects and patterns. Without this the
    // ids of the last case would count as done and be skipped.
    root_.PreloadEnemyTeams(nullptr, nullptr);  // empties both lists
    root_.stageItems.Clear();

    root_.PreloadActionPattern(ObjectTable(), 1);

    Ids walked = {1};
    walked.insert(walked.end(), c.patterns.begin(), c.patterns.end());
    EXPECT_EQ(root_.loadedPatterns, walked);
    EXPECT_EQ(root_.loadedObjects, c.objects);
    EXPECT_EQ(MarkedItems(), c.items);
  }
}

// A pattern has to enter the list before its links are followed, otherwise 50 leading to itself
// would recurse without end.
TEST_F(PreloadTest, SharedAndSelfLinkedPatternsAreWalkedOnceDepthFirst) {
  // Objects 1 and 2 both take pattern 50; 50 leads to itself and spawns
  // object 3, whose own pattern 60 leads back to 50.
  OBJECT_TBL first = Object(1, 0);
  // The three objects use different action places, 0, 2 and 1, so each place has to be read for
  // the walk to succeed.
  first.actions[0] = 50;
  OBJECT_TBL second = Object(2, 0);
  second.actions[2] = 50;
  OBJECT_TBL spawned = Object(3, 0);
  spawned.actions[1] = 60;
  Objects({first, second, spawned});
  Patterns({Pattern(50, 3, {{1, 3}, {7, 50}}), Pattern(60, 2, {{7, 50}, {8, 70}}), Pattern(70, 5, {{7, 70}})});

  // Object 1 takes pattern 50, which loads object 3. That one takes 60, which skips 50 as already
  // listed and goes on to 70. Object 3 thus comes before object 2, which finds 50 done and adds
  // only itself.
  root_.PreloadObject(ObjectTable(), 1);
  root_.PreloadObject(ObjectTable(), 2);

  EXPECT_EQ(root_.loadedObjects, (Ids{1, 3, 2}));
  EXPECT_EQ(root_.loadedPatterns, (Ids{50, 60, 70}));
}

TEST_F(PreloadTest, WithoutAPatternTableNothingIsWalked) {
  Objects({Object(1, 0)});
  root_.PreloadActionPattern(ObjectTable(), 1);
  // The id asked for is not recorded either, so it would still be walked once a table is there.
  EXPECT_TRUE(root_.loadedPatterns.empty());
}

TEST_F(PreloadTest, ATreasureMarksOnlyEquipmentAndKeyItemsInsideTheTableAndTheFlagSet) {
  struct Case {
    const char* what;
    DoriItemRow item;
    std::vector<int> marked;
  };
  // The parameters are row numbers but the flag comes from the id in the row. Id 600 would mean
  // bit 800, and -150 would mean bit 50, among flags that belong to something else.
  const Case cases[] = {
      {"head", Item(1, 2, 0), {1}},
      {"left hand", Item(1, 6, 0), {1}},
      {"key item", Item(1, 8, 0), {1}},
      {"cure item", Item(1, 1, 0), {}},
      {"ride", Item(1, 7, 0), {}},
      {"hand item", Item(1, 10, 0), {}},
      {"an id past the item flags", Item(600, 2, 0), {}},
      {"a negative id would reach the quest flags", Item(-150, 2, 0), {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Row 0 is a filler, so the item under test is at index 1, where the pattern points.
    Items({Item(0, 0, 0), c.item});
    // Index 1 is the row; 2 and -5 lie outside the table.
    Patterns({Pattern(9, 1, {{1, 1}, {5, 2}}), Pattern(10, 1, {{1, -5}, {5, 1000}})});
    root_.PreloadEnemyTeams(nullptr, nullptr);
    root_.stageItems.Clear();
    root_.PreloadActionPattern(ObjectTable(), 9);
    root_.PreloadActionPattern(ObjectTable(), 10);
    EXPECT_EQ(MarkedItems(), c.marked);
  }
}

TEST_F(PreloadTest, TheEventListsItemsAndRidesMarkItemsAndLoadTheirPictures) {
  Sheet(kSheet, {"0_0", "32_0", "64_0"});
  Sheet(CDoriZemra::kRideSheetSlot, {"ride03", "ride04"});
  Sheet(CDoriZemra::kRideIconSlot, {"003", "004"});
  Objects({Object(40, 0, 1, 1), Object(41, 32, 1, 1), Object(42, 64, 1, 1)});
  // Kind 2 is marked, kind 8 is marked and loads the object given as its look, kind 9 only loads
  // it, and kind 1 does neither. Two rows share the name Horse: the first is equipment and must be
  // passed over for the ride, kind 7, whose look 3 gives ride03 and 003.
  Items({Named(0, 0, "none"), Named(3, 2, "Helm"), Named(4, 8, "Key", 40), Named(5, 9, "Bomb", 41),
         Named(6, 1, "Herb", 42), Named(7, 2, "Horse", 4), Named(8, 7, "Horse", 3), Named(600, 3, "Far")});
  hgtools::EventListWriter list;
  // Here the values are item ids and not row numbers: 3 means the helm, although it stands at
  // index 1.
  list.Add(1, 3, {3, 4, 0, 0});
  list.Add(2, 3, {5, 6, 0, 0});       // the cure item has no picture to load
  // Turning a float beyond the range of int into an int is undefined in C++, so the loader has to
  // check the value before it converts it.
  list.Add(3, 3, {600, 1e30f, 0, 0}); // an id past the flags; a value far outside int
  list.Add(4, 13, {}, "Horse");       // the ride of that name, not the helm
  list.Add(5, 13, {}, "Nobody");
  list.Add(6, 4, {8, 0, 0, 0});       // other types read no items
  auto& unended = list.Add(7, 13);
  // The name field is filled to its last byte with no ending zero, so the comparison must stop at
  // the size of the field and not run on into its neighbour.
  std::fill(std::begin(unended.text1), std::end(unended.text1), 'H');
  CCscvTable events;
  events.Storage().Assign(roottest::DictionaryOf({{"events", list.Bytes()}}));
  ASSERT_TRUE(events.Load("events.dat"));

  root_.PreloadEventList(&events, ObjectTable());

  EXPECT_EQ(MarkedItems(), (std::vector<int>{3, 4}));
  EXPECT_EQ(root_.loadedObjects, (Ids{40, 41}));
  EXPECT_EQ(Built(kSheet), (Names{"0_0", "32_0"}));
  EXPECT_EQ(Built(CDoriZemra::kRideSheetSlot), Names{"ride03"});
  EXPECT_EQ(Built(CDoriZemra::kRideIconSlot), Names{"003"});
}

TEST_F(PreloadTest, TownsLoadTheirPicturesInBothLooksAndMarkWhatTheirShopsSell) {
  // Picture 5 is cell (64, 64) of slots 38 and 39; wagon picture 7 is three cells of slot 46.
  Sheet(38, {"64_64", "0_0"});
  Sheet(39, {"64_64"});
  // Cell 7_3 here and 0_0 in slot 38 have no object that needs them; they are in the packs to show
  // a loader that builds too much.
  Sheet(CDoriZemra::kTownWagonSlot, {"7_0", "7_1", "7_2", "7_3"});
  Sheet(kSheet, {"0_0"});
  Objects({Object(30, 0, 1, 1)});
  Items({Named(0, 0, "none"), Named(1, 2, "Sword"), Named(2, 8, "Map"), Named(3, 9, "Bomb", 30),
         Named(4, 3, "Mail"), Named(5, 4, "Boots"), Named(6, 1, "Herb")});
  hgtools::TownTableWriter town;
  town.Setting("timestop=1\n", 0);
  // Whether something is sold depends on the object's type together with the entry's: type 1 with
  // entry 1 and type 3 with entry 2 count, type 1 with entry 2 does not. The names are then looked
  // up among the items, where kind still decides between a mark and a picture.
  hgtools::TownTableWriter::SetEntry(town.Object(1, 5, 10), 0, 1, "Sword");
  hgtools::TownTableWriter::SetEntry(town.Object(3, 5, 20), 0, 2, "Map");
  hgtools::TownTableWriter::SetEntry(town.Object(1, 5, 30), 0, 1, "Bomb");
  hgtools::TownTableWriter::SetEntry(town.Object(1, 5, 40), 0, 2, "Mail");   // talk at a plain object sells nothing
  hgtools::TownTableWriter::SetEntry(town.Object(1, 5, 50), 1, 1, "Boots");  // only the first entry counts
  hgtools::TownTableWriter::SetEntry(town.Object(2, 5, 60), 0, 1, "Herb");
  town.Object(4, 7, 70);
  town.Object(0, 0, 80);  // another setting row: no picture
  CCscvTable& table = *root_.TownTable(0);
  table.Storage().Assign(roottest::DictionaryOf({{"town", town.Bytes()}}));
  ASSERT_TRUE(table.Load("town.dat"));

  root_.PreloadTowns(&table);

  EXPECT_EQ(Built(38), Names{"64_64"});
  EXPECT_EQ(Built(39), Names{"64_64"});
  EXPECT_EQ(Built(CDoriZemra::kTownWagonSlot), (Names{"7_0", "7_1", "7_2"}));
  EXPECT_EQ(MarkedItems(), (std::vector<int>{1, 2}));
  // The bomb is sold but of kind 9, so it loads object 30 and leaves no mark.
  EXPECT_EQ(root_.loadedObjects, Ids{30});
}

TEST_F(PreloadTest, TownPictureIndexesFarOutsideTheSheetsNameNoCell) {
  // The ends of the int range would overflow in a plain subtraction or multiplication on the way
  // to a cell, and -1 is the nearest index below the first picture.
  for (const int32_t picture : {INT32_MIN, -1, INT32_MAX}) {
    char name[32];
    const int slot = picture::TownPictureSlot(picture, false, 0, name, sizeof name);
    // The slot has to stay among the eight town sheets even for these, because callers use it to
    // look up a sheet.
    EXPECT_GE(slot, 38);
    EXPECT_LE(slot, 45);
  }
  hgtools::TownTableWriter town;
  // The same values go through the whole town loader, where the wanted result is that it returns
  // with nothing marked.
  town.Object(1, INT32_MIN, 0);
  town.Object(3, INT32_MAX, 0);
  CCscvTable& table = *root_.TownTable(0);
  table.Storage().Assign(roottest::DictionaryOf({{"town", town.Bytes()}}));
  ASSERT_TRUE(table.Load("town.dat"));
  root_.PreloadTowns(&table);
  EXPECT_TRUE(MarkedItems().empty());
}

TEST_F(PreloadTest, MonsterTeamsStartTheListsAfreshAndLoadEveryMember) {
  Objects({Object(1, 0), Object(2, 0), Object(3, 0)});
  // Leftovers of an earlier stage. Had they stayed, they would show in the lists below, and their
  // ids would be skipped as already loaded.
  root_.loadedObjects = {99};
  root_.loadedPatterns = {98};
  hgtools::MonsterTeamWriter teams;
  teams.Add({1});
  // The -1 is an empty place in the middle of a team and must not be loaded; object 1 after it is
  // loaded already and must not be listed twice.
  teams.Add({2, -1, 1});
  teams.Add({});
  CCscvTable table;
  table.Storage().Assign(roottest::DictionaryOf({{"teams", teams.Bytes()}}));
  ASSERT_TRUE(table.Load("teams.dat"));
  // The row is changed in the table's own memory after loading. Object 3 stands in place 15 of a
  // team added without members, so the loader must look through the places to the last and not
  // stop at the first empty one.
  auto& last = *reinterpret_cast<MONSTERTEAM_TBL*>(table.GetData(2));
  last.objects[15] = 3;

  root_.PreloadEnemyTeams(&table, ObjectTable());

  EXPECT_EQ(root_.loadedObjects, (Ids{1, 2, 3}));
  EXPECT_TRUE(root_.loadedPatterns.empty());
}

TEST_F(PreloadTest, TheBackgroundLoadsItsBackLayerCellOnce) {
  Sheet(CDoriZemra::kBackLayerSlot, {"0", "64", "128"});
  // Cells are named by their offset in steps of 64, so background 2 is the cell 128.
  root_.PreloadBackground(2);
  root_.PreloadBackground(2);
  EXPECT_EQ(Built(CDoriZemra::kBackLayerSlot), Names{"128"});
  EXPECT_EQ(graphics_.FindCatEntry(CDoriZemra::kBackLayerSlot, "128")->referenceCount, 1);
  // The step of 64 applied to this number would overflow, so it has to be refused before the name
  // is worked out.
  root_.PreloadBackground(INT32_MIN);  // names no cell
}

TEST_F(PreloadTest, TablesOfAnotherRecordSizeAreSkipped) {
  CCscvTable wrong;
  // Rows of a single int are far smaller than the records the loaders expect. Read as such records
  // they would run past the end of the table.
  wrong.Storage().Assign(roottest::DictionaryOf({{"wrong", roottest::TableOf(std::vector<int32_t>{1, 2, 3})}}));
  ASSERT_TRUE(wrong.Load("wrong.dat"));
  // A good object table is supplied so that the size of the other table is the one reason why
  // nothing loads.
  Objects({Object(1, 0)});
  root_.PreloadEventList(&wrong, ObjectTable());
  root_.PreloadTowns(&wrong);
  root_.PreloadEnemyTeams(&wrong, ObjectTable());
  root_.PreloadObject(&wrong, 1);
  EXPECT_TRUE(root_.loadedObjects.empty());
  EXPECT_TRUE(MarkedItems().empty());
}

TEST_F(PreloadTest, ACharacterTakingAChestPatternMarksItsItemsAndLoadsItsObjects) {
  AddLayers();
  CSeqManager& layer = global_->seqManager->Layer(1);
  layer.scene = &root_;  // the fixture owns the root
  // The character has no pointer to the root; it has to find it as the current scene of this
  // layer, so both the scene and its id are set.
  layer.currentSceneId = kDoriRootSceneId;
  Items({Item(0, 0, 0), Item(1, 2, 0), Item(2, 8, 0)});
  // No team or event row links the chest: only the character taking it does.
  OBJECT_TBL chest = Object(20, 0);
  // Places 0 and 2 hold -1, no pattern, which leaves pattern 9 in place 1 as the single link.
  chest.actions[0] = -1;
  chest.actions[1] = 9;
  chest.actions[2] = -1;
  Objects({chest, Object(13, 0)});
  // Parameters 1 and 5 are item rows 1 and 2, and parameter 3 is object 13.
  Patterns({Pattern(9, 1, {{1, 1}, {3, 13}, {5, 2}})});

  CGeneralChar first;
  first.Init(0, 0, &chest, &root_.tables[CDoriZemra::kActionPatternSlot]);
  EXPECT_EQ(MarkedItems(), (std::vector<int>{1, 2}));
  EXPECT_EQ(root_.loadedPatterns, Ids{9});
  // The chest itself, object 20, is not listed: taking a pattern walks that pattern and does not
  // load the character's own object.
  EXPECT_EQ(root_.loadedObjects, Ids{13});  // through the root's own object table

  // A second chest of the same pattern walks nothing again.
  root_.stageItems.Clear();
  CGeneralChar second;
  second.Init(0, 0, &chest, &root_.tables[CDoriZemra::kActionPatternSlot]);
  EXPECT_TRUE(MarkedItems().empty());
  EXPECT_EQ(root_.loadedPatterns, Ids{9});
  // The layer lets go of the root before the teardown, as it only borrowed it.
  layer.scene = nullptr;
}

}  // namespace
