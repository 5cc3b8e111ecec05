// The game socket of a session: game packets received on channels 1 and 2, game data to slots, and channel-3 multicast.
#include <gtest/gtest.h>

#include "net/CGameSocket.h"
#include "net/VersusSend.h"
#include "tests/net/SessionKit.h"

namespace sessiontest {
namespace {

using hgtools::PacketBytes;

// Bytes 0 to 7 hold the lobby id, lowest byte first, and byte 9 the type. From byte 10 on each
// byte holds its own index, so a shifted or cut packet shows in a comparison. The size must be at
// least 10.
PacketBytes GamePacket(uint64_t lobby, int8_t type, size_t size = 24) {
  PacketBytes packet(size, 0);
  for (int i = 0; i < 8; ++i) packet[i] = static_cast<uint8_t>(lobby >> (8 * i));
  packet[8] = 42;
  packet[9] = static_cast<uint8_t>(type);
  for (size_t i = 10; i < size; ++i) packet[i] = static_cast<uint8_t>(i);
  return packet;
}

class GameSocketTest : public SessionTest {
 protected:
  // Hands the packet straight to the channel's receive call, so sender and length can be chosen
  // freely and no pumping is needed.
  void ToGameChannel(int index, CSteamID from, const PacketBytes& packet) {
    Session().Socket().GameChannel(index).OnRecv(&from, packet.data(), static_cast<uint32_t>(packet.size()));
  }
};

TEST_F(GameSocketTest, PacketsOfSlotHoldersReachTheProcessorWhole) {
  ASSERT_TRUE(StartAsOwner());
  ASSERT_NE(PeerEnters(2), nullptr);
  const CSteamID two = CSteamID::ForUser(2);
  // 23 bytes is one short of the smallest accepted packet, so it is dropped although the sender
  // holds a slot.
  ToGameChannel(0, two, GamePacket(Lobby(), 3, 23));
  EXPECT_TRUE(SeenGamePackets().empty());
  // This packet has the right length, but user 3 holds no slot.
  ToGameChannel(1, CSteamID::ForUser(3), GamePacket(Lobby(), 3));
  EXPECT_TRUE(SeenGamePackets().empty());

  const PacketBytes longer = GamePacket(Lobby(), 5, 30);
  ToGameChannel(1, two, longer);
  ASSERT_EQ(SeenGamePackets().size(), 1u);
  EXPECT_EQ(SeenGamePackets()[0].slot, 1);
  // The recorder keeps the first 24 bytes, so the 30-byte packet is compared by its head.
  EXPECT_EQ(SeenGamePackets()[0].head, PacketBytes(longer.begin(), longer.begin() + 24));

  // Types without a typed entry, 0x90 being negative as int8_t, still reach the processor. These
  // four and the longer packet make five.
  for (int8_t type : {int8_t{49}, int8_t{50}, int8_t{100}, static_cast<int8_t>(0x90)}) {
    ToGameChannel(0, two, GamePacket(Lobby(), type));
  }
  EXPECT_EQ(SeenGamePackets().size(), 5u);
}

TEST_F(GameSocketTest, GameDataGoesToTheHeldSlots) {
  ASSERT_TRUE(StartAsOwner());
  const PacketBytes packet = GamePacket(Lobby(), 7);
  EXPECT_TRUE(CGameSocket::SendGameData(CGameSocket::kAllSlots, packet.data(), 24));
  bed_.Pump(4);
  // Only the local user holds a slot: one packet, back to itself.
  ASSERT_EQ(SeenGamePackets().size(), 1u);
  EXPECT_EQ(SeenGamePackets()[0].slot, 0);

  compat::steam::HubClient* peer = PeerEnters(2);
  ASSERT_NE(peer, nullptr);
  // Slot 1 is the peer that just entered. Slot 2 is in range but empty, and 4 and -2 are no slots
  // at all, so the three sends after this one report failure.
  EXPECT_TRUE(CGameSocket::SendGameDataFast(1, packet.data(), 24));
  EXPECT_FALSE(CGameSocket::SendGameData(2, packet.data(), 24));
  EXPECT_FALSE(CGameSocket::SendGameData(4, packet.data(), 24));
  EXPECT_FALSE(CGameSocket::SendGameData(-2, packet.data(), 24));
  bed_.Pump(4);
  // The fast send arrives on channel 1, and nothing from the refused sends reaches the peer on
  // channel 2.
  EXPECT_EQ(bed_.PeerPackets(*peer, 1).size(), 1u);
  EXPECT_TRUE(bed_.PeerPackets(*peer, 2).empty());
}

TEST_F(GameSocketTest, MulticastNeedsASocketAndALobby) {
  const uint8_t byte = 5;
  // The senders are static and look up the socket themselves, so they can be called before a
  // session exists and then return false.
  EXPECT_FALSE(CGameSocket::MulticastSysData(true, &byte, 1, false));
  EXPECT_EQ(Logged("CGameSocket::MulticastSysData() socket not found"), 1u);
  EXPECT_FALSE(CGameSocket::SendGameData(0, &byte, 1));

  ASSERT_TRUE(StartAsOwner());
  // A lobby of one member, without the local user: nobody to send to, and that is no failure.
  bed_.Log().Clear();
  EXPECT_TRUE(CGameSocket::MulticastSysData(false, &byte, 1, false));
  bed_.Pump(4);
  EXPECT_EQ(Logged("Protocol 5"), 0u);
  EXPECT_EQ(Logged("OnDecode()"), 0u);

  // Takes away the lobby while the socket stays, to reach the second failure. It is put back below
  // so that the session ends with its lobby attached.
  Session().Socket().SetLobby(nullptr);
  EXPECT_FALSE(CGameSocket::MulticastSysData(true, &byte, 1, false));
  EXPECT_EQ(Logged("CGameSocket::MulticastSysData() lobby not found"), 1u);
  Session().Socket().SetLobby(&Session().Lobby());
}

TEST_F(GameSocketTest, LobbyIdCheckReadsTheFirstEightBytes) {
  const PacketBytes none = GamePacket(0, 1);
  // With no session a packet whose lobby id is zero passes.
  EXPECT_TRUE(CGameNetWork::CheckLobbyID(none.data()));
  ASSERT_TRUE(StartAsOwner());
  EXPECT_TRUE(CGameNetWork::CheckLobbyID(GamePacket(Lobby(), 1).data()));
  EXPECT_FALSE(CGameNetWork::CheckLobbyID(GamePacket(Lobby() + 1, 1).data()));
}


// The versus sends stamp the lobby and the scene on a copy and go to the held
// slots: the caller's packet stays as it was, and a slot outside 0-3 gets nothing.
TEST_F(GameSocketTest, TheVersusSendsStampTheLobbyAndTheSceneOnACopy) {
  // Bytes 0 to 8, where the stamp goes, stay zero. The type, the byte after it and the last byte
  // get values, so a stamp reaching too far or a shortened copy shows.
  PacketBytes packet(24, 0);
  packet[9] = 12;
  packet[10] = 0xAB;
  packet[23] = 0xCD;
  const PacketBytes before = packet;
  AdhocSendAll(packet.data());
  EXPECT_EQ(packet, before);
  bed_.Pump(4);
  EXPECT_TRUE(SeenGamePackets().empty()) << "without a session nothing goes";

  ASSERT_TRUE(StartAsOwner());
  AdhocSendAll(packet.data());
  AdhocSendToFast(packet.data(), 0);
  AdhocSendTo(packet.data(), 4);
  AdhocSendToFast(packet.data(), -2);
  bed_.Pump(4);
  // Four sends, two packets: the one to all slots finds only the local user, the fast one goes to
  // slot 0, and slots 4 and -2 get none.
  ASSERT_EQ(SeenGamePackets().size(), 2u);
  for (const GamePacketSeen& seen : SeenGamePackets()) {
    EXPECT_EQ(seen.slot, 0);
    uint64_t lobby = 0;
    // Reads from byte 7 down to 0, because the id is stored lowest byte first.
    for (int i = 7; i >= 0; --i) lobby = lobby << 8 | seen.head[i];
    EXPECT_EQ(lobby, Lobby());
    EXPECT_EQ(seen.head[8], 0) << "no scene in layer 2";
    // From the type byte on, the sent copy equals the caller's packet.
    EXPECT_EQ(PacketBytes(seen.head.begin() + 9, seen.head.end()), PacketBytes(before.begin() + 9, before.end()));
  }
}

}  // namespace
}  // namespace sessiontest
