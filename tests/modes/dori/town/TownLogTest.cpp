// The town's log entry: the message-log page of its own over the street, closed by cancel back to the street.
#include <gtest/gtest.h>

#include "modes/dori/menu/GamePauseLog.h"
#include "tests/modes/dori/DefaultKeys.h"
#include "tests/modes/dori/town/TownFixture.h"

namespace towntest {
namespace {

using testkeys::kCancel;
// An object at layout x 120 stands where the hero's x is 458.
constexpr int32_t kObjectX = 120;
constexpr float kAtObject = 458.0f;

class TownLogTest : public TownFixture {
 protected:
  TownLogTest() {
    hgtools::TownTableWriter town;
    town.Setting("");
    tagCscvTownTable& row = town.Object(1, 0, kObjectX, 64);
    hgtools::TownTableWriter::SetEntry(row, 0, CDoriTown::kEntryLog, "Log", "");
    SetTown(town);
  }
};

TEST_F(TownLogTest, TheLogEntryShowsThePageUntilCancelThenTheStreetAgain) {
  for (const char* text : {"one", "two", "two", "three", "four", "five", "last\\nline"}) root_->AddMessage(text, 0);
  StandAt(kAtObject);
  Use(0);
  ASSERT_NE(town_->LogPage(), nullptr);
  EXPECT_EQ(town_->TownState(), CDoriTown::kLogView);
  EXPECT_EQ(root_->logScroll, root_->NewestLogIndex() - 5);
  EXPECT_EQ(root_->MessageCountdown(), 0) << "the message window was cleared";
  // The empty entry at position 0, the repeated line once (the log keeps no
  // repeat) and the last entry's two lines.
  ASSERT_EQ(town_->LogPage()->Lines().size(), 8u);
  EXPECT_STREQ(town_->LogPage()->Lines()[0].data(), "");
  EXPECT_STREQ(town_->LogPage()->Lines()[1].data(), "one");
  EXPECT_STREQ(town_->LogPage()->Lines()[7].data(), "line");
  town_->Draw();

  Frames(5);
  EXPECT_NE(town_->LogPage(), nullptr) << "the page stays until cancel";
  Hold({kCancel});
  Frame();
  Hold({kCancel}, false);
  Frame();
  EXPECT_EQ(town_->TownState(), CDoriTown::kEndLogView) << "the page reported closed";
  Frame();
  EXPECT_EQ(town_->LogPage(), nullptr);
  Frame();
  EXPECT_EQ(town_->TownState(), CDoriTown::kMain);
}

}  // namespace
}  // namespace towntest
