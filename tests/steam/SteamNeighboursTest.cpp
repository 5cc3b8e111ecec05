// The achievement writer, the ghost storage object and the network module as the shell drives them.
#include <gtest/gtest.h>

#include <vector>

#include "net/SteamNet.h"
#include "runtime/util/GhostRecord.h"
#include "steam/AchievementStore.h"
#include "steam/CSteamAchieveWrite.h"
#include "steam/LiveStrageData.h"

namespace {

class FakeStore final : public AchievementStore {
 public:
  bool IsLoggedOn() override { return loggedOn; }
  void RequestCurrentStats() override { ++statRequests; }
  bool SetAchievement(int id) override {
    if (refuse) return false;
    unlocked.push_back(id);
    return true;
  }
  void StoreStats() override { ++stores; }

  bool loggedOn = true;
  bool refuse = false;
  int statRequests = 0;
  int stores = 0;
  std::vector<int> unlocked;
};

TEST(CSteamAchieveWrite, UnlocksWaitForTheFlush) {
  EXPECT_EQ(UnlockAchievement(16), 1);  // no writer yet
  FakeStore store;
  {
    CSteamAchieveWrite writer(&store);
    EXPECT_EQ(store.statRequests, 1);
    EXPECT_EQ(CSteamAchieveWrite::Instance(), &writer);
    writer.Flush();
    EXPECT_EQ(store.stores, 0);  // nothing queued: nothing stored
    EXPECT_EQ(UnlockAchievement(16), 0);
    EXPECT_EQ(UnlockAchievement(16), 0);
    store.refuse = true;
    writer.Flush();
    EXPECT_EQ(writer.QueuedCount(), 1);  // refused unlocks stay queued
    store.refuse = false;
    writer.Flush();
    EXPECT_EQ(store.unlocked, std::vector<int>{16});
    EXPECT_EQ(store.stores, 1);
    EXPECT_EQ(writer.QueuedCount(), 0);
  }
  EXPECT_EQ(CSteamAchieveWrite::Instance(), nullptr);
  store.loggedOn = false;
  CSteamAchieveWrite offline(&store);
  EXPECT_EQ(store.statRequests, 1);
}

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
  net.Initialize();
  net.Poll();
  EXPECT_FALSE(net.IsStopped());
  net.Finalize();
  for (int i = 0; i < 10 && !net.IsStopped(); ++i) net.Poll();
  EXPECT_TRUE(net.IsStopped());
}

}  // namespace
