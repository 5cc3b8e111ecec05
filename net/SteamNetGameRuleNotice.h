// SteamNetGameRuleNotice: the ten-byte rule record of one versus match (stage, time, switches, start points).
#pragma once

#include <cstdint>

struct SteamNetGameRuleNotice {
  uint8_t fixed = 0;    // the owner has confirmed the rule
  uint8_t hametsu = 1;  // bit 0 of the flags byte on the wire
  uint8_t soldOut = 0;  // bit 2
  uint8_t pk = 0;       // bit 1
  int8_t map = 0;       // versus stage 0..9
  int8_t time = 0;      // 0 or 1, shown as 15 and 30
  int8_t startPositions[4] = {0, 1, 2, 3};  // the start point of the player in AUID slot 0..3
};
static_assert(sizeof(SteamNetGameRuleNotice) == 10);
