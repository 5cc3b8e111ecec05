// The lobby test across real processes: a hub and two harness players with the developer tools on; one hosts for two people, the other joins as a client, both list both members by name, and the network module runs on once the scene has gone.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "compat/steam/SteamTypes.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/SampleData.h"
#include "tests/support/ScratchSteamRoot.h"

namespace onlinetestprocesstest {

using hgtest::ChildProcess;
using Ms = std::chrono::milliseconds;

constexpr const char* kNames[2] = {"Ayla", "Brom"};
// Start-up comes first; the sanitizers are slow.
constexpr Ms kStartLimit{90000};
constexpr Ms kLobbyLimit{30000};
constexpr Ms kShortLimit{5000};
constexpr const char* kMemberLine = "COnlineTest: member ";
// The scene once the title has faded in, the title's own layers emptied above it; the host takes its first row and two people, the client the second row.
constexpr const char* kHostKeys = "@1.23+20:decide;@1.23+40:decide;@!done+1:cancel;";
constexpr const char* kClientKeys = "@1.23+20:down;@1.23+40:decide;@!done+1:cancel;";

std::string IdText(uint32_t account) {
  const uint64_t id = CSteamID::ForUser(account).ConvertToUint64();
  char text[32];
  std::snprintf(text, sizeof text, "%08x-%08x", static_cast<unsigned>(id >> 32), static_cast<unsigned>(id));
  return text;
}

// "scene FRAME WALL LAYER SCENE INTEGER ...": whether it names the layer taking the scene.
bool SceneLine(const std::string& line, int layer, int scene) {
  std::istringstream words(line);
  std::string kind;
  long long frame = 0;
  unsigned long long wall = 0;
  int shownLayer = -1;
  int shownScene = -1;
  words >> kind >> frame >> wall >> shownLayer >> shownScene;
  return kind == "scene" && shownLayer == layer && shownScene == scene;
}

class OnlineTestProcess : public testing::Test {
 protected:
  void TearDown() override {
    if (!HasFailure()) return;
    for (int i = 0; i < 2; ++i) {
      std::string said;
      for (const std::string& line : players_[i].Lines()) said += "  " + line + "\n";
      ADD_FAILURE() << "player " << i << " said:\n" << said;
    }
  }

  std::filesystem::path ReportOf(int i) const { return root_.Root() / ("player" + std::to_string(i) + ".report"); }

  uint16_t StartHub() {
    if (!hub_.Start({HG_HUB_PROGRAM, "--listen", "127.0.0.1:0"}, root_.Root() / "hub.log")) return 0;
    std::optional<std::string> line = hub_.WaitForLine("", kShortLimit);
    if (!line) return 0;
    const unsigned long port = std::strtoul(line->c_str(), nullptr, 10);
    return port > 0 && port <= 65535 ? static_cast<uint16_t>(port) : 0;
  }

  bool StartPlayer(int i, uint16_t port, const char* keys, const std::string& picture) {
    const std::filesystem::path folder = root_.Root() / ("game" + std::to_string(i));
    const std::filesystem::path storage = root_.Root() / ("steam" + std::to_string(i));
    std::error_code ignored;
    std::filesystem::create_directories(storage, ignored);
    hgtest::LinkSampleGameFolder(folder);
    std::vector<std::string> args = {HG_HARNESS_PLAYER_PROGRAM, "--res", folder.string(), "--account",
                                     std::to_string(i + 1), "--name", kNames[i], "--hub",
                                     "127.0.0.1:" + std::to_string(port), "--storage", storage.string(),
                                     "--devtools", "1", "--scene", "1.23@300", "--scene", "2.1@300", "--scene", "4.1@300",
                                     "--scene", "1.1@!done+30",
                                     "--keys", keys, "--end", "@!done+120", "--frames", "6000", "--report",
                                     ReportOf(i).string(), "--watch", kMemberLine};
    if (!picture.empty()) {
      args.insert(args.end(), {"--picture", picture});
    }
    return players_[i].Start(args, root_.Root() / ("player" + std::to_string(i) + ".log"));
  }

  // Waits until one of the player's marked log lines holds the text.
  bool WaitForMember(int i, const std::string& text, Ms limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    size_t from = 0;
    while (std::chrono::steady_clock::now() < deadline) {
      const auto left = std::chrono::duration_cast<Ms>(deadline - std::chrono::steady_clock::now());
      if (!players_[i].WaitForLine("watch ", left, from)) return false;
      const std::vector<std::string>& lines = players_[i].Lines();
      for (; from < lines.size(); ++from) {
        if (lines[from].starts_with("watch ") && lines[from].find(text) != std::string::npos) return true;
      }
    }
    return false;
  }

  static std::vector<std::string> ReportLines(const std::filesystem::path& path) {
    std::vector<std::string> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }

  hgtest::ScratchSteamRoot root_{"hourglass-onlinetest"};
  ChildProcess hub_;
  ChildProcess players_[2];
};

TEST_F(OnlineTestProcess, AHostForTwoAndAClientListBothMembersAndTheModuleRunsOn) {
  const uint16_t port = StartHub();
  ASSERT_NE(port, 0) << hub_.ErrorLog();
  // HOURGLASS_PICTURES names a folder for the client's picture of the lobby view.
  const char* pictures = std::getenv("HOURGLASS_PICTURES");
  const std::string picture = pictures != nullptr ? std::string(pictures) + "/lobby-view.png@700" : "";
  const std::string me[2] = {IdText(1), IdText(2)};
  ASSERT_TRUE(StartPlayer(0, port, kHostKeys, ""));
  ASSERT_TRUE(WaitForMember(0, "member 1: " + me[0] + " Ayla", kStartLimit)) << "the host's lobby lists no one";
  ASSERT_TRUE(StartPlayer(1, port, kClientKeys, picture));
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    ASSERT_TRUE(WaitForMember(i, "member 2: ", kStartLimit + kLobbyLimit)) << "player " << i << " lists one member";
  }
  if (!picture.empty()) {
    ASSERT_TRUE(players_[1].WaitForLine("picture ", kLobbyLimit));
  }
  for (int i = 0; i < 2; ++i) ASSERT_TRUE(players_[i].Write("done\n"));
  for (int i = 0; i < 2; ++i) ASSERT_TRUE(players_[i].WaitForLine("bye", kLobbyLimit)) << "player " << i;
  for (int i = 0; i < 2; ++i) EXPECT_EQ(players_[i].WaitExit(kShortLimit), 0) << "player " << i;

  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    // Both list the host first, the client second, each with its persona name.
    bool listed[2] = {false, false};
    bool shown = false;
    bool left = false;
    for (const std::string& line : ReportLines(ReportOf(i))) {
      for (int m = 0; m < 2; ++m) {
        const std::string entry = std::string(kMemberLine) + std::to_string(m + 1) + ": " + me[m] + " " + kNames[m];
        listed[m] = listed[m] || line.find(entry) != std::string::npos;
      }
      shown = shown || SceneLine(line, 1, 23);
      left = left || (shown && SceneLine(line, 1, 1));
    }
    EXPECT_TRUE(listed[0] && listed[1]);
    EXPECT_TRUE(left) << "scene 23 never left layer 1";
    EXPECT_TRUE(players_[i].HasLine("net 2")) << "the network module stopped with the scene";
  }
}

}  // namespace onlinetestprocesstest
