// The shared helpers of the session network: log threshold, clock and the guarded Steam calls.
#include "net/SteamNetUtil.h"

#include "compat/steam/SteamApi.h"
#include "foundation/Core.h"

namespace {
// Keeps the one log threshold of the network and puts a null check before each Steam call. The
// Steam interface is fetched anew on each call and not kept, so a service that starts or goes away
// later is noticed at the next call. The membership test builds on the count and index helpers:
// without matchmaking it walks 0 members and answers false.
int g_steamNetLogLevel = ruk::kTrace;
}  // namespace

int SteamNetLogLevel() { return g_steamNetLogLevel; }
// Objects copy the level in their constructor, so a change leaves existing ones alone.
void SetSteamNetLogLevel(int level) { g_steamNetLogLevel = level; }

uint32_t SteamNetNow() { return ruk::ElapsedMs(); }

bool SteamNetSendPacket(CSteamID target, const void* data, uint32_t size, EP2PSend sendType, int channel) {
  compat::steam::ISteamNetworking* networking = compat::steam::SteamNetworking();
  return networking != nullptr && networking->SendP2PPacket(target, data, size, sendType, channel);
}

int SteamNetLobbyMemberCount(CSteamID lobby) {
  compat::steam::ISteamMatchmaking* matchmaking = compat::steam::SteamMatchmaking();
  return matchmaking != nullptr ? matchmaking->GetNumLobbyMembers(lobby) : 0;
}

CSteamID SteamNetLobbyMemberAt(CSteamID lobby, int index) {
  compat::steam::ISteamMatchmaking* matchmaking = compat::steam::SteamMatchmaking();
  return matchmaking != nullptr ? matchmaking->GetLobbyMemberByIndex(lobby, index) : CSteamID();
}

bool SteamNetIsLobbyMember(CSteamID lobby, CSteamID user) {
  const int count = SteamNetLobbyMemberCount(lobby);
  for (int i = 0; i < count; ++i) {
    if (SteamNetLobbyMemberAt(lobby, i) == user) return true;
  }
  return false;
}

CSteamID SteamNetSteamUserId() {
  compat::steam::ISteamUser* user = compat::steam::SteamUser();
  return user != nullptr ? user->GetSteamID() : CSteamID();
}
