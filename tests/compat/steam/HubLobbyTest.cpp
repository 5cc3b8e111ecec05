// The hub's lobbies through standalone clients: search filters, joining and refusals, data, owner rules and hand-over.
#include <gtest/gtest.h>

#include "HubFixture.h"

// Its own namespace keeps the using-directive below out of the other test files.
namespace hub_lobby_test {
namespace {

using namespace compat::steam;
using Kind = HubEvent::Kind;
using hubtest::HubFixture;

// Drives a real hub over loopback through clients that each hold their own account and their own
// copy of the lobbies they know. A call on a client either refuses at once, with false or 0, or
// sends a message whose effect shows only after Pump has carried the traffic through hub and
// clients. Results are then read from the client's copy, its last list or its events. Taking
// events empties the client's whole queue, and MakeLobby and Join pump and take events themselves,
// so the exact event counts below depend on the order of these calls.
class HubLobby_ : public HubFixture {};

// The search the game's versus menu makes.
HubLobbyQuery GameQuery() {
  HubLobbyQuery query;
  // The first field picks the comparison: 0 compares the lobby's value as text with the fourth
  // field, 1 as a number with the last. So a lobby with Players "3" passes the last filter and one
  // with "4" does not.
  query.filters = {{0, k_ELobbyComparisonEqual, "SteamNetMatchingRevision", "0.71", 0},
                   {0, k_ELobbyComparisonEqual, "SteamNetMatching", "Default", 0},
                   {1, k_ELobbyComparisonEqual, "SteamNetJoinEnable", "", 1},
                   {1, k_ELobbyComparisonLessThan, "Players", "", 4}};
  return query;
}

TEST_F(HubLobby_, TheGamesFiltersPickTheRightLobbies) {
  struct Case {
    const char* name;
    const char* revision;
    const char* matching;
    const char* joinEnable;
    const char* players;
    bool listed;
  };
  // Each unlisted row breaks just one of the four filters, so a filter that is ignored shows up as
  // an extra lobby. A value that is no number and a key that is absent must both fail a numerical
  // filter.
  const Case cases[] = {
      {"fits", "0.71", "Default", "1", "2", true},
      {"old revision", "0.70", "Default", "1", "2", false},
      {"other matching", "0.71", "Ranked", "1", "2", false},
      {"join off", "0.71", "Default", "0", "2", false},
      {"four players", "0.71", "Default", "1", "4", false},
      {"players not a number", "0.71", "Default", "1", "two", false},
      {"no players key", "0.71", "Default", "1", nullptr, false},
      {"three players", "0.71", "Default", "1", "3", true},
  };
  // Account 100 stays clear of the owners' accounts, 1 to 8, because the hub refuses a second
  // connection of an account.
  HubClient& seeker = Client(100);
  std::vector<uint32_t> expected;
  uint32_t account = 1;
  for (const Case& c : cases) {
    HubClient& owner = Client(account++);
    const uint32_t lobby = MakeLobby(owner);
    ASSERT_NE(lobby, 0u) << c.name;
    EXPECT_TRUE(owner.SetLobbyData(lobby, "SteamNetMatchingRevision", c.revision));
    EXPECT_TRUE(owner.SetLobbyData(lobby, "SteamNetMatching", c.matching));
    EXPECT_TRUE(owner.SetLobbyData(lobby, "SteamNetJoinEnable", c.joinEnable));
    // A null leaves the key unset, which tests an absent key and not an empty value.
    if (c.players != nullptr) {
      EXPECT_TRUE(owner.SetLobbyData(lobby, "Players", c.players));
    }
    if (c.listed) {
      // Kept in creation order; the comparisons below check the order of the answer as well as its
      // content.
      expected.push_back(lobby);
    }
  }
  // Each MakeLobby above also pumped the previous owner's writes, but the last owner's are still
  // on their way. The search travels on another connection and could overtake them.
  Pump();
  const uint32_t request = seeker.RequestLobbyList(GameQuery());
  ASSERT_NE(request, 0u);
  Pump();
  const auto lists = EventsOf(seeker, Kind::LobbyList);
  ASSERT_EQ(lists.size(), 1u);
  EXPECT_EQ(lists[0].request, request);
  EXPECT_EQ(lists[0].lobbies, expected);
  // The last list outlives the event, which EventsOf has already taken.
  EXPECT_EQ(seeker.LastList(), expected);
  // What a lister may read before joining.
  ASSERT_NE(seeker.Lobby(expected[0]), nullptr);
  EXPECT_EQ(seeker.Lobby(expected[0])->data.at("Players"), "2");
  EXPECT_FALSE(seeker.IsMember(expected[0]));
}

TEST_F(HubLobby_, EveryComparisonAndTheResultCount) {
  HubClient& owner = Client(1);
  HubClient& seeker = Client(2);
  std::vector<uint32_t> lobbies;
  for (int value = 1; value <= 3; ++value) {
    // Accounts 1, 12 and 13 make the lobbies. The first belongs to `owner`, which the last check
    // of this test relies on.
    HubClient& maker = value == 1 ? owner : Client(static_cast<uint32_t>(10 + value));
    lobbies.push_back(MakeLobby(maker));
    maker.SetLobbyData(lobbies.back(), "n", std::to_string(value));
    // The values 1, 2, 3 pair with "a", "b", "c", so the middle lobby is the equal one for numbers
    // and texts alike.
    maker.SetLobbyData(lobbies.back(), "s", std::string(1, static_cast<char>('a' + value - 1)));
  }
  Pump();
  struct Case {
    uint8_t numerical;
    ELobbyComparison comparison;
    std::vector<uint32_t> picked;  // indexes of lobbies
  };
  const Case cases[] = {
      {1, k_ELobbyComparisonEqualToOrLessThan, {0, 1}}, {1, k_ELobbyComparisonLessThan, {0}},
      {1, k_ELobbyComparisonEqual, {1}},                {1, k_ELobbyComparisonGreaterThan, {2}},
      {1, k_ELobbyComparisonEqualToOrGreaterThan, {1, 2}}, {1, k_ELobbyComparisonNotEqual, {0, 2}},
      {0, k_ELobbyComparisonEqual, {1}},                {0, k_ELobbyComparisonNotEqual, {0, 2}},
  };
  for (const Case& c : cases) {
    HubLobbyQuery query;
    // Both operands are always filled in and the flag decides which one counts. The lobby's value
    // stands on the left: "less than 2" picks only the lobby with 1.
    query.filters = {{c.numerical, static_cast<int8_t>(c.comparison), c.numerical ? "n" : "s", "b", 2}};
    seeker.RequestLobbyList(query);
    Pump();
    // The hub hands out the lobby numbers at run time, so the table holds indexes that are turned
    // into numbers here.
    std::vector<uint32_t> expected;
    for (uint32_t index : c.picked) {
      expected.push_back(lobbies[index]);
    }
    // Neighbouring cases expect different lists, so a list left over from the case before would
    // fail here. The cast prints the flag as a number and not as a character.
    EXPECT_EQ(seeker.LastList(), expected) << int(c.numerical) << " " << c.comparison;
  }
  HubLobbyQuery two;
  // Without filters all three lobbies fit, and the limit keeps the first two made.
  two.maxResults = 2;
  seeker.RequestLobbyList(two);
  Pump();
  EXPECT_EQ(seeker.LastList(), (std::vector<uint32_t>{lobbies[0], lobbies[1]}));
  // A member never sees its own lobby listed.
  owner.RequestLobbyList({});
  Pump();
  EXPECT_EQ(owner.LastList(), (std::vector<uint32_t>{lobbies[1], lobbies[2]}));
}

TEST_F(HubLobby_, FullClosedAndHiddenLobbiesAreNotListedAndRefuseJoins) {
  HubClient& a = Client(1);
  HubClient& seeker = Client(9);
  const uint32_t four = MakeLobby(a, 4);
  // With the owner, accounts 2 to 4 fill the four places.
  for (uint32_t account = 2; account <= 4; ++account) {
    // Join gives 0 when no answer came, which equals none of the enter responses, so this also
    // proves that the hub answered.
    EXPECT_EQ(Join(Client(account), four), k_EChatRoomEnterResponseSuccess);
  }
  EXPECT_EQ(Join(Client(5), four), k_EChatRoomEnterResponseFull);  // the fifth of four
  HubClient& b = Client(20);
  const uint32_t closed = MakeLobby(b);
  EXPECT_TRUE(b.SetJoinable(closed, false));
  const uint32_t hidden = MakeLobby(Client(21), 4, k_ELobbyTypeInvisible);
  const uint32_t secret = MakeLobby(Client(22), 4, k_ELobbyTypePrivate);
  const uint32_t open = MakeLobby(Client(23));
  Pump();
  seeker.RequestLobbyList({});
  Pump();
  // The full lobby is missing too, although it is public and was never closed.
  EXPECT_EQ(seeker.LastList(), (std::vector<uint32_t>{open}));
  (void)hidden;
  (void)secret;
  EXPECT_EQ(Join(seeker, closed), k_EChatRoomEnterResponseNotAllowed);
  EXPECT_EQ(Join(seeker, 999), k_EChatRoomEnterResponseDoesntExist);
  EXPECT_TRUE(Logged("may not join lobby"));
  EXPECT_FALSE(seeker.IsMember(closed));
}

TEST_F(HubLobby_, MembersHearOfEntriesDataAndOnlyTheOwnerWrites) {
  HubClient& owner = Client(1, "Aoi");
  HubClient& guest = Client(2, "Ben");
  const uint32_t lobby = MakeLobby(owner);
  // Written before the guest joins, so the guest can only learn it from what the hub sends a
  // newcomer.
  ASSERT_TRUE(owner.SetLobbyData(lobby, "map", "3"));
  Pump();
  ASSERT_EQ(Join(guest, lobby), k_EChatRoomEnterResponseSuccess);
  // The newcomer gets the lobby as it stands and the names of those in it.
  ASSERT_NE(guest.Lobby(lobby), nullptr);
  EXPECT_EQ(guest.Lobby(lobby)->data.at("map"), "3");
  EXPECT_EQ(guest.Lobby(lobby)->members, (std::vector<uint32_t>{1, 2}));
  EXPECT_EQ(guest.Lobby(lobby)->owner, 1u);
  EXPECT_STREQ(guest.NameOf(1), "Aoi");
  EXPECT_STREQ(owner.NameOf(2), "Ben");
  // MakeLobby emptied the owner's queue before the guest joined, so the guest's entry is the only
  // member change in it.
  const auto entered = EventsOf(owner, Kind::MemberChanged);
  ASSERT_EQ(entered.size(), 1u);
  EXPECT_EQ(entered[0].user, 2u);
  EXPECT_EQ(entered[0].value, k_EChatMemberStateChangeEntered);

  EXPECT_TRUE(owner.SetLobbyData(lobby, "map", "5"));
  // Deleting a key that was never set still counts as a valid request.
  EXPECT_TRUE(owner.DeleteLobbyData(lobby, "gone"));
  Pump();
  EXPECT_EQ(guest.Lobby(lobby)->data.at("map"), "5");
  // Join took the guest's events up to its entry, so any update found here comes from the writes
  // after it.
  EXPECT_FALSE(EventsOf(guest, Kind::DataUpdated).empty());

  // The guest may not write the lobby's data: refused here, and by the hub when sent anyway.
  EXPECT_FALSE(guest.SetLobbyData(lobby, "map", "9"));
  // SendRawForTest goes around the client's own owner check, so this message reaches the hub and
  // tests the check there.
  HubMessage forged;
  forged.type = HubMessageType::SetLobbyData;
  forged.lobby = lobby;
  forged.key = "map";
  forged.text = "9";
  ASSERT_TRUE(guest.SendRawForTest(EncodeHubMessage(forged)));
  Pump();
  EXPECT_EQ(owner.Lobby(lobby)->data.at("map"), "5");
  EXPECT_TRUE(Logged("is owned by account 1"));

  // Member data is each member's own, read by all.
  EXPECT_TRUE(guest.SetMemberData(lobby, "ready", "1"));
  Pump();
  EXPECT_EQ(owner.Lobby(lobby)->memberData.at(2).at("ready"), "1");
  const auto memberUpdates = EventsOf(owner, Kind::DataUpdated);
  ASSERT_FALSE(memberUpdates.empty());
  // The owner's own write of "map" may have queued updates before this one, so only the last is
  // checked for the member's account.
  EXPECT_EQ(memberUpdates.back().user, 2u);

  EXPECT_TRUE(owner.SetMemberLimit(lobby, 2));
  Pump();
  EXPECT_EQ(guest.Lobby(lobby)->memberLimit, 2u);
}

TEST_F(HubLobby_, OwnershipPassesByHandAndToTheLongestStayingWhenTheOwnerLeaves) {
  HubClient& a = Client(1);
  HubClient& b = Client(2);
  HubClient& c = Client(3);
  const uint32_t lobby = MakeLobby(a);
  // The order of joining matters: after account 1, account 2 has stayed longer than account 3, and
  // the hand-over below follows that order.
  ASSERT_EQ(Join(b, lobby), k_EChatRoomEnterResponseSuccess);
  ASSERT_EQ(Join(c, lobby), k_EChatRoomEnterResponseSuccess);
  EXPECT_FALSE(b.SetLobbyOwner(lobby, 3));  // not the owner
  EXPECT_FALSE(a.SetLobbyOwner(lobby, 77));  // not a member
  ASSERT_TRUE(a.SetLobbyOwner(lobby, 3));
  Pump();
  EXPECT_EQ(b.Lobby(lobby)->owner, 3u);
  // The former owner's copy knows of the change after the pump, so its write is refused before
  // anything is sent.
  EXPECT_FALSE(a.SetLobbyData(lobby, "k", "v"));

  // The entry of c is still in b's queue and would make the count of member changes below two
  // instead of one.
  b.TakeEvents();
  ASSERT_TRUE(c.LeaveLobby(lobby));
  // The leaving client drops its membership at once; the others hear of it with the pump.
  EXPECT_FALSE(c.IsMember(lobby));
  Pump();
  EXPECT_EQ(b.Lobby(lobby)->owner, 1u);  // a stayed longest
  EXPECT_EQ(b.Lobby(lobby)->members, (std::vector<uint32_t>{1, 2}));
  const auto left = EventsOf(b, Kind::MemberChanged);
  ASSERT_EQ(left.size(), 1u);
  EXPECT_EQ(left[0].user, 3u);
  EXPECT_EQ(left[0].value, k_EChatMemberStateChangeLeft);

  a.LeaveLobby(lobby);
  b.LeaveLobby(lobby);
  Pump();
  EXPECT_EQ(hub_.LobbyCount(), 0u);  // an empty lobby is gone
}

TEST_F(HubLobby_, ChatReachesEveryMember) {
  HubClient& a = Client(1);
  HubClient& b = Client(2);
  const uint32_t lobby = MakeLobby(a);
  ASSERT_EQ(Join(b, lobby), k_EChatRoomEnterResponseSuccess);
  const std::string text = "hello";
  ASSERT_TRUE(a.SendChat(lobby, std::span(reinterpret_cast<const unsigned char*>(text.data()), text.size())));
  // One byte over the bound is refused by the sender's client, so b must end up with exactly one
  // message.
  EXPECT_FALSE(a.SendChat(lobby, std::vector<unsigned char>(kHubMaxChatBytes + 1, 'x')));
  Pump();
  const auto chats = EventsOf(b, Kind::ChatMessage);
  ASSERT_EQ(chats.size(), 1u);
  // The event carries only the number of the entry; sender and bytes are fetched from the client
  // with it.
  const HubChatEntry* entry = b.ChatEntry(lobby, chats[0].value);
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->sender, 1u);
  EXPECT_EQ(std::string(entry->bytes.begin(), entry->bytes.end()), text);
}

TEST_F(HubLobby_, ASecondConnectionOfOneAccountIsRefused) {
  Client(1);
  // Made outside the fixture, since Client() expects every connection to succeed.
  HubClient twin(1, "Twin");
  EXPECT_FALSE(twin.Connect(Address(), 2000, &hub_));
  EXPECT_FALSE(twin.IsConnected());
  EXPECT_TRUE(Logged("refused account 1: account 1 is connected already"));
  EXPECT_EQ(twin.CreateLobby(k_ELobbyTypePublic, 4), 0u);
}

TEST_F(HubLobby_, BadRequestsAreRefused) {
  HubClient& a = Client(1);
  EXPECT_EQ(a.CreateLobby(k_ELobbyTypePublic, 0), 0u);
  // 251 is one more than kHubMaxMembers.
  EXPECT_EQ(a.CreateLobby(k_ELobbyTypePublic, 251), 0u);
  EXPECT_EQ(a.CreateLobby(static_cast<ELobbyType>(7), 4), 0u);
  // Sent anyway, the hub answers with a refusal.
  HubMessage create;
  create.type = HubMessageType::CreateLobby;
  create.request = 77;
  // The value is the member limit, so this asks for a lobby of zero members, as the first call
  // above did.
  create.value = 0;
  ASSERT_TRUE(a.SendRawForTest(EncodeHubMessage(create)));
  Pump();
  const auto created = EventsOf(a, Kind::LobbyCreated);
  // The three calls refused by the client leave no event; the only one answers the raw request and
  // carries its number, 77.
  ASSERT_EQ(created.size(), 1u);
  EXPECT_EQ(created[0].request, 77u);
  EXPECT_EQ(created[0].value, static_cast<uint32_t>(k_EResultInvalidParam));
  EXPECT_EQ(created[0].lobby, 0u);
  EXPECT_EQ(hub_.LobbyCount(), 0u);
}


// What one client may hold at the hub is bounded, so none can make it grow
// without end: lobbies it is in, the bytes of a lobby's data, a list's length.
TEST_F(HubLobby_, OneClientCannotGrowTheHubWithoutBound) {
  HubClient& a = Client(1);
  HubClient& b = Client(2);
  std::vector<uint32_t> own;
  for (int i = 0; i < 8; ++i) {
    own.push_back(MakeLobby(a));
    ASSERT_NE(own.back(), 0u) << i;
  }
  // The ninth request gets a number, so the client lets it through and the limit of eight is the
  // hub's to keep.
  ASSERT_NE(a.CreateLobby(k_ELobbyTypePublic, 4), 0u);
  Pump();
  const auto refused = EventsOf(a, Kind::LobbyCreated);
  ASSERT_EQ(refused.size(), 1u);
  EXPECT_EQ(refused[0].value, static_cast<uint32_t>(k_EResultLimitExceeded));
  EXPECT_EQ(hub_.LobbyCount(), 8u);
  const uint32_t others = MakeLobby(b);
  // Joined lobbies count towards the same limit as created ones.
  EXPECT_EQ(Join(a, others), k_EChatRoomEnterResponseLimited);

  // Two values take 12000 bytes and fit; a third makes 18000, more than the 16384 allowed. The
  // sender still gets true for it, because the hub decides later.
  const std::string third(6000, 'x');
  for (const char* key : {"one", "two", "three"}) ASSERT_TRUE(a.SetLobbyData(own[0], key, third)) << key;
  Pump();
  // b is no member of this lobby and gets its data through the list, so the checks below see what
  // the hub holds and not a's own copy.
  ASSERT_TRUE(b.RequestLobbyList(HubLobbyQuery{}));
  Pump();
  // The third value would pass 16 KB in all and was dropped.
  ASSERT_NE(b.Lobby(own[0]), nullptr);
  EXPECT_EQ(b.Lobby(own[0])->data.count("two"), 1u);
  EXPECT_EQ(b.Lobby(own[0])->data.count("three"), 0u);
}

}  // namespace
}  // namespace hub_lobby_test
