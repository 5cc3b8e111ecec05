// A Steam stand-in fixture: a fresh storage folder, options the test can change, a log capture, and restarts.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "compat/Log.h"
#include "compat/steam/SteamApi.h"

namespace steamtest {

// What became of one asynchronous call.
template <class P>
struct Answer {
  bool arrived = false;
  bool ioFailure = false;
  P result{};
};

// Waits up to `frames` frames for the answer to `call`, `pause` between two
// frames (an answer that waits for another process's lock takes a while).
template <class P>
Answer<P> Await(compat::steam::SteamAPICall_t call, int frames = 1,
                std::chrono::milliseconds pause = std::chrono::milliseconds(0)) {
  struct Holder {
    void On(P* result, bool ioFailure) {
      answer.arrived = true;
      answer.ioFailure = ioFailure;
      answer.result = *result;
    }
    compat::steam::CCallResult<Holder, P> result;
    Answer<P> answer;
  } holder;
  holder.result.Set(call, &holder, &Holder::On);
  for (int frame = 0; frame < frames && !holder.answer.arrived; ++frame) {
    if (frame > 0) {
      std::this_thread::sleep_for(pause);
    }
    compat::steam::SteamAPI_RunCallbacks();
  }
  return holder.answer;
}

class SteamFixture : public testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "hourglass-steam-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
    options_.storageRoot = root_.string();
    options_.accountId = 7;
    compat::SetLogSink([this](std::string_view line) { log_.emplace_back(line); });
  }

  void TearDown() override {
    compat::steam::SteamAPI_Shutdown();
    compat::steam::UseSteamOptions(std::nullopt);
    compat::SetLogSink({});
    std::filesystem::remove_all(root_);
  }

  bool Start() {
    compat::steam::UseSteamOptions(options_);
    return compat::steam::SteamAPI_Init();
  }

  void Restart() {
    compat::steam::SteamAPI_Shutdown();
    ASSERT_TRUE(Start());
  }

  std::filesystem::path AccountFolder() const { return root_ / std::to_string(options_.accountId); }

  std::filesystem::path root_;
  compat::steam::SteamOptions options_;
  std::vector<std::string> log_;
};

}  // namespace steamtest
