// CommonPacketWriter: builds the lobby membership packets of channel 0 byte by byte, for tests and fuzz seeds.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace hgtools {

using PacketBytes = std::vector<uint8_t>;

// Each packet starts with its id and the lobby's 64-bit Steam ID, little-endian.
PacketBytes WriteJoinOkPacket(uint64_t lobby);
PacketBytes WriteJoinNgPacket(uint64_t lobby, int8_t reason);
PacketBytes WriteLeavePacket(uint64_t lobby);
// The fixed 29 bytes, then the user data.
PacketBytes WriteHeartBeatPacket(uint64_t lobby, uint64_t sendTime, uint64_t echoTime, int32_t sample,
                                 std::span<const uint8_t> userData = {});
PacketBytes WriteExpelPacket(uint64_t lobby, uint64_t expelled);

// Appends a little-endian number of `bytes` bytes.
void AppendLittleEndian(PacketBytes& out, uint64_t value, int bytes);
// The start the packets of channels 0 and 3 share: their id, then the lobby ID.
PacketBytes WritePacketHead(uint8_t id, uint64_t lobby);

}  // namespace hgtools
