// GamePacketWriter: builds the 24-byte game packets of versus play and the online battle's payloads, for tests and fuzz seeds.
#pragma once

#include <array>
#include <cstdint>

namespace hgtools {

using GamePacketBytes = std::array<uint8_t, 24>;

// The frame: lobby ID (bytes 0-7), the sender's scene (8), the type (9); the payload left 0.
GamePacketBytes WriteGamePacket(uint8_t type, uint64_t lobby = 0, uint8_t scene = 35);

// The battle's payloads; the frame's lobby and scene stay 0 and 35.
GamePacketBytes WriteHeartbeat(int8_t direction, int32_t hp, int32_t tick);
GamePacketBytes WriteAction(int32_t flags);
// form 0 at the start, 1 in the answer (with the actor x, the leader and the request text's first two characters).
GamePacketBytes WriteHeroInfo(uint8_t form, int8_t characterXTenths, uint8_t speed, int32_t hp, uint8_t actorXTenths = 0,
                              int8_t leader = 0, char text0 = 0, char text1 = 0);
GamePacketBytes WriteMonsterInfo(bool last, int16_t objectId, uint8_t xTenths, uint8_t speed, int32_t hp, bool tenfold,
                                 int32_t tickPlusFive);
GamePacketBytes WriteMonsterCount(uint8_t count, int32_t tickPlusFive);
GamePacketBytes WriteChallenge(int8_t characterXTenths, uint8_t speed, int32_t hp, uint8_t actorXTenths);
GamePacketBytes WriteLose(uint8_t killer);
GamePacketBytes WritePreResult(uint8_t claim, uint32_t tick, uint8_t lateJoiner);
GamePacketBytes WriteResult(uint8_t won);
GamePacketBytes WriteInterruption();
GamePacketBytes WriteTimeOut();
// sub 0 a claim, 1 a grant.
GamePacketBytes WriteTreasure(uint8_t sub, uint8_t player);
GamePacketBytes WriteBreakThrough(uint8_t sub, uint8_t player);

// The frame's lobby and sender's scene stamped onto a written packet.
GamePacketBytes Stamped(GamePacketBytes packet, uint64_t lobby, uint8_t scene);

// The flag, timing, field, town and session payloads.
GamePacketBytes WriteFlagControl(uint8_t flag, uint8_t operation);
GamePacketBytes WriteTimeSync(int32_t ms);
GamePacketBytes WriteEquipment(const int16_t (&items)[6]);
GamePacketBytes WriteParamSync(int32_t remainMs, uint16_t hp, uint16_t gold, uint8_t level);
GamePacketBytes WriteTimeBack(uint8_t priceHundreds);
GamePacketBytes WriteFieldPlace(uint8_t reset, uint8_t direction, uint8_t tileX, uint8_t tileY, uint8_t hostile,
                                int16_t invincible);
GamePacketBytes WriteFieldStep(int8_t direction, int8_t tileX, int8_t tileY, int8_t stepX, int8_t stepY, int8_t frames,
                               uint8_t effect, uint8_t hostile, int16_t invincible);
GamePacketBytes WriteFieldInvincible(int16_t frames);
// Types 19 and 20 carry the fight record at byte 10; the answer (21) its yes at 10 and the record at 11.
GamePacketBytes WriteFightRecord(uint8_t type, int32_t battleId, uint8_t state, int16_t parameter, uint8_t mask);
GamePacketBytes WriteFightAnswer(uint8_t yes, int32_t battleId, uint8_t state, int16_t parameter, uint8_t mask);
GamePacketBytes WriteTownWalk(uint8_t area, uint8_t placement, float x);
GamePacketBytes WriteRematch(uint8_t p0, uint8_t p1, uint8_t p2, uint8_t p3);

}  // namespace hgtools
