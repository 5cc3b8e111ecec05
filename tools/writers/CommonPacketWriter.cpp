// CommonPacketWriter: the channel-0 packets written field by field.
#include "tools/writers/CommonPacketWriter.h"

namespace hgtools {

// Every packet here begins with these 9 bytes, and the writers below append their own fields after
// them in wire order.
PacketBytes WritePacketHead(uint8_t id, uint64_t lobby) {
  PacketBytes out{id};
  AppendLittleEndian(out, lobby, 8);
  return out;
}

void AppendLittleEndian(PacketBytes& out, uint64_t value, int bytes) {
  // The lowest byte goes first, whatever the host's byte order: 0x1234 in 2 bytes becomes 34 12.
  // Higher bytes that do not fit are dropped.
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

PacketBytes WriteJoinOkPacket(uint64_t lobby) { return WritePacketHead(1, lobby); }

PacketBytes WriteJoinNgPacket(uint64_t lobby, int8_t reason) {
  PacketBytes out = WritePacketHead(2, lobby);
  // A negative reason keeps its bit pattern: -1 is written as 0xFF.
  out.push_back(static_cast<uint8_t>(reason));
  return out;
}

PacketBytes WriteLeavePacket(uint64_t lobby) { return WritePacketHead(3, lobby); }

PacketBytes WriteHeartBeatPacket(uint64_t lobby, uint64_t sendTime, uint64_t echoTime, int32_t sample,
                                 std::span<const uint8_t> userData) {
  // The fixed part is 1 + 8 + 8 + 8 + 4 = 29 bytes; the user data follows without a length.
  PacketBytes out = WritePacketHead(4, lobby);
  AppendLittleEndian(out, sendTime, 8);
  AppendLittleEndian(out, echoTime, 8);
  AppendLittleEndian(out, static_cast<uint32_t>(sample), 4);
  out.insert(out.end(), userData.begin(), userData.end());
  return out;
}

PacketBytes WriteExpelPacket(uint64_t lobby, uint64_t expelled) {
  PacketBytes out = WritePacketHead(5, lobby);
  AppendLittleEndian(out, expelled, 8);
  return out;
}

}  // namespace hgtools
