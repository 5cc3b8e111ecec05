// Timer period requests, message boxes headless, and the process environment.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "compat/Log.h"
#include "compat/win32/MessageBox.h"
#include "compat/win32/Process.h"
#include "compat/win32/TimerPeriod.h"

namespace {

// Checks timer period requests, message boxes and process calls through their return values and
// the global state they leave. The period list, the log sink and the environment all outlive a
// test, so each test undoes what it set.
TEST(TimerPeriod, RequestsAreRecordedAndEnded) {
  EXPECT_EQ(compat::timeBeginPeriod(1), compat::kTimerNoError);
  EXPECT_EQ(compat::ActiveTimerPeriods(), std::vector<uint32_t>{1});
  // Period 5 was not begun, so ending it is refused, and the entry for 1 has to survive for its
  // own end below to succeed.
  EXPECT_EQ(compat::timeEndPeriod(5), compat::kTimerNoCanDo);
  EXPECT_EQ(compat::timeBeginPeriod(0), compat::kTimerNoCanDo);
  EXPECT_EQ(compat::timeEndPeriod(1), compat::kTimerNoError);
  EXPECT_TRUE(compat::ActiveTimerPeriods().empty());
}

TEST(MessageBox, HeadlessLogsTheTextAndReturns) {
  std::vector<std::string> lines;
  compat::SetLogSink([&](std::string_view line) { lines.emplace_back(line); });
  compat::win32::MessageBox("D3DDeviceが作れません");
  // The second argument is the caption and lands in brackets; the % signs come out unchanged, so
  // the text is not treated as a format string.
  compat::win32::MessageBox("100% ErrorCode:0x%x", "cDirectInit::Init_SoundSystem()",
                            compat::win32::MessageBoxKind::Warning);
  // The sink refers to the local vector, so it is replaced before that vector goes away.
  compat::SetLogSink({});
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "message box: D3DDeviceが作れません");
  EXPECT_EQ(lines[1], "message box [cDirectInit::Init_SoundSystem()]: 100% ErrorCode:0x%x");
}

TEST(Process, EnvironmentAndExecutable) {
  setenv("HOURGLASS_TEST_VARIABLE", "x86", 1);
  EXPECT_EQ(compat::win32::GetEnvironmentVariable("HOURGLASS_TEST_VARIABLE"), "x86");
  unsetenv("HOURGLASS_TEST_VARIABLE");
  EXPECT_FALSE(compat::win32::GetEnvironmentVariable("HOURGLASS_TEST_VARIABLE").has_value());
  EXPECT_NE(compat::win32::GetModuleFileName().find("test_compat"), std::string::npos);
  EXPECT_FALSE(compat::win32::SetCurrentDirectory("/nonexistent/folder/for/sure"));
}

}  // namespace
