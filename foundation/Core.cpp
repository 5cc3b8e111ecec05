// ruk::Core: level filtering, line prefixes, logger fallback, the process clock and logger.
#include "foundation/Core.h"

#include <atomic>
#include <chrono>
#include <cstdarg>
#include <cstdio>

#include "foundation/Heap.h"
#include "foundation/Logger.h"

namespace ruk {
namespace {

// Cutting the count to 32 bits makes it wrap after about 49.7 days; unsigned differences stay
// right across one wrap.
uint32_t SteadyMs() {
  using namespace std::chrono;
  return static_cast<uint32_t>(
      duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

// Constant initialisation sets both pointers before any dynamic initialiser runs, so static
// objects can already read the clock and log.
constinit std::atomic<TickSource> g_tickSource{&SteadyMs};
constinit std::atomic<Logger*> g_processLogger{nullptr};

// The first call reads the clock once, whichever static initialiser makes it; later calls share
// that value. SetStartTick also passes through here before overwriting it.
std::atomic<uint32_t>& StartTickStorage() {
  static std::atomic<uint32_t> start{Tick()};
  return start;
}

// The start tick is taken during static initialisation, before the entry runs.
[[maybe_unused]] const uint32_t g_startTickTaken = StartTick();

constexpr size_t kLineBuffer = kMaxLogChars + 1;

// Writes the time fields and the level name; the text is always terminated.
int FormatPrefix(char* buffer, int level, const Core* object) {
  // 3723004 ms prints as 1:02:03.004; hours are not reduced to days.
  const uint32_t elapsed = ElapsedMs();
  const unsigned hours = elapsed / 3600000u;
  const unsigned minutes = elapsed / 60000u % 60u;
  const unsigned seconds = elapsed / 1000u % 60u;
  const unsigned millis = elapsed % 1000u;
  int n;
  if (object) {
    n = std::snprintf(buffer, kLineBuffer, "`%u:%02u:%02u.%03u (%s) {%p.%s}: ", hours, minutes,
                      seconds, millis, LevelName(level), static_cast<const void*>(object),
                      object->Name());
  } else {
    n = std::snprintf(buffer, kLineBuffer, "`%u:%02u:%02u.%03u (%s): ", hours, minutes, seconds,
                      millis, LevelName(level));
  }
  if (n < 0) n = 0;
  // snprintf returns the length it wanted, not what it wrote. Capping it at 511 keeps the caller's
  // write position on the terminator, with at least one byte left.
  return n < static_cast<int>(kLineBuffer) ? n : static_cast<int>(kLineBuffer) - 1;
}

}  // namespace

// The source supplies the logger, the object only the prefix; a null object leaves out address and
// name.
void Core::EmitLine(const Core& source, int level, const Core* object, const char* format,
                    va_list args) {
  char line[kLineBuffer];
  const int used = FormatPrefix(line, level, object);
  // A 40-character prefix leaves 472 bytes, so 471 message characters and the terminator.
  std::vsnprintf(line + used, kLineBuffer - used, format, args);
  source.Emit(line);
}

const char* LevelName(int level) {
  static const char* const kNames[] = {"Trace",   "Debug", "Info",    "Notice",
                                       "Warning", "Fatal", "Critical"};
  if (level < 0 || level > kCritical) return "???";
  return kNames[level];
}

void SetTickSource(TickSource source) { g_tickSource.store(source ? source : &SteadyMs); }
uint32_t Tick() { return g_tickSource.load(std::memory_order_relaxed)(); }
uint32_t StartTick() { return StartTickStorage().load(std::memory_order_relaxed); }
void SetStartTick(uint32_t tick) { StartTickStorage().store(tick); }
// Unsigned subtraction survives a wrap: start 0xFFFFFFF0 and tick 0x10 give 32.
uint32_t ElapsedMs() { return Tick() - StartTick(); }

void SetProcessLogger(Logger* logger) { g_processLogger.store(logger); }
Logger* GetProcessLogger() { return g_processLogger.load(); }

// Built on first use, so it is ready even for lines logged during static initialisation.
Core& DefaultCore() {
  static Core core;
  return core;
}

void* Core::operator new(std::size_t size) noexcept { return AllocTagged(size, "ruk::Core"); }

void Core::operator delete(void* pointer) noexcept { GetHeap().Free(pointer); }

void* Core::AllocTagged(std::size_t size, const char* tag) noexcept {
  // The heap takes a 32-bit size; without this check the cast would cut a larger request down to a
  // block too small.
  if (size > UINT32_MAX) return nullptr;
  return GetHeap().Alloc(static_cast<uint32_t>(size), tag);
}

// The object's own logger wins, then the process logger, then a standard output logger made just
// for this text.
void Core::Emit(const char* text) const {
  if (logger_) {
    logger_->Write(text);
  } else if (Logger* process = GetProcessLogger()) {
    process->Write(text);
  } else {
    LoggerStdOut fallback;
    fallback.Write(text);
  }
}

void Core::Log(int level, const char* format, ...) const {
  // Filtering comes first, so a suppressed line costs no formatting.
  if (!Passes(level)) return;
  char text[kLineBuffer];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  Emit(text);
}

void Core::LogLine(int level, const char* format, ...) const {
  if (!Passes(level)) return;
  va_list args;
  va_start(args, format);
  EmitLine(*this, level, this, format, args);
  va_end(args);
}

void LogLine(int level, const char* format, ...) {
  // The default core's level and logger decide here.
  const Core& source = DefaultCore();
  if (!source.Passes(level)) return;
  va_list args;
  va_start(args, format);
  Core::EmitLine(source, level, nullptr, format, args);
  va_end(args);
}

}  // namespace ruk
