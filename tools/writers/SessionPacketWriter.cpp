// The channel-3 packets written field by field in their wire order.
#include "tools/writers/SessionPacketWriter.h"

namespace hgtools {

namespace {

// Builds each packet as a byte vector by appending fields in wire order: first a head that
// WritePacketHead makes from the packet id and lobby, then the packet's own fields. Two local
// helpers hold the layouts that several packets share, one ending in the query id, the other in
// three rule bytes. No state is kept between calls, so the order of the appends is the whole
// format.
PacketBytes QueryHeader(uint8_t id, uint64_t lobby, uint32_t queryId) {
  PacketBytes out = WritePacketHead(id, lobby);
  AppendLittleEndian(out, queryId, 4);
  return out;
}

PacketBytes Rule(uint8_t id, uint64_t lobby, uint8_t time, uint8_t map, uint8_t flags) {
  PacketBytes out = WritePacketHead(id, lobby);
  out.insert(out.end(), {time, map, flags});
  return out;
}

}  // namespace

PacketBytes WriteReplyPacket(uint64_t lobby, uint32_t queryId, std::span<const uint8_t> payload) {
  PacketBytes out = QueryHeader(1, lobby, queryId);
  out.insert(out.end(), payload.begin(), payload.end());
  return out;
}

PacketBytes WriteInitDataReplyPacket(uint64_t lobby, uint32_t queryId, uint8_t auid) {
  const uint8_t payload[] = {auid};
  return WriteReplyPacket(lobby, queryId, payload);
}

PacketBytes WriteQueryErrorPacket(uint64_t lobby, uint32_t queryId) { return QueryHeader(2, lobby, queryId); }

PacketBytes WriteInitDataPacket(uint64_t lobby, uint32_t queryId) { return QueryHeader(3, lobby, queryId); }

PacketBytes WriteAuidPacket(uint64_t lobby, const std::array<uint64_t, 4>& holders) {
  PacketBytes out = WritePacketHead(4, lobby);
  for (uint64_t holder : holders) AppendLittleEndian(out, holder, 8);
  return out;
}

PacketBytes WriteEarlyRulePacket(uint64_t lobby, uint8_t time, uint8_t map, uint8_t flags) {
  return Rule(5, lobby, time, map, flags);
}

PacketBytes WriteFixedRulePacket(uint64_t lobby, uint8_t time, uint8_t map, uint8_t flags, uint8_t seed) {
  PacketBytes out = Rule(6, lobby, time, map, flags);
  out.push_back(seed);
  return out;
}

PacketBytes WriteStartSyncPacket(uint64_t lobby, int64_t startTime) {
  PacketBytes out = WritePacketHead(7, lobby);
  // The cast keeps the two's complement bits, so a start time of -1 goes out as eight 0xFF bytes.
  AppendLittleEndian(out, static_cast<uint64_t>(startTime), 8);
  return out;
}

}  // namespace hgtools
