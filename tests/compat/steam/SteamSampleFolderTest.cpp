// The sample stand-in folder mkres writes: account 1 sees seven friends on every filled board, the best of them with a shared ghost run.
#include <gtest/gtest.h>

#include "SteamFixture.h"
#include "compat/steam/LeaderboardCatalog.h"
#include "tests/support/HeadlessGame.h"
#include "tools/sample/SampleTree.h"

// Its own namespace keeps the using-directive below out of the other test files.
namespace steam_sample_folder_test {
namespace {

using namespace compat::steam;
using steamtest::Await;
using steamtest::SteamFixture;

class SteamSampleFolder : public SteamFixture {
 protected:
  void SetUp() override {
    SteamFixture::SetUp();
    // A copy in the test's own folder: the game writes into it.
    hgtools::SampleTree tree;
    hgtools::BuildSampleSteam(tree);
    ASSERT_TRUE(tree.WriteTo(root_));
    options_.storageRoot = (root_ / hgtools::kSampleSteamFolder).string();
    options_.accountId = 1;
  }
};

TEST_F(SteamSampleFolder, AccountOneSeesSevenFriendsAndTheBestOnesGhost) {
  ASSERT_TRUE(Start());
  EXPECT_STREQ(SteamFriends()->GetPersonaName(), "Aoi");
  ASSERT_EQ(SteamFriends()->GetFriendCount(k_EFriendFlagImmediate), 7);
  EXPECT_STREQ(SteamFriends()->GetFriendPersonaName(SteamFriends()->GetFriendByIndex(0, k_EFriendFlagImmediate)),
               "Ben");

  int filled = 0;
  for (const auto& definition : BuiltInLeaderboards()) {
    const auto found = Await<LeaderboardFindResult_t>(SteamUserStats()->FindLeaderboard(definition.name.c_str()));
    const SteamLeaderboard_t board = found.result.m_hSteamLeaderboard;
    const int count = SteamUserStats()->GetLeaderboardEntryCount(board);
    if (count == 0) {
      continue;
    }
    SCOPED_TRACE(definition.name);
    ++filled;
    EXPECT_EQ(count, 25);
    const auto rows = Await<LeaderboardScoresDownloaded_t>(
        SteamUserStats()->DownloadLeaderboardEntries(board, k_ELeaderboardDataRequestFriends, 0, 100));
    ASSERT_EQ(rows.result.m_cEntryCount, 7);
    int previousRank = 0;
    for (int i = 0; i < 7; ++i) {
      LeaderboardEntry_t entry{};
      ASSERT_TRUE(SteamUserStats()->GetDownloadedLeaderboardEntry(rows.result.m_hSteamLeaderboardEntries, i, &entry,
                                                                  nullptr, 0));
      EXPECT_GT(entry.m_nGlobalRank, previousRank);
      previousRank = entry.m_nGlobalRank;
      EXPECT_STRNE(SteamFriends()->GetFriendPersonaName(entry.m_steamIDUser), "");
      const bool ghostRow = definition.name == "ClearTimeRank_00" && i == 0;
      EXPECT_EQ(entry.m_hUGC != k_UGCHandleInvalid, ghostRow);
      if (ghostRow) {
        const auto ghost = Await<RemoteStorageDownloadUGCResult_t>(SteamRemoteStorage()->UGCDownload(entry.m_hUGC, 0));
        EXPECT_EQ(ghost.result.m_eResult, k_EResultOK);
        EXPECT_EQ(ghost.result.m_nSizeInBytes, 8192);
        EXPECT_EQ(ghost.result.m_ulSteamIDOwner, entry.m_steamIDUser.ConvertToUint64());
        std::vector<unsigned char> bytes(8192);
        ASSERT_EQ(SteamRemoteStorage()->UGCRead(entry.m_hUGC, bytes.data(), 8192, 0, k_EUGCRead_Close), 8192);
        EXPECT_EQ(bytes[2] & 1, 1);  // slot 0 holds a run
      }
    }
    // Account 1 has no row of its own yet.
    EXPECT_EQ(Await<LeaderboardScoresDownloaded_t>(SteamUserStats()->DownloadLeaderboardEntries(
                                                       board, k_ELeaderboardDataRequestGlobalAroundUser, -10, 10))
                  .result.m_cEntryCount,
              0);
  }
  EXPECT_EQ(filled, 8 + 8 + 4 + 1);
  EXPECT_TRUE(log_.empty());
}

// The running game, started on a copy of the sample folder, meets the
// friends and boards through the stand-in it started.
TEST(SteamSampleFolderGame, TheRunningGameStartsOnACopyOfTheSampleFolder) {
  hgtest::HeadlessOptions options;
  options.pixels = false;
  options.sampleSteamData = true;
  options.steam.accountId = 1;
  hgtest::HeadlessGame game(options);
  ASSERT_TRUE(game.Start());
  game.Frames(5);
  EXPECT_TRUE(std::filesystem::exists(game.StorageRoot() / "leaderboards" / "ClearTimeRank_00"));
  ASSERT_NE(SteamFriends(), nullptr);
  EXPECT_EQ(SteamFriends()->GetFriendCount(k_EFriendFlagImmediate), 7);
  EXPECT_STREQ(SteamFriends()->GetPersonaName(), "Aoi");
  const auto found = Await<LeaderboardFindResult_t>(SteamUserStats()->FindLeaderboard("MULTI_VICTORY"));
  EXPECT_EQ(SteamUserStats()->GetLeaderboardEntryCount(found.result.m_hSteamLeaderboard), 25);
}

}  // namespace
}  // namespace steam_sample_folder_test
