// The versus game packet sends: the lobby and scene stamp, then the game channels of the socket.
#include "net/VersusSend.h"

#include <cstring>
#include <utility>

#include "net/CGameNetWork.h"
#include "net/CGameSocket.h"
#include "net/versus/VersusPacketChecks.h"
#include "runtime/scene/CSeqManagerMeta.h"
#include "runtime/scene/SceneRequests.h"
#include "runtime/services/VersusLink.h"
#include "world/chars/CCharDori.h"

namespace {

void Stamp(uint8_t* packet, const CGameNetWork& session) {
  const uint64_t lobby = session.CurrentLobbyID().ConvertToUint64();
  for (int i = 0; i < 8; ++i) packet[i] = static_cast<uint8_t>(lobby >> (8 * i));
  packet[8] = static_cast<uint8_t>(versus::LayerTwoSceneId() & 0xFF);
}

void SendStamped(const uint8_t* packet, int slot, bool reliable) {
  CGameNetWork* session = CGameNetWork::Instance();
  if (packet == nullptr || session == nullptr) return;
  if (slot != CGameSocket::kAllSlots && (slot < 0 || slot > 3)) return;
  uint8_t stamped[kGamePacketBytes];
  std::memcpy(stamped, packet, sizeof stamped);
  Stamp(stamped, *session);
  // A failed send is lost; the protocol repeats what matters.
  if (reliable) {
    CGameSocket::SendGameData(slot, stamped, sizeof stamped);
  } else {
    CGameSocket::SendGameDataFast(slot, stamped, sizeof stamped);
  }
}

}  // namespace

void AdhocSendAllFast(const uint8_t* packet) { SendStamped(packet, CGameSocket::kAllSlots, false); }
void AdhocSendToFast(const uint8_t* packet, int slot) { SendStamped(packet, slot, false); }
void AdhocSendAll(const uint8_t* packet) { SendStamped(packet, CGameSocket::kAllSlots, true); }
void AdhocSendTo(const uint8_t* packet, int slot) { SendStamped(packet, slot, true); }

int GetMyNetDori() {
  CGameNetWork* session = CGameNetWork::Instance();
  CGameNetPlayer* mine = session != nullptr ? session->GetMyPlayerInfo() : nullptr;
  if (mine == nullptr) return 0;
  const CCharDori* hero = mine->PlayerInfo().hero;
  // The local user's hero lives in the hero mode's root, so its record usually
  // holds none: its player number is then its slot, as every hero's is.
  if (hero == nullptr) {
    const int slot = session->LocalSlot();
    return slot >= 0 && slot <= 3 ? slot : 0;
  }
  if (hero->playerIndex < 0 || hero->playerIndex > 3) return 0;
  return hero->playerIndex;
}

void InstallVersusLink() {
  VersusLink link;
  link.send = [](const uint8_t* packet, int slot, bool reliable) { SendStamped(packet, slot, reliable); };
  link.myPlayerNumber = [] { return GetMyNetDori(); };
  SetVersusLink(std::move(link));
}
