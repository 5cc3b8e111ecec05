// The versus flag, timing, equipment and session packet handlers, each checking its packet before it acts.
#include "net/versus/VersusSessionPackets.h"

#include <cmath>

#include "foundation/Core.h"
#include "modes/dori/battle/DoriBattlePackets.h"
#include "modes/dori/root/CDoriZemra.h"
#include "net/CGameNetWork.h"
#include "net/VersusSend.h"
#include "net/versus/VersusPacketChecks.h"
#include "runtime/Global.h"
#include "runtime/scene/CPostSeq.h"
#include "runtime/services/Achievements.h"
#include "world/chars/CCharDori.h"
#include "world/map/CMapChip.h"
#include "modes/dori/root/QuestFlagNumbers.h"

namespace {

using versus::Drop;
using versus::Trace;
using versus::IsOwnPacket;
using versus::PacketAccepted;

// Handlers for the versus packets that carry flags, time, equipment, level, rematch answers and
// results. VersusSessionHandlerOf maps a type to its handler; most handlers trace the call, let
// PacketAccepted judge the packet, then apply ownership and value checks before changing state.
// They work on the quest root, the working flags and the slot records. Some packets count only
// from the lobby owner, some requests are answered only by the owner's machine, and several
// handlers ignore the machine's own packets. The game's end takes two packets: a flag packet sets
// flag 99, and a later time sync sees it and finishes the game.
constexpr int kStageSelectSceneId = 42;
constexpr int kFlagSet = 1;
constexpr int kFlagClear = 2;
// The stage whose flags 11-14 and 16-19 mark and unmark a player.
constexpr int32_t kMarkStage = 302;
constexpr int kMaxLevel = 99;
constexpr int kTimeBackFadeFrames = 30;
constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr const char* kTotalTimeEndLabel = "adhoc_even";
// Achievements of a versus game's end.
constexpr int kAchieveVersusEnd = 17;
constexpr int kAchieveOneFriend = 27;
constexpr int kAchieveThreeFriends = 28;
constexpr int kAchieveFirstWin = 34;
constexpr int kAchieveThirtyWins = 2;

using questflags::Working;

// Reads as off when there is no working flag set.
bool FlagOn(int flag) {
  const FlagSet* flags = Working();
  return flags != nullptr && flags->Test(flag);
}

// An owner's packet from anyone else is dropped.
bool FromOwner(const char* name, int sender) {
  if (versus::SenderOwnsLobby(sender)) return true;
  Drop(name, "a packet only the lobby owner sends, from player", sender);
  return false;
}

// This asks about the local machine, where FromOwner asks about the sender. Request handlers use
// it so that one machine answers.
bool LocalOwnsLobby() {
  CGameNetWork* session = CGameNetWork::Instance();
  return session != nullptr && session->IsHost();
}

// The versus game has ended: the local player finishes and counts its win.
void FinishVersus(CDoriZemra* root) {
  CGameNetWork* session = CGameNetWork::Instance();
  CGameNetPlayer* mine = session != nullptr ? session->GetMyPlayerInfo() : nullptr;
  // Time syncs can keep coming after the end flag is set. Moving from kRunning to kFinished makes
  // later calls stop here, so a win is counted once per game.
  if (mine == nullptr || mine->Semantics() != CGameNetPlayer::kRunning) return;
  root->restartRequest = 0;
  root->onlinePauseCloseRequest = 1;
  mine->SetSemantics(CGameNetPlayer::kFinished);
  UnlockAchievement(kAchieveVersusEnd);
  const int friends = session->CountFriendsInLobby();
  // The tests stack: three friends unlock both achievements, one or two friends unlock just the
  // second.
  if (friends >= 3) UnlockAchievement(kAchieveThreeFriends);
  if (friends >= 1) UnlockAchievement(kAchieveOneFriend);
  // The local player's own win flag must be set by now. Player 2, for example, needs flag 97; the
  // others stop here without a win.
  if (!FlagOn(kFirstWinnerFlag + GetMyNetDori())) return;
  Global* global = Global::Existing();
  if (global == nullptr) return;
  uint8_t& wins = global->Progress().versusWinCount;
  // The count stops at 30. A count of 29 becomes 30 and unlocks the thirty-win achievement; one
  // already at 30 stays there and asks for the unlock again.
  if (wins < kMaxVersusWins) ++wins;
  if (wins == kMaxVersusWins) UnlockAchievement(kAchieveThirtyWins);
  if (wins >= 1) UnlockAchievement(kAchieveFirstWin);
}

// The result of PacketAccepted is not needed: it is called for the log line it writes about a bad
// packet, and nothing is changed either way.
void LogOnly(const char* name, uint8_t type, std::span<const uint8_t> packet, int sender, CDoriZemra* root) {
  Trace(name, sender);
  PacketAccepted(name, type, packet, sender, root);
}

// No size or type check is made, since the packet's bytes are not read at all.
void NeverSent(const char* name, int sender) {
  Trace(name, sender);
  Drop(name, "a type the game never sends, from player", sender);
}

}  // namespace

// Mirrors another player's flag change into the local working flags. Payload byte 0 is the flag
// and byte 1 the operation; an operation other than set or clear changes nothing.
void PakePro_FlagControl(std::span<const uint8_t> packet, int sender, CCharDori*, CDoriZemra* root) {
  static constexpr const char* kName = "PakePro_FlagControl";
  Trace(kName, sender);
  if (!PacketAccepted(kName, ADHOC_DORI_FLAGCONTROL, packet, sender, root) || IsOwnPacket(sender, root)) return;
  const int flag = packet[kGamePacketPayload];
  const int operation = packet[kGamePacketPayload + 1];
  if (flag > kVersusEndedFlag) return Drop(kName, "a flag above 99", flag);
  // Covers flags 95-98, one for each player; 99, the end flag, is outside it and may come from any
  // player. Flag 96 is accepted from player 1 alone, for clearing as well as setting.
  const bool winnerFlag = flag >= kFirstWinnerFlag && flag < kFirstWinnerFlag + 4;
  // Only a winner announces its own win: no player names another.
  if (winnerFlag && flag - kFirstWinnerFlag != sender) return Drop(kName, "another player's win flag", flag);
  FlagSet* flags = Working();
  if (flags == nullptr) return;
  // Clearing ends here, so it touches neither the player's mark nor the winner's name.
  if (operation == kFlagClear) {
    flags->Set(flag, 0);
    return;
  }
  if (operation != kFlagSet) return;
  flags->Set(flag, 1);
  CGameNetPlayer* record = versus::RecordOfPlayer(sender);
  if (record == nullptr) return;
  if (root->CurrentStage() == kMarkStage) {
    // The flag's range picks the mark's value, but the record marked is the sender's, whichever of
    // the four flags came.
    if (flag >= 11 && flag <= 14) record->PlayerInfo().mark = 1;
    if (flag >= 16 && flag <= 19) record->PlayerInfo().mark = 0;
  }
  if (winnerFlag) CGameNetWork::setWinnerGamerTag(record->PlayerInfo().name);
}

// Takes the owner's total time and then tests for the end of the game. PacketAccepted runs first,
// so root is known to be present in all that follows.
void PakePro_Type02(std::span<const uint8_t> packet, int sender, CCharDori*, CDoriZemra* root) {
  static constexpr const char* kName = "PakePro_Type02";
  if (!PacketAccepted(kName, ADHOC_DORI_TIMESYNC, packet, sender, root) || !FromOwner(kName, sender)) return;
  const int32_t ms = GamePacket::From(packet.data()).S32(kGamePacketPayload);
  if (ms < 0) return Drop(kName, "a negative time", ms);
  if (!IsOwnPacket(sender, root)) {
    // A time of 70000000 is cut to 60000000 here instead of being dropped, unlike a negative one.
    const float total = static_cast<float>(ms > kTimeSyncCapMs ? kTimeSyncCapMs : ms);
    root->QuestTimer().total = total;
    root->QuestTimer().SetTotal(total);
  }
  // The owner's own copy ends its game too.
  if (FlagOn(kVersusEndedFlag)) FinishVersus(root);
}

// The reply goes to the asking player alone, and only from the owner's machine, whose time is the
// one the others follow.
void PakePro_TotalTimeRequest(std::span<const uint8_t> packet, int sender, CCharDori*, CDoriZemra* root) {
  static constexpr const char* kName = "PakePro_TotalTimeRequest";
  Trace(kName, sender);
  if (!PacketAccepted(kName, ADHOC_DORI_TOTALTIMEREQUEST, packet, sender, root) || IsOwnPacket(sender, root)) return;
  if (LocalOwnsLobby()) root->SendTimeSync(sender);
}

void PakePro_RuleSettingTimer(std::span<const uint8_t> packet, int sender, CCharDori*, CDoriZemra* root) {
  LogOnly("PakePro_RuleSettingTimer", ADHOC_DORI_RULESETTINGTIMER, packet, sender, root);
}

void PakePro_RuleSetting(std::span<const uint8_t> packet, int sender, CCharDori*, CDoriZemra* root) {
  LogOnly("PakePro_RuleSetting", ADHOC_DORI_RULESETTING, packet, sender, root);
}

void PakePro_HandicapSetting(std::span<const uint8_t>, int sender, CCharDori*, CDoriZemra*) {
  NeverSent("PakePro_HandicapSetting", sender);
}

void PakePro_ClientReady(std::span<const uint8_t> packet, int sender, CCharDori*, CDoriZemra* root) {
  LogOnly("PakePro_ClientReady", ADHOC_DORI_CLIENTREADY, packet, sender, root);
}

// The machine's own packet counts too, so the local record is marked in the same way as the
// others.
void PakePro_Initialized(std::span<const uint8_t> packet, int sender, CCharDori*, CDoriZemra* root) {
  static constexpr const char* kName = "PakePro_Initialized";
  Trace(kName, sender);
  if (!PacketAccepted(kName, ADHOC_DORI_INITIALIZED, packet, sender, root)) return;
  if (CGameNetPlayer* record = versus::RecordOfPlayer(sender)) record->PlayerInfo().initialized = 1;
}

void PakePro_Suspension(std::span<const uint8_t>, int sender, CCharDori*, CDoriZemra*) {
  NeverSent("PakePro_Suspension", sender);
}

// Puts the sender's equipment on its hero. The payload holds one signed 16-bit item number per
// part, so part 2 is read at payload + 4.
void PakePro_Equipment(std::span<const uint8_t> packet, int sender, CCharDori* senderHero, CDoriZemra* root) {
  static constexpr const char* kName = "PakePro_Equipment";
  ruk::LogLine(ruk::kTrace, "%s(%d) %p %p\n", kName, sender, static_cast<void*>(senderHero), static_cast<void*>(root));
  if (!PacketAccepted(kName, ADHOC_DORI_EQUIPMENT, packet, sender, root) || senderHero == nullptr) return;
  const GamePacket fields = GamePacket::From(packet.data());
  if (!IsOwnPacket(sender, root)) {
    // Every item is known before any is put on: a half-applied set would show a hero no one wears.
    for (int part = 0; part < kPartCount; ++part) {
      const int32_t item = fields.S16(kGamePacketPayload + 2 * part);
      // A negative number skips the lookup and is handed to SetEquip unchanged.
      if (item >= 0 && senderHero->ItemRow(item) == nullptr) return Drop(kName, "an unknown item", item);
    }
    for (int part = 0; part < kPartCount; ++part) {
      senderHero->SetEquip(part, fields.S16(kGamePacketPayload + 2 * part));
    }
    senderHero->CalcStatus();
  }
  // The look and the drawer are refreshed for the machine's own packet too, though its equipment
  // was not rewritten.
  senderHero->ApplyEquipLook();
  CDoriZemra::SetupDrawerForPlayer(senderHero, sender);
}

// Copies another player's health, gold and level to its hero here. The remaining time, level and
// host are all checked before the first write, so a refused packet leaves the hero as it was.
void PakePro_ParamSync(std::span<const uint8_t> packet, int sender, CCharDori* senderHero, CDoriZemra* root) {
  static constexpr const char* kName = "PakePro_ParamSync";
  if (!PacketAccepted(kName, ADHOC_DORI_PARAMSYNC, packet, sender, root) || IsOwnPacket(sender, root)) return;
  if (senderHero == nullptr) return;
  const GamePacket fields = GamePacket::From(packet.data());
  const int32_t remain = fields.S32(kGamePacketPayload);
  const int level = fields.U8(kGamePacketPayload + 8);
  if (remain < 0) return Drop(kName, "a negative remaining time", remain);
  if (level < 1 || level > kMaxLevel) return Drop(kName, "a level outside 1-99", level);
  CGameNetWork* session = CGameNetWork::Instance();
  if (session == nullptr || session->GetHostInfo() == nullptr) {
    ruk::LogLine(ruk::kDebug, "host not found on PakePro_ParamSync(%d)\n", sender);
    return;
  }
  // Each player sends a remaining time, but the quest timer follows the owner's.
  if (versus::SenderOwnsLobby(sender)) root->QuestTimer().SetRemain(remain);
  *senderHero->GetHpPtr() = static_cast<uint16_t>(fields.U32(kGamePacketPayload + 4) & 0xFFFF);
  senderHero->SetGold(static_cast<uint16_t>(fields.U32(kGamePacketPayload + 6) & 0xFFFF));
  // The level is built up again from 1: a packet level of 5 sets 1 and then calls LevelUp(4),
  // while level 1 needs no call. CalcStatus comes last so that it works from the final level.
  senderHero->exp = 0;
  senderHero->level = 1;
  if (level > 1) senderHero->LevelUp(level - 1);
  senderHero->CalcStatus();
}

// Winds the quest back to its starting time. There is no owner or own-packet test, so the sender's
// machine does the same when it receives its own packet.
void PakePro_TimeBack(std::span<const uint8_t> packet, int sender, CCharDori*, CDoriZemra* root) {
  static constexpr const char* kName = "PakePro_TimeBack";
  Trace(kName, sender);
  if (!PacketAccepted(kName, ADHOC_DORI_TIMEBACK, packet, sender, root)) return;
  CPostSeq::SetFade(kWhite, CPostSeq::kFadeIn, CPostSeq::Current(), kTimeBackFadeFrames);
  CGameTimer& timer = root->QuestTimer();
  // The old shown value must be saved before shownRemaining is overwritten below.
  timer.previousShownRemaining = timer.shownRemaining;
  timer.elapsed = 0.0f;
  timer.shownRemaining = static_cast<float>(CGameTimer::Round10(static_cast<float>(timer.limit)));
  root->stageTimeTable.Rewind();
  root->commonTimeTable.Rewind();
  if (const Global* global = Global::Existing()) {
    // The price is added to, not set, so each time-back makes it dearer by the same table value.
    root->goddessPrice += static_cast<int32_t>(global->GetDoriBallanceValue2(CDoriZemra::kGoddessPriceRow));
  }
  if (CMapChip* map = root->CurrentMap()) map->Restore(false);
}

void PakePro_SpecialReset(std::span<const uint8_t> packet, int sender, CCharDori*, CDoriZemra* root) {
  static constexpr const char* kName = "PakePro_SpecialReset";
  Trace(kName, sender);
  if (!PacketAccepted(kName, ADHOC_DORI_SPECIALRESET, packet, sender, root) || !FromOwner(kName, sender)) return;
  const int scene = versus::LayerTwoSceneId();
  // Scene 0 means there are no layers; in that case and in scene 1 the reset is ignored.
  if (scene != 0 && scene != 1) root->ResetStage();
}

void PakePro_TotalTimeLimitOver(std::span<const uint8_t> packet, int sender, CCharDori*, CDoriZemra* root) {
  static constexpr const char* kName = "PakePro_TotalTimeLimitOver";
  Trace(kName, sender);
  if (!PacketAccepted(kName, ADHOC_DORI_TOTALTIMELIMITOVER, packet, sender, root) || !FromOwner(kName, sender)) return;
  // A pending restart and page countdown are cancelled before both scripts are sent to the
  // time-over label.
  root->restartRequest = 0;
  root->pageCountdown = 0;
  root->stageScript.StartLabelHash(kTotalTimeEndLabel);
  root->commonScript.StartLabelHash(kTotalTimeEndLabel);
  root->onlinePauseCloseRequest = 1;
}

void PakePro_Rematch(std::span<const uint8_t> packet, int sender, CCharDori*, CDoriZemra* root) {
  static constexpr const char* kName = "PakePro_Rematch";
  Trace(kName, sender);
  if (!PacketAccepted(kName, ADHOC_DORI_REMATCH, packet, sender, root)) return;
  const int scene = versus::LayerTwoSceneId();
  // Answers count only while the online game-over or clear scene is on layer 2; at other times
  // they are ignored without a log line.
  if (scene != CDoriZemra::kOnlineGameOverSceneId && scene != CDoriZemra::kOnlineClearSceneId) return;
  // The session state packs each answer in four bits.
  for (int n = 0; n < 4; ++n) {
    // All four answers are checked before the first is stored, so a bad packet cannot leave the
    // array half changed.
    if (packet[kGamePacketPayload + n] > 0x0F) return Drop(kName, "a rematch answer above 15", packet[kGamePacketPayload + n]);
  }
  for (int n = 0; n < 4; ++n) root->rematch[n] = packet[kGamePacketPayload + n];
}

// The owner's machine gathers the slot ids, handicaps, rematch answers and rules into one packet
// and sends it to the asker.
void PakePro_SessionStateRequest(std::span<const uint8_t> packet, int sender, CCharDori*, CDoriZemra* root) {
  static constexpr const char* kName = "PakePro_SessionStateRequest";
  Trace(kName, sender);
  if (!PacketAccepted(kName, ADHOC_DORI_SESSIONSTATEREQUEST, packet, sender, root) || !LocalOwnsLobby()) return;
  uint8_t answer[kGamePacketBytes] = {};
  answer[kGamePacketType] = ADHOC_DORI_SESSIONSTATE;
  for (int n = 0; n < 4; ++n) {
    CGameNetPlayer* record = versus::RecordOfPlayer(n);
    if (record == nullptr) continue;
    // Two players share a byte, the even one in the low half. Player 3 gets shift 4, so its
    // handicap goes to the high half of byte 16 and its rematch answer to that of byte 18. The |=
    // keeps player 2's half.
    const int shift = (n % 2) * 4;
    answer[11 + n] = static_cast<uint8_t>(record->Auid());
    answer[15 + n / 2] |= static_cast<uint8_t>((record->PlayerInfo().handicapCopy & 0x0F) << shift);
    answer[17 + n / 2] |= static_cast<uint8_t>((root->rematch[n] & 0x0F) << shift);
  }
  answer[19] = static_cast<uint8_t>(root->totalTimeRule);
  answer[20] = root->hardRule != 0 ? 1 : 0;
  answer[21] = root->fightsRule != 0 ? 1 : 0;
  answer[22] = root->thirdRule != 0 ? 1 : 0;
  AdhocSendTo(answer, sender);
}

void PakePro_SessionState(std::span<const uint8_t> packet, int sender, CCharDori*, CDoriZemra* root) {
  LogOnly("PakePro_SessionState", ADHOC_DORI_SESSIONSTATE, packet, sender, root);
}

// Answers with the local equipment and marks the asking player's record as ready.
void PakePro_EquipRequest(std::span<const uint8_t> packet, int sender, CCharDori*, CDoriZemra* root) {
  static constexpr const char* kName = "PakePro_EquipRequest";
  Trace(kName, sender);
  if (!PacketAccepted(kName, ADHOC_DORI_EQUIPREQUEST, packet, sender, root) || IsOwnPacket(sender, root)) return;
  root->SendEquipment();
  if (CGameNetPlayer* record = versus::RecordOfPlayer(sender)) record->PlayerInfo().ready = 1;
}

void PakePro_ResultRequest(std::span<const uint8_t> packet, int sender, CCharDori*, CDoriZemra* root) {
  static constexpr const char* kName = "PakePro_ResultRequest";
  Trace(kName, sender);
  if (!PacketAccepted(kName, ADHOC_DORI_RESULTREQUEST, packet, sender, root) || !LocalOwnsLobby()) return;
  GamePacket result(ADHOC_DORI_RESULT);
  result.Put32(kGamePacketPayload, static_cast<int32_t>(root->QuestTimer().total));
  uint8_t* answer = result.bytes;
  // Bytes 14-17 tell which players have won and byte 18, from flag 99, whether the game has ended.
  for (int i = 0; i < 5; ++i) answer[14 + i] = FlagOn(kFirstWinnerFlag + i) ? 1 : 0;
  for (int n = 0; n < 4; ++n) {
    CGameNetPlayer* record = versus::RecordOfPlayer(n);
    CCharDori* hero = record != nullptr ? record->PlayerInfo().hero : nullptr;
    // The local record holds no hero, so without this the owner would report itself as absent.
    if (hero == nullptr && n == GetMyNetDori()) hero = root->State().ownHero;
    answer[19 + n] = hero != nullptr && hero->present != 0 ? 1 : 0;
  }
  AdhocSendTo(answer, sender);
}

void PakePro_Result(std::span<const uint8_t> packet, int sender, CCharDori*, CDoriZemra* root) {
  LogOnly("PakePro_Result", ADHOC_DORI_RESULT, packet, sender, root);
}

void PakePro_MapDecide(std::span<const uint8_t> packet, int sender, CCharDori*, CDoriZemra* root) {
  LogOnly("PakePro_MapDecide", ADHOC_DORI_MAPDECIDE, packet, sender, root);
}

void PakePro_IsRematch(std::span<const uint8_t> packet, int sender, CCharDori*, CDoriZemra* root) {
  LogOnly("PakePro_IsRematch", ADHOC_DORI_ISREMATCH, packet, sender, root);
}

// A null return sends the type nowhere: sfPacketProc asks this table last and drops the packet
// without a log line. A new handler needs a case here to be reached through this table.
VersusBattleHandler VersusSessionHandlerOf(int type) {
  switch (type) {
    case ADHOC_DORI_FLAGCONTROL: return &PakePro_FlagControl;
    case ADHOC_DORI_TIMESYNC: return &PakePro_Type02;
    case ADHOC_DORI_TOTALTIMEREQUEST: return &PakePro_TotalTimeRequest;
    case ADHOC_DORI_RULESETTINGTIMER: return &PakePro_RuleSettingTimer;
    case ADHOC_DORI_RULESETTING: return &PakePro_RuleSetting;
    case ADHOC_DORI_HANDICAPSETTING: return &PakePro_HandicapSetting;
    case ADHOC_DORI_CLIENTREADY: return &PakePro_ClientReady;
    case ADHOC_DORI_INITIALIZED: return &PakePro_Initialized;
    case ADHOC_DORI_SUSPENSION: return &PakePro_Suspension;
    case ADHOC_DORI_EQUIPMENT: return &PakePro_Equipment;
    case ADHOC_DORI_PARAMSYNC: return &PakePro_ParamSync;
    case ADHOC_DORI_TIMEBACK: return &PakePro_TimeBack;
    case ADHOC_DORI_SPECIALRESET: return &PakePro_SpecialReset;
    case ADHOC_DORI_TOTALTIMELIMITOVER: return &PakePro_TotalTimeLimitOver;
    case ADHOC_DORI_REMATCH: return &PakePro_Rematch;
    case ADHOC_DORI_SESSIONSTATEREQUEST: return &PakePro_SessionStateRequest;
    case ADHOC_DORI_SESSIONSTATE: return &PakePro_SessionState;
    case ADHOC_DORI_EQUIPREQUEST: return &PakePro_EquipRequest;
    case ADHOC_DORI_RESULTREQUEST: return &PakePro_ResultRequest;
    case ADHOC_DORI_RESULT: return &PakePro_Result;
    case ADHOC_DORI_MAPDECIDE: return &PakePro_MapDecide;
    case ADHOC_DORI_ISREMATCH: return &PakePro_IsRematch;
    default: return nullptr;
  }
}
