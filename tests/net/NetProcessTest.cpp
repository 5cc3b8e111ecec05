// A versus session across real processes: a hub and three net peers that take slots, start together, outlive a killed peer and end with the hub.
#include <signal.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/ChildProcess.h"
#include "tests/support/ScratchSteamRoot.h"

namespace {

using hgtest::ChildProcess;
using Ms = std::chrono::milliseconds;
using Steady = std::chrono::steady_clock;

constexpr int kPeers = 3;
// The owner searches a few times before it makes the lobby; a guest's slot
// comes after its clock is set. Generous, as the sanitizers are slow.
constexpr Ms kStartLimit{15000};
constexpr Ms kShortLimit{5000};
// The start word names a moment a second ahead, and every peer must reach it.
constexpr Ms kSyncLimit{10000};
// Starts seen on the wall clock of each peer, at 60 frames a second.
constexpr int64_t kStartSpreadMs = 50;
// A dead peer's slot is free on the others by then.
constexpr Ms kLostPeerLimit{5000};
// Leaving waits for the lobby (bounded by the session) and the module.
constexpr Ms kLeaveLimit{25000};
constexpr const char* kNames[kPeers] = {"Ayla", "Brom", "Cyra"};

std::optional<uint64_t> NumberAfter(const std::optional<std::string>& line, std::string_view prefix) {
  if (!line || line->size() <= prefix.size()) return std::nullopt;
  uint64_t value = 0;
  const char* begin = line->data() + prefix.size();
  const char* end = line->data() + line->size();
  const auto [stop, error] = std::from_chars(begin, end, value);
  if (error != std::errc() || stop != end) return std::nullopt;
  return value;
}

class NetProcess : public ::testing::Test {
 protected:
  void TearDown() override {
    if (HasFailure()) {
      for (int i = 0; i < kPeers; ++i) {
        std::string said;
        for (const std::string& line : peers_[i].Lines()) said += "  " + line + "\n";
        ADD_FAILURE() << "peer " << i + 1 << " said:\n" << said;
      }
    }
    // Dropping the children kills what still runs.
  }

  std::filesystem::path LogOf(const std::string& name) const { return root_.Root() / (name + ".log"); }

  // The hub on a port of the system's choosing; 0 when it did not start.
  uint16_t StartHub() {
    if (!hub_.Start({HG_HUB_PROGRAM, "--listen", "127.0.0.1:0"}, LogOf("hub"))) return 0;
    const std::optional<uint64_t> port = NumberAfter(hub_.WaitForLine("", kShortLimit), "");
    return port && *port > 0 && *port <= 65535 ? static_cast<uint16_t>(*port) : 0;
  }

  bool StartPeer(int index, uint16_t port, int players) {
    const std::filesystem::path storage = root_.Root() / ("peer" + std::to_string(index + 1));
    std::error_code ignored;
    std::filesystem::create_directories(storage, ignored);
    return peers_[index].Start({HG_NET_PEER_PROGRAM, "--account", std::to_string(index + 1), "--name",
                                kNames[index], "--hub", "127.0.0.1:" + std::to_string(port), "--storage",
                                storage.string(), "--players", std::to_string(players)},
                               LogOf("peer" + std::to_string(index + 1)));
  }

  // The hub and `count` peers, one after the other so that the first makes
  // the lobby and owns it, each holding the slot of its place.
  void BringUp(int count, int players) {
    const uint16_t port = StartHub();
    ASSERT_NE(port, 0) << hub_.ErrorLog();
    for (int i = 0; i < count; ++i) {
      SCOPED_TRACE(i + 1);
      ASSERT_TRUE(StartPeer(i, port, players));
      ASSERT_TRUE(peers_[i].WaitForLine("slot " + std::to_string(i), kStartLimit));
    }
  }

  // Ends the first peers' input and sends the others SIGTERM: each leaves its
  // lobby and stops in order.
  void StopPeers(int count, int byInput) {
    for (int i = 0; i < count; ++i) {
      if (i < byInput) {
        peers_[i].CloseInput();
      } else {
        EXPECT_TRUE(peers_[i].Signal(SIGTERM));
      }
    }
    for (int i = 0; i < count; ++i) {
      EXPECT_EQ(peers_[i].WaitExit(kLeaveLimit), 0) << "peer " << i + 1;
      EXPECT_TRUE(peers_[i].HasLine("net stopped")) << "peer " << i + 1;
    }
  }

  hgtest::ScratchSteamRoot root_{"hourglass-procs"};
  ChildProcess hub_;
  std::array<ChildProcess, kPeers> peers_;
};

TEST_F(NetProcess, ThreePeersTakeSlotsStartTogetherOutliveALostPeerAndLoseEachOtherWithTheHub) {
  ASSERT_NO_FATAL_FAILURE(BringUp(kPeers, kPeers));
  EXPECT_TRUE(peers_[0].WaitForLine("players 3", kShortLimit));
  for (int i = 1; i < kPeers; ++i) EXPECT_FALSE(peers_[i].HasLine("sync sent")) << "peer " << i + 1;

  // The owner's start word sets one moment on every peer's session clock.
  std::vector<uint64_t> starts;
  for (int i = 0; i < kPeers; ++i) {
    const std::optional<uint64_t> at = NumberAfter(peers_[i].WaitForLine("start ", kSyncLimit), "start ");
    ASSERT_TRUE(at) << "peer " << i + 1 << " did not start";
    starts.push_back(*at);
  }
  const auto [earliest, latest] = std::minmax_element(starts.begin(), starts.end());
  EXPECT_LE(static_cast<int64_t>(*latest - *earliest), kStartSpreadMs);
  EXPECT_TRUE(peers_[0].HasLine("sync sent"));
  for (int i = 0; i < kPeers; ++i) ASSERT_TRUE(peers_[i].WaitForLine("finished", kShortLimit)) << "peer " << i + 1;

  // The third peer dies without a word: the hub notices, the others free its slot.
  std::array<size_t, kPeers - 1> seen{};
  for (int i = 0; i < kPeers - 1; ++i) seen[i] = peers_[i].Lines().size();
  ASSERT_TRUE(peers_[2].Signal(SIGKILL));
  const auto killed = Steady::now();
  const auto left = [&] {
    return std::max(std::chrono::duration_cast<Ms>(kLostPeerLimit - (Steady::now() - killed)), Ms(0));
  };
  for (int i = 0; i < kPeers - 1; ++i) {
    EXPECT_TRUE(peers_[i].WaitForErrorLog("* AUID 2 is free", left())) << "peer " << i + 1;
  }
  EXPECT_TRUE(peers_[0].WaitForLine("players 2", left(), seen[0]));
  EXPECT_TRUE(peers_[1].WaitForLine("players 2", kShortLimit, seen[1]));
  for (int i = 0; i < kPeers - 1; ++i) {
    EXPECT_FALSE(peers_[i].HasLine("phase", seen[i])) << "peer " << i + 1 << "'s lobby stopped running";
    EXPECT_FALSE(peers_[i].HasLine("slot", seen[i])) << "peer " << i + 1 << " lost its own slot";
  }

  // Without the hub the two lose each other and themselves: even with the
  // match finished, each one's own member is expelled and its lobby gives up.
  for (int i = 0; i < kPeers - 1; ++i) seen[i] = peers_[i].Lines().size();
  ASSERT_TRUE(hub_.Signal(SIGTERM));
  EXPECT_EQ(hub_.WaitExit(kShortLimit), 0);
  for (int i = 0; i < kPeers - 1; ++i) {
    EXPECT_TRUE(peers_[i].WaitForErrorLog("lost: the hub closed the connection", kShortLimit)) << "peer " << i + 1;
    EXPECT_TRUE(peers_[i].WaitForLine("phase 3", kShortLimit, seen[i])) << "peer " << i + 1 << "'s lobby still runs";
    EXPECT_TRUE(peers_[i].WaitForErrorLog("}: expelled", kShortLimit)) << "peer " << i + 1;
    EXPECT_TRUE(peers_[i].WaitForErrorLog("}: alert", kShortLimit)) << "peer " << i + 1;
  }
  StopPeers(kPeers - 1, kPeers - 1);
}

TEST_F(NetProcess, PeersStandingByForAStartGiveTheirLobbiesUpWhenTheHubStops) {
  // Three are wanted, so the start word never comes and both stand by.
  ASSERT_NO_FATAL_FAILURE(BringUp(2, kPeers));
  // A guest stands by once its lobby runs, which waits for its clock to be set.
  for (int i = 0; i < 2; ++i) ASSERT_TRUE(peers_[i].WaitForLine("standing by", kStartLimit)) << "peer " << i + 1;
  std::array<size_t, 2> seen{peers_[0].Lines().size(), peers_[1].Lines().size()};

  ASSERT_TRUE(hub_.Signal(SIGTERM));
  EXPECT_EQ(hub_.WaitExit(kShortLimit), 0);
  for (int i = 0; i < 2; ++i) {
    EXPECT_TRUE(peers_[i].WaitForLine("phase 3", kShortLimit, seen[i])) << "peer " << i + 1 << "'s lobby still runs";
    EXPECT_TRUE(peers_[i].WaitForErrorLog("}: alert", kShortLimit)) << "peer " << i + 1;
    EXPECT_FALSE(peers_[i].HasLine("start ", seen[i])) << "peer " << i + 1;
  }
  StopPeers(2, 1);
}

}  // namespace
