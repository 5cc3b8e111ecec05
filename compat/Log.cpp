// The stand-ins' log channel.
#include "compat/Log.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace compat {
namespace {

std::mutex g_sinkLock;  // lines come from the main thread and the audio and file workers
LogSink g_sink;

}  // namespace

void SetLogSink(LogSink sink) {
  std::lock_guard lock(g_sinkLock);
  g_sink = std::move(sink);
}

void LogLine(const char* format, ...) {
  char line[1024];
  va_list args;
  va_start(args, format);
  std::vsnprintf(line, sizeof line, format, args);
  va_end(args);

  std::lock_guard lock(g_sinkLock);
  if (g_sink) {
    g_sink(line);
  } else {
    std::fprintf(stderr, "%s\n", line);
  }
}

}  // namespace compat
