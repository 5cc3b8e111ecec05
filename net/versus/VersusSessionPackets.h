// The receive handlers of the versus flag, timing, equipment and session packets.
#pragma once

#include "net/versus/VersusBattlePackets.h"

// The types the handlers take.
enum VersusSessionPacket : uint8_t {
  ADHOC_DORI_FLAGCONTROL = 1,
  ADHOC_DORI_TIMESYNC = 2,
  ADHOC_DORI_TOTALTIMEREQUEST = 3,
  ADHOC_DORI_RULESETTINGTIMER = 4,
  ADHOC_DORI_RULESETTING = 6,
  ADHOC_DORI_HANDICAPSETTING = 7,
  ADHOC_DORI_CLIENTREADY = 8,
  ADHOC_DORI_INITIALIZED = 9,
  ADHOC_DORI_SUSPENSION = 10,
  ADHOC_DORI_EQUIPMENT = 11,
  ADHOC_DORI_PARAMSYNC = 12,
  ADHOC_DORI_TIMEBACK = 13,
  ADHOC_DORI_TOTALTIMELIMITOVER = 39,
  ADHOC_DORI_REMATCH = 40,
  ADHOC_DORI_SESSIONSTATEREQUEST = 42,
  ADHOC_DORI_SESSIONSTATE = 43,
  ADHOC_DORI_EQUIPREQUEST = 44,
  ADHOC_DORI_RESULTREQUEST = 45,
  ADHOC_DORI_RESULT = 46,
  ADHOC_DORI_MAPDECIDE = 48,
  ADHOC_DORI_ISREMATCH = 49,
};

// The time sync's highest value: the quest timer's total never passes it.
inline constexpr int32_t kTimeSyncCapMs = 60000000;
// Save flags of the versus game: 95 + n player n has won, 99 the game has ended.
inline constexpr int kFirstWinnerFlag = 95;
inline constexpr int kVersusEndedFlag = 99;
inline constexpr int kMaxVersusWins = 30;

// Same form as the battle handlers. Every packet is checked first: a flag
// outside 0-99, a winner flag not from its own winner, a time or level out of
// range, an unknown item, or an owner's packet from anyone else is logged and dropped.
void PakePro_FlagControl(std::span<const uint8_t> packet, int sender, CCharDori* senderHero, CDoriZemra* root);
void PakePro_Type02(std::span<const uint8_t> packet, int sender, CCharDori* senderHero, CDoriZemra* root);
void PakePro_TotalTimeRequest(std::span<const uint8_t> packet, int sender, CCharDori* senderHero, CDoriZemra* root);
void PakePro_RuleSettingTimer(std::span<const uint8_t> packet, int sender, CCharDori* senderHero, CDoriZemra* root);
void PakePro_RuleSetting(std::span<const uint8_t> packet, int sender, CCharDori* senderHero, CDoriZemra* root);
// Never sent by the game: a received one is logged and dropped, as is a suspension.
void PakePro_HandicapSetting(std::span<const uint8_t> packet, int sender, CCharDori* senderHero, CDoriZemra* root);
void PakePro_ClientReady(std::span<const uint8_t> packet, int sender, CCharDori* senderHero, CDoriZemra* root);
void PakePro_Initialized(std::span<const uint8_t> packet, int sender, CCharDori* senderHero, CDoriZemra* root);
void PakePro_Suspension(std::span<const uint8_t> packet, int sender, CCharDori* senderHero, CDoriZemra* root);
void PakePro_Equipment(std::span<const uint8_t> packet, int sender, CCharDori* senderHero, CDoriZemra* root);
void PakePro_ParamSync(std::span<const uint8_t> packet, int sender, CCharDori* senderHero, CDoriZemra* root);
void PakePro_TimeBack(std::span<const uint8_t> packet, int sender, CCharDori* senderHero, CDoriZemra* root);
void PakePro_SpecialReset(std::span<const uint8_t> packet, int sender, CCharDori* senderHero, CDoriZemra* root);
void PakePro_TotalTimeLimitOver(std::span<const uint8_t> packet, int sender, CCharDori* senderHero, CDoriZemra* root);
void PakePro_Rematch(std::span<const uint8_t> packet, int sender, CCharDori* senderHero, CDoriZemra* root);
void PakePro_SessionStateRequest(std::span<const uint8_t> packet, int sender, CCharDori* senderHero, CDoriZemra* root);
void PakePro_SessionState(std::span<const uint8_t> packet, int sender, CCharDori* senderHero, CDoriZemra* root);
void PakePro_EquipRequest(std::span<const uint8_t> packet, int sender, CCharDori* senderHero, CDoriZemra* root);
void PakePro_ResultRequest(std::span<const uint8_t> packet, int sender, CCharDori* senderHero, CDoriZemra* root);
void PakePro_Result(std::span<const uint8_t> packet, int sender, CCharDori* senderHero, CDoriZemra* root);
void PakePro_MapDecide(std::span<const uint8_t> packet, int sender, CCharDori* senderHero, CDoriZemra* root);
void PakePro_IsRematch(std::span<const uint8_t> packet, int sender, CCharDori* senderHero, CDoriZemra* root);

// The handler of one of the types above, or null.
VersusBattleHandler VersusSessionHandlerOf(int type);
