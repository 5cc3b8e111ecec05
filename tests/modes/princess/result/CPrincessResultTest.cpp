// The princess stage result in the running game on the sample data: the counting display step by step, decide showing everything then leaving for the post-stage event, the texts in its window, the picture's hop, the music and the achievements.
#include "modes/princess/result/CPrincessResult.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "modes/princess/PrincessSceneClasses.h"
#include "runtime/scene/SceneFactory.h"
#include "modes/princess/root/CPrincessZemra.h"
#include "modes/princess/root/PrincessServices.h"
#include "modes/princess/sets/CPrincessEffectSet.h"
#include "modes/princess/ui/PrincessWindowNodes.h"
#include "runtime/Global.h"
#include "runtime/save/PrincessSaveRecord.h"
#include "runtime/save/SaveData.h"
#include "runtime/services/Achievements.h"
#include "runtime/ui/design/CBaseUI.h"
#include "runtime/ui/design/CUIFont.h"
#include "runtime/ui/design/UIByName.h"
#include "tests/modes/princess/result/PrincessResultCases.h"
#include "tests/support/InGameFixture.h"

namespace {

// The list outlives a single test because it is a function-local static, so SetUp empties it and
// the achievement test empties it again for each case.
std::vector<int>& Unlocked() {
  static std::vector<int> ids;
  return ids;
}
// SetAchievementUnlocker is handed a plain function, which cannot carry fixture state, so the ids
// go through Unlocked() and Has reads them back.
int RecordUnlock(int id) {
  Unlocked().push_back(id);
  return 0;
}

// Tests seat a root on layer 1 and open the result scene on layer 2, then drive it either directly
// through Step or with whole game frames and real key presses.
class PrincessResultTest : public hgtest::InGameFixture {
 protected:
  void SetUp() override {
    Unlocked().clear();
    InGameFixture::SetUp();
    // A fatal assertion in the base SetUp only returns from that function, so without this check
    // the lines below would work on a game that never started.
    if (HasFatalFailure()) return;
    SetAchievementUnlocker(&RecordUnlock);
    // The scene it leads on to stays unbound, so that its request stays in view.
    RegisterSceneClass<CPrincessResult>(CPrincessResult::kSceneId);
    UnregisterSceneClass(CPrincessResult::kPostEventSceneId);
    // All four layers go to scene 1 first, and the frames that follow let them take up the
    // request. A test can then read a later requestedSceneId as the result scene's own doing.
    for (int layer = 1; layer <= 4; ++layer) Layer(layer).SetNextSeq(0, 1, "");
    game_->Frames(2);
    // Graded only by the thresholds: no class limit is ever reached.
    stage_ = princessresulttest::GradedStage();
    // Losses are never negative, and the results used here bring at most 2500 points and 420 gold,
    // far short of a million.
    stage_.knightsLostLimit = -1;
    stage_.scoreLimit = 1000000;
    stage_.goldLimit = 1000000;
    *GetPrincessSave() = princessresulttest::StartedSave(100, 300);
  }
  // The unlocker and the scene registrations outlast the fixture, so both are put back for the
  // tests that follow.
  void TearDown() override {
    SetAchievementUnlocker(nullptr);
    RegisterPrincessSceneClasses();
    InGameFixture::TearDown();
  }

  // A root past its start-up on layer 1 (the layers delete it) on the test's stage.
  CPrincessZemra& SeatRoot(uint32_t stageNumber, const PrincessBattleResult& result) {
    CSeqManager& layer = Layer(1);
    // The root is put in place by hand instead of through SetNextSeq, so the old scene has to be
    // deleted here and currentSceneId set to match below.
    delete layer.scene;
    auto* root = new CPrincessZemra();
    root->startUpStep = CPrincessZemra::kRunning;
    layer.scene = root;
    layer.currentSceneId = CPrincessZemra::kSceneId;
    // The root points at the fixture's own stage_ and holds no copy, so stage_ must stay alive as
    // long as the root is in use.
    root->currentStage = &stage_;
    root->currentStageNumber = stageNumber;
    root->result = result;
    return *root;
  }
  // The root is seated before the scene is requested, because it is the only carrier of the stage
  // and the battle's outcome. Returns null if the scene has not appeared by the time RunUntil
  // gives up, so callers assert on it. The layer keeps ownership.
  CPrincessResult* Open(uint32_t stageNumber, const PrincessBattleResult& result) {
    SeatRoot(stageNumber, result);
    Layer(2).SetNextSeq(0, CPrincessResult::kSceneId, "");
    CPrincessResult* scene = nullptr;
    RunUntil([&] { return (scene = SceneOn<CPrincessResult>(2)) != nullptr; });
    return scene;
  }
  // A missing node, or one that is not a CUIFont, gives a marker instead of an empty string;
  // otherwise the tests that expect "" would pass on a misspelt name.
  static std::string Text(const char* design, const char* node) {
    auto* font = dynamic_cast<CUIFont*>(FindUIChild(design, node));
    return font != nullptr ? font->Text() : std::string("(no node)");
  }
  static std::string WindowText(const char* node) { return Text(CPrincessResult::kWindowDesign, node); }
  static bool Has(int id) { return std::find(Unlocked().begin(), Unlocked().end(), id) != Unlocked().end(); }

  PRINCESS_MAPSETTING stage_{};
};

// 100 s, 6 knights lost, 2500 points: grade 3 each, class 3; 420 gold carried
// buys 4 knights at 50 (the sample's four at once), 220 left.
constexpr PrincessBattleResult kWon{.goalReached = 1, .gold = 420, .score = 2500, .playFrames = 6000, .knightsLost = 6};

TEST_F(PrincessResultTest, InitKeepsTheRecordsAndSupplyAndTheDisplayCountsUpInOrder) {
  CPrincessResult* result = Open(2, kWon);
  ASSERT_NE(result, nullptr);
  const PrincessSaveRecord& save = *GetPrincessSave();
  EXPECT_EQ(result->Outcome().rank, 3);
  EXPECT_EQ(save.bestClass[2], 3);
  EXPECT_EQ(save.bestTime[2], 6000u);
  EXPECT_EQ(save.bestScore[2], 2500);
  EXPECT_EQ(save.fewestLost[2], 6);
  EXPECT_EQ(result->Outcome().hiring.paid, 4);
  // 100 in supply, less 6 lost, plus 4 hired.
  EXPECT_EQ(save.knightSupply, 98);
  EXPECT_EQ(save.gold, 300) << "the gold waits for the player to leave";
  EXPECT_FALSE(save.TestFlag(50 + 2));
  EXPECT_STREQ(Global::Existing()->bgmName, CPrincessResult::kMusic);

  // Driven frame by frame from here, the keys left alone.
  uint8_t last = result->DisplayState();
  std::vector<uint8_t> states = {last};
  // The frame limit turns a stalled display into a failed comparison below instead of an endless
  // loop.
  for (int frame = 0; frame < 2000 && result->DisplayState() < CPrincessResult::kAllShown; ++frame) {
    result->Step(false);
    // Each state is noted once, on the step that enters it, so a state that is skipped or
    // revisited breaks the comparison with the full order.
    if (result->DisplayState() != last) states.push_back(last = result->DisplayState());
    EXPECT_EQ(result->ShownState(), result->DisplayState()) << "the shown state keeps up";
  }
  const std::vector<uint8_t> order = {0, 1, 2, 3, 4, 5, 6, 7, 8};
  EXPECT_EQ(states, order);
  EXPECT_EQ(result->ShownTime(), 6000u);
  EXPECT_EQ(result->ShownScore(), 250000u) << "the score shows a hundred times its points";
  EXPECT_EQ(result->ShownKnights(), 4);
  EXPECT_EQ(result->ShownGold(), 220);
  // 6000 frames at 60 a second are 100 seconds, or 1:40. The literal is split because a hex escape
  // swallows every hex digit after it, and the digits of "40" would be read as part of it.
  EXPECT_EQ(WindowText("StageTime"), "01\x81\x66" "40\x81\x66" "00");
  // The best values shown are those from before this battle: the save already holds 6000 and 2500
  // by now, yet the window still has no time and a score of 0.
  EXPECT_EQ(WindowText("BestTime"), "\x81\x7C\x81\x7C\x81\x66\x81\x7C\x81\x7C\x81\x66\x81\x7C\x81\x7C");
  EXPECT_EQ(WindowText("StageScore"), "  250000");
  EXPECT_EQ(WindowText("BestScore"), "       0");
  EXPECT_EQ(WindowText("NewTime"), "New record!");
  EXPECT_EQ(WindowText("NewScore"), "New record!");
  EXPECT_EQ(WindowText("RankCap"), "Rank");
  EXPECT_EQ(WindowText("Rank"), "Queen");
  EXPECT_EQ(WindowText("SpentGold"), "50G x 4 knights 200G");
  EXPECT_EQ(WindowText("LeftGold"), "220G");
  game_->Frame();
  EXPECT_EQ(Text(CPrincessResult::kBackdropDesign, "Gold"), "220");
}

TEST_F(PrincessResultTest, TheFirstDecideShowsEverythingAndTheSecondLeavesForThePostStageEvent) {
  PrincessSaveRecord& save = *GetPrincessSave();
  // Set before Open, since the comparison with the records is made as the scene starts.
  save.bestTime[2] = 6000;  // an equal time and score: no record, no "new"
  save.bestScore[2] = 2500;
  CPrincessResult* result = Open(2, kWon);
  ASSERT_NE(result, nullptr);
  result->Step(false);
  result->Step(true);
  EXPECT_EQ(result->DisplayState(), CPrincessResult::kAllShown);
  EXPECT_EQ(result->ShownState(), CPrincessResult::kAllShown);
  EXPECT_EQ(WindowText("StageTime"), "01\x81\x66" "40\x81\x66" "00");
  EXPECT_EQ(WindowText("StageScore"), "  250000");
  EXPECT_EQ(WindowText("NewTime"), "") << "an equal time is no record";
  EXPECT_EQ(WindowText("NewScore"), "") << "an equal score is no record";
  EXPECT_EQ(WindowText("LeftGold"), "220G");
  EXPECT_EQ(save.gold, 300);
  // A step without a press must change nothing, which shows that leaving takes a new decide and
  // not merely more time.
  result->Step(false);
  EXPECT_EQ(Layer(2).requestedSceneId, 0) << "waits for a second press";
  result->Step(true);
  EXPECT_EQ(result->DisplayState(), CPrincessResult::kLeft);
  // The saved gold is replaced, not added to: 420 carried less 200 for knights gives 220, whatever
  // the 300 was.
  EXPECT_EQ(save.gold, 220);
  EXPECT_TRUE(save.TestFlag(50 + 2));
  EXPECT_EQ(Layer(2).requestedSceneId, CPrincessResult::kPostEventSceneId);
  EXPECT_EQ(Layer(3).requestedSceneId, 1);
  EXPECT_EQ(Layer(4).requestedSceneId, 1);
  EXPECT_EQ(result->WindowRoot(), nullptr) << "the window is closed on leaving";
}

TEST_F(PrincessResultTest, DecideByKeyDuringAWaitShowsAllAndTheNextPressLeaves) {
  CPrincessResult* result = Open(0, kWon);
  ASSERT_NE(result, nullptr);
  PressDecide();
  EXPECT_EQ(result->DisplayState(), CPrincessResult::kAllShown);
  PressDecide();
  // Either sign counts, as the request may still be pending or already taken up when the condition
  // is checked.
  EXPECT_TRUE(RunUntil([&] { return Layer(2).currentSceneId == CPrincessResult::kPostEventSceneId ||
                                    Layer(2).requestedSceneId == CPrincessResult::kPostEventSceneId; }));
  EXPECT_TRUE(GetPrincessSave()->TestFlag(50));
}

TEST_F(PrincessResultTest, AMissedGoalShowsDashesAndZeroAndStillHires) {
  const PrincessBattleResult missed{.goalReached = 0, .gold = 0, .score = 1200, .playFrames = 4000, .knightsLost = 4};
  // Must come before Open, which does the hiring: 10 less 4 lost leaves 6, and 34 free knights
  // bring it to 40 although there is no gold.
  GetPrincessSave()->knightSupply = 10;
  CPrincessResult* result = Open(1, missed);
  ASSERT_NE(result, nullptr);
  for (int frame = 0; frame < 2000 && result->DisplayState() < CPrincessResult::kAllShown; ++frame) result->Step(false);
  EXPECT_EQ(WindowText("StageTime"), "\x81\x7C\x81\x7C\x81\x66\x81\x7C\x81\x7C\x81\x66\x81\x7C\x81\x7C");
  EXPECT_EQ(WindowText("StageScore"), "       0");
  EXPECT_EQ(WindowText("NewTime"), "") << "no time is no record";
  EXPECT_EQ(result->Outcome().hiring.free, 34) << "topped up to the sample's fewest of 40";
  EXPECT_EQ(GetPrincessSave()->knightSupply, 40);
}

TEST_F(PrincessResultTest, ThePictureHopsAndTheFifthAndLastStagesUnlockTheirAchievements) {
  struct Case {
    uint32_t stage;
    // Stage numbers count from 0, so the fifth stage is 4.
    int achievement;
  } cases[] = {{4, 23}, {29, 24}};
  for (const Case& c : cases) {
    Unlocked().clear();
    PrincessBattleResult missed = kWon;
    missed.goalReached = 0;
    CPrincessResult* result = Open(c.stage, missed);
    ASSERT_NE(result, nullptr) << c.stage;
    EXPECT_TRUE(Has(c.achievement)) << "stage " << c.stage << ", goal or not";
    const PrincessEffect* picture = result->Picture();
    ASSERT_NE(picture, nullptr);
    // Up from the ground, then resting on it.
    float highest = 0.0f;
    bool rested = false;
    for (int frame = 0; frame < 80; ++frame) {
      game_->Frame();
      // Heights above the ground are negative, so the smallest value is the top of the hop.
      highest = std::min(highest, picture->height);
      rested = rested || picture->life > 0;
    }
    EXPECT_LT(highest, -50.0f);
    EXPECT_TRUE(rested);
    EXPECT_FLOAT_EQ(picture->y, kPrincessHopGround + picture->height);
    // Sends the result scene away before the next case; otherwise Open could find the old one
    // still on layer 2 and return it.
    Layer(2).SetNextSeq(0, 1, "");
    game_->Frames(2);
  }
}

}  // namespace
