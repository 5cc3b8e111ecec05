// LogRecorder: one ordered list of the log lines a run writes, from the stand-ins' channel and from the foundation's process logger.
#pragma once

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/Logger.h"

namespace hgtest {

class LogRecorder final : public ruk::Logger {
 public:
  // Takes the stand-ins' log sink while it lives; the process logger is the
  // caller's to point here (the shell installs it at start-up).
  LogRecorder();
  ~LogRecorder() override;
  LogRecorder(const LogRecorder&) = delete;
  LogRecorder& operator=(const LogRecorder&) = delete;

  void Write(const char* text) override;
  void WriteW(const char16_t* text) override;

  std::vector<std::string> Lines() const;
  // How many lines contain the fragment.
  size_t Count(std::string_view fragment) const;
  void Clear();

 private:
  void Add(std::string_view text);

  mutable std::mutex lock_;
  std::vector<std::string> lines_;
};

}  // namespace hgtest
