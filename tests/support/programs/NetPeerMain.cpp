// Entry of the net peer, the versus session member that the multi-process tests start: runs until SIGTERM, SIGINT or the end of its input.
#include <signal.h>

#include <atomic>

#include "tests/support/programs/NetPeer.h"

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
  // A test that dies leaves the pipe closed; its writes must not kill the peer mid-shut-down.
  signal(SIGPIPE, SIG_IGN);
  return hgtest::RunNetPeer(argc, argv, g_stop);
}
