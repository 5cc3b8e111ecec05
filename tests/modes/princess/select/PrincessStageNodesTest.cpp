// Tests of the stage select's nodes: boxes and cursor points, which stages may be chosen, the neighbour graph, the hops, the picture variants and the cursor's key repeat.
#include "modes/princess/select/PrincessStageNodes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bitset>
#include <initializer_list>
#include <vector>

#include "modes/princess/root/PrincessRecords.h"

namespace princess_stage_nodes_test {
namespace {

using namespace princessselect;

// The flags a case has set, read through the plain function the nodes take.
std::bitset<256>& Flags() {
  // BuildNode takes a plain function, so the flags sit in a static that each test fills before it
  // builds nodes.
  static std::bitset<256> flags;
  return flags;
}
// The range check comes first because bitset::test throws on an index outside the set.
bool TestFlag(int n) { return n >= 0 && n < 256 && Flags().test(static_cast<size_t>(n)); }
// Replaces the flags and does not add to them, so a case in a loop does not inherit those of the
// case before.
void SetFlags(std::initializer_list<int> flags) {
  Flags().reset();
  for (int f : flags) Flags().set(static_cast<size_t>(f));
}

// The picture is square, so width stands for both sides. Its source heights, 72 for the small
// picture and 100 for the big one, are the base of the variant test's sums.
PRINCESS_MAPSETTING Row(int32_t x, int32_t y, int32_t width = 24, float scale = 1.0f,
                        std::initializer_list<int32_t> required = {}) {
  PRINCESS_MAPSETTING row{};
  row.nodeX = x;
  row.nodeY = y;
  row.pictureScale = scale;
  row.smallPicture[0] = 48;
  row.smallPicture[1] = 72;
  row.smallPicture[2] = width;
  row.smallPicture[3] = width;
  row.bigPicture[1] = 100;
  row.bigPicture[2] = row.bigPicture[3] = 128;
  // An unused slot must be negative. Left at zero it would name stage 0 as a requirement and lock
  // each node until flag 50 is set.
  for (int32_t& r : row.requiredStages) r = -1;
  int i = 0;
  for (int32_t r : required) row.requiredStages[i++] = r;
  return row;
}

std::vector<StageNode> Nodes(const std::vector<PRINCESS_MAPSETTING>& rows) {
  std::vector<StageNode> nodes;
  for (size_t i = 0; i < rows.size(); ++i) nodes.push_back(BuildNode(rows[i], static_cast<int>(i), 0, &TestFlag));
  // Neighbours are picked among all nodes, so this runs once the list is complete.
  LinkNeighbours(nodes.data(), static_cast<int>(nodes.size()));
  return nodes;
}

TEST(PrincessStageNodesTest, ANarrowPictureGetsTheTallBoxAndItsCursorSitsLowInIt) {
  SetFlags({});
  struct Case {
    int32_t width;
    float scale;
    RectF box;
    Vec2 cursor;
  };
  // Drawn 24 wide: offset (-12, -18), box (-26.4, -37.8, 26.4, 16.8); the
  // cursor 3/4 down. Drawn 48 wide (24 at scale 2): offset (-24, -36), box
  // (-28.8, -61.2, 28.8, 15.6); the cursor 1/4 down.
  const Case cases[] = {
      {24, 1.0f, {-26.4f, -37.8f, 26.4f, 16.8f}, {100.0f, 100.0f + 3.15f}},
      {24, 2.0f, {-28.8f, -61.2f, 28.8f, 15.6f}, {100.0f, 100.0f - 42.0f}},
      {32, 1.0f, {-19.2f, -40.8f, 19.2f, 10.4f}, {100.0f, 100.0f - 28.0f}},
  };
  for (const Case& c : cases) {
    const StageNode node = BuildNode(Row(100, 100, c.width, c.scale), 0, 0, &TestFlag);
    EXPECT_FLOAT_EQ(node.drawnSize.x, static_cast<float>(c.width) * c.scale);
    EXPECT_FLOAT_EQ(node.drawnOffset.x, -node.drawnSize.x * 0.5f);
    EXPECT_FLOAT_EQ(node.drawnOffset.y, -node.drawnSize.y * 0.75f);
    EXPECT_NEAR(node.cursorBox.left, c.box.left, 1e-4) << c.width << " x " << c.scale;
    EXPECT_NEAR(node.cursorBox.top, c.box.top, 1e-4) << c.width << " x " << c.scale;
    EXPECT_NEAR(node.cursorBox.right, c.box.right, 1e-4) << c.width << " x " << c.scale;
    EXPECT_NEAR(node.cursorBox.bottom, c.box.bottom, 1e-4) << c.width << " x " << c.scale;
    EXPECT_NEAR(node.cursorPoint.x, c.cursor.x, 1e-4);
    EXPECT_NEAR(node.cursorPoint.y, c.cursor.y, 1e-3) << c.width << " x " << c.scale;
    // A picture drawn 32 or wider is shown even when its stage is locked; a narrower one has to be
    // selectable.
    EXPECT_EQ(node.Shown(), node.drawnSize.x >= 32.0f || node.selectable);
  }
}

TEST(PrincessStageNodesTest, AStageIsSelectableOnlyWhenEveryRequiredStageIsClearedAndBelow206) {
  struct Case {
    std::initializer_list<int32_t> required;
    std::initializer_list<int> flags;
    bool selectable;
  };
  // A stage's flag is its number plus 50, so stage 3 needs flag 53. Negative entries ask for
  // nothing. In the final case stage 2 is cleared by flag 52, yet 206 still keeps the stage shut.
  const Case cases[] = {
      {{}, {}, true},
      {{-1, -7}, {}, true},
      {{0}, {}, false},
      {{0}, {50}, true},
      {{0, 3}, {50}, false},
      {{0, 3}, {50, 53}, true},
      {{205}, {255}, true},   // the last stage a flag can record
      {{206}, {}, false},     // names no flag: never
      {{1000}, {}, false},
      {{2, 206}, {52}, false},
  };
  for (const Case& c : cases) {
    SetFlags(c.flags);
    EXPECT_EQ(RequirementsMet(Row(0, 0, 24, 1.0f, c.required), &TestFlag), c.selectable)
        << "first required " << (c.required.size() > 0 ? *c.required.begin() : -1);
  }
  // Every flag set still leaves 206 out.
  Flags().set();
  EXPECT_FALSE(BuildNode(Row(0, 0, 24, 1.0f, {206}), 3, 0, &TestFlag).selectable);
  EXPECT_TRUE(BuildNode(Row(0, 0, 24, 1.0f, {}), 3, 0, &TestFlag).cleared) << "flag 53";
}

// A plus sign of five nodes with a far one to the right and a locked one
// right beside the centre.
TEST(PrincessStageNodesTest, NeighboursAreTheNearestSelectableNodeInEachDirection) {
  SetFlags({});
  const std::vector<PRINCESS_MAPSETTING> rows = {
      Row(240, 140),                    // 0 centre
      Row(160, 140),                    // 1 left
      Row(320, 140),                    // 2 right
      Row(240, 80),                     // 3 up
      Row(240, 200),                    // 4 down
      Row(440, 150),                    // 5 far right
      Row(260, 140, 24, 1.0f, {9}),     // 6 locked, nearest of all
  };
  const std::vector<StageNode> nodes = Nodes(rows);
  struct Case {
    int node;
    std::array<int8_t, kDirections> neighbour;  // left, right, up, down
  };
  // Node 6 is 20 from the centre but locked, so it is neither chosen nor given neighbours.
  // Diagonals count when steep enough: node 2 takes node 3, 80 left and 60 up, as its up
  // neighbour, whereas node 5 has none, as node 3 lies 200 left and just 70 up of it.
  const Case cases[] = {
      {0, {1, 2, 3, 4}},
      {1, {kNoNode, 0, 3, 4}},
      {2, {0, 5, 3, 4}},
      {3, {1, 2, kNoNode, 0}},
      {5, {2, kNoNode, kNoNode, kNoNode}},
      {6, {kNoNode, kNoNode, kNoNode, kNoNode}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(nodes[static_cast<size_t>(c.node)].neighbour, c.neighbour) << "node " << c.node;
  }
}

TEST(PrincessStageNodesTest, TwoNodesOnOnePointAreNoNeighboursAndTiesKeepTheEarlierNode) {
  SetFlags({});
  // The two nodes on the right are each 100 across and 40 up or down from the shared point, so
  // their scores are equal and the list order decides.
  const std::vector<StageNode> nodes = Nodes({Row(100, 100), Row(100, 100), Row(200, 60), Row(200, 140)});
  EXPECT_EQ(nodes[0].neighbour[kRight], 2) << "both at the same score: the earlier";
  EXPECT_EQ(nodes[1].neighbour[kRight], 2);
  EXPECT_EQ(nodes[0].neighbour[kLeft], kNoNode);
  EXPECT_EQ(nodes[0].neighbour[kUp], kNoNode);
  EXPECT_EQ(nodes[0].neighbour[kDown], kNoNode);
}

TEST(PrincessStageNodesTest, AStageStillToPlayHopsAgainAndAgainAndAClearedOneStaysDown) {
  StageNode open;
  open.selectable = true;
  StageNode cleared = open;
  cleared.cleared = true;
  StageNode locked;
  float highest = 0.0f;
  int landings = 0;
  for (int frame = 0; frame < 60; ++frame) {
    // Taken before the step, because a landing is the change from being in the air to being on the
    // ground.
    const bool wasUp = open.Airborne();
    StepHop(open);
    StepHop(cleared);
    StepHop(locked);
    highest = std::max(highest, open.hopHeight);
    if (wasUp && !open.Airborne()) ++landings;
    EXPECT_FALSE(cleared.Airborne());
    EXPECT_FALSE(locked.Airborne());
  }
  // 0.1 + 4 + 3.5 + ... + 0.5: the top of a hop.
  EXPECT_NEAR(highest, 18.1f, 1e-4);
  // Three hops of 19 frames take 57 frames, which fits in the 60 that were run.
  EXPECT_GE(landings, 3) << "a hop lasts 19 frames";
  StageNode flying = open;
  // Puts the node in the air by hand, so the check does not depend on where in a hop the loop
  // happened to end.
  flying.hopHeight = 3.0f;
  flying.hopSpeed = 1.0f;
  StartHop(flying, kVariantHopSpeed);
  EXPECT_EQ(flying.hopSpeed, 1.0f) << "no new hop in the air";
  // StepHop never lifted this locked node, but StartHop does not ask whether a node is selectable,
  // only whether it is on the ground.
  StartHop(locked, kVariantHopSpeed);
  EXPECT_EQ(locked.hopSpeed, kVariantHopSpeed);
}

TEST(PrincessStageNodesTest, TheVariantCyclesThroughTheUnlockedOnesOnly) {
  struct Case {
    std::initializer_list<int> flags;
    int from;
    int next;
  };
  // With flag 11 alone, 0 goes straight to 2. A variant that is no longer unlocked falls back to
  // 0, as 2 does when no flag is set.
  const Case cases[] = {
      {{}, 0, 0},       {{10}, 0, 1},  {{10}, 1, 0},  {{11}, 0, 2},  {{11}, 2, 0},
      {{10, 11}, 0, 1}, {{10, 11}, 1, 2}, {{10, 11}, 2, 0}, {{}, 2, 0},
      {{10}, 200, 1},  // a variant the save should not hold counts as 0
  };
  for (const Case& c : cases) {
    SetFlags(c.flags);
    EXPECT_EQ(NextVariant(c.from, &TestFlag), c.next) << "from " << c.from;
  }
  PRINCESS_MAPSETTING row = Row(0, 0);
  StageNode node = BuildNode(row, kVariantStage, 2, &TestFlag);
  // Variant 2 lies two steps of 24 below the row's own height: 72 + 48 = 120.
  EXPECT_EQ(node.smallPicture.y, 72.0f + 48.0f);
  EXPECT_EQ(node.bigPicture.y, 100.0f + 48.0f);
  // The new height is worked out from the row and not from the node, so going from variant 2 to 1
  // gives 72 + 24 = 96 and steps do not add up over repeated calls.
  ApplyVariant(node, row, 1);
  EXPECT_EQ(node.smallPicture.y, 72.0f + 24.0f);
  EXPECT_EQ(BuildNode(row, kVariantStage - 1, 2, &TestFlag).smallPicture.y, 72.0f) << "only the last stage";
}

// A line of six nodes, the direction held from frame 0.
TEST(PrincessStageNodesTest, AHeldDirectionMovesAtOnceThenAfterThirtyFramesThenEveryFive) {
  SetFlags({});
  std::vector<PRINCESS_MAPSETTING> rows;
  for (int i = 0; i < 6; ++i) rows.push_back(Row(40 + 80 * i, 140));
  const std::vector<StageNode> nodes = Nodes(rows);
  struct Case {
    uint32_t bit;
    int start;
    std::vector<int> moves;
  };
  // Bit 0x8 goes right and 0x4 goes left, so both runs cross the line in five moves. The next
  // would be due in frame 55, but the end node has no neighbour there. Bit 0x1 finds no neighbour
  // anywhere on a level line.
  const Case cases[] = {{0x8, 0, {0, 31, 37, 43, 49}}, {0x4, 5, {0, 31, 37, 43, 49}}, {0x1, 0, {}}};
  for (const Case& c : cases) {
    int current = c.start;
    // The repeat count belongs to the caller and must be kept between frames; starting it again
    // each frame would lose the wait.
    int32_t repeat = 0;
    std::vector<int> moved;
    uint32_t before = 0;
    for (int frame = 0; frame < 60; ++frame) {
      // Keeps just the bits that were up in the frame before, so the press is reported in frame 0
      // and later frames only hold.
      const uint32_t pressed = c.bit & ~before;
      before = c.bit;
      const int next = StepMove(nodes.data(), static_cast<int>(nodes.size()), current, pressed, c.bit, repeat);
      if (next != current) moved.push_back(frame);
      current = next;
    }
    EXPECT_EQ(moved, c.moves) << "bit " << c.bit;
  }
  int32_t repeat = 0;
  EXPECT_EQ(StepMove(nodes.data(), 6, kNoNode, 0x8, 0x8, repeat), kNoNode) << "no node: no move";
  EXPECT_EQ(StepMove(nodes.data(), 6, 0, 0x8 | 0x8, 0x8, repeat), 1);
  // Left then right pressed together: each applied to the node reached so far.
  EXPECT_EQ(StepMove(nodes.data(), 6, 3, 0x4 | 0x8, 0x4 | 0x8, repeat), 3);
}

TEST(PrincessStageNodesTest, NoMoreNodesThanThePerStageRecords) {
  EXPECT_EQ(NodeCountFor(0), 0);
  EXPECT_EQ(NodeCountFor(20), 20);
  EXPECT_EQ(NodeCountFor(40), 40);
  EXPECT_EQ(NodeCountFor(41), 40);
  // The largest unsigned count has to be capped before it becomes an int, where it could turn
  // negative.
  EXPECT_EQ(NodeCountFor(0xFFFFFFFFu), 40);
}

}  // namespace
}  // namespace princess_stage_nodes_test
