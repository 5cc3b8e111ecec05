// The stand-ins' own log channel: refusals and failures, one line each, to a sink the game or a test sets.
#pragma once

#include <functional>
#include <string_view>

namespace compat {

// Receives one finished line, without a trailing line feed.
using LogSink = std::function<void(std::string_view line)>;

// Replaces the sink; an empty function restores the default (standard error).
void SetLogSink(LogSink sink);

// Formats one line (cut at 1,023 characters) and hands it to the sink.
void LogLine(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace compat
