// A guest's slot request from entering the lobby to the owner's answer: the slot taken, no slot or no answer giving the lobby up, strangers refused.
#include <gtest/gtest.h>

#include "net/SteamNet.h"
#include "tests/net/SessionKit.h"

namespace sessiontest {
namespace {

using hgtools::PacketBytes;

// Plays the guest against peer 2 as owner: EnterAsGuest joins and returns the request, QueryId
// reads the id the answer must repeat, and Answer delivers a reply and lets it be handled. An
// empty request stands for a failed entry, so the tests check for 13 bytes before they read from
// it.
class InitDataTest : public SessionTest {
 protected:
  // The local user enters peer 2's lobby; the request the owner received, empty when none came.
  PacketBytes EnterAsGuest() {
    owner_ = bed_.AddPeer(2);
    if (owner_ == nullptr) return {};
    lobby_ = PeerOwnsGameLobby(*owner_);
    CGameNetWork::Initialize();
    if (!Session().Lobby().Join(&Session().Matching())) return {};
    // Entering takes some frames; the bound keeps a lobby that is never entered from hanging the
    // test.
    for (int i = 0; i < 32 && !Session().Matching().IsEntered(); ++i) bed_.Frame();
    bed_.Pump(4);
    const auto requests = bed_.PeerPackets(*owner_, 3);
    // Two requests count as a failure just as none does.
    return requests.size() == 1 ? requests[0].bytes : PacketBytes{};
  }
  uint32_t QueryId(const PacketBytes& request) const {
    // The id lies little-endian behind the kind byte and the eight-byte lobby id: 34 12 00 00
    // reads as 0x1234. The top byte is widened first, because shifting a promoted int by 24 could
    // reach the sign bit.
    return request[9] | request[10] << 8 | request[11] << 16 | static_cast<uint32_t>(request[12]) << 24;
  }
  void Answer(compat::steam::HubClient& from, const PacketBytes& reply) {
    bed_.PeerSends(from, reply, 3, Me());
    bed_.Pump(4);
  }

  compat::steam::HubClient* owner_ = nullptr;
  CSteamID lobby_;
};

TEST_F(InitDataTest, TheOwnersAnswerGivesTheGuestItsSlot) {
  const PacketBytes request = EnterAsGuest();
  // 1 byte kind, 8 bytes lobby id and 4 bytes query id.
  ASSERT_EQ(request.size(), 13u);
  EXPECT_EQ(request[0], 3);
  EXPECT_EQ(SteamNetProtocol::ReadU64(request.data() + 1), lobby_.ConvertToUint64());
  Answer(*owner_, hgtools::WriteInitDataReplyPacket(lobby_.ConvertToUint64(), QueryId(request), 1));
  EXPECT_EQ(Session().LocalSlot(), 1);
  EXPECT_EQ(Session().SlotOf(Me()), 1);
  EXPECT_EQ(Logged("SteamNetQuery_InitData}: done"), 1u);
  // An answered query leaves the list.
  EXPECT_EQ(SteamNet::Instance().Queries().QueryCount(), 0);
  EXPECT_FALSE(Session().Lobby().IsAlert());
}

TEST_F(InitDataTest, NoSlotFailsTheQueryAndGivesTheLobbyUp) {
  const PacketBytes request = EnterAsGuest();
  ASSERT_EQ(request.size(), 13u);
  // The owner's table has entries 0 to 3, so 4 names no slot.
  Answer(*owner_, hgtools::WriteInitDataReplyPacket(lobby_.ConvertToUint64(), QueryId(request), 4));
  EXPECT_EQ(Logged("my AUID is invalid"), 1u);
  EXPECT_EQ(Logged("not replied"), 1u);
  EXPECT_EQ(Session().LocalSlot(), kNoSlot);
  EXPECT_TRUE(Session().Lobby().IsAlert());
}

TEST_F(InitDataTest, AReplyFromAnotherMemberIsRefused) {
  const PacketBytes request = EnterAsGuest();
  ASSERT_EQ(request.size(), 13u);
  compat::steam::HubClient* stranger = bed_.AddPeer(3);
  ASSERT_TRUE(bed_.PeerJoins(*stranger, lobby_));
  // Peer 3 is in the lobby, repeats both ids and offers a valid slot, so the sender is the one
  // thing wrong.
  Answer(*stranger, hgtools::WriteInitDataReplyPacket(lobby_.ConvertToUint64(), QueryId(request), 0));
  EXPECT_EQ(Session().LocalSlot(), kNoSlot);
  // The refused reply must leave the query open, or the owner's answer below would find nothing to
  // complete.
  EXPECT_EQ(SteamNet::Instance().Queries().QueryCount(), 1);
  // The owner's own answer still counts.
  Answer(*owner_, hgtools::WriteInitDataReplyPacket(lobby_.ConvertToUint64(), QueryId(request), 2));
  EXPECT_EQ(Session().LocalSlot(), 2);
}

TEST_F(InitDataTest, RepliesThatDoNotFitAreRefused) {
  const PacketBytes request = EnterAsGuest();
  ASSERT_EQ(request.size(), 13u);
  const uint64_t lobby = lobby_.ConvertToUint64();
  PacketBytes shortReply = hgtools::WriteReplyPacket(lobby, QueryId(request));
  // Without payload the reply is a bare header; one byte less cannot be decoded.
  shortReply.pop_back();
  bed_.Log().Clear();
  Answer(*owner_, shortReply);
  EXPECT_EQ(Logged("OnDecode() buffer size mismatch"), 1u);
  Answer(*owner_, hgtools::WriteInitDataReplyPacket(lobby + 1, QueryId(request), 1));
  EXPECT_EQ(Logged("not active"), 1u);
  // Neither a foreign lobby id nor a foreign query id may end the query: no slot is set and the
  // lobby is not given up.
  Answer(*owner_, hgtools::WriteInitDataReplyPacket(lobby, QueryId(request) + 1, 1));
  EXPECT_EQ(Session().LocalSlot(), kNoSlot);
  EXPECT_FALSE(Session().Lobby().IsAlert());
  // Two payload bytes are not one slot.
  const uint8_t two[] = {1, 1};
  Answer(*owner_, hgtools::WriteReplyPacket(lobby, QueryId(request), two));
  EXPECT_EQ(Logged("my AUID is invalid"), 1u);
  EXPECT_EQ(Session().LocalSlot(), kNoSlot);
}

TEST_F(InitDataTest, NoAnswerInTimeGivesTheLobbyUp) {
  const PacketBytes request = EnterAsGuest();
  ASSERT_EQ(request.size(), 13u);
  // The limit itself still passes: at 20000 ms the query waits, at 20001 ms it times out.
  bed_.Clock().Advance(20000);
  bed_.Pump(2);
  EXPECT_FALSE(Session().Lobby().IsAlert());
  bed_.Clock().Advance(1);
  bed_.Pump(2);
  EXPECT_EQ(Logged("timed out"), 1u);
  EXPECT_TRUE(Session().Lobby().IsAlert());
}

TEST_F(InitDataTest, TheOwnersTableIsTakenAndPassedOnWhenTheOwnSlotChanged) {
  const PacketBytes request = EnterAsGuest();
  ASSERT_EQ(request.size(), 13u);
  compat::steam::HubClient* other = bed_.AddPeer(3);
  ASSERT_TRUE(bed_.PeerJoins(*other, lobby_));
  bed_.Pump(4);
  // Reading empties the peers' queues, so the counts below cover just what the table sets off.
  bed_.PeerPackets(*owner_, 3);
  bed_.PeerPackets(*other, 3);
  const uint64_t lobby = lobby_.ConvertToUint64();
  // The position is the slot: peer 2 in 0, nobody in 1, this user in 2, peer 3 in 3.
  const PacketBytes table = hgtools::WriteAuidPacket(
      lobby, {CSteamID::ForUser(2).ConvertToUint64(), 0, Me().ConvertToUint64(), CSteamID::ForUser(3).ConvertToUint64()});
  // This user had no slot before, so getting slot 2 is the change that makes it pass the table on.
  Answer(*owner_, table);
  EXPECT_EQ(Session().LocalSlot(), 2);
  EXPECT_EQ(Session().SlotOf(CSteamID::ForUser(2)), 0);
  EXPECT_EQ(Session().SlotOf(CSteamID::ForUser(3)), 3);
  // The others hear this machine's table, and it does not come back to itself.
  EXPECT_EQ(bed_.PeerPackets(*owner_, 3).size(), 1u);
  const auto passedOn = bed_.PeerPackets(*other, 3);
  ASSERT_EQ(passedOn.size(), 1u);
  EXPECT_EQ(passedOn[0].bytes, table);

  // The same table again changes nothing here, so nothing is passed on.
  Answer(*owner_, table);
  EXPECT_TRUE(bed_.PeerPackets(*other, 3).empty());

  // The owner frees a slot and names someone twice: the second mention is no slot.
  const uint64_t three = CSteamID::ForUser(3).ConvertToUint64();
  // Peer 3 moves to slot 0, its repeat leaves slot 1 empty, this user stays in 2, and the zero
  // frees slot 3.
  Answer(*owner_, hgtools::WriteAuidPacket(lobby, {three, three, Me().ConvertToUint64(), 0}));
  EXPECT_EQ(Session().SlotOf(CSteamID::ForUser(3)), 0);
  EXPECT_FALSE(Session().IsSlotAssigned(1));
  EXPECT_FALSE(Session().IsSlotAssigned(3));
  EXPECT_EQ(Session().LocalSlot(), 2);
}

}  // namespace
}  // namespace sessiontest
