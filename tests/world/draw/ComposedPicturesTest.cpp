// Composed pictures read back from the render targets: the parts of four heroes, the mount's lift and hiding, special parts, the classic layout and the evil lord's mount.
#include <gtest/gtest.h>

#include "tests/world/draw/DrawTestSupport.h"
#include "world/draw/CDrawDori.h"
#include "world/draw/CDrawSatan.h"

namespace {

using drawtest::Look;
using drawtest::Near;

// The head's numbered looks darken where the other parts brighten.
uint32_t HeadLook(int n) { return drawtest::kHeadColour - static_cast<uint32_t>((n % 100 % 16) * 0x00080808); }

// A point of a part piece, given in 128ths of its cell, in a composed picture.
struct Grid {
  int column, row;
  int cell;         // piece size in pixels
  int columnWidth;  // 128 field, 256 battle
  int rowHeight;    // 160 field, 320 battle
  int rowCentre;    // 96 field, 192 battle
  float dx, lift;   // the piece's offset
  uint32_t At(const compat::image::Image& image, int px, int py) const {
    const int x = column * columnWidth + columnWidth / 2 + static_cast<int>(dx) - cell / 2 + px * cell / 128;
    const int y = row * rowHeight + rowCentre + static_cast<int>(lift) - cell / 2 + py * cell / 128;
    return image.At(static_cast<uint32_t>(x), static_cast<uint32_t>(y));
  }
};
Grid Field(int column, int row, float lift = 0.0f) { return {column, row, 128, 128, 160, 96, 0.0f, lift}; }
Grid FieldClassic(int column, int row, float lift) { return {column, row, 64, 128, 160, 96, 0.0f, lift}; }
// The sample's battle pieces stand 40 pixels right of their cell's middle
// (on the point half the 320-pixel frame across); composing puts them 8 left.
Grid Battle(int column, int row, float lift = 0.0f, float dx = 40.0f - 8.0f) {
  return {column, row, 256, 256, 320, 192, dx, lift};
}

// Sample points of the sample pieces (see tools/sample/SamplePlayerParts.cpp).
constexpr int kHead[2] = {64, 20};
constexpr int kBody[2] = {64, 70};
constexpr int kRight[2] = {32, 68};
constexpr int kLeft[2] = {96, 68};
constexpr int kFoot[2] = {52, 103};
constexpr int kMount[2] = {100, 112};
constexpr int kFront[2] = {28, 108};
constexpr int kCrown[2] = {64, 8};

class ComposedPicturesTest : public drawtest::PartsFixture {
 protected:
  ComposedPicturesTest() : PartsFixture(compat::d3d9::RendererKind::Software) { CTextureBank::Create(); }
  uint32_t At(const compat::image::Image& image, const Grid& grid, const int (&point)[2]) {
    return grid.At(image, point[0], point[1]);
  }
};

TEST_F(ComposedPicturesTest, FourHeroesEachInTheirOwnTargets) {
  // Online each player's pictures go to that player's targets.
  global_->netPlay = 1;
  CDrawDori* heroes[4];
  for (int p = 0; p < 4; ++p) {
    heroes[p] = new CDrawDori(CDrawDori::kHeroOwnerBase + static_cast<uint32_t>(p));
    heroes[p]->SetEquipAll(p + 1, 2, 1, 2, 1, 1, 0);
    heroes[p]->RebuildField(p, false);
    heroes[p]->RebuildBattle(p, false);
  }
  for (int p = 0; p < 4; ++p) {
    SCOPED_TRACE(p);
    const compat::image::Image field = Pixels(CDrawDori::FieldTargetId(p));
    ASSERT_EQ(field.width, 512u);
    ASSERT_EQ(field.height, 640u);
    for (int row : {0, 2}) {
      const Grid cell = Field(1, row);
      EXPECT_TRUE(Near(At(field, cell, kHead), HeadLook(p + 1)));
      EXPECT_TRUE(Near(At(field, cell, kBody), Look(drawtest::kBodyColour, 1)));
      EXPECT_TRUE(Near(At(field, cell, kRight), Look(drawtest::kRightColour, 1)));
      EXPECT_TRUE(Near(At(field, cell, kLeft), Look(drawtest::kLeftColour, 1)));
      EXPECT_TRUE(Near(At(field, cell, kFoot), Look(drawtest::kFootColour, 2)));
    }
    EXPECT_EQ(field.At(500, 620) >> 24, 0u) << "the unused fourth row stays clear";

    const compat::image::Image battle = Pixels(CDrawDori::BattleTargetId(p));
    ASSERT_EQ(battle.width, 1024u);
    for (int row : {0, 1}) {
      EXPECT_TRUE(Near(At(battle, Battle(2, row), kHead), HeadLook(p + 1)));
      EXPECT_TRUE(Near(At(battle, Battle(2, row), kBody), Look(drawtest::kBodyColour, 1)));
      EXPECT_TRUE(Near(At(battle, Battle(2, row), kFoot), Look(drawtest::kFootColour, 2)));
    }
  }
  for (CDrawDori* hero : heroes) delete hero;
}

TEST_F(ComposedPicturesTest, AMountThatCarriesItsRiderHidesHimInTheFieldAndStaysOutOfBattle) {
  CDrawDori dori(CDrawDori::kHeroOwnerBase);
  graphics_.BuildCatByName(57, "ride02");  // the mount object holds its field texture
  dori.SetEquipAll(1, 1, 1, 1, 1, 1, 2);
  EXPECT_EQ(dori.FieldCache(), dori.Parts());
  EXPECT_EQ(dori.BattleCache(), dori.Parts());

  const compat::image::Image field = Pixels(CDrawDori::FieldTargetId(0));
  const Grid up = Field(0, 0);
  EXPECT_TRUE(Near(At(field, up, kMount), Look(drawtest::kRideColour, 2)));
  EXPECT_EQ(At(field, up, kHead) >> 24, 0u) << "no rider";
  // Facing right the front piece, 20 pixels up, lies over the mount.
  EXPECT_TRUE(Near(At(field, Field(0, 1, -20.0f), kFront), drawtest::kFrontColour));

  const compat::image::Image battle = Pixels(CDrawDori::BattleTargetId(0));
  EXPECT_TRUE(Near(At(battle, Battle(0, 0), kHead), HeadLook(1)));
  EXPECT_NE(At(battle, Battle(0, 0), kMount) & 0xFFFFFFu, Look(drawtest::kRideColour, 2) & 0xFFFFFFu);
}

TEST_F(ComposedPicturesTest, ARiddenMountLiftsTheRiderAndHidesHisFeet) {
  CDrawDori dori(CDrawDori::kHeroOwnerBase);
  graphics_.BuildCatByName(57, "ride01");
  graphics_.BuildCatByName(58, "001");
  dori.SetEquipAll(1, 2, 1, 1, 1, 1, 1);
  EXPECT_EQ(dori.BattleCache(), dori.Parts());
  const compat::image::Image field = Pixels(CDrawDori::FieldTargetId(0));
  EXPECT_TRUE(Near(At(field, Field(0, 2, -30.0f), kHead), HeadLook(1)));
  EXPECT_NE(At(field, Field(0, 2, -30.0f), kFoot), Look(drawtest::kFootColour, 1));
  EXPECT_TRUE(Near(At(field, Field(0, 2), kMount), Look(drawtest::kRideColour, 1)));

  const compat::image::Image battle = Pixels(CDrawDori::BattleTargetId(0));
  EXPECT_TRUE(Near(At(battle, Battle(1, 0, -60.0f), kHead), HeadLook(1)));
  EXPECT_NE(At(battle, Battle(1, 0, -60.0f), kFoot), Look(drawtest::kFootColour, 1));
}

TEST_F(ComposedPicturesTest, SpecialPartsAreDrawnFromTheirOwnSlot) {
  CDrawDori dori(CDrawDori::kHeroOwnerBase);
  dori.SetEquipAll(105, 2, 1, 1, 1, 1, 0);
  const uint32_t special = HeadLook(105) | 0x00303030u;
  EXPECT_TRUE(Near(At(Pixels(CDrawDori::FieldTargetId(0)), Field(0, 2), kHead), special));
  EXPECT_TRUE(Near(At(Pixels(CDrawDori::BattleTargetId(0)), Battle(0, 0), kHead), special));
}

TEST_F(ComposedPicturesTest, TheClassicLookComposesFourDirectionRowsOfHalfSizeParts) {
  UseLook(true);
  CDrawDori dori(CDrawDori::kHeroOwnerBase);
  dori.SetEquipAll(3, 2, 1, 1, 0, 0, 0);
  const compat::image::Image field = Pixels(CDrawDori::FieldTargetId(0));
  for (int row = 0; row < 4; ++row) {
    SCOPED_TRACE(row);
    EXPECT_TRUE(Near(At(field, FieldClassic(1, row, -8.0f), kHead), HeadLook(3)));
    EXPECT_TRUE(Near(At(field, FieldClassic(1, row, 16.0f), kBody), Look(drawtest::kBodyColour, 1)));
    EXPECT_TRUE(Near(At(field, FieldClassic(1, row, 16.0f), kFoot), Look(drawtest::kFootColour, 1)));
  }
  // Hands of number 0 are left out in the classic look.
  EXPECT_EQ(At(field, FieldClassic(1, 2, 16.0f), kRight) >> 24, 0u);
  EXPECT_EQ(dori.FieldCache(), dori.Parts());
  EXPECT_EQ(dori.BattleCache(), dori.Parts());
}

TEST_F(ComposedPicturesTest, TheEvilLordRidesHisMountIntoBattle) {
  // The hero mode loads a mount's textures when it is won.
  graphics_.BuildCatByName(57, "ride02");
  graphics_.BuildCatByName(58, "002");
  CDrawSatan satan;
  satan.SetEquipAll(4, 1, 4, 4, 4, 4, 2);
  EXPECT_EQ(satan.Parts().head, 0) << "he wears only his mount";
  EXPECT_EQ(satan.BattleCache().ride, 2);
  const compat::image::Image battle = Pixels(CDrawDori::BattleTargetId(0));
  EXPECT_TRUE(Near(At(battle, Battle(1, 0, 0.0f, 0.0f), kCrown), drawtest::kModeColour));
  EXPECT_TRUE(Near(At(battle, Battle(1, 0, 0.0f, 0.0f), kMount), Look(drawtest::kRideColour, 2)));

  graphics_.BuildCatByName(57, "ride01");
  graphics_.BuildCatByName(58, "001");
  satan.SetRide(1);
  satan.RebuildField(0, false);
  satan.RebuildBattle(0, false);
  EXPECT_EQ(satan.FieldCache().ride, 1);
  EXPECT_TRUE(Near(At(Pixels(CDrawDori::FieldTargetId(0)), Field(2, 1, -40.0f), kCrown), drawtest::kModeColour));
  const compat::image::Image lifted = Pixels(CDrawDori::BattleTargetId(0));
  EXPECT_TRUE(Near(At(lifted, Battle(1, 1, -60.0f, 0.0f), kCrown), drawtest::kModeColour));
}

}  // namespace
