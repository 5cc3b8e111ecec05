// How a frame's rectangle reaches the drawable: half-size and own-pixel tables, named cell pictures and the mount sheets.
#include <initializer_list>
#include <string>
#include <tuple>

#include "platform/graphics/GraphicsFunctions.h"
#include "tests/runtime/anim/AnimeFixture.h"
#include "tools/writers/LogCapture.h"

// Its own namespace keeps the using-directive below out of the other test files.
namespace anime_frame_test {
namespace {

using namespace animtest;

// Hands single rows straight to SetFrame and reads the result back from the drawable's packet, so
// no animation has to be selected or stepped.
class AnimeFrameTest : public AnimeTest {
 protected:
  AnimeFrameTest() {
    // The table only gives the slot something to be bound to; the rows under test come from Frame.
    Load(AnimationTableWriter().Add("Any", {Cell(0, 1, kLoop)}));
    pool_.AddAndGet(&table_, drawable_, "frame", &slot_);
  }
  // A pack of plain pictures in a texture slot.
  void LoadPack(int slot, std::initializer_list<std::tuple<const char*, uint32_t, uint32_t>> pictures) {
    // The order of the list matters: the picture at index i is later addressed as
    // MakeSubTextureId(slot, i).
    hgtools::ContainerWriter pack;
    for (const auto& [name, width, height] : pictures) {
      pack.Add(name, "png", hgtools::ImageWriter(width, height, 0xFF808080u).Png());
    }
    const std::string path = "res/texture/pack" + std::to_string(slot) + ".bin";
    folder_.Write(path, pack.Bytes());
    // A failed ASSERT leaves only this helper, and the calling test runs on without its pack.
    ASSERT_EQ(graphics_.LoadSlot(path.c_str(), slot), 1);
  }
  TexRect Frame(float u, float v, float w, float h) {
    // The row is kept in a member, so the pointer given to SetFrame stays valid after this call
    // returns.
    row_ = AnimationTableWriter::Row("", {.u = u, .v = v, .w = w, .h = h});
    return slot_->SetFrame(&row_);
  }

  CAnimeSlot* slot_ = nullptr;
  tagAnimationTable row_{};
};

// source and size are what the packet must hold afterwards; result is the rectangle SetFrame
// returns.
struct WholePictureCase {
  const char* what;
  int32_t texture;
  bool highDefinition;
  int scale;
  TexRect source, size, result;
};

TEST_F(AnimeFrameTest, WholePicturesAndOwnPixelTables) {
  // In half-size units the source is doubled, so (10, 20, 16, 16) reads (20, 40, 32, 32), while
  // the drawn size is the row's 16 times the scale and the returned size stays 16. With own pixels
  // the source is taken as it stands, and both drawn and returned size are scaled: 16 * 2 = 32.
  const WholePictureCase cases[] = {
      {"half-size units", 3, false, 1, {20, 40, 32, 32}, {0, 0, 16, 16}, {4, 5, 16, 16}},
      {"scaled", 3, false, 2, {20, 40, 32, 32}, {0, 0, 32, 32}, {4, 5, 16, 16}},
      {"no texture", kNoTexture, false, 1, {20, 40, 32, 32}, {0, 0, 16, 16}, {4, 5, 16, 16}},
      {"render target", LargeTargetId(1), false, 1, {20, 40, 32, 32}, {0, 0, 16, 16}, {4, 5, 16, 16}},
      {"own pixels", 3, true, 2, {10, 20, 16, 16}, {0, 0, 32, 32}, {4, 5, 32, 32}},
      {"own pixels of a pack", MakeSubTextureId(20, 0), true, 1, {10, 20, 16, 16}, {0, 0, 16, 16}, {4, 5, 16, 16}},
  };
  for (const WholePictureCase& c : cases) {
    SCOPED_TRACE(c.what);
    drawable_->packet.textureId = c.texture;
    // Places the drawable at (4, 5), which the returned rectangle must repeat, and clears the size
    // so that one left by the previous case cannot pass for this one's.
    drawable_->SetDestRect(4, 5, 0, 0);
    slot_->highDefinition = c.highDefinition;
    slot_->scale = c.scale;
    EXPECT_EQ(Frame(10, 20, 16, 16), c.result);
    EXPECT_EQ(Source(), c.source);
    EXPECT_EQ(Size(), c.size);
    EXPECT_EQ(drawable_->packet.textureId, c.texture);
  }
  // Without a row only the drawable's rectangle is answered.
  EXPECT_EQ(slot_->SetFrame(nullptr), (TexRect{4, 5, 16, 16}));
}

TEST_F(AnimeFrameTest, APackFrameShowsTheCellPictureNamedByItsCorner) {
  // Neither picture is 16 x 16, so a source taken from the row cannot be mistaken for one taken
  // from the picture.
  LoadPack(20, {{"first", 8, 8}, {"10_20", 24, 40}});
  drawable_->packet.textureId = MakeSubTextureId(20, 0);
  // The corner loses its fractions, so (10.7, 20.2) looks up "10_20", the picture at index 1. The
  // returned rectangle still has the row's size, while the packet gets the picture's 24 x 40.
  EXPECT_EQ(Frame(10.7f, 20.2f, 16, 16), (TexRect{0, 0, 16, 16}));
  EXPECT_EQ(drawable_->packet.textureId, MakeSubTextureId(20, 1));
  EXPECT_NE(graphics_.GetTexture(MakeSubTextureId(20, 1)), nullptr);  // built for the frame
  EXPECT_EQ(Source(), (TexRect{0, 0, 24, 40}));
  EXPECT_EQ(Size(), (TexRect{0, 0, 24, 40}));
  const int references = graphics_.GetCatEntry(20, 1).referenceCount;
  Frame(10, 20, 16, 16);
  EXPECT_EQ(graphics_.GetCatEntry(20, 1).referenceCount, references);  // built once, not once per frame

  // A corner naming no picture shows the pack's first.
  Frame(99, 99, 16, 16);
  EXPECT_EQ(drawable_->packet.textureId, MakeSubTextureId(20, 0));
  EXPECT_EQ(Source(), (TexRect{0, 0, 8, 8}));
}

TEST_F(AnimeFrameTest, APackFrameWhosePictureCannotBeMadeKeepsTheRowsRectangle) {
  hgtools::LogCapture log;
  hgtools::ContainerWriter pack;
  pack.Add("0_0", "png", "not a picture");
  folder_.Write("res/texture/junk.bin", pack.Bytes());
  // Loading the pack succeeds although its entry is no PNG; the failure only shows once a frame
  // asks for the picture.
  ASSERT_EQ(graphics_.LoadSlot("res/texture/junk.bin", 21), 1);
  drawable_->packet.textureId = MakeSubTextureId(21, 0);
  // A scale other than 1 shows that this fallback ignores it: the row's 16 x 12 is neither scaled
  // nor doubled.
  slot_->scale = 3;
  EXPECT_EQ(Frame(0, 0, 16, 12), (TexRect{0, 0, 16, 12}));
  EXPECT_EQ(Source(), (TexRect{0, 0, 16, 12}));
  EXPECT_EQ(Size(), (TexRect{0, 0, 16, 12}));
}

struct MountCase {
  const char* what;
  bool classicLook;
  float u, v, w, h;
  int sheet;  // the "ride%02d" picture chosen
  TexRect source, size;
};

// Sheets of 128 x 256: cells of 32 x 64, a quarter of the sheet each way.
TEST_F(AnimeFrameTest, MountFramesPickASheetByBlockAndACellInsideIt) {
  // The pictures are listed in sheet order, so a sheet's number is also its index in the pack.
  LoadPack(CAnimeSlot::kRideSheetSlot, {{"ride00", 128, 256},
                                        {"ride01", 128, 256},
                                        {"ride02", 128, 256},
                                        {"ride03", 128, 256},
                                        {"ride04", 128, 256},
                                        {"ride05", 128, 256}});
  // The expected values follow from blocks of 96 x 128 units, two to a row, with cells 32 units
  // apart. (128, 40) is block column 1, row 0, so sheet 1; inside it (32, 40) is cell (1, 1) with
  // 8 units left over, giving x = 32 and y = 64 + 2 * 8 = 80. A horizontal remainder is dropped:
  // 300 leaves 12 within its block, yet x is 0. The inset cell loses one pixel on each side, and
  // its 40 x 33 is cut to 32 x 32 before doubling to 64.
  const MountCase cases[] = {
      {"first block", false, 0, 0, 16, 16, 0, {0, 0, 32, 32}, {0, 0, 32, 32}},
      {"second column block, inner cell (1, 1), 8 units down", false, 128, 40, 16, 16, 1, {32, 80, 32, 32},
       {0, 0, 32, 32}},
      {"second row block", false, 32, 128, 16, 8, 2, {32, 0, 32, 16}, {0, 0, 32, 16}},
      {"fourth sheet, new look: inset cell, size up to 32", false, 96, 128, 40, 33, 3, {1, 1, 30, 62},
       {0, 0, 64, 64}},
      {"fourth sheet, classic look", true, 96, 128, 16, 16, 3, {0, 0, 32, 32}, {0, 0, 32, 32}},
      {"blocks past the last sheet", false, 300, 500, 16, 16, 5, {0, 232, 32, 32}, {0, 0, 32, 32}},
      {"negative corner", false, -40, -40, 16, 16, 0, {-32, -64 - 16, 32, 32}, {0, 0, 32, 32}},
  };
  for (const MountCase& c : cases) {
    SCOPED_TRACE(c.what);
    // The look flag is global, so each case sets it; the base fixture's destructor turns it off
    // again.
    SetLookFlag(c.classicLook);
    // No case expects sheet 4, so a match below proves that SetFrame chose the sheet.
    drawable_->packet.textureId = MakeSubTextureId(CAnimeSlot::kRideSheetSlot, 4);
    EXPECT_EQ(Frame(c.u, c.v, c.w, c.h), (TexRect{0, 0, c.w, c.h}));
    EXPECT_EQ(drawable_->packet.textureId, MakeSubTextureId(CAnimeSlot::kRideSheetSlot, c.sheet));
    EXPECT_EQ(Source(), c.source);
    EXPECT_EQ(Size(), c.size);
  }
}

TEST_F(AnimeFrameTest, MountFramesWithoutSheetsKeepTheRowsRectangle) {
  drawable_->packet.textureId = MakeSubTextureId(CAnimeSlot::kRideSheetSlot, 0);
  // Without a sheet the scale is ignored as well, and the source is not doubled to (20, 40, 32,
  // 32) as for a whole picture.
  slot_->scale = 2;
  EXPECT_EQ(Frame(10, 20, 16, 16), (TexRect{0, 0, 16, 16}));
  EXPECT_EQ(Source(), (TexRect{10, 20, 16, 16}));
  EXPECT_EQ(Size(), (TexRect{0, 0, 16, 16}));
}

}  // namespace
}  // namespace anime_frame_test
