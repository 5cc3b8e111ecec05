// Tests of the closing scenes: the run's total grade, the best total and its flags, the hand-over to the stage end; the ending page's way on by game mode.
#include "modes/dori/ending/CDoriTotalResult.h"
#include "modes/dori/ending/CDoriEnding.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "compat/input/ScriptedInput.h"
#include "platform/input/CWin32Input.h"
#include "platform/input/KeyTable.h"
#include "runtime/save/SaveData.h"
#include "runtime/scene/SceneFactory.h"
#include "tests/modes/dori/DefaultKeys.h"
#include "tests/modes/dori/result/ResultFixture.h"

namespace {

using testkeys::kDecide;

// Best grades on one difficulty adding up to sum, spread over the stages.
void SpreadGrades(SaveData& save, int difficulty, int sum) {
  // Fills greedily: a stage takes up to 4 of what is left and later stages get 0, so a sum of 62
  // becomes fifteen 4s, one 2 and zeros. A sum above 4 per stage would lose its remainder here.
  for (StageRecord& record : save.stages) {
    const int grade = std::min(sum, 4);
    record.bestGrade[difficulty] = static_cast<int16_t>(grade);
    sum -= grade;
  }
}

class ClosingScenesTest : public resulttest::ResultFixture {
 protected:
  // The scripted keys and the input singleton outlive a test, so both are put back to a known
  // state before the scene reads them and again in the destructor.
  ClosingScenesTest() {
    compat::input::Scripted().ReleaseAllKeys();
    compat::input::Scripted().SetActive(true);
    CWin32Input::Instance().Reset();
  }
  ~ClosingScenesTest() override {
    compat::input::Scripted().ReleaseAllKeys();
    CWin32Input::Instance().Reset();
  }
  // One frame of the scene with the decide key pressed.
  static void Decide(CSeqSkeleton& scene) {
    // The key is set before the input's Update so the scene sees the press in its own Update. The
    // release is sampled as well, which makes a second call a fresh press and not a key still
    // held.
    compat::input::Scripted().SetKey(KeyTable()[kDecide].key, true);
    CWin32Input::Instance().Update();
    scene.Update();
    compat::input::Scripted().SetKey(KeyTable()[kDecide].key, false);
    CWin32Input::Instance().Update();
  }
  bool Unlocked(int id) {
    const auto& ids = resulttest::Unlocked();
    return std::find(ids.begin(), ids.end(), id) != ids.end();
  }
  // A result list with the defaults row and, when asked, the total's row.
  static hgtools::ResultListWriter Results(bool totalRow) {
    hgtools::ResultListWriter list = resulttest::ResultRows();
    if (totalRow) {
      // The titles run from grade 4 down to grade 0, so "T4" belongs to the best. Without this row
      // the title comes from the defaults row, which gives "S" for 4 and "B" for 2.
      tagCscvResultList& total = list.Add(CDoriTotalResult::kResultRow, {-1, -1, -1, -1, -1});
      hgtools::ResultListWriter::SetGradeTitles(total, {"T4", "T3", "T2", "T1", "T0"});
    }
    return list;
  }
};

TEST(CDoriTotalResultGradeTest, TheAverageRoundsUpWithinTheGrades) {
  // The cases fit a sum divided by 61 and rounded up: 61 gives 1, 62 already gives 2, 183 gives
  // exactly 3 and 184 gives 4.
  struct Case {
    int sum;
    int32_t grade;
  } cases[] = {{0, 0}, {1, 1}, {61, 1}, {62, 2}, {183, 3}, {184, 4}, {244, 4}};
  for (const Case& c : cases) {
    SaveData save;
    SpreadGrades(save, 1, c.sum);
    EXPECT_EQ(CDoriTotalResult::TotalGrade(save, 1), c.grade) << c.sum;
    EXPECT_EQ(CDoriTotalResult::TotalGrade(save, 0), 0) << "the other difficulty's grades";
  }
  // Grades from a damaged save count within 0..4.
  SaveData save;
  // The grades are limited one by one before they are averaged: 32000 counts as 4 and -9 as 0, so
  // the total stays in range too.
  for (StageRecord& record : save.stages) record.bestGrade[0] = 32000;
  EXPECT_EQ(CDoriTotalResult::TotalGrade(save, 0), 4);
  for (StageRecord& record : save.stages) record.bestGrade[0] = -9;
  EXPECT_EQ(CDoriTotalResult::TotalGrade(save, 0), 0);
}

TEST_F(ClosingScenesTest, TheTotalIsKeptAsTheBestAndTheFourthGradeSetsTheDifficultysFlag) {
  // Medal 0 goes with grade 4, medal 1 with grade 3 and medal 2 with the lower grades tried here.
  // In the last case the sum 100 gives grade 2 and title "B", yet the stored 4 stays and keeps the
  // flag set.
  struct Case {
    bool hard;
    int sum;
    int16_t storedBefore;
    bool totalRow;
    int16_t storedAfter;
    const char* title;
    int32_t medal;
  } cases[] = {
      {false, 184, 0, false, 4, "S", 0}, {true, 244, 0, true, 4, "T4", 0},  {false, 183, 0, true, 3, "T3", 1},
      {false, 0, 2, true, 2, "T0", 2},   {true, 100, 4, false, 4, "B", 2},
  };
  for (const Case& c : cases) {
    // A fresh save per case keeps a best total or a flag of the case before from passing for this
    // one's.
    Save() = SaveData{};
    Save().hard_mode = c.hard ? 1 : 0;
    const int d = c.hard ? 1 : 0;
    SpreadGrades(Save(), d, c.sum);
    Save().bestTotalGrade[d] = c.storedBefore;
    Seat(Stages(), 2, 1, 0, 1000.0f, Results(c.totalRow));
    CDoriTotalResult total;
    total.Init(0, "");
    EXPECT_STREQ(total.Title(), c.title) << c.sum;
    EXPECT_EQ(total.Medal(), c.medal) << c.sum;
    EXPECT_EQ(Save().bestTotalGrade[d], c.storedAfter) << c.sum;
    EXPECT_EQ(Save().bestTotalGrade[1 - d], 0);
    // The flags follow the stored best, not this run's grade.
    EXPECT_EQ(Save().saveFlags.Test(89), !c.hard && c.storedAfter == 4) << c.sum;
    EXPECT_EQ(Save().saveFlags.Test(90), c.hard && c.storedAfter == 4) << c.sum;
  }
}

TEST_F(ClosingScenesTest, TheLastStageIsMarkedClearedAndTheHudGoes) {
  Save().hard_mode = 1;
  CDoriZemra& root = Seat(Stages(), 2, 1, 0, 1000.0f);
  root.State().hud = 1;
  // No Init follows: the constructor by itself writes -1 to the hard clear of stage 2, leaves the
  // normal clear alone and turns the HUD off.
  CDoriTotalResult total;
  EXPECT_EQ(Save().stages[2].hardClear, -1);
  EXPECT_EQ(Save().stages[2].normalClear, 0);
  EXPECT_EQ(root.State().hud, 0);
}

TEST_F(ClosingScenesTest, DecideCountsTheCompletionAndLeadsToTheStageEnd) {
  // Game mode 0 counts a completion with or without the flags, while the achievement needs flags
  // 80 to 84 together. Mode 2 gets neither, even with the five flags set.
  struct Case {
    int gameMode;
    bool allEndingFlags;
    int32_t completions;
    bool achievement;
  } cases[] = {{0, false, 1, false}, {0, true, 1, true}, {2, true, 0, false}};
  for (const Case& c : cases) {
    resulttest::Unlocked().clear();
    Save() = SaveData{};
    global_->gameMode = c.gameMode;
    Flags().Clear();
    for (int flag = 80; flag <= (c.allEndingFlags ? 84 : 83); ++flag) Flags().Set(flag, 1);
    Seat(Stages(), 2, 1, 0, 1000.0f);
    Layer(2).requestedSceneId = 0;
    CDoriTotalResult total;
    total.Init(0, "");
    // This press falls into the fade and is dropped. The completion count of 1 after the second
    // press shows that the dropped one was not counted either.
    Decide(total);
    EXPECT_EQ(Layer(2).requestedSceneId, 0) << "nothing while the fade runs";
    StopFade();
    Decide(total);
    EXPECT_EQ(Layer(2).requestedSceneId, CDoriTotalResult::kStatsSceneId);
    EXPECT_EQ(Layer(2).requestInt, -1);
    EXPECT_EQ(Save().doriClearCnt, c.completions) << c.gameMode;
    EXPECT_EQ(Unlocked(CDoriTotalResult::kAllEndingsAchievement), c.achievement) << c.gameMode;
  }
}

TEST_F(ClosingScenesTest, TheEndingLeadsToTheTotalInTheHeroModeElseToTheTitle) {
  for (const int mode : {0, 1, 5}) {
    global_->gameMode = mode;
    // Zero is put in beforehand because it differs from kSceneEmpty: the last check can then tell
    // a layer that was asked to empty itself from one left alone.
    for (int layer : {1, 2, 3, 4}) Layer(layer).requestedSceneId = 0;
    CDoriEnding ending;
    ending.Init(0, "");
    ending.Update();
    EXPECT_EQ(Layer(2).requestedSceneId, 0) << "only the decide key leads on";
    Decide(ending);
    if (mode == 0) {
      EXPECT_EQ(Layer(2).requestedSceneId, CDoriEnding::kTotalResultSceneId);
      EXPECT_EQ(Layer(1).requestedSceneId, 0);
    } else {
      // Outside mode 0 the title is requested on layer 1 and the layers 2 to 4 are asked to go
      // empty, so no scene of the mode stays above the title.
      EXPECT_EQ(Layer(1).requestedSceneId, CDoriEnding::kTitleSceneId) << mode;
      EXPECT_EQ(Layer(1).requestInt, CDoriEnding::kTitleRequest);
      for (int layer : {2, 3, 4}) EXPECT_EQ(Layer(layer).requestedSceneId, kSceneEmpty) << layer;
    }
    ending.Exit();
  }
}

}  // namespace
