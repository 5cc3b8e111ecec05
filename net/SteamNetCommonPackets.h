// The packets of channel 0, the lobby membership channel: their ids and sizes.
#pragma once

#include <cstdint>

enum SteamNetCommonPacket : int {
  STEAMNET_COMMON_JOIN_OK = 1,
  STEAMNET_COMMON_JOIN_NG = 2,
  STEAMNET_COMMON_LEAVE = 3,
  STEAMNET_COMMON_HEARTBEAT = 4,
  STEAMNET_COMMON_EXPEL = 5,
};
// Ids 0 to 5 have a place in the receive table.
inline constexpr int kSteamNetCommonPacketSlots = 6;

inline constexpr int kSteamNetCommonChannel = 0;

// [id] [lobby 8]
inline constexpr uint32_t kJoinOkBytes = 9;
// [id] [lobby 8] [reason, signed 8-bit]
inline constexpr uint32_t kJoinNgBytes = 10;
// [id] [lobby 8]
inline constexpr uint32_t kLeaveBytes = 9;
// [id] [lobby 8] [send time 8] [echo time 8] [sample, signed 32-bit], then user data
inline constexpr uint32_t kHeartBeatBytes = 29;
// [id] [lobby 8] [expelled member 8]
inline constexpr uint32_t kExpelBytes = 17;

// Refusal reasons of JOIN_NG that the lobby itself gives.
inline constexpr int kJoinRefusedNoMatching = 1;
inline constexpr int kJoinRefusedDisabled = 2;
