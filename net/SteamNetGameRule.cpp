// The process-wide versus rule: reset, read, fix and send, and the table of start-point orders.
#include "net/SteamNetGameRule.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "foundation/Core.h"
#include "net/CGameSocket.h"
#include "net/SteamNetFixedRule.h"

namespace {

using StartOrder = std::array<int8_t, 4>;

// The 24 orders of the players 0..3, entry k the k-th in lexicographic order.
constexpr std::array<StartOrder, SteamNetGameRule::kOrderCount> MakeStartOrders() {
  std::array<StartOrder, SteamNetGameRule::kOrderCount> orders{};
  StartOrder order{0, 1, 2, 3};
  // Storing before permuting makes entry 0 the order 0 1 2 3 and entry 23 the order 3 2 1 0; the
  // last permutation only wraps round and is not stored.
  for (auto& entry : orders) {
    entry = order;
    std::next_permutation(order.begin(), order.end());
  }
  return orders;
}
constexpr auto kStartOrders = MakeStartOrders();
static_assert(kStartOrders[23] == StartOrder{3, 2, 1, 0});

// The byte is read as signed before clamping, so 12 with a limit of 9 gives 9, but 200 is read as
// -56 and gives 0.
int8_t Clamp(uint8_t wire, int high) { return static_cast<int8_t>(std::clamp<int>(static_cast<int8_t>(wire), 0, high)); }

SteamNetGameRuleNotice g_rule{0, 0, 0, 0, 0, 0, {0, 0, 0, 0}};

}  // namespace

SteamNetGameRuleNotice& SteamNetGameRule::Current() { return g_rule; }

void SteamNetGameRule::Reset() {
  ruk::LogLine(ruk::kInfo, "SteamNetGameRule::Reset()\n");
  g_rule = SteamNetGameRuleNotice{};
}

void SteamNetGameRule::Get(SteamNetGameRuleNotice* out) {
  if (out == nullptr) return;
  *out = SteamNetGameRuleNotice{};
  // A preview may already have written to g_rule, but the caller keeps the defaults until the rule
  // is fixed.
  if (!g_rule.fixed) return;
  *out = g_rule;
  char text[96];
  Describe(*out, text, sizeof text);
  ruk::LogLine(ruk::kInfo, "SteamNetGameRule::Get() %s\n", text);
}

void SteamNetGameRule::Set(SteamNetGameRuleNotice* rule) {
  if (rule == nullptr) return;
  rule->fixed = 1;
  char text[96];
  Describe(*rule, text, sizeof text);
  ruk::LogLine(ruk::kInfo, "SteamNetGameRule::Set() %s\n", text);
  SteamNetFixedRule packet;
  if (!packet.OnEncode()) return;
  CGameSocket::MulticastSysData(true, packet.Data(), packet.Size(), false);
}

void SteamNetGameRule::SetStartPositions(uint8_t seed, int8_t out[4]) {
  // Each machine gets the same order from the same seed: 30 % 24 = 6 picks 1 0 2 3. The preview
  // passes seed 0, which leaves the players in slot order.
  const StartOrder& order = kStartOrders[seed % kOrderCount];
  std::copy(order.begin(), order.end(), out);
}

uint8_t SteamNetGameRule::FlagsOf(const SteamNetGameRuleNotice& rule) {
  return static_cast<uint8_t>((rule.hametsu ? kFlagHametsu : 0) | (rule.pk ? kFlagPk : 0) |
                              (rule.soldOut ? kFlagSoldOut : 0));
}

// Leaves fixed and startPositions alone; the packet handlers set those themselves.
void SteamNetGameRule::ApplyWireFields(SteamNetGameRuleNotice& rule, uint8_t time, uint8_t map, uint8_t flags) {
  rule.time = Clamp(time, kMaxTime);
  rule.map = Clamp(map, kMaxMap);
  rule.hametsu = (flags & kFlagHametsu) != 0;
  rule.pk = (flags & kFlagPk) != 0;
  rule.soldOut = (flags & kFlagSoldOut) != 0;
}

// The longest text, with each number at its widest and all the markers, stays below the 96 bytes
// the callers here provide; snprintf would cut a longer one and still terminate it.
void SteamNetGameRule::Describe(const SteamNetGameRuleNotice& rule, char* out, size_t size) {
  std::snprintf(out, size, "map=%d pos=%d%d%d%d time=%d%s%s%s%s", rule.map, rule.startPositions[0],
                rule.startPositions[1], rule.startPositions[2], rule.startPositions[3], rule.time == 1 ? 30 : 15,
                rule.hametsu ? " [Hametsu]" : "", rule.soldOut ? " [SoldOut]" : "", rule.pk ? " [PK]" : "",
                rule.fixed ? " [Fixed]" : "");
}
