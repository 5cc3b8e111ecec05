// The load queue: last-in-first-out order, the full queue, free steps with skips, each entry type, and the texture-list and fixed entries.
#include "runtime/load/CToviInitializer.h"

#include "tests/runtime/tables/TablesTestSupport.h"

namespace {

using tablestest::Calls;
using tablestest::DataFolderTest;
using tablestest::RecordingTextures;
using tablestest::TableOf;
using tablestest::TexRow;

// Runs the load queue against recording textures, so each check reads both how many entries are
// left and which texture calls were made, in what order. Tests add LoadEntry values with Entry or
// through the static Entry... helpers, then call Process(steps, skips), which takes entries from
// the newest end and returns how many still wait. A processed entry keeps its place, so a test
// that needs room again calls Clear first. Tables, log and textures come from the fixture and its
// base, which lets failures show as counted log lines.
class LoadQueueTest : public DataFolderTest {
 protected:
  RecordingTextures textures_;
  CToviInitializer queue_;
};

TEST_F(LoadQueueTest, LastQueuedIsLoadedFirst) {
  ASSERT_TRUE(queue_.Entry(LoadEntry::Image("res/a.png", 1)));
  ASSERT_TRUE(queue_.Entry(LoadEntry::Image("res/b.png", 2)));
  ASSERT_TRUE(queue_.Entry(LoadEntry::Packed("res/c.bin", 3)));
  EXPECT_EQ(queue_.Count(), 3);
  // One step takes only the pack queued last, leaving two. The next call has more steps than
  // entries and simply stops at 0, and a further call on the drained queue loads nothing again.
  EXPECT_EQ(queue_.Process(1, 0), 2);
  EXPECT_EQ(queue_.Process(5, 0), 0);
  EXPECT_EQ(textures_.calls, (Calls{"LoadSlot 3 res/c.bin", "CreateTex 2 res/b.png", "CreateTex 1 res/a.png"}));
  EXPECT_EQ(queue_.Process(1, 0), 0);
  EXPECT_EQ(textures_.calls.size(), 3u);
}

// Indices 0 to 255 fill the queue. The refused entry must not replace one already held, which is
// why the first load is res/255.png and not res/last.png.
TEST_F(LoadQueueTest, The257thEntryIsRefused) {
  for (int i = 0; i < CToviInitializer::kCapacity; ++i) {
    ASSERT_TRUE(queue_.Entry(LoadEntry::Image(("res/" + std::to_string(i) + ".png").c_str(), 1))) << i;
  }
  EXPECT_FALSE(queue_.Entry(LoadEntry::Image("res/last.png", 1)));
  EXPECT_EQ(queue_.Count(), 256);
  queue_.Process(256, 0);
  EXPECT_EQ(textures_.calls.front(), "CreateTex 1 res/255.png");
  // Processed places stay taken until the queue is cleared.
  EXPECT_FALSE(queue_.Entry(LoadEntry::Image("res/last.png", 1)));
  queue_.Clear();
  EXPECT_TRUE(queue_.Entry(LoadEntry::Image("res/last.png", 1)));
  EXPECT_EQ(queue_.Count(), 1);
}

TEST_F(LoadQueueTest, LoadedImagesCostNoStepWhileSkipsRemain) {
  textures_.loaded = {"res/a.png", "res/b.png", "res/c.png"};
  for (const char* path : {"res/a.png", "res/b.png", "res/c.png"}) queue_.Entry(LoadEntry::Image(path, 1));
  // Three images are already loaded: the two skips pay for two of them and the single step for the
  // third, so nothing is left. The texture call is still made for each one, since a skip saves a
  // step and not the call.
  EXPECT_EQ(queue_.Process(1, 2), 0);
  EXPECT_EQ(textures_.calls.size(), 3u);
}

TEST_F(LoadQueueTest, WithoutSkipsEveryEntryCostsAStep) {
  textures_.loaded = {"res/a.png", "res/b.png", "res/c.bin"};
  queue_.Entry(LoadEntry::Image("res/a.png", 1));
  queue_.Entry(LoadEntry::Image("res/b.png", 2));
  queue_.Entry(LoadEntry::Packed("res/c.bin", 3));
  // Newest first: the pack uses up the only skip, b.png then has to pay with the only step, and
  // a.png stays queued, giving 1.
  EXPECT_EQ(queue_.Process(1, 1), 1);  // the pack is free, the next image spends the step
  EXPECT_EQ(textures_.calls, (Calls{"LoadSlot 3 res/c.bin", "CreateTex 2 res/b.png"}));
}

TEST_F(LoadQueueTest, ImagesThatLoadCostAStepEvenWithSkips) {
  queue_.Entry(LoadEntry::Image("res/a.png", 1));
  queue_.Entry(LoadEntry::Image("res/b.png", 2));
  // Neither image is in the loaded list, so b.png does real work and spends the step although five
  // skips are available. Skips help only with entries that turn out to be loaded already.
  EXPECT_EQ(queue_.Process(1, 5), 1);
}

// A table entry carries the record size its reader expects. Stage.dat is written with 16-byte
// records but asked for with 20, so its table stays empty, while KnightSE.dat matches at 232 and
// gives one record. Entries that fail are still used up, so the queue drains to 0, and the two
// failures together write one log line.
TEST_F(LoadQueueTest, TableEntriesLoadAndCheckTheirRecordSize) {
  AddTable("KnightSE.dat", hgtools::TableWriter(232).Add(std::vector<uint8_t>(232)).Bytes());
  AddTable("Stage.dat", hgtools::TableWriter(16).Add(std::vector<uint8_t>(16)).Bytes());
  LoadTables();
  CCscvTable good, wrong;
  queue_.Entry(LoadEntry::Table("KnightSE.dat", &good, 232));
  queue_.Entry(LoadEntry::Table("Stage.dat", &wrong, 20));
  queue_.Entry(LoadEntry::Table("Missing.dat", nullptr, 20));
  EXPECT_EQ(queue_.Process(3, 0), 0);
  EXPECT_EQ(good.GetNum(), 1u);
  EXPECT_EQ(wrong.GetNum(), 0u);
  EXPECT_EQ(log_.Count(), 1u);
}

// Test loader for tile maps. The untyped target must point to a std::string, as the cast is
// unchecked; the path is stored there to show which entry arrived.
bool LoadMap(const char* path, void* map) {
  *static_cast<std::string*>(map) = path;
  return true;
}

TEST_F(LoadQueueTest, TileMapEntriesGoToTheRegisteredLoader) {
  std::string map;
  queue_.Entry(LoadEntry::TileMap("res/map/field.smp", &map));
  queue_.Process(1, 0);
  EXPECT_TRUE(map.empty());  // no loader yet
  EXPECT_EQ(log_.Count(), 1u);  // and the dropped entry says so
  log_.Clear();
  SetTileMapLoader(&LoadMap);
  queue_.Clear();
  queue_.Entry(LoadEntry::TileMap("res/map/field.smp", &map));
  // Queued last, so it is taken first. The later field.smp overwrites the map in either case,
  // which makes the single log line the sign that this path was turned down.
  queue_.Entry(LoadEntry::TileMap("../outside.smp", &map));
  queue_.Process(2, 0);
  // The loader is registered outside the queue and would carry over into later tests, so it is
  // removed before the checks.
  SetTileMapLoader(nullptr);
  EXPECT_EQ(map, "res/map/field.smp");
  EXPECT_EQ(log_.Count(), 1u);
}

// A 400-character path is shortened and still accepted, so the caller gets true and not a refusal.
TEST_F(LoadQueueTest, PathsAreCutTo255Characters) {
  const std::string longPath(400, 'p');
  EXPECT_TRUE(CToviInitializer::EntrySEList(longPath.c_str(), queue_));
  EXPECT_EQ(std::strlen(queue_.At(0).path), 255u);
  EXPECT_EQ(queue_.At(0).type, LoadEntry::kSEList);
}

TEST_F(LoadQueueTest, FixedTexturesAreTheBattleAndBackgroundPacks) {
  // The return value is the number of entries added. At(i) reads in queueing order, so index 0 is
  // the one that would be loaded last, and param holds the texture slot.
  EXPECT_EQ(CToviInitializer::EntryFixedTextures(queue_), 21);
  EXPECT_EQ(queue_.Count(), 21);
  EXPECT_STREQ(queue_.At(0).path, "res/texture/yushaTex/battlebg/battlebg00.bin");
  EXPECT_EQ(queue_.At(0).param, 24);
  EXPECT_STREQ(queue_.At(13).path, "res/texture/yushaTex/charabtl/battle_head.bin");
  EXPECT_EQ(queue_.At(13).param, 48);
  EXPECT_STREQ(queue_.At(20).path, "res/texture/yushaTex/Event/titleback.bin");
  EXPECT_EQ(queue_.At(20).param, 93);
  for (int i = 0; i < 21; ++i) EXPECT_EQ(queue_.At(i).type, LoadEntry::kPacked);
}

TEST_F(LoadQueueTest, TextureListRowsBecomeEntries) {
  AddTable("KnightTexList.dat",
           TableOf<TEX_LIST>({
               TexRow(0x10000 | 40, "res/texture/knightTex", "knight.bin"),
               TexRow(41, "res/texture/knightTex//", "field.png"),
               TexRow(42, "res/texture/commonTex/util", "font_line.png"),
               TexRow(43, "res/texture/commonTex/util", "gauge.png"),
               TexRow(-1, "res/texture/knightTex", "unused.png"),
               TexRow(44, "res/../../elsewhere", "x.png"),
           }));
  LoadTables();
  CCscvTable list;
  ASSERT_TRUE(list.LoadChecked("KnightTexList.dat", 200, "TEX_LIST"));
  // Six rows give three entries. Id 0x10000 | 40 becomes a pack for slot 40, the doubled slash
  // after knightTex is reduced to one, and gauge.png is taken as it is. The font_line.png row and
  // the row with id -1 add nothing, and the path that climbs out of res is dropped with the one
  // log line.
  EXPECT_EQ(CToviInitializer::EntryTexList(&list, queue_), 3);
  // Slot 43 is released while the list is being queued, before any Process call.
  EXPECT_EQ(textures_.calls, (Calls{"ReleaseSlot 43 names"}));
  ASSERT_EQ(queue_.Count(), 3);
  EXPECT_EQ(queue_.At(0).type, LoadEntry::kPacked);
  EXPECT_EQ(queue_.At(0).param, 40);
  EXPECT_STREQ(queue_.At(0).path, "res/texture/knightTex/knight.bin");
  EXPECT_EQ(queue_.At(1).type, LoadEntry::kImageFile);
  EXPECT_STREQ(queue_.At(1).path, "res/texture/knightTex/field.png");
  EXPECT_STREQ(queue_.At(2).path, "res/texture/commonTex/util/gauge.png");
  EXPECT_EQ(log_.Count(), 1u);
  queue_.Clear();
  EXPECT_EQ(CToviInitializer::EntryPackedTexList(&list, queue_), 3);
  // A null list is accepted and adds no entries.
  EXPECT_EQ(CToviInitializer::EntryTexList(nullptr, queue_), 0);
}

}  // namespace
