// The slot record's heartbeat data on receipt: the sender's state and handicap, checked and clamped.
#include <gtest/gtest.h>

#include <vector>

#include "net/CGameNetPlayer.h"

namespace {

TEST(GameNetPlayer, HeartBeatDataIsCheckedAndClamped) {
  struct Case {
    std::vector<uint8_t> data;
    int32_t semantics;
    int32_t handicap;
  };
  // Each record starts with semantics 3 and handicap 5.
  const Case cases[] = {
      {{6, 4}, 6, 4},
      {{5, 0}, 5, 1},
      {{5, 15}, 5, 10},
      {{5, 0xFF}, 5, 1},  // -1
      {{9, 7}, 3, 5},     // outside 0..8: nothing changes
      {{0xFF, 7}, 3, 5},
      {{8, 10}, 8, 10},
      {{0, 1}, 0, 1},
      {{6}, 3, 5},  // too short
      {{}, 3, 5},
      {{7, 2, 99}, 7, 2},  // longer data: the first two bytes count
  };
  for (const Case& c : cases) {
    CGameNetPlayer record;
    record.SetSemantics(3);
    record.SetHandicap(5);
    record.OnRecvHeartBeat(c.data.empty() ? nullptr : c.data.data(), static_cast<uint32_t>(c.data.size()));
    EXPECT_EQ(record.Semantics(), c.semantics) << c.data.size();
    EXPECT_EQ(record.Handicap(), c.handicap) << c.data.size();
  }
}

TEST(GameNetPlayer, LostSemanticsFailsTheMemberCheck) {
  CGameNetPlayer record;
  EXPECT_EQ(record.OnCheck(), 0);
  record.SetSemantics(CGameNetPlayer::kLost);
  EXPECT_EQ(record.OnCheck(), 2);
  EXPECT_EQ(record.OnStarted(), 3);
  EXPECT_EQ(record.Semantics(), CGameNetPlayer::kStarted);
}

}  // namespace
