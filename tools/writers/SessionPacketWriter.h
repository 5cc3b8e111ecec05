// SessionPacketWriter: builds the session-protocol packets of channel 3 byte by byte, for tests and fuzz seeds.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "tools/writers/CommonPacketWriter.h"

namespace hgtools {

// The reply to a query: [1] [lobby 8] [query id 4] [payload].
PacketBytes WriteReplyPacket(uint64_t lobby, uint32_t queryId, std::span<const uint8_t> payload = {});
// The reply to an initial-data request, carrying one AUID byte.
PacketBytes WriteInitDataReplyPacket(uint64_t lobby, uint32_t queryId, uint8_t auid);
// The reserved error answer: [2] [lobby 8] [query id 4].
PacketBytes WriteQueryErrorPacket(uint64_t lobby, uint32_t queryId);
// The initial-data request: [3] [lobby 8] [query id 4].
PacketBytes WriteInitDataPacket(uint64_t lobby, uint32_t queryId);
// The AUID table: [4] [lobby 8] [Steam ID of slot 0..3, 8 each].
PacketBytes WriteAuidPacket(uint64_t lobby, const std::array<uint64_t, 4>& holders);
// The rule preview: [5] [lobby 8] [time] [map] [flags].
PacketBytes WriteEarlyRulePacket(uint64_t lobby, uint8_t time, uint8_t map, uint8_t flags);
// The fixed rule: the preview's fields and [seed].
PacketBytes WriteFixedRulePacket(uint64_t lobby, uint8_t time, uint8_t map, uint8_t flags, uint8_t seed);
// The start moment: [7] [lobby 8] [session time, signed 64-bit].
PacketBytes WriteStartSyncPacket(uint64_t lobby, int64_t startTime);

}  // namespace hgtools
