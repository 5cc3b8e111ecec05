// SteamNetMulticast: one packet to every member of a lobby's Steam member list.
#pragma once

#include <cstdint>

#include "net/SteamNetUtil.h"

class SteamNetLobby;

// Walks the lobby's member list (its member count and members by index): the
// local user is skipped unless includeSelf; a member ID of 0 makes the result
// false and gets nothing; a refused send makes it false and the walk goes on.
// A null lobby gives false. True only when every send happened.
bool SteamNetMulticast(const SteamNetLobby* lobby, bool includeSelf, const void* data, uint32_t size, int channel,
                       EP2PSend sendType);
