// Entry of hourglass-hub, the lobby and relay server: runs until SIGTERM or SIGINT.
#include <signal.h>

#include <atomic>
#include <cstdio>

#include "compat/steam/HubProgram.h"

namespace {

std::atomic<bool> g_stop{false};

void OnSignal(int) { g_stop.store(true); }

}  // namespace

int main(int argc, char** argv) {
  struct sigaction action = {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGINT, &action, nullptr);
  return compat::steam::RunHubProgram(argc, argv, stdout, g_stop);
}
