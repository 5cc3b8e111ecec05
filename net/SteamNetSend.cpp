// The channel-0 senders: each packet built little-endian and sent to its receiver.
#include "net/SteamNetSend.h"

#include "foundation/BytesWriter.h"
#include "net/SteamNet.h"
#include "net/SteamNetCommonPackets.h"
#include "net/SteamNetP2PCommon.h"

namespace {

// Builds each channel-0 packet in a local writer and sends it at once, returning whether the sends
// succeeded. WriteHead starts every packet with the id and the lobby, the sender appends its own
// fields, and SendCommon fixes the channel while the caller picks the reliability. Refusal,
// goodbye and expel report go reliably; a heartbeat may get lost, as the next one replaces it.
bool SendCommon(CSteamID target, const ruk::BytesWriter& packet, EP2PSend sendType) {
  return SteamNetSendPacket(target, packet.Data(), static_cast<uint32_t>(packet.Count()), sendType,
                            kSteamNetCommonChannel);
}

// The head takes 1 + 8 = 9 bytes, so a sender's own fields start at offset 9.
void WriteHead(ruk::BytesWriter& packet, int id, CSteamID lobby) {
  packet.WriteU8(static_cast<uint8_t>(id));
  packet.WriteU64(lobby.ConvertToUint64());
}

}  // namespace

bool SteamNetSendJoinNG(CSteamID lobby, CSteamID target, int reason) {
  SteamNetP2PCommon::Instance().Log(ruk::kTrace, "SteamNetSendJoinNG(%08x-%08x,%08x-%08x,%d)\n", SteamIdHigh(target),
                                    SteamIdLow(target), SteamIdHigh(lobby), SteamIdLow(lobby), reason);
  ruk::BytesWriter packet;
  WriteHead(packet, STEAMNET_COMMON_JOIN_NG, lobby);
  // Only the low eight bits of the reason travel: 256 would arrive as 0.
  packet.WriteU8(static_cast<uint8_t>(reason));
  return SendCommon(target, packet, compat::steam::k_EP2PSendReliable);
}

bool SteamNetSendLeave(CSteamID lobby) {
  SteamNetP2PCommon::Instance().Log(ruk::kTrace, "SteamNetSendLeave(%08x-%08x)\n", SteamIdHigh(lobby),
                                    SteamIdLow(lobby));
  ruk::BytesWriter packet;
  WriteHead(packet, STEAMNET_COMMON_LEAVE, lobby);
  const CSteamID me = SteamNet::Instance().MyID();
  bool result = true;
  const int count = SteamNetLobbyMemberCount(lobby);
  for (int i = 0; i < count; ++i) {
    const CSteamID member = SteamNetLobbyMemberAt(lobby, i);
    if (member == me) continue;
    // A failed send is remembered but does not end the loop, so the remaining members still get
    // the goodbye.
    if (!SendCommon(member, packet, compat::steam::k_EP2PSendReliable)) result = false;
  }
  return result;
}

bool SteamNetSendHeartBeat(CSteamID lobby, CSteamID target, uint64_t sendTime, uint64_t echoTime, int32_t sample,
                           const void* userData, uint32_t userSize) {
  ruk::BytesWriter packet;
  WriteHead(packet, STEAMNET_COMMON_HEARTBEAT, lobby);
  packet.WriteU64(sendTime);
  packet.WriteU64(echoTime);
  // The cast keeps the bits, so -1 travels as FFFFFFFF. This ends the fixed part at 9 + 8 + 8 + 4
  // = 29 bytes; the user data follow without a length field.
  packet.WriteU32(static_cast<uint32_t>(sample));
  if (userData != nullptr && userSize >= 1) packet.Write(userData, userSize);
  // Only warns: a heartbeat with no user data or a single byte still goes out.
  if (userSize < 2) ruk::LogLine(ruk::kWarning, "not enough usersize on SteamNetSendHeartBeat()\n");
  return SendCommon(target, packet, compat::steam::k_EP2PSendUnreliableNoDelay);
}

bool SteamNetSendExpel(CSteamID receiver, CSteamID lobby, CSteamID expelled) {
  SteamNetP2PCommon::Instance().Log(ruk::kTrace, "SteamNetSendExpel(%08x-%08x,%08x-%08x,%08x-%08x)\n",
                                    SteamIdHigh(receiver), SteamIdLow(receiver), SteamIdHigh(lobby), SteamIdLow(lobby),
                                    SteamIdHigh(expelled), SteamIdLow(expelled));
  ruk::BytesWriter packet;
  WriteHead(packet, STEAMNET_COMMON_EXPEL, lobby);
  // The receiver is not the one expelled, so the body has to name that member; the packet is 17
  // bytes long.
  packet.WriteU64(expelled.ConvertToUint64());
  return SendCommon(receiver, packet, compat::steam::k_EP2PSendReliable);
}
