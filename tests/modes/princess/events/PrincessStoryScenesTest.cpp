// Tests of the princess story scenes: the pre-stage event marks the stage visited and plays its label (or none) before the battle, the post-stage event plays its label only after a won stage and routes the autosave to the ending or the stage select, and the ending leads to the total result and counts a clear as it goes.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "modes/princess/battle/CPrincessBattle.h"
#include "modes/princess/control/CPrincessCtrlSet.h"
#include "modes/princess/events/CPrincessEnding.h"
#include "modes/princess/events/CPrincessPostEvent.h"
#include "modes/princess/events/CPrincessPreEvent.h"
#include "modes/princess/events/PrincessEventLabels.h"
#include "modes/princess/root/PrincessServices.h"
#include "runtime/save/PrincessSaveRecord.h"
#include "tests/modes/princess/events/PrincessStoryFixture.h"
#include "tools/writers/LogCapture.h"

namespace {

using princessstorytest::StoryStage;

constexpr int kPreFlag = 21;
constexpr int kPostFlag = 22;
constexpr int kEndingFlag = 23;

class PrincessStoryScenesTest : public princessstorytest::PrincessStoryFixture {
 protected:
  // "Pre" and "Post" each set their flag and hold for a few frames; so does "Ending".
  static hgtools::UnrealTimeTableWriter StoryScript(bool withEnding = true) {
    hgtools::UnrealTimeTableWriter script;
    FlagLabel(script, "Pre", kPreFlag, 4);
    FlagLabel(script, "Post", kPostFlag, 4);
    if (withEnding) FlagLabel(script, CPrincessEnding::kLabel, kEndingFlag, 4);
    return script;
  }
  // The root on these stages with stage n current.
  CPrincessZemra* SeatOnStage(std::initializer_list<StoryStage> stages, int n, int sceneId) {
    CPrincessZemra* root = Seat(Stages(stages), StoryScript(), sceneId);
    root->currentStage = root->StageRow(n);
    root->currentStageNumber = static_cast<uint32_t>(n);
    ClearRequests();
    return root;
  }
};

TEST_F(PrincessStoryScenesTest, ThePreEventPlaysTheStagesLabelThenAsksForTheBattle) {
  struct Case {
    const char* label;
    int stage;
    bool plays;
  };
  for (const Case& c : {Case{"Pre", 1, true}, Case{"", 1, false}, Case{"Unknown", 0, false}}) {
    SCOPED_TRACE(c.label);
    SeatOnStage({{c.label, ""}, {c.label, ""}}, c.stage, CPrincessPreEvent::kSceneId);
    CPrincessPreEvent scene;
    scene.Init(0, "");
    EXPECT_TRUE(TestPrincessFlag(CPrincessPreEvent::kVisitedFlagBase + c.stage)) << "the stage is visited";
    const int frames = RunUntilAsked(scene, 60);
    EXPECT_EQ(TestPrincessFlag(kPreFlag), c.plays);
    // An empty or unknown label leaves on the first idle frame.
    EXPECT_EQ(frames == 1, !c.plays) << frames << " frames";
    ExpectLeftFor(CPrincessBattle::kSceneId);
    SetPrincessFlag(kPreFlag, false);
    SetPrincessFlag(CPrincessPreEvent::kVisitedFlagBase + c.stage, false);
  }
}

TEST_F(PrincessStoryScenesTest, AStageBeyondTheFlagsIsNeverMarkedAndNoFlagIsTouched) {
  CPrincessZemra* root = SeatOnStage({{"", ""}}, 0, CPrincessPreEvent::kSceneId);
  root->currentStageNumber = 200;  // flag 300 lies past the 256
  const PrincessSaveRecord before = *GetPrincessSave();
  CPrincessPreEvent scene;
  scene.Init(0, "");
  for (int i = 0; i < PrincessSaveRecord::kFlags / 8; ++i) EXPECT_EQ(GetPrincessSave()->eventFlags[i], before.eventFlags[i]);
}

TEST_F(PrincessStoryScenesTest, WithoutAStageSettingThePreEventStartsNoBattleAndGoesBackToTheStageSelect) {
  CPrincessZemra* root = SeatOnStage({{"Pre", ""}}, 0, CPrincessPreEvent::kSceneId);
  root->currentStage = nullptr;
  CPrincessPreEvent scene;
  scene.Init(0, "");
  RunUntilAsked(scene, 60);
  EXPECT_FALSE(TestPrincessFlag(kPreFlag)) << "no stage, no label";
  ExpectLeftFor(CPrincessPreEvent::kStageSelectSceneId);
}

TEST_F(PrincessStoryScenesTest, ThePostEventPlaysOnlyAfterTheGoalAndRoutesTheAutosave) {
  struct Case {
    bool goal;
    int stage;
    bool plays;
    int next;
  };
  const Case cases[] = {
      {true, 29, true, CPrincessPostEvent::kEndingSceneId},
      {false, 29, false, CPrincessPostEvent::kStageSelectSceneId},
      {true, 28, true, CPrincessPostEvent::kStageSelectSceneId},
      {false, 0, false, CPrincessPostEvent::kStageSelectSceneId},
  };
  std::initializer_list<StoryStage> stages = {{"", "Post"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "goal " << c.goal << " stage " << c.stage);
    CPrincessZemra* root = SeatOnStage(stages, 0, CPrincessPostEvent::kSceneId);
    root->currentStageNumber = static_cast<uint32_t>(c.stage);
    root->result.goalReached = c.goal ? 1 : 0;
    CPrincessPostEvent scene;
    scene.Init(0, "");
    RunUntilAsked(scene, 60);
    EXPECT_EQ(TestPrincessFlag(kPostFlag), c.plays);
    EXPECT_EQ(Layer(2).requestedSceneId, CPrincessPostEvent::kAutoSaveSceneId);
    EXPECT_EQ(Layer(2).requestInt, (1 << 29) | (c.next << 14));
    EXPECT_EQ(Layer(3).requestedSceneId, princessstorytest::kSceneEmpty);
    EXPECT_EQ(Layer(4).requestedSceneId, princessstorytest::kSceneEmpty);
    SetPrincessFlag(kPostFlag, false);
  }
}

TEST_F(PrincessStoryScenesTest, TheEndingLeadsToTheTotalResultOnceAndCountsAClearAsItGoes) {
  struct Case {
    bool script;
    int32_t clearsBefore;
    int32_t clearsAfter;
  };
  for (const Case& c : {Case{true, 0, 1}, Case{false, 4, 5}, Case{true, INT32_MAX, INT32_MAX}}) {
    SCOPED_TRACE(testing::Message() << "script " << c.script << " clears " << c.clearsBefore);
    Seat(Stages({{}}), StoryScript(c.script), CPrincessEnding::kSceneId);
    ClearRequests();
    Save().princessClearCnt = c.clearsBefore;
    CPrincessEnding scene;
    scene.Init(0, "");
    RunUntilAsked(scene, 60);
    EXPECT_EQ(TestPrincessFlag(kEndingFlag), c.script);
    ExpectLeftFor(CPrincessEnding::kTotalResultSceneId);
    EXPECT_EQ(scene.Requests(), 1);
    ClearRequests();
    for (int frame = 0; frame < 3; ++frame) hgtest::SceneFrame(scene);
    EXPECT_EQ(Layer(2).requestedSceneId, 0) << "once";
    EXPECT_EQ(Save().princessClearCnt, c.clearsBefore) << "counted as it goes, not before";
    StopFade();
    scene.Exit();
    EXPECT_EQ(Save().princessClearCnt, c.clearsAfter);
    EXPECT_FALSE(CPostSeq::FadeRunning()) << "no fade-out of its own";
    SetPrincessFlag(kEndingFlag, false);
  }
}

// The root's scripts outlive the scenes: one that left with a label still
// running (a battle at its time-up, a scene replaced) must not keep the
// story's label from starting.
TEST_F(PrincessStoryScenesTest, ALabelLeftRunningByTheSceneBeforeDoesNotHoldTheStorysLabelBack) {
  hgtools::UnrealTimeTableWriter script = StoryScript();
  FlagLabel(script, "Left", 24, 1000);
  CPrincessZemra* root = Seat(Stages({{}}), script, CPrincessEnding::kSceneId);
  ClearRequests();
  ASSERT_TRUE(root->commonScript->StartLabel("Left"));
  CPrincessEnding scene;
  scene.Init(0, "");
  EXPECT_LT(RunUntilAsked(scene, 60), 60);
  EXPECT_TRUE(TestPrincessFlag(kEndingFlag)) << "the ending's own label ran";
  EXPECT_FALSE(TestPrincessFlag(24)) << "not the one left behind";
  ExpectLeftFor(CPrincessEnding::kTotalResultSceneId);
}

TEST_F(PrincessStoryScenesTest, ALabelFieldWithoutAnEndNamesNoScript) {
  PRINCESS_MAPSETTING row{};
  EXPECT_EQ(PreEventLabel(nullptr), nullptr);
  EXPECT_EQ(PreEventLabel(&row), nullptr) << "empty";
  std::memset(row.preEventLabel, 'p', sizeof row.preEventLabel);
  EXPECT_EQ(PreEventLabel(&row), nullptr) << "no end within the field";
  std::snprintf(row.postEventLabel, sizeof row.postEventLabel, "Post");
  EXPECT_STREQ(PostEventLabel(&row), "Post");
}

// What the pre-event asks of the files: the stage's dictionary by its number
// + 1, and the picture of the save's variant (none for a variant beyond 2).
// The test has neither file, so each read shows in the log.
TEST_F(PrincessStoryScenesTest, ThePreEventLoadsTheStagesDictionaryAndThePictureOfTheVariant) {
  struct Case {
    int stage;
    uint8_t variant;
    bool setting;
    const char* dictionary;  // null: none read
    const char* picture;
  };
  const Case cases[] = {
      {1, 0, true, "cscv_eng_s002.dct", "oujoTex/noline_oujo.bmp"},
      {0, 1, true, "cscv_eng_s001.dct", "oujoTex/noline_oujo2.bmp"},
      {1, 2, true, "cscv_eng_s002.dct", "oujoTex/noline_oujo3.bmp"},
      {0, 3, true, "cscv_eng_s001.dct", nullptr},
      {0, 0, false, nullptr, "oujoTex/noline_oujo.bmp"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "stage " << c.stage << " variant " << int{c.variant});
    CPrincessZemra* root = SeatOnStage({{"", ""}, {"", ""}}, c.stage, CPrincessPreEvent::kSceneId);
    if (!c.setting) root->currentStage = nullptr;
    GetPrincessSave()->progress = c.variant;
    hgtools::LogCapture log;
    CPrincessPreEvent scene;
    scene.Init(0, "");
    const std::vector<std::string> lines = log.Lines();
    const auto names = [&](const char* text) {
      return std::count_if(lines.begin(), lines.end(),
                           [&](const std::string& line) { return line.find(text) != std::string::npos; });
    };
    EXPECT_EQ(names(".dct"), c.dictionary != nullptr ? 1 : 0);
    if (c.dictionary != nullptr) {
      EXPECT_EQ(names(c.dictionary), 1);
    }
    EXPECT_EQ(names("noline_oujo") > 0, c.picture != nullptr);
    if (c.picture != nullptr) {
      EXPECT_GT(names(c.picture), 0);
    }
  }
}

}  // namespace
