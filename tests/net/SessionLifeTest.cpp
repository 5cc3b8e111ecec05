// The session's life and what the rest of the game reads of it: a second start, the winner's name, a lost member, the local slot.
#include <gtest/gtest.h>

#include "net/SteamNetPlayer.h"
#include "runtime/services/LocalVersusSlot.h"
#include "runtime/services/VersusWinnerName.h"
#include "tests/net/SessionKit.h"

namespace sessiontest {
namespace {

TEST_F(SessionTest, StartingASecondSessionLeavesTheFirstLobbyFirst) {
  ASSERT_TRUE(StartAsOwner());
  const CSteamID first = Session().CurrentLobbyID();
  // Drops the lines of the first start, so the search below sees only what the second Initialize
  // logs.
  bed_.Log().Clear();
  CGameNetWork::Initialize();
  const auto lines = bed_.Log().Lines();
  // An index equal to lines.size() means not found, and std::min keeps the first match. A missing
  // warning or a missing leave line therefore fails one of the strict comparisons below.
  size_t warning = lines.size(), left = lines.size(), started = lines.size();
  for (size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].find("not finalize previous SteamGameNetWork") != std::string::npos) warning = std::min(warning, i);
    if (lines[i].find("OnLeave()") != std::string::npos) left = std::min(left, i);
    if (lines[i].find("CGameNetWork::Initialize()") != std::string::npos) started = std::min(started, i);
  }
  EXPECT_LT(warning, left);
  EXPECT_LT(left, started);
  ASSERT_NE(CGameNetWork::Instance(), nullptr);
  EXPECT_FALSE(Session().Lobby().IsRunning());
  EXPECT_EQ(compat::steam::SteamMatchmaking()->GetNumLobbyMembers(first), 0);
}

TEST_F(SessionTest, WinnerNameIsReadAsUtf8WhileSet) {
  SetVersusWinnerNameSource(&CGameNetWork::WinnerGamerTagUtf8);
  CGameNetWork::Initialize();
  // A running session without a winner yields null, not an empty string.
  EXPECT_EQ(VersusWinnerName(), nullptr);
  // Stored as a record keeps names: CP932, at most 15 bytes.
  CGameNetWork::setWinnerGamerTag("\x82\xA0" "bc" "0123456789ABCDEF");
  // The limit counts CP932 bytes: 2 for the kana, 2 for "bc" and 11 digits and letters make 15, so
  // "BCDEF" is cut. The same name read back as UTF-8 takes 16 bytes, as the kana needs 3 there.
  EXPECT_STREQ(CGameNetWork::WinnerGamerTag(), "\x82\xA0" "bc" "0123456789A");
  EXPECT_STREQ(VersusWinnerName(), "\xE3\x81\x82" "bc" "0123456789A");
  CGameNetWork::Finalize();
  // The source is still installed here, so the null comes from the session having ended.
  EXPECT_EQ(VersusWinnerName(), nullptr);
  SetVersusWinnerNameSource(nullptr);
}

TEST_F(SessionTest, AMemberLostDuringAMatchEndsTheSession) {
  ASSERT_TRUE(StartAsOwner());
  ASSERT_NE(PeerEnters(2), nullptr);
  ASSERT_NE(PeerEnters(3), nullptr);
  CGameNetPlayer* mine = Session().GetMyPlayerInfo();
  ASSERT_NE(mine, nullptr);
  // With the rule confirmed but the match not yet running, a loss marks the member's record and
  // leaves the lobby and the session alone.
  mine->SetSemantics(CGameNetPlayer::kRuleConfirmed);
  Session().Record(1)->OnLost();
  EXPECT_EQ(Session().Record(1)->Semantics(), CGameNetPlayer::kLost);
  EXPECT_FALSE(Session().Lobby().IsAlert());
  EXPECT_EQ(Session().LostConnection(), 0);
  mine->SetSemantics(CGameNetPlayer::kRunning);
  // Record 1 is already lost, so a second member is needed to show the same call ending the
  // session once the local state is kRunning.
  Session().Record(2)->OnLost();
  EXPECT_TRUE(Session().Lobby().IsAlert());
  EXPECT_EQ(Session().LostConnection(), 1);
}

// The lobby may report a broken connection before the member's silence does.
TEST_F(SessionTest, AMemberDisconnectedDuringAMatchEndsTheSessionAndOneWhoHoldsNoSlotDoesNot) {
  ASSERT_TRUE(StartAsOwner());
  ASSERT_NE(PeerEnters(2), nullptr);
  CGameNetPlayer* mine = Session().GetMyPlayerInfo();
  ASSERT_NE(mine, nullptr);
  const CSteamID stranger = CSteamID::ForUser(9);
  const CSteamID member = CSteamID::ForUser(2);
  mine->SetSemantics(CGameNetPlayer::kRunning);
  Session().OnMemberDisconnected(&stranger, &stranger);
  EXPECT_EQ(Session().LostConnection(), 0);
  // After the match a member may disconnect without harm; kInField below already counts as being
  // in the match, though it has not started running.
  mine->SetSemantics(CGameNetPlayer::kFinished);
  Session().OnMemberDisconnected(&member, &member);
  EXPECT_EQ(Session().LostConnection(), 0);
  EXPECT_FALSE(Session().Lobby().IsAlert());
  mine->SetSemantics(CGameNetPlayer::kInField);
  Session().OnMemberDisconnected(&member, &member);
  EXPECT_EQ(Session().LostConnection(), 1);
  EXPECT_TRUE(Session().Lobby().IsAlert());
}

TEST_F(SessionTest, LocalSlotForTheVersusStats) {
  SetLocalVersusSlotSource(&CGameNetWork::FillLocalVersusSlot);
  LocalVersusSlot slot;
  // The source is installed but there is no session yet, so the query must report failure.
  EXPECT_FALSE(GetLocalVersusSlot(&slot));
  ASSERT_TRUE(StartAsOwner());
  Session().GetMyPlayerInfo()->PlayerInfo().mapId = 153;
  Session().GetMyPlayerInfo()->PlayerInfo().killCount = 2;
  ASSERT_TRUE(GetLocalVersusSlot(&slot));
  // The lobby owner takes the first slot, and peers get theirs from 1 on.
  EXPECT_EQ(slot.auid, 0);
  EXPECT_EQ(slot.map, 153);
  EXPECT_EQ(slot.kills, 2);
  SetLocalVersusSlotSource(nullptr);
}

TEST_F(SessionTest, AFailedPeerSessionIsReportedAndItsMemberDropped) {
  ASSERT_TRUE(StartAsOwner());
  ASSERT_NE(PeerEnters(2), nullptr);
  SteamNetPlayer* member = Session().Lobby().FindMember(CSteamID::ForUser(2));
  ASSERT_NE(member, nullptr);
  compat::steam::P2PSessionConnectFail_t failure{};
  failure.m_steamIDRemote = CSteamID::ForUser(2);
  // The failure is handed over directly, so the connection to the peer need not really break. The
  // member is expelled within this call, while its slot is checked only after further frames.
  SteamNet::Instance().OnP2PSessionConnectFail(&failure);
  EXPECT_TRUE(member->IsExpelled());
  EXPECT_EQ(Logged("SteamNetSendExpel("), 1u);
  bed_.Pump(4);
  EXPECT_FALSE(Session().IsSlotAssigned(1));
}

}  // namespace
}  // namespace sessiontest
