// The checks the versus packet handlers share.
#include "net/versus/VersusPacketChecks.h"

#include "foundation/Core.h"
#include "modes/dori/battle/DoriBattlePackets.h"
#include "modes/dori/root/CDoriZemra.h"
#include "net/CGameNetWork.h"
#include "net/VersusSend.h"
#include "runtime/scene/CSeqManagerMeta.h"
#include "runtime/scene/SceneRequests.h"
#include "world/chars/CCharDori.h"
#include "world/map/CMapChip.h"

namespace versus {

// Gives the versus packet handlers one common gate, the lookups from player number to record and
// scene, and two log forms. PacketAccepted tests the size before it reads the type byte, so a
// short packet is never read past its end, and then checks the sender's range. A handler calls it
// first, because IsOwnPacket uses root without a test. RecordOfPlayer and SenderOwnsLobby check
// their player number again and cope with a missing session.
bool PacketAccepted(const char* handler, uint8_t type, std::span<const uint8_t> packet, int sender,
                    const CDoriZemra* root) {
  if (packet.size() != static_cast<size_t>(kGamePacketBytes)) {
    ruk::LogLine(ruk::kNotice, "%s: a packet of %zu bytes, not %d; dropped\n", handler, packet.size(),
                 kGamePacketBytes);
    return false;
  }
  if (packet[kGamePacketType] != type) {
    ruk::LogLine(ruk::kNotice, "%s: a packet of type %u, not %u; dropped\n", handler, packet[kGamePacketType], type);
    return false;
  }
  if (sender < 0 || sender > 3) {
    ruk::LogLine(ruk::kNotice, "%s: a sender numbered %d is no player; dropped\n", handler, sender);
    return false;
  }
  // A null root is refused without a log line, unlike the failures above.
  return root != nullptr;
}

bool IsOwnPacket(int sender, CDoriZemra* root) { return root->State().online && sender == GetMyNetDori(); }

bool SenderOwnsLobby(int sender) {
  CGameNetWork* session = CGameNetWork::Instance();
  if (session == nullptr || sender < 0 || sender > 3) return false;
  return session->SlotOf(session->OwnerID()) == sender;
}

CGameNetPlayer* RecordOfPlayer(int player) {
  CGameNetWork* session = CGameNetWork::Instance();
  if (session == nullptr || player < 0 || player > 3) return nullptr;
  for (int slot = 0; slot < 4; ++slot) {
    CGameNetPlayer* record = session->Record(slot);
    const CCharDori* hero = record != nullptr ? record->PlayerInfo().hero : nullptr;
    // Matches the hero's number, not the slot: if slot 0 holds the hero of player 2, asking for
    // player 2 returns slot 0's record.
    if (hero != nullptr && hero->playerIndex == player) return record;
  }
  // The local user's hero lives in the root, not in its record.
  CGameNetPlayer* mine = session->GetMyPlayerInfo();
  return mine != nullptr && session->LocalSlot() == player ? mine : nullptr;
}

bool TileOnMap(CDoriZemra* root, int x, int y) {
  const CMapChip* map = root != nullptr ? root->CurrentMap() : nullptr;
  // With no map to measure against, any tile passes, negative ones included; a caller that minds
  // must test for those itself.
  if (map == nullptr || map->Width() <= 0 || map->Height() <= 0) return true;
  return x >= 0 && y >= 0 && x < map->Width() && y < map->Height();
}

int LayerTwoSceneId() {
  CSeqManagerMeta* layers = scenes::Layers();
  // Without layers the answer is 0, so callers can compare it with a scene id directly.
  return layers != nullptr ? layers->Layer(2).currentSceneId : 0;
}

void Trace(const char* handler, int sender) { ruk::LogLine(ruk::kTrace, "%s(%d)\n", handler, sender); }

void Drop(const char* handler, const char* why, int value) {
  ruk::LogLine(ruk::kNotice, "%s: %s (%d); dropped\n", handler, why, value);
}

}  // namespace versus
