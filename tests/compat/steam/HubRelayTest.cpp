// Packets through the hub between standalone clients: order, reach, the sender's stamp, sessions, loss of a member or the hub.
#include <gtest/gtest.h>

#include <chrono>

#include "HubFixture.h"
#include "compat/steam/SteamFaults.h"

// Its own namespace keeps the using-directive below out of the other test files.
namespace hub_relay_test {
namespace {

using namespace compat::steam;
using Kind = HubEvent::Kind;
using hubtest::HubFixture;

std::vector<unsigned char> Numbered(uint32_t number, size_t size = 24) {
  std::vector<unsigned char> bytes(size, static_cast<unsigned char>(number * 7));
  for (size_t i = 0; i < 4 && i < size; ++i) {
    bytes[i] = static_cast<unsigned char>(number >> (8 * i));
  }
  return bytes;
}

uint32_t NumberOf(const HubPacket& packet) {
  uint32_t number = 0;
  for (size_t i = 0; i < 4 && i < packet.bytes.size(); ++i) {
    number |= static_cast<uint32_t>(packet.bytes[i]) << (8 * i);
  }
  return number;
}

std::vector<HubPacket> ReadAll(HubClient& client, int channel) {
  std::vector<HubPacket> packets;
  HubPacket packet;
  while (client.ReadPacket(channel, packet)) {
    packets.push_back(std::move(packet));
  }
  return packets;
}

class HubRelay_ : public HubFixture {
 protected:
  // Two clients in one lobby (the first owns it) that have accepted each other.
  void Pair(HubClient::Options first = {1}, HubClient::Options second = {2}) {
    a_ = &Made(std::move(first));
    b_ = &Made(std::move(second));
    lobby_ = MakeLobby(*a_);
    ASSERT_EQ(Join(*b_, lobby_), k_EChatRoomEnterResponseSuccess);
    a_->AcceptSession(b_->AccountId());
    b_->AcceptSession(a_->AccountId());
    a_->TakeEvents();
    b_->TakeEvents();
  }

  HubClient& Made(HubClient::Options options) {
    clients_.push_back(std::make_unique<HubClient>(std::move(options)));
    EXPECT_TRUE(clients_.back()->Connect(Address(), 2000, &hub_));
    return *clients_.back();
  }

  HubClient* a_ = nullptr;
  HubClient* b_ = nullptr;
  uint32_t lobby_ = 0;
};

TEST_F(HubRelay_, ReliablePacketsKeepTheirOrderOnEveryChannel) {
  Pair();
  constexpr uint32_t kEach = 200;
  for (uint32_t i = 0; i < kEach; ++i) {
    for (int channel = 0; channel < kHubChannels; ++channel) {
      ASSERT_TRUE(a_->SendPacket(2, Numbered(i * 4 + channel), k_EP2PSendReliable, channel));
    }
  }
  // The game's largest packet goes whole.
  ASSERT_TRUE(a_->SendPacket(2, Numbered(9999, 1441), k_EP2PSendReliable, 3));
  Pump();
  for (int channel = 0; channel < kHubChannels; ++channel) {
    uint32_t size = 0;
    ASSERT_TRUE(b_->PacketAvailable(channel, &size));
    EXPECT_EQ(size, 24u);
    const auto packets = ReadAll(*b_, channel);
    ASSERT_EQ(packets.size(), kEach + (channel == 3 ? 1 : 0)) << channel;
    for (uint32_t i = 0; i < kEach; ++i) {
      EXPECT_EQ(NumberOf(packets[i]), i * 4 + static_cast<uint32_t>(channel));
      EXPECT_EQ(packets[i].from, 1u);
    }
    if (channel == 3) {
      EXPECT_EQ(packets.back().bytes, Numbered(9999, 1441));
    }
    EXPECT_FALSE(b_->PacketAvailable(channel, &size));
    EXPECT_EQ(size, 0u);
  }
}

TEST_F(HubRelay_, UnreliablePacketsArriveOnLoopback) {
  Pair();
  for (uint32_t i = 0; i < 50; ++i) {
    ASSERT_TRUE(a_->SendPacket(2, Numbered(i), i % 2 ? k_EP2PSendUnreliable : k_EP2PSendUnreliableNoDelay, 1));
    Pump();
  }
  EXPECT_EQ(ReadAll(*b_, 1).size(), 50u);
}

TEST_F(HubRelay_, APacketToOneselfComesBackWithoutTheHub) {
  HubClient& alone = Client(5);
  ASSERT_TRUE(alone.SendPacket(5, Numbered(42), k_EP2PSendUnreliable, 2));
  HubPacket packet;
  ASSERT_TRUE(alone.ReadPacket(2, packet));  // no pump needed
  EXPECT_EQ(packet.from, 5u);
  EXPECT_EQ(NumberOf(packet), 42u);
  EXPECT_FALSE(alone.ReadPacket(0, packet));
}

TEST_F(HubRelay_, BadSendsAreRefused) {
  Pair();
  EXPECT_FALSE(a_->SendPacket(2, Numbered(1), k_EP2PSendReliable, kHubChannels));
  EXPECT_FALSE(a_->SendPacket(2, Numbered(1), k_EP2PSendReliable, -1));
  EXPECT_FALSE(a_->SendPacket(2, {}, k_EP2PSendReliable, 0));
  EXPECT_FALSE(a_->SendPacket(2, Numbered(1, kHubMaxPacketBytes + 1), k_EP2PSendReliable, 0));
  EXPECT_FALSE(a_->SendPacket(2, Numbered(1), static_cast<EP2PSend>(9), 0));
  EXPECT_TRUE(a_->SendPacket(2, Numbered(1, kHubMaxPacketBytes), k_EP2PSendReliable, 0));
  // Too big a message sent anyway is refused whole by the hub.
  HubMessage big;
  big.type = HubMessageType::Packet;
  big.account = 2;
  big.other = 1;
  big.flag = k_EP2PSendReliable;
  big.bytes.assign(kHubMaxPacketBytes + 1, 1);
  ASSERT_TRUE(a_->SendRawForTest(EncodeHubMessage(big)));
  Pump();
  EXPECT_EQ(ReadAll(*b_, 0).size(), 1u);
  EXPECT_TRUE(Logged("beyond its bound of 16384"));
}

TEST_F(HubRelay_, NothingReachesAUserOutsideTheSendersLobbies) {
  Pair();
  HubClient& outsider = Client(3);
  outsider.AcceptSession(1);
  const uint32_t other = MakeLobby(outsider);
  ASSERT_NE(other, 0u);
  EXPECT_TRUE(a_->SendPacket(3, Numbered(1), k_EP2PSendReliable, 0));
  EXPECT_TRUE(outsider.SendPacket(1, Numbered(2), k_EP2PSendReliable, 0));
  Pump();
  EXPECT_TRUE(ReadAll(outsider, 0).empty());
  EXPECT_TRUE(ReadAll(*a_, 0).empty());
  EXPECT_TRUE(Logged("from account 1 to account 3 dropped: they share no lobby"));
  // Once the lobby is left, its former members are strangers again.
  ASSERT_TRUE(b_->LeaveLobby(lobby_));
  Pump();
  a_->SendPacket(2, Numbered(3), k_EP2PSendReliable, 0);
  Pump();
  EXPECT_TRUE(ReadAll(*b_, 0).empty());
}

TEST_F(HubRelay_, AForgedSenderIsRestamped) {
  Pair();
  HubClient& c = Client(3);
  ASSERT_EQ(Join(c, lobby_), k_EChatRoomEnterResponseSuccess);
  b_->AcceptSession(3);
  HubMessage forged;
  forged.type = HubMessageType::Packet;
  forged.account = 2;
  forged.other = 1;  // claims to be account 1
  forged.flag = k_EP2PSendReliable;
  forged.bytes = Numbered(7);
  ASSERT_TRUE(c.SendRawForTest(EncodeHubMessage(forged)));
  Pump();
  const auto packets = ReadAll(*b_, 0);
  ASSERT_EQ(packets.size(), 1u);
  EXPECT_EQ(packets[0].from, 3u);
  EXPECT_TRUE(Logged("named account 1 its sender"));
}

TEST_F(HubRelay_, AStrangersPacketsAreHeldUntilAccepted) {
  a_ = &Client(1);
  b_ = &Client(2);
  lobby_ = MakeLobby(*a_);
  ASSERT_EQ(Join(*b_, lobby_), k_EChatRoomEnterResponseSuccess);
  b_->TakeEvents();
  for (uint32_t i = 0; i < 3; ++i) {
    ASSERT_TRUE(a_->SendPacket(2, Numbered(i), k_EP2PSendReliable, i == 2 ? 1 : 0));
  }
  Pump();
  uint32_t size = 0;
  EXPECT_FALSE(b_->PacketAvailable(0, &size));
  const auto requests = EventsOf(*b_, Kind::SessionRequest);
  ASSERT_EQ(requests.size(), 1u);  // once, not per packet
  EXPECT_EQ(requests[0].user, 1u);
  b_->AcceptSession(1);
  const auto zero = ReadAll(*b_, 0);
  ASSERT_EQ(zero.size(), 2u);
  EXPECT_EQ(NumberOf(zero[0]), 0u);
  EXPECT_EQ(NumberOf(zero[1]), 1u);
  EXPECT_EQ(ReadAll(*b_, 1).size(), 1u);
  // The sender never asked: writing to a user accepts them.
  b_->SendPacket(1, Numbered(5), k_EP2PSendReliable, 0);
  Pump();
  EXPECT_EQ(ReadAll(*a_, 0).size(), 1u);
  EXPECT_TRUE(EventsOf(*a_, Kind::SessionRequest).empty());
  // A closed session asks again.
  b_->CloseSession(1);
  a_->SendPacket(2, Numbered(6), k_EP2PSendReliable, 0);
  Pump();
  EXPECT_EQ(EventsOf(*b_, Kind::SessionRequest).size(), 1u);
  EXPECT_FALSE(b_->PacketAvailable(0, &size));
}

TEST_F(HubRelay_, AFullChannelDropsItsOldestPacket) {
  HubClient::Options options;
  options.accountId = 2;
  options.packetBound = 8;
  ASSERT_NO_FATAL_FAILURE(Pair({1}, options));
  for (uint32_t i = 0; i < 10; ++i) {
    a_->SendPacket(2, Numbered(i), k_EP2PSendReliable, 0);
  }
  Pump();
  const auto packets = ReadAll(*b_, 0);
  ASSERT_EQ(packets.size(), 8u);
  EXPECT_EQ(NumberOf(packets.front()), 2u);
  EXPECT_EQ(NumberOf(packets.back()), 9u);
  EXPECT_TRUE(Logged("the oldest is dropped"));
}

TEST_F(HubRelay_, ACutMemberIsReportedLostThenGone) {
  Pair();
  HubClient& c = Client(3);
  ASSERT_EQ(Join(c, lobby_), k_EChatRoomEnterResponseSuccess);
  Pump();
  b_->TakeEvents();
  c.TakeEvents();
  hub_.Cut(1);  // the owner
  Pump();
  for (HubClient* member : {b_, &c}) {
    const auto events = member->TakeEvents();
    ASSERT_GE(events.size(), 2u);
    EXPECT_EQ(events[0].kind, Kind::PeerLost);
    EXPECT_EQ(events[0].user, 1u);
    EXPECT_EQ(events[1].kind, Kind::MemberChanged);
    EXPECT_EQ(events[1].user, 1u);
    EXPECT_EQ(events[1].value, k_EChatMemberStateChangeDisconnected);
    EXPECT_EQ(member->Lobby(lobby_)->owner, 2u);
    EXPECT_EQ(member->Lobby(lobby_)->members, (std::vector<uint32_t>{2, 3}));
  }
  EXPECT_EQ(hub_.ConnectionCount(), 2u);
  // The cut account may connect again at once.
  HubClient again(1, "Back");
  EXPECT_TRUE(again.Connect(Address(), 2000, &hub_));
}

TEST_F(HubRelay_, AMemberThatFallsSilentIsNoticedAndReportedGone) {
  Pair();
  b_->SendPacket(1, Numbered(1), k_EP2PSendReliable, 0);
  b_->Service(0);
  // From now on the first client is never serviced again, as if its process
  // hung. The hub gives up on it after about four seconds; the wait below
  // leaves room for a loaded machine.
  const auto start = std::chrono::steady_clock::now();
  std::vector<HubEvent> seen;
  while (seen.empty() && std::chrono::steady_clock::now() - start < std::chrono::seconds(8)) {
    hub_.Service(5);
    b_->Service(0);
    for (auto& event : b_->TakeEvents()) {
      if (event.kind == Kind::PeerLost) seen.push_back(event);
    }
  }
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].user, 1u);
  Pump();
  EXPECT_EQ(b_->Lobby(lobby_)->owner, 2u);
}

TEST_F(HubRelay_, AStoppedHubLeavesEveryClientWithoutIt) {
  Pair();
  hub_.Stop();
  for (int round = 0; round < 2000 && (a_->IsConnected() || b_->IsConnected()); ++round) {
    a_->Service(1);
    b_->Service(1);
  }
  EXPECT_FALSE(a_->IsConnected());
  const auto events = a_->TakeEvents();
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].kind, Kind::PeerLost);
  EXPECT_EQ(events[0].user, 2u);
  EXPECT_EQ(events[1].kind, Kind::HubLost);
  EXPECT_EQ(a_->CreateLobby(k_ELobbyTypePublic, 4), 0u);
  EXPECT_FALSE(a_->SendPacket(2, Numbered(1), k_EP2PSendReliable, 0));
  EXPECT_FALSE(a_->SendPacket(1, Numbered(1), k_EP2PSendReliable, 0));
  EXPECT_TRUE(Logged("has no hub connection"));
}

TEST_F(HubRelay_, WithoutAHubConnectFailsInTime) {
  const uint16_t port = hub_.Port();
  hub_.Stop();
  HubClient lonely(1, "Lonely");
  EXPECT_FALSE(lonely.Connect({"127.0.0.1", port}, 200));
  EXPECT_TRUE(Logged("no hub answered at 127.0.0.1:"));
  EXPECT_EQ(lonely.JoinLobby(1), 0u);
  EXPECT_EQ(lonely.RequestLobbyList({}), 0u);
  EXPECT_FALSE(lonely.Service(0));
}

TEST_F(HubRelay_, DropFaultLosesSomeUnreliablePacketsAndNoReliableOnes) {
  HubClient::Options options;
  options.accountId = 1;
  options.applySendFaults = true;
  ASSERT_NO_FATAL_FAILURE(Pair(options, {2}));
  SetFault("SendP2PPacket", Fault{FaultKind::Drop, 0, 50});
  constexpr uint32_t kSent = 200;
  for (uint32_t i = 0; i < kSent; ++i) {
    ASSERT_TRUE(a_->SendPacket(2, Numbered(i), k_EP2PSendUnreliable, 1));
    ASSERT_TRUE(a_->SendPacket(2, Numbered(i), k_EP2PSendReliable, 0));
    if (i % 20 == 0) {
      Pump();
    }
  }
  Pump();
  ClearFaults();
  const size_t unreliable = ReadAll(*b_, 1).size();
  EXPECT_GT(unreliable, kSent / 4);
  EXPECT_LT(unreliable, kSent * 3 / 4);
  EXPECT_EQ(ReadAll(*b_, 0).size(), kSent);
}

TEST_F(HubRelay_, LateFaultHoldsAPacketForItsFrames) {
  HubClient::Options options;
  options.accountId = 1;
  options.applySendFaults = true;
  ASSERT_NO_FATAL_FAILURE(Pair(options, {2}));
  SetFault("SendP2PPacket", Fault{FaultKind::Late, 3});
  ASSERT_TRUE(a_->SendPacket(2, Numbered(1), k_EP2PSendReliable, 0));
  ClearFaults();
  for (int frame = 1; frame <= 3; ++frame) {
    Pump();
    EXPECT_TRUE(ReadAll(*b_, 0).empty()) << frame;
    a_->AdvanceFrame();
  }
  Pump();
  EXPECT_EQ(ReadAll(*b_, 0).size(), 1u);
}

}  // namespace
}  // namespace hub_relay_test
