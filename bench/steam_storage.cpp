// The Steam stand-in's writes as a frame sees them: a stats store, a cloud save write, and a board upload while another process holds the boards' lock.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "compat/steam/SteamApi.h"

namespace {

using namespace compat::steam;

// A stand-in started on a fresh storage folder, shut down and removed at the end.
class StandIn {
 public:
  StandIn() {
    std::string pattern = (std::filesystem::temp_directory_path() / "hourglass-bench-steam-XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr) {
      root_ = pattern;
    }
    SteamOptions options;
    options.storageRoot = root_.string();
    options.accountId = 3;
    UseSteamOptions(options);
    SteamAPI_Init();
  }
  ~StandIn() {
    SteamAPI_Shutdown();
    UseSteamOptions(std::nullopt);
    std::error_code error;
    std::filesystem::remove_all(root_, error);
  }
  const std::filesystem::path& Root() const { return root_; }

 private:
  std::filesystem::path root_;
};

// Every stat and achievement of the game's schema changed, then stored.
void BM_StoreStats(benchmark::State& state) {
  StandIn standIn;
  ISteamUserStats* stats = SteamUserStats();
  int32_t value = 0;
  for (auto _ : state) {
    stats->SetStat("TotalPlayNum", ++value);
    stats->SetAchievement("ACHIEVEMENT_03");
    benchmark::DoNotOptimize(stats->StoreStats());
  }
}
BENCHMARK(BM_StoreStats)->Unit(benchmark::kMicrosecond);

// The 18,128-byte save block written to its cloud file over the previous one.
void BM_CloudSaveWrite(benchmark::State& state) {
  StandIn standIn;
  ISteamRemoteStorage* remote = SteamRemoteStorage();
  std::vector<unsigned char> block(18128, 0x5A);
  for (auto _ : state) {
    ++block[100];
    benchmark::DoNotOptimize(remote->FileWrite("QDVSAVEDATA", block.data(), static_cast<int32_t>(block.size())));
  }
}
BENCHMARK(BM_CloudSaveWrite)->Unit(benchmark::kMicrosecond);

// How long the frame that asks for an upload waits while another game process
// holds the boards' lock.
void BM_UploadWhileBoardsLocked(benchmark::State& state) {
  StandIn standIn;
  const auto folder = standIn.Root() / "leaderboards";
  std::filesystem::create_directories(folder);
  const int holder = ::open((folder / ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  ::flock(holder, LOCK_EX);
  ISteamUserStats* stats = SteamUserStats();
  int32_t score = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(stats->UploadLeaderboardScore(1, k_ELeaderboardUploadScoreMethodForceUpdate, ++score,
                                                           nullptr, 0));
    SteamAPI_RunCallbacks();
  }
  ::close(holder);
  SteamAPI_RunCallbacks();
}
BENCHMARK(BM_UploadWhileBoardsLocked)->Unit(benchmark::kMicrosecond)->Iterations(3);

}  // namespace
