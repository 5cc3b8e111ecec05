// The game socket: channel registration and the game and system sends of a versus session.
#include "net/CGameSocket.h"

#include "net/CGameNetWork.h"
#include "net/SteamNet.h"
#include "net/SteamNetMulticast.h"
#include "net/SteamNetPlayer.h"

namespace {
// Sends a session's packets over three P2P channels: fast and reliable for game data, addressed by
// slot, and a system channel addressed by Steam ID or multicast to the lobby. Initialize registers
// the channels with the network module, and SetLobby has to supply the lobby before a multicast
// can go out. Game sends find their receiver through the current session, while the static
// multicast goes through the latest socket constructed.
CGameSocket* g_socket = nullptr;
}  // namespace

CGameSocket::CGameSocket() : fast_(&table_), reliable_(&table_) {
  SetName("CGameSocket");
  SetLevel(SteamNetLogLevel());
  LogLine(ruk::kTrace, "ctor()\n");
  g_socket = this;
}

CGameSocket::~CGameSocket() {
  // A newer socket may have taken the pointer, and it must stay reachable when an older one is
  // destroyed.
  if (g_socket == this) g_socket = nullptr;
}

CGameSocket* CGameSocket::Instance() { return g_socket; }

void CGameSocket::Initialize() {
  LogLine(ruk::kTrace, "Initialize()\n");
  SteamNet& net = SteamNet::Instance();
  net.SetP2PChannel(kFastChannel, &fast_);
  net.SetP2PChannel(kReliableChannel, &reliable_);
  net.SetP2PChannel(kSysChannel, &sys_);
}

// The channels stay registered until they are destroyed, which unregisters them.
void CGameSocket::Finalize() { LogLine(ruk::kTrace, "Finalize()\n"); }

bool CGameSocket::SendGameData(int slot, const void* data, uint32_t size) {
  return SendGame(slot, data, size, kReliableChannel, compat::steam::k_EP2PSendReliable);
}

bool CGameSocket::SendGameDataFast(int slot, const void* data, uint32_t size) {
  return SendGame(slot, data, size, kFastChannel, compat::steam::k_EP2PSendUnreliableNoDelay);
}

// A slot resolves to its record, then to the member's Steam ID; a slot without a member sends
// nothing and returns false.
bool CGameSocket::SendGame(int slot, const void* data, uint32_t size, int channel, EP2PSend type) {
  CGameNetWork* session = CGameNetWork::Instance();
  if (session == nullptr) return false;
  if (slot == kAllSlots) {
    bool all = true;
    for (int each = 0; each < kPlayerSlots; ++each) {
      // A failed send does not stop the rest, but makes the result false. Free slots are skipped
      // without counting as failures, so with no slot assigned the result is true. This machine's
      // own slot is not left out.
      if (session->IsSlotAssigned(each) && !SendGame(each, data, size, channel, type)) all = false;
    }
    return all;
  }
  CGameNetPlayer* record = session->Record(slot);
  SteamNetPlayer* member = record != nullptr ? record->Owner() : nullptr;
  if (member == nullptr) return false;
  return SteamNetSendPacket(member->MemberID(), data, size, type, channel);
}

bool CGameSocket::SendSysData(CSteamID to, const void* data, uint32_t size, bool unreliable) {
  if (!to.IsValid()) return false;
  return SteamNetSendPacket(to, data, size,
                            unreliable ? compat::steam::k_EP2PSendUnreliable : compat::steam::k_EP2PSendReliable,
                            kSysChannel);
}

// Being static, it has to check for both a socket and its lobby; the session's destructor takes
// the lobby away before the socket goes.
bool CGameSocket::MulticastSysData(bool includeSelf, const void* data, uint32_t size, bool unreliable) {
  if (g_socket == nullptr) {
    ruk::LogLine(ruk::kWarning, "CGameSocket::MulticastSysData() socket not found\n");
    return false;
  }
  if (g_socket->lobby_ == nullptr) {
    ruk::LogLine(ruk::kWarning, "CGameSocket::MulticastSysData() lobby not found\n");
    return false;
  }
  return SteamNetMulticast(g_socket->lobby_, includeSelf, data, size, kSysChannel,
                           unreliable ? compat::steam::k_EP2PSendUnreliable : compat::steam::k_EP2PSendReliable);
}
