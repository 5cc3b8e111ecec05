// A Steam stand-in with seeded boards and accounts on a virtual clock, for the leaderboard downloads and the screens that show them.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "compat/Clock.h"
#include "compat/steam/AccountsFile.h"
#include "compat/steam/LeaderboardFile.h"
#include "tests/compat/steam/SteamFixture.h"
#include "tools/writers/AccountsFileWriter.h"
#include "tools/writers/LeaderboardFileWriter.h"

namespace steamtest {

// The user is account 7 ("Me"), with friends 8 and 9; 10 is a stranger.
class LeaderboardFixture : public SteamFixture {
 protected:
  static constexpr uint32_t kMe = 7;
  static constexpr uint32_t kFriendA = 8;
  static constexpr uint32_t kFriendB = 9;
  static constexpr uint32_t kStranger = 10;

  void SetUp() override {
    SteamFixture::SetUp();
    compat::UseClock(&clock_);
    hgtools::AccountsFileWriter accounts;
    accounts.Add(kMe, "Me", {kFriendA, kFriendB}).Add(kFriendA, "Friend A").Add(kFriendB, "Friend B");
    accounts.Add(kStranger, "Stranger");
    WriteFile(hgtools::AccountsFileWriter::RelativePath(), accounts.Bytes());
  }

  void TearDown() override {
    SteamFixture::TearDown();
    compat::UseClock(nullptr);
  }

  void WriteBoard(const hgtools::LeaderboardFileWriter& board) { WriteFile(board.RelativePath(), board.Bytes()); }

  void WriteFile(const std::string& relative, const std::vector<uint8_t>& bytes) {
    const std::filesystem::path path = root_ / relative;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }

  // Frames of the callback pump.
  static void Pump(int frames = 1) {
    for (int i = 0; i < frames; ++i) compat::steam::SteamAPI_RunCallbacks();
  }

  compat::VirtualClock clock_{1000};
};

}  // namespace steamtest
