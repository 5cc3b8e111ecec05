// Fuzzes the Steam stand-in's board file payload: header, row count and rows, then ranking on what was read.
#include <cstdint>

#include "compat/steam/LeaderboardFile.h"
#include "tests/fuzz/FuzzSeeds.h"
#include "tools/writers/LeaderboardFileWriter.h"

namespace {

using namespace compat::steam;

fuzzseeds::Seeds MakeSeeds() {
  fuzzseeds::Seeds seeds;
  hgtools::LeaderboardFileWriter times("ClearTimeRank_00");
  for (uint32_t account = 1; account <= 5; ++account) {
    times.Add(account, static_cast<int32_t>(90000 - account * 1000), account == 2 ? 0x200000001ull : k_UGCHandleInvalid);
  }
  seeds.emplace_back("times", times.Board().Encode());
  seeds.emplace_back("empty", hgtools::LeaderboardFileWriter("MULTI_VICTORY").Board().Encode());
  seeds.emplace_back("ties", hgtools::LeaderboardFileWriter("HighestGold_60_HARD").Add(4, 7).Add(9, 7).Board().Encode());
  return seeds;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzseeds::Initialize(MakeSeeds);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  LeaderboardFile board;
  std::string problem;
  if (!LeaderboardFile::Decode(std::span(data, size), board, problem)) {
    return 0;
  }
  // What was read ranks and uploads like any board, and writes back to the same payload.
  for (size_t i = 1; i < board.Entries().size(); ++i) {
    if (board.IsBetter(board.Entries()[i].score, board.Entries()[i - 1].score)) {
      __builtin_trap();
    }
  }
  const uint32_t first = board.Entries().empty() ? 1 : board.Entries().front().accountId;
  if (board.Entries().size() < 64) {
    LeaderboardFile again;
    if (!LeaderboardFile::Decode(board.Encode(), again, problem) || again.Entries().size() != board.Entries().size()) {
      __builtin_trap();
    }
  }
  board.Upload(first, 0, k_ELeaderboardUploadScoreMethodKeepBest);
  board.Attach(first, 1);
  return board.RankOf(first) == 0 ? -1 : 0;
}
