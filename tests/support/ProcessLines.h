// What the programs the process tests start share: a line written and flushed at once, the wall clock, and the stop signals they only look for.
#pragma once

#include <signal.h>

#include <chrono>
#include <cstdarg>
#include <cstdint>
#include <cstdio>

namespace hgtest {

// One line on the stream, flushed, so the parent reads it at once.
inline void WriteLineV(std::FILE* out, const char* format, va_list args) {
  if (out == nullptr) return;
  std::vfprintf(out, format, args);
  std::fputc('\n', out);
  std::fflush(out);
}

// Milliseconds of the wall clock, comparable across processes.
inline uint64_t WallClockMs() {
  return static_cast<uint64_t>(
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
          .count());
}

// Whether SIGTERM or SIGINT came; the program holds both back from its start.
inline bool StopSignalPending() {
  sigset_t pending;
  sigemptyset(&pending);
  return sigpending(&pending) == 0 && (sigismember(&pending, SIGTERM) == 1 || sigismember(&pending, SIGINT) == 1);
}

}  // namespace hgtest
