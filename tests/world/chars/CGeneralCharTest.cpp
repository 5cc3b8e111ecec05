// The general character's set-up from a row: the sprite cell and its snapping, animation styles, hit box, frames,
// drawing and shadows.
#include "runtime/GameContext.h"
#include "runtime/draw/CDrawMgr.h"
#include "runtime/draw/CDrawTex.h"
#include "tests/world/chars/CharsFixture.h"
#include "world/chars/CGeneralChar.h"

// Its own namespace keeps the using-directive below out of the other test files.
namespace c_general_char_test {
namespace {

using namespace charstest;

// Each test builds a row, lets Make set a character up from it, and then reads the character's
// fields or the draw packet of its sprite. Sheet cells are found by names made of their pixel
// position, such as "32_0", and have differing sizes, so the size in a packet tells where it came
// from. Tests that draw go on through Place or the shadow calls and look at the packets queued in
// the shared draw manager. Look flag and frame rate are shared settings that a test sets before
// the set-up that reads them.
class GeneralCharTest : public CharsTest {
 protected:
  // The sheet and an empty action table are loaded before any character is made, since set-up
  // looks both up.
  GeneralCharTest() {
    LoadSheet(
        kSheet,
        {{"0_0", 32, 32}, {"32_0", 40, 36}, {"64_0", 48, 40}, {"96_0", 24, 24}, {"0_64", 64, 64}, {"64_64", 64, 64}});
    LoadActions(ActionPatternWriter());
  }
  // A cell unit counts 32 pixels: 1 means a 32-pixel cell, 2 a 64-pixel cell.
  OBJECT_TBL Row(int cellX, int cellY = 0, int cellUnit = 1) {
    OBJECT_TBL row = ObjectTableWriter::Row(1, "Slime", kSheet);
    row.cellX = cellX;
    row.cellY = cellY;
    row.cellUnit = cellUnit;
    return row;
  }
};

// A position is rounded to the nearest multiple, halves upwards: 40 / 32 = 1.25 gives 32, while 48
// / 32 = 1.5 gives 64. With unit 2, (20, 90) becomes (0, 64). The second frame is the next cell to
// the right, one cell size further on.
TEST_F(GeneralCharTest, CellsSnapToTheNearestMultipleOfTheCellSize) {
  struct Case {
    int cellX, cellY, unit;
    const char* frame0;
    const char* frame1;
  };
  const Case cases[] = {
      {40, 0, 1, "32_0", "64_0"}, {48, 0, 1, "64_0", "96_0"}, {64, 0, 1, "64_0", "96_0"},
      {15, 10, 1, "0_0", "32_0"}, {16, 0, 1, "32_0", "64_0"}, {20, 90, 2, "0_64", "64_64"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.cellX) + "," + std::to_string(c.cellY));
    CGeneralChar character;
    Make(character, Row(c.cellX, c.cellY, c.unit));
    ASSERT_NE(character.GetSprite(), nullptr);
    EXPECT_EQ(character.frameTextures[0], CellId(kSheet, c.frame0));
    EXPECT_EQ(character.frameTextures[1], CellId(kSheet, c.frame1));
    EXPECT_EQ(character.GetSprite()->packet.textureId, CellId(kSheet, c.frame0));
  }
}

TEST_F(GeneralCharTest, TheTemplateTakesTheCellsSizeAndAMissingNameTheSheetsFirstCell) {
  CGeneralChar character;
  Make(character, Row(32));
  const DrawPacket& packet = character.GetSprite()->packet;
  // 40 x 36 is the size of cell "32_0" itself, not the 32 pixels of the cell unit.
  EXPECT_EQ(packet.width, 40.0f);
  EXPECT_EQ(packet.height, 36.0f);
  EXPECT_EQ(packet.srcW, 40.0f);
  EXPECT_EQ(packet.kind, DrawPacket::kWorldOutlined);

  CGeneralChar missing;
  // No cell is named "320_320", so the sprite falls back to "0_0", which is 32 wide.
  Make(missing, Row(320, 320));
  EXPECT_EQ(missing.GetSprite()->packet.textureId, CellId(kSheet, "0_0"));
  EXPECT_EQ(missing.GetSprite()->packet.width, 32.0f);

  // A slot without that texture at all leaves every size 0.
  OBJECT_TBL empty = Row(0);
  empty.textureSlot = 40;
  CGeneralChar none;
  Make(none, empty);
  EXPECT_EQ(none.GetSprite()->packet.width, 0.0f);
  EXPECT_EQ(none.GetSprite()->packet.srcH, 0.0f);
}

// Styles 3, 4 and 5 repeat 0, 1 and 2 with the picture mirrored, and 6 hides the character. The
// unlisted style 9 keeps the frame count of 2 but gets no second texture.
TEST_F(GeneralCharTest, AnimationStyles) {
  struct Case {
    int style;
    float frameCount;
    bool mirrored, hidden, bobbing, secondFrame;
  };
  const Case cases[] = {
      {0, 2, false, false, false, true}, {1, 1, false, false, false, false}, {2, 2, false, false, true, true},
      {3, 2, true, false, false, true},  {4, 1, true, false, false, false},  {5, 2, true, false, true, true},
      {6, 1, false, true, false, false}, {9, 2, false, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.style);
    OBJECT_TBL row = Row(0);
    row.animStyle = c.style;
    CGeneralChar character;
    Make(character, row);
    EXPECT_EQ(character.frameCount, c.frameCount);
    EXPECT_EQ(character.mirrored, c.mirrored);
    EXPECT_EQ(character.hidden, c.hidden);
    EXPECT_EQ(character.bobbing, c.bobbing);
    EXPECT_EQ(character.frameTextures[1] != 0, c.secondFrame);
    if (c.bobbing) {
      // The bound is 10 / 0.375 / 10 = 2.667. The exact starting angle is not fixed here, only its
      // upper limit.
      EXPECT_LT(character.bobAngle, 10.0f / 0.375f / 10.0f);
    }
  }
}

// On slot 18 a frame name ends in a letter in place of moving to the next cell, so both frames
// come from position 32_0.
TEST_F(GeneralCharTest, TheLetteredSheetNamesItsFramesAndLiftsThemInTheNewLook) {
  LoadSheet(18, {{"0_0", 8, 8}, {"32_0a", 32, 48}, {"32_0b", 32, 48}});
  for (bool classic : {false, true}) {
    // The flag is set before Make, because the lift of 32 pixels is decided during set-up.
    SetLookFlag(classic);
    OBJECT_TBL row = Row(32);
    row.textureSlot = 18;
    CGeneralChar character;
    Make(character, row);
    EXPECT_EQ(character.frameTextures[0], CellId(18, "32_0a"));
    EXPECT_EQ(character.frameTextures[1], CellId(18, "32_0b"));
    EXPECT_EQ(character.drawOffsetY, classic ? 0.0f : -32.0f);
  }
  // The loop ends with the classic look on, so the flag is put back.
  SetLookFlag(false);
}

TEST_F(GeneralCharTest, SetUpCopiesTheRowAndScalesTheFrameLengthToTheRate) {
  OBJECT_TBL row = Row(0);
  row.exp = 12, row.gold = 34, row.hp = 56, row.category = 5, row.frameLength = 12;
  CurrentGameContext().frameRate = 50;
  CGeneralChar character;
  Make(character, row);
  EXPECT_STREQ(character.GetName(), "Slime");
  EXPECT_EQ(character.GetExp(), 12);
  EXPECT_EQ(character.GetGold(), 34);
  EXPECT_EQ(character.GetAttributes()[kStatHp], 56);
  EXPECT_EQ(character.GetCategory(), 5);
  // The character keeps a pointer to the row it was given. That is the fixture's row_, not the
  // local row, so row_ has to outlive the character's use of it.
  EXPECT_EQ(character.GetRow(), &row_);
  // Frame lengths in rows are stated for 60 frames a second: 12 x 50 / 60 = 10.
  EXPECT_FLOAT_EQ(character.GetFrameLength(), 10.0f);
}

TEST_F(GeneralCharTest, AMissingOrEmptyRowSetsNothingUp) {
  CGeneralChar missing;
  missing.Init(0, kOwner, nullptr, &actionTable_);
  OBJECT_TBL empty = Row(0);
  // An id of -1 marks a row as empty, even though its other fields are filled in.
  empty.id = -1;
  CGeneralChar blank;
  Make(blank, empty);
  for (CGeneralChar* character : {&missing, &blank}) {
    EXPECT_EQ(character->GetSprite(), nullptr);
    EXPECT_EQ(character->GetRow(), nullptr);
    EXPECT_STREQ(character->GetName(), "");
    EXPECT_EQ(character->current[0], -1);
  }
}

// Each extreme unit is paired with each extreme position, sixteen rows in all. The hit extents are
// at their maximum too, so the scaling of the box is exercised together with the snapping.
TEST_F(GeneralCharTest, CellSizesAndPositionsAtTheEdgesOfIntStayInRange) {
  // Rows from data may hold anything; the cell arithmetic must not overflow
  // (the sanitizer build traps on it) and the sprite still gets a frame.
  const int limits[] = {INT32_MAX, INT32_MIN, 620756992, -620756992};
  for (int unit : limits) {
    for (int position : limits) {
      SCOPED_TRACE(std::to_string(unit) + " " + std::to_string(position));
      OBJECT_TBL row = Row(position, position, unit);
      row.hitLeft = row.hitRight = row.hitUp = row.hitDown = INT32_MAX;
      row.animStyle = 0;
      CGeneralChar character;
      Make(character, row);
      ASSERT_NE(character.GetSprite(), nullptr);
      // Placing also runs the position and pivot arithmetic on the values that set-up derived from
      // the row.
      character.Place();
    }
  }
}

// For a texture of one cell an extent is divided by 4: 48 gives 12 and 96 gives 24, with a
// 32-pixel cell as with a 64-pixel one. Without a texture the picture counts as 8 cells square,
// 256 pixels, so the results are 8 times larger: 96 and 192. A cell size of 0 empties the box,
// while the pivot still follows the texture if there is one.
TEST_F(GeneralCharTest, TheHitBoxAndPivotScaleWithTheTextureAndSurviveACellSizeOfZero) {
  struct Case {
    const char* what;
    int cellX, cellY, unit, slot;
    float pivotX, pivotY;
    HitBox box;
  };
  // Extents 48, 48, 96, 0 are quarters of a cell's width and height.
  const Case cases[] = {
      {"a 32-pixel cell", 0, 0, 1, kSheet, 16, 24, {0, -24, 12, 12}},
      {"a 64-pixel cell", 0, 64, 2, kSheet, 32, 56, {0, -24, 12, 12}},
      {"no texture: 8 cells square", 0, 0, 1, 40, 128, 192, {0, -192, 96, 96}},
      {"cell size 0 divides nothing", 0, 0, 0, kSheet, 16, 24, {0, 0, 0, 0}},
      {"cell size 0 without a texture", 0, 0, 0, 40, 0, 0, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OBJECT_TBL row = Row(c.cellX, c.cellY, c.unit);
    row.textureSlot = c.slot;
    row.hitLeft = row.hitRight = 48;
    row.hitUp = 96;
    CGeneralChar character;
    Make(character, row);
    EXPECT_EQ(character.pivotX, c.pivotX);
    EXPECT_EQ(character.pivotY, c.pivotY);
    // The horizontal offset is not compared; only the vertical one and the half sizes are.
    const HitBox box = character.GetHitBox();
    EXPECT_EQ(box.offsetY, c.box.offsetY);
    EXPECT_EQ(box.halfWidth, c.box.halfWidth);
    EXPECT_EQ(box.halfHeight, c.box.halfHeight);
  }
}

TEST_F(GeneralCharTest, FramesSwitchTexturesOrSourceOriginsAndIgnoreIndicesOutsideTheTable) {
  CGeneralChar character;
  Make(character, Row(32));
  const int32_t first = character.frameTextures[0];
  const int32_t second = character.frameTextures[1];
  // The fraction is dropped, so 1.7 selects frame 1.
  character.SetFrame(1.7f);
  EXPECT_EQ(character.GetSprite()->packet.textureId, second);
  EXPECT_EQ(character.GetSprite()->packet.srcW, 48.0f);
  // -0.5 on its own would truncate to 0, a valid index, hence -1.5 in the list. 3e9 does not fit
  // into a 32-bit int, so its range has to be decided before any conversion.
  for (float outside : {-1.0f, -0.5f + -1.0f, 4.0f, 100.0f, 3e9f}) {
    character.SetFrame(outside);
    EXPECT_EQ(character.GetSprite()->packet.textureId, second) << outside;
  }
  character.mirrored = true;
  character.SetFrame(0.0f);
  EXPECT_EQ(character.GetSprite()->packet.textureId, first);
  // A mirrored frame starts at the right edge and reads leftwards: the origin is the cell width,
  // 40, and the source width is -40.
  EXPECT_EQ(character.GetSprite()->packet.srcU, 40.0f);
  EXPECT_EQ(character.GetSprite()->packet.srcW, -40.0f);

  // Indices outside 0..3 change neither table.
  character.SetFrameTexture(4, 77);
  character.SetFrameTexture(-1, 77);
  character.SetFrameOffset(4, 9.0f, 9.0f);
  // The rejected offset must not switch the mode either: a valid SetFrameOffset makes frames move
  // the source origin instead of changing the texture.
  EXPECT_TRUE(character.frameByTexture);
  int32_t count = 0;
  const int32_t* textures = character.GetFrameList(&count);
  EXPECT_EQ(count, 2);
  for (int i = 0; i < CGeneralChar::kFrames; ++i) EXPECT_NE(textures[i], 77);

  character.SetFrameOffset(1, 64.0f, 8.0f);
  EXPECT_FALSE(character.frameByTexture);
  character.SetFrame(1.0f);
  // The character is still mirrored, yet the origin is the given 64, with no width added.
  EXPECT_EQ(character.GetSprite()->packet.srcU, 64.0f);
  EXPECT_EQ(character.GetSprite()->packet.srcV, 8.0f);
}

// With a frame length of 3 the frame changes on the third and sixth update and wraps after two
// frames. The angle grows by 2 x pi / 60 each update, one full turn in 60.
TEST_F(GeneralCharTest, UpdateStepsFramesAndTheBobbing) {
  OBJECT_TBL row = Row(0);
  row.animStyle = 2;
  row.frameLength = 3;
  CGeneralChar character;
  Make(character, row);
  const float angle = character.bobAngle;
  const float x = character.GetX();
  std::vector<float> frames;
  for (int i = 0; i < 7; ++i) {
    character.Update();
    frames.push_back(character.frame);
  }
  EXPECT_EQ(frames, (std::vector<float>{0, 0, 1, 1, 1, 0, 0}));
  EXPECT_NEAR(character.bobAngle, angle + 7 * 0.10471976f, 1e-4f);
  EXPECT_EQ(character.GetX(), x);
  // 107 updates add about 11.2 in total, more than a full turn, so the angle must have been
  // wrapped to stay within 2 x pi.
  for (int i = 0; i < 100; ++i) character.Update();
  EXPECT_LE(character.bobAngle, 6.2831855f);
}

TEST_F(GeneralCharTest, PlacingSubmitsTheSpriteAndTheShadowKeepsTheTemplate) {
  OBJECT_TBL row = Row(0);
  CGeneralChar character;
  Make(character, row);
  character.SetPos(200.0f, 150.0f);
  character.SetDepthBias(250);
  character.drawOffsetX = 3.0f;
  character.SetColor(0x80FF0000u);
  // Empties the queue first, so that the single packet counted below comes from Place.
  global_->drawMgr->Flush();
  character.Place();
  ASSERT_EQ(global_->drawMgr->PacketCount(), 1);
  const DrawPacket& drawn = global_->drawMgr->OrderedPacket(0);
  // The pivot is taken off and the draw offset added: 200 - 16 + 3 = 187. The height has no
  // offset: 150 - 24 = 126.
  EXPECT_EQ(drawn.x, 200.0f - 16.0f + 3.0f);
  EXPECT_EQ(drawn.y, 150.0f - 24.0f);
  EXPECT_FLOAT_EQ(drawn.depth, 12.5f);
  EXPECT_EQ(drawn.colour[3], 0x80FF0000u);

  // A copy of the template, compared byte by byte after the shadow is drawn: the shadow's colour,
  // height and depth must go into its own packet only.
  const DrawPacket before = character.GetSprite()->packet;
  character.DrawShadow(50.0f, 60.0f);
  ASSERT_EQ(global_->drawMgr->PacketCount(), 2);
  const DrawPacket* shadow = nullptr;
  // The shadow is found by its colour, so the test does not depend on how the queue orders the two
  // packets.
  for (int i = 0; i < 2; ++i) {
    if (global_->drawMgr->OrderedPacket(i).colour[0] == 0x2F000000u) shadow = &global_->drawMgr->OrderedPacket(i);
  }
  ASSERT_NE(shadow, nullptr);
  // The shadow is flattened to 32 x 0.375 = 12 pixels and lowered by 0.575 x 32 = 18.4, which puts
  // it at 78.4.
  EXPECT_EQ(shadow->height, 32.0f * 0.375f);
  EXPECT_FLOAT_EQ(shadow->y, 60.0f + 0.575f * 32.0f);
  EXPECT_EQ(shadow->depth, 9.5f);
  EXPECT_EQ(std::memcmp(&before, &character.GetSprite()->packet, sizeof before), 0);

  // In the classic look this shadow call queues nothing, and neither does placing a hidden
  // character, so the count stays at 2.
  SetLookFlag(true);
  character.DrawShadowHere();
  SetLookFlag(false);
  character.hidden = true;
  character.Place();
  EXPECT_EQ(global_->drawMgr->PacketCount(), 2);
}

TEST_F(GeneralCharTest, AHitShowsItsEffect) {
  CGeneralChar character;
  Make(character, Row(0));
  EXPECT_TRUE(character.OnHit(nullptr, 0, 0));
  int hits = 0;
  // Looks through the whole effect pool, because the slot that the effect takes is not known.
  // Exactly one active effect of type 5 may result.
  for (int i = 0; i < kEffectSlotCount; ++i) hits += EffectSlotAt(i).active != 0 && EffectSlotAt(i).type == 5;
  EXPECT_EQ(hits, 1);
}

}  // namespace
}  // namespace c_general_char_test
