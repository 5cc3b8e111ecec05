// Tests of the princess total result scene: the window's texts from the save's records, missing string rows, the top class's bit and the way back to the mode select.
#include "modes/princess/total/CPrincessTotalResult.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "modes/princess/root/CPrincessZemra.h"
#include "modes/princess/ui/CPrincessUI.h"
#include "runtime/save/PrincessSaveRecord.h"
#include "runtime/ui/design/UIByName.h"
#include "tests/modes/princess/gameover/PrincessEndScenesFixture.h"

namespace princess_total_result_test {
namespace {

constexpr const char* kWindow = CPrincessTotalResult::kDesign;

class PrincessTotalResultTest : public princessendtest::PrincessEndScenesFixture {
 protected:
  // The first `cleared` stages cleared at that class, each in 61 seconds, 250
  // points and 3 knights lost.
  void ClearStages(int cleared, uint8_t cls) {
    // Wipes the whole save, so a case with fewer stages does not inherit records from the case
    // before. Other save fields must be set after this call.
    Save().Zero();
    PrincessSaveRecord& record = Save().princess;
    for (int s = 0; s < cleared; ++s) {
      Save().SetPrincessStageCleared(s);
      record.bestClass[s] = cls;
      record.bestScore[s] = 250;
      // Times are kept in sixtieths of a second, so 61 seconds are 3660.
      record.bestTime[s] = 61 * 60;
      record.fewestLost[s] = 3;
    }
  }
};

// The sums follow from ClearStages: 30 stages of 61 seconds make 1830 seconds, shown as 30 minutes
// 30 seconds, and 30 * 250 = 7500 points are shown with two more zeros as 750000. With 29 stages
// at class 5 the total is 29 * 5 + 1 = 146, still the top class, while the ratio of 96.67 is cut
// to 96.
TEST_F(PrincessTotalResultTest, TheWindowShowsTheFinalClassRatioAndSumsAndTheTopClassSetsItsBit) {
  struct Case {
    int cleared;
    uint8_t cls;
    uint8_t hard;
    const char* className;
    const char* stars;
    const char* ratio;
    // The expected times are split into pieces because a hex escape takes in all hex digits after
    // it; joined, the digits of the next number would become part of the escape.
    const char* time;
    const char* score;
    const char* corpse;
    int32_t bits;
  } cases[] = {
      {30, 7, 0, "Saint", "\x81\x9A\x81\x9A\x81\x9A\x81\x9A\x81\x9A", "100\x81\x93",
       "30\x81\x66" "30\x81\x66" "00", "  750000", "  90", 0x20},
      {30, 5, 1, "Saint", "\x81\x9A\x81\x9A\x81\x9A\x81\x9A\x81\x9A", "100\x81\x93",
       "30\x81\x66" "30\x81\x66" "00", "  750000", "  90", 0x40},
      {29, 5, 0, "Saint", "\x81\x9A\x81\x9A\x81\x9A\x81\x9A\x81\x9A", " 96\x81\x93",
       "29\x81\x66" "29\x81\x66" "00", "  725000", "  87", 0x20},
      {30, 3, 0, "Queen", "\x81\x9A\x81\x9A\x81\x9A\x81\x99\x81\x99", "100\x81\x93",
       "30\x81\x66" "30\x81\x66" "00", "  750000", "  90", 0},
      {0, 0, 1, "Lady", "\x81\x9A\x81\x99\x81\x99\x81\x99\x81\x99", "  0\x81\x93",
       "00\x81\x66" "00\x81\x66" "00", "       0", "   0", 0},
  };
  LoadTables();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.cleared << " at " << int{c.cls} << " hard " << int{c.hard});
    ClearStages(c.cleared, c.cls);
    Save().hard_mode = c.hard;
    // A bit set beforehand shows that the scene adds its own and keeps the rest: 0x04 becomes 0x24
    // in normal mode and 0x44 in hard mode.
    Save().finalStagesReached = 0x04;
    {
      CPrincessTotalResult scene;
      EXPECT_EQ(scene.Root(), CPrincessZemra::GetCurrent());
      scene.Init(0, "");
      Frame();
      EXPECT_EQ(Text(kWindow, "Class"), c.className);
      EXPECT_EQ(Text(kWindow, "Stars"), c.stars);
      EXPECT_EQ(Text(kWindow, "Ratio"), c.ratio);
      EXPECT_EQ(Text(kWindow, "Time"), c.time);
      EXPECT_EQ(Text(kWindow, "Score"), c.score);
      EXPECT_EQ(Text(kWindow, "Corpse"), c.corpse);
      EXPECT_EQ(Save().finalStagesReached, 0x04 | c.bits);
      EXPECT_EQ(Requests(), (std::vector<int>{0, 0, 0, 0})) << "the window waits for an answer";
    }
    // The scene has been destroyed at the end of the block, and this frame runs before the next
    // case opens the same window again.
    Frame();
  }
}

// Without their string rows the class and its marks turn into empty texts rather than null, and
// the scene still opens its window and fills in the numbers.
TEST_F(PrincessTotalResultTest, MissingClassAndRankRowsLeaveTheirTextsEmpty) {
  LoadTables(false, false);
  ClearStages(30, 5);
  CPrincessTotalResult scene;
  scene.Init(0, "");
  Frame();
  EXPECT_EQ(Text(kWindow, "Class"), "");
  EXPECT_EQ(Text(kWindow, "Stars"), "");
  EXPECT_EQ(Text(kWindow, "Ratio"), "100\x81\x93") << "the numbers do not need the string list";
  EXPECT_STREQ(CPrincessTotalResult::ClassName(-1), "");
  EXPECT_STREQ(CPrincessTotalResult::RankMark(0), "");
}

TEST_F(PrincessTotalResultTest, ClassesPastTheStringListsRowsShowNothing) {
  LoadTables();
  // The list has names beyond the five final classes, so the lookup is bounded by the list's rows
  // and not by the highest final class.
  EXPECT_STREQ(CPrincessTotalResult::ClassName(9), "Goddess");
  // The stage result's captions follow the classes; the list ends after them.
  EXPECT_STREQ(CPrincessTotalResult::ClassName(10000), "");
  EXPECT_STREQ(CPrincessTotalResult::RankMark(1), "\x81\x9A\x81\x99\x81\x99\x81\x99\x81\x99");
  EXPECT_STREQ(CPrincessTotalResult::RankMark(10), "") << "the marks end the system texts";
}

TEST_F(PrincessTotalResultTest, DecideEndsTheModeForTheModeSelect) {
  LoadTables();
  ClearStages(30, 5);
  CPrincessTotalResult scene;
  scene.Init(0, "");
  Frame();
  // Drops what was requested up to here, so the requests checked below come from the tap alone.
  ClearRequests();
  SceneTap(scene, kDecideVk);
  EXPECT_EQ(Requests(), (std::vector<int>{CPrincessTotalResult::kTitleSceneId, 1, 1, 1}));
  EXPECT_EQ(Layer(1).requestInt, CPrincessTotalResult::kModeSelect);
  // The scene lets go of its window at the tap, while the window itself is checked as closed only
  // after another frame.
  EXPECT_EQ(scene.Window(), nullptr);
  Frame();
  EXPECT_TRUE(IsUIWindowClosed(kWindow));
}

}  // namespace
}  // namespace princess_total_result_test
