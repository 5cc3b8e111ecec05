// The versus packet dispatcher: lobby, readiness and sender checks, the sender's scene, then the handler of the type.
#include "net/versus/VersusPacketProc.h"

#include <span>

#include "foundation/Core.h"
#include "modes/dori/battle/DoriBattlePackets.h"
#include "modes/dori/root/CDoriZemra.h"
#include "net/CGameNetWork.h"
#include "net/CGameSocketProtocolTable.h"
#include "net/versus/VersusBattlePackets.h"
#include "net/versus/VersusFieldPackets.h"
#include "net/versus/VersusSessionPackets.h"
#include "world/chars/CCharDori.h"

namespace {

// Incoming versus packets arrive at PacketProcEntry, which InstallVersusPacketProc registers, and
// sfPacketProc decides what becomes of them. It needs a matching lobby, a local slot record that
// is far enough along, and a hero for the sending slot. It then stores the packet's scene in that
// hero and looks up a handler by type, passing on the hero's player number rather than the slot.
void Refuse(const char* message) { ruk::LogLine(ruk::kNotice, "(sfPacketProc) %s\n", message); }

// The first table that knows the type wins, so battle handlers come before field handlers and
// session handlers come last.
VersusBattleHandler HandlerOf(int type) {
  if (VersusBattleHandler handler = VersusBattleHandlerOf(type)) return handler;
  if (VersusBattleHandler handler = VersusFieldHandlerOf(type)) return handler;
  return VersusSessionHandlerOf(type);
}

}  // namespace

int PacketProcEntry(int slot, const uint8_t* packet) {
  sfPacketProc(slot, packet);
  return 0;
}

void sfPacketProc(int slot, const uint8_t* packet) {
  CGameNetWork* session = CGameNetWork::Instance();
  if (packet == nullptr || session == nullptr) return;
  if (!CGameNetWork::CheckLobbyID(packet)) {
    Refuse("packet's LobbyID mismatch");
    return;
  }
  CGameNetPlayer* mine = session->GetMyPlayerInfo();
  if (mine == nullptr) {
    Refuse("my CGameNetPlayer not found");
    return;
  }
  if (mine->Semantics() < CGameNetPlayer::kRuleConfirmed) {
    Refuse("my CGameNetPlayer is not ready");
    return;
  }
  // The cast gives null when another kind of root is running. That null is passed on, and
  // PacketAccepted turns it away in the handlers.
  auto* root = dynamic_cast<CDoriZemra*>(DoriQuestRoot::Find());
  if (slot < 0 || slot >= 4) return;
  CGameNetPlayer::Info* info = CGameNetWork::GetPlayerInfo(slot);
  CCharDori* hero = info != nullptr ? info->hero : nullptr;
  // The local user's hero is the root's own hero; its record holds none.
  if (hero == nullptr && slot == session->LocalSlot() && root != nullptr) hero = root->State().ownHero;
  if (hero == nullptr) {
    Refuse("CCharDori is missing");
    return;
  }
  // The scene is stored before the type is looked at, so a packet with an unhandled type still
  // moves the hero's scene.
  hero->sceneId = packet[kGamePacketScene];
  // The byte is read as signed: 200 becomes -56 and fails the lower bound.
  const int type = static_cast<int8_t>(packet[kGamePacketType]);
  if (type < 1 || type > 49) return;
  const int sender = hero->playerIndex;
  if (sender < 0 || sender > 3) {
    ruk::LogLine(ruk::kNotice, "(sfPacketProc) a hero numbered %d is no player; dropped\n", sender);
    return;
  }
  VersusBattleHandler handler = HandlerOf(type);
  if (handler == nullptr) return;
  handler(std::span<const uint8_t>(packet, kGamePacketBytes), sender, hero, root);
}

void InstallVersusPacketProc() { CGameSocketProtocolTable::SetPacketProcessor(&PacketProcEntry); }
