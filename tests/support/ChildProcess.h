// ChildProcess: a program the test starts, with its input on a pipe, its output read line by line and its errors in a file; killed when dropped.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hgtest {

class ChildProcess {
 public:
  using Ms = std::chrono::milliseconds;

  ChildProcess() = default;
  // Kills the program when it still runs and reaps it.
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  // Starts `argv` (the program's path first) with its standard error written
  // to `errorLog`. The program is killed when the test process dies.
  bool Start(const std::vector<std::string>& argv, const std::filesystem::path& errorLog);
  bool Running() const { return pid_ > 0; }
  pid_t Pid() const { return pid_; }

  // Takes in what the program wrote, waiting at most `wait` for something.
  void Read(Ms wait);
  // Every whole line written so far, without line feeds.
  const std::vector<std::string>& Lines() const { return lines_; }
  // The first line from index `from` on that starts with `prefix`, waiting at
  // most `limit` for it; std::nullopt when none came.
  std::optional<std::string> WaitForLine(std::string_view prefix, Ms limit, size_t from = 0);
  // Whether a line from index `from` on starts with `prefix`, without waiting.
  bool HasLine(std::string_view prefix, size_t from = 0) const;

  // What the program wrote to standard error so far.
  std::string ErrorLog() const;
  // Waits at most `limit` until standard error holds `text`.
  bool WaitForErrorLog(std::string_view text, Ms limit) const;

  bool Signal(int signal) const;
  // Ends the program's input.
  void CloseInput();
  // Writes to the program's input; false once it is closed or gone.
  bool Write(std::string_view text);
  // The exit code once the program ended on its own within `limit`; -1 for
  // a program ended by a signal; std::nullopt while it still runs.
  std::optional<int> WaitExit(Ms limit);

 private:
  void Reap();

  pid_t pid_ = -1;
  int input_ = -1;
  int output_ = -1;
  std::filesystem::path errorLog_;
  std::string partial_;
  std::vector<std::string> lines_;
};

}  // namespace hgtest
