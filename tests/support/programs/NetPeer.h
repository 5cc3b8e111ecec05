// NetPeer: one versus session member in a process of its own, on the real clock and a hub, that reports what it sees as lines on standard output.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "compat/steam/HubAddress.h"

namespace hgtest {

class NetPeer {
 public:
  struct Options {
    uint32_t account = 1;
    std::string name;
    compat::steam::HubAddress hub;
    // The Steam stand-in's folder; empty: a temporary one of the peer's own.
    std::string storage;
    // The owner starts the match once this many slots are held.
    int players = 3;
  };

  // The frame rate of the loop.
  static constexpr int kFramesPerSecond = 60;
  // How long a started peer runs before it calls its match finished.
  static constexpr uint32_t kFinishAfterMs = 200;
  // The longest start-up waits for the session network to run.
  static constexpr uint32_t kNetStartLimitMs = 5000;
  // The longest shut-down waits for the session network to stop.
  static constexpr uint32_t kNetStopLimitMs = 5000;

  // Reads "--account N --name TEXT --hub HOST:PORT [--storage DIR] [--players N]";
  // false with a line on `errors` for anything missing or out of range.
  static bool ParseArguments(int argc, char** argv, Options& out, std::FILE* errors);

  NetPeer(Options options, std::FILE* out);

  // Runs until SIGTERM or SIGINT comes or standard input ends; the exit code.
  // The two signals are held back from the start, and only looked for.
  int Run();

 private:
  bool Start();
  void Frame();
  void Observe();
  // The owner's start word, sent once every slot holder stands by.
  void MaybeSendStart();
  bool AllStandingBy();
  void Stop();
  bool InputEnded();
  static bool StopSignalled();
  void Report(const char* format, ...) __attribute__((format(printf, 2, 3)));

  Options options_;
  std::FILE* out_;
  std::string scratch_;
  bool steamStarted_ = false;
  bool inputOpen_ = true;

  int lastPhase_ = -1;
  int lastSlot_ = -1;
  std::string lastPlayers_;
  bool standingBy_ = false;
  bool startSent_ = false;
  bool started_ = false;
  bool finished_ = false;
  uint32_t startedAt_ = 0;
};

// The program's body: arguments, the run, the exit code.
int RunNetPeer(int argc, char** argv);

}  // namespace hgtest
