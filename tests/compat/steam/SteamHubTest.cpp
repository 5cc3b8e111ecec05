// The process's own matchmaking and networking on a hub it starts itself, with a standalone client as the other player.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <thread>

#include "SteamFixture.h"
#include "compat/steam/Hub.h"
#include "compat/steam/HubClient.h"
#include "compat/steam/HubPump.h"
#include "compat/steam/SteamDispatcher.h"
#include "tools/writers/LogCapture.h"

// Its own namespace keeps the using-directive below out of the other test files.
namespace steam_hub_test {
namespace {

using namespace compat::steam;
using steamtest::SteamFixture;

// Every lobby and peer callback, in arrival order.
struct Listener {
  Listener()
      : dataUpdate(this, &Listener::OnData),
        chatUpdate(this, &Listener::OnChat),
        chatMsg(this, &Listener::OnChatMsg),
        persona(this, &Listener::OnPersona),
        request(this, &Listener::OnRequest),
        fail(this, &Listener::OnFail) {}
  void OnData(LobbyDataUpdate_t* r) {
    order.push_back(LobbyDataUpdate_t::k_iCallback);
    data.push_back(*r);
  }
  void OnChat(LobbyChatUpdate_t* r) {
    order.push_back(LobbyChatUpdate_t::k_iCallback);
    chats.push_back(*r);
  }
  void OnChatMsg(LobbyChatMsg_t* r) {
    order.push_back(LobbyChatMsg_t::k_iCallback);
    messages.push_back(*r);
  }
  void OnPersona(PersonaStateChange_t* r) {
    order.push_back(PersonaStateChange_t::k_iCallback);
    names.push_back(*r);
  }
  void OnRequest(P2PSessionRequest_t* r) {
    order.push_back(P2PSessionRequest_t::k_iCallback);
    requests.push_back(*r);
  }
  void OnFail(P2PSessionConnectFail_t* r) {
    order.push_back(P2PSessionConnectFail_t::k_iCallback);
    fails.push_back(*r);
  }

  CCallback<Listener, LobbyDataUpdate_t> dataUpdate;
  CCallback<Listener, LobbyChatUpdate_t> chatUpdate;
  CCallback<Listener, LobbyChatMsg_t> chatMsg;
  CCallback<Listener, PersonaStateChange_t> persona;
  CCallback<Listener, P2PSessionRequest_t> request;
  CCallback<Listener, P2PSessionConnectFail_t> fail;
  std::vector<int> order;
  std::vector<LobbyDataUpdate_t> data;
  std::vector<LobbyChatUpdate_t> chats;
  std::vector<LobbyChatMsg_t> messages;
  std::vector<PersonaStateChange_t> names;
  std::vector<P2PSessionRequest_t> requests;
  std::vector<P2PSessionConnectFail_t> fails;
};

class SteamHub_ : public SteamFixture {
 protected:
  void TearDown() override {
    peers_.clear();
    SteamFixture::TearDown();
    standin::StopHub();
  }

  // The stand-in with a hub of its own on a system-picked port.
  void StartWithHub() {
    options_.hubListen = HubAddress{"127.0.0.1", 0};
    options_.personaName = "Host";
    ASSERT_TRUE(Start());
    ASSERT_NE(standin::EmbeddedHub(), nullptr);
    ASSERT_NE(standin::OwnHubClient(), nullptr);
  }

  HubClient& Peer(uint32_t account, const char* name) {
    peers_.push_back(std::make_unique<HubClient>(account, name));
    EXPECT_TRUE(peers_.back()->Connect({"127.0.0.1", standin::EmbeddedHub()->Port()}, 2000, standin::EmbeddedHub()));
    return *peers_.back();
  }

  // Lets the traffic settle, then runs frames of the game loop.
  void Settle(int frames = 2) {
    for (int frame = 0; frame < frames; ++frame) {
      std::vector<HubClient*> clients{standin::OwnHubClient()};
      for (auto& peer : peers_) {
        clients.push_back(peer.get());
      }
      Hub* hubs[] = {standin::EmbeddedHub()};
      EXPECT_TRUE(PumpUntilIdle(hubs, clients));
      SteamAPI_RunCallbacks();
    }
  }

  template <class P>
  steamtest::Answer<P> Answered(SteamAPICall_t call) {
    struct Holder {
      void On(P* result, bool ioFailure) {
        answer.arrived = true;
        answer.ioFailure = ioFailure;
        answer.result = *result;
      }
      CCallResult<Holder, P> result;
      steamtest::Answer<P> answer;
    } holder;
    holder.result.Set(call, &holder, &Holder::On);
    for (int frame = 0; frame < 20 && !holder.answer.arrived; ++frame) {
      Settle(1);
    }
    return holder.answer;
  }

  std::vector<std::unique_ptr<HubClient>> peers_;
};

TEST_F(SteamHub_, AVersusLobbyFromCreationToALostPeer) {
  StartWithHub();
  Listener listener;
  ISteamMatchmaking& mm = *SteamMatchmaking();
  ISteamNetworking& net = *SteamNetworking();

  const auto created = Answered<LobbyCreated_t>(mm.CreateLobby(k_ELobbyTypePublic, 4));
  ASSERT_TRUE(created.arrived);
  EXPECT_FALSE(created.ioFailure);
  EXPECT_EQ(created.result.m_eResult, k_EResultOK);
  const CSteamID lobby(created.result.m_ulSteamIDLobby);
  ASSERT_TRUE(IsLobbySteamID(lobby));
  EXPECT_EQ(mm.GetLobbyOwner(lobby), SteamUser()->GetSteamID());
  EXPECT_EQ(mm.GetNumLobbyMembers(lobby), 1);
  EXPECT_EQ(mm.GetLobbyMemberLimit(lobby), 4);
  EXPECT_TRUE(mm.SetLobbyData(lobby, "SteamNetMatching", "Default"));
  EXPECT_STREQ(mm.GetLobbyData(lobby, "SteamNetMatching"), "Default");
  EXPECT_STREQ(mm.GetLobbyData(lobby, "missing"), "");
  Settle();

  HubClient& guest = Peer(8, "Guest");
  HubLobbyQuery query;
  query.filters = {{0, k_ELobbyComparisonEqual, "SteamNetMatching", "Default", 0}};
  guest.RequestLobbyList(query);
  Settle();
  ASSERT_EQ(guest.LastList(), (std::vector<uint32_t>{lobby.GetAccountID()}));
  guest.JoinLobby(lobby.GetAccountID());
  Settle(3);
  ASSERT_TRUE(guest.IsMember(lobby.GetAccountID()));

  // The host hears of the newcomer and learns its name.
  ASSERT_FALSE(listener.chats.empty());
  EXPECT_EQ(listener.chats.back().m_ulSteamIDUserChanged, CSteamID::ForUser(8).ConvertToUint64());
  EXPECT_EQ(listener.chats.back().m_rgfChatMemberStateChange, k_EChatMemberStateChangeEntered);
  ASSERT_EQ(listener.names.size(), 1u);
  EXPECT_EQ(listener.names[0].m_nChangeFlags, k_EPersonaChangeName);
  EXPECT_STREQ(SteamFriends()->GetFriendPersonaName(CSteamID::ForUser(8)), "Guest");
  EXPECT_EQ(mm.GetNumLobbyMembers(lobby), 2);
  EXPECT_EQ(mm.GetLobbyMemberByIndex(lobby, 1), CSteamID::ForUser(8));
  EXPECT_FALSE(mm.GetLobbyMemberByIndex(lobby, 2).IsValid());
  EXPECT_STREQ(guest.NameOf(7), "Host");

  // The guest's member data and chat reach the host.
  guest.SetMemberData(lobby.GetAccountID(), "ready", "1");
  const char hello[] = "hi";
  guest.SendChat(lobby.GetAccountID(), std::span(reinterpret_cast<const unsigned char*>(hello), sizeof hello));
  Settle();
  EXPECT_STREQ(mm.GetLobbyMemberData(lobby, CSteamID::ForUser(8), "ready"), "1");
  ASSERT_EQ(listener.messages.size(), 1u);
  char text[16] = {};
  CSteamID sender;
  EChatEntryType type = k_EChatEntryTypeInvalid;
  EXPECT_EQ(mm.GetLobbyChatEntry(lobby, static_cast<int>(listener.messages[0].m_iChatID), &sender, text, sizeof text,
                                 &type),
            3);
  EXPECT_EQ(sender, CSteamID::ForUser(8));
  EXPECT_EQ(type, k_EChatEntryTypeChatMsg);
  EXPECT_STREQ(text, "hi");

  // A first packet asks for a session; while the session is not accepted a
  // later packet asks again (once a frame), so a refusal made too early is
  // not final. Accepted, the packets read.
  const unsigned char ping[] = {1, 2, 3};
  guest.SendPacket(7, ping, k_EP2PSendReliable, 2);
  Settle();
  ASSERT_EQ(listener.requests.size(), 1u);
  EXPECT_EQ(listener.requests[0].m_steamIDRemote, CSteamID::ForUser(8));
  uint32_t size = 0;
  EXPECT_FALSE(net.IsP2PPacketAvailable(&size, 2));
  const unsigned char again[] = {4};
  guest.SendPacket(7, again, k_EP2PSendReliable, 0);
  Settle();
  EXPECT_EQ(listener.requests.size(), 2u);
  EXPECT_FALSE(net.IsP2PPacketAvailable(&size, 0));
  EXPECT_TRUE(net.AcceptP2PSessionWithUser(CSteamID::ForUser(8)));
  ASSERT_TRUE(net.IsP2PPacketAvailable(&size, 2));
  EXPECT_EQ(size, 3u);
  unsigned char got[2] = {};
  CSteamID from;
  ASSERT_TRUE(net.ReadP2PPacket(got, sizeof got, &size, &from, 2));
  EXPECT_EQ(size, 2u);  // cut to the buffer
  EXPECT_EQ(from, CSteamID::ForUser(8));
  EXPECT_EQ(got[1], 2);

  ASSERT_TRUE(net.SendP2PPacket(CSteamID::ForUser(8), ping, sizeof ping, k_EP2PSendUnreliableNoDelay, 1));
  ASSERT_TRUE(net.SendP2PPacket(SteamUser()->GetSteamID(), ping, sizeof ping, k_EP2PSendReliable, 3));
  EXPECT_TRUE(net.IsP2PPacketAvailable(&size, 3));  // to oneself: at once
  Settle();
  HubPacket packet;
  guest.AcceptSession(7);
  ASSERT_TRUE(guest.ReadPacket(1, packet));
  EXPECT_EQ(packet.from, 7u);

  // A cut guest: first the lost session, then its departure.
  listener.order.clear();
  standin::CutMember(8);
  Settle();
  ASSERT_EQ(listener.fails.size(), 1u);
  EXPECT_EQ(listener.fails[0].m_steamIDRemote, CSteamID::ForUser(8));
  ASSERT_GE(listener.order.size(), 2u);
  EXPECT_EQ(listener.order[0], P2PSessionConnectFail_t::k_iCallback);
  EXPECT_EQ(listener.order[1], LobbyChatUpdate_t::k_iCallback);
  EXPECT_EQ(listener.chats.back().m_rgfChatMemberStateChange, k_EChatMemberStateChangeDisconnected);
  EXPECT_EQ(mm.GetNumLobbyMembers(lobby), 1);
}

TEST_F(SteamHub_, JoiningAndListingAnswerAsCallResults) {
  StartWithHub();
  HubClient& owner = Peer(20, "Owner");
  const uint32_t request = owner.CreateLobby(k_ELobbyTypePublic, 2);
  ASSERT_NE(request, 0u);
  Settle();
  uint32_t number = 0;
  for (const auto& event : owner.TakeEvents()) {
    if (event.kind == HubEvent::Kind::LobbyCreated) number = event.lobby;
  }
  ASSERT_NE(number, 0u);
  owner.SetLobbyData(number, "Players", "1");
  Settle();

  ISteamMatchmaking& mm = *SteamMatchmaking();
  mm.AddRequestLobbyListNumericalFilter("Players", 4, k_ELobbyComparisonLessThan);
  const auto list = Answered<LobbyMatchList_t>(mm.RequestLobbyList());
  ASSERT_TRUE(list.arrived);
  ASSERT_EQ(list.result.m_nLobbiesMatching, 1u);
  const CSteamID lobby = mm.GetLobbyByIndex(0);
  EXPECT_EQ(lobby, LobbySteamID(number));
  EXPECT_FALSE(mm.GetLobbyByIndex(1).IsValid());
  EXPECT_STREQ(mm.GetLobbyData(lobby, "Players"), "1");
  // The filters went with that request only.
  mm.AddRequestLobbyListNumericalFilter("Players", 0, k_ELobbyComparisonLessThan);
  EXPECT_EQ(Answered<LobbyMatchList_t>(mm.RequestLobbyList()).result.m_nLobbiesMatching, 0u);
  EXPECT_EQ(Answered<LobbyMatchList_t>(mm.RequestLobbyList()).result.m_nLobbiesMatching, 1u);

  const auto entered = Answered<LobbyEnter_t>(mm.JoinLobby(lobby));
  ASSERT_TRUE(entered.arrived);
  EXPECT_EQ(entered.result.m_EChatRoomEnterResponse, k_EChatRoomEnterResponseSuccess);
  EXPECT_EQ(mm.GetLobbyOwner(lobby), CSteamID::ForUser(20));
  EXPECT_FALSE(mm.SetLobbyData(lobby, "Players", "9"));  // not the owner
  EXPECT_STREQ(SteamFriends()->GetFriendPersonaName(CSteamID::ForUser(20)), "Owner");

  const auto refused = Answered<LobbyEnter_t>(mm.JoinLobby(LobbySteamID(number + 50)));
  ASSERT_TRUE(refused.arrived);
  EXPECT_EQ(refused.result.m_EChatRoomEnterResponse, k_EChatRoomEnterResponseDoesntExist);

  // The owner leaves: this process owns the lobby now.
  owner.LeaveLobby(number);
  Settle();
  EXPECT_EQ(mm.GetLobbyOwner(lobby), SteamUser()->GetSteamID());
  EXPECT_TRUE(mm.SetLobbyData(lobby, "Players", "1"));
  mm.LeaveLobby(lobby);
  Settle();
  EXPECT_EQ(mm.GetNumLobbyMembers(lobby), 0);
  EXPECT_EQ(standin::EmbeddedHub()->LobbyCount(), 0u);
}

TEST_F(SteamHub_, CallFaultsShapeTheLobbyAnswers) {
  StartWithHub();
  ISteamMatchmaking& mm = *SteamMatchmaking();
  SetFault("CreateLobby", Fault{FaultKind::Fail, 0});
  EXPECT_EQ(mm.CreateLobby(k_ELobbyTypePublic, 4), k_uAPICallInvalid);
  SetFault("RequestLobbyList", Fault{FaultKind::Never, 0});
  EXPECT_FALSE(Answered<LobbyMatchList_t>(mm.RequestLobbyList()).arrived);
  SetFault("JoinLobby", Fault{FaultKind::IoFailure, 0});
  const auto join = Answered<LobbyEnter_t>(mm.JoinLobby(LobbySteamID(1)));
  EXPECT_TRUE(join.arrived);
  EXPECT_TRUE(join.ioFailure);
  SetFault("CreateLobby", Fault{FaultKind::Late, 5});
  struct Holder {
    void On(LobbyCreated_t*, bool) { arrivedAt = SteamDispatcher::Instance().Frame(); }
    CCallResult<Holder, LobbyCreated_t> result;
    uint64_t arrivedAt = 0;
  } holder;
  holder.result.Set(mm.CreateLobby(k_ELobbyTypePublic, 4), &holder, &Holder::On);
  uint64_t answeredAt = 0;
  for (int frame = 0; frame < 20 && holder.arrivedAt == 0; ++frame) {
    Settle(1);
    if (answeredAt == 0 && standin::EmbeddedHub()->LobbyCount() == 1 &&
        SteamDispatcher::Instance().PendingCount() > 0) {
      answeredAt = SteamDispatcher::Instance().Frame();
    }
  }
  ASSERT_NE(holder.arrivedAt, 0u);
  ASSERT_NE(answeredAt, 0u);
  EXPECT_GE(holder.arrivedAt - answeredAt, 5u);
}

TEST_F(SteamHub_, ALatePacketWaitsItsFramesAndALostHubAnswersWhatWasPending) {
  StartWithHub();
  Listener listener;
  const auto created = Answered<LobbyCreated_t>(SteamMatchmaking()->CreateLobby(k_ELobbyTypePublic, 4));
  ASSERT_TRUE(created.arrived);
  HubClient& guest = Peer(8, "Guest");
  guest.JoinLobby(CSteamID(created.result.m_ulSteamIDLobby).GetAccountID());
  Settle(3);
  guest.AcceptSession(7);

  // late:2 holds the packet for two frames of the game loop, however much the traffic is pumped.
  SetFault("SendP2PPacket", Fault{FaultKind::Late, 2});
  const unsigned char byte = 9;
  ASSERT_TRUE(SteamNetworking()->SendP2PPacket(CSteamID::ForUser(8), &byte, 1, k_EP2PSendReliable, 0));
  ClearFaults();
  HubPacket packet;
  for (int frame = 1; frame <= 2; ++frame) {
    Settle(1);
    EXPECT_FALSE(guest.ReadPacket(0, packet)) << frame;
  }
  Settle(2);  // the third frame sends it; the pump of the fourth brings it
  EXPECT_TRUE(guest.ReadPacket(0, packet));

  // The hub goes while a join is pending: the call answers with an I/O
  // failure, the guest and then the user itself are reported lost, and later
  // calls fail.
  struct Holder {
    void On(LobbyEnter_t* entered, bool ioFailure) {
      arrived = true;
      failed = ioFailure;
      response = entered->m_EChatRoomEnterResponse;
    }
    CCallResult<Holder, LobbyEnter_t> result;
    bool arrived = false;
    bool failed = false;
    uint32_t response = 0;
  } holder;
  holder.result.Set(SteamMatchmaking()->JoinLobby(LobbySteamID(99)), &holder, &Holder::On);
  ASSERT_TRUE(holder.result.IsActive());
  standin::StopHub();
  for (int frame = 0; frame < 3000 && !holder.arrived; ++frame) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    SteamAPI_RunCallbacks();
  }
  ASSERT_TRUE(holder.arrived);
  EXPECT_TRUE(holder.failed);
  EXPECT_EQ(holder.response, k_EChatRoomEnterResponseError);
  ASSERT_EQ(listener.fails.size(), 2u);
  EXPECT_EQ(listener.fails[0].m_steamIDRemote, CSteamID::ForUser(8));
  EXPECT_EQ(listener.fails[1].m_steamIDRemote, SteamUser()->GetSteamID());
  EXPECT_EQ(SteamMatchmaking()->CreateLobby(k_ELobbyTypePublic, 4), k_uAPICallInvalid);
  EXPECT_FALSE(SteamNetworking()->SendP2PPacket(CSteamID::ForUser(8), &byte, 1, k_EP2PSendReliable, 0));
}

TEST_F(SteamHub_, WithoutAHubEveryCallFailsAndSaysSoOnce) {
  ASSERT_TRUE(Start());  // no hub in the options
  ISteamMatchmaking& mm = *SteamMatchmaking();
  ISteamNetworking& net = *SteamNetworking();
  const unsigned char byte = 1;
  EXPECT_EQ(mm.CreateLobby(k_ELobbyTypePublic, 4), k_uAPICallInvalid);
  EXPECT_EQ(mm.RequestLobbyList(), k_uAPICallInvalid);
  EXPECT_EQ(mm.JoinLobby(LobbySteamID(1)), k_uAPICallInvalid);
  EXPECT_FALSE(mm.SetLobbyData(LobbySteamID(1), "k", "v"));
  EXPECT_EQ(mm.GetNumLobbyMembers(LobbySteamID(1)), 0);
  EXPECT_FALSE(mm.GetLobbyByIndex(0).IsValid());
  EXPECT_FALSE(net.SendP2PPacket(SteamUser()->GetSteamID(), &byte, 1, k_EP2PSendReliable));
  uint32_t size = 7;
  EXPECT_FALSE(net.IsP2PPacketAvailable(&size));
  EXPECT_EQ(size, 0u);
  EXPECT_FALSE(net.AcceptP2PSessionWithUser(CSteamID::ForUser(2)));
  size_t lines = 0;
  for (const auto& line : log_) {
    lines += line.find("no hub connected") != std::string::npos;
  }
  EXPECT_EQ(lines, 1u);

  // A hub configured but not there: start-up waits only as long as told.
  options_.hub = HubAddress{"127.0.0.1", 1};
  options_.hubConnectWaitMs = 100;
  Restart();
  EXPECT_EQ(standin::OwnHubClient(), nullptr);
  EXPECT_EQ(SteamMatchmaking()->CreateLobby(k_ELobbyTypePublic, 4), k_uAPICallInvalid);
}

TEST_F(SteamHub_, TheHubOptionsComeFromTheEnvironment) {
  struct Case {
    const char* hub;
    const char* listen;
    std::optional<HubAddress> wantHub;
    std::optional<HubAddress> wantListen;
  };
  const Case cases[] = {
      {nullptr, nullptr, HubAddress{"127.0.0.1", kDefaultHubPort}, std::nullopt},
      {"off", nullptr, std::nullopt, std::nullopt},
      {"10.0.0.2:4000", "0.0.0.0:0", HubAddress{"10.0.0.2", 4000}, HubAddress{"0.0.0.0", 0}},
      {"host.lan", ":5000", HubAddress{"host.lan", kDefaultHubPort}, HubAddress{"127.0.0.1", 5000}},
      {"host:99999", "x:y", HubAddress{"127.0.0.1", kDefaultHubPort}, std::nullopt},
  };
  const char* saved = std::getenv("HOURGLASS_STEAM_HUB");
  const std::string keep = saved == nullptr ? std::string() : saved;
  for (const Case& c : cases) {
    c.hub ? setenv("HOURGLASS_STEAM_HUB", c.hub, 1) : unsetenv("HOURGLASS_STEAM_HUB");
    c.listen ? setenv("HOURGLASS_STEAM_HUB_LISTEN", c.listen, 1) : unsetenv("HOURGLASS_STEAM_HUB_LISTEN");
    const SteamOptions options = SteamOptionsFromEnvironment();
    EXPECT_EQ(options.hub.has_value(), c.wantHub.has_value()) << (c.hub ? c.hub : "unset");
    if (options.hub && c.wantHub) {
      EXPECT_EQ(options.hub->Text(), c.wantHub->Text());
    }
    EXPECT_EQ(options.hubListen.has_value(), c.wantListen.has_value()) << (c.listen ? c.listen : "unset");
    if (options.hubListen && c.wantListen) {
      EXPECT_EQ(options.hubListen->Text(), c.wantListen->Text());
    }
  }
  unsetenv("HOURGLASS_STEAM_HUB_LISTEN");
  saved ? setenv("HOURGLASS_STEAM_HUB", keep.c_str(), 1) : unsetenv("HOURGLASS_STEAM_HUB");
}

TEST(SteamFaultText, DropTakesAPercentage) {
  hgtools::LogCapture log;
  FaultMap faults;
  EXPECT_TRUE(ParseFaults("SendP2PPacket=drop:50,JoinLobby=fail", faults));
  EXPECT_EQ(faults.at("SendP2PPacket"), (Fault{FaultKind::Drop, 0, 50}));
  FaultMap bad;
  EXPECT_FALSE(ParseFaults("SendP2PPacket=drop:101", bad));
  EXPECT_FALSE(ParseFaults("SendP2PPacket=drop:", bad));
  EXPECT_TRUE(bad.empty());
  EXPECT_EQ(log.Count(), 2u);
}

}  // namespace
}  // namespace steam_hub_test
