// The message-log page: lines from the log's texts and breaks, the page built from the quest root's log, the held-key scroll and cancel.
#include "modes/dori/menu/GamePauseLog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/modes/dori/DefaultKeys.h"
#include "tests/modes/dori/root/RootFixture.h"

namespace {

using testkeys::kCancel;
using testkeys::kDown;
using testkeys::kUp;

// Reads each line's buffer up to its terminating zero, so bytes behind the end do not count in
// comparisons.
std::vector<std::string> LinesOf(const GamePauseLog& page) {
  std::vector<std::string> lines;
  for (const GamePauseLog::Line& line : page.Lines()) lines.emplace_back(line.data());
  return lines;
}

class GamePauseLogTest : public roottest::PlayedSceneFixture {
 protected:
  GamePauseLogTest() { root_ = SeatRoot(kDoriFieldSceneId); }
  // The page is played as the town plays it: one update a frame.
  class PagePlayer : public CSeqSkeleton {
   public:
    explicit PagePlayer(GamePauseLog& page) : page_(page) {}
    // The page's Update returns true once it has closed, the reverse of the online pause menu,
    // whose Update returns true while it runs.
    int Update() override { return page_.Update() ? 1 : 0; }

   private:
    GamePauseLog& page_;
  };
  CSeqSkeleton& PlayedScene() override { return player_; }

  GamePauseLog page_;
  // Declared after page_ because it is built with a reference to it.
  PagePlayer player_{page_};
};

TEST_F(GamePauseLogTest, ATextBreaksAtEachTwoCharacterBreakIntoAtMostSixteenLines) {
  std::string twenty;
  // The break is a backslash followed by the letter n, not a newline character. Twenty of them
  // would give 21 lines with the empty last one; the page keeps the first 16, up to "15".
  for (int i = 0; i < 20; ++i) twenty += std::to_string(i) + "\\n";
  struct Case {
    std::string text;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"A\\nB\\n", {"A", "B", ""}},
      {"", {""}},
      {"\\n\\nC", {"", "", "C"}},
      {"back\\slash", {"back\\slash"}},
      // The second byte of a double-byte character may be a backslash.
      {"\x83\\n", {"\x83\\n"}},
      {twenty, {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13", "14", "15"}},
  };
  for (const Case& c : cases) {
    GamePauseLog page;
    page.AddEntryLines(c.text.c_str());
    EXPECT_EQ(LinesOf(page), c.lines) << c.text;
  }
}

TEST_F(GamePauseLogTest, ThePageShowsTheEmptyFirstEntryThenEachLoggedText) {
  root_->AddMessage("First\\nsecond", 0);
  page_.Build();
  EXPECT_EQ(LinesOf(page_), (std::vector<std::string>{"", "First", "second"}));
  EXPECT_EQ(page_.slideState, SlideInfoBase::kOpen);
  // Three lines of 32 make 96, less than the page height, so the limit is negative and the
  // starting offset, its negation, is positive.
  EXPECT_EQ(page_.scrollLimit, 3 * 32.0f - GamePauseLog::kPageHeight);
  EXPECT_EQ(page_.scrollOffset, GamePauseLog::kPageHeight - 3 * 32.0f) << "a short log starts below the top";
  page_.Draw();

  // The down key pulls a short page back to the top at once.
  Hold({kDown});
  Frame();
  EXPECT_EQ(page_.scrollOffset, 0.0f);
}

TEST_F(GamePauseLogTest, AHeldKeyScrollsFasterEachFrameWithinTheLog) {
  for (int i = 0; i < 30; ++i) root_->AddMessage(("line " + std::to_string(i)).c_str(), 0);
  page_.Build();
  // Thirty messages and the empty first entry make 31 lines. The offset runs from -limit at the
  // newest lines to 0 at the oldest, so up leads to newer lines and down to older ones.
  const float limit = 31 * 32.0f - GamePauseLog::kPageHeight;
  ASSERT_EQ(page_.scrollOffset, -limit) << "the newest lines are shown";
  Hold({kUp});
  Frame();
  EXPECT_EQ(page_.scrollOffset, -limit) << "nothing newer to see";
  Hold({kUp}, false);
  Hold({kDown});
  // The speed grows by 0.25 after each frame the key is held: the offset has moved 4, then 8.25,
  // then 12.75 from its start.
  const float steps[] = {4.0f, 4.25f, 4.5f};
  float expected = -limit;
  for (float step : steps) {
    Frame();
    expected += step;
    EXPECT_FLOAT_EQ(page_.scrollOffset, expected);
  }
  Hold({kDown}, false);
  Frame();
  // Letting go sets the speed back to its starting value, so the next hold begins slowly again.
  EXPECT_EQ(page_.scrollSpeed, 4.0f);
  EXPECT_EQ(page_.scrollDirection, GamePauseLog::kStill);
  page_.Draw();

  Hold({kCancel});
  // Cancel only marks the page as closing in this frame; the update after it reports the end.
  Frame();
  EXPECT_EQ(page_.slideState, SlideInfoBase::kClosing);
  EXPECT_TRUE(page_.Update()) << "closed: its owner deletes it";
}

}  // namespace
