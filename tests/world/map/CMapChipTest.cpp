// The tile map: reading and refusals, lookups with edge continuation, tile changes and restores, and the drawing.
#include "world/map/CMapChip.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>

#include "runtime/load/CToviInitializer.h"
#include "tests/runtime/services/ServicesTestSupport.h"
#include "tools/writers/ImageWriter.h"
#include "tools/writers/LogCapture.h"
#include "tools/writers/ScratchGameFolder.h"
#include "tools/writers/TileMapWriter.h"
#include "world/map/EdgeContinuation.h"

namespace {

using hgtools::TileMapWriter;

// A map loaded from a file the writer made, with the given tile size and mode.
bool LoadWritten(CMapChip& map, const TileMapWriter& writer, uint8_t tileSize, int32_t mode) {
  hgtools::ScratchGameFolder folder;
  folder.Write("res/map.smp", writer.Bytes());
  return map.Load("res/map.smp", tileSize, tileSize, mode, 22, 23);
}

// A map read from the writer's bytes.
struct ReadMap {
  explicit ReadMap(const TileMapWriter& writer) { loaded = map.Read(writer.Bytes(), "test"); }
  CMapChip map;
  bool loaded = false;
};

TEST(CMapChipRead, EveryLayerComesBackAsWritten) {
  TileMapWriter writer(5, 3);
  for (int layer = 0; layer < 6; ++layer) {
    for (int y = 0; y < 3; ++y) {
      // Each cell gets a value of its own: y * 5 + x stays below 15 and the layers are 40 apart,
      // so swapped axes or layers would show. Layer 2 at (3, 1) holds 88, and the highest value,
      // 214, still fits in a byte.
      for (int x = 0; x < 5; ++x) writer.Set(layer, x, y, uint8_t(layer * 40 + y * 5 + x));
    }
  }
  ReadMap read(writer);
  ASSERT_TRUE(read.loaded);
  EXPECT_EQ(read.map.Width(), 5);
  EXPECT_EQ(read.map.Height(), 3);
  for (int layer = 0; layer < 6; ++layer) {
    for (int y = 0; y < 3; ++y) {
      for (int x = 0; x < 5; ++x) EXPECT_EQ(read.map.GetChip(x, y, layer), writer.Get(layer, x, y));
    }
  }
}

TEST(CMapChipRead, MalformedFilesAreRefusedWithOneLine) {
  const std::vector<uint8_t> whole = TileMapWriter(4, 3).Bytes();
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  };
  const Case cases[] = {
      {"empty", {}},
      {"half a header", {4, 0}},
      {"zero width", TileMapWriter(0, 3).Bytes()},
      {"zero height", TileMapWriter(4, 0).Bytes()},
      {"one byte short", std::vector<uint8_t>(whole.begin(), whole.end() - 1)},
      {"header alone", std::vector<uint8_t>(whole.begin(), whole.begin() + 4)},
      {"size claims the whole range", {0xFF, 0xFF, 0xFF, 0xFF, 1, 2, 3}},
  };
  for (const Case& c : cases) {
    hgtools::LogCapture log;
    CMapChip map;
    EXPECT_FALSE(map.Read(c.bytes, "bad")) << c.what;
    EXPECT_FALSE(map.Loaded()) << c.what;
    EXPECT_EQ(map.Width(), 0) << c.what;
    EXPECT_EQ(log.Count(), 1u) << c.what;
    // Starts at 1, so the 0 checked below must have been written by GetChip.
    uint8_t valid = 1;
    EXPECT_EQ(map.GetChip(0, 0, 0, &valid), 0) << c.what;
    EXPECT_EQ(valid, 0) << c.what;
    EXPECT_FALSE(map.BlockTileAt(0, 0)) << c.what;
  }
  // Bytes past the layers are ignored.
  std::vector<uint8_t> longer = whole;
  longer.push_back(9);
  EXPECT_TRUE(CMapChip().Read(longer, "longer"));
}

TEST(CMapChipLoad, ReadsAFileAndKeepsTheArgumentsEvenWhenItFails) {
  hgtools::ScratchGameFolder folder;
  // Written with an upper-case name and loaded with a lower-case one: the lookup has to ignore
  // case, and Path gives the name back in capitals.
  folder.Write("res/mapdata/yushaMap/FIELD01.SMP", TileMapWriter(3, 2).Set(4, 1, 1, 77).Bytes());
  CMapChip map;
  map.Init(CMapChip::kStyleLarge);
  ASSERT_TRUE(map.Load("res/mapdata/yushaMap/field01.smp", 64, 64, CMapChip::kHero, 22, 23));
  EXPECT_STREQ(map.Path(), "RES/MAPDATA/YUSHAMAP/FIELD01.SMP");
  EXPECT_EQ(map.GetChip(1, 1, 4), 77);
  const TileMapExtent extent = map.Extent();
  EXPECT_EQ(extent.Pixels().width, 3 * 64);
  EXPECT_EQ(extent.Pixels().height, 2 * 64);

  // Draws once before the failing load, so that the zero frame counter at the end speaks for a
  // reset by Load. Tile size, mode and sheets differ in that load too, which shows that it stores
  // them although it finds no file.
  map.Draw(0xFFFFFFFF, 0);
  hgtools::LogCapture log;
  EXPECT_FALSE(map.Load("res/mapdata/kisiMap/missing.smp", 32, 32, CMapChip::kKnight, 23, 24));
  EXPECT_EQ(log.Count(), 1u);
  EXPECT_FALSE(map.Loaded());
  EXPECT_EQ(map.TileWidth(), 32);
  EXPECT_EQ(map.MapMode(), CMapChip::kKnight);
  EXPECT_EQ(map.GroundSheet(), 23);
  EXPECT_EQ(map.ObjectSheet(), 24);
  EXPECT_EQ(map.FrameCounter(), 0u);
}

// A 10 x 10 map with chosen border tiles.
class EdgeTest : public ::testing::Test {
 protected:
  EdgeTest() : writer_(10, 10) {}
  int Chip(int x, int y, int layer) {
    // The bytes are read only while map_ is unloaded. Tiles set in writer_ after the first call
    // are not seen until map_.Release() makes the next call read again.
    if (!map_.Loaded()) map_.Read(writer_.Bytes(), "edge");
    return map_.GetChip(x, y, layer);
  }
  TileMapWriter writer_;
  CMapChip map_;
};

// A lookup outside the map takes the nearest border tile and replaces it by its successor once per
// cell of distance, until a tile repeats. At (12, 1) it starts from 157 at (9, 1) and three steps
// give 0. Layer 5 uses other tables than layer 4: going down, 157 becomes 173 in layer 4 but stays
// 157 in layer 5.
TEST_F(EdgeTest, BorderTilesContinueThroughTheirTables) {
  writer_.Set(4, 9, 0, 2);      // top-right: 2 -> 3, 3 repeats
  writer_.Set(4, 9, 1, 157);    // right: 157 -> 158 -> 159 -> 0
  writer_.Set(4, 0, 2, 158);    // left: 158 -> 157 -> 0
  writer_.Set(4, 3, 0, 32);     // up: 32 -> 16 -> 19, 19 repeats
  writer_.Set(4, 3, 9, 157);    // down: 157 -> 173 -> 189 -> 0
  writer_.Set(4, 5, 9, 99);     // no continuation of its own: 0 one step out
  writer_.Set(5, 9, 3, 94);     // ground, right: 94 -> 234, 234 repeats
  writer_.Set(5, 6, 9, 140);    // ground, down: 140 -> 156
  writer_.Set(5, 7, 9, 157);    // ground, down: 157 repeats in the ground's set
  struct Case {
    int x, y, layer, expected;
  };
  const Case cases[] = {
      {10, 0, 4, 3},   {11, 0, 4, 3},   {40, 0, 4, 3},     {10, 1, 4, 158}, {11, 1, 4, 159},
      {12, 1, 4, 0},   {13, 1, 4, 0},   {-1, 2, 4, 157},   {-2, 2, 4, 0},   {3, -1, 4, 16},
      {3, -2, 4, 19},  {3, -9, 4, 19},  {3, 10, 4, 173},   {3, 11, 4, 189}, {3, 12, 4, 0},
      {5, 10, 4, 0},   {10, 3, 5, 234}, {99, 3, 5, 234},   {6, 10, 5, 156}, {7, 10, 5, 157},
      {7, 50, 5, 157}, {0, 0, 4, 0},    {-5, 5, 4, 0},     {5, -5, 0, 0},   {20, 20, 3, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Chip(c.x, c.y, c.layer), c.expected) << c.x << "," << c.y << " layer " << c.layer;
  }
}

// Beyond a corner both coordinates clamp to the border cell, then the horizontal tables are walked
// by the horizontal distance alone. At (11, -1) the corner tile is 157 and two steps right give
// 159, however far up the row lies.
TEST_F(EdgeTest, OutsideACornerOnlyTheHorizontalDistanceCounts) {
  writer_.Set(4, 9, 0, 157);  // up would give 0 at once; right walks 158, 159, 0
  EXPECT_EQ(Chip(12, -1, 4), 0);
  EXPECT_EQ(Chip(11, -1, 4), 159);
  EXPECT_EQ(Chip(11, -30, 4), 159);
  EXPECT_EQ(Chip(10, 25, 4), Chip(10, 9, 4));  // rows clamp to the border row
  writer_.Set(4, 0, 9, 158);
  // The first Chip call loaded the map, so without this release the tile set just above would not
  // be read. Row 12 then clamps to 9, and one step left of 158 is 157.
  map_.Release();
  EXPECT_EQ(Chip(-1, 12, 4), 157);
}

// INT_MIN lies 2147483648 columns left of column 0, one more than an int can hold, and a walk of
// that many steps would take far too long. The walk ends at the first repeat instead: 157 runs out
// at 0, and 4 ends at 3.
TEST_F(EdgeTest, ExtremeCoordinatesWalkOnlyAsFarAsTheChain) {
  writer_.Set(4, 9, 5, 157);
  writer_.Set(4, 0, 5, 4);
  EXPECT_EQ(Chip(INT_MAX, 5, 4), 0);
  EXPECT_EQ(Chip(INT_MIN, 5, 4), 3);
  EXPECT_EQ(Chip(5, INT_MIN, 4), 0);
  EXPECT_EQ(Chip(5, INT_MAX, 4), 0);
}

TEST_F(EdgeTest, LayersOutOfRangeOrAnUnloadedMapGiveZeroAndInvalid) {
  writer_.Fill(4, 2);
  Chip(0, 0, 4);
  uint8_t valid = 9;
  for (int layer : {6, 7, -1, 1000}) {
    EXPECT_EQ(map_.GetChip(0, 0, layer, &valid), 0) << layer;
    EXPECT_EQ(valid, 0) << layer;
  }
  // Row 40 clamps to 9, where the tile is 2; four columns out gives 3, which repeats.
  EXPECT_EQ(map_.GetChip(13, 40, 4, &valid), 3);
  EXPECT_EQ(valid, 1);  // outside the map, but a real answer
  map_.Release();
  EXPECT_EQ(map_.GetChip(0, 0, 4, &valid), 0);
  EXPECT_EQ(valid, 0);
}

// Lookups rely on this: in a chain that went round without a repeat, a far lookup would walk on
// for its whole distance.
TEST(EdgeContinuation, EveryChainEndsInARepeatAndTheEmptyTileRepeats) {
  for (edge::Set set : {edge::kSetA, edge::kSetB}) {
    for (edge::Direction direction : {edge::kRight, edge::kLeft, edge::kUp, edge::kDown}) {
      EXPECT_EQ(edge::Next(set, direction, 0), edge::kRepeat);
      for (int tile = 0; tile < 256; ++tile) {
        int steps = 0;
        for (int t = tile; edge::Next(set, direction, t) != edge::kRepeat; t = edge::Next(set, direction, t)) {
          // There are 256 tile values, so a chain without a cycle takes at most 255 steps before
          // it repeats.
          ASSERT_LT(++steps, 256) << "a cycle from " << tile;
        }
      }
    }
  }
}

// Ten cells of 32 pixels make 320. Dividing and truncating puts -31.9 (-0.997) in column 0 and
// 319.5 (9.98) in column 9, so a strip of almost one tile left of the map still counts as its
// first column.
TEST(CMapChipPixels, PixelsMapToCellsWithTruncationTowardZero) {
  CMapChip map;
  ASSERT_TRUE(LoadWritten(map, TileMapWriter(10, 10).Set(2, 0, 0, 7).Set(2, 9, 0, 8), 32, CMapChip::kEvilLord));
  EXPECT_EQ(map.GetChipAtPixel(2, -31.9f, 5), 7);
  EXPECT_EQ(map.GetChipAtPixel(2, 319.5f, 31.9f), 8);

  // This changes layer 2 at (0, 0) from 7 to 1. Changes have no edge continuation: 320 is column
  // 10 and -32 is column -1, so the calls below are refused.
  EXPECT_TRUE(map.BlockTileAt(-1, 5));  // column 0
  EXPECT_EQ(map.GetChip(0, 0, 2), 1);
  EXPECT_FALSE(map.BlockTileAt(320, 5));
  EXPECT_FALSE(map.BlockTileAt(-32, 5));
  EXPECT_FALSE(map.BlockTileAt(5, 320));
  EXPECT_TRUE(map.RestoreTileAt(-1, 5));
  EXPECT_EQ(map.GetChip(0, 0, 2), 7);
  EXPECT_FALSE(map.RestoreTileAt(320, 5));
}

// The map holds three versions of its tiles. GetChip reads the shown one, which BlockTileAt
// changes; SetWorkingChip changes the working one. Restore(false) copies working to shown, so the
// blocked (0, 0) goes back to 5 and the 9 at (1, 0) appears. Restore(true) goes back to the file's
// tiles, which removes the 9 as well.
TEST(CMapChipRestore, ShownReturnsToWorkingAndWorkingToTheFile) {
  hgtools::ScratchGameFolder folder;
  folder.Write("res/map.smp", TileMapWriter(4, 4).Fill(2, 5).Bytes());
  CMapChip map;
  ASSERT_TRUE(map.Load("res/map.smp", 16, 16, CMapChip::kHero, 22, 23));
  ASSERT_TRUE(map.BlockTileAt(0, 0));
  ASSERT_TRUE(map.SetWorkingChip(1, 0, 2, 9));
  EXPECT_EQ(map.GetChip(1, 0, 2), 5);  // the working copy is not shown until a restore
  map.Restore(false);
  EXPECT_EQ(map.GetChip(0, 0, 2), 5);
  EXPECT_EQ(map.GetChip(1, 0, 2), 9);
  ASSERT_TRUE(map.BlockTileAt(0, 0));
  map.Restore(true);
  EXPECT_EQ(map.GetChip(0, 0, 2), 5);
  EXPECT_EQ(map.GetChip(1, 0, 2), 5);
  EXPECT_FALSE(map.SetWorkingChip(4, 0, 2, 1));
  EXPECT_FALSE(map.SetWorkingChip(0, 0, 6, 1));
}

// Drawing into a texture manager without pixels: the quads it queues.
class MapDrawTest : public servicestest::GlobalFixture {
 protected:
  // The sheet cells of the queued quads, in order, as tile values.
  std::vector<int> Tiles(float cell) const {
    std::vector<int> tiles;
    for (int i = 0; i < graphics_.QuadCount(); ++i) {
      const TexQuad& quad = *graphics_.Quad(i);
      // The far corner lies one cell past the quad's own column, hence the - 1, and adding 0.5
      // rounds to the nearest cell edge. With 64-pixel cells tile 6 has u = 0.875: 0.875 * 512 /
      // 64 is 7, less 1 is column 6.
      const int column = int(quad.vertices[3].u * 512.0f / cell + 0.5f) - 1;  // far corner of a 512-pixel sheet
      const int row = int(quad.vertices[3].v * 512.0f / cell + 0.5f) - 1;
      tiles.push_back(row * 16 + column);
    }
    return tiles;
  }
  void Sheets() {
    folder_.Write("res/ground.png", hgtools::ImageWriter(512, 512, 0xFF00FF00u).Png());
    ASSERT_EQ(graphics_.CreateTex(22, "res/ground.png"), CWin32Graphics::kLoaded);
    ASSERT_EQ(graphics_.CreateTex(23, "res/ground.png"), CWin32Graphics::kLoaded);
  }
  hgtools::ScratchGameFolder folder_;
};

TEST_F(MapDrawTest, TheLargeStyleCoversTheScreenWithAMargin) {
  Sheets();
  CMapChip map;
  map.Init(CMapChip::kStyleLarge);
  folder_.Write("res/m.smp", TileMapWriter(40, 30).Fill(5, 1).Set(4, 10, 5, 6).Bytes());
  ASSERT_TRUE(map.Load("res/m.smp", 64, 64, CMapChip::kHero, 22, 23));
  graphics_.SetCameraOffset(640, 320);  // column 10, row 5
  map.Draw(0x80FFFFFF, 1);
  // 27 columns by 16 rows of ground, then the one object; object cells with tile 0 add no quad.
  // The camera stands at cell (10, 5) and the first quad at (6, 3), a margin of 4 columns and 2
  // rows.
  ASSERT_EQ(graphics_.QuadCount(), 27 * 16 + 1);
  const TexQuad& first = *graphics_.Quad(0);
  EXPECT_EQ(first.vertices[0].x, 6 * 64.0f);  // before the camera offset is applied at the flush
  EXPECT_EQ(first.vertices[0].y, 3 * 64.0f);
  EXPECT_EQ(first.vertices[0].color, 0x80FFFFFFu);
  EXPECT_EQ(first.cull, 1);
  EXPECT_EQ(first.tilt, 1);
  const TexQuad& object = *graphics_.Quad(27 * 16);
  EXPECT_EQ(object.vertices[0].x, 10 * 64.0f);
  EXPECT_EQ(object.vertices[3].x - object.vertices[0].x, 64.0f);
  EXPECT_EQ(Tiles(64).back(), 6);
}

TEST_F(MapDrawTest, WaterAnimatesUnderItsTileExceptInKnightMaps) {
  Sheets();
  struct Case {
    int32_t mode;
    uint8_t ground;
    std::vector<int> firstDraw;  // the quads of the one cell
  };
  const Case cases[] = {
      {CMapChip::kHero, 2, {42, 2}},     // water edge over the water frame
      {CMapChip::kHero, 19, {42}},       // open water is the frame alone
      {CMapChip::kEvilLord, 151, {186, 151}},
      {CMapChip::kKnight, 2, {2}},
      {CMapChip::kHero, 0, {0}},         // the empty ground tile is drawn too
  };
  // The style's clock runs on from earlier draws: the frames are counted from it.
  const auto frame = [] { return int(CMapChip::StyleClock(CMapChip::kStyleBattle) % 40) / 10; };
  for (const Case& c : cases) {
    CMapChip map;
    map.Init(CMapChip::kStyleBattle);
    ASSERT_TRUE(LoadWritten(map, TileMapWriter(1, 1).Fill(5, c.ground), 32, c.mode));
    // A single quad can still be animated: 19 is the water frame with no tile over it.
    const bool animated = c.firstDraw.size() > 1 || c.ground == 19;
    graphics_.FlushQuads();
    map.Draw(0xFFFFFFFF, 0);
    std::vector<int> expected = c.firstDraw;
    // Only the first quad is water; the tile over it stays the same. Draw advances the clock
    // before it picks the frame, so frame() has to be read after the draw.
    if (animated) expected.front() += frame();
    EXPECT_EQ(Tiles(16), expected) << int(c.ground) << " mode " << c.mode;
    // The frame moves on every 10 draws.
    const int before = frame();
    // Nine draws here and one below make ten since before was taken, exactly one frame further;
    // after frame 3 comes 0 again.
    for (int i = 0; i < 9; ++i) map.Draw(0xFFFFFFFF, 0);
    graphics_.FlushQuads();
    map.Draw(0xFFFFFFFF, 0);
    EXPECT_EQ(frame(), (before + 1) % 4);
    if (animated) {
      EXPECT_EQ(Tiles(16).front(), c.firstDraw.front() + frame());
    }
  }
}

TEST_F(MapDrawTest, MapsOfOneStyleShareTheWaterClock) {
  Sheets();
  CMapChip first;
  first.Init(CMapChip::kStyleBattle);
  ASSERT_TRUE(LoadWritten(first, TileMapWriter(1, 1).Fill(5, 19), 32, CMapChip::kHero));
  // Run the clock to 14 of its 40: the water shows frame 1.
  while (CMapChip::StyleClock(CMapChip::kStyleBattle) % 40 != 14) first.Draw(0xFFFFFFFF, 0);
  // A map loaded now draws its first frame on the same clock (15: frame 1), not from its own start (frame 0).
  CMapChip second;
  second.Init(CMapChip::kStyleBattle);
  ASSERT_TRUE(LoadWritten(second, TileMapWriter(1, 1).Fill(5, 19), 32, CMapChip::kHero));
  graphics_.FlushQuads();
  second.Draw(0xFFFFFFFF, 0);
  // The second map has drawn once, while the shared clock stands at 15. Open water starts at 42
  // and 15 / 10 adds 1, hence 43; counted by its own draws it would be 42.
  EXPECT_EQ(second.FrameCounter(), 1u);
  EXPECT_EQ(Tiles(16), (std::vector<int>{43}));
  // The large style keeps a clock of its own.
  const uint32_t large = CMapChip::StyleClock(CMapChip::kStyleLarge);
  second.Draw(0xFFFFFFFF, 0);
  EXPECT_EQ(CMapChip::StyleClock(CMapChip::kStyleLarge), large);
}

// Draws are counted from this map's load. Draws 1 to 29 show one picture, 30 to 59 the other, and
// 60 switches back. Tile 144 alternates between 45 and 44, tile 155 between 156 and 155.
TEST_F(MapDrawTest, HeroObjectsBlinkEveryThirtyDraws) {
  Sheets();
  CMapChip map;
  map.Init(CMapChip::kStyleBattle);
  const TileMapWriter writer = TileMapWriter(2, 1).Fill(5, 1).Set(4, 0, 0, 144).Set(4, 1, 0, 155);
  ASSERT_TRUE(LoadWritten(map, writer, 32, CMapChip::kHero));
  std::vector<std::vector<int>> objects;
  for (int draw = 1; draw <= 61; ++draw) {
    graphics_.FlushQuads();
    map.Draw(0xFFFFFFFF, 0);
    const std::vector<int> tiles = Tiles(16);
    // Objects are queued after the ground, so the last two of the four quads are the object tiles.
    objects.emplace_back(tiles.end() - 2, tiles.end());
  }
  EXPECT_EQ(objects[0], (std::vector<int>{45, 156}));   // draw 1
  EXPECT_EQ(objects[28], (std::vector<int>{45, 156}));  // draw 29
  EXPECT_EQ(objects[29], (std::vector<int>{44, 155}));  // draw 30
  EXPECT_EQ(objects[58], (std::vector<int>{44, 155}));  // draw 59
  EXPECT_EQ(objects[59], (std::vector<int>{45, 156}));  // draw 60
}

TEST_F(MapDrawTest, TheBattleStyleDrawsOnlyTheMapAndItsRightAndBottomContinuation) {
  Sheets();
  CMapChip map;
  map.Init(CMapChip::kStyleBattle);
  ASSERT_TRUE(LoadWritten(map, TileMapWriter(30, 5).Fill(5, 1), 32, CMapChip::kEvilLord));
  graphics_.SetCameraOffset(100, 0);
  map.Draw(0xFFFFFFFF, 0);
  // 100 / 32 is column 3, and drawing starts one column before it, at x = 2 * 32. It takes 18
  // columns and the map's five rows, with none above row 0.
  ASSERT_EQ(graphics_.QuadCount(), 18 * 5);
  const TexQuad& first = *graphics_.Quad(0);
  EXPECT_EQ(first.vertices[0].x, 2 * 32.0f);
  EXPECT_EQ(first.vertices[0].y, 0.0f);
  EXPECT_EQ(first.classicTarget, 1);

  CMapChip unloaded;
  unloaded.Init(CMapChip::kStyleBattle);
  graphics_.FlushQuads();
  unloaded.Draw(0xFFFFFFFF, 0);
  EXPECT_EQ(graphics_.QuadCount(), 0);
  EXPECT_EQ(unloaded.FrameCounter(), 1u);
}

TEST(CMapChipQueue, TheLoadQueueFillsAHeroMap) {
  hgtools::ScratchGameFolder folder;
  folder.Write("res/mapdata/yushaMap/stage.smp", TileMapWriter(2, 2).Fill(5, 3).Bytes());
  // The queue reaches CMapChip through this global hook, so it has to be set before Process runs.
  // It is cleared again ahead of the ASSERT, so a failed load does not leave it set for other
  // tests.
  SetTileMapLoader(&CMapChip::LoadQueued);
  CMapChip map;
  CToviInitializer queue;
  queue.Entry(LoadEntry::TileMap("res/mapdata/yushaMap/stage.smp", &map));
  EXPECT_EQ(queue.Process(1, 0), 0);
  SetTileMapLoader(nullptr);
  ASSERT_TRUE(map.Loaded());
  EXPECT_EQ(map.GetChip(1, 1, 5), 3);
  // The entry names only the path and the map, so the tile size and the sheets are the loader's
  // own choice.
  EXPECT_EQ(map.TileWidth(), 64);
  EXPECT_EQ(map.GroundSheet(), CMapChip::kCommonGroundSheet);
  EXPECT_EQ(map.ObjectSheet(), CMapChip::kCommonObjectSheet);
}

}  // namespace
