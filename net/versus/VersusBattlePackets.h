// The receive handlers of the online battle packets: checked, then queued to the battle or dungeon that layer 2 holds.
#pragma once

#include <cstdint>
#include <span>

class CCharDori;
class CDoriZemra;

// Each is given the whole packet, the sender's player number, the sender's
// hero and the root (null outside the hero mode). A packet that is not 24
// bytes of its type from a player 0-3 is logged and dropped; so is one that
// arrives while layer 2 holds neither the battle nor the dungeon.
using VersusBattleHandler = void (*)(std::span<const uint8_t> packet, int sender, CCharDori* senderHero,
                                     CDoriZemra* root);

void PakePro_PermissionFight_Y24(std::span<const uint8_t> packet, int sender, CCharDori* senderHero, CDoriZemra* root);
void PakePro_BattleAction(std::span<const uint8_t> packet, int sender, CCharDori* senderHero, CDoriZemra* root);
// In the field the hero information goes to the local hero's command queue.
void PakePro_BattleDoriInfo(std::span<const uint8_t> packet, int sender, CCharDori* senderHero, CDoriZemra* root);
void PakePro_BattleMonsterInfo(std::span<const uint8_t> packet, int sender, CCharDori* senderHero, CDoriZemra* root);
void PakePro_BattleMonsterCount(std::span<const uint8_t> packet, int sender, CCharDori* senderHero, CDoriZemra* root);
void PakePro_BattleChallenge(std::span<const uint8_t> packet, int sender, CCharDori* senderHero, CDoriZemra* root);
// Raises the named killer's kill count first, in any scene and for own packets too.
void PakePro_BattleLose(std::span<const uint8_t> packet, int sender, CCharDori* senderHero, CDoriZemra* root);
void PakePro_BattlePreResult(std::span<const uint8_t> packet, int sender, CCharDori* senderHero, CDoriZemra* root);
void PakePro_BattleResult(std::span<const uint8_t> packet, int sender, CCharDori* senderHero, CDoriZemra* root);
void PakePro_BattleInterruption(std::span<const uint8_t> packet, int sender, CCharDori* senderHero, CDoriZemra* root);
void PakePro_BattleTimerTimeOut(std::span<const uint8_t> packet, int sender, CCharDori* senderHero, CDoriZemra* root);
void PakePro_BattleTreasure(std::span<const uint8_t> packet, int sender, CCharDori* senderHero, CDoriZemra* root);
void PakePro_BreakThrough(std::span<const uint8_t> packet, int sender, CCharDori* senderHero, CDoriZemra* root);

// The handler of a battle packet type (24-35, 37), or null.
VersusBattleHandler VersusBattleHandlerOf(int type);
