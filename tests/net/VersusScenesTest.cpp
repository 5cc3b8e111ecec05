// Tests of the versus scenes with a real session on the network bed: the matching, the stage select, the game over cards and the error scene.
#include <gtest/gtest.h>

#include <memory>

#include "modes/dori/root/CDoriZemra.h"
#include "modes/dori/root/VersusSession.h"
#include "net/CGameNetWork.h"
#include "net/SteamNetGameRule.h"
#include "net/versus/CAdHocInitializer.h"
#include "net/versus/CDoriAdhocClear.h"
#include "net/versus/CDoriAdhocError.h"
#include "net/versus/CDoriAdhocGameover.h"
#include "net/versus/CDoriAdhocStageSelect.h"
#include "net/versus/VersusSceneSteps.h"
#include "net/versus/VersusSessionView.h"
#include "runtime/services/VersusSessionEnd.h"
#include "runtime/text/TextTable.h"
#include "runtime/ui/system/OperateExpl.h"
#include "tests/runtime/ui/system/GuideFixture.h"
#include "platform/input/LogicalKeys.h"
#include "runtime/scene/SceneFactory.h"
#include "tests/modes/dori/root/RootFixture.h"
#include "tests/net/SessionKit.h"

namespace sessiontest {
namespace {

class VersusScenesTest : public roottest::PlayedSceneFixture, public SessionKit {
 protected:
  void SetUp() override {
    BeginSession();
    AddLayers();
  }
  void TearDown() override {
    scene_.reset();
    if (root_ != nullptr) {
      // The root ends the session as it goes, as in the game.
      Layer(1).scene = nullptr;
      delete root_;
      root_ = nullptr;
    }
    EndSession();
    SetVersusSessionEndHook(nullptr);
    SetVersusSession(nullptr);
    global_->netPlay = 0;
    FreeTextTable();
  }
  // The hero mode's root made online over the running session, seated in layer 1
  // under the given sub-scene, as the matching scene leaves it.
  CDoriZemra& SeatOnlineRoot(int layer2SceneId = 0) {
    InstallVersusSessionView();
    SetVersusSessionEndHook(&CGameNetWork::Finalize);
    global_->netPlay = 1;
    root_ = SeatRoot(layer2SceneId);
    return *root_;
  }
  // Every text "Text<n>", a few their own.
  static void GiveTexts(const std::vector<std::pair<int, std::string>>& texts = {}) {
    Texts().LoadFromBytes(sysuitest::TextTableBytes(texts));
  }
  CSeqSkeleton& PlayedScene() override { return *scene_; }
  // One frame of the network, then of the scene.
  void Step() {
    bed_.Frame();
    Frame();
  }
  void Press(int key) {
    Hold({key});
    Step();
    Hold({key}, false);
  }
  template <typename Scene>
  Scene& Scene_() {
    return static_cast<Scene&>(*scene_);
  }
  CSeqManager& Requests(int layer) { return Layer(layer); }

  std::unique_ptr<CSeqSkeleton> scene_;
};

// ---- The root online ----

TEST_F(VersusScenesTest, TheOnlineRootTakesItsSlotAndGivesTheMembersPresentTheirHeroes) {
  GiveTexts({{CFontDevice::kRankNameText, "RankText"}});
  CFontDevice& font = *global_->fontDevice;
  ASSERT_TRUE(font.SetTagName(CFontDevice::kRankName, "Mine"));
  ASSERT_TRUE(StartAsOwner());
  ASSERT_NE(PeerEnters(2), nullptr);
  ASSERT_NE(PeerEnters(3), nullptr);
  // A member whose persona carries the black star.
  std::snprintf(Session().Record(2)->PlayerInfo().name, sizeof Session().Record(2)->PlayerInfo().name,
                "\x81\x9A" "Star\x81\x9A");
  for (int slot = 0; slot < 3; ++slot) ASSERT_EQ(Session().Record(slot)->PlayerInfo().hero, nullptr) << slot;

  CDoriZemra& root = SeatOnlineRoot();
  CCharDori* own = root.State().ownHero;
  ASSERT_NE(own, nullptr);
  EXPECT_EQ(own->playerIndex, Session().LocalSlot());
  // The stage's reset marks this machine's player by the root's own number.
  EXPECT_EQ(root.State().playerNumber, Session().LocalSlot());
  EXPECT_EQ(own->drawOrder, Session().LocalSlot());
  EXPECT_STREQ(own->name, Session().GetMyPlayerInfo()->PlayerInfo().name);
  EXPECT_EQ(Session().GetMyPlayerInfo()->PlayerInfo().hero, own);
  EXPECT_EQ(own->shown, 0);
  struct Member {
    int slot;
    const char* name;
  } members[] = {{1, "Peer2"}, {2, "\x81\x99" "Star\x81\x99"}};
  for (const Member& member : members) {
    SCOPED_TRACE(member.slot);
    CCharDori* hero = Session().Record(member.slot)->PlayerInfo().hero;
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(hero->playerIndex, member.slot);
    EXPECT_EQ(hero->drawOrder, own->playerIndex);
    EXPECT_EQ(hero->sceneId, CCharDori::kFieldSceneId);
    EXPECT_EQ(hero->shown, 0);
    EXPECT_STREQ(hero->name, member.name);
    int held = 0;
    for (CCharDori* each : root.playerHeroes) held += each == hero ? 1 : 0;
    EXPECT_EQ(held, 1);
  }
  // A member who comes later gets one hero from the session, no second one.
  ASSERT_NE(PeerEnters(4), nullptr);
  CCharDori* late = Session().Record(3)->PlayerInfo().hero;
  ASSERT_NE(late, nullptr);
  for (int i = 0; i < CDoriZemra::kPlayerSlots; ++i) {
    for (int k = 0; k < i; ++k) EXPECT_NE(root.playerHeroes[i], root.playerHeroes[k]) << i << " " << k;
    EXPECT_NE(root.playerHeroes[i], nullptr) << i;
  }

  ASSERT_NE(root.buttonGuide, nullptr);
  EXPECT_FLOAT_EQ(root.buttonGuide->Depth(), 5000.0f);
  EXPECT_EQ(root.buttonGuide->GetKind(), OperateExpl::kNone);
  // Online the rank text stands for this machine's player; the own name comes back as the root goes.
  EXPECT_STREQ(font.GetTagName(CFontDevice::kRankName), "RankText");
  EXPECT_STREQ(root.savedPlayerName, "Mine");
  root.Exit();
  EXPECT_EQ(root.buttonGuide, nullptr);
  Layer(1).scene = nullptr;
  delete root_;
  root_ = nullptr;
  EXPECT_STREQ(font.GetTagName(CFontDevice::kRankName), "Mine");
}

// ---- The matching scene ----

TEST_F(VersusScenesTest, TheHostPreparesAndStartsTheRootOverThreeFrames) {
  scene_ = std::make_unique<CAdHocInitializer>();
  scene_->Init(0, "");
  auto& matching = Scene_<CAdHocInitializer>();
  for (int i = 0; i < 64 && matching.CurrentState() == CAdHocInitializer::kMatching; ++i) Step();
  ASSERT_EQ(matching.CurrentState(), CAdHocInitializer::kHost);
  Frame();
  EXPECT_EQ(matching.CurrentState(), CAdHocInitializer::kReady);
  EXPECT_EQ(Session().GetMyPlayerInfo()->Semantics(), CGameNetPlayer::kPrepared);
  Frame();
  EXPECT_EQ(matching.CurrentState(), CAdHocInitializer::kStart);
  EXPECT_EQ(Requests(1).requestedSceneId, 0);
  Frame();
  EXPECT_EQ(matching.CurrentState(), CAdHocInitializer::kDone);
  EXPECT_EQ(Requests(1).requestedSceneId, kSceneDoriZemra);
}

TEST_F(VersusScenesTest, CancelInTheFrameTheLobbyBecomesReadyStillLeaves) {
  scene_ = std::make_unique<CAdHocInitializer>();
  scene_->Init(0, "");
  for (int i = 0; i < 64 && Session().LocalSlot() == kNoSlot; ++i) bed_.Frame();
  ASSERT_NE(Session().LocalSlot(), kNoSlot);
  Press(logical_key::kCancel);
  EXPECT_EQ(Scene_<CAdHocInitializer>().CurrentState(), CAdHocInitializer::kDone);
  EXPECT_EQ(Requests(1).requestedSceneId, 10);
  EXPECT_EQ(Requests(1).requestInt, 7);
  bed_.Pump(8);
  EXPECT_FALSE(Session().Lobby().IsRunning());
}

TEST_F(VersusScenesTest, WhileMatchingOnlyTheMatchingLineShowsWithoutTheDeveloperTools) {
  scene_ = std::make_unique<CAdHocInitializer>();
  scene_->Init(0, "");
  auto& matching = Scene_<CAdHocInitializer>();
  for (int i = 0; i < 64 && matching.CurrentState() == CAdHocInitializer::kMatching; ++i) Step();
  ASSERT_EQ(matching.CurrentState(), CAdHocInitializer::kHost);
  char lines[CAdHocInitializer::kMaxLines][CAdHocInitializer::kLineBytes];
  int y[CAdHocInitializer::kMaxLines];
  if (!CAdHocInitializer::LobbyViewEnabled()) {
    ASSERT_EQ(matching.DescribeScreen(lines, y), 1);
    EXPECT_STREQ(lines[0], "Now matching...");
  }
}

// ---- The stage select ----

class StageSelectTest : public VersusScenesTest {
 protected:
  void SetUp() override {
    VersusScenesTest::SetUp();
    ASSERT_TRUE(StartAsOwner());
    SeatOnlineRoot(CDoriAdhocStageSelect::kSceneId);
    scene_ = std::make_unique<CDoriAdhocStageSelect>();
    scene_->Init(0, "");
    ASSERT_EQ(Select().DesignState(), CDoriAdhocStageSelect::kDesignStart);
    Step();
  }
  CDoriAdhocStageSelect& Select() { return Scene_<CDoriAdhocStageSelect>(); }
  void Steps(int n) {
    for (int i = 0; i < n; ++i) Step();
  }
};

TEST_F(StageSelectTest, TheHostFixesTheRuleAfterThreeCountdowns) {
  ASSERT_EQ(Select().CurrentState(), CDoriAdhocStageSelect::kHostMap);
  EXPECT_EQ(Select().DesignState(), CDoriAdhocStageSelect::kDesignMap);
  for (int32_t next : {CDoriAdhocStageSelect::kHostRules, CDoriAdhocStageSelect::kHandicap,
                       CDoriAdhocStageSelect::kWaiting}) {
    const int32_t before = Select().CurrentState();
    // The scene alone: the network has nothing to do while the countdown runs.
    for (int i = 0; i < CDoriAdhocStageSelect::kCountdownFrames - 1; ++i) Frame();
    EXPECT_EQ(Select().CurrentState(), before) << "the countdown has not run out";
    Step();
    ASSERT_EQ(Select().CurrentState(), next);
  }
  EXPECT_EQ(Session().GetMyPlayerInfo()->Semantics(), CGameNetPlayer::kRuleConfirmed);
  EXPECT_FALSE(Session().Matching().IsJoinEnabled());
  for (int i = 0; i < 16 && Select().CurrentState() == CDoriAdhocStageSelect::kWaiting; ++i) Step();
  EXPECT_TRUE(SteamNetGameRule::Current().fixed);
  EXPECT_EQ(Select().CurrentState(), CDoriAdhocStageSelect::kDone);
  EXPECT_EQ(Requests(2).requestedSceneId, CDoriAdhocStageSelect::kFieldSceneId);
  EXPECT_EQ(Session().GetMyPlayerInfo()->PlayerInfo().mapId, 150);
  EXPECT_EQ(Session().GetMyPlayerInfo()->PlayerInfo().ready, 1);
}

TEST_F(StageSelectTest, TheMapWrapsBothWays) {
  Press(logical_key::kLeft);
  EXPECT_EQ(SteamNetGameRule::Current().map, 9);
  Step();
  Press(logical_key::kRight);
  EXPECT_EQ(SteamNetGameRule::Current().map, 0);
}

TEST_F(StageSelectTest, TheHandicapStaysBetweenOneAndTen) {
  Press(logical_key::kDecide);
  Step();
  Press(logical_key::kDecide);
  ASSERT_EQ(Select().CurrentState(), CDoriAdhocStageSelect::kHandicap);
  CGameNetPlayer& mine = *Session().GetMyPlayerInfo();
  Press(logical_key::kLeft);
  EXPECT_EQ(mine.Handicap(), 1);
  for (int i = 0; i < 12; ++i) {
    Press(logical_key::kRight);
    Step();
  }
  EXPECT_EQ(mine.Handicap(), 10);
}

TEST_F(StageSelectTest, CancelWhileWaitingOpensTheLeaveQuestion) {
  // A member that never confirms keeps the owner waiting.
  ASSERT_NE(PeerEnters(2), nullptr);
  for (int i = 0; i < 3; ++i) {
    Press(logical_key::kDecide);
    Step();
  }
  ASSERT_EQ(Select().CurrentState(), CDoriAdhocStageSelect::kWaiting);
  Steps(8);
  EXPECT_EQ(Select().CurrentState(), CDoriAdhocStageSelect::kWaiting);
  Press(logical_key::kCancel);
  EXPECT_TRUE(Select().LeaveQuestionOpen());
  EXPECT_EQ(Requests(4).requestedSceneId, 108);
  EXPECT_EQ(Requests(4).requestInt, CDoriAdhocStageSelect::kLeaveQuestion);
}

// ---- The game over cards ----

TEST(VersusGameOverCards, AnchorsFollowThePlayerCount) {
  struct Case {
    int entries;
    int slot;
    float x;
    float y;
  } cases[] = {{1, 0, 640, 128},  {1, 1, 640, 128},  {1, 2, 640, 424},  {1, 3, 640, 424},
               {2, 0, 195, 360},  {2, 1, 1044, 360}, {2, 3, 1044, 360}, {3, 0, 195, 360},
               {3, 1, 1044, 128}, {3, 2, 1044, 424}, {3, 3, 1044, 360}, {4, 0, 195, 128},
               {4, 1, 1044, 128}, {4, 2, 195, 424},  {4, 3, 1044, 424}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.entries << " players, slot " << c.slot);
    const CDoriAdhocGameover::Anchor anchor = CDoriAdhocGameover::CardAnchor(c.entries, c.slot);
    EXPECT_FLOAT_EQ(anchor.x, c.x);
    EXPECT_FLOAT_EQ(anchor.y, c.y);
  }
}

TEST_F(VersusScenesTest, TheGameOverCursorStepsOverEmptySlots) {
  ASSERT_TRUE(StartAsOwner());
  ASSERT_NE(PeerEnters(2), nullptr);
  ASSERT_NE(PeerEnters(3), nullptr);
  ASSERT_TRUE(Session().IsSlotAssigned(2));
  // Slot 1's member goes: the members hold slots 0 and 2.
  Session().FreeAUID(1);
  Session().Record(1)->SetAuid(4);
  SeatOnlineRoot(CDoriAdhocGameover::kSceneId);
  scene_ = std::make_unique<CDoriAdhocGameover>();
  scene_->Init(0, "");
  auto& gameOver = Scene_<CDoriAdhocGameover>();
  Press(logical_key::kRight);
  EXPECT_EQ(gameOver.Cursor(), 2);
  Step();
  Press(logical_key::kRight);
  EXPECT_EQ(gameOver.Cursor(), 0);
  EXPECT_EQ(gameOver.DesignState(), CDoriAdhocGameover::kDesignGameOver);
}

// ---- The result ----

class ResultTest : public VersusScenesTest {
 protected:
  // The owner and one member raced; every hero took part.
  void SetUp() override {
    VersusScenesTest::SetUp();
    ASSERT_TRUE(StartAsOwner());
    ASSERT_NE(PeerEnters(2), nullptr);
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

// ---- The error scene ----

TEST_F(VersusScenesTest, TheErrorSceneLeavesShowsTheMessageAndReturnsToTheTitle) {
  ASSERT_TRUE(StartAsOwner());
  scene_ = std::make_unique<CDoriAdhocError>();
  scene_->Init(0, "");
  EXPECT_EQ(Requests(4).requestedSceneId, 108);
  EXPECT_EQ(Requests(4).requestInt, CDoriAdhocError::kMessage);
  Step();
  EXPECT_FALSE(Scene_<CDoriAdhocError>().Finished()) << "waits for the message box";
  Requests(4).requestedSceneId = 0;
  Step();
  EXPECT_TRUE(Scene_<CDoriAdhocError>().Finished());
  EXPECT_EQ(Requests(1).requestedSceneId, 10);
  EXPECT_EQ(Requests(1).requestInt, 7);
  bed_.Pump(8);
  EXPECT_FALSE(Session().Lobby().IsRunning());
}

}  // namespace
}  // namespace sessiontest
