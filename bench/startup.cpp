// Start-up time: the game from nothing to its first presented frame on the sample data, in this process and as a process of its own.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <malloc.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "bench/SampleGameRun.h"
#include "compat/d3d9/Direct3D9.h"
#include "game/Game.h"
#include "tools/sample/SampleTree.h"

extern char** environ;

namespace {

// StartUp and the first frame, without a renderer; the shutdown is left out
// of the time. The heap is given back to the system between starts, so each
// start pays for the memory it touches as a fresh process does (on this kind
// of machine page faults are a good part of the start); the libraries stay
// loaded, which the process figure below includes.
void BM_StartUpToFirstFrame(benchmark::State& state) {
  bench::SampleGameSetting setting(compat::d3d9::RendererKind::None);
  for (auto _ : state) {
    if (!setting.StartGame()) {
      state.SkipWithError("the game did not start");
      break;
    }
    benchmark::DoNotOptimize(game::RunFrame());
    state.PauseTiming();
    game::Shutdown();
    malloc_trim(0);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_StartUpToFirstFrame)->Unit(benchmark::kMillisecond);

// The built executable beside this program's folder ("bench/.." + "app").
std::filesystem::path GameExecutable() {
  std::error_code error;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return {};
  const std::filesystem::path game = self.parent_path().parent_path() / "app" / "hourglass";
  return std::filesystem::is_regular_file(game, error) ? game : std::filesystem::path();
}

// Runs the program with the variables added to this process's and its output
// dropped; its exit code, or -1 when it could not be run.
int RunQuietly(const std::filesystem::path& program, const std::vector<std::string>& variables) {
  std::vector<std::string> entries(variables);
  for (char** variable = environ; *variable != nullptr; ++variable) entries.emplace_back(*variable);
  std::vector<char*> environment;
  for (std::string& entry : entries) environment.push_back(entry.data());
  environment.push_back(nullptr);
  std::string path = program.string();
  char* arguments[] = {path.data(), nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t child = 0;
  const int spawned = posix_spawn(&child, path.c_str(), &actions, nullptr, arguments, environment.data());
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return -1;
  int status = 0;
  if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

// The whole process with one frame, as a player starts it: the executable
// finds the sample data beside it, so a copy of it runs in the sample folder.
void BM_ProcessToFirstFrame(benchmark::State& state) {
  const std::filesystem::path built = GameExecutable();
  if (built.empty()) {
    state.SkipWithError("the built game executable was not found beside the benchmarks");
    return;
  }
  // The same sample folder the in-process start uses; it goes with the setting.
  const bench::SampleGameSetting setting(compat::d3d9::RendererKind::None);
  const std::filesystem::path& folder = setting.Folder();
  std::error_code error;
  const std::filesystem::path game = folder / "hourglass";
  if (!std::filesystem::copy_file(built, game, std::filesystem::copy_options::overwrite_existing, error)) {
    state.SkipWithError("the game could not be copied beside the sample data");
    return;
  }
  const std::vector<std::string> variables = {"HOURGLASS_HEADLESS=1", "HOURGLASS_RENDERER=none", "HOURGLASS_FRAMES=1",
                                              "HOURGLASS_STEAM_DATA=" + (folder / hgtools::kSampleSteamFolder).string()};
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    const int code = RunQuietly(game, variables);
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    if (code != 0) {
      state.SkipWithError("the game process failed");
      break;
    }
  }
}
BENCHMARK(BM_ProcessToFirstFrame)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

}  // namespace
