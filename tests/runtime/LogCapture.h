// Test helper: collects the log lines written while it lives.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "compat/Log.h"

class LogCapture {
 public:
  LogCapture() {
    compat::SetLogSink([this](std::string_view line) { lines.emplace_back(line); });
  }
  ~LogCapture() { compat::SetLogSink({}); }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<std::string> lines;
};
