// Helpers every class of the session network shares: Steam ID halves for log lines, the class-wide log threshold, the clock of timed waits, and guarded Steam calls.
#pragma once

#include <cstdint>

#include "compat/steam/SteamNetworkTypes.h"

using compat::steam::CSteamID;
using compat::steam::EP2PSend;

// The halves of a Steam ID as log lines print them ("%08x-%08x", high half first).
inline uint32_t SteamIdHigh(CSteamID id) { return static_cast<uint32_t>(id.ConvertToUint64() >> 32); }
inline uint32_t SteamIdLow(CSteamID id) { return static_cast<uint32_t>(id.ConvertToUint64()); }

// The threshold every network object and hook object takes when it is made;
// Trace at start, so every line is written.
int SteamNetLogLevel();
void SetSteamNetLogLevel(int level);

// Milliseconds since the program started: the "now" of every timing of the network.
uint32_t SteamNetNow();
// A timed wait gives up only when strictly more than the limit has passed since its start.
inline bool SteamNetWaitExceeded(uint32_t start, uint32_t limitMs) { return SteamNetNow() - start > limitMs; }

// The stand-in's services may be absent (not started, shut down): each call
// below then fails the way Steam fails a call it cannot make.
bool SteamNetSendPacket(CSteamID target, const void* data, uint32_t size, EP2PSend sendType, int channel);
// Steam's member list of a lobby; 0 members and nil IDs without the service.
int SteamNetLobbyMemberCount(CSteamID lobby);
CSteamID SteamNetLobbyMemberAt(CSteamID lobby, int index);
// True when the user is in Steam's member list of the lobby.
bool SteamNetIsLobbyMember(CSteamID lobby, CSteamID user);
// Steam's own user ID (nil without the service).
CSteamID SteamNetSteamUserId();

// Little-endian fields of a packet the caller has checked to be long enough.
inline uint64_t SteamNetLoadU64(const void* data, uint32_t offset) {
  const unsigned char* bytes = static_cast<const unsigned char*>(data) + offset;
  uint64_t value = 0;
  for (int i = 7; i >= 0; --i) value = value << 8 | bytes[i];
  return value;
}
inline uint32_t SteamNetLoadU32(const void* data, uint32_t offset) {
  const unsigned char* bytes = static_cast<const unsigned char*>(data) + offset;
  return uint32_t{bytes[0]} | uint32_t{bytes[1]} << 8 | uint32_t{bytes[2]} << 16 | uint32_t{bytes[3]} << 24;
}
