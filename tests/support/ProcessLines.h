// What the programs the process tests start share: their options, a line written and flushed at once, the wall clock, and the stop signals they only look for.
#pragma once

#include <signal.h>

#include <charconv>
#include <chrono>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string_view>

namespace hgtest {

// A whole decimal number in [lowest, highest], nothing else in the text.
inline bool ParseWholeNumber(std::string_view text, int64_t lowest, int64_t highest, int64_t& out) {
  int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return false;
  if (value < lowest || value > highest) return false;
  out = value;
  return true;
}

// The command line as "--key value" pairs, each handed to `take`, which
// answers whether it took the pair. A key without a value, or a pair not
// taken, is refused with one line on `errors` naming the program.
inline bool ReadOptionPairs(int argc, char** argv, const char* program, std::FILE* errors,
                            const std::function<bool(std::string_view key, std::string_view value)>& take) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view key = argv[i];
    if (i + 1 >= argc) {
      std::fprintf(errors, "%s: %s wants a value\n", program, argv[i]);
      return false;
    }
    const std::string_view value = argv[++i];
    if (!take(key, value)) {
      std::fprintf(errors, "%s: bad %.*s %.*s\n", program, static_cast<int>(key.size()), key.data(),
                   static_cast<int>(value.size()), value.data());
      return false;
    }
  }
  return true;
}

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
