// Shared test doubles for the foundation: a capturing logger, a settable tick, a heap with a scriptable raw allocator.
#pragma once

#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "foundation/Core.h"
#include "foundation/Heap.h"
#include "foundation/Logger.h"

namespace foundation_test {

class CaptureLogger : public ruk::Logger {
 public:
  void Write(const char* text) override { lines.emplace_back(text); }
  bool Has(const std::string& part) const {
    for (const auto& line : lines) {
      if (line.find(part) != std::string::npos) return true;
    }
    return false;
  }
  std::vector<std::string> lines;
};

// printf into a std::string, for building the exact lines expected.
inline std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
inline std::string Format(const char* format, ...) {
  char text[1024];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  return text;
}

// The tick the foundation reads while a fixture runs.
struct FakeTick {
  static inline uint32_t now = 0;
  static uint32_t Read() { return now; }
};

// Raw memory from malloc, with failures on demand. Freed raw blocks can be
// kept (and released when the heap goes) so that a second free reads a header
// that still exists.
class TestHeap : public ruk::Heap {
 public:
  ~TestHeap() override {
    for (void* raw : kept_) std::free(raw);
    for (void* raw : live_) std::free(raw);
  }
  void* RawAlloc(uint32_t bytes) override {
    ++raw_allocs;
    if (fail_all || (fail_after >= 0 && raw_allocs > fail_after)) return nullptr;
    void* raw = std::malloc(bytes);
    last_raw = raw;
    live_.insert(raw);
    return raw;
  }
  void RawFree(void* raw) override {
    ++raw_frees;
    live_.erase(raw);
    if (keep_freed) {
      kept_.push_back(raw);
    } else {
      std::free(raw);
    }
  }

  bool fail_all = false;
  int fail_after = -1;  // raw allocations that succeed before the rest fail; -1: all succeed
  bool keep_freed = false;
  int raw_allocs = 0;
  int raw_frees = 0;
  void* last_raw = nullptr;

 private:
  std::set<void*> live_;
  std::vector<void*> kept_;
};

// Every foundation test runs on a fake tick starting at 0, with the process
// logger and the heap log captured, and on its own heap.
class FoundationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_start_ = ruk::StartTick();
    FakeTick::now = 0;
    ruk::SetTickSource(&FakeTick::Read);
    ruk::SetStartTick(0);
    ruk::SetProcessLogger(&log);
    saved_heap_logger_ = ruk::GetHeapLog().GetLogger();
    ruk::GetHeapLog().SetLogger(&heap_log);
    ruk::SetHeap(&heap);
  }
  void TearDown() override {
    EXPECT_EQ(heap.Count(), 0u) << "blocks left on the test heap";
    ruk::SetHeap(nullptr);
    ruk::GetHeapLog().SetLogger(saved_heap_logger_);
    ruk::GetHeapLog().SetLevel(-1);
    ruk::SetProcessLogger(nullptr);
    ruk::SetTickSource(nullptr);
    ruk::SetStartTick(saved_start_);
  }
  void Advance(uint32_t ms) { FakeTick::now += ms; }

  CaptureLogger log;
  CaptureLogger heap_log;
  TestHeap heap;

 private:
  uint32_t saved_start_ = 0;
  ruk::Logger* saved_heap_logger_ = nullptr;
};

}  // namespace foundation_test
