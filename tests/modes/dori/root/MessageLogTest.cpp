// Tests of the quest root's message log: a full log's shift, the kinds' effect on the window, the window's and caption's countdowns and the log viewer's scroll.
#include <gtest/gtest.h>

#include <string>

#include "compat/input/ScriptedInput.h"
#include "modes/dori/root/CDoriZemra.h"
#include "platform/input/CWin32Input.h"
#include "runtime/text/CFontDevice.h"
#include "tests/modes/dori/DefaultKeys.h"
#include "tests/modes/dori/DoriTestSupport.h"

namespace {

using testkeys::kDownKey;
using testkeys::kUpKey;

// Gives a test its own root on the heap and clears key state on both sides of the input path, the
// scripted keys and the reader that takes them in, so a key left down by one test cannot scroll
// the log in the next.
class MessageLogTest : public doritest::DoriFixture {
 protected:
  MessageLogTest() {
    compat::input::Scripted().ReleaseAllKeys();
    CWin32Input::Instance().ResetKeyLayout();
    CWin32Input::Instance().Reset();
  }
  ~MessageLogTest() override {
    delete root_;
    compat::input::Scripted().ReleaseAllKeys();
  }

  // Both ends are included, so AddNumbered(1, 511, 3) adds 511 lines.
  void AddNumbered(int first, int last, int kind) {
    for (int i = first; i <= last; ++i) root_->AddMessage(("line " + std::to_string(i)).c_str(), kind);
  }
  // One frame with the key held or released.
  void Frame(int virtualKey, bool down) {
    // The order matters: the key is set, the reader takes it in, and then the cursor code acts on
    // what was read. In another order the press would count a frame late.
    compat::input::Scripted().SetKey(virtualKey, down);
    CWin32Input::Instance().Update();
    root_->UpdateListCursor();
  }
  void ExpectIndexesArePositions() {
    // The assertion leaves this helper at the first wrong place, so a broken shift gives one
    // message instead of one for every place in the log.
    for (int i = 0; i < CDoriZemra::kLogLines; ++i) ASSERT_EQ(root_->LogEntry(i).index, i) << i;
  }

  // Made by the member initialiser, so after the base fixture and before the constructor body; the
  // destructor deletes it while the base fixture still stands.
  CDoriZemra* root_ = new CDoriZemra();
};

TEST_F(MessageLogTest, AFullLogShiftsOnePlaceAndKeepsEveryIndexAtItsPosition) {
  // The first line goes to place 1, so 511 lines end exactly at place 511 and nothing has to move
  // yet.
  AddNumbered(1, 511, 3);
  EXPECT_EQ(root_->NewestLogIndex(), 511);
  EXPECT_EQ(root_->LogEntry(0).index, -1);  // position 0 stays empty until the first shift

  AddNumbered(512, 512, 3);
  EXPECT_EQ(root_->NewestLogIndex(), 511);
  EXPECT_STREQ(root_->LogEntry(0).text, "line 1");
  ExpectIndexesArePositions();

  AddNumbered(513, 513, 3);
  EXPECT_EQ(root_->NewestLogIndex(), 511);
  EXPECT_STREQ(root_->LogEntry(0).text, "line 2");
  EXPECT_STREQ(root_->LogEntry(511).text, "line 513");
  EXPECT_EQ(root_->LogEntry(511).kind, 3);
  ExpectIndexesArePositions();
}

// Kind 1 goes to window and log, kind 3 to the log alone and kind 10 to the window alone.
TEST_F(MessageLogTest, ALoggedOnlyLineLeavesTheWindowButPushesTheShownLineDown) {
  root_->AddMessage("shown", 1);
  CFontDevice& font = *global_->fontDevice;
  const int widthBefore = font.TextWidth(CDoriZemra::kMessageTextSlot);
  root_->messageCountdown = 100;
  root_->AddMessage("quiet", 3);
  EXPECT_EQ(root_->MessageCountdown(), 100);
  EXPECT_EQ(font.TextWidth(CDoriZemra::kMessageTextSlot), widthBefore);
  EXPECT_STREQ(root_->CurrentLine(0).text, "shown");
  EXPECT_STREQ(root_->CurrentLine(1).text, "shown");

  // Shown only: the window changes, the log does not.
  root_->AddMessage("damage", 10);
  EXPECT_STREQ(root_->CurrentLine(0).text, "damage");
  // The lines shown and quiet took places 1 and 2; damage took none.
  EXPECT_EQ(root_->NewestLogIndex(), 2);
  EXPECT_EQ(root_->MessageCountdown(), CDoriZemra::kMessageFrames);
}

TEST_F(MessageLogTest, TheWindowCountsDownOnlyWhereItIsShown) {
  struct Case {
    const char* what;
    int32_t questState;
    bool timerRunning;
    bool choiceOpen;
    int expected;
  };
  // In state 4 the count is held only when the timer is stopped and the choice window is open
  // together; either one alone still gives 99. States 8 and 9 hold it with the timer running.
  const Case cases[] = {
      {"play", 4, true, false, 99},
      {"pause opening", 8, true, false, 100},
      {"pause", 9, true, false, 100},
      {"timer stopped, no event", 4, false, false, 99},
      {"select window with the timer stopped", 4, false, true, 100},
      {"select window with the timer running", 4, true, true, 99},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    root_->State().questState = c.questState;
    root_->QuestTimer().running = c.timerRunning ? 1 : 0;
    root_->choiceWindowOpen = c.choiceOpen ? 1 : 0;
    // No caption may be up here, since a caption holds the window's countdown by itself and would
    // hide the effect of the case.
    root_->captionCountdown = -1;
    root_->messageCountdown = 100;
    root_->UpdateMessageWindow();
    EXPECT_EQ(root_->MessageCountdown(), c.expected);
  }
}

TEST_F(MessageLogTest, ACaptionHoldsTheWindowAndCountsDownOutsideTheDeathAndPauseStates) {
  // In states 7, 8 and 9 the caption stays at 5 and still holds the window at 50, so holding the
  // window does not depend on the caption counting down.
  for (const auto& [state, expected] : {std::pair{4, 4}, std::pair{7, 5}, std::pair{8, 5}, std::pair{9, 5}}) {
    SCOPED_TRACE(state);
    root_->State().questState = state;
    root_->captionCountdown = 5;
    root_->messageCountdown = 50;
    root_->UpdateMessageWindow();
    EXPECT_EQ(root_->captionCountdown, expected);
    EXPECT_EQ(root_->MessageCountdown(), 50);
  }
  // A caption set with 0 lasts the one frame that takes it to -1.
  root_->State().questState = 4;
  root_->captionCountdown = 0;
  root_->UpdateMessageWindow();
  EXPECT_EQ(root_->captionCountdown, -1);
}

TEST_F(MessageLogTest, TheViewerOpensOnTheNewestLinesAndScrollsWithinTheLog) {
  AddNumbered(1, 3, 3);
  root_->ScrollLogToNewest();
  EXPECT_EQ(root_->logScroll, 0);
  // The released frame after a press makes the next one a new press and not the same key still
  // held.
  Frame(kUpKey, true);
  Frame(kUpKey, false);
  Frame(kDownKey, true);
  Frame(kDownKey, false);
  EXPECT_EQ(root_->logScroll, 0);

  AddNumbered(4, 10, 3);
  root_->ScrollLogToNewest();
  EXPECT_EQ(root_->logScroll, 5);
  // Five presses go from 5 to 0, and the sixth must stay at 0.
  for (int expected : {4, 3, 2, 1, 0, 0}) {
    Frame(kUpKey, true);
    Frame(kUpKey, false);
    EXPECT_EQ(root_->logScroll, expected);
  }
  // The way down mirrors it: the sixth press stays at 5, the position the viewer opened on.
  for (int expected : {1, 2, 3, 4, 5, 5}) {
    Frame(kDownKey, true);
    Frame(kDownKey, false);
    EXPECT_EQ(root_->logScroll, expected);
  }
}

}  // namespace
