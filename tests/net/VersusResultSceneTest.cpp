// Tests of the versus result over a real session: its rows and cursor, the autosave wait, the rematch, leaving, the reopened lobby and a player who leaves while it shows.
#include <gtest/gtest.h>

#include <memory>

#include "modes/dori/root/CDoriZemra.h"
#include "net/CGameNetWork.h"
#include "net/SteamNetMatching.h"
#include "net/versus/CDoriAdhocClear.h"
#include "net/versus/CDoriAdhocStageSelect.h"
#include "net/versus/VersusSceneSteps.h"
#include "platform/input/LogicalKeys.h"
#include "runtime/progress/FlagSet.h"
#include "tests/net/VersusScenesKit.h"

namespace sessiontest {
namespace {

// ---- The result ----

class ResultTest : public VersusScenesTest {
 protected:
  // The owner and one member raced; every hero took part.
  void SetUp() override {
    VersusScenesTest::SetUp();
    ASSERT_TRUE(StartAsOwner());
    peer_ = PeerEnters(2);
    ASSERT_NE(peer_, nullptr);
    SeatOnlineRoot(CDoriAdhocClear::kSceneId);
    for (int slot = 0; slot < 2; ++slot) {
      CCharDori* hero = Session().Record(slot)->PlayerInfo().hero;
      ASSERT_NE(hero, nullptr) << slot;
      hero->present = 1;
    }
  }
  CDoriAdhocClear& Result() { return Scene_<CDoriAdhocClear>(); }
  void Open() {
    scene_ = std::make_unique<CDoriAdhocClear>();
    scene_->Init(0, "");
  }
  // The autosave dialog asked for in Init has run and gone.
  void AutoSaveDone() { Requests(3).requestedSceneId = 0; }

  compat::steam::HubClient* peer_ = nullptr;
};

TEST_F(ResultTest, WithoutAWinnerTheFirstRowStaysEmptyAndUpAndDownDoNothing) {
  Open();
  EXPECT_EQ(Result().Rows().heroes[0], nullptr);
  EXPECT_EQ(Result().Rows().cursor, 1);
  EXPECT_EQ(Result().DesignState(), CDoriAdhocClear::kDesignResult);
  AutoSaveDone();
  for (int key : {logical_key::kUp, logical_key::kDown}) {
    Press(key);
    Step();
    EXPECT_EQ(Result().Rows().cursor, 1) << key;
  }
}

TEST_F(ResultTest, TheWinnerTakesTheFirstRowWithTheCursorOnIt) {
  global_->eventFlags->Set(CDoriAdhocClear::kFirstWinFlag + 1, 1);
  Open();
  EXPECT_EQ(Result().Rows().heroes[0], Session().Record(1)->PlayerInfo().hero);
  EXPECT_EQ(Result().Rows().heroes[1], root_->State().ownHero);
  EXPECT_EQ(Result().Rows().cursor, 0);
  EXPECT_FALSE(Result().LocalWinner());
}

TEST_F(ResultTest, KeysWaitForTheAutoSaveThenTheRematchGoesBackToTheStageSelect) {
  Open();
  ASSERT_EQ(Requests(3).requestedSceneId, versusscenes::kAutoSaveSceneId);
  Press(versusscenes::kRematchKey);
  EXPECT_EQ(Requests(2).requestedSceneId, 0) << "the rematch waits for the autosave";
  AutoSaveDone();
  Step();
  Press(versusscenes::kRematchKey);
  EXPECT_EQ(Session().GetMyPlayerInfo()->Semantics(), CGameNetPlayer::kPrepared);
  EXPECT_EQ(Requests(2).requestedSceneId, CDoriAdhocStageSelect::kSceneId);
}

TEST_F(ResultTest, LeavingReturnsToTheTitle) {
  Open();
  AutoSaveDone();
  Press(versusscenes::kLeaveKey);
  EXPECT_EQ(Requests(1).requestedSceneId, versusscenes::kTitleSceneId);
  EXPECT_EQ(Requests(1).requestInt, versusscenes::kTitleReturn);
}

TEST_F(ResultTest, ASinglePlayerCannotMoveTheCursorAway) {
  // Only this machine's hero took part.
  Session().Record(1)->PlayerInfo().hero->present = 0;
  struct Case {
    bool won;
    int32_t cursor;
  } cases[] = {{true, 0}, {false, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.won ? "won" : "nobody won");
    global_->eventFlags->Set(CDoriAdhocClear::kFirstWinFlag, c.won ? 1 : 0);
    Open();
    AutoSaveDone();
    ASSERT_EQ(Result().RowCount(), 1);
    ASSERT_EQ(Result().Rows().cursor, c.cursor);
    EXPECT_EQ(Result().Rows().heroes[c.cursor], root_->State().ownHero);
    EXPECT_EQ(Result().LocalWinner(), c.won);
    for (int key : {logical_key::kLeft, logical_key::kRight, logical_key::kDown, logical_key::kUp}) {
      Press(key);
      Step();
      EXPECT_EQ(Result().Rows().cursor, c.cursor) << "key " << key;
    }
  }
}

TEST_F(ResultTest, TheOwnerReopensTheLobbyOnlyWhileItIsClosed) {
  // The stage select closed it when the rule was fixed.
  Session().Matching().DisableJoin();
  bed_.Pump(2);
  ASSERT_EQ(LobbyValue(kJoinEnableKey), "0");
  Open();
  bed_.Pump(2);
  EXPECT_EQ(LobbyValue(kJoinEnableKey), "1");
  EXPECT_TRUE(Session().Matching().IsJoinEnabled());
  // Shown again while the lobby counts as open, the result writes nothing.
  SetLobbyValue(kJoinEnableKey, "0");
  Open();
  bed_.Pump(2);
  EXPECT_EQ(LobbyValue(kJoinEnableKey), "0");
}

TEST_F(VersusScenesTest, AGuestsResultLeavesTheLobbyClosed) {
  EnterAsGuest();
  owner_->SetLobbyData(lobby_.GetAccountID(), kJoinEnableKey, "0");
  bed_.Pump(4);
  ASSERT_EQ(LobbyValue(kJoinEnableKey), "0");
  SeatOnlineRoot(CDoriAdhocClear::kSceneId);
  scene_ = std::make_unique<CDoriAdhocClear>();
  scene_->Init(0, "");
  bed_.Pump(4);
  EXPECT_EQ(LobbyValue(kJoinEnableKey), "0");
  EXPECT_EQ(Logged("is written by the owner only"), 0u);
}

TEST_F(ResultTest, APlayerWhoLeavesIsTakenOutOfTheRowsAndTheCursorStaysOnAHero) {
  Open();
  // The result is the root's sub-scene, as in the game.
  Layer(2).scene = scene_.get();
  AutoSaveDone();
  CCharDori* leaver = Session().Record(1)->PlayerInfo().hero;
  ASSERT_EQ(Result().Rows().heroes[1], root_->State().ownHero);
  ASSERT_EQ(Result().Rows().heroes[2], leaver);
  Press(logical_key::kLeft);
  ASSERT_EQ(Result().Rows().cursor, 2);

  ASSERT_TRUE(peer_->LeaveLobby(Session().CurrentLobbyID().GetAccountID()));
  for (int i = 0; i < 32 && Result().Rows().heroes[2] != nullptr; ++i) Step();
  EXPECT_EQ(Result().Rows().heroes[2], nullptr);
  EXPECT_EQ(Result().Rows().steamIds[2], 0u);
  EXPECT_EQ(Result().Rows().count, 1);
  EXPECT_EQ(Result().Rows().cursor, 1) << "back on the remaining hero";
  EXPECT_EQ(Result().Rows().heroes[1], root_->State().ownHero);
  for (CCharDori* held : root_->playerHeroes) EXPECT_NE(held, leaver);
}

// A player who leaves the middle row leaves a gap the cursor passes over.
TEST_F(ResultTest, TheCursorPassesOverTheRowOfAPlayerWhoLeft) {
  compat::steam::HubClient* third = PeerEnters(3);
  ASSERT_NE(third, nullptr);
  CCharDori* thirdHero = Session().Record(2)->PlayerInfo().hero;
  ASSERT_NE(thirdHero, nullptr);
  thirdHero->present = 1;
  Open();
  Layer(2).scene = scene_.get();
  AutoSaveDone();
  ASSERT_EQ(Result().Rows().heroes[3], thirdHero);
  ASSERT_EQ(Result().Rows().cursor, 1);

  ASSERT_TRUE(peer_->LeaveLobby(Session().CurrentLobbyID().GetAccountID()));
  for (int i = 0; i < 32 && Result().Rows().heroes[2] != nullptr; ++i) Step();
  ASSERT_EQ(Result().Rows().heroes[2], nullptr);
  ASSERT_EQ(Result().Rows().count, 2);
  // A frame between presses lets each key go, so each press is taken.
  for (auto [key, row] : {std::pair{logical_key::kLeft, 3}, std::pair{logical_key::kLeft, 1},
                          std::pair{logical_key::kRight, 3}}) {
    Press(key);
    EXPECT_EQ(Result().Rows().cursor, row);
    Step();
  }
}

}  // namespace
}  // namespace sessiontest
