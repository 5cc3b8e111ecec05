// The online battle packet handlers: the checks every packet passes, the own-packet rule, the kill count of a defeat and the queueing.
#include "net/versus/VersusBattlePackets.h"

#include <cstring>

#include "compat/Log.h"
#include "modes/dori/battle/CDoriBattle.h"
#include "modes/dori/battle/DoriBattlePackets.h"
#include "modes/dori/root/CDoriZemra.h"
#include "net/CGameNetWork.h"
#include "net/VersusSend.h"
#include "net/versus/VersusPacketChecks.h"
#include "runtime/scene/CSeqManagerMeta.h"
#include "runtime/scene/SceneRequests.h"
#include "world/chars/CCharDori.h"
#include "world/chars/DoriPorts.h"

namespace {

// Takes in the online battle packets and passes them to the battle or dungeon scene as queued
// events; apart from the kill count, nothing is acted on here. Each handler first puts its packet
// through Accepted, then decides by sender whether to keep it, and ends in Queue or, for hero
// information in the field, in the local hero's command queue. The handlers differ mainly in how
// they treat this machine's own packets: some drop them, some queue them, and the time-out takes
// no others. VersusBattleHandlerOf gives the receiver the handler for a packet type.
constexpr int kBattleSceneLayer = 2;

// Must come first in a handler: the code after it reads the packet's bytes and uses root without
// further tests, and this returns false for a wrong size or a null root.
bool Accepted(const char* handler, uint8_t type, std::span<const uint8_t> packet, int sender, const CDoriZemra* root) {
  return versus::PacketAccepted(handler, type, packet, sender, root);
}

// Reads through root, so call it after Accepted. While the root is not online it is false for any
// sender, and QueueOthers then queues a packet bearing this machine's number too.
bool OwnPacket(int sender, CDoriZemra* root) { return versus::IsOwnPacket(sender, root); }

// The battle or dungeon scene layer 2 holds, or null.
CDoriBattle* LayerTwoBattle() {
  CSeqManagerMeta* layers = scenes::Layers();
  if (layers == nullptr) return nullptr;
  CSeqManager& layer = layers->Layer(kBattleSceneLayer);
  // Other scenes are ruled out by id first; the cast then gives null if the scene object is
  // missing or is not a CDoriBattle.
  if (layer.currentSceneId != kDoriBattleSceneId && layer.currentSceneId != kDoriDungeonSceneId) return nullptr;
  return dynamic_cast<CDoriBattle*>(layer.scene);
}

// Without a battle on layer 2 the packet is lost without a log line. The battle gets a bare
// pointer and no length, so it depends on the size check in Accepted.
void Queue(std::span<const uint8_t> packet, int sender) {
  if (CDoriBattle* battle = LayerTwoBattle()) battle->PushNetEvent(sender, packet.data());
}

// Types the battle ignores when they are its own.
void QueueOthers(const char* handler, uint8_t type, std::span<const uint8_t> packet, int sender, CDoriZemra* root) {
  if (!Accepted(handler, type, packet, sender, root) || OwnPacket(sender, root)) return;
  Queue(packet, sender);
}

// Types the battle acts on whoever sent them, itself included.
void QueueAll(const char* handler, uint8_t type, std::span<const uint8_t> packet, int sender, CDoriZemra* root) {
  if (!Accepted(handler, type, packet, sender, root)) return;
  Queue(packet, sender);
}

}  // namespace

// Serves the heartbeat type; the fight answers sent in the field go through
// PakePro_PermissionFight_Y instead.
void PakePro_PermissionFight_Y24(std::span<const uint8_t> packet, int sender, CCharDori*, CDoriZemra* root) {
  QueueOthers("PakePro_PermissionFight_Y24", ADHOC_DORI_BATTLE_HEARTBEAT, packet, sender, root);
}

void PakePro_BattleAction(std::span<const uint8_t> packet, int sender, CCharDori*, CDoriZemra* root) {
  QueueOthers("PakePro_BattleAction", ADHOC_DORI_BATTLE_ACTION, packet, sender, root);
}

// Has two destinations, chosen by the scene on layer 2: the hero's command queue in the field,
// otherwise the battle's event queue.
void PakePro_BattleDoriInfo(std::span<const uint8_t> packet, int sender, CCharDori*, CDoriZemra* root) {
  static constexpr const char* kName = "PakePro_BattleDoriInfo";
  if (!Accepted(kName, ADHOC_DORI_BATTLE_HEROINFO, packet, sender, root) || OwnPacket(sender, root)) return;
  CSeqManagerMeta* layers = scenes::Layers();
  // This test has to come before Queue, which finds no battle in the field and would lose the
  // packet.
  if (layers != nullptr && layers->Layer(kBattleSceneLayer).currentSceneId == kDoriFieldSceneId) {
    // The field keeps it for the battle the hero is about to enter.
    CCharDori* hero = root->State().ownHero;
    if (hero == nullptr) return;
    NetEventEntry entry;
    entry.sender = sender;
    // Copies a fixed kGamePacketBytes, which the packet is known to hold because Accepted demands
    // exactly that size.
    std::memcpy(entry.packet, packet.data(), kGamePacketBytes);
    if (hero->PushNetCommand(CommandOf(entry)) != 0) {
      compat::LogLine("%s: the hero's command queue is full; dropped", kName);
    }
    return;
  }
  Queue(packet, sender);
}

void PakePro_BattleMonsterInfo(std::span<const uint8_t> packet, int sender, CCharDori*, CDoriZemra* root) {
  QueueOthers("PakePro_BattleMonsterInfo", ADHOC_DORI_BATTLE_MONSTERINFO, packet, sender, root);
}

void PakePro_BattleMonsterCount(std::span<const uint8_t> packet, int sender, CCharDori*, CDoriZemra* root) {
  QueueOthers("PakePro_BattleMonsterCount", ADHOC_DORI_BATTLE_MONSTERCOUNT, packet, sender, root);
}

void PakePro_BattleChallenge(std::span<const uint8_t> packet, int sender, CCharDori*, CDoriZemra* root) {
  QueueOthers("PakePro_BattleChallenge", ADHOC_DORI_BATTLE_CHALLENGE, packet, sender, root);
}

// Credits the killer before the own-packet test, so a defeat sent by this machine also counts for
// the player who caused it. After that, only defeats sent by others reach the battle.
void PakePro_BattleLose(std::span<const uint8_t> packet, int sender, CCharDori*, CDoriZemra* root) {
  static constexpr const char* kName = "PakePro_BattleLose";
  if (!Accepted(kName, ADHOC_DORI_BATTLE_LOSE, packet, sender, root)) return;
  const int killer = packet[kGamePacketPayload];
  // Players 0 to 3 and kNoPlayerKiller pass. A 4 is dropped here, before it can touch a count or
  // the queue.
  if (killer != kNoPlayerKiller && killer > 3) {
    compat::LogLine("%s: a killer numbered %d is neither a player nor nobody; dropped", kName, killer);
    return;
  }
  // The killer's record is found by its hero's player number, never indexed by it.
  if (CGameNetPlayer* record = killer != kNoPlayerKiller ? versus::RecordOfPlayer(killer) : nullptr) {
    int32_t& kills = record->PlayerInfo().killCount;
    // Stops at INT32_MAX, since adding one more would overflow a signed integer.
    if (kills < INT32_MAX) ++kills;
  }
  if (OwnPacket(sender, root)) return;
  Queue(packet, sender);
}

// Goes through QueueAll, so this machine's own pre-result reaches its battle by the same path as
// the others'.
void PakePro_BattlePreResult(std::span<const uint8_t> packet, int sender, CCharDori*, CDoriZemra* root) {
  QueueAll("PakePro_BattlePreResult", ADHOC_DORI_BATTLE_PRERESULT, packet, sender, root);
}

void PakePro_BattleResult(std::span<const uint8_t> packet, int sender, CCharDori*, CDoriZemra* root) {
  QueueAll("PakePro_BattleResult", ADHOC_DORI_BATTLE_RESULT, packet, sender, root);
}

void PakePro_BattleInterruption(std::span<const uint8_t> packet, int sender, CCharDori*, CDoriZemra* root) {
  QueueAll("PakePro_BattleInterruption", ADHOC_DORI_BATTLE_INTERRUPTION, packet, sender, root);
}

// The reverse of QueueOthers: just this machine's own packet gets through. While the root is not
// online OwnPacket is false, so a time-out is then dropped as well.
void PakePro_BattleTimerTimeOut(std::span<const uint8_t> packet, int sender, CCharDori*, CDoriZemra* root) {
  static constexpr const char* kName = "PakePro_BattleTimerTimeOut";
  if (!Accepted(kName, ADHOC_DORI_BATTLE_TIMEOUT, packet, sender, root)) return;
  // A machine times only itself out: another's time-out would end this battle by force.
  if (!OwnPacket(sender, root)) {
    compat::LogLine("%s: a time-out from player %d, not this machine; dropped", kName, sender);
    return;
  }
  Queue(packet, sender);
}

void PakePro_BattleTreasure(std::span<const uint8_t> packet, int sender, CCharDori*, CDoriZemra* root) {
  QueueAll("PakePro_BattleTreasure", ADHOC_DORI_BATTLE_TREASURE, packet, sender, root);
}

void PakePro_BreakThrough(std::span<const uint8_t> packet, int sender, CCharDori*, CDoriZemra* root) {
  QueueAll("PakePro_BreakThrough", ADHOC_DORI_BREAKTHROUGH, packet, sender, root);
}

// A type listed here must be the one its handler passes to Accepted, or that handler would drop
// each packet it is given.
VersusBattleHandler VersusBattleHandlerOf(int type) {
  switch (type) {
    case ADHOC_DORI_BATTLE_HEARTBEAT: return &PakePro_PermissionFight_Y24;
    case ADHOC_DORI_BATTLE_ACTION: return &PakePro_BattleAction;
    case ADHOC_DORI_BATTLE_HEROINFO: return &PakePro_BattleDoriInfo;
    case ADHOC_DORI_BATTLE_MONSTERINFO: return &PakePro_BattleMonsterInfo;
    case ADHOC_DORI_BATTLE_MONSTERCOUNT: return &PakePro_BattleMonsterCount;
    case ADHOC_DORI_BATTLE_CHALLENGE: return &PakePro_BattleChallenge;
    case ADHOC_DORI_BATTLE_LOSE: return &PakePro_BattleLose;
    case ADHOC_DORI_BATTLE_PRERESULT: return &PakePro_BattlePreResult;
    case ADHOC_DORI_BATTLE_RESULT: return &PakePro_BattleResult;
    case ADHOC_DORI_BATTLE_INTERRUPTION: return &PakePro_BattleInterruption;
    case ADHOC_DORI_BATTLE_TIMEOUT: return &PakePro_BattleTimerTimeOut;
    case ADHOC_DORI_BATTLE_TREASURE: return &PakePro_BattleTreasure;
    case ADHOC_DORI_BREAKTHROUGH: return &PakePro_BreakThrough;
    // The caller must test for null before calling through the result.
    default: return nullptr;
  }
}
