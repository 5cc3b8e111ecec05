// The evil-lord world map in the running game: the cursor over open neighbours, the info pane, deciding a stage, the world menu's choices and a table without stages.
#include "modes/evillord/select/CSatanStageSelect.h"

#include <gtest/gtest.h>

#include "runtime/scene/SceneFactory.h"
#include "runtime/ui/design/UIByName.h"
#include "tests/modes/evillord/select/SatanSelectFixture.h"

namespace {

using satanselecttest::StageRow;

// Plays the world map inside the running game, so key presses, frames and scene requests take
// their normal way. Open writes the stage states into the save, seats the root with four linked
// rows and enters the map, in that order, so that the map finds the states when it starts. The
// tests then press keys and read the cursor, the windows and the layer requests.
class SatanStageSelectTest : public satanselecttest::SatanSelectFixture {
 protected:
  // Stage 0 in the middle; 1 to its right (open), 2 below it (locked), 3 up (cleared).
  std::vector<SATAN_MAPSETTING> Rows() {
    // An entry is a direction letter and the number of the stage it leads to. Row 0 leads right to
    // 1, down to 2 and up to 3, and each of the others has one way back to it.
    return {StageRow(0, 200, 200, "r_1|d_2|u_3"), StageRow(1, 300, 200, "l_0"), StageRow(2, 200, 300, "u_0"),
            StageRow(3, 200, 100, "d_0")};
  }
  // current is the row that the root has in play when the map opens. With the default of -1 the
  // cursor starts on row 0.
  CSatanStageSelect* Open(int current = -1) {
    Save().satan.stages[0].state = SatanStageProgress::kCleared;
    Save().satan.stages[0].bestTimeMs = 83450;
    Save().satan.stages[0].bestRank = 4;
    Save().satan.stages[1].state = SatanStageProgress::kOpen;
    Save().satan.stages[3].state = SatanStageProgress::kCleared;
    SeatRoot(Rows(), current);
    return Enter<CSatanStageSelect>(CSatanStageSelect::kSceneId);
  }
  bool Arrive(CSatanStageSelect* map) {
    // The cursor's position is the row's point less 8 on both axes, so the point 300, 200 gives
    // 292, 192. The comparison is exact, so the movement has to end precisely on the target and
    // not just near it.
    return RunUntil([&] { return map->GetCursorPos().x == static_cast<float>(map->CurrentRow()->pointX) - 8.0f &&
                                 map->GetCursorPos().y == static_cast<float>(map->CurrentRow()->pointY) - 8.0f; },
                    60);
  }
};

TEST_F(SatanStageSelectTest, OpensOnTheRootsStageWithItsInfo) {
  CSatanStageSelect* map = Open(1);
  ASSERT_NE(map, nullptr);
  EXPECT_EQ(map->CurrentIndex(), 1);
  EXPECT_FLOAT_EQ(map->GetCursorPos().x, 292.0f);
  EXPECT_FLOAT_EQ(map->GetCursorPos().y, 192.0f);
  EXPECT_STREQ(map->InfoLine(0), "Stage 1");
  EXPECT_STREQ(map->InfoLine(1), "First line 1");
  EXPECT_STREQ(map->InfoLine(2), "Second line") << "a third description line is not shown";
  // Row 1 has the single entry "l_0" and stage 0 is cleared, so only the bit for left, 8, is set.
  EXPECT_EQ(map->GetOpenDirections(), 8u);
}

TEST_F(SatanStageSelectTest, MovesOnlyTowardOpenStagesAndTheLaterDirectionWins) {
  CSatanStageSelect* map = Open();
  ASSERT_NE(map, nullptr);
  EXPECT_EQ(map->CurrentIndex(), 0);
  // Stage 3 above is cleared and gives 1, stage 1 on the right is open and gives 2. The locked
  // stage 2 adds no bit.
  EXPECT_EQ(map->GetOpenDirections(), 1u | 2u) << "down leads to a locked stage";
  Press(kDownVk);
  game_->Frames(20);
  EXPECT_EQ(map->CurrentIndex(), 0);
  // Up and right together: right comes later in the order up, right, down, left.
  game_->Input().SetKey(kUpVk, true);
  // Both keys go down before the same frame, so the map has to choose between two open directions
  // in a single update.
  game_->Input().SetKey(kRightVk, true);
  game_->Frame();
  game_->Input().SetKey(kUpVk, false);
  game_->Input().SetKey(kRightVk, false);
  EXPECT_EQ(map->CurrentIndex(), 1);
  EXPECT_STREQ(map->InfoLine(0), "Stage 1");
  EXPECT_TRUE(Arrive(map));
  Press(kLeftVk);
  EXPECT_EQ(map->CurrentIndex(), 0);
  ASSERT_NE(map->CurrentProgress(), nullptr);
  EXPECT_TRUE(map->CurrentProgress()->IsCleared());
}

TEST_F(SatanStageSelectTest, DecidingTheStageCheckStartsTheBattleOnTheRowUnderTheCursor) {
  CSatanStageSelect* map = Open();
  ASSERT_NE(map, nullptr);
  Press(kRightVk);
  ASSERT_TRUE(Arrive(map));
  Press(kDecideVk);
  // A step counter of 1 goes with an open window and a map that stands still; at 0 the map takes
  // the direction keys again.
  EXPECT_EQ(map->StepCounter(), 1);
  EXPECT_FALSE(IsUIWindowClosed(CSatanStageSelect::kCheckDesign));
  Press(kDecideVk);
  ASSERT_TRUE(RunUntilRequested(2, CSatanStageSelect::kBattleSceneId));
  ASSERT_NE(root_->currentStage, nullptr);
  // The cursor had moved from row 0 to row 1 before the decision, so a 1 here shows that the root
  // was given the row under the cursor and not the one the map opened on.
  EXPECT_EQ(root_->currentStage->stage, 1);
}

TEST_F(SatanStageSelectTest, TheStageChecksBackColumnAndCancelReturnToTheMap) {
  CSatanStageSelect* map = Open();
  ASSERT_NE(map, nullptr);
  // The second round starts from the map that the first one came back to, so it also shows that
  // the check can be opened again.
  for (bool byCancel : {false, true}) {
    Press(kDecideVk);
    ASSERT_EQ(map->StepCounter(), 1);
    if (byCancel) {
      Press(kCancelVk);
    } else {
      Press(kDownVk);
      Press(kDecideVk);
    }
    game_->Frames(2);
    EXPECT_EQ(map->StepCounter(), 0) << byCancel;
    EXPECT_TRUE(IsUIWindowClosed(CSatanStageSelect::kCheckDesign)) << byCancel;
  }
  Press(kRightVk);
  EXPECT_EQ(map->CurrentIndex(), 1) << "the map moves again";
}

TEST_F(SatanStageSelectTest, TheWorldMenuLeavesTheModeForTheModeSelect) {
  CSatanStageSelect* map = Open();
  ASSERT_NE(map, nullptr);
  Press(kCancelVk);
  ASSERT_FALSE(IsUIWindowClosed(CSatanStageSelect::kMenuDesign));
  EXPECT_EQ(map->StepCounter(), 1);
  // Right leads from stage 0 to an open stage, so nothing but the open menu can keep the cursor
  // where it is.
  Press(kRightVk);
  EXPECT_EQ(map->CurrentIndex(), 0) << "the map waits while the menu is open";
  Press(kDownVk);  // "Leave the mode"
  Press(kDecideVk);
  ASSERT_FALSE(IsUIWindowClosed(CSatanStageSelect::kEndMenuDesign));
  Press(kDecideVk);  // "Yes"
  ASSERT_TRUE(RunUntilRequested(1, kSceneTitleControl));
  EXPECT_EQ(Layer(1).requestInt, CSatanStageSelect::kLeaveMode);
}

TEST_F(SatanStageSelectTest, TheSecondSaveColumnSubmitsAJobThatSavesNothing) {
  CSatanStageSelect* map = Open();
  ASSERT_NE(map, nullptr);
  const int status = game_->State()->SaveStatus();
  // The handler is called directly with its work number, without going through the menu. The save
  // status and the step counter have to be the same afterwards.
  EXPECT_FALSE(map->OnColumnDecide(3));
  EXPECT_EQ(game_->State()->SaveStatus(), status);
  EXPECT_EQ(map->StepCounter(), 0);
  EXPECT_FALSE(map->OnColumnDecide(99)) << "other work numbers do nothing";
}

TEST_F(SatanStageSelectTest, WithoutStageRowsTheModeSelectComesBack) {
  SeatRoot({});
  // The map is asked for by hand because Open would seat the four rows. With an empty table it has
  // no row to stand on and has to ask layer 1 for the title within 30 frames.
  Layer(2).SetNextSeq(0, CSatanStageSelect::kSceneId, "");
  ASSERT_TRUE(RunUntilRequested(1, kSceneTitleControl, 30));
  EXPECT_EQ(Layer(1).requestInt, CSatanStageSelect::kLeaveMode);
}

}  // namespace
