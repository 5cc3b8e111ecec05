// The town's picture cells, the new look's placement rows and the objects' standing-at edges.
#include <gtest/gtest.h>

#include "runtime/data/DataContext.h"
#include "tests/modes/dori/town/TownFixture.h"

namespace towntest {
namespace {

using hgtools::TownTableWriter;
using Cell = CDoriTown::TownPictureCell;

TEST(TownPictureCellTest, PictureNumbersNameTheirSheetCells) {
  struct Case {
    int32_t picture, rowKind;
    Cell cell;
  };
  const Case cases[] = {
      {5, 1, {38, 64, 64, 64, 64, 0, false}},
      {12, 1, {38, 0, 192, 16, 16, 64, true}},
      {75, 1, {38, 240, 240, 16, 16, 64, true}},
      {76 + 31, 1, {40, 224, 96, 32, 32, 32, true}},   // casts a shadow
      {76 + 32, 1, {40, 0, 128, 32, 32, 32, false}},   // does not
      {140, 3, {42, 0, 0, 32, 32, 32, true}},
      {204 + 9, 1, {44, 32, 32, 32, 32, 32, true}},
      {3, 4, {46, 3, 0, 32, 32, 32, false}},            // the wagon: cells named by the picture
      {-5, 1, {38, 0, 0, 64, 64, 0, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.picture);
    const Cell cell = CDoriTown::PictureCell(c.picture, c.rowKind);
    EXPECT_EQ(cell.slot, c.cell.slot);
    EXPECT_EQ(cell.sourceX, c.cell.sourceX);
    EXPECT_EQ(cell.sourceY, c.cell.sourceY);
    EXPECT_EQ(cell.width, c.cell.width);
    EXPECT_EQ(cell.height, c.cell.height);
    EXPECT_EQ(cell.offsetY, c.cell.offsetY);
    EXPECT_EQ(cell.prop, c.cell.prop);
  }
}

class TownLayoutTest : public TownFixture {
 protected:
  // A town of objects with these pictures, in order, placed by Init.
  CDoriTown& TownOf(std::initializer_list<int32_t> pictures, const char* lowered = nullptr) {
    TownTableWriter town;
    if (lowered != nullptr) town.Setting("", CDoriTown::kLoweredRowCode);
    int32_t x = 0;
    for (int32_t picture : pictures) town.Object(1, picture, x += 40, 32);
    SetTown(town);
    return Start();
  }
};

TEST_F(TownLayoutTest, LargePicturesInARunShareARowAndSmallOnesAlternate) {
  ASSERT_FALSE(DataClassicLook());
  CDoriTown& town = TownOf({80, 81, 0, 82, 80, 1});
  struct Expect {
    float baseline, depth;
  };
  const Expect expected[] = {
      {354.0f, 0.1f - 8.0f},   // large, counter 0 -> 1
      {354.0f, 0.1f - 8.0f},   // large after large: same row
      {340.0f, 0.1f - 10.0f},  // small 0
      {382.0f, 0.2f + 14.0f},  // large after small: counter 1 -> 2
      {354.0f, 0.1f - 8.0f},   // the same picture again: the cached place
      {368.0f, 0.2f + 10.0f},  // small 1
  };
  ASSERT_EQ(town.ObjectCount(), 6);
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    const CDoriTown::TownPlacement placed = town.PlaceObject(town.Object(i).row->picture, 1);
    EXPECT_FLOAT_EQ(placed.baseline, expected[i].baseline);
    EXPECT_FLOAT_EQ(placed.depth, expected[i].depth);
  }
}

TEST_F(TownLayoutTest, TheLoweredRowKeepsSmallPicturesOnTheLowerRow) {
  CDoriTown& town = TownOf({0, 1, 2}, "lowered");
  EXPECT_TRUE(town.Lowered());
  EXPECT_FLOAT_EQ(town.PlaceObject(0, 1).baseline, 368.0f);
  EXPECT_FLOAT_EQ(town.PlaceObject(1, 1).baseline, 368.0f);
  EXPECT_FLOAT_EQ(town.PlaceObject(2, 1).baseline, 368.0f);
  EXPECT_FLOAT_EQ(town.PlaceObject(2, 1).depth, -10.0f);
}

TEST_F(TownLayoutTest, TheStandingZoneIsTheRowWidthCentredOnThePicture) {
  TownTableWriter town;
  town.Object(1, 0, 120, 64);   // 64-square cell drawn 128 wide
  town.Object(1, -1, 300, 40);  // an invisible area
  SetTown(town);
  Start();
  const float centre = (120.0f + 64.0f) / 0.375f;
  EXPECT_EQ(town_->Object(0).left, static_cast<int32_t>(centre - 32.0f));
  EXPECT_EQ(town_->Object(0).right, town_->Object(0).left + 64);
  const int32_t left = static_cast<int32_t>((300.0f + 64.0f) / 0.375f - 40.0f);
  EXPECT_EQ(town_->Object(1).left, left);
  EXPECT_EQ(town_->Object(1).right, left + 80);
}

}  // namespace
}  // namespace towntest
