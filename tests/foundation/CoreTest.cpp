// Log lines: level filtering, the time prefix, the 511-character cut, logger fallback and the sinks.
#include <fcntl.h>
#include <unistd.h>

#include <string>

#include "foundation/Buffer.h"
#include "foundation/Core.h"
#include "foundation/Logger.h"
#include "foundation/Query.h"
#include "tests/foundation/FoundationFixture.h"

namespace {

using foundation_test::CaptureLogger;
using foundation_test::Format;
using foundation_test::FoundationTest;

using CoreLog = FoundationTest;

// Follows a log line from the level test through prefix and formatting to its sink. A Core writes
// to its own logger if it has one, else to the process logger, else to standard output. The
// fixture makes its capturing logger the process logger and sets tick and start to 0, so whole
// lines can be compared, prefix included. The sinks are then tested alone, by capturing a standard
// stream or reading the far end of a pipe.
TEST(LevelName, NamesEveryLevelAndMarksTheRest) {
  const struct {
    int level;
    const char* name;
  } cases[] = {{0, "Trace"},   {1, "Debug"}, {2, "Info"},     {3, "Notice"}, {4, "Warning"},
               {5, "Fatal"},   {6, "Critical"}, {7, "?\?\?"},  {-1, "?\?\?"}};
  for (const auto& c : cases) EXPECT_STREQ(ruk::LevelName(c.level), c.name) << c.level;
}

TEST_F(CoreLog, ThresholdPerObject) {
  const struct {
    int object_level;
    int call_level;
    bool written;
  } cases[] = {
      {-1, -1, false}, {-1, 0, false}, {-1, 1, false}, {-1, 2, true},  {-1, 6, true},
      {-1, 7, true},   {0, -1, false}, {0, 0, true},   {0, 1, true},   {4, 3, false},
      {4, 4, true},
  };
  // A line is written when its level is at least the object's, and an object level of -1 acts as
  // 2: level 1 is dropped, 2 passes. A call level of -1 is dropped even by an object at 0, and
  // there is no upper bound, so 7 passes.
  for (const auto& c : cases) {
    ruk::Core core;
    core.SetLevel(c.object_level);
    log.lines.clear();
    core.Log(c.call_level, "x");
    EXPECT_EQ(log.lines.size(), c.written ? 1u : 0u)
        << "object level " << c.object_level << ", call level " << c.call_level;
  }
}

TEST_F(CoreLog, ThresholdPerClass) {
  // Plain objects and containers drop Trace and Debug; the query classes log everything.
  ruk::Core core;
  ruk::Buffer<int> buffer;
  ruk::Query query;
  // Level() gives the raw -1, not the Info threshold it stands for, so compare through Passes()
  // instead.
  EXPECT_EQ(core.Level(), -1);
  EXPECT_EQ(buffer.Level(), ruk::kInfo);
  EXPECT_EQ(query.Level(), ruk::kTrace);
  for (int level = 0; level <= 6; ++level) {
    EXPECT_EQ(core.Passes(level), level >= 2) << level;
    EXPECT_EQ(buffer.Passes(level), level >= 2) << level;
    EXPECT_TRUE(query.Passes(level)) << level;
  }
  // A Query takes this level when it is made: quiet keeps Warning although the level is put back
  // on the next line but one. Putting it back matters, as the setting outlives the test.
  ruk::SetQueryLogLevel(ruk::kWarning);
  ruk::Query quiet;
  ruk::SetQueryLogLevel(ruk::kTrace);
  EXPECT_FALSE(quiet.Passes(ruk::kDebug));
  EXPECT_TRUE(quiet.Passes(ruk::kWarning));
}

TEST_F(CoreLog, Level7PassesAndShowsUnknownName) {
  ruk::Core core;
  foundation_test::FakeTick::now = 1;
  core.LogLine(7, "odd\n");
  ASSERT_EQ(log.lines.size(), 1u);
  // The question marks are escaped because two of them before a closing parenthesis form a
  // trigraph for a square bracket.
  EXPECT_EQ(log.lines[0], Format("`0:00:00.001 (?\?\?) {%p.Core}: odd\n", static_cast<void*>(&core)));
}

TEST_F(CoreLog, TimeFieldsOfTheObjectPrefix) {
  const struct {
    uint32_t elapsed;
    const char* shown;
  } cases[] = {
      {3725042, "1:02:05.042"}, {59999, "0:00:59.999"}, {0, "0:00:00.000"},
      {360000000, "100:00:00.000"}, {0xFFFFFFFFu, "1193:02:47.295"},
  };
  ruk::Core core;
  // With a start tick of 0 the tick is the elapsed time. 3725042 ms is 3600000 + 120000 + 5000 +
  // 42, hence 1:02:05.042. Hours run on past 24, and the largest tick must be taken as unsigned to
  // give 1193 hours.
  for (const auto& c : cases) {
    foundation_test::FakeTick::now = c.elapsed;
    log.lines.clear();
    core.LogLine(ruk::kInfo, "ctor()\n");
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0],
              Format("`%s (Info) {%p.Core}: ctor()\n", c.shown, static_cast<void*>(&core)));
  }
}

TEST_F(CoreLog, ElapsedTimeWrapsWithTheTick) {
  // The difference is taken modulo 2^32: 0x100 - 0xFFFFFF00 is 0x200, or 512. A signed or wider
  // subtraction would give a nonsense time.
  ruk::SetStartTick(0xFFFFFF00u);
  foundation_test::FakeTick::now = 0x100;  // 512 ms after the start, across the wrap
  ruk::LogLine(ruk::kNotice, "CGameNetWork::Initialize()\n");
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_EQ(log.lines[0], "`0:00:00.512 (Notice): CGameNetWork::Initialize()\n");
}

TEST_F(CoreLog, LineOfNoObjectFollowsTheDefaultCore) {
  foundation_test::FakeTick::now = 3725042;
  ruk::LogLine(ruk::kWarning, "lobby %d gone\n", 3);
  // The default core is at -1 here, so Debug is below its threshold.
  ruk::LogLine(ruk::kDebug, "dropped\n");
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_EQ(log.lines[0], "`1:02:05.042 (Warning): lobby 3 gone\n");

  CaptureLogger own;
  ruk::DefaultCore().SetLogger(&own);
  ruk::DefaultCore().SetLevel(ruk::kTrace);
  ruk::LogLine(ruk::kDebug, "kept\n");
  // The default core outlives this test while the logger is a local, so the pointer has to be
  // taken back before the function ends.
  ruk::DefaultCore().SetLogger(nullptr);
  ruk::DefaultCore().SetLevel(-1);
  ASSERT_EQ(own.lines.size(), 1u);
  EXPECT_EQ(own.lines[0], "`1:02:05.042 (Debug): kept\n");
}

TEST_F(CoreLog, LongMessageIsCutAt511Characters) {
  const std::string message(600, 'm');
  ruk::Core core;
  core.Log(ruk::kInfo, "%s", message.c_str());
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_EQ(log.lines[0], message.substr(0, 511));

  // With the prefix the whole line obeys the same cut, line feed lost.
  log.lines.clear();
  core.LogLine(ruk::kInfo, "%s\n", message.c_str());
  ASSERT_EQ(log.lines.size(), 1u);
  // The prefix uses up part of the 511 characters, so fewer of the message's remain, and the cut
  // falls inside the message before the line feed.
  EXPECT_EQ(log.lines[0].size(), 511u);
  EXPECT_EQ(log.lines[0].back(), 'm');
}

TEST_F(CoreLog, ObjectLoggerWinsOverTheProcessLogger) {
  CaptureLogger own;
  ruk::Core core;
  core.SetLogger(&own);
  core.Log(ruk::kInfo, "mine\n");
  EXPECT_EQ(own.lines.size(), 1u);
  EXPECT_TRUE(log.lines.empty());
}

TEST_F(CoreLog, WithoutAnyLoggerTheLineGoesToStandardOutput) {
  // The new Core has no logger of its own either, which leaves standard output as the last resort.
  // Log() adds no prefix, so the text appears bare.
  ruk::SetProcessLogger(nullptr);
  ruk::Core core;
  testing::internal::CaptureStdout();
  core.Log(ruk::kInfo, "to stdout %d\n", 5);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "to stdout 5\n");
}

TEST(LoggerStdOut, WritesTextUnchanged) {
  ruk::LoggerStdOut out;
  testing::internal::CaptureStdout();
  // The text is no format string: percent signs must come out as they are, since no arguments
  // stand behind them.
  out.Write("100% done %d %s\n");
  out.WriteW(u"wide \u00e9\n");
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "100% done %d %s\nwide \xc3\xa9\n");
}

TEST(LoggerVS, WritesToStandardError) {
  ruk::LoggerVS debugger;
  testing::internal::CaptureStderr();
  debugger.Write("debug 50%\n");
  debugger.WriteW(u"\u65e5\u672c\n");
  // The wide text comes out as UTF-8, here three bytes for each of the two characters.
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "debug 50%\n\xe6\x97\xa5\xe6\x9c\xac\n");
}

// Reads until end of file or an error. A pipe ends only when its last write end is closed, so the
// logger owning that end must be gone before this is called, or it blocks.
std::string ReadAll(int fd) {
  std::string text;
  char chunk[256];
  ssize_t n;
  while ((n = ::read(fd, chunk, sizeof chunk)) > 0) text.append(chunk, static_cast<size_t>(n));
  return text;
}

TEST(LoggerConsoleWin, WritesToItsDescriptorAndReleasesIt) {
  int pipe_fds[2];
  ASSERT_EQ(::pipe(pipe_fds), 0);
  {
    // The logger takes over the write end; the test closes just the read end itself.
    ruk::LoggerConsoleWin console(pipe_fds[1]);
    console.Write("narrow\n");
    // A surrogate pair, then an unpaired surrogate that becomes U+FFFD.
    const char16_t wide[] = {u'w', 0xD83D, 0xDE00, 0xDC00, u'\n', 0};
    // D83D and DE00 join to U+1F600, the four bytes F0 9F 98 80. The lone DC00 becomes EF BF BD,
    // and the zero ends the text.
    console.WriteW(wide);
  }
  // The console was released with the logger, so the reader sees the end.
  EXPECT_EQ(ReadAll(pipe_fds[0]), "narrow\nw\xf0\x9f\x98\x80\xef\xbf\xbd\n");
  ::close(pipe_fds[0]);
}

TEST(LoggerConsoleWin, LongWideTextCrossesChunks) {
  int pipe_fds[2];
  ASSERT_EQ(::pipe(pipe_fds), 0);
  // 1000 characters become 2000 bytes, and none may be lost or split where pieces meet. Nobody
  // reads during the write, so the text also has to fit into the pipe's own buffer.
  std::u16string wide(1000, u'\u00e9');
  {
    ruk::LoggerConsoleWin console(pipe_fds[1]);
    console.WriteW(wide.c_str());
  }
  std::string expected;
  for (int i = 0; i < 1000; ++i) expected += "\xc3\xa9";
  EXPECT_EQ(ReadAll(pipe_fds[0]), expected);
  ::close(pipe_fds[0]);
}

TEST(Logger, BaseClassDropsText) {
  ruk::Logger base;
  testing::internal::CaptureStdout();
  base.Write("nothing");
  base.WriteW(u"nothing");
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

}  // namespace
