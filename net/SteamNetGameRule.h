// SteamNetGameRule: the process-wide versus rule, its defaults, the start-point orders and the rule's wire fields.
#pragma once

#include <cstddef>
#include <cstdint>

#include "net/SteamNetGameRuleNotice.h"

// The rule record with its defaults; callers pass it to Set and receive it from Get.
class SteamNetGameRule : public SteamNetGameRuleNotice {
 public:
  static constexpr int kOrderCount = 24;
  static constexpr int kMaxMap = 9;
  static constexpr int kMaxTime = 1;
  static constexpr uint8_t kFlagHametsu = 0x01;
  static constexpr uint8_t kFlagPk = 0x02;
  static constexpr uint8_t kFlagSoldOut = 0x04;

  SteamNetGameRule() = default;
  virtual ~SteamNetGameRule() = default;

  // The rule of the online session: zero until the first reset or a packet writes it.
  static SteamNetGameRuleNotice& Current();

  // Back to the defaults, no longer fixed.
  static void Reset();
  // The defaults while the current rule is not fixed, else a copy of it.
  static void Get(SteamNetGameRuleNotice* out);
  // Marks the record fixed and sends the current rule, with a start-point seed,
  // to every member of the lobby (this machine included). The rule fixes here
  // only when that packet comes back from the owner.
  static void Set(SteamNetGameRuleNotice* rule);

  // Start points of order seed mod 24 (the orders of 0..3 in lexicographic order).
  static void SetStartPositions(uint8_t seed, int8_t out[4]);

  // The flags byte of a rule and the reverse; bits other than the three are ignored.
  static uint8_t FlagsOf(const SteamNetGameRuleNotice& rule);
  // Time, map and switches from wire bytes, clamped as a received rule is.
  static void ApplyWireFields(SteamNetGameRuleNotice& rule, uint8_t time, uint8_t map, uint8_t flags);

  // "map=%d pos=%d%d%d%d time=%d" and the markers of the set switches.
  static void Describe(const SteamNetGameRuleNotice& rule, char* out, size_t size);
};
