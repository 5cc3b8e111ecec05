// The hero mode's view of a real session, the root's watch over it, and a leaving member's hero taken out of the battle and the result rows.
#include <gtest/gtest.h>

#include "modes/dori/battle/CDoriBattle.h"
#include "modes/dori/root/CDoriZemra.h"
#include "modes/dori/root/VersusResultRows.h"
#include "modes/dori/root/VersusSession.h"
#include "net/versus/VersusSessionView.h"
#include "runtime/scene/SceneFactory.h"
#include "tests/modes/dori/battle/BattleFixture.h"
#include "tests/net/SessionKit.h"

namespace sessiontest {
namespace {

class VersusSessionViewTest : public battletest::BattleFixture, public SessionKit {
 protected:
  void SetUp() override {
    BeginSession();
    InstallVersusSessionView();
  }
  void TearDown() override {
    Layer(2).scene = nullptr;  // the test's scenes are its own
    EndSession();
    SetVersusSession(nullptr);
  }
  VersusSession& View() { return CurrentVersusSession(); }
  // The root runs an online quest: its watch looks at the session.
  void GoOnline() { root_->State().online = true; }
  void ExpectLeftForTheErrorScene() {
    EXPECT_EQ(Layer(1).requestedSceneId, CDoriZemra::kOnlineErrorSceneId);
    for (int layer = 2; layer <= 4; ++layer) EXPECT_EQ(Layer(layer).requestedSceneId, kSceneEmpty) << layer;
  }
};

TEST_F(VersusSessionViewTest, TheViewAnswersFromTheSlotRecords) {
  // No session yet: an empty lobby.
  EXPECT_FALSE(View().SlotPresent(0));
  EXPECT_EQ(View().LocalSlot(), VersusSession::kNoSlot);
  EXPECT_EQ(View().HostSlot(), VersusSession::kNoSlot);
  EXPECT_FALSE(View().SendStartSync());

  ASSERT_TRUE(StartAsOwner());
  ASSERT_NE(PeerEnters(2), nullptr);
  EXPECT_TRUE(View().SlotPresent(0));
  EXPECT_TRUE(View().SlotPresent(1));
  EXPECT_FALSE(View().SlotPresent(2));
  EXPECT_FALSE(View().SlotPresent(7));
  EXPECT_EQ(View().LocalSlot(), 0);
  EXPECT_EQ(View().HostSlot(), 0);
  EXPECT_TRUE(View().IsHost());
  EXPECT_EQ(View().PlayerCount(), 2);
  EXPECT_STREQ(View().SlotName(1), "Peer2");
  EXPECT_STREQ(View().SlotName(3), "");
  EXPECT_EQ(View().Semantics(1), CGameNetPlayer::kStarted);
  CCharDori* member = Session().Record(1)->PlayerInfo().hero;
  ASSERT_NE(member, nullptr);
  EXPECT_EQ(View().SlotHero(1), member);
  EXPECT_EQ(View().SlotHero(0), nullptr);

  EXPECT_FALSE(View().SlotReady(1));
  Session().Record(1)->PlayerInfo().ready = 1;
  EXPECT_TRUE(View().SlotReady(1));

  // Ready for the race from the rules' confirmation on.
  View().SetMySemantics(CGameNetPlayer::kPrepared);
  EXPECT_FALSE(View().MySlotReady());
  View().SetMySemantics(CGameNetPlayer::kRuleConfirmed);
  EXPECT_TRUE(View().MySlotReady());
  EXPECT_EQ(Session().GetMyPlayerInfo()->Semantics(), CGameNetPlayer::kRuleConfirmed);

  // The own record holds no hero: the own player number is the slot.
  EXPECT_EQ(root_->GetMyPlayerNumber(), 0);
  EXPECT_TRUE(View().SendStartSync());
}

TEST_F(VersusSessionViewTest, AMissingHostSendsThePlayerToTheErrorScene) {
  GoOnline();
  CGameNetWork::Initialize();  // a session that joined no lobby: nobody owns it
  bed_.Log().Clear();
  root_->PreUpdate();
  EXPECT_EQ(Logged("*** Host is missing"), 1u);
  ExpectLeftForTheErrorScene();
}

TEST_F(VersusSessionViewTest, TheWatchLeavesOnAHostErrorOrALostMatchOnly) {
  GoOnline();
  ASSERT_TRUE(StartAsOwner());
  CGameNetPlayer* mine = Session().GetMyPlayerInfo();
  ASSERT_NE(mine, nullptr);
  struct Case {
    int32_t state;
    bool lost;
    bool leaves;
    int32_t after;
  };
  for (const Case& c : {Case{CGameNetPlayer::kStarted, true, false, CGameNetPlayer::kStarted},
                        Case{CGameNetPlayer::kRuleConfirmed, true, false, CGameNetPlayer::kRuleConfirmed},
                        Case{CGameNetPlayer::kInField, false, false, CGameNetPlayer::kInField},
                        Case{CGameNetPlayer::kInField, true, true, CGameNetPlayer::kLost},
                        Case{CGameNetPlayer::kRunning, true, true, CGameNetPlayer::kLost}}) {
    SCOPED_TRACE(c.state);
    Layer(1).requestedSceneId = 0;
    mine->SetSemantics(c.state);
    if (c.lost) {
      Session().SetLostConnection();
    } else {
      Session().ClearLostConnection();
    }
    root_->PreUpdate();
    EXPECT_EQ(Layer(1).requestedSceneId, c.leaves ? CDoriZemra::kOnlineErrorSceneId : 0);
    EXPECT_EQ(mine->Semantics(), c.after);
  }
  // The owner is this machine: its own lost state is the host's error.
  Session().ClearLostConnection();
  Layer(1).requestedSceneId = 0;
  mine->SetSemantics(CGameNetPlayer::kLost);
  bed_.Log().Clear();
  root_->PreUpdate();
  EXPECT_EQ(Logged("*** Host connection error"), 1u);
  ExpectLeftForTheErrorScene();
}

// The battle may be the sub-scene or a scripted one fought over the field.
TEST_F(VersusSessionViewTest, AMemberLeavingMidBattleIsTakenOutOfItAndDeletedOnce) {
  ASSERT_TRUE(StartAsOwner());
  for (int layer : {2, 3}) {
    SCOPED_TRACE(layer);
    const uint32_t account = static_cast<uint32_t>(layer);  // a new member each time
    compat::steam::HubClient* peer = PeerEnters(account);
    ASSERT_NE(peer, nullptr);
    const int slot = Session().SlotOf(CSteamID::ForUser(account));
    ASSERT_NE(Session().Record(slot), nullptr);
    CCharDori* member = Session().Record(slot)->PlayerInfo().hero;
    ASSERT_NE(member, nullptr);
    CDoriBattle& battle = Start(1);
    Layer(2).scene = layer == 2 ? static_cast<CSeqSkeleton*>(&battle) : nullptr;
    Layer(2).currentSceneId = layer == 2 ? kDoriBattleSceneId : kDoriFieldSceneId;
    Layer(3).scene = layer == 3 ? &battle : nullptr;
    Layer(3).currentSceneId = layer == 3 ? kDoriBattleSceneId : kSceneEmpty;
    BattleActor* actor = battle.SpawnMember(1, member, nullptr);
    ASSERT_NE(actor, nullptr);

    ASSERT_TRUE(peer->LeaveLobby(Session().CurrentLobbyID().GetAccountID()));
    bed_.Pump(8);
    EXPECT_EQ(Session().Record(slot)->PlayerInfo().hero, nullptr);
    for (int i = 0; i < CDoriBattle::kObjects; ++i) EXPECT_NE(battle.Actor(i).character, member) << i;
    int heroes = 0;
    for (CCharDori* held : root_->playerHeroes) heroes += held != nullptr ? 1 : 0;
    EXPECT_EQ(heroes, 1);  // the own hero alone
    // A second word of the same leave finds nothing to delete.
    root_->removeDori(member);
    EXPECT_EQ(root_->playerHeroes[0], root_->State().ownHero);
    Layer(2).scene = Layer(3).scene = nullptr;
  }
}

// A result scene keeping the rows, as the versus clear keeps them.
struct RowsScene : CSeqSkeleton, VersusResultRowsHolder {
  VersusResultRows rows;
  VersusResultRows* ResultRows() override { return &rows; }
};

TEST_F(VersusSessionViewTest, AMemberLeavingTheResultIsTakenOutOfItsRows) {
  ASSERT_TRUE(StartAsOwner());
  compat::steam::HubClient* peer = PeerEnters(2);
  ASSERT_NE(peer, nullptr);
  CCharDori* member = Session().Record(1)->PlayerInfo().hero;
  RowsScene scene;
  scene.rows.heroes[0] = root_->State().ownHero;
  scene.rows.heroes[1] = member;
  scene.rows.count = 2;
  scene.rows.cursor = 1;
  Layer(2).scene = &scene;
  Layer(2).currentSceneId = CDoriZemra::kOnlineClearSceneId;

  ASSERT_TRUE(peer->LeaveLobby(Session().CurrentLobbyID().GetAccountID()));
  bed_.Pump(8);
  EXPECT_EQ(scene.rows.heroes[1], nullptr);
  EXPECT_EQ(scene.rows.count, 1);
  EXPECT_EQ(scene.rows.cursor, 0);
}

}  // namespace
}  // namespace sessiontest
