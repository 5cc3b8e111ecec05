// The versus game packets written byte by byte, little-endian, as a sender fills them.
#include "tools/writers/GamePacketWriter.h"

#include <cstring>

namespace hgtools {

namespace {

// Builds fixed 24-byte packets by laying fields at literal byte offsets. The payload writers start
// from WriteGamePacket, which zeroes the array and fills bytes 0-9, then put their own fields at
// byte 10 or later; bytes they skip stay 0. Fields wider than a byte go through Put, low byte
// first, so the layout does not depend on the host's byte order. Put expects at + bytes to stay
// within 24. The writers share no state and return the array by value.
void Put(GamePacketBytes& out, int at, uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out[static_cast<size_t>(at + i)] = static_cast<uint8_t>(value >> (8 * i));
}

}  // namespace

GamePacketBytes WriteGamePacket(uint8_t type, uint64_t lobby, uint8_t scene) {
  GamePacketBytes out{};
  Put(out, 0, lobby, 8);
  // Scene comes before type in the bytes, although the parameters run type, lobby, scene.
  out[8] = scene;
  out[9] = type;
  return out;
}

GamePacketBytes WriteHeartbeat(int8_t direction, int32_t hp, int32_t tick) {
  GamePacketBytes out = WriteGamePacket(24);
  // Signed values keep their bit pattern: direction -1 is stored as 0xFF, so a reader has to cast
  // it back to int8_t.
  out[10] = static_cast<uint8_t>(direction);
  Put(out, 11, static_cast<uint32_t>(hp), 4);
  Put(out, 15, static_cast<uint32_t>(tick), 4);
  return out;
}

GamePacketBytes WriteAction(int32_t flags) {
  GamePacketBytes out = WriteGamePacket(25);
  // Flags start at 13, not 10; bytes 10-12 stay 0.
  Put(out, 13, static_cast<uint32_t>(flags), 4);
  return out;
}

GamePacketBytes WriteHeroInfo(uint8_t form, int8_t characterXTenths, uint8_t speed, int32_t hp, uint8_t actorXTenths,
                              int8_t leader, char text0, char text1) {
  GamePacketBytes out = WriteGamePacket(26);
  out[10] = form;
  out[11] = static_cast<uint8_t>(characterXTenths);
  out[12] = speed;
  // The four hp bytes fill 13-16, which is why the next field starts at 17.
  Put(out, 13, static_cast<uint32_t>(hp), 4);
  out[17] = actorXTenths;
  out[18] = static_cast<uint8_t>(leader);
  out[19] = static_cast<uint8_t>(text0);
  out[20] = static_cast<uint8_t>(text1);
  return out;
}

GamePacketBytes WriteMonsterInfo(bool last, int16_t objectId, uint8_t xTenths, uint8_t speed, int32_t hp, bool tenfold,
                                 int32_t tickPlusFive) {
  GamePacketBytes out = WriteGamePacket(27);
  out[10] = last ? 1 : 0;
  Put(out, 11, static_cast<uint16_t>(objectId), 2);
  out[13] = xTenths;
  out[14] = speed;
  Put(out, 15, static_cast<uint32_t>(hp), 4);
  out[19] = tenfold ? 1 : 0;
  // Bytes 20-23 are filled only in the last packet; otherwise they stay 0 and tickPlusFive is
  // ignored.
  if (last) Put(out, 20, static_cast<uint32_t>(tickPlusFive), 4);
  return out;
}

GamePacketBytes WriteMonsterCount(uint8_t count, int32_t tickPlusFive) {
  GamePacketBytes out = WriteGamePacket(28);
  out[10] = count;
  Put(out, 11, static_cast<uint32_t>(tickPlusFive), 4);
  return out;
}

GamePacketBytes WriteChallenge(int8_t characterXTenths, uint8_t speed, int32_t hp, uint8_t actorXTenths) {
  GamePacketBytes out = WriteGamePacket(29);
  // This byte is fixed at 1, and bytes 11-17 follow the same layout as in WriteHeroInfo.
  out[10] = 1;
  out[11] = static_cast<uint8_t>(characterXTenths);
  out[12] = speed;
  Put(out, 13, static_cast<uint32_t>(hp), 4);
  out[17] = actorXTenths;
  return out;
}

GamePacketBytes WriteLose(uint8_t killer) {
  GamePacketBytes out = WriteGamePacket(30);
  out[10] = killer;
  return out;
}

GamePacketBytes WritePreResult(uint8_t claim, uint32_t tick, uint8_t lateJoiner) {
  GamePacketBytes out = WriteGamePacket(31);
  out[10] = claim;
  Put(out, 11, tick, 4);
  out[15] = lateJoiner;
  return out;
}

GamePacketBytes WriteResult(uint8_t won) {
  GamePacketBytes out = WriteGamePacket(32);
  out[10] = won;
  return out;
}

// There is no payload: the type byte alone tells this packet from the next one.
GamePacketBytes WriteInterruption() { return WriteGamePacket(33); }
GamePacketBytes WriteTimeOut() { return WriteGamePacket(34); }

GamePacketBytes WriteTreasure(uint8_t sub, uint8_t player) {
  GamePacketBytes out = WriteGamePacket(35);
  out[10] = sub;
  out[11] = player;
  return out;
}

GamePacketBytes WriteBreakThrough(uint8_t sub, uint8_t player) {
  GamePacketBytes out = WriteGamePacket(37);
  out[10] = sub;
  out[11] = player;
  return out;
}

// The packet is taken by value, so the caller's copy keeps its old frame; the type at byte 9 and
// the payload pass through unchanged.
GamePacketBytes Stamped(GamePacketBytes packet, uint64_t lobby, uint8_t scene) {
  Put(packet, 0, lobby, 8);
  packet[8] = scene;
  return packet;
}

GamePacketBytes WriteFlagControl(uint8_t flag, uint8_t operation) {
  GamePacketBytes out = WriteGamePacket(1);
  out[10] = flag;
  out[11] = operation;
  return out;
}

GamePacketBytes WriteTimeSync(int32_t ms) {
  GamePacketBytes out = WriteGamePacket(2);
  Put(out, 10, static_cast<uint32_t>(ms), 4);
  return out;
}

// The parameter is a reference to an array of exactly six, so an array of another length does not
// compile.
GamePacketBytes WriteEquipment(const int16_t (&items)[6]) {
  GamePacketBytes out = WriteGamePacket(11);
  // Item i lands at 10 + 2 * i: item 0 in bytes 10-11, item 5 in 20-21. An item of -1 becomes FF
  // FF.
  for (int i = 0; i < 6; ++i) Put(out, 10 + 2 * i, static_cast<uint16_t>(items[i]), 2);
  return out;
}

GamePacketBytes WriteParamSync(int32_t remainMs, uint16_t hp, uint16_t gold, uint8_t level) {
  GamePacketBytes out = WriteGamePacket(12);
  Put(out, 10, static_cast<uint32_t>(remainMs), 4);
  Put(out, 14, hp, 2);
  Put(out, 16, gold, 2);
  out[18] = level;
  return out;
}

GamePacketBytes WriteTimeBack(uint8_t priceHundreds) {
  GamePacketBytes out = WriteGamePacket(13);
  out[10] = priceHundreds;
  return out;
}

GamePacketBytes WriteFieldPlace(uint8_t reset, uint8_t direction, uint8_t tileX, uint8_t tileY, uint8_t hostile,
                                int16_t invincible) {
  GamePacketBytes out = WriteGamePacket(15);
  out[10] = reset;
  out[11] = direction;
  out[12] = tileX;
  out[13] = tileY;
  out[14] = hostile;
  // Byte 15 is left 0, and the 16-bit value starts at 16.
  Put(out, 16, static_cast<uint16_t>(invincible), 2);
  return out;
}

GamePacketBytes WriteFieldStep(int8_t direction, int8_t tileX, int8_t tileY, int8_t stepX, int8_t stepY, int8_t frames,
                               uint8_t effect, uint8_t hostile, int16_t invincible) {
  GamePacketBytes out = WriteGamePacket(16);
  // The array order is the wire order: stepX is element 3 and goes to byte 13, where -1 reads
  // 0xFF.
  const int8_t bytes[] = {direction, tileX, tileY, stepX, stepY, frames};
  for (int i = 0; i < 6; ++i) out[static_cast<size_t>(10 + i)] = static_cast<uint8_t>(bytes[i]);
  out[16] = effect;
  out[17] = hostile;
  Put(out, 18, static_cast<uint16_t>(invincible), 2);
  return out;
}

GamePacketBytes WriteFieldInvincible(int16_t frames) {
  GamePacketBytes out = WriteGamePacket(18);
  Put(out, 10, static_cast<uint16_t>(frames), 2);
  return out;
}

namespace {

// The record spans nine bytes from at: battleId at +0 to +3, state at +4, parameter at +6 and +7,
// mask at +8. The byte at +5 is not written and keeps the packet's 0.
void PutFightRecord(GamePacketBytes& out, int at, int32_t battleId, uint8_t state, int16_t parameter, uint8_t mask) {
  Put(out, at, static_cast<uint32_t>(battleId), 4);
  out[static_cast<size_t>(at + 4)] = state;
  Put(out, at + 6, static_cast<uint16_t>(parameter), 2);
  out[static_cast<size_t>(at + 8)] = mask;
}

}  // namespace

GamePacketBytes WriteFightRecord(uint8_t type, int32_t battleId, uint8_t state, int16_t parameter, uint8_t mask) {
  // The type comes from the caller and is not checked here.
  GamePacketBytes out = WriteGamePacket(type);
  PutFightRecord(out, 10, battleId, state, parameter, mask);
  return out;
}

GamePacketBytes WriteFightAnswer(uint8_t yes, int32_t battleId, uint8_t state, int16_t parameter, uint8_t mask) {
  GamePacketBytes out = WriteGamePacket(21);
  out[10] = yes;
  // The answer byte moves the whole record up by one: state is at 15, parameter at 17-18 and mask
  // at 19.
  PutFightRecord(out, 11, battleId, state, parameter, mask);
  return out;
}

GamePacketBytes WriteTownWalk(uint8_t area, uint8_t placement, float x) {
  GamePacketBytes out = WriteGamePacket(22);
  out[10] = area;
  out[11] = placement;
  uint32_t bits = 0;
  // Copies the float's bits, since a cast would convert the value instead: 1.5f has the bits
  // 0x3FC00000 and goes out as 00 00 C0 3F.
  std::memcpy(&bits, &x, sizeof bits);
  Put(out, 12, bits, 4);
  return out;
}

GamePacketBytes WriteRematch(uint8_t p0, uint8_t p1, uint8_t p2, uint8_t p3) {
  GamePacketBytes out = WriteGamePacket(40);
  out[10] = p0;
  out[11] = p1;
  out[12] = p2;
  out[13] = p3;
  return out;
}

}  // namespace hgtools
