// The mode select's stage-ready panel: its rows in normal and hard mode, input only at rest, the ghost race switch, starting after the fade and backing out.
#include "modes/dori/ReadyStageOther.h"

#include <gtest/gtest.h>

#include "compat/input/ScriptedInput.h"
#include "runtime/save/SaveData.h"
#include "tests/runtime/services/ServicesTestSupport.h"

namespace {

// Windows virtual-key codes: a letter key has the code of its capital letter, hence the plain
// characters below.
constexpr int kUpKey = 38;
constexpr int kDownKey = 40;
constexpr int kDecideKey = 'C';
constexpr int kCancelKey = 'X';

// The input object is a singleton, so construction resets its layout and state, and destruction
// releases the keys and runs one more update to keep a held key out of the next test.
class ReadyPanelTest : public servicestest::GlobalFixture {
 protected:
  ReadyPanelTest() {
    AddDrawing();
    AddLayers();
    CWin32Input::Instance().ResetKeyLayout();
    CWin32Input::Instance().Reset();
  }
  ~ReadyPanelTest() override {
    compat::input::Scripted().ReleaseAllKeys();
    CWin32Input::Instance().Update();
  }

  int Frame(int heldKey = 0) {
    compat::input::ScriptedInput& keys = compat::input::Scripted();
    keys.ReleaseAllKeys();
    if (heldKey != 0) keys.SetKey(heldKey, true);
    CWin32Input::Instance().Update();
    return panel_.Update();
  }
  // The second frame runs with no key held, so pressing the same key again counts as a new press.
  // It is skipped once the panel has answered, which keeps that answer from being overwritten.
  int Press(int key) {
    const int result = Frame(key);
    return result != ReadyStageOther::kRunning ? result : Frame();
  }
  // Opens the panel and lets it come to rest.
  void OpenAtRest(int stage) {
    panel_.Open(stage);
    for (int i = 0; i < ReadyStageOther::kGrowFrames; ++i) ASSERT_EQ(Frame(), ReadyStageOther::kRunning);
    ASSERT_TRUE(panel_.IsOpen());
  }

  ReadyStageOther panel_;
};

TEST_F(ReadyPanelTest, NormalModeOffersTheGhostRaceSwitchedOnAndHardModeLeavesItOut) {
  panel_.Open(58);
  EXPECT_EQ(panel_.Stage(), 58);
  EXPECT_TRUE(panel_.GhostShown());
  EXPECT_TRUE(panel_.GhostOn());
  // The two heights fit 48 per row less 16: 3 * 48 - 16 = 128 here and 2 * 48 - 16 = 80 in hard
  // mode.
  EXPECT_EQ(panel_.Rows(), 3);
  EXPECT_EQ(panel_.fullHeight, 128.0f);

  global_->Progress().hard_mode = 1;
  panel_.Open(100);
  EXPECT_FALSE(panel_.GhostShown());
  EXPECT_FALSE(panel_.GhostOn());
  EXPECT_EQ(panel_.Rows(), 2);
  EXPECT_EQ(panel_.fullHeight, 80.0f);
  EXPECT_EQ(panel_.RowAt(1), ReadyStageOther::kBackRow);
}

TEST_F(ReadyPanelTest, KeysCountOnlyOnceThePanelIsAtRest) {
  panel_.Open(58);
  // Alternating two keys makes each frame a fresh press, so a panel that listened while growing
  // would close or move its cursor.
  for (int i = 0; i < ReadyStageOther::kGrowFrames; ++i) Frame(i % 2 == 0 ? kCancelKey : kDownKey);
  EXPECT_TRUE(panel_.IsOpen());
  EXPECT_EQ(panel_.cursor, 0);
  EXPECT_EQ(Press(kUpKey), ReadyStageOther::kRunning);
  // Up from row 0 wraps to the last of the three rows.
  EXPECT_EQ(panel_.cursor, 2);
}

TEST_F(ReadyPanelTest, StartingAnswersAfterTheFadeWithTheGhostRaceAsSwitched) {
  for (bool switchOff : {false, true}) {
    SCOPED_TRACE(switchOff);
    OpenAtRest(59);
    if (switchOff) {
      // Down reaches the ghost row, decide flips it, and up returns to the start row. The next
      // pass would begin switched on again, because opening resets the switch.
      Press(kDownKey);
      Press(kDecideKey);
      EXPECT_FALSE(panel_.GhostOn());
      Press(kUpKey);
    }
    EXPECT_EQ(Press(kDecideKey), ReadyStageOther::kRunning);
    EXPECT_EQ(FadeLayer()->fadeType, CPostSeq::kFadeOut);
    EXPECT_EQ(Frame(), ReadyStageOther::kRunning);
    // Nothing here advances the fade layer, so the test ends the fade by hand; until then the
    // panel keeps answering that it is running.
    FadeLayer()->fadeType = CPostSeq::kFadeNone;
    EXPECT_EQ(Frame(), switchOff ? ReadyStageOther::kStartWithoutGhost : ReadyStageOther::kStartWithGhost);
  }
}

TEST_F(ReadyPanelTest, BackAndCancelCloseThePanelAndAnswerBackedOut) {
  for (int key : {kUpKey, kCancelKey}) {
    SCOPED_TRACE(key);
    OpenAtRest(60);
    if (key == kUpKey) {
      Press(kUpKey);  // the back row
      Frame(kDecideKey);
    } else {
      Frame(kCancelKey);
    }
    int result = ReadyStageOther::kRunning;
    // The answer comes some frames after the key, once the panel has closed. The limit of 20 turns
    // a panel that never answers into a failure instead of a hang.
    for (int i = 0; i < 20 && result == ReadyStageOther::kRunning; ++i) result = Frame();
    EXPECT_EQ(result, ReadyStageOther::kBackedOut);
    EXPECT_EQ(FadeLayer()->fadeType, CPostSeq::kFadeNone);
  }
}

}  // namespace
