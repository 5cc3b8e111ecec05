// Tests of the stage end: the clear mark and special-stage bits, the steps past the autosave and the stats, and where each request leads.
#include "modes/dori/result/CDoriStats.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "compat/steam/SteamApi.h"
#include "runtime/save/SaveData.h"
#include "runtime/scene/SceneFactory.h"
#include "runtime/scene/SceneRequests.h"
#include "tests/modes/dori/result/ResultFixture.h"
#include "tests/modes/dori/root/QuestStatsFake.h"
#include "tests/support/ScratchSteamRoot.h"

namespace {


// Each case seats a root, starts a stage end with Init and a request code, steps it frame by
// frame, and then reads the scene request left on a layer, the save data or the recorded
// achievements. The stage end and the cases meet only in shared state: the scene layers, the
// progress data and the list of unlocked ids. Seat has to come before Init wherever a root is
// wanted. A layer request stays pending until the scene manager's Update, so the cases either read
// it before that call or make the call to see which scene a layer then holds.
class CDoriStatsTest : public resulttest::ResultFixture {
 protected:
  CDoriStatsTest() {
    for (int layer : {2, 3, 4}) Layer(layer).SetNextSeq(0, kSceneEmpty, "");
    global_->seqManager->Update();
  }

  struct Run {
    bool messageShown = false;
    int frames = 0;
  };
  // Steps the scene until it has asked for the next scene; the autosave
  // leaves layer 3 the frame after it came.
  Run RunToTheEnd(CDoriStats& stats) {
    Run run;
    // The cap ends the loop even if the stage end never leaves. The frame that breaks out is not
    // counted, so frames is the number of steps before the leaving one.
    for (; run.frames < 1000; ++run.frames) {
      StopFade();
      // Read before Update, so the loop still runs one Update with Leaving already true. It then
      // breaks ahead of the manager's Update, which would carry out the request and clear the
      // fields the cases read.
      const bool leaving = stats.Leaving();
      stats.Update();
      if (leaving) break;
      global_->seqManager->Update();
      if (scenes::LayerHolds(3, CDoriStats::kAutoSaveSceneId)) Layer(3).SetNextSeq(0, kSceneEmpty, "");
      run.messageShown |= scenes::LayerHolds(4, CDoriStats::kMessageBoxSceneId);
    }
    return run;
  }
  bool Unlocked(int id) {
    // The qualified name is needed, because this method hides the namespace's list of the same
    // name.
    const auto& ids = resulttest::Unlocked();
    return std::find(ids.begin(), ids.end(), id) != ids.end();
  }
  // The stand-in on this test's own folder, so that no test running beside
  // it holds the account and turns it logged off.
  void StartSteam(bool loggedOn) {
    // A fatal assertion returns from this helper only, so callers must check HasFatalFailure
    // before they go on.
    ASSERT_FALSE(steamRoot_.Root().empty());
    compat::steam::SteamOptions options;
    options.loggedOn = loggedOn;
    options.storageRoot = steamRoot_.Root().string();
    compat::steam::UseSteamOptions(options);
    ASSERT_TRUE(compat::steam::SteamAPI_Init());
  }

  hgtest::ScratchSteamRoot steamRoot_;
};

TEST_F(CDoriStatsTest, ASecondClearLeadsToTheCaravanAsARepeat) {
  // The caravan value is 1, with 0x10000 added when the mark of the difficulty being played was
  // already set. The third row clears hard with only the normal mark set, so it still counts as a
  // first clear.
  struct Case {
    bool hard;
    int16_t normalMark, hardMark;
    int32_t caravan;
  } cases[] = {{false, 0, 0, 1}, {false, -1, 0, 0x10001}, {true, -1, 0, 1}, {true, 0, -1, 0x10001}};
  for (const Case& c : cases) {
    // Init writes the clear marks, so each row needs a fresh save.
    Save() = SaveData{};
    Save().hard_mode = c.hard ? 1 : 0;
    Save().stages[0].normalClear = c.normalMark;
    Save().stages[0].hardClear = c.hardMark;
    Seat(Stages(), 0, 1, 0, 95000.0f);
    CDoriStats stats;
    stats.Init(CDoriStats::kCaravan, "");
    // Init sets only the mark of the played difficulty: the last row, played on hard, must leave
    // the normal mark at 0.
    EXPECT_EQ(Save().stages[0].normalClear != 0, c.normalMark != 0 || !c.hard);
    EXPECT_EQ(Save().stages[0].hardClear != 0, c.hardMark != 0 || c.hard);
    RunToTheEnd(stats);
    EXPECT_EQ(Layer(2).requestedSceneId, CDoriStats::kCaravanSceneId);
    EXPECT_EQ(Layer(2).requestInt, c.caravan) << c.hard << " " << c.normalMark << " " << c.hardMark;
  }
}

TEST_F(CDoriStatsTest, SpecialStagesSetTheirBitOnce) {
  hgtools::MapSettingWriter stages;
  // The list runs through 60 so that Seat finds a record for the special stages as well as for 57,
  // the plain one next to them.
  for (int32_t id = 0; id <= 60; ++id) stages.Add(id, "stage", id);
  struct Case {
    int32_t stage;
    int32_t bits;
  } cases[] = {{58, 1}, {59, 2}, {60, 4}, {57, 0}};
  for (const Case& c : cases) {
    Save() = SaveData{};
    Seat(stages, c.stage, 1, 0, 95000.0f);
    // Both passes share one save. The second Init must find the clear left by the first and leave
    // the bits as they are: stage 59 gives 2 both times.
    for (int time = 0; time < 2; ++time) {
      CDoriStats stats;
      stats.Init(CDoriStats::kCaravan, "");
      EXPECT_EQ(Save().finalStagesReached, c.bits) << c.stage;
      EXPECT_EQ(stats.ClearedBefore(), time == 1);
    }
  }
}

TEST_F(CDoriStatsTest, MinusFourSkipsTheStatsAndLeadsToTheTitle) {
  for (const int32_t request : {CDoriStats::kTitleNoStats, CDoriStats::kTitle}) {
    // The list is static and outlives a pass, so an unlock from one request would count for the
    // next.
    resulttest::Unlocked().clear();
    Seat(Stages(), 0, 1, 0, 95000.0f);
    CDoriStats stats;
    stats.Init(request, "");
    RunToTheEnd(stats);
    EXPECT_EQ(Unlocked(CDoriStats::kStatsAchievement), request != CDoriStats::kTitleNoStats) << request;
    EXPECT_EQ(Layer(1).requestedSceneId, CDoriStats::kTitleSceneId);
    EXPECT_EQ(Layer(1).requestInt, 8);
    // RunToTheEnd stops with its requests pending; this carries them out before layer 2 is read.
    global_->seqManager->Update();
    EXPECT_TRUE(scenes::LayerHolds(2, kSceneEmpty));
  }
}

TEST_F(CDoriStatsTest, LoggedOffNoMessageBoxOpens) {
  Seat(Stages(), 0, 1, 0, 95000.0f);
  CDoriStats stats;
  stats.Init(CDoriStats::kCaravan, "");
  const Run run = RunToTheEnd(stats);
  EXPECT_FALSE(run.messageShown);
  // Well below the loop's cap of 1000, so a stage end that waited for a message would be noticed.
  EXPECT_LT(run.frames, 20) << "without the message the end comes at once";
}

TEST_F(CDoriStatsTest, TheWaitingMessageOpensOnlyWhenLoggedOn) {
  for (const bool loggedOn : {true, false}) {
    StartSteam(loggedOn);
    if (HasFatalFailure()) return;
    Seat(Stages(), 0, 1, 0, 95000.0f);
    CDoriStats stats;
    stats.Init(CDoriStats::kCaravan, "");
    const Run run = RunToTheEnd(stats);
    // The Steam state is shared by the whole process, so it is shut down and its options are
    // dropped before the next pass or test.
    compat::steam::SteamAPI_Shutdown();
    compat::steam::UseSteamOptions(std::nullopt);
    EXPECT_EQ(run.messageShown, loggedOn);
    EXPECT_EQ(Layer(2).requestedSceneId, CDoriStats::kCaravanSceneId) << loggedOn;
  }
}

TEST_F(CDoriStatsTest, AnOpenMessageIsClosedBeforeTheEnd) {
  Seat(Stages(), 0, 1, 0, 95000.0f);
  CDoriStats stats;
  stats.Init(CDoriStats::kCaravan, "");
  // The message is put up by hand, because a stage end that is logged off opens none itself.
  Layer(4).SetNextSeq(0, CDoriStats::kMessageBoxSceneId, "");
  global_->seqManager->Update();
  RunToTheEnd(stats);
  EXPECT_EQ(Layer(2).requestedSceneId, CDoriStats::kCaravanSceneId);
  // The request that empties layer 4 can still be pending when the loop breaks.
  global_->seqManager->Update();
  EXPECT_FALSE(scenes::LayerHolds(4, CDoriStats::kMessageBoxSceneId));
}

TEST_F(CDoriStatsTest, TheWaitingMessageStaysUntilTheUploadCommandsAreDone) {
  questtest::QuestServicesFake services;
  StartSteam(true);
  if (HasFatalFailure()) return;
  Seat(Stages(), 0, 1, 0, 95000.0f);
  questtest::QuestStatsFake& session = *services.Made();
  session.queued = true;
  CDoriStats stats;
  stats.Init(CDoriStats::kCaravan, "");
  // The same step as in RunToTheEnd, but without its stop on leaving, so all 900 frames run and
  // the wait itself is tested.
  auto step = [&] {
    StopFade();
    stats.Update();
    global_->seqManager->Update();
    if (scenes::LayerHolds(3, CDoriStats::kAutoSaveSceneId)) Layer(3).SetNextSeq(0, kSceneEmpty, "");
  };
  // Far past the few seconds between checks, the message still waits.
  for (int frame = 0; frame < 900; ++frame) step();
  EXPECT_TRUE(scenes::LayerHolds(4, CDoriStats::kMessageBoxSceneId));
  EXPECT_FALSE(stats.Leaving());
  EXPECT_EQ(session.discards, 0);
  session.queued = false;
  RunToTheEnd(stats);
  compat::steam::SteamAPI_Shutdown();
  compat::steam::UseSteamOptions(std::nullopt);
  EXPECT_FALSE(scenes::LayerHolds(4, CDoriStats::kMessageBoxSceneId));
  EXPECT_EQ(Layer(2).requestedSceneId, CDoriStats::kCaravanSceneId);
  // One post over more than 900 steps: the upload is not started again while the message waits.
  EXPECT_EQ(session.posted, 1);
  EXPECT_EQ(session.discards, 1) << "the unsent records go when the stage end leaves";
  // Exit discards on its own account, even after the leaving step has done so.
  stats.Exit();
  EXPECT_EQ(session.discards, 2);
}

TEST_F(CDoriStatsTest, TheRunIsQueuedAsAGhostUnlessTheStatsAreSkipped) {
  for (const int32_t request : {CDoriStats::kCaravan, CDoriStats::kRetry, CDoriStats::kTitle, CDoriStats::kTitleNoStats}) {
    SCOPED_TRACE(request);
    // Made anew in each pass, so ghostSaves holds only this request's run.
    questtest::QuestServicesFake services;
    Seat(Stages(), 0, 1, 0, 95123.7f);
    CDoriStats stats;
    stats.Init(request, "");
    RunToTheEnd(stats);
    using Saves = std::vector<std::pair<uint32_t, int>>;
    // The time loses its fraction and is not rounded: 95123.7 is kept as 95123, not 95124.
    const Saves expected = request == CDoriStats::kTitleNoStats ? Saves{} : Saves{{95123u, 0}};
    EXPECT_EQ(services.ghostSaves, expected);
    global_->seqManager->Update();  // the title's request is carried out before the next root sits
  }
}

TEST_F(CDoriStatsTest, RetryStartsTheStageAgainOnTheField) {
  Seat(Stages(), 0, 1, 0, 95000.0f);
  CDoriStats stats;
  stats.Init(CDoriStats::kRetry, "");
  RunToTheEnd(stats);
  // The retry is asked for on layer 2, above the root, while the title requests go to layer 1,
  // where the root sits.
  EXPECT_EQ(Layer(2).requestedSceneId, CDoriStats::kFieldSceneId);
  EXPECT_EQ(Layer(2).requestInt, CDoriStats::kFieldRetry);
}

TEST_F(CDoriStatsTest, NoRootStillLeads) {
  // Without Seat there is no root to read a stage or hero from, yet the steps must still run
  // through, and the caravan is told of a first clear.
  CDoriStats stats;
  stats.Init(CDoriStats::kCaravan, "");
  RunToTheEnd(stats);
  EXPECT_EQ(Layer(2).requestedSceneId, CDoriStats::kCaravanSceneId);
  EXPECT_EQ(Layer(2).requestInt, CDoriStats::kCaravanFirstClear);
}

}  // namespace
