// The ghost storage object and the network module as the shell drives them.
#include <gtest/gtest.h>

#include <vector>

#include "net/SteamNet.h"
#include "runtime/util/GhostRecord.h"
#include "steam/LiveStrageData.h"

namespace {

TEST(LiveStrageData, TakesOverTheGhostResetAndTheOwnerName) {
  EXPECT_EQ(GhostOwnerName(), nullptr);
  {
    LiveStrageData storage;
    EXPECT_EQ(LiveStrageData::Instance(), &storage);
    EXPECT_STREQ(storage.ShownPlayerName(), "");
    EXPECT_STREQ(GhostOwnerName(), "");
    storage.SetSource("Ann", 5, 1000);
    EXPECT_STREQ(GhostOwnerName(), "Ann");
    storage.Update();
    GhostRecord record{1, 2};
    ResetGhostRecord(&record);
    EXPECT_EQ(record.first, 0);
  }
  EXPECT_EQ(LiveStrageData::Instance(), nullptr);
  EXPECT_EQ(GhostOwnerName(), nullptr);
  GhostRecord record{1, 2};
  ResetGhostRecord(&record);  // no storage: only the record
  EXPECT_EQ(record.first, 0);
}

TEST(SteamNet, StopsOnceFinalised) {
  SteamNet& net = SteamNet::Instance();
  EXPECT_STREQ(net.Name(), "SteamNet");
  EXPECT_TRUE(net.IsStopped());
  // A module runs through its phases once: after a game in this process has
  // finalised it, starting it again leads straight back to idle.
  const bool firstRun = !net.FinalizeRequested();
  net.Initialize();
  net.Poll();
  if (firstRun) {
    EXPECT_FALSE(net.IsStopped());
  }
  net.Finalize();
  for (int i = 0; i < 10 && !net.IsStopped(); ++i) net.Poll();
  EXPECT_TRUE(net.IsStopped());
}

}  // namespace
