// Read-only game files: open failures, short reads, whole files and overlapped reads in every mode.
#include "compat/win32/File.h"

#include <gtest/gtest.h>

#include <numeric>

#include "compat/win32/FileRead.h"
#include "tools/writers/LogCapture.h"
#include "tools/writers/ScratchGameFolder.h"

namespace {

// Each test writes files into a scratch game folder, reaches them by game path through the compat
// layer and checks the bytes, counts and statuses that come back. Read positions are checked with
// a counting pattern: the byte at offset n is (n + 1) mod 256, so offset 0 holds 1 and offset 255
// holds 0. The overlapped mode outlives a test, so a test that needs a given mode sets it before
// starting a read and the fixture puts Worker back. Log captures sit close around the calls whose
// lines are counted.
std::vector<uint8_t> Counting(size_t size) {
  std::vector<uint8_t> bytes(size);
  std::iota(bytes.begin(), bytes.end(), uint8_t{1});
  return bytes;
}

class GameFileTest : public ::testing::Test {
 protected:
  // Runs even after a fatal assertion, so a test that chose Held or Synchronous cannot change how
  // the next one's reads start. WorkerReadIsPolledToCompletion sets no mode itself and relies on
  // this.
  void TearDown() override { compat::SetOverlappedMode(compat::OverlappedMode::Worker); }
  hgtools::ScratchGameFolder folder_;
};

TEST_F(GameFileTest, OpenFailuresGiveNoFileAndOneLine) {
  folder_.Write("res/sub/a.bin", "a");
  // The second path is a folder, since a.bin was written below it; it must be refused just like a
  // missing file.
  for (const char* path : {"res/missing.bin", "res/sub"}) {
    hgtools::LogCapture log;
    EXPECT_FALSE(compat::OpenForReading(path)) << path;
    EXPECT_EQ(log.Count(), 1u) << path;
    // Seeded with 7 to show that a failed whole-file read leaves the caller's vector as it was,
    // neither cleared nor resized.
    std::vector<uint8_t> out{7};
    EXPECT_FALSE(compat::ReadWholeFile(path, out));
    EXPECT_EQ(out, std::vector<uint8_t>{7});
  }
}

TEST_F(GameFileTest, OpensForReadingAsksWithoutLogging) {
  folder_.Write("res/Tex/A.PNG", "x");
  hgtools::LogCapture log;
  EXPECT_TRUE(compat::CanOpenForReading("res\\tex\\a.png"));
  EXPECT_FALSE(compat::CanOpenForReading("res/tex/a.bmp"));
  EXPECT_FALSE(compat::CanOpenForReading("res/tex"));
  EXPECT_EQ(log.Count(), 0u);
}

TEST_F(GameFileTest, PositionedReadsAreShortAtTheEnd) {
  folder_.Write("music.rvw", Counting(1000));
  compat::File file = compat::OpenForReading("MUSIC.rvw");
  ASSERT_TRUE(file);
  EXPECT_EQ(file.Size(), 1000u);
  std::vector<uint8_t> buffer(512, 0);
  EXPECT_EQ(file.ReadAt(0, buffer.data(), 512), 512);
  EXPECT_EQ(buffer[0], 1);
  // Only 1000 - 900 = 100 bytes remain, so that is the count for a request of 512. The first of
  // them is 901 mod 256 = 133.
  EXPECT_EQ(file.ReadAt(900, buffer.data(), 512), 100);
  EXPECT_EQ(buffer[0], static_cast<uint8_t>(901));
  // Starting exactly at the end or far beyond it gives a count of 0, the same as an empty read.
  EXPECT_EQ(file.ReadAt(1000, buffer.data(), 512), 0);
  EXPECT_EQ(file.ReadAt(5000, buffer.data(), 512), 0);
}

TEST_F(GameFileTest, WholeFileRead) {
  folder_.Write("res/t.bin", Counting(300));
  std::vector<uint8_t> out;
  ASSERT_TRUE(compat::ReadWholeFile("res\\T.BIN", out));
  EXPECT_EQ(out, Counting(300));
}

TEST(ReadUnit, RoundsUpToWholeSectors) {
  // 5000 bytes fill two units of 2048 and part of a third, giving 3 x 2048 = 6144. An exact
  // multiple gains no extra unit, and 0 stays 0.
  EXPECT_EQ(compat::RoundUpToReadUnit(5000), 6144u);
  EXPECT_EQ(compat::RoundUpToReadUnit(4096), 4096u);
  EXPECT_EQ(compat::RoundUpToReadUnit(1), 2048u);
  EXPECT_EQ(compat::RoundUpToReadUnit(0), 0u);
}

// A 5,000-byte file read as 6,144 bytes: the transferred count is the true size, in every mode.
TEST_F(GameFileTest, OverlappedReadTransfersTheTrueSize) {
  folder_.Write("pack.bin", Counting(5000));
  const compat::OverlappedMode modes[] = {compat::OverlappedMode::Synchronous, compat::OverlappedMode::Worker,
                                          compat::OverlappedMode::Held};
  for (compat::OverlappedMode mode : modes) {
    compat::SetOverlappedMode(mode);
    compat::File file = compat::OpenForReading("pack.bin");
    // The filler 0xEE marks the 1144 bytes past the file's end, so a read that wrote beyond the
    // true size would show at buffer[5000].
    std::vector<uint8_t> buffer(compat::RoundUpToReadUnit(file.Size()), 0xEE);
    ASSERT_EQ(buffer.size(), 6144u);
    compat::OverlappedRead read;
    compat::ReadStatus started = read.Start(file, 0, buffer.data(), 6144);
    EXPECT_EQ(started, mode == compat::OverlappedMode::Synchronous ? compat::ReadStatus::Complete
                                                                    : compat::ReadStatus::Pending);
    file.Close();  // the read keeps the file open while it runs
    // Nothing calls CompleteHeldReads in this test, so in Held mode Wait has to finish the read
    // itself instead of blocking for ever.
    EXPECT_EQ(read.Wait(), compat::ReadStatus::Complete);
    EXPECT_EQ(read.Transferred(), 5000u);
    EXPECT_TRUE(std::equal(buffer.begin(), buffer.begin() + 5000, Counting(5000).begin()));
    EXPECT_EQ(buffer[5000], 0xEE);
  }
}

TEST_F(GameFileTest, HeldReadIsPendingUntilReleasedThenStaysComplete) {
  folder_.Write("pack.bin", Counting(5000));
  compat::SetOverlappedMode(compat::OverlappedMode::Held);
  compat::File file = compat::OpenForReading("pack.bin");
  std::vector<uint8_t> buffer(6144, 0);
  compat::OverlappedRead read;
  ASSERT_EQ(read.Start(file, 0, buffer.data(), 6144), compat::ReadStatus::Pending);
  EXPECT_EQ(read.Poll(), compat::ReadStatus::Pending);
  EXPECT_EQ(read.Poll(), compat::ReadStatus::Pending);
  // The file's first byte is 1, so a 0 here proves that polling a held read moves no data.
  EXPECT_EQ(buffer[0], 0);
  // The result is the number of reads released, here the single one started above.
  EXPECT_EQ(compat::CompleteHeldReads(), 1);
  EXPECT_EQ(read.Poll(), compat::ReadStatus::Complete);
  EXPECT_EQ(read.Transferred(), 5000u);
  EXPECT_EQ(buffer[4999], static_cast<uint8_t>(5000));
  EXPECT_EQ(read.Poll(), compat::ReadStatus::Complete);  // manual reset: stays signalled
  // Reset takes both the status and the count back to those of a read that was not started.
  read.Reset();
  EXPECT_EQ(read.Poll(), compat::ReadStatus::Idle);
  EXPECT_EQ(read.Transferred(), 0u);
}

TEST_F(GameFileTest, WorkerReadIsPolledToCompletion) {
  folder_.Write("pack.bin", Counting(70000));
  compat::File file = compat::OpenForReading("pack.bin");
  std::vector<uint8_t> buffer(73728, 0);
  compat::OverlappedRead read;
  // The read starts 4096 bytes in and asks for more than is left, so it ends short at 70000 - 4096
  // = 65904 bytes.
  ASSERT_EQ(read.Start(file, 4096, buffer.data(), 73728), compat::ReadStatus::Pending);
  // Spins without pause or limit until the worker's read leaves Pending. Failure ends the loop
  // too, so the status is checked afterwards.
  while (read.Poll() == compat::ReadStatus::Pending) {
  }
  EXPECT_EQ(read.Status(), compat::ReadStatus::Complete);
  EXPECT_EQ(read.Transferred(), 70000u - 4096u);
  EXPECT_EQ(buffer[0], static_cast<uint8_t>(4097));
}

TEST_F(GameFileTest, DroppedReadNeverWritesTheBuffer) {
  folder_.Write("pack.bin", Counting(100));
  compat::SetOverlappedMode(compat::OverlappedMode::Held);
  std::vector<uint8_t> buffer(2048, 0);
  {
    // The inner scope destroys this read while it is still held; its destructor must take it off
    // the held list, because the buffer could be gone by the time held reads are released.
    compat::OverlappedRead read;
    read.Start(compat::OpenForReading("pack.bin"), 0, buffer.data(), 2048);
  }
  compat::OverlappedRead other;
  other.Start(compat::OpenForReading("pack.bin"), 0, buffer.data(), 2048);
  // Reset is the second way to drop a read. After both, the release below finds 0 reads and the
  // buffer keeps its zeros.
  other.Reset();
  EXPECT_EQ(compat::CompleteHeldReads(), 0);
  EXPECT_EQ(buffer[0], 0);
}

TEST_F(GameFileTest, FailedReadsReportFailureWithOneLine) {
  folder_.Write("pack.bin", Counting(100));
  for (compat::OverlappedMode mode : {compat::OverlappedMode::Synchronous, compat::OverlappedMode::Held}) {
    compat::SetOverlappedMode(mode);
    hgtools::LogCapture log;
    // Armed anew for each mode, because one injected failure is used up by one read.
    compat::InjectReadFailures(1);
    std::vector<uint8_t> buffer(2048, 0);
    compat::OverlappedRead read;
    read.Start(compat::OpenForReading("pack.bin"), 0, buffer.data(), 2048);
    // Start's own result is not compared here; Wait must give Failed in either mode.
    EXPECT_EQ(read.Wait(), compat::ReadStatus::Failed);
    EXPECT_EQ(read.Transferred(), 0u);
    EXPECT_EQ(log.Count(), 1u);
  }
  std::vector<uint8_t> out;
  compat::InjectReadFailures(1);
  EXPECT_FALSE(compat::ReadWholeFile("pack.bin", out));
  // The same file reads well at the second try, so the failure was spent and left nothing behind.
  EXPECT_TRUE(compat::ReadWholeFile("pack.bin", out));
}

TEST_F(GameFileTest, ReadWithoutAFileFailsWithOneLine) {
  hgtools::LogCapture log;
  compat::OverlappedRead read;
  std::vector<uint8_t> buffer(16);
  EXPECT_EQ(read.Start(compat::File(), 0, buffer.data(), 16), compat::ReadStatus::Failed);
  // Asking again repeats the stored failure without a second log line.
  EXPECT_EQ(read.Poll(), compat::ReadStatus::Failed);
  EXPECT_EQ(log.Count(), 1u);
}

}  // namespace
