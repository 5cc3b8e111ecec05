// The versus game packets written byte by byte, little-endian, as a sender fills them.
#include "tools/writers/GamePacketWriter.h"

namespace hgtools {

namespace {

void Put(GamePacketBytes& out, int at, uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out[static_cast<size_t>(at + i)] = static_cast<uint8_t>(value >> (8 * i));
}

}  // namespace

GamePacketBytes WriteGamePacket(uint8_t type, uint64_t lobby, uint8_t scene) {
  GamePacketBytes out{};
  Put(out, 0, lobby, 8);
  out[8] = scene;
  out[9] = type;
  return out;
}

GamePacketBytes WriteHeartbeat(int8_t direction, int32_t hp, int32_t tick) {
  GamePacketBytes out = WriteGamePacket(24);
  out[10] = static_cast<uint8_t>(direction);
  Put(out, 11, static_cast<uint32_t>(hp), 4);
  Put(out, 15, static_cast<uint32_t>(tick), 4);
  return out;
}

GamePacketBytes WriteAction(int32_t flags) {
  GamePacketBytes out = WriteGamePacket(25);
  Put(out, 13, static_cast<uint32_t>(flags), 4);
  return out;
}

GamePacketBytes WriteHeroInfo(uint8_t form, int8_t characterXTenths, uint8_t speed, int32_t hp, uint8_t actorXTenths,
                              int8_t leader, char text0, char text1) {
  GamePacketBytes out = WriteGamePacket(26);
  out[10] = form;
  out[11] = static_cast<uint8_t>(characterXTenths);
  out[12] = speed;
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

}  // namespace hgtools
