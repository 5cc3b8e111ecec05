// Lobbies over a real hub with simulated peers: the owner's lobby and its heartbeats, expel reports, refusals during a guest's join, the packet pump and leaving.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "compat/steam/SteamApi.h"
#include "net/SteamNetCommonPackets.h"
#include "net/SteamNetExtra.h"
#include "net/SteamNetLobby.h"
#include "net/SteamNetMatchingHost.h"
#include "net/SteamNetP2P.h"
#include "tests/net/NetTestKit.h"
#include "tests/support/NetTestBed.h"

namespace {

using compat::steam::HubClient;
using compat::steam::HubPacket;
using hgtest::NetTestBed;

// Reads eight little-endian bytes by starting at the highest and shifting up: 09 03 followed by
// six zeros gives 0x309, which is 777. The packet must hold at least offset + 8 bytes.
uint64_t Field64(const HubPacket& packet, size_t offset) {
  uint64_t value = 0;
  for (int i = 7; i >= 0; --i) value = value << 8 | packet.bytes[offset + i];
  return value;
}

// The packets of one channel-0 kind among those a peer received.
std::vector<HubPacket> OfKind(const std::vector<HubPacket>& packets, int id) {
  // Keeps the order of arrival, so the first element is the earliest packet of that kind.
  std::vector<HubPacket> kept;
  for (const HubPacket& packet : packets) {
    // The size is tested first, since an empty packet has no kind byte to read.
    if (!packet.bytes.empty() && packet.bytes[0] == id) kept.push_back(packet);
  }
  return kept;
}

// Joins one given lobby and allows no retry.
class JoinGiven : public SteamNetMatching {
 public:
  explicit JoinGiven(CSteamID lobby) : target_(lobby) {}

 protected:
  // Requests the join of the known lobby right here, so the test does not depend on what a search
  // would find.
  bool SetSearchFilter() override {
    JoinTo(target_);
    return true;
  }

 private:
  CSteamID target_;
};

// The local user owns a lobby that others join.
class OwnerLobby : public ::testing::Test {
 protected:
  // The net must run before the lobby can join, and the id is read last because it exists once the
  // host has created the lobby.
  void SetUp() override {
    ASSERT_TRUE(bed.Net().IsRunning());
    ASSERT_TRUE(lobby.Join(&host));
    bed.Pump();
    ASSERT_TRUE(lobby.IsRunning());
    id = lobby.GetCurrentID();
  }
  // Also runs after tests that have left or shut down already, so a second Leave must keep the
  // lobby stopped.
  void TearDown() override {
    lobby.Leave();
    bed.Pump();
    EXPECT_TRUE(lobby.IsStopped());
  }
  // Puts a new peer into the hub's lobby and lets the owner react. Success means the hub took the
  // peer in, not that the owner made it a member; the test with joining disabled relies on that
  // difference.
  HubClient& Joined(uint32_t account) {
    HubClient* peer = bed.AddPeer(account);
    EXPECT_NE(peer, nullptr);
    EXPECT_TRUE(bed.PeerJoins(*peer, id));
    bed.Pump();
    return *peer;
  }

  // Members are destroyed in reverse order, so the lobby goes before the matching it points to,
  // and the bed that carries both goes last.
  NetTestBed bed;
  SteamNetMatchingHost host;
  SteamNetLobby lobby;
  CSteamID id;
};

TEST_F(OwnerLobby, RunsAtOnceWithItsClockFromZeroAndItsDataWritten) {
  EXPECT_TRUE(lobby.IsOwner());
  EXPECT_TRUE(compat::steam::IsLobbySteamID(id));
  EXPECT_EQ(bed.Net().FindLobby(id), &lobby);
  EXPECT_EQ(lobby.GetSessionTime(), 0);
  bed.Advance(250);
  // The session clock follows the bed's clock exactly, which lets the tests below check limits to
  // the millisecond.
  EXPECT_EQ(lobby.GetSessionTime(), 250);
  ASSERT_EQ(lobby.MemberObjectCount(), 1);
  EXPECT_TRUE(lobby.IsMember(bed.Me()));
  compat::steam::ISteamMatchmaking* matchmaking = compat::steam::SteamMatchmaking();
  EXPECT_STREQ(matchmaking->GetLobbyData(id, "SteamNetMatchingRevision"), "0.71");
  EXPECT_STREQ(matchmaking->GetLobbyData(id, "SteamNetMatching"), "Default");
  EXPECT_STREQ(matchmaking->GetLobbyData(id, "SteamNetJoinEnable"), "1");
  // Joining starts enabled; switching it off must also reach the lobby data, where other users can
  // see it.
  host.DisableJoin();
  bed.Pump();
  EXPECT_STREQ(matchmaking->GetLobbyData(id, "SteamNetJoinEnable"), "0");
}

TEST_F(OwnerLobby, AJoiningPeerIsHeartbeatenAndAnsweredWithItsOwnTime) {
  HubClient& peer = Joined(2);
  ASSERT_TRUE(lobby.IsMember(NetTestBed::UserId(2)));
  // A heartbeat is the kind byte, the lobby id at 1, the sender's time at 9, the echoed time at 17
  // and a four-byte round-trip sample at 25, 29 bytes without user data.
  const std::vector<HubPacket> first = OfKind(bed.PeerPackets(peer), STEAMNET_COMMON_HEARTBEAT);
  ASSERT_FALSE(first.empty());
  EXPECT_EQ(first[0].bytes.size(), kHeartBeatBytes);
  EXPECT_EQ(Field64(first[0], 1), id.ConvertToUint64());
  EXPECT_EQ(Field64(first[0], 17), 0u);  // a periodic heartbeat echoes nothing
  EXPECT_GE(bed.Log().Count("not enough usersize on SteamNetSendHeartBeat()"), 1u);

  // The peer claims time 777; the answer has to echo it so that the peer can measure the round
  // trip.
  ASSERT_TRUE(bed.PeerSends(peer, nettest::HeartBeatIn(id, 777, 0, 0)));
  bed.Pump();
  bool answered = false;
  for (const HubPacket& packet : OfKind(bed.PeerPackets(peer), STEAMNET_COMMON_HEARTBEAT)) {
    // The echo picks out the answer among the periodic heartbeats, which echo 0. Its own time is
    // compared with the session time now, so the clock must not be advanced between the pump and
    // this check.
    if (Field64(packet, 17) == 777) answered = Field64(packet, 9) == static_cast<uint64_t>(lobby.GetSessionTime());
  }
  EXPECT_TRUE(answered);
}

TEST_F(OwnerLobby, TheOwnerGivesTheLobbyUpWhenAMemberFallsSilent) {
  Joined(2);
  // The simulated peer sends nothing by itself. Silence of exactly 10000 ms is still accepted; one
  // more millisecond ends it.
  bed.Advance(10000);
  EXPECT_TRUE(lobby.IsRunning());
  bed.Advance(1);
  EXPECT_EQ(bed.Log().Count("I may not be alive"), 1u);
  EXPECT_EQ(bed.Log().Count("alert"), 1u);
  // An owner gives up the whole lobby here, whereas a guest drops the silent member and runs on.
  EXPECT_EQ(lobby.Phase(), ruk::kPhaseRecovering);
}

TEST_F(OwnerLobby, AnExpelReportIsSpreadToEveryoneButTheReporterOnce) {
  HubClient& reporter = Joined(2);
  HubClient& expelled = Joined(3);
  HubClient& other = Joined(4);
  // Joining has already caused heartbeats, so the queues are emptied before the report goes out.
  for (HubClient* peer : {&reporter, &expelled, &other}) bed.PeerPackets(*peer);
  const std::vector<uint8_t> report =
      hgtools::WriteExpelPacket(id.ConvertToUint64(), NetTestBed::UserId(3).ConvertToUint64());
  ASSERT_TRUE(bed.PeerSends(reporter, report));
  bed.Pump();
  EXPECT_EQ(bed.Log().Count("STEAMNET_COMMON_EXPEL recv"), 1u);
  EXPECT_TRUE(OfKind(bed.PeerPackets(reporter), STEAMNET_COMMON_EXPEL).empty());
  // The expelled member is told as well, not just the uninvolved one.
  for (HubClient* peer : {&expelled, &other}) {
    const std::vector<HubPacket> got = OfKind(bed.PeerPackets(*peer), STEAMNET_COMMON_EXPEL);
    ASSERT_EQ(got.size(), 1u) << peer->AccountId();
    EXPECT_EQ(got[0].bytes.size(), kExpelBytes);
    // The expelled member's id follows the kind byte and the lobby id, hence offset 9.
    EXPECT_EQ(Field64(got[0], 9), NetTestBed::UserId(3).ConvertToUint64());
  }
  EXPECT_FALSE(lobby.IsMember(NetTestBed::UserId(3)));
  // The same report again finds the member gone and goes nowhere.
  ASSERT_TRUE(bed.PeerSends(reporter, report));
  bed.Pump();
  EXPECT_EQ(bed.Log().Count("member 01100001-00000003 is already gone on sncp_recv_expel()"), 1u);
  EXPECT_TRUE(OfKind(bed.PeerPackets(other), STEAMNET_COMMON_EXPEL).empty());
}

TEST_F(OwnerLobby, APeerJoiningWhileJoiningIsDisabledIsRefused) {
  host.DisableJoin();
  bed.Pump();
  // The hub still lets the peer in; it is the owner's lobby that makes no member of it and sends
  // the refusal.
  HubClient& late = Joined(2);
  EXPECT_FALSE(lobby.IsMember(NetTestBed::UserId(2)));
  const std::vector<HubPacket> refusals = OfKind(bed.PeerPackets(late), STEAMNET_COMMON_JOIN_NG);
  ASSERT_EQ(refusals.size(), 1u);
  ASSERT_EQ(refusals[0].bytes.size(), kJoinNgBytes);
  // The reason is the byte right behind the kind and the lobby id.
  EXPECT_EQ(refusals[0].bytes[9], kJoinRefusedDisabled);
}

TEST_F(OwnerLobby, LeavingSaysGoodbyeToEveryOtherMemberFirst) {
  HubClient& a = Joined(2);
  HubClient& b = Joined(3);
  bed.PeerPackets(a);
  bed.PeerPackets(b);
  // Both peers are still in the lobby at this point, so each must get exactly one goodbye.
  lobby.Leave();
  bed.Pump();
  EXPECT_TRUE(lobby.IsStopped());
  EXPECT_EQ(bed.Net().LobbyCount(), 0);
  for (HubClient* peer : {&a, &b}) {
    const std::vector<HubPacket> goodbyes = OfKind(bed.PeerPackets(*peer), STEAMNET_COMMON_LEAVE);
    ASSERT_EQ(goodbyes.size(), 1u);
    EXPECT_EQ(goodbyes[0].bytes.size(), kLeaveBytes);
  }
  EXPECT_EQ(bed.Log().Count("OnLeave()"), 1u);
  EXPECT_EQ(lobby.MemberObjectCount(), 0);
}

TEST_F(OwnerLobby, ShutdownWaitsUntilTheLobbyHasLeft) {
  Joined(2);
  EXPECT_TRUE(bed.Net().HasRunningLobby());
  // The test does not call Leave itself: Finalize has to bring the running lobby to its end before
  // the net can stop.
  bed.Net().Finalize();
  bed.Frame();
  ASSERT_TRUE(bed.StopNet());
  EXPECT_TRUE(lobby.IsStopped());
  EXPECT_FALSE(bed.Net().HasRunningLobby());
}

// Keeps the chat messages the module hands over, with the four bytes after each.
class ChatExtra : public SteamNetExtra {
 public:
  // Copies what it needs during the call, so the test can check it after the pump.
  void OnLobbyChatMsg(const CSteamID* sender, int, const char* text, int length) override {
    from = *sender;
    lengths.push_back(length);
    // Reads four bytes past the message on purpose: for 4096 characters these are text[4096] to
    // text[4099], so the buffer must be at least 4100 bytes long.
    tails.emplace_back(text + length, text + length + 4);
  }
  CSteamID from;
  std::vector<int> lengths;
  std::vector<std::vector<char>> tails;
};

TEST_F(OwnerLobby, AChatMessageOfAnyLengthUpToTheBufferEndsInZeros) {
  HubClient& peer = Joined(2);
  ChatExtra extra;
  bed.Net().SetExtra(&extra);
  // A short message, and one that fills the buffer, where no room is left for the zeros unless the
  // buffer has extra space.
  for (const size_t length : {size_t{5}, size_t{4096}}) {
    const std::vector<uint8_t> text(length, 'x');
    ASSERT_TRUE(peer.SendChat(id.GetAccountID(), text));
    bed.Pump();
  }
  EXPECT_EQ(extra.from, NetTestBed::UserId(2));
  // The reported length leaves the closing zeros out.
  EXPECT_EQ(extra.lengths, (std::vector<int>{5, 4096}));
  for (const std::vector<char>& tail : extra.tails) EXPECT_EQ(tail, std::vector<char>(4, 0));
  // The extra lives on this test's stack while the net runs on into TearDown, so it must be
  // detached first.
  bed.Net().SetExtra(nullptr);
}

// Records what its channel hands over.
class RecordingChannel : public SteamNetP2P {
 public:
  // The log is held by reference so that several channels can share one, which is what shows the
  // order between them.
  explicit RecordingChannel(std::vector<std::pair<int, std::vector<uint8_t>>>& log) : log_(log) {}
  void OnRecv(const CSteamID*, const void* data, uint32_t size) override {
    const auto* bytes = static_cast<const uint8_t*>(data);
    log_.emplace_back(Channel(), std::vector<uint8_t>(bytes, bytes + size));
  }

 private:
  std::vector<std::pair<int, std::vector<uint8_t>>>& log_;
};

TEST_F(OwnerLobby, EachChannelIsDrainedBeforeTheNextAndLargePacketsArriveWhole) {
  HubClient& peer = Joined(2);
  std::vector<std::pair<int, std::vector<uint8_t>>> got;
  RecordingChannel fast(got), reliable(got);
  bed.Net().SetP2PChannel(1, &fast);
  bed.Net().SetP2PChannel(2, &reliable);
  std::vector<uint8_t> large(1441);
  // Seven is odd, so 256 neighbouring bytes all differ (index 37 gives 259, stored as 3); a lost
  // or shifted piece would break the comparison.
  for (size_t i = 0; i < large.size(); ++i) large[i] = static_cast<uint8_t>(i * 7);
  // Sent first but expected last: channel 1 is emptied before channel 2 has its turn, and within
  // channel 1 the order of sending holds.
  ASSERT_TRUE(bed.PeerSends(peer, std::vector<uint8_t>{2}, 2));
  ASSERT_TRUE(bed.PeerSends(peer, std::vector<uint8_t>{1, 1}, 1));
  ASSERT_TRUE(bed.PeerSends(peer, large, 1));
  // A single frame has to deliver all three packets.
  bed.Frame();
  ASSERT_EQ(got.size(), 3u);
  EXPECT_EQ(got[0], (std::pair<int, std::vector<uint8_t>>{1, {1, 1}}));
  EXPECT_EQ(got[1].first, 1);
  EXPECT_EQ(got[1].second, large);
  EXPECT_EQ(got[2], (std::pair<int, std::vector<uint8_t>>{2, {2}}));
}

// The local user joins a lobby another user owns.
class GuestOverHub : public ::testing::Test {
 protected:
  // The matching needs the id of the peer's lobby, so it is made after that lobby exists. The
  // guest has entered by the end but is not running, because no heartbeat has started its clock.
  void SetUp() override {
    ASSERT_TRUE(bed.Net().IsRunning());
    owner = bed.AddPeer(2);
    ASSERT_NE(owner, nullptr);
    id = bed.PeerCreatesLobby(*owner);
    ASSERT_TRUE(id.IsValid());
    matching = std::make_unique<JoinGiven>(id);
    ASSERT_TRUE(lobby.Join(matching.get()));
    bed.Pump();
    ASSERT_TRUE(matching->IsEntered());
    ASSERT_EQ(lobby.GetOwnerID(), NetTestBed::UserId(2));
    ASSERT_EQ(lobby.Phase(), ruk::kPhaseInitializing);  // waiting for its clock
  }
  void TearDown() override {
    lobby.Leave();
    bed.Pump();
    EXPECT_TRUE(lobby.IsStopped());
  }

  NetTestBed bed;
  HubClient* owner = nullptr;
  CSteamID id;
  std::unique_ptr<JoinGiven> matching;
  // Declared after the matching, so it is destroyed before the matching it was joined with.
  SteamNetLobby lobby;
};

TEST_F(GuestOverHub, ARefusalCountsOnlyFromTheOwner) {
  HubClient* other = bed.AddPeer(3);
  ASSERT_NE(other, nullptr);
  ASSERT_TRUE(bed.PeerJoins(*other, id));
  bed.Pump();
  // Both senders use the same refusal, so the sender alone decides the outcome.
  const std::vector<uint8_t> refusal = hgtools::WriteJoinNgPacket(id.ConvertToUint64(), -1);
  ASSERT_TRUE(bed.PeerSends(*other, refusal));
  bed.Pump();
  // Zero means that no refusal has been taken.
  EXPECT_EQ(lobby.JoinRefusal(), 0);
  EXPECT_EQ(bed.Log().Count("sender 01100001-00000003 is not the owner on sncp_recv_join_ng()"), 1u);
  EXPECT_EQ(lobby.Phase(), ruk::kPhaseInitializing);

  ASSERT_TRUE(bed.PeerSends(*owner, refusal));
  bed.Pump();
  EXPECT_EQ(lobby.JoinRefusal(), -1);
  EXPECT_EQ(bed.Log().Count("join failed"), 1u);
  EXPECT_EQ(lobby.Phase(), ruk::kPhaseRecovering);
}

TEST_F(GuestOverHub, TheOwnersStableSamplesLetTheGuestIn) {
  // The first sample sets the round trip to 40 ms, the equal second one confirms it, and the clock
  // starts at 9000 + 40 / 2 = 9020.
  ASSERT_TRUE(bed.PeerSends(*owner, nettest::HeartBeatIn(id, 9000, 0, 40)));
  ASSERT_TRUE(bed.PeerSends(*owner, nettest::HeartBeatIn(id, 9000, 0, 40)));
  bed.Pump();
  EXPECT_TRUE(lobby.IsRunning());
  EXPECT_GE(lobby.GetSessionTime(), 9020);
  EXPECT_EQ(bed.Log().Count("OnEnter()"), 1u);
}

TEST_F(GuestOverHub, AGuestReportsASilentMemberToTheOwner) {
  HubClient* quiet = bed.AddPeer(3);
  ASSERT_NE(quiet, nullptr);
  ASSERT_TRUE(bed.PeerJoins(*quiet, id));
  bed.Pump();
  ASSERT_TRUE(lobby.IsMember(NetTestBed::UserId(3)));
  ASSERT_TRUE(bed.PeerSends(*owner, nettest::HeartBeatIn(id, 9000, 0, 40)));
  ASSERT_TRUE(bed.PeerSends(*owner, nettest::HeartBeatIn(id, 9000, 0, 40)));
  bed.Pump();
  ASSERT_TRUE(lobby.IsRunning());
  // Empties the owner's queue so that later expel reports stand alone.
  bed.PeerPackets(*owner);
  // The owner keeps talking; member 3 says nothing for 10,000 ms and then one more.
  for (int i = 0; i < 5; ++i) {
    // Five steps of 2000 ms bring member 3 to exactly 10000 ms of silence, which is still allowed,
    // while each heartbeat restarts the owner's count.
    bed.Clock().Advance(2000);
    ASSERT_TRUE(bed.PeerSends(*owner, nettest::HeartBeatIn(id, 9000, 0, 0)));
    bed.Pump();
  }
  EXPECT_TRUE(lobby.IsMember(NetTestBed::UserId(3)));
  EXPECT_TRUE(OfKind(bed.PeerPackets(*owner), STEAMNET_COMMON_EXPEL).empty());
  // At 10001 ms member 3 is over the limit, but the owner has been silent for just 1 ms.
  bed.Advance(1);
  const std::vector<HubPacket> reports = OfKind(bed.PeerPackets(*owner), STEAMNET_COMMON_EXPEL);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(Field64(reports[0], 9), NetTestBed::UserId(3).ConvertToUint64());
  EXPECT_EQ(bed.Log().Count("01100001-00000003 may not be alive"), 1u);
  EXPECT_FALSE(lobby.IsMember(NetTestBed::UserId(3)));
  // Losing a member does not end the lobby for a guest.
  EXPECT_TRUE(lobby.IsRunning());
}

TEST_F(GuestOverHub, TheOwnerChangeIsReportedOnce) {
  // The peer hands its lobby to the local user, so the guest becomes the owner without joining
  // anew.
  ASSERT_TRUE(owner->SetLobbyOwner(id.GetAccountID(), bed.Me().GetAccountID()));
  bed.Pump();
  EXPECT_TRUE(matching->OnOwnerChanged());
  // Asking takes the notice away, so a second call must report nothing until the owner changes
  // again.
  EXPECT_FALSE(matching->OnOwnerChanged());
  EXPECT_TRUE(lobby.IsOwner());
  EXPECT_EQ(bed.Log().Count("owner changed: 01100001-00000002 => 01100001-00000001"), 1u);
}

}  // namespace
