// ruk::Core, the named, levelled log source every foundation object derives from, with the process clock and logger.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdint>

namespace ruk {

class Logger;

// Log levels; anything outside 0..6 is shown as "???".
enum LogLevel : int {
  kTrace = 0,
  kDebug = 1,
  kInfo = 2,
  kNotice = 3,
  kWarning = 4,
  kFatal = 5,
  kCritical = 6,
};

// The threshold an object with level -1 uses.
constexpr int kDefaultThreshold = kInfo;
// Longest text a single log call hands to a logger (the buffer keeps one more byte for the terminator).
constexpr int kMaxLogChars = 511;

const char* LevelName(int level);

// Millisecond tick source; wraps at 2^32 like the system tick.
using TickSource = uint32_t (*)();

// Replaces the tick source (nullptr restores the monotonic clock). Tests and the
// platform install their own so that log times, poll deltas and time-outs follow it.
void SetTickSource(TickSource source);
uint32_t Tick();
// The tick read once before the program's entry; log times count from it.
uint32_t StartTick();
void SetStartTick(uint32_t tick);
// Milliseconds since the start tick, wrapping.
uint32_t ElapsedMs();

class Core {
 public:
  Core() = default;
  Core(const Core&) = default;
  Core& operator=(const Core&) = default;
  virtual ~Core() = default;

  // Heap objects come from the counting heap; a failed allocation yields null
  // (the constructor is then not run), so `new` of any Core must be checked.
  static void* operator new(std::size_t size) noexcept;
  static void operator delete(void* pointer) noexcept;
  // Placement forms stay available for objects built in storage of their own.
  static void* operator new(std::size_t, void* where) noexcept { return where; }
  static void operator delete(void*, void*) noexcept {}

  virtual void Touch() {}
  virtual bool IsValid() const { return true; }

  const char* Name() const { return name_; }
  Logger* GetLogger() const { return logger_; }
  void SetLogger(Logger* logger) { logger_ = logger; }
  int Level() const { return level_; }
  void SetLevel(int level) { level_ = level; }

  // True when a line of this level would be written.
  bool Passes(int level) const {
    if (level < 0) return false;
    return level >= (level_ == -1 ? kDefaultThreshold : level_);
  }

  // The message alone, cut at 511 characters, to the object's logger.
  void Log(int level, const char* format, ...) const __attribute__((format(printf, 3, 4)));
  // One line of this object: "`h:mm:ss.mmm (Level) {address.Name}: " then the message.
  void LogLine(int level, const char* format, ...) const __attribute__((format(printf, 3, 4)));

 protected:
  void SetName(const char* name) { name_ = name; }
  // Allocation with an explicit heap tag, for classes whose blocks carry another tag.
  static void* AllocTagged(std::size_t size, const char* tag) noexcept;

 private:
  friend void LogLine(int level, const char* format, ...);
  void Emit(const char* text) const;
  // Prefix and message share one 512-byte buffer, so the whole line obeys the cut.
  static void EmitLine(const Core& source, int level, const Core* object, const char* format,
                       va_list args);

  const char* name_ = "Core";
  Logger* logger_ = nullptr;
  int level_ = -1;
};

// The source of lines that belong to no object.
Core& DefaultCore();

// A line of no object: "`h:mm:ss.mmm (Level): " then the message, through the default core.
void LogLine(int level, const char* format, ...) __attribute__((format(printf, 2, 3)));

// The logger used by objects without one of their own; nullptr means standard output.
void SetProcessLogger(Logger* logger);
Logger* GetProcessLogger();

}  // namespace ruk
