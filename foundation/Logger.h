// The log sinks: the base ruk::Logger and the debugger, standard-output and console loggers.
#pragma once

namespace ruk {

// Receives finished lines. The base class drops them.
class Logger {
 public:
  virtual ~Logger() = default;
  virtual void Write(const char* text);
  // Wide text is UTF-16; the sinks write it as UTF-8.
  virtual void WriteW(const char16_t* text);
};

// The debugger's output; on this platform the debugger reads standard error.
class LoggerVS : public Logger {
 public:
  void Write(const char* text) override;
  void WriteW(const char16_t* text) override;
};

// Standard output, text unchanged.
class LoggerStdOut : public Logger {
 public:
  void Write(const char* text) override;
  void WriteW(const char16_t* text) override;
};

// A console given as a file descriptor; releasing the logger releases the console.
class LoggerConsoleWin : public Logger {
 public:
  explicit LoggerConsoleWin(int fd, bool release_on_destroy = true)
      : fd_(fd), release_(release_on_destroy) {}
  ~LoggerConsoleWin() override;
  LoggerConsoleWin(const LoggerConsoleWin&) = delete;
  LoggerConsoleWin& operator=(const LoggerConsoleWin&) = delete;

  void Write(const char* text) override;
  void WriteW(const char16_t* text) override;

 private:
  int fd_;
  bool release_;
};

}  // namespace ruk
