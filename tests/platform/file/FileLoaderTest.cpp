// Whole-file and overlapped reads of game files.
#include "platform/file/FileLoader.h"

#include <gtest/gtest.h>

#include "tools/writers/LogCapture.h"
#include "tools/writers/ScratchGameFolder.h"

namespace {

class FileLoaderTest : public ::testing::Test {
 protected:
  // Restores the process-wide read mode, which some of these tests change.
  void TearDown() override { compat::SetOverlappedMode(compat::OverlappedMode::Worker); }
  hgtools::ScratchGameFolder folder_;
};

TEST_F(FileLoaderTest, LoadFileReadsTheWholeFile) {
  folder_.Write("res/Text/a.bin", std::string(5000, 'a'));
  std::vector<uint8_t> buffer;
  uint32_t size = 0;
  // The file was written as "res/Text/a.bin"; the lookup ignores case and accepts either
  // separator.
  EXPECT_EQ(LoadFile("res/text\\A.bin", buffer, size), 5000);
  EXPECT_EQ(size, 5000u);
  EXPECT_EQ(buffer.size(), 5000u);
}

TEST_F(FileLoaderTest, FailuresLeaveTheOutputsUntouched) {
  folder_.Write("empty.bin", "");
  // Three ways to fail: a file with no bytes, a file that does not exist, and a path that climbs
  // out of the game folder.
  for (const char* path : {"empty.bin", "missing.bin", "../outside.bin"}) {
    hgtools::LogCapture log;
    // Filled with recognisable values beforehand, so a failing load that cleared or resized the
    // outputs would show.
    std::vector<uint8_t> buffer{1, 2};
    uint32_t size = 2;
    EXPECT_EQ(LoadFile(path, buffer, size), kLoadFailed) << path;
    EXPECT_EQ(buffer, (std::vector<uint8_t>{1, 2}));
    EXPECT_EQ(size, 2u);
    EXPECT_EQ(log.Count(), 1u) << path;
  }
}

TEST_F(FileLoaderTest, AsyncReadRoundsTheBufferAndReportsTheTrueSize) {
  folder_.Write("p5000.bin", std::string(5000, 'p'));
  folder_.Write("p4096.bin", std::string(4096, 'q'));
  compat::SetOverlappedMode(compat::OverlappedMode::Synchronous);
  // The buffer is rounded up to a multiple of 2048: 5000 bytes need three blocks, 6144, while 4096
  // is already two blocks and gets no extra one. The true length has to be taken from
  // Transferred(), not from the buffer.
  struct Case {
    const char* path;
    size_t buffer;
    uint32_t transferred;
  } cases[] = {{"p5000.bin", 6144, 5000}, {"p4096.bin", 4096, 4096}};
  for (const Case& c : cases) {
    bool completed = false;
    std::vector<uint8_t> buffer;
    ReadRequest request;
    compat::File file = LoadFileAsync(c.path, completed, buffer, request);
    EXPECT_FALSE(file);
    EXPECT_TRUE(completed);
    EXPECT_EQ(buffer.size(), c.buffer);
    EXPECT_EQ(request.Transferred(), c.transferred);
  }
}

TEST_F(FileLoaderTest, PendingAsyncReadHandsBackTheFile) {
  folder_.Write("p.bin", std::string(5000, 'p'));
  compat::SetOverlappedMode(compat::OverlappedMode::Held);
  bool completed = true;
  std::vector<uint8_t> buffer;
  ReadRequest request;
  compat::File file = LoadFileAsync("p.bin", completed, buffer, request);
  ASSERT_TRUE(file);
  EXPECT_FALSE(completed);
  EXPECT_EQ(request.Poll(), compat::ReadStatus::Pending);
  compat::CompleteHeldReads();
  EXPECT_EQ(request.Poll(), compat::ReadStatus::Complete);
  EXPECT_EQ(request.Transferred(), 5000u);
  // The last byte of the file is in the caller's own vector, so the read filled it directly and
  // that vector has to stay in place while the read is pending.
  EXPECT_EQ(buffer[4999], 'p');
}

TEST_F(FileLoaderTest, AsyncReadOfNothingReturnsNoFile) {
  folder_.Write("empty.bin", "");
  for (const char* path : {"empty.bin", "missing.bin"}) {
    hgtools::LogCapture log;
    bool completed = true;
    std::vector<uint8_t> buffer;
    ReadRequest request;
    EXPECT_FALSE(LoadFileAsync(path, completed, buffer, request));
    // No file together with completed false means the load failed. No file with completed true
    // means it finished at once, and a file with completed false means it is still pending.
    EXPECT_FALSE(completed);
    EXPECT_TRUE(buffer.empty());
    EXPECT_EQ(log.Count(), 1u);
  }
}

}  // namespace
