// The mode select's stage-ready panel: its three rows in normal and hard mode, input only at rest, the ghost race switch, starting after the fade and backing out.
#include "modes/dori/menu/ReadyStageOther.h"

#include <gtest/gtest.h>

#include "runtime/save/SaveData.h"
#include "tests/modes/dori/menu/ReadyPanelFixture.h"

namespace {

using hgtest::GhostRaceStandIn;
using readytest::kCancelKey;
using readytest::kDecideKey;
using readytest::kDownKey;
using readytest::kUpKey;
using readytest::ReadyPanelFixture;

// Adds only the opening step for this panel, whose Open takes just the stage. The base fixture
// supplies the frame loop, in which the keys and the Steam side are updated before the panel, and
// the scene layers after it.
class ReadyPanelTest : public ReadyPanelFixture<ReadyStageOther> {
 protected:
  void OpenAtRest(int stage) {
    panel_.Open(stage);
    Rest();
  }
};

TEST_F(ReadyPanelTest, NormalModeOffersTheGhostRaceSwitchedOnAndHardModeSwitchedOff) {
  panel_.Open(58);
  EXPECT_EQ(panel_.Stage(), 58);
  EXPECT_TRUE(panel_.GhostShown());
  EXPECT_TRUE(panel_.GhostOn());
  EXPECT_EQ(panel_.Rows(), 3);
  EXPECT_EQ(panel_.height, 128);

  // Hard mode is set before the panel opens again, because the switch and the height are checked
  // for the new opening. The ghost row keeps its place, yet the height falls by 48, from 128 to
  // 80.
  global_->Progress().hard_mode = 1;
  panel_.Open(100);
  EXPECT_FALSE(panel_.GhostOn());
  EXPECT_EQ(panel_.Rows(), 3);
  EXPECT_EQ(panel_.height, 80);
  EXPECT_EQ(panel_.RowAt(1), ReadyStageOther::kGhostRow);
  EXPECT_EQ(panel_.RowAt(2), ReadyStageOther::kBackRow);
}

TEST_F(ReadyPanelTest, KeysCountOnlyOnceThePanelIsAtRest) {
  panel_.Open(58);
  // Runs one update more than kFrameCount, so a key is also down on the very update that brings
  // the panel to rest, and that key must not count either.
  for (int i = 0; i <= ReadyStageOther::kFrameCount; ++i) Frame(i % 2 == 0 ? kCancelKey : kDownKey);
  EXPECT_EQ(panel_.slideState, ReadyStageOther::kOpen);
  EXPECT_EQ(panel_.cursor, 0);
  // Up from row 0 wraps to the last of the three rows, which is 2.
  EXPECT_EQ(Press(kUpKey), ReadyStageOther::kRunning);
  EXPECT_EQ(panel_.cursor, 2);
}

TEST_F(ReadyPanelTest, StartingAnswersAfterTheFadeWithTheGhostRaceAsSwitched) {
  const auto handle = standIn_->ShareGhost(GhostRaceStandIn::kFriend, 59, hgtools::MakeWalkingRun(30, 1));
  standIn_->WriteBoard(59, {{GhostRaceStandIn::kFriend, 90000, handle}});
  ASSERT_TRUE(standIn_->Start());
  for (bool switchOff : {false, true}) {
    SCOPED_TRACE(switchOff);
    OpenAtRest(59);
    if (switchOff) {
      // The ghost row is one below the start row: down, decide to switch it off, then up again to
      // start.
      Press(kDownKey);
      Press(kDecideKey);
      EXPECT_FALSE(panel_.GhostOn());
      Press(kUpKey);
    }
    EXPECT_EQ(Press(kDecideKey), ReadyStageOther::kRunning);
    // Waits a bounded number of frames for the start, since the ghost may have to be fetched
    // first.
    for (int i = 0; i < 20 && !panel_.Started(); ++i) EXPECT_EQ(Frame(), ReadyStageOther::kRunning);
    EXPECT_EQ(FadeLayer()->fadeType, CPostSeq::kFadeOut);
    EXPECT_EQ(Frame(), ReadyStageOther::kRunning);
    // The test ends the fade by hand; until then the panel keeps answering that it is running.
    FadeLayer()->fadeType = CPostSeq::kFadeNone;
    EXPECT_EQ(Frame(), switchOff ? ReadyStageOther::kStartWithoutGhost : ReadyStageOther::kStartWithGhost);
  }
}

TEST_F(ReadyPanelTest, BackAndCancelCloseThePanelAndAnswerBackedOut) {
  for (int key : {kUpKey, kCancelKey}) {
    SCOPED_TRACE(key);
    OpenAtRest(60);
    if (key == kUpKey) {
      // From row 0 a single up wraps to the last row, which saves two presses of down.
      Press(kUpKey);  // the back row
      Frame(kDecideKey);
    } else {
      Frame(kCancelKey);
    }
    int result = ReadyStageOther::kRunning;
    for (int i = 0; i < 20 && result == ReadyStageOther::kRunning; ++i) result = Frame();
    EXPECT_EQ(result, ReadyStageOther::kBackedOut);
    EXPECT_EQ(FadeLayer()->fadeType, CPostSeq::kFadeNone);
  }
}

}  // namespace
