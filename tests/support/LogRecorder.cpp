// The run's log lines.
#include "tests/support/LogRecorder.h"

#include "compat/Log.h"
#include "compat/win32/ShiftJis.h"

namespace hgtest {

// Gathers two log routes, the sink installed here and the Logger overrides, into one list. Both
// end in Add, which shares a lock with the readers, so lines may arrive from several threads.
LogRecorder::LogRecorder() {
  compat::SetLogSink([this](std::string_view line) { Add(line); });
}

// The sink captured `this`, so it must go before the list does.
LogRecorder::~LogRecorder() { compat::SetLogSink({}); }

void LogRecorder::Write(const char* text) { Add(text != nullptr ? text : ""); }

void LogRecorder::WriteW(const char16_t* text) { Add(compat::win32::Utf16ToUtf8(text != nullptr ? text : u"")); }

// Only trailing line ends go: "ready\r\n" is stored as "ready", and "\n" alone becomes an empty
// entry.
void LogRecorder::Add(std::string_view text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.remove_suffix(1);
  std::lock_guard guard(lock_);
  lines_.emplace_back(text);
}

std::vector<std::string> LogRecorder::Lines() const {
  std::lock_guard guard(lock_);
  return lines_;
}

size_t LogRecorder::Count(std::string_view fragment) const {
  std::lock_guard guard(lock_);
  size_t count = 0;
  for (const std::string& line : lines_) {
    if (line.find(fragment) != std::string::npos) ++count;
  }
  return count;
}

void LogRecorder::Clear() {
  std::lock_guard guard(lock_);
  lines_.clear();
}

}  // namespace hgtest
