// The senders of channel 0: refusal, goodbye, heartbeat and expel report.
#pragma once

#include <cstdint>

#include "net/SteamNetUtil.h"

// JOIN_NG to the target, reliable.
bool SteamNetSendJoinNG(CSteamID lobby, CSteamID target, int reason);
// LEAVE to every member of Steam's list of the lobby but the local user;
// true when every send succeeded (and when there was nobody).
bool SteamNetSendLeave(CSteamID lobby);
// HEARTBEAT, unreliable without delay; the user data follow when given (at least one byte).
bool SteamNetSendHeartBeat(CSteamID lobby, CSteamID target, uint64_t sendTime, uint64_t echoTime, int32_t sample,
                           const void* userData, uint32_t userSize);
// EXPEL to the receiver, naming the expelled member, reliable.
bool SteamNetSendExpel(CSteamID receiver, CSteamID lobby, CSteamID expelled);
