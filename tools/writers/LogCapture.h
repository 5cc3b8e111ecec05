// Collects the stand-ins' log lines while it lives, for tests that check refusals are reported once.
#pragma once

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "compat/Log.h"

namespace hgtools {

class LogCapture {
 public:
  LogCapture() {
    compat::SetLogSink([this](std::string_view line) {
      std::lock_guard guard(lock_);
      lines_.emplace_back(line);
    });
  }
  ~LogCapture() { compat::SetLogSink({}); }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<std::string> Lines() const {
    std::lock_guard guard(lock_);
    return lines_;
  }
  size_t Count() const { return Lines().size(); }
  void Clear() {
    std::lock_guard guard(lock_);
    lines_.clear();
  }

 private:
  mutable std::mutex lock_;
  std::vector<std::string> lines_;
};

}  // namespace hgtools
