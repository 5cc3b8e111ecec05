// Taking a leaving player's hero out of the versus result rows: the count, the first used row and a cursor that always rests on a hero.
#include "modes/dori/root/VersusResultRows.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace {

// Stand-ins for heroes: the rows only compare the pointers.
CCharDori* const kHeroes[4] = {reinterpret_cast<CCharDori*>(0x10), reinterpret_cast<CCharDori*>(0x20),
                               reinterpret_cast<CCharDori*>(0x30), reinterpret_cast<CCharDori*>(0x40)};

// The used rows must be given in ascending order, because firstUsed is taken from the first of
// them. The ids start at 100, so a cleared id of 0 cannot be mistaken for one that was set.
VersusResultRows RowsOf(std::initializer_list<int> used, int cursor) {
  VersusResultRows rows;
  for (int row : used) {
    rows.heroes[row] = kHeroes[row];
    rows.steamIds[row] = 100 + row;
    ++rows.count;
  }
  rows.cursor = cursor;
  rows.firstUsed = used.size() > 0 ? *used.begin() : VersusResultRows::kRows;
  return rows;
}

// A cursor on the leaver's row moves to the next used row, or to the nearest one before it if none
// follows. It does not wrap: from row 2 of three it goes to 1, not 0. A cursor elsewhere stays.
TEST(VersusResultRowsTest, RemovingAHeroKeepsTheCursorOnAHero) {
  struct Case {
    const char* what;
    std::initializer_list<int> used;
    int cursor;
    int leaver;
    int count;
    int firstUsed;
    int cursorAfter;
  };
  const Case cases[] = {
      {"the third of three under the cursor", {0, 1, 2}, 2, 2, 2, 0, 1},
      {"the first of three under the cursor", {0, 1, 2}, 0, 0, 2, 1, 1},
      {"a middle one under the cursor goes to the next", {0, 1, 2}, 1, 1, 2, 0, 2},
      {"one away from the cursor", {0, 1, 2}, 2, 0, 2, 1, 2},
      {"the last of four under the cursor", {0, 1, 2, 3}, 3, 3, 3, 0, 2},
      {"a gap before the only other one", {1, 3}, 3, 3, 1, 1, 1},
      {"the only one", {2}, 2, 2, 0, 4, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    VersusResultRows rows = RowsOf(c.used, c.cursor);
    RemovePlayerSlot(&rows, kHeroes[c.leaver]);
    EXPECT_EQ(rows.heroes[c.leaver], nullptr);
    EXPECT_EQ(rows.steamIds[c.leaver], 0u);
    EXPECT_EQ(rows.count, c.count);
    EXPECT_EQ(rows.firstUsed, c.firstUsed);
    EXPECT_EQ(rows.cursor, c.cursorAfter);
    // Once the last hero is gone the cursor is 0 and rests on an empty row, so the rule holds only
    // while the count is above zero.
    if (rows.count > 0) {
      EXPECT_NE(rows.heroes[rows.cursor], nullptr);
    }
  }
}

TEST(VersusResultRowsTest, AHeroNotListedOrNoHeroChangesNothing) {
  VersusResultRows rows = RowsOf({0, 2}, 2);
  // Hero 1 has no row here, since only rows 0 and 2 are used.
  RemovePlayerSlot(&rows, kHeroes[1]);
  RemovePlayerSlot(&rows, nullptr);
  RemovePlayerSlot(nullptr, kHeroes[0]);
  EXPECT_EQ(rows.count, 2);
  EXPECT_EQ(rows.cursor, 2);
  EXPECT_EQ(rows.heroes[0], kHeroes[0]);
}

}  // namespace
