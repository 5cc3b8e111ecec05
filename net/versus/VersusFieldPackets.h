// The receive handlers of the versus field, fight negotiation and town packets.
#pragma once

#include "net/versus/VersusBattlePackets.h"
#include "world/chars/CCharDori.h"

enum VersusFieldPacket : uint8_t {
  ADHOC_DORI_FIELDPLACE = 15,
  ADHOC_DORI_FIELDSTEP = 16,
  ADHOC_DORI_FIELDHOSTILE = 17,
  ADHOC_DORI_FIELDINVINCIBLE = 18,
  ADHOC_DORI_PERMISSIONFIGHT_M = 20,
  ADHOC_DORI_PERMISSIONFIGHT_Y = 21,
  ADHOC_DORI_TOWNWALK = 22,
};

// Same form as the battle handlers. Directions are 0-3, tiles on the current
// map, steps -1 to 1, member masks name players 0-3 only and a town x is a
// finite number; any other packet is logged and dropped.
void PakePro_Type15(std::span<const uint8_t> packet, int sender, CCharDori* senderHero, CDoriZemra* root);
void PakePro_Type16(std::span<const uint8_t> packet, int sender, CCharDori* senderHero, CDoriZemra* root);
void PakePro_FieldHostile(std::span<const uint8_t> packet, int sender, CCharDori* senderHero, CDoriZemra* root);
void PakePro_FieldInvincible(std::span<const uint8_t> packet, int sender, CCharDori* senderHero, CDoriZemra* root);
void PakePro_InToTheBattle(std::span<const uint8_t> packet, int sender, CCharDori* senderHero, CDoriZemra* root);
void PakePro_PermissionFight_M(std::span<const uint8_t> packet, int sender, CCharDori* senderHero, CDoriZemra* root);
void PakePro_PermissionFight_Y(std::span<const uint8_t> packet, int sender, CCharDori* senderHero, CDoriZemra* root);
void PakePro_Type22(std::span<const uint8_t> packet, int sender, CCharDori* senderHero, CDoriZemra* root);

// The handler of one of the types above (and of 19), or null.
VersusBattleHandler VersusFieldHandlerOf(int type);
