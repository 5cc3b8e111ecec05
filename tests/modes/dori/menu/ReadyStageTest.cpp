// The world map's stage-ready panel: its rows and results, and the ghost download against the Steam stand-in with each way it can end.
#include "modes/dori/menu/ReadyStage.h"

#include <gtest/gtest.h>

#include "runtime/save/SaveData.h"
#include "runtime/scene/SceneRequests.h"
#include "tests/modes/dori/menu/ReadyPanelFixture.h"

namespace {

constexpr int kPanelStage = 5;
constexpr int kMessageLayer = 4;

using hgtest::GhostRaceStandIn;
using readytest::kCancelKey;
using readytest::kDecideKey;
using readytest::kDownKey;
using readytest::kUpKey;
using readytest::ReadyPanelFixture;

class ReadyStageTest : public ReadyPanelFixture<ReadyStage> {
 protected:
  void OpenAtRest(bool wanted) {
    panel_.Open(wanted, kPanelStage);
    Rest();
  }
  // The message the box on layer 4 shows; 0 without the box.
  int Message() {
    if (!scenes::LayerHolds(kMessageLayer, ReadyStage::kMessageBoxSceneId)) return 0;
    return global_->seqManager->SceneOf(kMessageLayer)->requestInt;
  }
  // Runs the download until the fade starts, closing each message box the
  // panel shows; the messages seen, in order.
  std::vector<int> RunDownload() {
    std::vector<int> messages;
    for (int i = 0; i < 200 && !panel_.Started(); ++i) {
      EXPECT_EQ(Frame(), ReadyStage::kRunning);
      const int message = Message();
      if (message != 0 && (messages.empty() || messages.back() != message)) messages.push_back(message);
      // The player closes every message but the waiting one.
      if (message != 0 && message != ReadyStage::kDownloadingMessage) scenes::EmptyLayer(kMessageLayer);
    }
    return messages;
  }
  // Nothing while the start fade runs; the result once it has ended.
  int ResultAfterFade() {
    EXPECT_EQ(FadeLayer()->fadeType, CPostSeq::kFadeOut);
    EXPECT_EQ(Frame(), ReadyStage::kRunning);
    FadeLayer()->fadeType = CPostSeq::kFadeNone;
    return Frame();
  }

};

TEST_F(ReadyStageTest, OpeningRestsOnTheNinthUpdateAndTakesNoKeysBefore) {
  ASSERT_TRUE(standIn_->Start());
  panel_.Open(true, kPanelStage);
  for (int i = 1; i <= ReadyStage::kFrameCount; ++i) {
    Frame(i % 2 == 0 ? kDecideKey : kDownKey);
    EXPECT_EQ(panel_.slideState, ReadyStage::kOpening);
    EXPECT_EQ(panel_.frameCounter, i);
  }
  Frame(kDownKey);
  EXPECT_EQ(panel_.slideState, ReadyStage::kOpen);
  EXPECT_EQ(panel_.cursor, 0);
  EXPECT_FALSE(panel_.Started());
}

TEST_F(ReadyStageTest, TheGhostRowShowsWhenWantedAndNeverInHardMode) {
  ASSERT_TRUE(standIn_->Start());
  struct Case {
    bool wanted;
    bool hard;
    bool shown;
  };
  for (const Case& c : {Case{true, false, true}, Case{false, false, false}, Case{true, true, false}}) {
    SCOPED_TRACE(testing::Message() << c.wanted << c.hard);
    global_->Progress().hard_mode = c.hard ? 1 : 0;
    panel_.Open(c.wanted, kPanelStage);
    EXPECT_EQ(panel_.GhostShown(), c.shown);
    EXPECT_EQ(panel_.GhostOn(), c.shown);
    EXPECT_EQ(panel_.Rows(), c.shown ? 4 : 3);
    EXPECT_EQ(panel_.height, c.shown ? 176 : 128);
    EXPECT_EQ(panel_.RowAt(panel_.Rows() - 1), ReadyStage::kBackRow);
    EXPECT_NE(panel_.Board(), nullptr);
  }
}

TEST_F(ReadyStageTest, StatusClosesWithTwoBackAndCancelWithOne) {
  ASSERT_TRUE(standIn_->Start());
  struct Case {
    std::vector<int> keys;
    int result;
  };
  const Case cases[] = {
      {{kDownKey, kDecideKey}, ReadyStage::kStatus},
      {{kDownKey, kCancelKey}, ReadyStage::kBackedOut},  // cancel on the status row is still "back"
      {{kUpKey, kDecideKey}, ReadyStage::kBackedOut},
  };
  for (const Case& c : cases) {
    OpenAtRest(true);
    for (int key : c.keys) Press(key);
    int result = ReadyStage::kRunning;
    for (int i = 0; i < 20 && result == ReadyStage::kRunning; ++i) result = Frame();
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(FadeLayer()->fadeType, CPostSeq::kFadeNone);
  }
}

TEST_F(ReadyStageTest, WithTheGhostRaceOffTheStageStartsAtOnceWithoutIt) {
  ASSERT_TRUE(standIn_->Start());
  OpenAtRest(true);
  Press(kDownKey);
  Press(kDownKey);
  Press(kDecideKey);  // the ghost row
  EXPECT_FALSE(panel_.GhostOn());
  Press(kUpKey);
  Press(kUpKey);
  Frame(kDecideKey);
  EXPECT_TRUE(panel_.Started());
  EXPECT_EQ(Message(), 0);
  EXPECT_EQ(ResultAfterFade(), ReadyStage::kStartWithoutGhost);
}

TEST_F(ReadyStageTest, AFriendsGhostIsDownloadedAndTheStageStartsWithItAfterTheFade) {
  const hgtools::GhostRun run = hgtools::MakeWalkingRun(40, 2);
  const auto handle = standIn_->ShareGhost(GhostRaceStandIn::kFriend, kPanelStage, run);
  standIn_->WriteBoard(kPanelStage, {{GhostRaceStandIn::kFriend, 61000, handle}, {GhostRaceStandIn::kPlayer, 70000}});
  ASSERT_TRUE(standIn_->Start());
  OpenAtRest(true);
  Frame(kDecideKey);
  EXPECT_EQ(Message(), ReadyStage::kDownloadingMessage);
  EXPECT_EQ(RunDownload(), std::vector<int>{ReadyStage::kDownloadingMessage});
  EXPECT_EQ(panel_.Step(), ReadyStage::kGhostReady);
  EXPECT_EQ(Message(), 0);  // the waiting message closed
  EXPECT_STREQ(standIn_->Store().OwnerName(), "Bo");
  EXPECT_EQ(standIn_->Store().ReferenceTime(), 61000);
  EXPECT_EQ(standIn_->Store().PersonalBest(), 70000u);
  int column = -1;
  ASSERT_TRUE(GetGhostSample(300, &column, nullptr, nullptr));
  EXPECT_EQ(column, ghostfile::SampleColumn(run.samples[1]));
  EXPECT_EQ(ResultAfterFade(), ReadyStage::kStartWithGhost);
}

// Each way the download can fail shows its message (or none), and the stage
// then starts without the ghost; the time to beat comes from the board.
TEST_F(ReadyStageTest, AFailedDownloadShowsItsMessageAndStartsWithoutTheGhost) {
  enum Setup { kLoggedOff, kEmptyBoard, kFileNotShared, kSlotNotValid, kNoStore };
  struct Case {
    Setup setup;
    std::vector<int> messages;
    uint32_t best;
  };
  const Case cases[] = {
      {kLoggedOff, {}, 420000},
      {kEmptyBoard, {ReadyStage::kDownloadingMessage, ReadyStage::kNoGhostMessage}, 420000},
      // The friend's file was never shared: the store reports the failed load.
      {kFileNotShared, {ReadyStage::kDownloadingMessage, ReadyStage::kLoadFailedMessage}, 70000},
      {kSlotNotValid, {ReadyStage::kDownloadingMessage, ReadyStage::kNoSampleMessage}, 70000},
      {kNoStore, {ReadyStage::kDownloadingMessage, ReadyStage::kLoadFailedMessage}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.setup);
    standIn_ = std::make_unique<GhostRaceStandIn>();
    hgtools::GhostRun run = hgtools::MakeWalkingRun(40, 2);
    run.valid = c.setup != kSlotNotValid;
    const auto handle = standIn_->ShareGhost(GhostRaceStandIn::kFriend, kPanelStage, run);
    if (c.setup == kFileNotShared || c.setup == kSlotNotValid || c.setup == kNoStore) {
      standIn_->WriteBoard(kPanelStage, {{GhostRaceStandIn::kFriend, 61000, c.setup == kFileNotShared ? 0x1234u : handle},
                                    {GhostRaceStandIn::kPlayer, 70000}});
    }
    ASSERT_TRUE(standIn_->Start(c.setup != kLoggedOff));
    if (c.setup == kNoStore) standIn_->DropStore();
    OpenAtRest(true);
    Frame(kDecideKey);
    EXPECT_EQ(RunDownload(), c.messages);
    EXPECT_EQ(panel_.Step(), ReadyStage::kNoGhost);
    if (c.setup != kNoStore) {
      EXPECT_EQ(standIn_->Store().PersonalBest(), c.best);
    }
    EXPECT_EQ(ResultAfterFade(), ReadyStage::kStartWithoutGhost);
  }
}

}  // namespace
