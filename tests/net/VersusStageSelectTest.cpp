// Tests of the versus stage select over a real session: the owner's choices and their countdowns, the guide, the handicap, a guest's way, a missing owner and the fixed rule going into the hero mode.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "modes/dori/root/CDoriZemra.h"
#include "net/CGameNetWork.h"
#include "net/SteamNetGameRule.h"
#include "net/versus/CAdHocInitializer.h"
#include "net/versus/CDoriAdhocStageSelect.h"
#include "platform/input/LogicalKeys.h"
#include "runtime/progress/FlagSet.h"
#include "runtime/save/SaveData.h"
#include "tests/net/VersusScenesKit.h"
#include "tools/writers/SessionPacketWriter.h"

namespace sessiontest {
namespace {

// ---- The stage select ----

// The stage select opened over the online root, as the root's stage entry opens it.
class StageSelectBase : public VersusScenesTest {
 protected:
  // Leaves the scene one step past its opening, in the first state a player can act on: the map
  // choice for the owner, the handicap for a guest. The session must already be running, because
  // the scene takes the player's role from it.
  void OpenSelect() {
    // The root is seated before the scene exists, so that Init and the first step run over an
    // online root that is in the stage select.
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

class StageSelectTest : public StageSelectBase {
 protected:
  void SetUp() override {
    VersusScenesTest::SetUp();
    // The assertion ends SetUp when the session does not start, so the scene is never opened over
    // a missing session.
    ASSERT_TRUE(StartAsOwner());
    OpenSelect();
  }
};

// Nobody presses a key here: map, rules and handicap each run out on their own countdown, and the
// lone owner then passes the waiting state without a member to wait for.
TEST_F(StageSelectTest, TheHostFixesTheRuleAfterThreeCountdowns) {
  ASSERT_EQ(Select().CurrentState(), CDoriAdhocStageSelect::kHostMap);
  EXPECT_EQ(Select().DesignState(), CDoriAdhocStageSelect::kDesignMap);
  // Each entry is the state that the countdown of the state before it must lead to, so the list
  // gives the owner's whole order up to the wait.
  for (int32_t next : {CDoriAdhocStageSelect::kHostRules, CDoriAdhocStageSelect::kHandicap,
                       CDoriAdhocStageSelect::kWaiting}) {
    const int32_t before = Select().CurrentState();
    // The scene alone: the network has nothing to do while the countdown runs.
    for (int i = 0; i < CDoriAdhocStageSelect::kCountdownFrames - 1; ++i) Frame();
    EXPECT_EQ(Select().CurrentState(), before) << "the countdown has not run out";
    // The loop stops one frame short of the countdown, so this step supplies the last frame and
    // also runs the network, which the confirmation needs.
    Step();
    ASSERT_EQ(Select().CurrentState(), next);
  }
  EXPECT_EQ(Session().GetMyPlayerInfo()->Semantics(), CGameNetPlayer::kRuleConfirmed);
  // Once the owner has confirmed, the lobby takes no further members.
  EXPECT_FALSE(Session().Matching().IsJoinEnabled());
  // The bound of 16 steps turns a wait that never ends into a failed check below instead of a
  // hanging test.
  for (int i = 0; i < 16 && Select().CurrentState() == CDoriAdhocStageSelect::kWaiting; ++i) Step();
  EXPECT_TRUE(SteamNetGameRule::Current().fixed);
  EXPECT_EQ(Select().CurrentState(), CDoriAdhocStageSelect::kDone);
  EXPECT_EQ(Requests(2).requestedSceneId, CDoriAdhocStageSelect::kFieldSceneId);
  // The map was left at 0, so the stage number is 150 + 0.
  EXPECT_EQ(Session().GetMyPlayerInfo()->PlayerInfo().mapId, 150);
  EXPECT_EQ(Session().GetMyPlayerInfo()->PlayerInfo().ready, 1);
}

// The maps run from 0 to 9 and start at 0, so left goes to 9 and right from there returns to 0.
TEST_F(StageSelectTest, TheMapWrapsBothWays) {
  Press(logical_key::kLeft);
  EXPECT_EQ(SteamNetGameRule::Current().map, 9);
  Step();
  Press(logical_key::kRight);
  EXPECT_EQ(SteamNetGameRule::Current().map, 0);
}

// Unlike the map, the handicap stops at its ends. It starts at 1, so left changes nothing; of the
// twelve presses to the right, nine reach 10 and the last three have no effect.
TEST_F(StageSelectTest, TheHandicapStaysBetweenOneAndTen) {
  // Two decisions pass the map and the rules without waiting for their countdowns.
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
  // Three decisions pass the map, the rules and the handicap, which confirms the owner's own side
  // only.
  for (int i = 0; i < 3; ++i) {
    Press(logical_key::kDecide);
    Step();
  }
  ASSERT_EQ(Select().CurrentState(), CDoriAdhocStageSelect::kWaiting);
  // The member has not confirmed, so the owner is still waiting after these steps, whereas the
  // lone owner above moves on.
  Steps(8);
  EXPECT_EQ(Select().CurrentState(), CDoriAdhocStageSelect::kWaiting);
  Press(logical_key::kCancel);
  EXPECT_TRUE(Select().LeaveQuestionOpen());
  // The question is a scene of its own, requested on layer 4 and told by the request's integer
  // which question to show.
  EXPECT_EQ(Requests(4).requestedSceneId, 108);
  EXPECT_EQ(Requests(4).requestInt, CDoriAdhocStageSelect::kLeaveQuestion);
}

// The guide number changes with the state, not with the key pressed: 62 for the map, 39 for the
// rules, 41 for the handicap. The numbers are written out, so a changed constant fails here.
TEST_F(StageSelectTest, TheGuideFollowsTheOwnersChoices) {
  struct Choice {
    int32_t state;
    int32_t kind;
  } choices[] = {{CDoriAdhocStageSelect::kHostMap, 62},
                 {CDoriAdhocStageSelect::kHostRules, 39},
                 {CDoriAdhocStageSelect::kHandicap, 41}};
  EXPECT_EQ(CDoriAdhocStageSelect::kDesignStart, 40);
  for (const Choice& choice : choices) {
    ASSERT_EQ(Select().CurrentState(), choice.state);
    EXPECT_EQ(Select().DesignState(), choice.kind) << "state " << choice.state;
    Press(logical_key::kDecide);
    Step();
  }
}

// ---- A guest's stage select ----

class GuestStageSelectTest : public StageSelectBase {
 protected:
  void SetUp() override {
    VersusScenesTest::SetUp();
    EnterAsGuest();
    // A fatal assertion inside EnterAsGuest returns from that helper alone, so SetUp has to stop
    // by itself before it opens the scene without a session.
    if (HasFatalFailure()) return;
    OpenSelect();
  }
};

// A guest has no map or rules to choose, so the first step already lands on the handicap with its
// countdown still full.
TEST_F(GuestStageSelectTest, AGuestGoesStraightToItsHandicap) {
  EXPECT_EQ(Select().CurrentState(), CDoriAdhocStageSelect::kHandicap);
  EXPECT_EQ(Select().DesignState(), 41);
  EXPECT_EQ(Select().Countdown(), CDoriAdhocStageSelect::kCountdownFrames);
  Press(logical_key::kRight);
  EXPECT_EQ(Session().GetMyPlayerInfo()->Handicap(), 2);
  // Cancel asks a guest whether to leave; there are no owner's choices to go back to.
  Step();
  Press(logical_key::kCancel);
  EXPECT_TRUE(Select().LeaveQuestionOpen());
  // The open question does not change the state beneath it.
  EXPECT_EQ(Select().CurrentState(), CDoriAdhocStageSelect::kHandicap);
}

TEST_F(GuestStageSelectTest, AnOwnerGoneFromTheSlotsEndsTheSessionWithTheErrorScene) {
  ASSERT_EQ(Select().CurrentState(), CDoriAdhocStageSelect::kHandicap);
  EXPECT_EQ(Logged("*** Host is missing"), 0u);
  // The owner's table no longer names itself.
  OwnerSends(hgtools::WriteAuidPacket(lobby_.ConvertToUint64(), {0, Me().ConvertToUint64(), 0, 0}), kSysChannel);
  // The lobby itself raises no alert, so what ends the session below is the empty owner's entry in
  // the slot table.
  ASSERT_FALSE(Session().Lobby().IsAlert());
  // More steps than the scene needs, so that a message repeated on each step would be counted.
  Steps(3);
  EXPECT_EQ(Logged("*** Host is missing"), 1u) << "told once, then the scene is done";
  EXPECT_EQ(Session().GetMyPlayerInfo()->Semantics(), CGameNetPlayer::kLost);
  EXPECT_EQ(Select().CurrentState(), CDoriAdhocStageSelect::kDone);
  EXPECT_EQ(Requests(1).requestedSceneId, CAdHocInitializer::kErrorSceneId);
  for (int layer : {2, 3, 4}) EXPECT_EQ(Requests(layer).requestedSceneId, kSceneEmpty) << layer;
}

// ---- The fixed rule in the hero mode ----

struct RuleCase {
  // Becomes the last part of the test's name, so it must be unique and hold only letters, digits
  // and underscores.
  const char* name;
  bool guest;  // the rule comes from peer 2, the owner; this machine holds slot 1
  // Ends up in event flag 190, in the progress record's hard mode and in the root's hardRule.
  uint8_t hametsu;
  uint8_t pk;
  uint8_t soldOut;
  // An offset from stage 150: map 5 is stage 155.
  int8_t map;
  // Each point is worth 100 gold at the start, so 7 gives 700.
  int handicap;
};

class AppliedRuleTest : public VersusScenesTest, public testing::WithParamInterface<RuleCase> {};

// Both roles must end with the same result although the rule reaches them differently: the owner
// edits the current rule in place, a guest gets it in a packet while it waits.
TEST_P(AppliedRuleTest, TheFixedRuleGoesIntoTheHeroModeAndStartsTheField) {
  const RuleCase& c = GetParam();
  if (c.guest) {
    EnterAsGuest();
  } else {
    ASSERT_TRUE(StartAsOwner());
  }
  CDoriZemra& root = SeatOnlineRoot(CDoriAdhocStageSelect::kSceneId);
  scene_ = std::make_unique<CDoriAdhocStageSelect>();
  scene_->Init(0, "");
  auto& select = Scene_<CDoriAdhocStageSelect>();
  Step();
  // The switches are written before the two decisions, while the rule is still the owner's to
  // change. A guest is already at its handicap and skips this.
  if (!c.guest) {
    SteamNetGameRuleNotice& rule = SteamNetGameRule::Current();
    rule.hametsu = c.hametsu;
    rule.pk = c.pk;
    rule.soldOut = c.soldOut;
    rule.map = c.map;
    for (int i = 0; i < 2; ++i) {
      Press(logical_key::kDecide);
      Step();
    }
  }
  ASSERT_EQ(select.CurrentState(), CDoriAdhocStageSelect::kHandicap);
  // Must come before the decision, which takes the handicap as it stands and begins the wait.
  Session().GetMyPlayerInfo()->SetHandicap(c.handicap);
  Press(logical_key::kDecide);
  ASSERT_EQ(select.CurrentState(), CDoriAdhocStageSelect::kWaiting);
  if (c.guest) {
    // The packet carries the three switches as bits of one byte, while the current rule keeps a
    // byte for each.
    const uint8_t flags = static_cast<uint8_t>((c.hametsu ? SteamNetGameRule::kFlagHametsu : 0) |
                                               (c.pk ? SteamNetGameRule::kFlagPk : 0) |
                                               (c.soldOut ? SteamNetGameRule::kFlagSoldOut : 0));
    OwnerSends(hgtools::WriteFixedRulePacket(lobby_.ConvertToUint64(), 0, static_cast<uint8_t>(c.map), flags, 1),
               kSysChannel);
    // The owner's own state has to reach the guest as well as the rule, since the wait is for
    // confirmed players.
    OwnerIs(CGameNetPlayer::kRuleConfirmed);
  }
  for (int i = 0; i < 16 && select.CurrentState() == CDoriAdhocStageSelect::kWaiting; ++i) Step();
  ASSERT_EQ(select.CurrentState(), CDoriAdhocStageSelect::kDone);

  EXPECT_EQ(Requests(2).requestedSceneId, CDoriAdhocStageSelect::kFieldSceneId);
  EXPECT_EQ(Requests(2).requestInt, 0);
  EXPECT_EQ(root.CurrentStage(), 150 + c.map);
  const FlagSet& flags = *global_->eventFlags;
  EXPECT_EQ(flags.Test(190), c.hametsu != 0);
  EXPECT_EQ(flags.Test(191), c.pk != 0);
  EXPECT_EQ(flags.Test(192), c.soldOut != 0);
  const int own = Session().LocalSlot();
  ASSERT_EQ(own, c.guest ? 1 : 0);
  // Exactly one of the flags 193 to 196 is set, the one for the own slot: 193 for the owner in
  // slot 0, 194 for the guest in slot 1.
  for (int n = 0; n < 4; ++n) EXPECT_EQ(flags.Test(193 + n), n == own) << "player " << n;
  EXPECT_EQ(global_->Progress().hard_mode, c.hametsu);
  EXPECT_EQ(root.hardRule, c.hametsu);
  EXPECT_EQ(root.fightsRule, c.pk);
  EXPECT_EQ(root.thirdRule, c.soldOut);
  EXPECT_EQ(Hero().GetGold(), c.handicap * 100);
  EXPECT_EQ(Session().GetMyPlayerInfo()->PlayerInfo().handicapCopy, c.handicap);
  // The start position is looked up by slot in the rule itself, so a guest reads its place from
  // the owner's table.
  EXPECT_EQ(select.StartPosition(), SteamNetGameRule::Current().startPositions[own]);
}

// The cases reach both ends of the map range, 0 and 9, and of the handicap range, 1 and 10, and
// cover each role with different switches.
INSTANTIATE_TEST_SUITE_P(StageSelect, AppliedRuleTest,
                         testing::Values(RuleCase{"OwnerWithNoSwitchesOnTheFirstMap", false, 0, 0, 0, 0, 1},
                                         RuleCase{"OwnerWithHametsu", false, 1, 0, 0, 3, 2},
                                         RuleCase{"OwnerWithPkAndSoldOutOnTheLastMap", false, 0, 1, 1, 9, 10},
                                         RuleCase{"GuestWithEverySwitch", true, 1, 1, 1, 5, 7},
                                         RuleCase{"GuestWithSoldOutOnly", true, 0, 0, 1, 1, 4}),
                         [](const testing::TestParamInfo<RuleCase>& info) { return info.param.name; });

}  // namespace
}  // namespace sessiontest
