// CDoriZemra: the game packets the root sends about the own hero and the quest in online versus play.

#include "modes/dori/DoriLayers.h"
#include "modes/dori/battle/DoriBattlePackets.h"
#include "modes/dori/root/CDoriZemra.h"
#include "modes/dori/root/VersusSession.h"
#include "runtime/Global.h"
#include "runtime/scene/SceneFactory.h"
#include "runtime/scene/SceneRequests.h"
#include "runtime/services/VersusLink.h"
#include "world/chars/CCharDori.h"
#include "modes/dori/root/QuestFlagNumbers.h"

namespace {

// The packet types the root builds.
enum RootPacket : uint8_t {
  kFlagControlPacket = 1,
  kTimeSyncPacket = 2,
  kEquipmentPacket = 11,
  kParamSyncPacket = 12,
  kTimeBackPacket = 13,
  kFieldPlacePacket = 15,
  kFieldStepPacket = 16,
  kFieldHostilePacket = 17,
  kFieldInvinciblePacket = 18,
  kIntoBattlePacket = 19,
  kFightRequestPacket = 20,
  kFightAnswerPacket = 21,
  kTownWalkPacket = 22,
};

constexpr int kFlagOperationSet = 1;
constexpr int kFlagOperationClear = 2;
// Flags from here on belong to one machine and are never shared.
constexpr int kFirstUnsharedFlag = 100;
// Set when the versus game has ended.
constexpr int kVersusEndedFlagNumber = 99;
// A step this long or longer, in pixels, is a whole tile.
constexpr float kStepPixels = 62.0f;
constexpr int kFieldInvincibleFrames = 180;
constexpr int kFightAgainstPlayer = 2;
// Member states the watch reads.
constexpr int32_t kMemberLost = 1;
constexpr int32_t kFirstPlayingState = 5;
constexpr int32_t kLastPlayingState = 7;
// The status and time packets go once a second, each player on its own frame.
constexpr int kSyncFrames = 60;
constexpr int kSyncPhasePerPlayer = 10;
constexpr int kStatusPhase = 30;

// The session is gone for this player: the sub-scenes go and the error scene takes the root's layer.
void LeaveForOnlineError() {
  for (int layer = dori::kSubSceneLayer; layer <= dori::kMessageLayer; ++layer) scenes::EmptyLayer(layer);
  scenes::RequestScene(dori::kRootLayer, CDoriZemra::kOnlineErrorSceneId, 0, "");
}

int8_t StepSign(float pixels) {
  if (pixels >= kStepPixels) return 1;
  if (pixels <= -kStepPixels) return -1;
  return 0;
}

uint8_t PlayerBit(int player) { return player >= 0 && player < 4 ? static_cast<uint8_t>(1u << player) : 0; }

bool VersusGameEnded() {
  const FlagSet* flags = questflags::Working();
  return flags != nullptr && flags->Test(kVersusEndedFlagNumber);
}

GamePacket TimeSyncPacket(const CGameTimer& timer) {
  GamePacket packet(kTimeSyncPacket);
  packet.Put32(kGamePacketPayload, static_cast<int32_t>(timer.total));
  return packet;
}

}  // namespace

int CDoriZemra::PreUpdate() {
  if (!state_.online) {
    if (onlinePauseMenu != nullptr) onlinePauseCloseRequest = 1;
    return 0;
  }
  VersusSession& session = CurrentVersusSession();
  const int host = session.HostSlot();
  const int32_t mine = session.Semantics(session.LocalSlot());
  bool lost = false;
  if (host == VersusSession::kNoSlot) {
    LogLine(ruk::kInfo, "*** Host is missing");
    session.SetMySemantics(kMemberLost);
    lost = true;
  } else if (session.Semantics(host) == kMemberLost) {
    LogLine(ruk::kInfo, "*** Host connection error");
    session.SetMySemantics(kMemberLost);
    lost = true;
  } else if (mine == kMemberLost) {
    lost = true;
  } else if (mine >= kFirstPlayingState && mine <= kLastPlayingState && session.LostConnection()) {
    session.SetMySemantics(kMemberLost);
    lost = true;
  }
  if (lost) {
    LeaveForOnlineError();
    // The pause menu goes with the session it belonged to.
    if (onlinePauseMenu != nullptr) onlinePauseCloseRequest = 1;
    return 0;
  }
  // Only while a sub-scene runs (no layers at all is no game either).
  if (const int sub = SubSceneId(); sub != kSceneEmpty && sub != 0) {
    const int phase = frameCount + kSyncPhasePerPlayer * GetMyPlayerNumber();
    if ((phase + kStatusPhase) % kSyncFrames == 0) SendParamSync();
    if (session.IsHost() && !VersusGameEnded() && phase % kSyncFrames == 0) SendTimeSync(kVersusAllSlots);
  }
  return 0;
}

void CDoriZemra::SendFlagControl(int flag, bool on) {
  if (!state_.online || flag < 0 || flag >= kFirstUnsharedFlag) return;
  GamePacket packet(kFlagControlPacket);
  packet.Put8(kGamePacketPayload, flag).Put8(kGamePacketPayload + 1, on ? kFlagOperationSet : kFlagOperationClear);
  VersusSendAll(packet.bytes);
}

void CDoriZemra::SendTimeSync(int slot) {
  if (!state_.online || !CurrentVersusSession().MySlotReady()) return;
  const GamePacket packet = TimeSyncPacket(questTimer_);
  if (slot == kVersusAllSlots) {
    VersusSendAllFast(packet.bytes);
  } else {
    VersusSendToFast(packet.bytes, slot);
  }
}

// The owner's closing time goes reliably, on the channel of the flag packets
// that ended the game, so that no member misses it or sees it before them.
void CDoriZemra::SendHostTimeOnFlag() {
  VersusSession& session = CurrentVersusSession();
  if (!state_.online || !session.IsHost() || !VersusGameEnded() || !session.MySlotReady()) return;
  // The end flag may have come from a guest, whose packets keep no order with
  // the owner's: the owner sends it again first, so every member has it by
  // the time the closing time arrives.
  SendFlagControl(kVersusEndedFlagNumber, true);
  VersusSendAll(TimeSyncPacket(questTimer_).bytes);
}

void CDoriZemra::SendEquipment() {
  CCharDori* hero = state_.ownHero;
  if (!state_.online || hero == nullptr) return;
  GamePacket packet(kEquipmentPacket);
  for (int part = 0; part < kPartCount; ++part) packet.Put16(kGamePacketPayload + 2 * part, hero->GetEquipItem(part));
  VersusSendAll(packet.bytes);
}

void CDoriZemra::SendParamSync() {
  CCharDori* hero = state_.ownHero;
  if (!state_.online || hero == nullptr || !CurrentVersusSession().MySlotReady()) return;
  GamePacket packet(kParamSyncPacket);
  // HP and gold go as 16 bits: the receivers read them so.
  packet.Put32(kGamePacketPayload, questTimer_.GetRemain())
      .Put16(kGamePacketPayload + 4, *hero->GetHpPtr())
      .Put16(kGamePacketPayload + 6, hero->GetGold())
      .Put8(kGamePacketPayload + 8, hero->level);
  VersusSendAllFast(packet.bytes);
}

void CDoriZemra::SendTimeBack() {
  if (!state_.online) return;
  GamePacket packet(kTimeBackPacket);
  packet.Put8(kGamePacketPayload, goddessPrice / 100);
  VersusSendAll(packet.bytes);
}

void CDoriZemra::SendFieldPosition(int kind, int value) {
  CCharDori* hero = state_.ownHero;
  if (!state_.online || hero == nullptr) return;
  GamePacket packet(kFieldPlacePacket);
  packet.Put8(kGamePacketPayload, kind)
      .Put8(kGamePacketPayload + 1, hero->GetDirection())
      .Put8(kGamePacketPayload + 2, static_cast<int32_t>(hero->GetX() / static_cast<float>(kTileSize)))
      .Put8(kGamePacketPayload + 3, static_cast<int32_t>(hero->GetY() / static_cast<float>(kTileSize)))
      .Put8(kGamePacketPayload + 4, fightsRule != 0 ? value : 0)
      .Put16(kGamePacketPayload + 6, hero->safetyCount);
  VersusSendAllFast(packet.bytes);
}

void CDoriZemra::SendFieldMove(int direction, int tileX, int tileY, float stepX, float stepY, int frames, int dash,
                               int attack) {
  CCharDori* hero = state_.ownHero;
  if (!state_.online || hero == nullptr) return;
  GamePacket packet(kFieldStepPacket);
  packet.Put8(kGamePacketPayload, direction)
      .Put8(kGamePacketPayload + 1, tileX)
      .Put8(kGamePacketPayload + 2, tileY)
      .Put8(kGamePacketPayload + 3, StepSign(stepX))
      .Put8(kGamePacketPayload + 4, StepSign(stepY))
      .Put8(kGamePacketPayload + 5, frames)
      .Put8(kGamePacketPayload + 6, dash == 1 ? 1 : 0)
      .Put8(kGamePacketPayload + 7, fightsRule == 1 && attack == 1 ? 1 : 0)
      .Put16(kGamePacketPayload + 8, hero->safetyCount);
  VersusSendAllFast(packet.bytes);
}

void CDoriZemra::SendFieldHostile() {
  if (!state_.online || fightsRule == 0) return;
  VersusSendAllFast(GamePacket(kFieldHostilePacket).bytes);
}

// Without a session the send itself does nothing, so the notice needs no online test.
void CDoriZemra::SendFieldInvincible() {
  GamePacket packet(kFieldInvinciblePacket);
  packet.Put16(kGamePacketPayload, kFieldInvincibleFrames);
  VersusSendAllFast(packet.bytes);
}

// The kind byte carries the role the hero takes in its battle: the kind the fight was joined with.
void CDoriZemra::SendInToTheBattle() {
  CCharDori* hero = state_.ownHero;
  if (!state_.online || hero == nullptr) return;
  DoriBattleEntry record = hero->battle;
  record.kind = static_cast<uint8_t>(hero->role);
  GamePacket packet(kIntoBattlePacket);
  WriteFightRecord(record, packet.bytes + kGamePacketPayload);
  VersusSendAll(packet.bytes);
}

// Player numbers are slot numbers in the session, so each involved player is sent to at its slot.
void CDoriZemra::RequestPermissionFight(int32_t battleId, bool againstPlayer, int32_t team,
                                        const uint8_t involved[kPlayerSlots]) {
  CCharDori* hero = state_.ownHero;
  if (!state_.online || hero == nullptr || involved == nullptr) return;
  const VersusSession& session = CurrentVersusSession();
  const int me = GetMyPlayerNumber();
  DoriBattleEntry& record = hero->battle;
  record.battleId = battleId;
  record.kind = static_cast<uint8_t>((againstPlayer ? kFightAgainstPlayer : 0) + (hero->hostile == 1 ? 1 : 0));
  record.monsterTeam = static_cast<int16_t>(team);
  record.participants = PlayerBit(me);
  for (int player = 0; player < kPlayerSlots; ++player) {
    if (involved[player] == 1 && session.SlotPresent(player)) record.participants |= PlayerBit(player);
  }
  GamePacket packet(kFightRequestPacket);
  WriteFightRecord(record, packet.bytes + kGamePacketPayload);
  for (int player = 0; player < kPlayerSlots; ++player) {
    if (player != me && involved[player] == 1 && session.SlotPresent(player)) VersusSendToFast(packet.bytes, player);
  }
}

void CDoriZemra::SendPermissionFight(bool answer, int kind, int player) {
  CCharDori* hero = state_.ownHero;
  if (!state_.online || hero == nullptr) return;
  const VersusSession& session = CurrentVersusSession();
  int target = VersusSession::kNoSlot;
  for (int slot = 0; slot < VersusSession::kSlots && target == VersusSession::kNoSlot; ++slot) {
    const CCharDori* asking = session.SlotPresent(slot) ? session.SlotHero(slot) : nullptr;
    if (asking != nullptr && asking->playerIndex == player) target = slot;
  }
  // Nobody holds the asking player: there is no one to answer.
  if (target == VersusSession::kNoSlot) return;
  if (answer) {
    const DoriBattleEntry& theirs = session.SlotHero(target)->battle;
    hero->battle.battleId = theirs.battleId;
    hero->battle.monsterTeam = theirs.monsterTeam;
    hero->battle.participants = static_cast<uint8_t>(theirs.participants | PlayerBit(GetMyPlayerNumber()));
    hero->battle.kind = static_cast<uint8_t>(kind);
  }
  GamePacket packet(kFightAnswerPacket);
  packet.Put8(kGamePacketPayload, answer ? 1 : 0);
  WriteFightRecord(hero->battle, packet.bytes + kGamePacketPayload + 1);
  VersusSendToFast(packet.bytes, target);
}

void CDoriZemra::SendTownState(int value, int flag) {
  CCharDori* hero = state_.ownHero;
  if (!state_.online || hero == nullptr) return;
  GamePacket packet(kTownWalkPacket);
  packet.Put8(kGamePacketPayload, value).Put8(kGamePacketPayload + 1, flag == 1 ? 1 : 0);
  packet.PutF32(kGamePacketPayload + 2, hero->GetX());
  VersusSendAllFast(packet.bytes);
}
