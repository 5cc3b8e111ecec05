// Stats, achievements and cloud files: kept across restarts, refused when unknown, safe against torn and damaged files.
#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>

#include "SteamFixture.h"

// Its own namespace keeps the using-directive below out of the other test files.
namespace steam_storage_test {
namespace {

using namespace compat::steam;
using steamtest::SteamFixture;

class SteamStorage : public SteamFixture {
 protected:
  void SetUp() override {
    SteamFixture::SetUp();
    options_.schema.stats.push_back({"BestDistance", true});
  }

  static std::vector<char> ReadBack(const char* name, int32_t capacity = 64) {
    std::vector<char> buffer(static_cast<size_t>(capacity));
    buffer.resize(static_cast<size_t>(SteamRemoteStorage()->FileRead(name, buffer.data(), capacity)));
    return buffer;
  }

  static void Overwrite(const std::filesystem::path& path, std::string_view bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }

  static void Truncate(const std::filesystem::path& path, size_t keep) {
    std::filesystem::resize_file(path, keep);
  }

  // Files in `folder` whose names start with `prefix`.
  static size_t CountNamed(const std::filesystem::path& folder, std::string_view prefix) {
    size_t count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
      count += entry.path().filename().string().starts_with(prefix) ? 1 : 0;
    }
    return count;
  }
};

TEST_F(SteamStorage, StatsAndAchievementsSurviveARestart) {
  ASSERT_TRUE(Start());
  auto* stats = SteamUserStats();
  EXPECT_TRUE(stats->SetStat("GameTaste", 1));
  EXPECT_TRUE(stats->SetStat("ClearCount_05H", 12));
  EXPECT_TRUE(stats->SetStat("BestDistance", 2.5f));
  EXPECT_TRUE(stats->SetAchievement("ACHIEVEMENT_16"));
  ASSERT_TRUE(stats->StoreStats());
  EXPECT_TRUE(stats->SetStat("TotalPlayNum", 99));  // never stored

  Restart();
  stats = SteamUserStats();
  int32_t value = -1;
  EXPECT_TRUE(stats->GetStat("GameTaste", &value));
  EXPECT_EQ(value, 1);
  EXPECT_TRUE(stats->GetStat("ClearCount_05H", &value));
  EXPECT_EQ(value, 12);
  EXPECT_TRUE(stats->GetStat("TotalPlayNum", &value));
  EXPECT_EQ(value, 0);
  float distance = 0;
  EXPECT_TRUE(stats->GetStat("BestDistance", &distance));
  EXPECT_FLOAT_EQ(distance, 2.5f);
  bool achieved = false;
  EXPECT_TRUE(stats->GetAchievement("ACHIEVEMENT_16", &achieved));
  EXPECT_TRUE(achieved);
  EXPECT_TRUE(stats->GetAchievement("ACHIEVEMENT_15", &achieved));
  EXPECT_FALSE(achieved);
  EXPECT_TRUE(log_.empty());
}

TEST_F(SteamStorage, UnknownNamesAndWrongKindsAreRefused) {
  ASSERT_TRUE(Start());
  auto* stats = SteamUserStats();
  int32_t value = -1;
  float real = 0;
  bool achieved = false;
  EXPECT_FALSE(stats->GetStat("ClearCount_61", &value));
  EXPECT_EQ(value, -1);  // untouched, so a caller's starting value stands
  EXPECT_FALSE(stats->SetStat("NoSuchStat", 1));
  EXPECT_FALSE(stats->GetStat("GameTaste", &real));
  EXPECT_FALSE(stats->SetStat("BestDistance", 3));
  EXPECT_FALSE(stats->GetStat(nullptr, &value));
  EXPECT_FALSE(stats->SetAchievement("ACHIEVEMENT_35"));
  EXPECT_FALSE(stats->GetAchievement("ACHIEVEMENT_35", &achieved));

  SetFault("GetStat", Fault{FaultKind::Fail, 0});
  EXPECT_FALSE(stats->GetStat("GameTaste", &value));
}

TEST_F(SteamStorage, AchievementDisplayAttributesAndReset) {
  options_.schema.achievements = {{"ACHIEVEMENT_00", "First Steps", "Clear the first stage."}};
  ASSERT_TRUE(Start());
  auto* stats = SteamUserStats();
  EXPECT_STREQ(stats->GetAchievementDisplayAttribute("ACHIEVEMENT_00", "name"), "First Steps");
  EXPECT_STREQ(stats->GetAchievementDisplayAttribute("ACHIEVEMENT_00", "desc"), "Clear the first stage.");
  EXPECT_STREQ(stats->GetAchievementDisplayAttribute("ACHIEVEMENT_00", "colour"), "");
  EXPECT_STREQ(stats->GetAchievementDisplayAttribute("ACHIEVEMENT_99", "name"), "");
  EXPECT_EQ(stats->GetNumAchievements(), 1u);
  EXPECT_STREQ(stats->GetAchievementName(0), "ACHIEVEMENT_00");
  EXPECT_STREQ(stats->GetAchievementName(1), "");

  stats->SetAchievement("ACHIEVEMENT_00");
  stats->SetStat("GameTaste", 3);
  EXPECT_TRUE(stats->ResetAllStats(false));
  bool achieved = false;
  int32_t taste = -1;
  stats->GetAchievement("ACHIEVEMENT_00", &achieved);
  stats->GetStat("GameTaste", &taste);
  EXPECT_TRUE(achieved);
  EXPECT_EQ(taste, 0);
  EXPECT_TRUE(stats->ResetAllStats(true));
  stats->GetAchievement("ACHIEVEMENT_00", &achieved);
  EXPECT_FALSE(achieved);
}

// A damaged stats file is moved aside and the generation before it loaded;
// only when no generation reads do the stats start from zero.
TEST_F(SteamStorage, DamagedStatsFilesFallBackToTheirPreviousGeneration) {
  const auto path = AccountFolder() / "stats.bin";
  const std::function<void()> damages[] = {
      [&] { Truncate(path, std::filesystem::file_size(path) - 3); },
      [&] { Truncate(path, 5); },
      [&] { Overwrite(path, ""); },
      [&] { Overwrite(path, "this is not a stats file at all"); },
      [&] {  // one flipped byte inside the records
        std::fstream file(path, std::ios::binary | std::ios::in | std::ios::out);
        file.seekp(20);
        file.put('\x7F');
      },
  };
  for (size_t i = 0; i < std::size(damages); ++i) {
    SCOPED_TRACE(i);
    ASSERT_TRUE(Start());
    SteamUserStats()->SetStat("GameTaste", 1);
    ASSERT_TRUE(SteamUserStats()->StoreStats());
    SteamUserStats()->SetStat("GameTaste", 2);
    ASSERT_TRUE(SteamUserStats()->StoreStats());
    SteamAPI_Shutdown();
    damages[i]();
    log_.clear();
    ASSERT_TRUE(Start());
    EXPECT_EQ(log_.size(), 1u);
    int32_t taste = -1;
    EXPECT_TRUE(SteamUserStats()->GetStat("GameTaste", &taste));
    EXPECT_EQ(taste, 1) << "the generation before the damaged one";
    SteamAPI_Shutdown();

    // The previous generation damaged too: nothing reads, the stats start from zero.
    Overwrite(AccountFolder() / ".stats.bin.prev", "garbage");
    log_.clear();
    ASSERT_TRUE(Start());
    EXPECT_EQ(log_.size(), 1u);
    EXPECT_TRUE(SteamUserStats()->GetStat("GameTaste", &taste));
    EXPECT_EQ(taste, 0);
    SteamAPI_Shutdown();
    // Both damaged files are kept aside, never deleted.
    EXPECT_EQ(CountNamed(AccountFolder(), ".stats.bin.damaged-"), 1u);
    EXPECT_EQ(CountNamed(AccountFolder(), ".stats.bin.prev.damaged-"), 1u);
    std::filesystem::remove_all(AccountFolder());
  }
}

TEST_F(SteamStorage, CloudFilesSurviveARestart) {
  ASSERT_TRUE(Start());
  auto* remote = SteamRemoteStorage();
  const std::string save(18128, 's');
  EXPECT_FALSE(remote->FileExists("QDVSAVEDATA"));
  ASSERT_TRUE(remote->FileWrite("QDVSAVEDATA", save.data(), static_cast<int32_t>(save.size())));
  ASSERT_TRUE(remote->FileWrite("ghost0", "ghost", 5));

  Restart();
  remote = SteamRemoteStorage();
  EXPECT_TRUE(remote->FileExists("QDVSAVEDATA"));
  EXPECT_TRUE(remote->FileExists("qdvsavedata"));  // names match regardless of letter case
  EXPECT_EQ(remote->GetFileSize("QDVSAVEDATA"), 18128);
  std::string back(20000, '\0');
  EXPECT_EQ(remote->FileRead("QDVSAVEDATA", back.data(), static_cast<int32_t>(back.size())), 18128);
  EXPECT_EQ(back.substr(0, 18128), save);
  EXPECT_EQ(ReadBack("ghost0", 3), (std::vector<char>{'g', 'h', 'o'}));  // at most what was asked

  EXPECT_TRUE(remote->FileDelete("GHOST0"));
  EXPECT_FALSE(remote->FileDelete("ghost0"));
  EXPECT_FALSE(remote->FileExists("ghost0"));
  EXPECT_EQ(ReadBack("ghost0").size(), 0u);
  EXPECT_TRUE(log_.empty());
}

TEST_F(SteamStorage, BadNamesAndSizesAreRefused) {
  ASSERT_TRUE(Start());
  auto* remote = SteamRemoteStorage();
  for (const char* name : {"", "../escape", "a/b", "a\\b", ".hidden", "..", "tab\tname"}) {
    EXPECT_FALSE(remote->FileWrite(name, "x", 1)) << name;
    EXPECT_FALSE(remote->FileExists(name)) << name;
  }
  EXPECT_FALSE(remote->FileWrite(std::string(256, 'n').c_str(), "x", 1));
  EXPECT_FALSE(remote->FileWrite(nullptr, "x", 1));
  EXPECT_FALSE(remote->FileWrite("ok", "x", -1));
  EXPECT_FALSE(remote->FileWrite("ok", nullptr, 4));
  EXPECT_TRUE(remote->FileWrite("empty", nullptr, 0));
  EXPECT_TRUE(remote->FileExists("empty"));
  char byte = 0;
  EXPECT_EQ(remote->FileRead("empty", &byte, 1), 0);
  EXPECT_EQ(remote->FileRead("empty", nullptr, 1), 0);
  EXPECT_TRUE(std::filesystem::is_empty(root_ / "7" / "remote") == false);
  EXPECT_FALSE(std::filesystem::exists(root_ / "escape"));
}

TEST_F(SteamStorage, QuotaCountsTheFiles) {
  options_.quotaBytes = 100000;
  ASSERT_TRUE(Start());
  auto* remote = SteamRemoteStorage();
  int32_t total = -1;
  int32_t available = -1;
  ASSERT_TRUE(remote->GetQuota(&total, &available));
  EXPECT_EQ(total, 100000);
  EXPECT_EQ(available, 100000);
  const std::string block(60000, 'b');
  ASSERT_TRUE(remote->FileWrite("one", block.data(), 60000));
  remote->GetQuota(&total, &available);
  EXPECT_EQ(available, 40000);
  EXPECT_FALSE(remote->FileWrite("two", block.data(), 60000));
  EXPECT_TRUE(remote->FileWrite("one", block.data(), 50000));  // a rewrite counts only its growth
  remote->GetQuota(&total, &available);
  EXPECT_EQ(available, 50000);

  SetFault("GetQuota", Fault{FaultKind::Fail, 0});
  EXPECT_FALSE(remote->GetQuota(&total, &available));
  EXPECT_EQ(total, 0);
  EXPECT_EQ(available, 0);
}

TEST_F(SteamStorage, ATornWriteKeepsTheOldFile) {
  ASSERT_TRUE(Start());
  auto* remote = SteamRemoteStorage();
  ASSERT_TRUE(remote->FileWrite("QDVSAVEDATA", "old save", 8));
  SetFault("FileWrite", Fault{FaultKind::Torn, 0});
  EXPECT_FALSE(remote->FileWrite("QDVSAVEDATA", "the new, longer save", 20));
  EXPECT_EQ(CountNamed(AccountFolder() / "remote", std::string(".qdvsavedata.").append(std::to_string(getpid())).append("-")), 1u);
  EXPECT_EQ(ReadBack("QDVSAVEDATA"), (std::vector<char>{'o', 'l', 'd', ' ', 's', 'a', 'v', 'e'}));

  SetFault("StoreStats", Fault{FaultKind::Torn, 0});
  SteamUserStats()->SetStat("GameTaste", 1);
  EXPECT_FALSE(SteamUserStats()->StoreStats());

  Restart();  // the next start clears what the crash left
  EXPECT_EQ(CountNamed(AccountFolder() / "remote", std::string(".qdvsavedata.").append(std::to_string(getpid())).append("-")), 0u);
  EXPECT_EQ(CountNamed(AccountFolder(), std::string(".stats.bin.").append(std::to_string(getpid())).append("-")), 0u);
  EXPECT_EQ(ReadBack("qdvsavedata").size(), 8u);
  int32_t taste = -1;
  SteamUserStats()->GetStat("GameTaste", &taste);
  EXPECT_EQ(taste, 0);
}

// A cloud file of which no generation reads still exists, so the game takes
// its load path and tells the player; it reads as nothing and is moved aside.
TEST_F(SteamStorage, DamagedCloudFilesWithoutAGoodGenerationExistButReadEmpty) {
  ASSERT_TRUE(Start());
  auto* remote = SteamRemoteStorage();
  const auto remoteFolder = AccountFolder() / "remote";
  ASSERT_TRUE(remote->FileWrite("ghost1", "0123456789", 10));
  Truncate(remoteFolder / "ghost1", 20);
  log_.clear();
  EXPECT_TRUE(remote->FileExists("ghost1"));
  EXPECT_EQ(remote->GetFileSize("ghost1"), 0);
  EXPECT_EQ(ReadBack("ghost1").size(), 0u);
  EXPECT_EQ(log_.size(), 1u);
  EXPECT_EQ(CountNamed(remoteFolder, ".ghost1.damaged-"), 1u);

  // Written again, it reads; deleted, it is gone, and what was moved aside stays.
  ASSERT_TRUE(remote->FileWrite("ghost1", "fine", 4));
  EXPECT_EQ(remote->GetFileSize("ghost1"), 4);
  EXPECT_TRUE(remote->FileDelete("ghost1"));
  EXPECT_FALSE(remote->FileExists("ghost1"));
  EXPECT_EQ(CountNamed(remoteFolder, ".ghost1.damaged-"), 1u);

  // A folder where a file should be cannot be read.
  std::filesystem::create_directory(remoteFolder / "ghost2");
  EXPECT_TRUE(remote->FileExists("ghost2"));
  EXPECT_EQ(ReadBack("ghost2").size(), 0u);
  EXPECT_EQ(log_.size(), 2u);

  // A file larger than anything the stand-in writes is refused before it is read.
  ASSERT_TRUE(remote->FileWrite("ghost3", "x", 1));
  std::filesystem::resize_file(remoteFolder / "ghost3", 4ull << 30);  // sparse: costs no disk
  EXPECT_EQ(ReadBack("ghost3").size(), 0u);
  EXPECT_EQ(log_.size(), 3u);
  EXPECT_TRUE(remote->FileWrite("ghost3", "y", 1)) << "what was moved aside is not counted in the quota";
}

TEST_F(SteamStorage, NoStorageFolderMeansFailuresNotCrashes) {
  // A root that is a plain file cannot hold account folders.
  options_.storageRoot = (root_ / "plain-file").string();
  Overwrite(root_ / "plain-file", "x");
  ASSERT_TRUE(Start());
  EXPECT_FALSE(log_.empty());
  EXPECT_FALSE(SteamRemoteStorage()->FileWrite("QDVSAVEDATA", "x", 1));
  EXPECT_FALSE(SteamRemoteStorage()->FileExists("QDVSAVEDATA"));
  int32_t total = -1;
  int32_t available = -1;
  EXPECT_FALSE(SteamRemoteStorage()->GetQuota(&total, &available));
  EXPECT_TRUE(SteamUserStats()->SetStat("GameTaste", 1));
  EXPECT_FALSE(SteamUserStats()->StoreStats());
}

TEST_F(SteamStorage, AccountsAreKeptApart) {
  ASSERT_TRUE(Start());
  ASSERT_TRUE(SteamRemoteStorage()->FileWrite("QDVSAVEDATA", "mine", 4));
  SteamAPI_Shutdown();
  options_.accountId = 8;
  ASSERT_TRUE(Start());
  EXPECT_FALSE(SteamRemoteStorage()->FileExists("QDVSAVEDATA"));
}

}  // namespace
}  // namespace steam_storage_test
