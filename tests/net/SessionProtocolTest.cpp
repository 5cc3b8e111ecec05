// The session protocol on channel 3 as the lobby owner receives it: the checks every packet passes, the rule packets and the start alarm.
#include <gtest/gtest.h>

#include "net/CGameSocketSysChannel.h"
#include "net/StartSyncAlarm.h"
#include "net/SteamNetEarlyRule.h"
#include "net/SteamNetFixedRule.h"
#include "net/SteamNetStartSync.h"
#include "tests/net/SessionKit.h"

namespace sessiontest {
namespace {

using hgtools::PacketBytes;

TEST_F(SessionTest, PacketsWithoutASessionOrWithAnUnknownIdAreDropped) {
  CGameSocketSysChannel channel;
  const CSteamID from = CSteamID::ForUser(2);
  // The lobby id 1 matches nothing, but that does not matter: the missing session is reported
  // before the lobby could be compared.
  const PacketBytes rule = hgtools::WriteEarlyRulePacket(1, 0, 0, 0);
  channel.OnRecv(&from, rule.data(), static_cast<uint32_t>(rule.size()));
  EXPECT_EQ(Logged("OnDecode() GameNetWork not found"), 1u);
  // The same bytes with a size of 0: the stated size decides, and the id in the buffer is not
  // looked at.
  channel.OnRecv(&from, rule.data(), 0);
  EXPECT_EQ(Logged("Zero length packet from 01100001-00000002"), 1u);
  for (uint8_t id : {0, 8, 200}) {
    const uint8_t packet[] = {id, 1, 2, 3};
    channel.OnRecv(&from, packet, sizeof packet);
  }
  EXPECT_EQ(Logged("Protocol 0 is undefined from 01100001-00000002"), 1u);
  EXPECT_EQ(Logged("Protocol 8 is undefined"), 1u);
  // The id is printed as a signed byte, so 200 shows as 200 - 256 = -56.
  EXPECT_EQ(Logged("Protocol -56 is undefined"), 1u);
}

TEST_F(SessionTest, EveryDecodeCheckRefusesWithItsLine) {
  ASSERT_TRUE(StartAsOwner());
  compat::steam::HubClient* peer = PeerEnters(2);
  ASSERT_NE(peer, nullptr);
  const CSteamID guest = CSteamID::ForUser(2);
  const uint64_t lobby = Lobby();
  // A fixed rule packet has 13 bytes and a start packet 17. One byte less or one more is refused,
  // so the size must match exactly.
  PacketBytes shortRule = hgtools::WriteFixedRulePacket(lobby, 1, 3, 0, 0);
  shortRule.pop_back();
  PacketBytes shortTable = hgtools::WriteAuidPacket(lobby, {});
  shortTable.pop_back();
  PacketBytes longSync = hgtools::WriteStartSyncPacket(lobby, 5);
  longSync.push_back(0);
  struct Case {
    const char* what;
    CSteamID from;
    PacketBytes packet;
    const char* line;
  };
  // Each case breaks one check and satisfies the others: the wrong sizes come from the owner with
  // the right lobby, the foreign lobbies from the owner at full size, and the guest's packets have
  // the right size and lobby.
  const Case cases[] = {
      {"12-byte packet 6", Me(), shortRule, "OnDecode() buffer size mismatch"},
      {"18-byte packet 7", Me(), longSync, "OnDecode() buffer size mismatch"},
      {"short AUID table", Me(), shortTable, "OnDecode() buffer size mismatch"},
      {"foreign lobby rule", Me(), hgtools::WriteFixedRulePacket(lobby + 1, 1, 3, 0, 0), "OnDecode() LobbyID mismatch"},
      {"foreign lobby table", Me(), hgtools::WriteAuidPacket(lobby + 1, {}), "OnDecode() LobbyID mismatch"},
      {"rule from a guest", guest, hgtools::WriteFixedRulePacket(lobby, 1, 3, 0, 0), "OnDecode() OwnerID mismatch"},
      {"preview from a guest", guest, hgtools::WriteEarlyRulePacket(lobby, 1, 3, 0), "OnDecode() OwnerID mismatch"},
      {"start from a guest", guest, hgtools::WriteStartSyncPacket(lobby, 5), "OnDecode() OwnerID mismatch"},
  };
  for (const Case& c : cases) {
    // Cleared for each case, so that the count of 1 belongs to this packet alone.
    bed_.Log().Clear();
    ToSysChannel(c.from, c.packet);
    EXPECT_EQ(Logged(c.line), 1u) << c.what;
  }
  // The refused rules carried map 3 and the refused starts a time, so these values show that
  // nothing was applied before the checks ended.
  EXPECT_EQ(SteamNetGameRule::Current().fixed, 0);
  EXPECT_EQ(SteamNetGameRule::Current().map, 0);
  EXPECT_EQ(StartSyncAlarm::Pending(), nullptr);

  // A packet whose id byte is not the decoder's own.
  bed_.Log().Clear();
  const PacketBytes preview = hgtools::WriteEarlyRulePacket(lobby, 1, 3, 0);
  // The added byte brings the 12-byte preview to the fixed rule's 13, so the size fits and the id
  // is what gets refused. The decoder is called directly because the channel would pick one by the
  // id byte.
  PacketBytes misfiled = preview;
  misfiled.push_back(0);
  SteamNetFixedRule decoder;
  const CSteamID me = Me();
  EXPECT_FALSE(decoder.OnDecode(&me, misfiled.data(), static_cast<uint32_t>(misfiled.size())));
  EXPECT_EQ(Logged("OnDecode() ProtocolID mismatch"), 1u);
}

TEST_F(SessionTest, PreviewClampsItsFieldsUntilTheRuleIsFixed) {
  ASSERT_TRUE(StartAsOwner());
  const uint64_t lobby = Lobby();
  SteamNetGameRuleNotice& rule = SteamNetGameRule::Current();
  // Set to a nonzero value so that the 0 expected below proves the preview clears the start
  // positions.
  rule.startPositions[0] = 3;
  // Time 7 is clamped to 1 and map 12 to 9. In the flags, 0x06 leaves bit 0 (hametsu) clear and
  // sets the bits for pk and soldOut.
  ToSysChannel(Me(), hgtools::WriteEarlyRulePacket(lobby, 7, 12, 0x06));
  EXPECT_EQ(rule.time, 1);
  EXPECT_EQ(rule.map, 9);
  EXPECT_EQ(rule.hametsu, 0);
  EXPECT_EQ(rule.pk, 1);
  EXPECT_EQ(rule.soldOut, 1);
  EXPECT_EQ(rule.startPositions[0], 0);
  // Both bytes are negative when read as signed, so they clamp to 0 and not to the upper bounds 1
  // and 9.
  ToSysChannel(Me(), hgtools::WriteEarlyRulePacket(lobby, 0x80, 0xFF, 0x01));
  EXPECT_EQ(rule.time, 0);
  EXPECT_EQ(rule.map, 0);
  EXPECT_EQ(rule.hametsu, 1);

  // Four positions have 24 orders, and 200 leaves 8 when divided by 24. Counted from 0 in
  // ascending order, number 8 is 1203, the positions checked below and printed in the log line.
  ToSysChannel(Me(), hgtools::WriteFixedRulePacket(lobby, 1, 4, 0x02, 200));
  EXPECT_EQ(rule.fixed, 1);
  EXPECT_EQ(rule.map, 4);
  EXPECT_EQ(rule.startPositions[0], 1);
  EXPECT_EQ(rule.startPositions[1], 2);
  EXPECT_EQ(rule.startPositions[2], 0);
  EXPECT_EQ(rule.startPositions[3], 3);
  EXPECT_EQ(Logged("SteamNetFixedRule::OnDecode() map=4 pos=1203 time=30 [PK] [Fixed] from=01100001-00000001"), 1u);
  // A preview that arrives after the fixed rule must change nothing: map 7 is ignored and the
  // start positions are not cleared.
  ToSysChannel(Me(), hgtools::WriteEarlyRulePacket(lobby, 0, 7, 0x01));
  EXPECT_EQ(rule.map, 4);
  EXPECT_EQ(rule.startPositions[0], 1);

  // Reset lifts the fixed state, so previews count again. The reference taken earlier still reads
  // the current rule.
  SteamNetGameRule::Reset();
  ToSysChannel(Me(), hgtools::WriteEarlyRulePacket(lobby, 0, 7, 0x01));
  EXPECT_EQ(rule.map, 7);
}

TEST_F(SessionTest, FixingTheRuleSendsItToEveryMemberAndItFixesOnArrival) {
  ASSERT_TRUE(StartAsOwner());
  compat::steam::HubClient* peer = PeerEnters(2);
  ASSERT_NE(peer, nullptr);
  // Reads away what the peer was sent on channel 3 when it entered, so that only the rule packet
  // is counted later.
  bed_.PeerPackets(*peer, 3);
  SteamNetGameRuleNotice& current = SteamNetGameRule::Current();
  current.map = 5;
  SteamNetGameRule chosen;
  chosen.map = 5;
  SteamNetGameRule::Set(&chosen);
  // Set marks the caller's copy as fixed at once; the current rule is checked only after the
  // owner's own packet has come back.
  EXPECT_EQ(chosen.fixed, 1);
  EXPECT_EQ(Logged("SteamNetGameRule::Set() map=5"), 1u);
  bed_.Pump(4);
  const auto packets = bed_.PeerPackets(*peer, 3);
  ASSERT_EQ(packets.size(), 1u);
  EXPECT_EQ(packets[0].bytes.size(), 13u);
  // Byte 0 is the protocol id, bytes 1 to 8 hold the lobby id, and the map follows the time at
  // byte 10.
  EXPECT_EQ(packets[0].bytes[0], 6);
  EXPECT_EQ(packets[0].bytes[10], 5);
  // The owner's own copy came back through the channel.
  EXPECT_EQ(current.fixed, 1);
  SteamNetGameRuleNotice read;
  SteamNetGameRule::Get(&read);
  EXPECT_EQ(read.map, 5);
}

TEST_F(SessionTest, StartAlarmWaitsForStandingByAndALaterStartMovesIt) {
  ASSERT_TRUE(StartAsOwner());
  CGameNetPlayer* mine = Session().GetMyPlayerInfo();
  ASSERT_NE(mine, nullptr);
  mine->SetSemantics(CGameNetPlayer::kInField);
  SteamSessionTimer& timer = Session().Lobby().SessionTimer();
  const int64_t start = timer.GetTime() + 500;
  // The first start lies 100 seconds beyond the second. The later packet replaces the pending
  // alarm even though its time is earlier, so one alarm remains while two settings are logged.
  ToSysChannel(Me(), hgtools::WriteStartSyncPacket(Lobby(), start + 100000));
  ToSysChannel(Me(), hgtools::WriteStartSyncPacket(Lobby(), start));
  EXPECT_EQ(timer.AlarmCount(), 1);
  ASSERT_NE(StartSyncAlarm::Pending(), nullptr);
  EXPECT_EQ(StartSyncAlarm::Pending()->Time(), start);
  EXPECT_EQ(Logged(" is set at "), 2u);

  // 600 ms passes the start at 500 ms, yet the alarm stays pending because the local player is
  // still in kInField. Once it stands by, a single frame fires the overdue alarm and removes it.
  bed_.Advance(600);
  EXPECT_EQ(mine->Semantics(), CGameNetPlayer::kInField);
  EXPECT_EQ(timer.AlarmCount(), 1);
  mine->SetSemantics(CGameNetPlayer::kStandingBy);
  bed_.Frame();
  EXPECT_EQ(mine->Semantics(), CGameNetPlayer::kRunning);
  EXPECT_EQ(timer.AlarmCount(), 0);
  EXPECT_EQ(StartSyncAlarm::Pending(), nullptr);
}

TEST_F(SessionTest, StartSyncEncodesTheClockASecondAhead) {
  ASSERT_TRUE(StartAsOwner());
  SteamNetStartSync packet;
  ASSERT_TRUE(packet.OnEncode());
  // One id byte, then the lobby id and the start time with 8 bytes each: 1 + 8 + 8 = 17.
  ASSERT_EQ(packet.Size(), 17u);
  EXPECT_EQ(packet.Data()[0], 7);
  EXPECT_EQ(SteamNetProtocol::ReadU64(packet.Data() + 1), Lobby());
  // No frame runs between encoding and this comparison, so the session clock can be compared
  // exactly, without a tolerance.
  EXPECT_EQ(static_cast<int64_t>(SteamNetProtocol::ReadU64(packet.Data() + 9)),
            Session().Lobby().GetSessionTime() + 1000);
}

}  // namespace
}  // namespace sessiontest
