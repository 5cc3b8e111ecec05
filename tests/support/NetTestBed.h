// NetTestBed: a fresh session network module on a virtual clock over the Steam stand-in, with the log lines recorded, for tests of the network.
#pragma once

#include <cstdint>
#include <memory>

#include "compat/Clock.h"
#include "net/SteamNet.h"
#include "tests/support/LogRecorder.h"
#include "tests/support/ScratchSteamRoot.h"

namespace hgtest {

class NetTestBed {
 public:
  struct Options {
    uint32_t clockStart = 100000;
    uint32_t accountId = 1;
    // Starts the stand-in (without it every Steam call of the module fails).
    bool startSteam = true;
    // Starts the module and polls it until it runs (needs the stand-in logged on).
    bool startNet = true;
  };

  NetTestBed();
  explicit NetTestBed(Options options);
  // Winds the module down (bounded), then the stand-in, the clock and the log.
  ~NetTestBed();
  NetTestBed(const NetTestBed&) = delete;
  NetTestBed& operator=(const NetTestBed&) = delete;

  compat::VirtualClock& Clock() { return clock_; }
  SteamNet& Net() { return *net_; }
  LogRecorder& Log() { return log_; }
  // The local user.
  CSteamID Me() const;

  // One frame: the stand-in's callbacks, then one poll of the module.
  void Frame();
  // Frames until nothing is waiting, at most `frames`.
  void Pump(int frames = 8);
  // Moves the clock on, then pumps.
  void Advance(uint32_t ms);

  // Finalises the module and runs frames until it stopped; false when it did not within `frames`.
  bool StopNet(int frames = 64);

 private:
  Options options_;
  compat::VirtualClock clock_;
  LogRecorder log_;
  ScratchSteamRoot root_{"hourglass-net"};
  uint32_t savedStartTick_ = 0;
  std::unique_ptr<SteamNet> net_;
  bool steamStarted_ = false;
};

}  // namespace hgtest
