// A Steam stand-in with seeded accounts (and boards, when asked) on a virtual clock, for the leaderboard downloads and the screens that show them.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "compat/Clock.h"
#include "tests/compat/steam/SteamFixture.h"
#include "tools/writers/AccountsFileWriter.h"
#include "tools/writers/LeaderboardFileWriter.h"

namespace steamtest {

// The accounts and boards the leaderboard tests share, written under a storage
// root. The user is account 7 ("Me"), with friends 8 and 9; 10 is a stranger.
struct SeededBoards {
  static constexpr uint32_t kMe = 7;
  static constexpr uint32_t kFriendA = 8;
  static constexpr uint32_t kFriendB = 9;
  static constexpr uint32_t kStranger = 10;

  static void WriteFile(const std::filesystem::path& root, const std::string& relative,
                        const std::vector<uint8_t>& bytes) {
    const std::filesystem::path path = root / relative;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  static void WriteBoard(const std::filesystem::path& root, const hgtools::LeaderboardFileWriter& board) {
    WriteFile(root, board.RelativePath(), board.Bytes());
  }

  static void WriteAccounts(const std::filesystem::path& root) {
    hgtools::AccountsFileWriter accounts;
    accounts.Add(kMe, "Me", {kFriendA, kFriendB}).Add(kFriendA, "Friend A").Add(kFriendB, "Friend B");
    accounts.Add(kStranger, "Stranger");
    WriteFile(root, hgtools::AccountsFileWriter::RelativePath(), accounts.Bytes());
  }
  // Stage 5's hard clear times (stranger, friend A, me, friend B); the ranked
  // victories of 25 strangers with the user last.
  static void WriteBoards(const std::filesystem::path& root) {
    hgtools::LeaderboardFileWriter hardTimes("ClearTimeRank_05_HARD");
    hardTimes.Add(kStranger, 50000).Add(kFriendA, 60000).Add(kMe, 70000).Add(kFriendB, 80000);
    WriteBoard(root, hardTimes);
    hgtools::LeaderboardFileWriter victories("MULTI_VICTORY");
    for (uint32_t account = 100; account < 125; ++account) victories.Add(account, static_cast<int32_t>(account));
    victories.Add(kMe, 1);
    WriteBoard(root, victories);
  }
  static void Write(const std::filesystem::path& root) {
    WriteAccounts(root);
    WriteBoards(root);
  }
};

class LeaderboardFixture : public SteamFixture, protected SeededBoards {
 protected:
  void SetUp() override {
    SteamFixture::SetUp();
    options_.accountId = kMe;
    compat::UseClock(&clock_);
    SeededBoards::WriteAccounts(root_);
  }

  void TearDown() override {
    SteamFixture::TearDown();
    compat::UseClock(nullptr);
  }

  // Files under the storage root.
  void WriteFile(const std::string& relative, const std::vector<uint8_t>& bytes) {
    SeededBoards::WriteFile(root_, relative, bytes);
  }
  void WriteBoard(const hgtools::LeaderboardFileWriter& board) { SeededBoards::WriteBoard(root_, board); }

  // Frames of the callback pump.
  static void Pump(int frames = 1) {
    for (int i = 0; i < frames; ++i) compat::steam::SteamAPI_RunCallbacks();
  }

  compat::VirtualClock clock_{1000};
};

}  // namespace steamtest
