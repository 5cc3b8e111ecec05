// The game packets of an online hero battle: their types, the 28-byte queued event, and little-endian access to a packet's fields.
#pragma once

#include <cstdint>
#include <cstring>

#include "runtime/services/VersusLink.h"
#include "world/chars/CCharDori.h"

// Byte 8 of a game packet names the sender's scene, byte 9 the type; the payload starts at byte 10.
inline constexpr int kGamePacketScene = 8;
inline constexpr int kGamePacketType = 9;
inline constexpr int kGamePacketPayload = 10;

// The battle's packet types.
enum DoriBattlePacket : uint8_t {
  ADHOC_DORI_INTOTHEBATTLE = 19,
  ADHOC_DORI_BATTLE_HEARTBEAT = 24,
  ADHOC_DORI_BATTLE_ACTION = 25,
  ADHOC_DORI_BATTLE_HEROINFO = 26,
  ADHOC_DORI_BATTLE_MONSTERINFO = 27,
  ADHOC_DORI_BATTLE_MONSTERCOUNT = 28,
  ADHOC_DORI_BATTLE_CHALLENGE = 29,
  ADHOC_DORI_BATTLE_LOSE = 30,
  ADHOC_DORI_BATTLE_PRERESULT = 31,
  ADHOC_DORI_BATTLE_RESULT = 32,
  ADHOC_DORI_BATTLE_INTERRUPTION = 33,
  ADHOC_DORI_BATTLE_TIMEOUT = 34,
  ADHOC_DORI_BATTLE_TREASURE = 35,
  ADHOC_DORI_SPECIALRESET = 36,
  ADHOC_DORI_BREAKTHROUGH = 37,
};

// A lose packet's killer when no player's hero made the kill.
inline constexpr int kNoPlayerKiller = 100;

// A packet as the battle queues it: who sent it and its 24 bytes.
struct NetEventEntry {
  int32_t sender = 0;
  uint8_t packet[kGamePacketBytes] = {};
};
static_assert(sizeof(NetEventEntry) == 28);

// The hero's network command queue holds the same 28 bytes.
inline DoriNetCommand CommandOf(const NetEventEntry& event) {
  DoriNetCommand command;
  command.words[0] = event.sender;
  std::memcpy(&command.words[1], event.packet, kGamePacketBytes);
  return command;
}
inline NetEventEntry EventOf(const DoriNetCommand& command) {
  NetEventEntry event;
  event.sender = command.words[0];
  std::memcpy(event.packet, &command.words[1], kGamePacketBytes);
  return event;
}

// The fight record a hero carries and packets 19-21 copy whole: 12 bytes from
// the given offset (battle id, kind, a spare byte, team, member mask, three spare bytes).
inline DoriBattleEntry ReadFightRecord(const uint8_t* bytes) {
  DoriBattleEntry record;
  std::memcpy(&record.battleId, bytes, 4);
  record.kind = bytes[4];
  std::memcpy(&record.monsterTeam, bytes + 6, 2);
  record.participants = bytes[8];
  return record;
}
inline void WriteFightRecord(const DoriBattleEntry& record, uint8_t* bytes) {
  std::memset(bytes, 0, 12);
  std::memcpy(bytes, &record.battleId, 4);
  bytes[4] = record.kind;
  std::memcpy(bytes + 6, &record.monsterTeam, 2);
  bytes[8] = record.participants;
}

// The 24 bytes of a game packet with its fields read and written little-endian at their offsets.
struct GamePacket {
  uint8_t bytes[kGamePacketBytes] = {};

  GamePacket() = default;
  explicit GamePacket(uint8_t type) { bytes[kGamePacketType] = type; }
  static GamePacket From(const uint8_t* raw) {
    GamePacket packet;
    std::memcpy(packet.bytes, raw, kGamePacketBytes);
    return packet;
  }

  uint8_t Type() const { return bytes[kGamePacketType]; }
  uint8_t U8(int at) const { return bytes[at]; }
  int8_t S8(int at) const { return static_cast<int8_t>(bytes[at]); }
  int16_t S16(int at) const { return static_cast<int16_t>(Unsigned(at, 2)); }
  uint32_t U32(int at) const { return static_cast<uint32_t>(Unsigned(at, 4)); }
  int32_t S32(int at) const { return static_cast<int32_t>(U32(at)); }

  GamePacket& Put8(int at, int32_t value) {
    bytes[at] = static_cast<uint8_t>(value);
    return *this;
  }
  GamePacket& Put16(int at, int32_t value) { return PutUnsigned(at, static_cast<uint32_t>(value), 2); }
  GamePacket& Put32(int at, int32_t value) { return PutUnsigned(at, static_cast<uint32_t>(value), 4); }
  // A float travels as its four bytes; the reader checks it is a number.
  float F32(int at) const {
    const uint32_t raw = U32(at);
    float value = 0.0f;
    std::memcpy(&value, &raw, sizeof value);
    return value;
  }
  GamePacket& PutF32(int at, float value) {
    uint32_t raw = 0;
    std::memcpy(&raw, &value, sizeof raw);
    return PutUnsigned(at, raw, 4);
  }

 private:
  uint64_t Unsigned(int at, int width) const {
    uint64_t value = 0;
    for (int i = width - 1; i >= 0; --i) value = (value << 8) | bytes[at + i];
    return value;
  }
  GamePacket& PutUnsigned(int at, uint32_t value, int width) {
    for (int i = 0; i < width; ++i) bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
    return *this;
  }
};
