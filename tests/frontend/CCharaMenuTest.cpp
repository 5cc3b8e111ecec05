// The mode select: which rows progress opens in each look, the locked rows, the normal/hard choice, the stage-ready panel and the ways out to a mode root or back to the start menu.
#include "frontend/CCharaMenu.h"

#include <gtest/gtest.h>

#include <array>

#include "modes/dori/menu/ReadyStageOther.h"
#include "tests/support/GhostRaceStandIn.h"
#include "platform/graphics/LookFlag.h"
#include "runtime/save/SaveData.h"
#include "tests/frontend/MenuTestSupport.h"

namespace {

using menutest::MenuFixture;
using menutest::kCancelKey;
using menutest::kDecideKey;
using menutest::kDownKey;
using menutest::kUpKey;

class ModeSelectTest : public MenuFixture {
 protected:
  // A row can start a mode root only when that scene is bound, so the one the standard look goes
  // to is bound for each test.
  ModeSelectTest() { Bind(kSceneDoriZemra); }

  // Looked up on each call, since every Enter puts a new menu in layer 2. That layer must hold the
  // mode select when this is called, because the cast is not checked.
  CCharaMenu& Menu() { return *dynamic_cast<CCharaMenu*>(Layers().SceneOf(2)); }
  SaveData& Save() { return global_->Progress(); }

  void EnterChoosing() {
    Enter(8, 1);
    // Waits out the opening animation; the tests press keys only once the menu is choosing.
    Frames(CCharaMenu::kOpenFrames);
    ASSERT_EQ(Menu().state, CCharaMenu::kChoosing);
  }
  // Presses down until the cursor arrives, so the row must be one that the down key can reach.
  void MoveTo(int row) {
    while (Menu().cursor != row) Press(kDownKey);
  }
  // Decide on a row that offers the normal/hard choice; the choice is up after it opens.
  void OpenDifficulty(int row) {
    MoveTo(row);
    ASSERT_EQ(Press(kDecideKey), CSoundMgr::kDecide);
    Frames(CCharaMenu::kOpenFrames);
    ASSERT_EQ(Menu().state, CCharaMenu::kChoosingDifficulty);
  }
  // Frames until the menu has gone on (at most 40); the last state seen.
  int RunUntilRequest(int layer) {
    // Ends the fade by hand before each frame, because the menu requests the next scene only after
    // its fade is over. The result is the scene requested in that layer, or 0 if 40 frames bring
    // none.
    for (int i = 0; i < 40 && Requested(layer) == 0; ++i) {
      EndFade();
      Frame();
    }
    return Requested(layer);
  }
};

struct UnlockCase {
  const char* name;
  bool classic;
  // Clear counts and clear bits as written to the save. In the standard look bits 1, 2 and 4 open
  // rows 2, 3 and 4 and the dori count opens row 1; the classic look goes by the counts.
  int32_t dori, satan, princess, knight, clearBits;
  // Goes into doriTarnOpen. It is not enough for row 5 by itself: the cases with it set but
  // without the needed clear keep that row shut.
  uint8_t tarn;
  std::array<bool, 5> open;  // rows 1 to 5
};

TEST_F(ModeSelectTest, ProgressOpensRowsByLook) {
  const UnlockCase cases[] = {
      {"fresh classic", true, 0, 0, 0, 0, 0, 0, {true, true, false, false, false}},
      {"fresh standard", false, 0, 0, 0, 0, 0, 0, {false, false, false, false, false}},
      {"classic knight row needs three clears", true, 1, 1, 0, 0, 0, 0, {true, true, false, false, false}},
      {"classic all clears", true, 1, 1, 1, 1, 0, 1, {true, true, true, true, true}},
      {"classic short quest needs the long one", true, 1, 1, 1, 0, 0, 1, {true, true, true, false, false}},
      {"standard hero clear", false, 1, 0, 0, 0, 0, 0, {true, false, false, false, false}},
      {"standard clear bits", false, 0, 0, 0, 0, 2 | 4, 0, {false, false, true, true, false}},
      {"standard every bit and the short quest", false, 1, 0, 0, 0, 7, 1, {true, true, true, true, true}},
      {"standard counters do not open bit rows", false, 1, 1, 1, 1, 0, 1, {true, false, false, false, false}},
  };
  for (const UnlockCase& c : cases) {
    SCOPED_TRACE(c.name);
    SetClassicLook(c.classic);
    Save().doriClearCnt = c.dori;
    Save().satanClearCnt = c.satan;
    Save().princessClearCnt = c.princess;
    Save().knightClearCnt = c.knight;
    Save().finalStagesReached = c.clearBits;
    Save().doriTarnOpen = c.tarn;
    CCharaMenu menu;
    // Works the rows out from the save and the look, so both must be set before this call.
    menu.SetSelectableModes();
    EXPECT_TRUE(menu.IsSelectable(0));
    // Row 0 is open whatever the progress and has no entry in the table, hence the shift by one.
    for (int row = 1; row <= 5; ++row) EXPECT_EQ(menu.IsSelectable(row), c.open[row - 1]) << "row " << row;
  }
}

TEST_F(ModeSelectTest, LockedRowsRefuseAndStillWriteTheGameMode) {
  for (bool classic : {true, false}) {
    SCOPED_TRACE(classic);
    SetClassicLook(classic);
    EnterChoosing();
    // With a fresh save the classic look already has rows 1 and 2 open, so its locked rows begin
    // at 3; in the standard look they begin at 1.
    for (int row = classic ? 3 : 1; row <= 5; ++row) {
      MoveTo(row);
      EXPECT_EQ(Press(kDecideKey), CSoundMgr::kNotAllowed);
      EXPECT_EQ(Menu().state, CCharaMenu::kChoosing);
      // The mode is written before the refusal, so gameMode alone does not tell that a mode was
      // started.
      EXPECT_EQ(global_->gameMode, row);
    }
  }
}

// The classic look's own mode roots have no classes yet: their rows answer
// like locked ones, so layer 1 is never emptied.
TEST_F(ModeSelectTest, ClassicRowsStartTheirOwnRootOnlyOnceItExists) {
  SetClassicLook(true);
  EnterChoosing();
  // Row 1 is open in the classic look even with a fresh save, so the refusal here comes from the
  // unbound scene and not from progress.
  MoveTo(1);
  EXPECT_EQ(Press(kDecideKey), CSoundMgr::kNotAllowed);
  EXPECT_EQ(global_->gameMode, 1);
  // Gives a delayed request time to show up; layer 1 must still have none.
  Frames(20);
  EXPECT_EQ(Requested(1), 0);

  // The same menu is still on the same row, so binding the scene is the only thing that changed
  // before the second press.
  Bind(16);
  EXPECT_EQ(Press(kDecideKey), CSoundMgr::kDecide);
  EXPECT_EQ(Menu().state, CCharaMenu::kFadingOut);
  EXPECT_EQ(RunUntilRequest(1), 16);
  EXPECT_EQ(Requested(2), kSceneEmpty);
}

TEST_F(ModeSelectTest, TheHeroQuestWithoutTheShortQuestPlaysNormalAtOnce) {
  Save().hard_mode = 1;
  EnterChoosing();
  // None of the rows tested here has the value 6, so finding 0 afterwards proves that the menu
  // wrote the mode.
  global_->gameMode = 6;
  EXPECT_EQ(Press(kDecideKey), CSoundMgr::kDecide);
  // No choice is offered while doriTarnOpen is unset, so a hard mode left in the save has to be
  // cleared, or the quest would start hard.
  EXPECT_EQ(Save().hard_mode, 0);
  EXPECT_EQ(global_->gameMode, 0);
  EXPECT_EQ(Menu().state, CCharaMenu::kClosing);
  EXPECT_EQ(RunUntilRequest(1), kSceneDoriZemra);
  EXPECT_EQ(RequestedInt(1), 0);
  EXPECT_EQ(Requested(2), kSceneEmpty);
  EXPECT_EQ(Requested(3), kSceneEmpty);
}

TEST_F(ModeSelectTest, CancellingTheDifficultyKeepsHardModeAndChoosesAgain) {
  Save().doriTarnOpen = 1;
  Save().hard_mode = 1;
  EnterChoosing();
  OpenDifficulty(0);
  // The choice opens on the saved mode, here hard.
  EXPECT_EQ(Menu().hardCursor, CCharaMenu::kHard);
  EXPECT_EQ(Press(kUpKey), CSoundMgr::kCursor);
  EXPECT_EQ(Menu().hardCursor, CCharaMenu::kNormal);
  EXPECT_EQ(Press(kCancelKey), CSoundMgr::kCancel);
  Frames(CCharaMenu::kOpenFrames);
  EXPECT_EQ(Menu().state, CCharaMenu::kChoosing);
  // Moving the cursor does not touch the save; the mode is written on deciding, so cancelling
  // leaves it as it was.
  EXPECT_EQ(Save().hard_mode, 1);
  EXPECT_EQ(Requested(1), 0);
}

TEST_F(ModeSelectTest, HardModeSkipsTheStageReadyPanel) {
  Save().doriClearCnt = 1;
  // Row 1's quest counts as cleared, which would bring up the panel for normal play, so its
  // absence below is due to hard mode.
  Save().satanClearCnt = 1;
  Save().doriTarnOpen = 1;
  EnterChoosing();
  OpenDifficulty(1);
  // The save has hard mode off, so the choice opens on normal and one step down reaches hard.
  Press(kDownKey);
  EXPECT_EQ(Press(kDecideKey), CSoundMgr::kDecide);
  EXPECT_EQ(Save().hard_mode, 1);
  Frames(CCharaMenu::kOpenFrames);
  EXPECT_EQ(Menu().state, CCharaMenu::kFadingOut);
  EXPECT_EQ(Menu().readyPanel, nullptr);
  EXPECT_EQ(RunUntilRequest(1), kSceneDoriZemra);
  EXPECT_EQ(global_->gameMode, 1);
}

// Standard-look rows after a clear, normal chosen: the panel for that row's
// stage (the long quest's clear record is the short quest being open).
TEST_F(ModeSelectTest, NormalPlayAfterAClearOpensThePanelForTheRowsStage) {
  const struct {
    int row;
    int stage;
  } rows[] = {{1, 58}, {2, 59}, {3, 60}, {4, 100}};
  Save().doriClearCnt = 1;
  Save().satanClearCnt = Save().princessClearCnt = Save().knightClearCnt = 1;
  // Sets all three bits, which open rows 2, 3 and 4.
  Save().finalStagesReached = 7;
  Save().doriTarnOpen = 1;
  for (const auto& r : rows) {
    SCOPED_TRACE(r.row);
    EnterChoosing();
    OpenDifficulty(r.row);
    // Hard mode is off in the save, so the cursor already stands on normal.
    Press(kDecideKey);
    Frames(CCharaMenu::kOpenFrames);
    ASSERT_EQ(Menu().state, CCharaMenu::kReadyPanel);
    ASSERT_NE(Menu().readyPanel, nullptr);
    EXPECT_EQ(Menu().readyPanel->Stage(), r.stage);
  }
}

TEST_F(ModeSelectTest, BackingOutOfThePanelChoosesAgainAndStartingGoesInTheSameFrame) {
  hgtest::GhostRaceStandIn standIn;
  const auto handle = standIn.ShareGhost(hgtest::GhostRaceStandIn::kFriend, 58, hgtools::MakeWalkingRun(30, 1));
  // The board is for stage 58, the one the panel shows for row 1, and its entry names the friend's
  // shared run.
  standIn.WriteBoard(58, {{hgtest::GhostRaceStandIn::kFriend, 90000, handle}});
  ASSERT_TRUE(standIn.Start());
  Save().doriClearCnt = 1;
  Save().satanClearCnt = 1;
  EnterChoosing();
  MoveTo(1);
  // With doriTarnOpen unset there is no difficulty choice, so this press leads straight to the
  // panel.
  Press(kDecideKey);
  Frames(12);  // the panel opens and comes to rest
  Press(kCancelKey);
  Frames(CCharaMenu::kOpenFrames);
  EXPECT_EQ(Menu().state, CCharaMenu::kChoosing);
  EXPECT_EQ(Menu().openCount, CCharaMenu::kOpenFrames);
  EXPECT_EQ(Menu().readyPanel, nullptr);

  Press(kDecideKey);
  Frames(12);
  EXPECT_EQ(Press(kDecideKey), CSoundMgr::kDecide);  // start, with the ghost race on
  // The friend's ghost comes down before the fade starts.
  for (int i = 0; i < 30 && !Menu().readyPanel->Started(); ++i) {
    standIn.Pump();
    Frame();
  }
  // The panel has started, but the menu still waits for the fade: three frames bring no request,
  // and the first frame after the fade ends does.
  Frames(3);
  EXPECT_EQ(Requested(1), 0);
  EndFade();
  Frame();
  EXPECT_EQ(Requested(1), kSceneDoriZemra);
  // Carries the ghost race choice over to the stage; leaving the menu by cancel keeps it at 0.
  EXPECT_EQ(g_stageEntryOption, 1);
  EXPECT_EQ(Menu().openCount, CCharaMenu::kOpenFrames);  // no close animation
}

TEST_F(ModeSelectTest, TheShortQuestPlaysNormalThroughThePanelOnceTheMusicPlayerIsOpen) {
  // In the classic look row 5 needs both this clear and doriTarnOpen.
  Save().knightClearCnt = 1;
  Save().doriTarnOpen = 1;
  Save().hard_mode = 1;
  SetClassicLook(true);
  EnterChoosing();
  MoveTo(5);
  EXPECT_EQ(Press(kDecideKey), CSoundMgr::kDecide);
  // This row offers no normal/hard choice even with doriTarnOpen set, so the saved hard mode is
  // cleared here as well.
  EXPECT_EQ(Save().hard_mode, 0);
  EXPECT_EQ(Menu().state, CCharaMenu::kClosing);
  EXPECT_EQ(RunUntilRequest(1), kSceneDoriZemra);

  Save().MusicPlayerOpen = 1;
  // Replaces the request that the first half left in layer 1 before the menu is entered again.
  Layers().Layer(1).SetNextSeq(0, kSceneTitleControl, "");
  EnterChoosing();
  MoveTo(5);
  Press(kDecideKey);
  // Checked without running more frames: with no difficulty choice to close, the panel state is
  // set by the press itself.
  ASSERT_EQ(Menu().state, CCharaMenu::kReadyPanel);
  EXPECT_EQ(Menu().readyPanel->Stage(), 101);
}

TEST_F(ModeSelectTest, CancelGoesBackToTheStartMenuAfterClosing) {
  EnterChoosing();
  EXPECT_EQ(Press(kCancelKey), CSoundMgr::kCancel);
  EXPECT_EQ(RunUntilRequest(2), 7);
  EXPECT_EQ(RequestedInt(2), 1);
  // Going back replaces only the menu's own layer; no mode root may be requested in layer 1.
  EXPECT_EQ(Requested(1), 0);
  EXPECT_EQ(g_stageEntryOption, 0);
}

}  // namespace
