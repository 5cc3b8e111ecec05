// The character skeleton: its fresh state, placing, hit boxes, the status block from a row and the name.
#include <gtest/gtest.h>

#include <cmath>

#include "runtime/util/cMovableNode.h"
#include "tools/writers/ObjectTableWriter.h"
#include "world/chars/CCharacterSkeleton.h"

namespace {

// The tests work on a bare skeleton with no scene, map or draw manager, setting it through its
// public calls and reading back its fields and its movable node. Placement goes through the node,
// so the current, previous and target positions are checked together. Hit box and screen position
// are computed on demand from position, pivot, scale and bobbing angle, and the status block is
// refilled from a row by MakeAttributes.
TEST(CCharacterSkeleton, AFreshSkeletonStandsStillAtItsStartWithDefaults) {
  CCharacterSkeleton skeleton;
  const cMovableNode* node = skeleton.GetNode();
  EXPECT_EQ(skeleton.GetX(), 320.0f);
  EXPECT_EQ(skeleton.GetY(), 320.0f);
  EXPECT_EQ(node->prevX, 320.0f);
  EXPECT_EQ(node->prevY, 320.0f);
  EXPECT_EQ(node->targetX, 320.0f);
  EXPECT_EQ(node->targetY, 320.0f);
  EXPECT_FALSE(skeleton.IsMoving());
  EXPECT_EQ(skeleton.level, 1);
  EXPECT_EQ(skeleton.GetId(), -1);
  EXPECT_EQ(skeleton.GetColor(), 0xFFFFFFFFu);
  EXPECT_EQ(skeleton.scale, 1.0f);
  EXPECT_EQ(skeleton.frameCount, 2.0f);
  EXPECT_EQ(skeleton.GetFrameLength(), 5.0f);
  EXPECT_TRUE(skeleton.IsActive());
  EXPECT_STREQ(skeleton.GetName(), "");
  // What the skeleton answers for the operations its subclasses fill in.
  EXPECT_EQ(skeleton.GetMaxHp(), 0);
  EXPECT_EQ(skeleton.GetRideId(), 0);
  EXPECT_EQ(skeleton.GetEquipItem(0), -1);
  EXPECT_EQ(skeleton.GetPocketItem(0), nullptr);
  EXPECT_EQ(skeleton.Unused74(0), -1);
  EXPECT_TRUE(skeleton.OnHit(nullptr, 0, 0));
  EXPECT_EQ(skeleton.RunActionSlot(nullptr, nullptr, nullptr, 0), 0);
  // The return value is the new total: 0 + 7 = 7.
  EXPECT_EQ(skeleton.AddExp(7), 7);
  EXPECT_EQ(skeleton.GetExp(), 7);
}

// One set of extents and the rectangle they give. Only x and y of the expected rectangle are
// offsets from the position; width and height are compared as they stand.
struct HitBoxCase {
  const char* what;
  int32_t left, right, up, down;
  float bobAngle;
  TexRect expected;  // relative to the position (x, y)
};

// Half sizes are whole numbers. Left 3 and right 4 give 7 / 2 = 3, so the width is 6 and the box
// runs from -2 to 4; up 5 and down 6 give 11 / 2 = 5, so it runs from -5 to 5. An angle of exactly
// 0 means no bobbing, otherwise the cosine moves the box: 0.5 x 2.667 = 1.333 pixels down.
TEST(CCharacterSkeleton, HitRectanglesFromTheFourExtents) {
  const HitBoxCase cases[] = {
      {"symmetric", 8, 8, 16, 0, 0.0f, {-8, -16, 16, 16}},
      {"odd sums round the half size down", 3, 4, 5, 6, 0.0f, {-2, -5, 6, 10}},
      {"bobbing moves the box", 8, 8, 16, 0, std::acos(0.5f), {-8, -16 + 0.5f * 2.6666667f, 16, 16}},
  };
  for (const HitBoxCase& c : cases) {
    SCOPED_TRACE(c.what);
    CCharacterSkeleton skeleton;
    skeleton.SetPivot(10.0f, 30.0f);  // the pivot only moves the picture
    skeleton.bobAngle = c.bobAngle;
    skeleton.SetPos(100.0f, 200.0f);
    skeleton.SetHitBox(c.left, c.right, c.up, c.down);
    const TexRect rect = skeleton.GetHitRect();
    EXPECT_NEAR(rect.x, 100.0f + c.expected.x, 1e-4f);
    EXPECT_NEAR(rect.y, 200.0f + c.expected.y, 1e-4f);
    EXPECT_EQ(rect.width, c.expected.width);
    EXPECT_EQ(rect.height, c.expected.height);
    TexRect elsewhere;
    // This overload takes the position from its arguments, so (0, 0) gives the bare offset
    // although the skeleton stands at (100, 200).
    skeleton.GetHitRect(&elsewhere, 0.0f, 0.0f);
    EXPECT_NEAR(elsewhere.x, c.expected.x, 1e-4f);
  }
}

TEST(CCharacterSkeleton, PlacingStopsTheNodeAndOnlySetXKeepsTheHeight) {
  struct Case {
    const char* what;
    void (*place)(CCharacterSkeleton&);
    float x, y, height;
  };
  const Case cases[] = {
      {"SetX", [](CCharacterSkeleton& s) { s.SetX(50.0f); }, 50.0f, 20.0f, 5.0f},
      {"SetY", [](CCharacterSkeleton& s) { s.SetY(60.0f); }, 10.0f, 60.0f, 0.0f},
      {"SetPos", [](CCharacterSkeleton& s) { s.SetPos(1.0f, 2.0f); }, 1.0f, 2.0f, 0.0f},
      {"MoveBy", [](CCharacterSkeleton& s) { s.MoveBy(3.0f, -4.0f); }, 13.0f, 16.0f, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CCharacterSkeleton skeleton;
    skeleton.SetPos(10.0f, 20.0f);
    // The height is set after SetPos, because SetPos clears it to 0.
    skeleton.SetHeight(5.0f);
    // A running move is needed here: without it the check that placing stops the node would pass
    // for nothing.
    skeleton.GetNode()->MoveToVec({400.0f, 400.0f}, 30);
    ASSERT_TRUE(skeleton.IsMoving());
    c.place(skeleton);
    EXPECT_FALSE(skeleton.IsMoving());
    EXPECT_EQ(skeleton.GetX(), c.x);
    EXPECT_EQ(skeleton.GetY(), c.y);
    // The previous position is where the node stood before the placing call, and the target
    // follows the new position, so no movement is left over.
    EXPECT_EQ(skeleton.GetNode()->prevX, 10.0f);
    EXPECT_EQ(skeleton.GetNode()->targetX, c.x);
    EXPECT_EQ(skeleton.GetNode()->targetY, c.y);
    EXPECT_EQ(skeleton.GetHeight(), c.height);
  }
}

TEST(CCharacterSkeleton, TheStatusBlockComesFromTheRowWithWeightAndSpeedSwapped) {
  OBJECT_TBL row = hgtools::ObjectTableWriter::Row(1, "Slime");
  row.hp = 30, row.atk = 4, row.def = 2, row.speed = 7, row.weight = 9, row.hit = 80, row.dodge = 3;
  CCharacterSkeleton skeleton;
  // A stale value that MakeAttributes has to clear; the row does not supply it.
  skeleton.GetAttributes()[kStatPocket] = 99;
  // Element numbers outside 0..31 name no element: they give no bit.
  const struct {
    int32_t number;
    int32_t bits;
  } attributes[] = {{0, 1}, {5, 32}, {31, INT32_MIN}, {32, 0}, {-1, 0}, {1000, 0}};
  // The same skeleton is filled again for each number, so a bit left from the previous round would
  // show. Number 5 gives 1 << 5 = 32, and 31 gives the sign bit. Weight 9 and speed 7 differ so
  // that an exchange of the two would fail.
  for (const auto& a : attributes) {
    row.attribute = a.number;
    skeleton.MakeAttributes(&row);
    const int32_t* block = skeleton.GetAttributes();
    EXPECT_EQ(block[kStatAttribute], a.bits) << a.number;
    EXPECT_EQ(block[kStatHp], 30);
    EXPECT_EQ(block[kStatAtk], 4);
    EXPECT_EQ(block[kStatDef], 2);
    EXPECT_EQ(block[kStatWeight], 9);
    EXPECT_EQ(block[kStatSpeed], 7);
    EXPECT_EQ(block[kStatHit], 80);
    EXPECT_EQ(block[kStatDodge], 3);
    EXPECT_EQ(block[kStatSide], 1);
    EXPECT_EQ(block[kStatPocket], 0);
    EXPECT_EQ(*skeleton.GetHpPtr(), 30);
  }
}

TEST(CCharacterSkeleton, NamesAreCopiedLiterallyAndCut) {
  CCharacterSkeleton skeleton;
  // The text holds printf directives, so it survives only if it is never used as a format.
  skeleton.SetName("%s%n%d");
  EXPECT_STREQ(skeleton.GetName(), "%s%n%d");
  skeleton.SetName("A very long monster name");
  // Fifteen characters are kept, and a null name clears the earlier one.
  EXPECT_STREQ(skeleton.GetName(), "A very long mon");
  skeleton.SetName(nullptr);
  EXPECT_STREQ(skeleton.GetName(), "");
}

TEST(CCharacterSkeleton, ScreenPositionTakesThePivotScaleAndBobbing) {
  CCharacterSkeleton skeleton;
  skeleton.SetPivot(16.0f, 24.0f);
  skeleton.SetScale(2.0f);
  float x = 0.0f;
  float y = 0.0f;
  // The pivot is scaled before it is taken off: 100 - 16 x 2 = 68 and 100 - 24 x 2 = 52.
  skeleton.ToScreenPos(&x, &y, 100.0f, 100.0f);
  EXPECT_EQ(x, 68.0f);
  EXPECT_EQ(y, 52.0f);
  // A tiny angle other than 0 turns bobbing on with a cosine near 1, so nearly the full 2.667
  // pixels are added, not doubled by the scale.
  skeleton.bobAngle = 0.001f;
  skeleton.ToScreenPos(&x, &y, 100.0f, 100.0f);
  EXPECT_NEAR(y, 52.0f + 2.6666667f, 1e-3f);
  // Left and top use the unscaled pivot, although the scale is still 2.
  EXPECT_EQ(skeleton.GetLeft(), 320.0f - 16.0f);
  EXPECT_EQ(skeleton.GetTop(), 320.0f - 24.0f);
}

}  // namespace
