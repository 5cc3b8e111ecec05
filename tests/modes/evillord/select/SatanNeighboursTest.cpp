// The world map's neighbour lists: open directions, the entry a letter picks, the wrap into the table, and the camera's pan and clamp.
#include "modes/evillord/select/SatanNeighbours.h"

#include <gtest/gtest.h>

#include <cstring>

#include "modes/evillord/select/CSatanStageSelect.h"
#include "tests/modes/evillord/select/SatanSelectFixture.h"

namespace {

using satanselecttest::StageRow;

// Checks the calculations behind the world map on plain values, with no game running. Neighbour
// lists are turned into direction bits and stage numbers, these numbers into table rows, and the
// cursor and stick into a camera position.
TEST(SatanNeighboursTest, ADirectionIsOpenOnlyTowardAnOpenOrClearedStage) {
  SatanSaveRecord progress;
  progress.stages[1].state = SatanStageProgress::kOpen;
  progress.stages[2].state = SatanStageProgress::kCleared;
  struct Case {
    const char* list;
    // Stage 3 keeps its default state and counts as locked, so "u_1|r_2|d_3" gives only 1 and 2.
    // The numbers -1, 30 and 99 name no stage and add nothing, and in "u_1|u_3" the locked second
    // entry does not take back the bit of the first.
    uint32_t open;
  } cases[] = {{"u_1|r_2|d_3", 1 | 2},  {"l_2", 8},       {"d_3", 0}, {"u_-1|r_30|d_99", 0},
               {"u_1|u_3", 1},          {"", 0},          {"x_1", 0}, {"u", 0}};
  for (const Case& c : cases) EXPECT_EQ(satanmap::OpenDirections(StageRow(0, 0, 0, c.list), progress), c.open) << c.list;
}

TEST(SatanNeighboursTest, TheLastEntryHoldingTheLetterGivesTheNeighbour) {
  struct Case {
    const char* list;
    char letter;
    // The result is -1 when no entry has the letter. A number in the list is returned as it
    // stands, even -3, and is brought into the table only by WrapToRow.
    int32_t neighbour;
  } cases[] = {{"u_1|r_2", 'u', 1}, {"u_1|r_2", 'r', 2}, {"u_1|u_4", 'u', 4}, {"u_1", 'd', -1}, {"u_-3", 'u', -3}};
  for (const Case& c : cases) {
    EXPECT_EQ(satanmap::Neighbour(StageRow(0, 0, 0, c.list), c.letter), c.neighbour) << c.list << " " << c.letter;
  }
  SATAN_MAPSETTING unterminated = StageRow(0, 0, 0);
  std::memset(unterminated.neighbours, 'u', sizeof unterminated.neighbours);
  EXPECT_EQ(satanmap::Neighbour(unterminated, 'u'), 0) << "read within the field";
}

TEST(SatanNeighboursTest, NeighbourNumbersWrapOnceIntoTheTable) {
  struct Case {
    int32_t neighbour;
    int32_t count;
    // Numbers past the end wrap by remainder, 9 % 4 being 1. Negative ones gain the count a single
    // time: -1 gives 3 and -4 gives 0, but -5 stays at -1, which is no row. An empty table also
    // gives -1.
    int32_t row;
  } cases[] = {{0, 4, 0}, {3, 4, 3}, {4, 4, 0}, {9, 4, 1}, {-1, 4, 3}, {-4, 4, 0}, {-5, 4, -1}, {2, 0, -1}};
  for (const Case& c : cases) EXPECT_EQ(satanmap::WrapToRow(c.neighbour, c.count), c.row) << c.neighbour;
}

TEST(SatanNeighboursTest, TheCameraFollowsTheCursorPansWithTheStickAndStaysOnTheMap) {
  struct Case {
    Vec2 cursor;
    float stickX, stickY;
    // The camera is the cursor less 112 and 135, kept within 0 to 272 and 0 to 264: 200, 200 gives
    // 88, 65. A stick at 1000 adds 272 before the limits apply, so cursor x 0 gives -112 + 272 =
    // 160. At 499 the stick adds nothing; a share of 272 would have given about 24.
    Vec2 camera;
  } cases[] = {
      {{200.0f, 200.0f}, 0.0f, 0.0f, {88.0f, 65.0f}},
      {{0.0f, 0.0f}, 0.0f, 0.0f, {0.0f, 0.0f}},
      {{740.0f, 530.0f}, 0.0f, 0.0f, {272.0f, 264.0f}},
      {{112.0f, 135.0f}, 1000.0f, 0.0f, {272.0f, 0.0f}},
      {{0.0f, 135.0f}, 1000.0f, 0.0f, {160.0f, 0.0f}},
      {{0.0f, 135.0f}, 499.0f, 0.0f, {0.0f, 0.0f}},
      {{300.0f, 300.0f}, -1000.0f, 0.0f, {0.0f, 165.0f}},
  };
  for (const Case& c : cases) {
    const Vec2 camera = CSatanStageSelect::CameraFor(c.cursor, c.stickX, c.stickY);
    EXPECT_FLOAT_EQ(camera.x, c.camera.x) << c.cursor.x << " " << c.stickX;
    EXPECT_FLOAT_EQ(camera.y, c.camera.y) << c.cursor.y << " " << c.stickY;
  }
}

}  // namespace
