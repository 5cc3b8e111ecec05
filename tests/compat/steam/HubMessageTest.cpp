// The hub's wire messages: the writer's bytes read back field by field, and every damaged form refused.
#include <gtest/gtest.h>

#include "HubFixture.h"
#include "tools/writers/HubMessageWriter.h"

// Its own namespace keeps the using-directive below out of the other test files.
namespace hub_message_test {
namespace {

using namespace compat::steam;
using hgtools::HubMessageWriter;
using T = HubMessageType;

// Checks the hub's message format in both directions, then how a running hub and its clients treat
// messages they can't accept. HubMessageWriter supplies the bytes, and each table row pairs them
// with the fields they must decode to and the side that sends them. The same table serves
// decoding, encoding and the cut-short checks, so a new message kind is covered by adding a row.
// The last two tests send raw messages over loopback and look at the log and at the state that
// must have survived.
struct Case {
  const char* name;
  HubSide from;
  std::vector<uint8_t> bytes;
  HubMessage expected;
};

// Sets only the fields that `fill` names and leaves the rest at their defaults. The comparison
// with a decoded message covers the whole struct, so it also catches a decoder that writes a field
// its kind does not carry.
HubMessage Message(T type, auto&& fill) {
  HubMessage message;
  message.type = type;
  fill(message);
  return message;
}

// The side is part of each row because the decoder accepts a kind only from the side that may send
// it; Packet appears twice as it travels both ways. Most rows give their fields different values,
// so that two swapped fields are noticed.
std::vector<Case> Cases() {
  return {
      {"hello", HubSide::Client, HubMessageWriter::Hello(7, "Aoi"),
       Message(T::Hello, [](HubMessage& m) { m.account = 7, m.text = "Aoi"; })},
      {"create", HubSide::Client, HubMessageWriter::CreateLobby(3, 2, 4),
       Message(T::CreateLobby, [](HubMessage& m) { m.request = 3, m.kind = 2, m.value = 4; })},
      {"list", HubSide::Client,
       HubMessageWriter::ListLobbies(5, {{false, 3, "SteamNetMatching", "Default", 0}, {true, -1, "Players", "", 4}},
                                     -1),
       Message(T::ListLobbies,
               [](HubMessage& m) {
                 // The number and the second filter's comparison are both -1, so both must come
                 // back with their sign.
                 m.request = 5, m.number = -1;
                 m.filters = {{0, 3, "SteamNetMatching", "Default", 0}, {1, -1, "Players", "", 4}};
               })},
      {"join", HubSide::Client, HubMessageWriter::JoinLobby(9, 12),
       Message(T::JoinLobby, [](HubMessage& m) { m.request = 9, m.lobby = 12; })},
      {"delete data", HubSide::Client, HubMessageWriter::SetLobbyData(12, "k", "", true),
       Message(T::SetLobbyData, [](HubMessage& m) { m.lobby = 12, m.key = "k", m.flag = 1; })},
      {"chat", HubSide::Client, HubMessageWriter::Chat(12, {1, 2}),
       Message(T::Chat, [](HubMessage& m) { m.lobby = 12, m.bytes = {1, 2}; })},
      {"packet to the hub", HubSide::Client, HubMessageWriter::Packet(2, 1, 3, 2, {9}),
       Message(T::Packet, [](HubMessage& m) { m.account = 2, m.other = 1, m.kind = 3, m.flag = 2, m.bytes = {9}; })},
      {"packet from the hub", HubSide::Hub, HubMessageWriter::Packet(2, 1, 0, 0, {9, 8}),
       Message(T::Packet, [](HubMessage& m) { m.account = 2, m.other = 1, m.bytes = {9, 8}; })},
      {"welcome", HubSide::Hub, HubMessageWriter::Welcome(7),
       Message(T::Welcome, [](HubMessage& m) { m.account = 7; })},
      {"refused", HubSide::Hub, HubMessageWriter::Refused("busy"),
       Message(T::Refused, [](HubMessage& m) { m.text = "busy"; })},
      {"list answer", HubSide::Hub, HubMessageWriter::LobbyList(5, {1, 4}),
       Message(T::LobbyList, [](HubMessage& m) { m.request = 5, m.ids = {1, 4}; })},
      {"lobby info", HubSide::Hub, HubMessageWriter::LobbyInfo(4, 1, 4, 2, 3, {1, 2}),
       Message(T::LobbyInfo,
               [](HubMessage& m) { m.lobby = 4, m.other = 1, m.value = 4, m.kind = 2, m.flag = 3, m.ids = {1, 2}; })},
      {"member data", HubSide::Hub, HubMessageWriter::LobbyData(4, 2, "ready", "1"),
       Message(T::LobbyData, [](HubMessage& m) { m.lobby = 4, m.account = 2, m.key = "ready", m.text = "1"; })},
      {"member left", HubSide::Hub, HubMessageWriter::MemberChanged(4, 2, 2, 2),
       Message(T::MemberChanged, [](HubMessage& m) { m.lobby = 4, m.account = 2, m.other = 2, m.value = 2; })},
      {"chat message", HubSide::Hub, HubMessageWriter::ChatMessage(4, 2, 11, {65}),
       Message(T::ChatMessage, [](HubMessage& m) { m.lobby = 4, m.account = 2, m.value = 11, m.bytes = {65}; })},
      {"persona", HubSide::Hub, HubMessageWriter::Persona(2, "Ben"),
       Message(T::Persona, [](HubMessage& m) { m.account = 2, m.text = "Ben"; })},
  };
}

TEST(HubMessage, EveryKindReadsBackAndWritesTheSameBytes) {
  for (const Case& c : Cases()) {
    HubMessage read;
    std::string problem;
    ASSERT_TRUE(DecodeHubMessage(c.bytes, c.from, read, problem)) << c.name << ": " << problem;
    EXPECT_EQ(read, c.expected) << c.name;
    // Encodes the expected message and not the one just read, so a mistake in the decoder can't
    // hide one in the encoder.
    EXPECT_EQ(EncodeHubMessage(c.expected), c.bytes) << c.name;
    // Every shorter cut is refused, as is one byte more.
    for (size_t size = 0; size < c.bytes.size(); ++size) {
      // The sizes run from 0 to one less than the full length, so the cuts fall between fields as
      // well as inside them.
      EXPECT_FALSE(DecodeHubMessage(std::span(c.bytes.data(), size), c.from, read, problem)) << c.name << size;
    }
    auto longer = c.bytes;
    // The message before the extra byte is complete, so only a decoder that checks for the end can
    // refuse it.
    longer.push_back(0);
    EXPECT_FALSE(DecodeHubMessage(longer, c.from, read, problem)) << c.name;
    EXPECT_NE(problem.find("left over"), std::string::npos) << c.name;
  }
}

TEST(HubMessage, DamagedMessagesAreRefusedWithAReason) {
  struct Bad {
    const char* name;
    HubSide from;
    std::vector<uint8_t> bytes;
    const char* problem;
  };
  // Rows that the named writer calls can't express are put together from a kind number, words and
  // a claimed length with no text behind it. A claimed 100 is within the name's bound of 128 and
  // fails because the bytes run out, while 0xFFFFFFFF must fail on the bound itself. The key with
  // a NUL is given its length of 3, as a plain literal would end after "a".
  const Bad bad[] = {
      {"a hub kind from a client", HubSide::Client, HubMessageWriter::Welcome(1), "not one the client sends"},
      {"a client kind from the hub", HubSide::Hub, HubMessageWriter::Hello(1, "x"), "not one the hub sends"},
      {"an unknown kind", HubSide::Hub, HubMessageWriter(200).Word(1).Bytes(), "not one the hub sends"},
      {"a long name", HubSide::Client, HubMessageWriter::Hello(1, std::string(kHubMaxNameBytes + 1, 'a')),
       "beyond its bound of 128"},
      {"a length past the end", HubSide::Client, HubMessageWriter(1).Word(1).ClaimedLength(100).Bytes(),
       "ends inside a text"},
      {"a huge length", HubSide::Hub, HubMessageWriter(74).Word(1).ClaimedLength(0xFFFFFFFF).Bytes(), "beyond"},
      {"a NUL in a key", HubSide::Client, HubMessageWriter::SetLobbyData(1, std::string("a\0b", 3), "v"), "NUL"},
      {"too many filters", HubSide::Client, HubMessageWriter(3).Word(1).Word(kHubMaxFilters + 1).Bytes(), "beyond"},
      {"too many ids", HubSide::Hub, HubMessageWriter(67).Word(1).Word(kHubMaxIds + 1).Bytes(), "beyond"},
      {"a big chat", HubSide::Client, HubMessageWriter::Chat(1, std::vector<uint8_t>(kHubMaxChatBytes + 1)),
       "beyond"},
      {"empty", HubSide::Client, {}, "empty"},
  };
  for (const Bad& b : bad) {
    HubMessage read;
    std::string problem;
    EXPECT_FALSE(DecodeHubMessage(b.bytes, b.from, read, problem)) << b.name;
    // Looks for part of the reason, so a message refused for some other fault than the one the row
    // is about still fails the test.
    EXPECT_NE(problem.find(b.problem), std::string::npos) << b.name << ": " << problem;
  }
}

class HubMessageOnTheWire : public hubtest::HubFixture {};

TEST_F(HubMessageOnTheWire, BadMessagesAreLoggedAndDroppedOnBothSides) {
  compat::steam::HubClient& a = Client(1);
  compat::steam::HubClient& b = Client(2);
  // Both clients share a lobby, so the false member news sent below has a real member list it
  // could overwrite.
  const uint32_t lobby = MakeLobby(a);
  ASSERT_EQ(Join(b, lobby), k_EChatRoomEnterResponseSuccess);
  // From a client: a damaged message and one announcing again.
  ASSERT_TRUE(a.SendRawForTest(HubMessageWriter::Hello(1, "x")));
  // Kind 3 is the lobby search, and the 99 stands where its number of filters belongs; the bound
  // of 32 in the log is the one for filters.
  ASSERT_TRUE(a.SendRawForTest(HubMessageWriter(3).Word(1).ClaimedLength(99).Bytes()));
  // From the hub: damaged, and a packet on a channel that does not exist.
  ASSERT_TRUE(hub_.SendRawForTest(2, HubMessageWriter(75).Bytes()));
  // This one is well formed and decodes; it is the client that must turn down channel 9
  // afterwards.
  ASSERT_TRUE(hub_.SendRawForTest(2, HubMessageWriter::Packet(2, 1, 9, 2, {1})));
  // Names the real lobby and its real owner, but lists account 3 one time more than kHubMaxMembers
  // allows.
  ASSERT_TRUE(hub_.SendRawForTest(2, HubMessageWriter::LobbyInfo(lobby, 1, 4, 2, 1,
                                                                  std::vector<uint32_t>(kHubMaxMembers + 1, 3))));
  Pump();
  EXPECT_TRUE(Logged("account 1 announced itself again"));
  EXPECT_TRUE(Logged("from account 1 dropped: a length of 99 is beyond its bound of 32"));
  // The writer puts out only the kind here, which is the single byte the log counts.
  EXPECT_TRUE(Logged("account 2 dropped a hub message of 1 bytes"));
  EXPECT_TRUE(Logged("account 2 dropped a packet from account 1 on channel 9"));
  EXPECT_TRUE(Logged("news of 251 members"));
  // Both still work.
  EXPECT_TRUE(a.IsConnected());
  EXPECT_TRUE(b.IsConnected());
  // Had the oversized news been taken even in part, account 3 would show up here.
  EXPECT_EQ(b.Lobby(lobby)->members, (std::vector<uint32_t>{1, 2}));
  // b accepts the session with account 1 first; then one byte on channel 0 shows that packets
  // still pass after all the dropped messages.
  b.AcceptSession(1);
  a.SendPacket(2, std::vector<unsigned char>{5}, k_EP2PSendReliable, 0);
  Pump();
  uint32_t size = 0;
  EXPECT_TRUE(b.PacketAvailable(0, &size));
}

TEST_F(HubMessageOnTheWire, AccountZeroIsRefused) {
  // Stands outside the fixture because Client() would report the refused connection as a failure.
  compat::steam::HubClient nobody(0, "Nobody");
  EXPECT_FALSE(nobody.Connect(Address(), 2000, &hub_));
  EXPECT_TRUE(Logged("refused account 0: account 0 is no account"));
  // The refused connection must not stay behind in the hub's count.
  EXPECT_EQ(hub_.ConnectionCount(), 0u);
}

}  // namespace
}  // namespace hub_message_test
