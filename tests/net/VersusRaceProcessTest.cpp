// Whole versus races across real processes: a hub and two, four or three harness players from the start menu's online row to the result, a winner named on every machine, and a lost player that ends the other's session.
#include <signal.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <fstream>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "runtime/save/SaveData.h"
#include "runtime/scene/SceneFactory.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/HeadlessGame.h"
#include "tests/support/SampleData.h"
#include "tests/support/ScratchSteamRoot.h"

// Its own namespace: the other process tests of this program share its helpers' names.
namespace versusrace {

using hgtest::ChildProcess;
using Ms = std::chrono::milliseconds;

constexpr int kMaxPlayers = 4;
constexpr const char* kNames[kMaxPlayers] = {"Ayla", "Brom", "Cyra", "Dane"};
// The title's film and save check come first; the sanitizers are slow.
constexpr Ms kToLobbyLimit{90000};
constexpr Ms kToFieldLimit{60000};
constexpr Ms kRaceLimit{60000};
constexpr Ms kEndLimit{60000};
constexpr Ms kShortLimit{5000};
constexpr int64_t kAlarmSpreadMs = 50;
constexpr int kMatchingScene = 26;
constexpr int kRootScene = 15;
constexpr int kStageSelectScene = 42;
constexpr int kFieldScene = 32;
constexpr int kResultScene = 44;
constexpr int kAutoSaveScene = 98;
constexpr int kErrorScene = 45;
constexpr int kMessageBoxScene = 108;
constexpr int kTitleScene = 10;
constexpr int kSessionEndedMessage = 77;
constexpr int kFirstWinnerFlag = 95;
constexpr int kFirstPlayerFlag = 193;
constexpr int kRaceEndedFlag = 99;
constexpr int kSemanticsEnded = 8;
constexpr int kAchieveVersusPlayed = 17;
constexpr int kAchieveFirstWin = 34;
constexpr const char* kFieldReady = "(OK) CDoriField::UpdateWaitVSGetReady()";
constexpr const char* kAlarmDone = "is done at";

// From the title through its save check to the start menu, then its online row.
constexpr const char* kToOnlineKeys =
    "@2.6+30-1500/20:decide;"
    "@2.7+40:down;@2.7+60:decide;";
// The owner picks the map, the rules and the gold once told that everyone is in.
constexpr const char* kOwnerKeys = "@!everyone+30:decide;@!everyone+90:decide;@!everyone+150:decide;";
// A guest confirms its handicap, again every half second while the select stays, so a press lost
// to a busy machine does not hold the race.
constexpr const char* kGuestKeys = "@2.42+90-1800/30:decide;";
// Right to the wall, then down to the wall: the goal, from any start tile.
constexpr const char* kRaceKeys =
    "@~(OK) CDoriField::UpdateWaitVSGetReady()+20-160:right;"
    "@~(OK) CDoriField::UpdateWaitVSGetReady()+170-310:down;";
// The session-ended message waits for a key; the error scene holds layer 1 while it shows.
constexpr const char* kCloseMessageKeys = "@1.45+60-900/30:decide;";

// What one player's report says.
struct Report {
  struct Scene {
    int layer;
    int scene;
    int integer;
  };
  std::vector<Scene> scenes;
  std::vector<std::string> logs;
  std::vector<int> semantics;
  std::vector<uint8_t> save;
  std::set<int> flags;
  std::set<int> achievements;
  std::vector<int> rows;  // count, first used, then the player number of each row

  bool Took(int layer, int scene) const {
    return std::any_of(scenes.begin(), scenes.end(), [&](const Scene& s) { return s.layer == layer && s.scene == scene; });
  }
  bool Logged(std::string_view fragment) const {
    return std::any_of(logs.begin(), logs.end(), [&](const std::string& l) { return l.find(fragment) != std::string::npos; });
  }
  // The order of the scenes layer 1 and 2 took, as "layer.scene".
  std::string Path() const {
    std::string path;
    for (const Scene& s : scenes) {
      if (s.layer >= 1 && s.layer <= 4 && s.scene > 1) path += std::to_string(s.layer) + "." + std::to_string(s.scene) + " ";
    }
    return path;
  }
};

std::vector<int> Numbers(std::istringstream& in) {
  std::vector<int> numbers;
  int n = 0;
  while (in >> n) numbers.push_back(n);
  return numbers;
}

Report ReadReport(const std::filesystem::path& path) {
  Report report;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::string kind;
    words >> kind;
    if (kind == "scene") {
      long long frame = 0;
      unsigned long long wall = 0;
      Report::Scene scene{};
      words >> frame >> wall >> scene.layer >> scene.scene >> scene.integer;
      report.scenes.push_back(scene);
    } else if (kind == "log") {
      long long frame = 0;
      unsigned long long wall = 0;
      words >> frame >> wall;
      std::string rest;
      std::getline(words, rest);
      report.logs.push_back(rest);
    } else if (kind == "semantics") {
      long long frame = 0;
      unsigned long long wall = 0;
      int value = 0;
      words >> frame >> wall >> value;
      report.semantics.push_back(value);
    } else if (kind == "save") {
      std::string hex;
      words >> hex;
      for (size_t i = 0; i + 1 < hex.size(); i += 2) {
        report.save.push_back(static_cast<uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
      }
    } else if (kind == "flags") {
      for (int flag : Numbers(words)) report.flags.insert(flag);
    } else if (kind == "achievements") {
      for (int id : Numbers(words)) report.achievements.insert(id);
    } else if (kind == "rows") {
      long long frame = 0;
      words >> frame;
      report.rows = Numbers(words);
    }
  }
  return report;
}

std::optional<uint64_t> NumberAfter(const std::optional<std::string>& line, std::string_view prefix) {
  if (!line || line->size() <= prefix.size()) return std::nullopt;
  uint64_t value = 0;
  const char* begin = line->data() + prefix.size();
  const auto [stop, error] = std::from_chars(begin, line->data() + line->size(), value);
  if (error != std::errc()) return std::nullopt;
  return value;
}

class VersusRaceProcess : public ::testing::Test {
 protected:
  // Whether this build has the versus matching scene: the game binds its
  // scenes at start-up, so a short start in this process tells.
  static bool MatchingSceneBound() {
    static const bool bound = [] {
      hgtest::HeadlessOptions options;
      options.pixels = false;
      hgtest::HeadlessGame game(options);
      return game.Start() && IsSceneBound(kMatchingScene);
    }();
    return bound;
  }

  void SetUp() override {
    if (!MatchingSceneBound()) {
      GTEST_SKIP() << "scene 26 (the versus matching) is not bound in this build; the races run once it is";
    }
  }

  void TearDown() override {
    if (!HasFailure()) return;
    for (int i = 0; i < count_; ++i) {
      std::string said;
      for (const std::string& line : players_[i].Lines()) said += "  " + line + "\n";
      ADD_FAILURE() << "player " << i << " said:\n" << said << "and took " << ReadReport(ReportOf(i)).Path();
    }
  }

  std::filesystem::path ReportOf(int i) const { return root_.Root() / ("player" + std::to_string(i) + ".report"); }

  uint16_t StartHub() {
    if (!hub_.Start({HG_HUB_PROGRAM, "--listen", "127.0.0.1:0"}, root_.Root() / "hub.log")) return 0;
    const std::optional<uint64_t> port = NumberAfter(hub_.WaitForLine("", kShortLimit), "");
    return port && *port > 0 && *port <= 65535 ? static_cast<uint16_t>(*port) : 0;
  }

  // Player i on its own game folder and Steam folder, as account i + 1.
  bool StartPlayer(int i, uint16_t port, const std::string& keys, const std::string& end) {
    const std::filesystem::path folder = root_.Root() / ("game" + std::to_string(i));
    const std::filesystem::path storage = root_.Root() / ("steam" + std::to_string(i));
    std::error_code ignored;
    std::filesystem::create_directories(storage, ignored);
    hgtest::LinkSampleGameFolder(folder);
    const std::filesystem::path save = hgtest::SampleDataFolder() / "saves" / "Returning.sav";
    count_ = std::max(count_, i + 1);
    return players_[i].Start({HG_HARNESS_PLAYER_PROGRAM, "--res", folder.string(), "--account", std::to_string(i + 1),
                              "--name", kNames[i], "--hub", "127.0.0.1:" + std::to_string(port), "--storage",
                              storage.string(), "--cloud-save", save.string(), "--keys", keys, "--end", end,
                              "--frames", "30000", "--report", ReportOf(i).string(), "--watch", kFieldReady,
                              "--watch", kAlarmDone},
                             root_.Root() / ("player" + std::to_string(i) + ".log"));
  }

  // The hub and `count` players, the first owning the lobby, all in the
  // stage select; then the owner is told to pick.
  void BringUp(int count, int winner) {
    const uint16_t port = StartHub();
    ASSERT_NE(port, 0) << hub_.ErrorLog();
    // The owner makes the lobby; the guests then come in together.
    for (int i = 0; i < count; ++i) {
      SCOPED_TRACE(i);
      std::string keys = std::string(kToOnlineKeys) + (i == 0 ? kOwnerKeys : kGuestKeys) + kCloseMessageKeys;
      if (i == winner) keys += kRaceKeys;
      ASSERT_TRUE(StartPlayer(i, port, keys, "@2.44+300"));
      if (i == 0) {
        ASSERT_TRUE(players_[0].WaitForLine("scene 2 42", kToLobbyLimit)) << "the owner is not in the select";
      }
    }
    for (int i = 1; i < count; ++i) {
      ASSERT_TRUE(players_[i].WaitForLine("scene 2 42", kToLobbyLimit)) << "player " << i << " is not in the select";
    }
    ASSERT_TRUE(players_[0].Write("everyone\n"));
  }

  // Every player ran into the field, started with the others and ended in the result.
  void ExpectRaced(int count) {
    for (int i = 0; i < count; ++i) {
      SCOPED_TRACE(i);
      ASSERT_TRUE(players_[i].WaitForLine("scene 2 32", kToFieldLimit));
      ASSERT_TRUE(players_[i].WaitForLine("watch ", kToFieldLimit)) << "player " << i << " saw no start";
    }
    for (int i = 0; i < count; ++i) {
      ASSERT_TRUE(players_[i].WaitForLine("scene 2 44", kRaceLimit)) << "player " << i << " saw no result";
    }
    for (int i = 0; i < count; ++i) ASSERT_TRUE(players_[i].WaitForLine("bye", kEndLimit)) << "player " << i;
    for (int i = 0; i < count; ++i) EXPECT_EQ(players_[i].WaitExit(kShortLimit), 0) << "player " << i;
    // Each one's start alarm, on the wall clock.
    std::vector<uint64_t> alarms;
    for (int i = 0; i < count; ++i) {
      for (const std::string& line : players_[i].Lines()) {
        if (line.starts_with("watch ") && line.find(kAlarmDone) != std::string::npos) {
          alarms.push_back(*NumberAfter(line, "watch "));
          break;
        }
      }
    }
    ASSERT_EQ(static_cast<int>(alarms.size()), count) << "a player's start alarm did not fire";
    const auto [earliest, latest] = std::minmax_element(alarms.begin(), alarms.end());
    EXPECT_LE(static_cast<int64_t>(*latest - *earliest), kAlarmSpreadMs);
  }

  // The player number a machine raced as: the guests come in together, so
  // their numbers follow the order the lobby took them in. Its stage marks it
  // with flag 193 + its number.
  static int PlayerNumberOf(const Report& report) {
    for (int n = 0; n < kMaxPlayers; ++n) {
      if (report.flags.contains(kFirstPlayerFlag + n)) return n;
    }
    return -1;
  }

  // What every machine agrees on once the winner (the process of that index)
  // has reached the goal.
  void ExpectWinner(int count, int winnerProcess) {
    const int winner = PlayerNumberOf(ReadReport(ReportOf(winnerProcess)));
    ASSERT_GE(winner, 0) << "the winner's machine marks no player";
    // The owner, who made the lobby, is player 0; every machine holds a number of its own.
    std::set<int> numbers;
    for (int i = 0; i < count; ++i) numbers.insert(PlayerNumberOf(ReadReport(ReportOf(i))));
    EXPECT_EQ(PlayerNumberOf(ReadReport(ReportOf(0))), 0);
    std::set<int> expected;
    for (int n = 0; n < count; ++n) expected.insert(n);
    EXPECT_EQ(numbers, expected);
    for (int i = 0; i < count; ++i) {
      SCOPED_TRACE(i);
      const Report report = ReadReport(ReportOf(i));
      for (auto [layer, scene] : {std::pair{1, kMatchingScene}, std::pair{1, kRootScene}, std::pair{2, kStageSelectScene},
                                  std::pair{2, kFieldScene}, std::pair{2, kResultScene}, std::pair{3, kAutoSaveScene}}) {
        EXPECT_TRUE(report.Took(layer, scene)) << "layer " << layer << " never held " << scene << ": " << report.Path();
      }
      EXPECT_TRUE(report.Logged(kFieldReady));
      EXPECT_TRUE(report.flags.contains(kFirstWinnerFlag + winner)) << "winner's flag";
      EXPECT_TRUE(report.flags.contains(kRaceEndedFlag));
      for (int other = 0; other < kMaxPlayers; ++other) {
        if (other != winner) {
          EXPECT_FALSE(report.flags.contains(kFirstWinnerFlag + other)) << "flag of player " << other;
        }
      }
      ASSERT_GE(report.rows.size(), 3u) << "no result rows";
      EXPECT_EQ(report.rows[2], winner) << "row 0";
      ASSERT_FALSE(report.semantics.empty());
      EXPECT_EQ(report.semantics.back(), kSemanticsEnded);
      EXPECT_TRUE(report.achievements.contains(kAchieveVersusPlayed));
      EXPECT_EQ(report.achievements.contains(kAchieveFirstWin), i == winnerProcess);
      ASSERT_EQ(report.save.size(), sizeof(SaveData));
      EXPECT_EQ(report.save[offsetof(SaveData, versusWinCount)], i == winnerProcess ? 1 : 0);
    }
  }

  hgtest::ScratchSteamRoot root_{"hourglass-race"};
  ChildProcess hub_;
  ChildProcess players_[kMaxPlayers];
  int count_ = 0;
};

TEST_F(VersusRaceProcess, TwoPlayersRaceAndTheOwnerWinsOnBothMachines) {
  ASSERT_NO_FATAL_FAILURE(BringUp(2, 0));
  ASSERT_NO_FATAL_FAILURE(ExpectRaced(2));
  ExpectWinner(2, 0);
}

TEST_F(VersusRaceProcess, FourPlayersRaceAndTheOwnerWinsOnEveryMachine) {
  ASSERT_NO_FATAL_FAILURE(BringUp(4, 0));
  ASSERT_NO_FATAL_FAILURE(ExpectRaced(4));
  ExpectWinner(4, 0);
}

// However the guest's end flag and the owner's closing time reach the third
// player, every run ends.
TEST_F(VersusRaceProcess, AGuestWinsAThreePlayerRaceAndEveryRunEnds) {
  ASSERT_NO_FATAL_FAILURE(BringUp(3, 1));
  ASSERT_NO_FATAL_FAILURE(ExpectRaced(3));
  ExpectWinner(3, 1);
}

TEST_F(VersusRaceProcess, APlayerLostMidRaceEndsTheOthersSession) {
  ASSERT_NO_FATAL_FAILURE(BringUp(2, -1));
  for (int i = 0; i < 2; ++i) {
    ASSERT_TRUE(players_[i].WaitForLine("watch ", kToFieldLimit)) << "player " << i << " is not racing";
  }
  const size_t seen = players_[0].Lines().size();
  ASSERT_TRUE(players_[1].Signal(SIGKILL));
  ASSERT_TRUE(players_[0].WaitForLine("scene 1 45", kEndLimit, seen));
  ASSERT_TRUE(players_[0].WaitForLine("scene 4 108 77", kShortLimit, seen));
  ASSERT_TRUE(players_[0].WaitForLine("scene 1 10", kEndLimit, seen));
  players_[0].CloseInput();
  EXPECT_EQ(players_[0].WaitExit(kEndLimit), 0);
  const Report report = ReadReport(ReportOf(0));
  bool message = false;
  for (const Report::Scene& scene : report.scenes) {
    message |= scene.layer == 4 && scene.scene == kMessageBoxScene && scene.integer == kSessionEndedMessage;
  }
  EXPECT_TRUE(message) << report.Path();
  EXPECT_TRUE(report.Took(1, kErrorScene));
  EXPECT_TRUE(report.Took(1, kTitleScene));
}

}  // namespace versusrace
