// Tests of the staff roll: its timeline, fast-forward, white flash, the way on to the next hero scene, and the end-of-quest records.
#include "frontend/CStaffroll.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "frontend/StaffLines.h"
#include "runtime/scene/SceneFactory.h"
#include "runtime/ui/design/CUITex.h"
#include "runtime/ui/system/OperateExpl.h"
#include "tests/frontend/StaffrollFixture.h"
#include "tools/writers/ItemTableWriter.h"
#include "tools/writers/LogCapture.h"

namespace {

using stafftest::OpenRoll;
using stafftest::StaffrollFixture;

// The frame on which the end cue's counter first reaches 3420: the first
// frame steps by 1, every later one by 2.
constexpr int kFlashFrame = 1711;
// The roll's timeline ends when its counter reaches 3780 (at 3781).
constexpr int kRollFrames = 1891;

float RollHeight(int rows) { return (static_cast<float>(rows) * 20.0f + 408.0f) / 0.375f; }

class StaffrollTimeline : public StaffrollFixture, public ::testing::WithParamInterface<int> {};

// Whatever the table holds, the roll runs its whole timeline: the lines
// travel the roll's height in 1890 steps of 2, the wallpaper flashes white
// when the cue passes 3420 and decide is awaited ten frames later.
TEST_P(StaffrollTimeline, TheRollRunsItsPeriodAndFlashesAt3420) {
  const int rows = GetParam();
  LoadTables(rows);
  OpenRoll* roll = Start();
  EXPECT_EQ(roll->RowCount(), rows);
  EXPECT_EQ(global_->bgmName[0], '\0');  // no sound manager: the music is only asked for
  Frames(kFlashFrame - 1);
  EXPECT_NE(fade_->targetColour, 0xFFFFFFFFu);
  Frames(1);
  EXPECT_EQ(fade_->targetColour, 0xFFFFFFFFu);
  EXPECT_EQ(fade_->fadeType, CPostSeq::kFadeOut);
  EXPECT_EQ(roll->RollStep(), CStaffroll::kStepRolling);
  Frames(10);
  EXPECT_EQ(roll->RollStep(), CStaffroll::kStepWaitDecide);
  EXPECT_EQ(roll->Guide()->GetKind(), CStaffroll::kGuideContinue);
  // The wallpaper is gone and the white fades away.
  auto* wallpaper = dynamic_cast<CUITex*>(FindUIChild(CStaffroll::kRollDesign, CStaffroll::kWallpaperNode));
  ASSERT_NE(wallpaper, nullptr);
  EXPECT_EQ(wallpaper->Drawable()->packet.colour[0], 0u);
  EXPECT_EQ(fade_->fadeType, CPostSeq::kFadeIn);

  Frames(kRollFrames - kFlashFrame - 10);
  const float end = roll->LineY();
  EXPECT_NEAR(end, CStaffroll::kStartY - RollHeight(rows) * 3781.0f / 3780.0f, 0.5f);
  Frames(5);
  EXPECT_EQ(roll->LineY(), end) << "the roll's timeline has stopped";
  EXPECT_EQ(roll->LinesShown() == 0, rows == 0);
}

INSTANTIATE_TEST_SUITE_P(Rows, StaffrollTimeline, ::testing::Values(40, 0));

TEST_F(StaffrollFixture, HoldingDecideRollsFastAndLettingGoRollsAtTheNormalSpeed) {
  LoadTables(40);
  OpenRoll* roll = Start();
  Frames(1, true);  // the first frame only opens the design
  Frames(3, true);
  EXPECT_TRUE(roll->Fast());
  EXPECT_EQ(roll->Speed(), CStaffroll::kFastSpeed);
  const float before = roll->LineY();
  Frames(1, true);
  EXPECT_NEAR(before - roll->LineY(), RollHeight(40) * 53.0f / 3780.0f, 0.01f);
  Frames(1);
  EXPECT_FALSE(roll->Fast());
  EXPECT_EQ(roll->Speed(), CStaffroll::kNormalSpeed);
  // Held throughout, the whole roll passes some 26 times faster.
  Frames(1, true);
  int frames = 0;
  while (roll->RollStep() == CStaffroll::kStepRolling && frames < 200) {
    Frames(1, true);
    ++frames;
  }
  EXPECT_LT(frames, 100);
  EXPECT_EQ(roll->RollStep(), CStaffroll::kStepWaitDecide);
}

TEST_F(StaffrollFixture, OnlyLinesBetweenTheLimitsTakeTextSlots) {
  LoadTables(100);
  OpenRoll* roll = Start();
  Frames(800);
  EXPECT_GE(roll->LinesShown(), 14);
  EXPECT_LE(roll->LinesShown(), CStaffroll::kLineSlots);
  const staffroll::VisibleRows rows = staffroll::VisibleStaffRows(roll->LineY(), 100);
  for (int32_t i = rows.first; i <= rows.last; ++i) {
    const float y = roll->LineY() + static_cast<float>(i) * staffroll::kLineGap;
    EXPECT_GT(y, -80.0f);
    EXPECT_LT(y, 720.0f);
  }
}

TEST_F(StaffrollFixture, DecideAfterTheRollFadesOutClosesAndMovesOn) {
  LoadTables(3);
  AddRoot();
  OpenRoll* roll = Start();
  Frames(200, true);
  Frames(20);
  ASSERT_EQ(roll->RollStep(), CStaffroll::kStepWaitDecide);
  PressDecide();
  EXPECT_EQ(roll->RollStep(), CStaffroll::kStepFadingOut);
  EXPECT_EQ(fade_->targetColour, 0xFF000000u);
  Frames(30);
  EXPECT_EQ(roll->RollStep(), CStaffroll::kStepClosing);
  Frames(2);
  EXPECT_TRUE(IsUIWindowClosed(CStaffroll::kControlDesign));
  // The root's stage 0 has no next stage of its own: the quest is over.
  EXPECT_EQ(Layer(2).requestedSceneId, CStaffroll::kStatsSceneId);
  EXPECT_EQ(Layer(2).requestInt, -1);
  EXPECT_EQ(Layer(3).requestedSceneId, kSceneEmpty);
  EXPECT_EQ(Layer(4).requestedSceneId, kSceneEmpty);
}

// The next hero scene by game mode, the root's next stage and its branch flag.
TEST_F(StaffrollFixture, TheNextSceneFollowsTheModeAndTheRootsNextStage) {
  LoadTables(1);
  CDoriZemra* root = AddRoot();
  struct Case {
    int mode;
    int32_t stage;
    bool branchFlagSet;
    int scene;
    int integer;
  };
  // Stage 1 goes on to 2; stage 4's next (5) is missing from the list of five.
  const Case cases[] = {
      {0, 1, false, 37, 0}, {0, -7, false, 46, -1}, {1, 1, false, 37, 0}, {3, 1, false, 37, 0},
      {4, -7, false, 37, 0}, {5, -7, false, 37, 0},  {0, 1, true, 46, -1},
  };
  OpenRoll* roll = Start();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << " stage " << c.stage << " flag " << c.branchFlagSet);
    global_->gameMode = c.mode;
    SelectStage(c.stage);
    root->stageRecord.routeFlag = 300;
    root->stageRecord.nextStageB = -1;
    global_->eventFlags->Set(300, c.branchFlagSet ? 1 : 0);
    Layer(2).SetNextSeq(0, 0, "");
    roll->RequestNextScene();
    EXPECT_EQ(Layer(2).requestedSceneId, c.scene);
    EXPECT_EQ(Layer(2).requestInt, c.integer);
  }
}

TEST_F(StaffrollFixture, WithoutTheHeroRootTheQuestEndsAndNothingIsRecorded) {
  LoadTables(1);
  OpenRoll* roll = Start();
  global_->gameMode = 1;
  const FlagSet flagsBefore = *global_->eventFlags;
  roll->RequestNextScene();
  EXPECT_EQ(Layer(2).requestedSceneId, CStaffroll::kStatsSceneId);
  EXPECT_TRUE(global_->eventFlags->Equals(flagsBefore));
  EXPECT_TRUE(global_->Progress().saveFlags.IsEmpty());
}

// The best-time mark: within the first limit, a run under a second counting as seven minutes.
TEST_F(StaffrollFixture, TheBestTimeMarkFollowsModeDifficultyAndTheFirstLimit) {
  LoadTables(1);
  CDoriZemra* root = AddRoot();
  OpenRoll* roll = Start();
  struct Case {
    int mode;
    bool hard;
    float totalMs;
    int flag;  // -1: none
  };
  const Case cases[] = {
      {1, false, 999.0f, 91},                              // under a second: 420,000 ms, exactly the limit
      {1, false, 1000.0f, 91},
      {1, false, static_cast<float>(kEvilLordLimit), 91},  // exactly the limit
      {1, false, kEvilLordLimit + 1.0f, -1},
      {1, true, 5000.0f, 92},
      {2, false, 5000.0f, 93},
      {2, true, 5000.0f, 94},
      {3, false, 5000.0f, 95},
      {3, true, 5000.0f, 96},
      {0, false, 5000.0f, -1},
      {4, false, 5000.0f, -1},
  };
  SelectStage(58);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << " hard " << c.hard << " ms " << c.totalMs);
    global_->eventFlags->Clear();
    global_->gameMode = c.mode;
    global_->Progress().hard_mode = c.hard ? 1 : 0;
    root->QuestTimer().total = c.totalMs;
    roll->RecordBestTime();
    for (int flag = 91; flag <= 96; ++flag) EXPECT_EQ(global_->eventFlags->Test(flag), flag == c.flag) << flag;
  }
}

// A clear counts the stage's place among the stages reached, never fewer than
// before; the stage list's largest number keeps the largest count.
TEST_F(StaffrollFixture, AClearCountsTheStagesPlaceAndTheLargestNumberKeepsTheLargest) {
  LoadTables(1);
  CDoriZemra* root = AddRoot();
  OpenRoll* roll = Start();
  global_->gameMode = 0;
  struct Case {
    int32_t number;
    int32_t reachedBefore;
    int32_t reached;
  };
  const Case cases[] = {{6, 3, 7}, {1, 3, 3}, {INT32_MAX, 3, INT32_MAX}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.number);
    SelectStage(2);
    root->stageRecord.number = c.number;
    root->stagesReached = c.reachedBefore;
    roll->RecordDoriClear();
    EXPECT_EQ(root->stagesReached, c.reached);
  }
}

TEST_F(StaffrollFixture, TheQuestsFlagsCarryOnlyToStrictlyLaterStages) {
  LoadTables(1);
  CDoriZemra* root = AddRoot();
  OpenRoll* roll = Start();
  global_->gameMode = 0;
  SelectStage(2);  // order value 2, as stage 3's
  root->stageRecord.number = 6;
  root->stagesReached = 3;
  global_->eventFlags->Set(5, 1);    // a stage flag: stored in the stage's record only
  global_->eventFlags->Set(150, 1);  // a quest-wide flag: carried nowhere
  global_->eventFlags->Set(200, 1);
  global_->eventFlags->Set(711, 1);
  roll->RecordDoriClear();
  SaveData& save = global_->Progress();
  for (int k = 0; k < 5; ++k) {
    const bool later = kStageOrder[k] > 2;
    EXPECT_EQ(save.stages[k].eventFlags.Test(200), later) << k;
    EXPECT_EQ(save.stages[k].eventFlags.Test(711), later) << k;
    EXPECT_FALSE(save.stages[k].eventFlags.Test(150)) << k;
  }
  EXPECT_TRUE(save.saveFlags.Test(200));
  EXPECT_TRUE(save.saveFlags.Test(711));
  EXPECT_FALSE(save.saveFlags.Test(150));
  EXPECT_TRUE(save.stages[2].eventFlags.Test(5));
  EXPECT_EQ(root->stagesReached, 7);

  // Outside the hero quest nothing is carried.
  save.Zero();
  global_->gameMode = 2;
  roll->RecordDoriClear();
  EXPECT_FALSE(save.stages[4].eventFlags.Test(200));
  EXPECT_FALSE(save.saveFlags.Test(200));
}

TEST_F(StaffrollFixture, CompletionMarksCountTheStagesItemAndSpecialEvents) {
  LoadTables(1);
  CDoriZemra* root = AddRoot();
  OpenRoll* roll = Start();
  // Items 0 to 3: a head piece, a ride (no event kind), a left hand, a special event.
  hgtools::ItemTableWriter items(4);
  items.Set(0, "cap", 2);
  items.Set(1, "pony", 7);
  items.Set(2, "shield", 6);
  items.Set(3, "secret", 8);
  CCscvTable table;
  table.Storage().Assign(hgtools::ContainerWriter().Add("Item", "", items.Bytes()).Bytes());
  ASSERT_TRUE(table.LoadChecked("Item.dat", sizeof(DoriItemRow), "tagCscvItemTable"));
  root->State().itemTable = &table;
  SelectStage(1);
  StageRecord& record = global_->Progress().stages[1];
  struct Case {
    std::vector<int> questFlags;
    std::vector<int> recordFlags;  // already in the record
    std::vector<int> globalFlags;  // merged in by the record update
    uint8_t items;
    uint8_t specials;
  };
  const Case cases[] = {
      {{}, {200, 202}, {}, 0, 0},             // no events happened: 0 whatever the flags hold
      {{201}, {201}, {}, 0, 0},               // a ride is no item event
      {{200, 202}, {200}, {}, 1, 0},          // one of two items done
      {{200, 202}, {200}, {202}, 3, 0},       // the other comes from the flags held in Global
      {{203}, {}, {}, 0, 1},                  // a special event not done
      {{200, 203}, {200, 203}, {}, 3, 3},
  };
  for (const Case& c : cases) {
    record = StageRecord{};
    root->stageItems.Clear();
    global_->stageFlags.Clear();
    for (int flag : c.questFlags) root->stageItems.Set(flag, 1);
    for (int flag : c.recordFlags) record.moreFlags.Set(flag, 1);
    for (int flag : c.globalFlags) global_->stageFlags.Set(flag, 1);
    roll->UpdateStageRecord();
    EXPECT_EQ(record.itemCompletion, c.items);
    EXPECT_EQ(record.specialCompletion, c.specials);
  }
  root->State().itemTable = nullptr;
}

TEST(StaffLines, LinesArePlainTextCutToTheirField) {
  hgtools::StaffrollWriter writer;
  writer.Add("100% sure: %s%n%d").Add("").AddUnterminated('w');
  CCscvTable table;
  table.Storage().Assign(hgtools::ContainerWriter().Add("S01_Staffroll", "", writer.Bytes()).Bytes());
  ASSERT_EQ(staffroll::LoadStaffTable(table), 3);
  char line[tagStaffroll::kLineSize];
  EXPECT_STREQ(staffroll::CopyStaffLine(&table, 0, line), "100% sure: %s%n%d");
  EXPECT_STREQ(staffroll::CopyStaffLine(&table, 1, line), "");
  EXPECT_EQ(std::string(staffroll::CopyStaffLine(&table, 2, line)), std::string(199, 'w'));
  EXPECT_STREQ(staffroll::CopyStaffLine(&table, 3, line), "");
  EXPECT_STREQ(staffroll::CopyStaffLine(&table, -1, line), "");
  EXPECT_STREQ(staffroll::CopyStaffLine(nullptr, 0, line), "");
}

TEST(StaffLines, AStaffTableOfAnotherRecordSizeRollsNothing) {
  hgtools::TableWriter writer(200);
  writer.Add(std::vector<uint8_t>(200, 'x'));
  CCscvTable table;
  table.Storage().Assign(hgtools::ContainerWriter().Add("S01_Staffroll", "", writer.Bytes()).Bytes());
  hgtools::LogCapture log;
  EXPECT_EQ(staffroll::LoadStaffTable(table), 0);
  ASSERT_EQ(log.Count(), 1u);
  EXPECT_NE(log.Lines()[0].find("tagStaffroll"), std::string::npos);
}

TEST(StaffLines, AHeldRollMovesNothing) {
  EXPECT_EQ(staffroll::RollDelta(40, 3780, 0), 0.0f);
  EXPECT_EQ(staffroll::RollDelta(40, 0, 2), 0.0f);
  EXPECT_NEAR(staffroll::RollDelta(0, 3780, 2), 408.0f / 0.375f * 2.0f / 3780.0f, 1e-4f);
}

TEST(StaffLines, VisibleRowsLieStrictlyBetweenTheLimits) {
  const float gap = staffroll::kLineGap;
  struct Case {
    float y;
    int32_t rows;
    int32_t first;
    int32_t last;
  };
  const Case cases[] = {
      {746.6667f, 40, 0, -1},          // all below the screen
      {719.0f, 40, 0, 0},              // the first just inside the bottom
      {720.0f, 40, 0, -1},             // on the bottom limit: not shown
      {-80.0f, 40, 1, 14},             // on the top limit: row 0 not shown
      {-80.0f - gap * 39.5f, 40, 0, -1},
      {0.0f, 3, 0, 2},
      {0.0f, 0, 0, -1},
      {1e30f, 40, 0, -1},
      {-1e30f, 40, 0, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "y " << c.y << " rows " << c.rows);
    const staffroll::VisibleRows rows = staffroll::VisibleStaffRows(c.y, c.rows);
    EXPECT_EQ(rows.first, c.first);
    EXPECT_EQ(rows.last, c.last);
  }
}

}  // namespace
