// The versus rule record: defaults, reading an unfixed rule, the start-point orders and the received fields' clamps.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>

#include "net/SteamNetGameRule.h"

namespace {

using Order = std::array<int, 4>;

Order Positions(uint8_t seed) {
  // The orders come as int8_t, which a failed check would print as characters, so they are copied
  // into an array of int.
  int8_t out[4] = {};
  SteamNetGameRule::SetStartPositions(seed, out);
  return {out[0], out[1], out[2], out[3]};
}

// Seeds past 23 wrap around modulo 24: 200 = 8 * 24 + 8 gives order 8, {1, 2, 0, 3}, and 255 = 10
// * 24 + 15 gives order 15, {2, 1, 3, 0}.
TEST(GameRule, SeedsPickTheOrdersInLexicographicOrder) {
  struct Case {
    uint8_t seed;
    Order order;
  };
  const Case cases[] = {
      {0, {0, 1, 2, 3}}, {1, {0, 1, 3, 2}}, {6, {1, 0, 2, 3}},   {23, {3, 2, 1, 0}},
      {24, {0, 1, 2, 3}}, {200, {1, 2, 0, 3}}, {255, {2, 1, 3, 0}},
  };
  for (const Case& c : cases) EXPECT_EQ(Positions(c.seed), c.order) << "seed " << int(c.seed);
}

TEST(GameRule, EveryOrderIsAPermutation) {
  for (int seed = 0; seed < SteamNetGameRule::kOrderCount; ++seed) {
    Order order = Positions(static_cast<uint8_t>(seed));
    std::sort(order.begin(), order.end());
    // Sorted, a valid order is 0 to 3, so a repeated or out-of-range position shows.
    EXPECT_EQ(order, (Order{0, 1, 2, 3})) << "seed " << seed;
  }
}

// The rule is one static record, so the test resets it at the start and again at the end.
TEST(GameRule, UnfixedRuleReadsAsTheDefaults) {
  SteamNetGameRule::Reset();
  SteamNetGameRuleNotice& current = SteamNetGameRule::Current();
  current.map = 7;
  current.pk = 1;
  SteamNetGameRuleNotice read;
  read.map = 3;
  SteamNetGameRule::Get(&read);
  // Get overwrites the caller's 3 with the default and does not leave it untouched.
  EXPECT_EQ(read.map, 0);
  EXPECT_EQ(read.pk, 0);
  EXPECT_EQ(read.hametsu, 1);

  // Setting fixed alone brings out the map and pk stored earlier.
  current.fixed = 1;
  SteamNetGameRule::Get(&read);
  EXPECT_EQ(read.map, 7);
  EXPECT_EQ(read.pk, 1);
  EXPECT_EQ(read.fixed, 1);

  SteamNetGameRule::Reset();
  SteamNetGameRule::Get(&read);
  EXPECT_EQ(read.map, 0);
  EXPECT_EQ(read.fixed, 0);
}

TEST(GameRule, WireFieldsAreClampedAndFlagsMapped) {
  struct Case {
    uint8_t time, map, flags;
    int8_t wantTime, wantMap;
    uint8_t hametsu, pk, soldOut;
  };
  // Bytes are read as signed before clamping: 0x80 is -128 and 0xFF is -1, so both become 0, while
  // 7 and 12 drop to the upper limits 1 and 9. Flag bits 0, 1 and 2 are hametsu, pk and soldOut.
  const Case cases[] = {
      {7, 12, 0x07, 1, 9, 1, 1, 1},
      {0x80, 0xFF, 0x00, 0, 0, 0, 0, 0},
      {1, 9, 0xF8, 1, 9, 0, 0, 0},  // the other bits mean nothing
      {0, 4, 0x02, 0, 4, 0, 1, 0},
      {0, 4, 0x04, 0, 4, 0, 0, 1},
  };
  for (const Case& c : cases) {
    SteamNetGameRuleNotice rule;
    SteamNetGameRule::ApplyWireFields(rule, c.time, c.map, c.flags);
    EXPECT_EQ(rule.time, c.wantTime);
    EXPECT_EQ(rule.map, c.wantMap);
    EXPECT_EQ(rule.hametsu, c.hametsu);
    EXPECT_EQ(rule.pk, c.pk);
    EXPECT_EQ(rule.soldOut, c.soldOut);
    // Packing the flags again gives the three known bits and loses the others.
    EXPECT_EQ(SteamNetGameRule::FlagsOf(rule), c.flags & 0x07);
  }
}

TEST(GameRule, DescriptionShowsTimeAsMinutesAndTheSetSwitches) {
  SteamNetGameRuleNotice rule;
  rule.map = 3;
  rule.time = 1;
  rule.pk = 1;
  rule.fixed = 1;
  SteamNetGameRule::SetStartPositions(23, rule.startPositions);
  char text[96];
  SteamNetGameRule::Describe(rule, text, sizeof text);
  // Seed 23 is the last order, 3210, and time 1 reads as 30 minutes; time 0 below reads as 15.
  EXPECT_EQ(std::string(text), "map=3 pos=3210 time=30 [Hametsu] [PK] [Fixed]");
  rule = SteamNetGameRuleNotice{};
  // Hametsu is on by default and has to be cleared for its tag to disappear.
  rule.hametsu = 0;
  rule.soldOut = 1;
  SteamNetGameRule::Describe(rule, text, sizeof text);
  EXPECT_EQ(std::string(text), "map=0 pos=0123 time=15 [SoldOut]");
}

}  // namespace
