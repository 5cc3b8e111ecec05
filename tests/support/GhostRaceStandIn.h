// The ghost race's test ground: the Steam stand-in on a scratch storage root with friends' ghost runs on the stage boards, the ghost store, and the ghost race's calls installed.
#pragma once

#include <stdlib.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "compat/steam/SteamApi.h"
#include "runtime/services/GhostRaceServices.h"
#include "steam/LiveStrageData.h"
#include "tools/writers/AccountsFileWriter.h"
#include "tools/writers/GhostFileWriter.h"
#include "tools/writers/LeaderboardFileWriter.h"

namespace hgtest {

class GhostRaceStandIn {
 public:
  // The player and the friends whose runs the tests share.
  static constexpr uint32_t kPlayer = 1;
  static constexpr uint32_t kFriend = 2;
  static constexpr uint32_t kOtherFriend = 3;

  struct BoardRow {
    uint32_t account;
    int32_t score;
    compat::steam::UGCHandle_t ugc = compat::steam::k_UGCHandleInvalid;
  };

  GhostRaceStandIn() {
    std::string pattern = (std::filesystem::temp_directory_path() / "hourglass-ghostrace-XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr) root_ = pattern;
    hgtools::AccountsFileWriter accounts;
    accounts.Add(kPlayer, "Ann", {kFriend, kOtherFriend}).Add(kFriend, "Bo").Add(kOtherFriend, "Cy");
    Write(accounts.RelativePath(), accounts.Bytes());
  }
  ~GhostRaceStandIn() {
    SetGhostRaceHooks({});
    store_.reset();
    compat::steam::SteamAPI_Shutdown();
    compat::steam::UseSteamOptions(std::nullopt);
    if (!root_.empty()) std::filesystem::remove_all(root_);
  }
  GhostRaceStandIn(const GhostRaceStandIn&) = delete;
  GhostRaceStandIn& operator=(const GhostRaceStandIn&) = delete;

  // The owner's file holding the run in the stage's slot, shared; its handle.
  compat::steam::UGCHandle_t ShareGhost(uint32_t owner, int stage, const hgtools::GhostRun& run) {
    hgtools::GhostFileWriter file;
    file.SetRun(stage, run);
    return ShareFile(owner, stage, file);
  }
  compat::steam::UGCHandle_t ShareFile(uint32_t owner, int stage, const hgtools::GhostFileWriter& file) {
    const hgtools::SharedGhost ghost = hgtools::ShareGhostFile(owner, stage, file);
    Write(ghost.relativePath, ghost.bytes);
    return ghost.handle;
  }
  // The stage's clear-time board with these rows.
  void WriteBoard(int stage, const std::vector<BoardRow>& rows) {
    char name[32];
    std::snprintf(name, sizeof name, "ClearTimeRank_%02d", stage);
    hgtools::LeaderboardFileWriter board(name);
    for (const BoardRow& row : rows) board.Add(row.account, row.score, row.ugc);
    Write(board.RelativePath(), board.Bytes());
  }

  // Starts the stand-in as the player, makes the store and installs the calls.
  bool Start(bool loggedOn = true) {
    compat::steam::SteamOptions options;
    options.storageRoot = root_.string();
    options.accountId = kPlayer;
    options.loggedOn = loggedOn;
    compat::steam::UseSteamOptions(options);
    if (!compat::steam::SteamAPI_Init()) return false;
    store_ = std::make_unique<LiveStrageData>();
    InstallGhostRaceHooks();
    return true;
  }
  // One frame of the Steam side as the shell runs it.
  void Pump() {
    UpdateLiveStrageData();
    compat::steam::SteamAPI_RunCallbacks();
  }

  LiveStrageData& Store() { return *store_; }
  // Drops the store: the ghost race then has nowhere to load into.
  void DropStore() { store_.reset(); }

 private:
  void Write(const std::string& relative, const std::vector<uint8_t>& bytes) {
    const std::filesystem::path path = root_ / relative;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                 static_cast<std::streamsize>(bytes.size()));
  }

  std::filesystem::path root_;
  std::unique_ptr<LiveStrageData> store_;
};

}  // namespace hgtest
