// The bounded shutdown wait.
#include "platform/shell/WaitUntilStopped.h"

#include "compat/Clock.h"
#include "compat/Log.h"

bool WaitUntilStopped(const char* what, const std::function<bool()>& stopped, const std::function<void()>& pump,
                      uint32_t limit, uint32_t interval) {
  uint32_t start = compat::timeGetTime();
  while (!stopped()) {
    if (compat::timeGetTime() - start >= limit) {
      compat::LogLine("%s did not stop within %u ms; going on without it", what, limit);
      return false;
    }
    pump();
    // A service that stops on this pump is seen at once, not a sleep later:
    // every shutdown waited one interval for nothing.
    if (stopped()) break;
    compat::Sleep(interval);
  }
  return true;
}
