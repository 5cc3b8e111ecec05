// Steam stand-in start-up and identity: init failure, user, persona, app, language, hooks, options from the environment.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "SteamFixture.h"

// Its own namespace keeps the using-directive below out of the other test files.
namespace steam_lifecycle_test {
namespace {

using namespace compat::steam;
using steamtest::SteamFixture;

using SteamLifecycle = SteamFixture;

TEST_F(SteamLifecycle, InitFailureLeavesNoServices) {
  options_.failInit = true;
  EXPECT_FALSE(Start());
  EXPECT_FALSE(standin::IsRunning());
  EXPECT_EQ(SteamUser(), nullptr);
  EXPECT_EQ(SteamUserStats(), nullptr);
  EXPECT_EQ(SteamApps(), nullptr);
  EXPECT_EQ(log_.size(), 1u);
  SteamAPI_RunCallbacks();  // harmless without a session
}

TEST_F(SteamLifecycle, InitFailureFromTheEnvironment) {
  setenv("HOURGLASS_STEAM_FAIL_INIT", "1", 1);
  setenv("HOURGLASS_STEAM_DATA", root_.c_str(), 1);
  UseSteamOptions(std::nullopt);
  EXPECT_FALSE(SteamAPI_Init());
  unsetenv("HOURGLASS_STEAM_FAIL_INIT");
  EXPECT_TRUE(SteamAPI_Init());
  unsetenv("HOURGLASS_STEAM_DATA");
}

TEST_F(SteamLifecycle, UserAppAndLanguage) {
  options_.personaName = "ゆうしゃ";
  options_.language = "german";
  options_.appId = 4242;
  ASSERT_TRUE(Start());
  EXPECT_TRUE(SteamUser()->BLoggedOn());
  const CSteamID me = SteamUser()->GetSteamID();
  EXPECT_EQ(me.ConvertToUint64(), 0x0110000100000007ull);
  EXPECT_EQ(me.GetAccountID(), 7u);
  EXPECT_TRUE(me.IsValid());
  EXPECT_FALSE(CSteamID().IsValid());
  EXPECT_STREQ(SteamFriends()->GetPersonaName(), "ゆうしゃ");
  EXPECT_STREQ(SteamFriends()->GetFriendPersonaName(me), "ゆうしゃ");
  EXPECT_STREQ(SteamFriends()->GetFriendPersonaName(CSteamID::ForUser(8)), "");
  EXPECT_STREQ(SteamApps()->GetCurrentGameLanguage(), "german");
  EXPECT_EQ(SteamUtils()->GetAppID(), 4242u);
  EXPECT_EQ(standin::AccountFolder(), AccountFolder());

  standin::SetLoggedOn(false);
  EXPECT_FALSE(SteamUser()->BLoggedOn());
  EXPECT_FALSE(SteamUserStats()->RequestCurrentStats());
}

void EmptyHook(int, const char*) {}

TEST_F(SteamLifecycle, OverlayPositionAndWarningHookAreAccepted) {
  ASSERT_TRUE(Start());
  SteamClient()->SetWarningMessageHook(&EmptyHook);
  SteamUtils()->SetOverlayNotificationPosition(k_EPositionTopRight);
  EXPECT_EQ(standin::WarningHook(), &EmptyHook);
  EXPECT_EQ(standin::OverlayPosition(), k_EPositionTopRight);
}

TEST_F(SteamLifecycle, RichPresenceOfTheLocalUser) {
  ASSERT_TRUE(Start());
  const CSteamID me = SteamUser()->GetSteamID();
  EXPECT_TRUE(SteamFriends()->SetRichPresence("status", "At the title"));
  EXPECT_STREQ(SteamFriends()->GetFriendRichPresence(me, "status"), "At the title");
  EXPECT_STREQ(SteamFriends()->GetFriendRichPresence(CSteamID::ForUser(9), "status"), "");
  EXPECT_FALSE(SteamFriends()->SetRichPresence("status", std::string(257, 'x').c_str()));
  EXPECT_TRUE(SteamFriends()->SetRichPresence("status", ""));
  EXPECT_STREQ(SteamFriends()->GetFriendRichPresence(me, "status"), "");
}

TEST_F(SteamLifecycle, StorageFollowsXdgDataHome) {
  options_.storageRoot.clear();
  const char* saved = std::getenv("XDG_DATA_HOME");
  const std::string previous = saved != nullptr ? saved : "";
  setenv("XDG_DATA_HOME", root_.c_str(), 1);
  ASSERT_TRUE(Start());
  EXPECT_EQ(standin::AccountFolder(), root_ / "hourglass" / "7");
  EXPECT_TRUE(std::filesystem::is_directory(root_ / "hourglass" / "7"));
  if (saved != nullptr) {
    setenv("XDG_DATA_HOME", previous.c_str(), 1);
  } else {
    unsetenv("XDG_DATA_HOME");
  }
}

TEST(SteamOptionsTest, ReadFromTheEnvironment) {
  struct Variable {
    const char* name;
    const char* value;
  };
  const Variable variables[] = {
      {"HOURGLASS_STEAM_ACCOUNT", "1234"},   {"HOURGLASS_STEAM_PERSONA", "Tester"},
      {"HOURGLASS_STEAM_LANGUAGE", "french"}, {"HOURGLASS_STEAM_APPID", "77"},
      {"HOURGLASS_STEAM_LOGGED_ON", "0"},    {"HOURGLASS_STEAM_DATA", "/tmp/hg"},
      {"HOURGLASS_STEAM_QUOTA", "4096"},     {"HOURGLASS_STEAM_FAULTS", "FileWrite=fail,StoreStats=late:2"},
  };
  for (const auto& variable : variables) {
    setenv(variable.name, variable.value, 1);
  }
  const SteamOptions options = SteamOptionsFromEnvironment();
  for (const auto& variable : variables) {
    unsetenv(variable.name);
  }
  EXPECT_EQ(options.accountId, 1234u);
  EXPECT_EQ(options.personaName, "Tester");
  EXPECT_EQ(options.language, "french");
  EXPECT_EQ(options.appId, 77u);
  EXPECT_FALSE(options.loggedOn);
  EXPECT_EQ(options.storageRoot, "/tmp/hg");
  EXPECT_EQ(options.quotaBytes, 4096);
  EXPECT_FALSE(options.failInit);
  EXPECT_EQ(options.faults.at("FileWrite"), (Fault{FaultKind::Fail, 0}));
  EXPECT_EQ(options.faults.at("StoreStats"), (Fault{FaultKind::Late, 2}));
}

TEST(SteamOptionsTest, BadValuesKeepTheDefaults) {
  std::vector<std::string> log;
  compat::SetLogSink([&](std::string_view line) { log.emplace_back(line); });
  setenv("HOURGLASS_STEAM_ACCOUNT", "12abc", 1);
  setenv("HOURGLASS_STEAM_APPID", "0", 1);
  const SteamOptions options = SteamOptionsFromEnvironment();
  unsetenv("HOURGLASS_STEAM_ACCOUNT");
  unsetenv("HOURGLASS_STEAM_APPID");
  EXPECT_EQ(options.accountId, 1u);
  EXPECT_EQ(options.appId, 1u);

  FaultMap faults;
  EXPECT_FALSE(ParseFaults("A=late:x,=fail,B=sometimes,C=never,D,E=torn,F=iofail,G=late:", faults));
  compat::SetLogSink({});
  EXPECT_EQ(log.size(), 2u + 5u);
  EXPECT_EQ(faults.size(), 3u);
  EXPECT_EQ(faults.at("C").kind, FaultKind::Never);
  EXPECT_EQ(faults.at("E").kind, FaultKind::Torn);
  EXPECT_EQ(faults.at("F").kind, FaultKind::IoFailure);
}

TEST(SteamOptionsTest, TheGameSchemaNamesItsStatsAndAchievements) {
  const StatsSchema schema = StatsSchema::Game();
  const auto has = [&](const std::string& name) {
    return std::any_of(schema.stats.begin(), schema.stats.end(), [&](const auto& stat) { return stat.name == name; });
  };
  for (const char* name : {"ClearCount_05", "ClearCount_05H", "HametsuCount_60", "GivingGold_100",
                           "LevelupCount_101H", "Multi_ClearCount_09", "Multi_KillPlayer_00", "TotalPlayNum",
                           "GameTaste"}) {
    EXPECT_TRUE(has(name)) << name;
  }
  EXPECT_FALSE(has("ClearCount_61"));
  ASSERT_EQ(schema.achievements.size(), 35u);
  EXPECT_EQ(schema.achievements.front().name, "ACHIEVEMENT_00");
  EXPECT_EQ(schema.achievements.back().name, "ACHIEVEMENT_34");
}

}  // namespace
}  // namespace steam_lifecycle_test
