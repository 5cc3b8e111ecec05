// Fixtures of the ghost and stats tests: the Steam stand-in on a temp folder, a virtual clock, the game state, and a pump of frames.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "compat/Clock.h"
#include "compat/steam/SteamApi.h"
#include "runtime/Global.h"
#include "steam/LiveStrageData.h"
#include "tests/compat/steam/SteamFixture.h"

namespace ghosttest {

namespace steam = compat::steam;

class CloudFixture : public steamtest::SteamFixture {
 protected:
  void SetUp() override {
    SteamFixture::SetUp();
    compat::UseClock(&clock_);
    options_.accountId = 1;
    options_.personaName = "Ann";
    ASSERT_TRUE(Start());
    Global::GetInstance();
    store_ = std::make_unique<LiveStrageData>();
  }
  void TearDown() override {
    store_.reset();
    Global::DeleteInstance();
    steam::ClearFaults();
    compat::UseClock(nullptr);
    SteamFixture::TearDown();
  }

  void SetHard(bool hard) { Global::GetInstance()->Progress().hard_mode = hard ? 1 : 0; }

  // Restarts the stand-in as another local account on the same storage.
  void PlayAs(uint32_t account, const char* persona) {
    options_.accountId = account;
    options_.personaName = persona;
    Restart();
  }

  // One frame as the shell runs it: the ghost queue, then the Steam callbacks.
  void Frame(uint32_t ms = 16) {
    UpdateLiveStrageData();
    steam::SteamAPI_RunCallbacks();
    clock_.Advance(ms);
  }
  // Frames until the ghost queue is empty; false when it stays busy.
  bool RunQueue(int frames = 100) {
    for (int i = 0; i < frames; ++i) {
      if (IsGhostQueueEmpty()) return true;
      Frame();
    }
    return IsGhostQueueEmpty();
  }

  std::vector<uint8_t> CloudFile(const char* name) {
    std::vector<uint8_t> bytes(8192 + 16);
    bytes.resize(static_cast<size_t>(steam::SteamRemoteStorage()->FileRead(name, bytes.data(), 8192 + 16)));
    return bytes;
  }

  compat::VirtualClock clock_{1000};
  std::unique_ptr<LiveStrageData> store_;
};

}  // namespace ghosttest
