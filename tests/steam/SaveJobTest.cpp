// Save jobs through the save descriptor to the local save file: round trips, refusals, damaged files that must not become the progress, and the record's defaults.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "runtime/save/SaveKeeper.h"
#include "steam/CSaveDataParam.h"
#include "steam/CSaveFileJob.h"
#include "tools/writers/LogCapture.h"
#include "tools/writers/SaveBlockWriter.h"
#include "tools/writers/ScratchGameFolder.h"
#include "tools/writers/StreamBytes.h"

namespace {

namespace fs = std::filesystem;

// Drives save jobs against a real file in a scratch folder, both through SaveKeeper and by
// executing a CSaveFileJob directly. The keeper starts a job on its port, the CSaveDataParam held
// here, and a file that cannot be opened already fails that start. CompleteSaveJob then ends the
// busy state, after which a valid block has become the progress and a bad one has not. A test must
// therefore finish a job before it looks at Status or Data.
class SaveJobTest : public ::testing::Test {
 protected:
  // The keeper works through a pointer to system, so system is declared before it and outlives it.
  SaveJobTest() { keeper.SetPort(&system); }

  fs::path StoredPath() const { return folder.Root() / "SaveData" / "YUSHAQX.BIN"; }

  std::vector<uint8_t> Stored() const {
    std::ifstream in(StoredPath(), std::ios::binary);
    return hgtools::ReadStreamBytes(in);
  }

  void Store(const std::vector<uint8_t>& bytes) const {
    fs::create_directories(StoredPath().parent_path());
    std::ofstream(StoredPath(), std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }

  // A job of `kind` on the save file in "SaveData\\" with the whole of `buffer`.
  CSaveFileJob JobOn(int32_t kind, std::vector<uint8_t>& buffer) const {
    // Starts from the prepared job, so the file name and the other defaults are already filled in.
    CSaveFileJob job = system.prepared;
    job.kind = kind;
    // The job has just a raw pointer: the caller's buffer must stay alive and keep its size until
    // Execute has run.
    job.buffer = buffer.data();
    job.bufferSize = job.dataSize = static_cast<int32_t>(buffer.size());
    std::strcpy(job.folder, "SaveData\\");
    return job;
  }

  // What the frame loop does while a job is busy.
  void FinishJob() {
    // Checking for busy first catches a job that did not start, which would otherwise look like a
    // finished one.
    ASSERT_TRUE(keeper.IsJobBusy());
    keeper.CompleteSaveJob();
    ASSERT_FALSE(keeper.IsJobBusy());
  }

  // A stored block with one hero clear, sealed.
  void StoreGoodBlock() {
    keeper.Data().doriClearCnt = 3;
    std::strcpy(keeper.Data().doriName, "Aria");
    ASSERT_TRUE(keeper.CommitSave(keys));
    FinishJob();
    // The progress is wiped, so values seen after a later load must come from the file.
    keeper.Data() = SaveData();
    keeper.Data().Zero();
  }

  hgtools::ScratchGameFolder folder;
  KeyConfigSnapshot keys;
  CSaveDataParam system;
  SaveKeeper keeper;
};

TEST_F(SaveJobTest, GoodBlockRoundTripsThroughTheLocalFile) {
  ASSERT_FALSE(fs::exists(folder.Root() / "SaveData"));
  StoreGoodBlock();
  const std::vector<uint8_t> stored = Stored();
  ASSERT_EQ(stored.size(), 18128u) << "the save folder is made on the first write";
  EXPECT_EQ(std::memcmp(stored.data(), "vqmd", 4), 0);
  EXPECT_STREQ(system.running.folder, "SaveData\\");
  EXPECT_STREQ(system.running.fileName, "YUSHAQX.BIN");
  EXPECT_EQ(system.running.kind, SaveJobSpec::kWrite);

  // A folder in another letter case is the same folder.
  fs::rename(folder.Root() / "SaveData", folder.Root() / "savedata");
  ASSERT_TRUE(keeper.StartSaveLoad());
  EXPECT_EQ(system.running.kind, SaveJobSpec::kRead);
  FinishJob();
  EXPECT_EQ(keeper.Status(), kSaveValid);
  EXPECT_EQ(keeper.Data().doriClearCnt, 3);
  EXPECT_STREQ(keeper.Data().doriName, "Aria");
  // The whole record is compared, header included, so the load must take the block over byte for
  // byte.
  EXPECT_EQ(std::memcmp(keeper.Data().Bytes(), stored.data(), SaveData::kSize), 0);
}

TEST_F(SaveJobTest, DamagedBlockIsReportedAndChangesNothing) {
  struct Case {
    const char* what;
    size_t offset;
    uint8_t flip;
    int status;
  };
  // Exclusive or with a nonzero value makes sure that the byte really changes: v, 0x76, with 0x20
  // becomes V, 0x56.
  const Case cases[] = {
      {"body byte", 5000, 0x01, kSaveBadChecksum},
      {"size field", 8, 0x01, kSaveBadSize},
      {"magic", 0, 0x20, kSaveBadMagic},
      {"minor version", 4, 0x01, kSaveBadMinorVersion},
      {"major version", 6, 0x02, kSaveBadMajorVersion},
  };
  StoreGoodBlock();
  const std::vector<uint8_t> good = Stored();
  for (const Case& c : cases) {
    // Each case starts from the good block again, so exactly one byte is wrong.
    std::vector<uint8_t> damaged = good;
    damaged[c.offset] ^= c.flip;
    Store(damaged);
    keeper.Data().doriClearCnt = 42;  // the progress in play
    std::vector<uint8_t> live(keeper.Data().Bytes(), keeper.Data().Bytes() + SaveData::kSize);
    // A new capture for each case keeps the count at the one line this load writes.
    hgtools::LogCapture log;
    ASSERT_TRUE(keeper.StartSaveLoad()) << c.what;
    FinishJob();
    EXPECT_EQ(keeper.Status(), c.status) << c.what;
    EXPECT_EQ(log.Count(), 1u) << c.what;
    EXPECT_EQ(std::memcmp(keeper.Data().Bytes(), live.data(), SaveData::kSize), 0) << c.what;
    // A failed load must leave the file on disk alone as well.
    EXPECT_EQ(Stored(), damaged) << c.what;
  }
}

TEST_F(SaveJobTest, AllZeroFileIsEmptyAndIgnored) {
  Store(std::vector<uint8_t>(SaveData::kSize, 0));
  keeper.Data().doriClearCnt = 9;
  ASSERT_TRUE(keeper.StartSaveLoad());
  FinishJob();
  // A block of zeros lacks the vqmd magic too, but it gets a status of its own instead of being
  // reported as damaged.
  EXPECT_EQ(keeper.Status(), kSaveEmpty);
  EXPECT_EQ(keeper.Data().doriClearCnt, 9);
}

TEST_F(SaveJobTest, MissingFileIsNotRunAndShortFileNeverBecomesProgress) {
  keeper.Data().doriClearCnt = 9;
  EXPECT_FALSE(keeper.StartSaveLoad());  // no file yet: it cannot be opened
  EXPECT_FALSE(keeper.IsJobBusy());
  EXPECT_EQ(system.jobDone, 0);

  std::vector<uint8_t> good = hgtools::SealedSaveBlock([](SaveData& data) {
    data.doriClearCnt = 5;
    data.satanClearCnt = 7;  // past the bytes the short file keeps
  });
  Store({good.begin(), good.begin() + 100});
  ASSERT_TRUE(keeper.StartSaveLoad());  // opened: the rest of the buffer stays as it was
  FinishJob();
  // The status is left open apart from not being valid, since the check also covers buffer bytes
  // that the file did not fill.
  EXPECT_NE(keeper.Status(), kSaveValid);
  EXPECT_EQ(keeper.Data().doriClearCnt, 9);
}

TEST_F(SaveJobTest, ShortFileLeavesTheRestOfTheBuffer) {
  Store(std::vector<uint8_t>(100, 0x11));
  std::vector<uint8_t> buffer(SaveData::kSize, 0xAB);
  CSaveFileJob job = JobOn(SaveJobSpec::kRead, buffer);
  ASSERT_TRUE(job.Execute());
  EXPECT_EQ(buffer[99], 0x11);
  // Index 99 is the last byte from the file and 100 the first one left alone. A short read still
  // counts as success.
  EXPECT_EQ(buffer[100], 0xAB);
  EXPECT_EQ(buffer.back(), 0xAB);
}

TEST_F(SaveJobTest, OnlyKindsZeroAndOneTouchAFile) {
  std::vector<uint8_t> buffer(64, 0x5A);
  for (int32_t kind : {2, -1, 7}) {
    CSaveFileJob job = system.prepared;
    job.kind = kind;
    job.buffer = buffer.data();
    job.bufferSize = job.dataSize = 64;
    std::strcpy(job.folder, "SaveData\\");
    EXPECT_FALSE(job.Execute()) << kind;
  }
  // Refused kinds stop before the save folder is made, which a write would do.
  EXPECT_FALSE(fs::exists(folder.Root() / "SaveData"));

  StoreGoodBlock();
  const std::vector<uint8_t> before = Stored();
  EXPECT_FALSE(keeper.StartSaveJobKind2());
  EXPECT_FALSE(keeper.IsJobBusy());
  EXPECT_EQ(system.jobDone, 0);
  EXPECT_EQ(Stored(), before);
}

TEST_F(SaveJobTest, JobsWithoutABlockForTheirSizeAreRefused) {
  hgtools::LogCapture log;
  std::vector<uint8_t> buffer(16, 0);
  CSaveFileJob job = system.prepared;
  job.kind = SaveJobSpec::kWrite;
  std::strcpy(job.folder, "SaveData\\");
  job.buffer = nullptr;
  job.bufferSize = job.dataSize = 16;
  EXPECT_FALSE(job.Execute());
  job.buffer = buffer.data();
  job.dataSize = 17;  // more than the block holds
  EXPECT_FALSE(job.Execute());
  job.dataSize = -1;
  EXPECT_FALSE(job.Execute());
  // One line for each refusal: a null block, 17 bytes from a block of 16, and a negative size.
  EXPECT_EQ(log.Count(), 3u);
  EXPECT_FALSE(fs::exists(StoredPath()));
  // The limit itself is accepted: the data may be as large as the block.
  job.dataSize = 16;
  EXPECT_TRUE(job.Execute());
  EXPECT_EQ(Stored().size(), 16u);
}

TEST_F(SaveJobTest, AWriteThatCannotOpenItsFileFailsAndKeepsTheBusyStateClear) {
  fs::create_directories(StoredPath());  // a folder where the file should be
  hgtools::LogCapture log;
  // The failure must come from the call itself, as no busy job is left whose completion could
  // report it.
  EXPECT_FALSE(keeper.CommitSave(keys));
  EXPECT_FALSE(keeper.IsJobBusy());
  EXPECT_EQ(system.jobDone, 0);
  EXPECT_EQ(log.Count(), 1u);
}

// A write goes to a temporary file renamed over the old one: a process killed
// at any moment leaves one whole block or the other, and nothing beside it
// once a later write has run.
TEST_F(SaveJobTest, AKillMidWriteLeavesAWholeFile) {
  std::vector<uint8_t> first(SaveData::kSize, 0x11);
  std::vector<uint8_t> second(SaveData::kSize, 0x22);
  // A whole file must exist before the first kill, which may come before the child has written
  // anything.
  Store(first);
  const auto writeJob = [&](std::vector<uint8_t>& block) { return JobOn(SaveJobSpec::kWrite, block).Execute(); };
  // The waits are 2, 5, 8, 11 and 14 milliseconds, so the kill can land at different points of the
  // writes. The counter hides the function of the same name, hence the :: on the call.
  for (int kill = 0; kill < 5; ++kill) {
    const pid_t child = fork();
    // A failed fork gives -1, and kill with -1 signals every process it is allowed to, so the test
    // must stop here.
    ASSERT_GE(child, 0);
    if (child == 0) {
      // The child loops until it is killed, so it does not return into the test runner and run the
      // remaining tests a second time.
      for (int i = 0;; ++i) writeJob(i % 2 == 0 ? second : first);
    }
    usleep(static_cast<useconds_t>(2000 + 3000 * kill));
    ::kill(child, SIGKILL);
    // Waits until the child is gone, so that no write is still running when the file is read.
    waitpid(child, nullptr, 0);
    const std::vector<uint8_t> stored = Stored();
    EXPECT_TRUE(stored == first || stored == second) << kill;
  }
  ASSERT_TRUE(writeJob(second));
  EXPECT_EQ(Stored(), second);
}

TEST_F(SaveJobTest, AFifoUnderTheSavesNameIsRefusedWithoutWaiting) {
  fs::create_directories(StoredPath().parent_path());
  ASSERT_EQ(mkfifo(StoredPath().c_str(), 0644), 0);
  hgtools::LogCapture log;
  std::vector<uint8_t> buffer(SaveData::kSize, 0xAB);
  CSaveFileJob job = JobOn(SaveJobSpec::kRead, buffer);
  // Opening a FIFO for reading normally blocks until a writer appears, and there is none here, so
  // a job that opened it that way would hang the test.
  EXPECT_FALSE(job.Execute());
  EXPECT_EQ(log.Count(), 1u);
  EXPECT_EQ(buffer.front(), 0xAB);
}

TEST_F(SaveJobTest, TheDescriptorStartsWithTheRecordDefaults) {
  CSaveDataParam fresh;
  EXPECT_STREQ(fresh.fileName, "YUSHAQX.BIN");
  EXPECT_STREQ(fresh.productCode, "HOURGLASS");
  EXPECT_STREQ(fresh.dummyName, "dummySaveData");
  EXPECT_STREQ(fresh.emptyValue, "non Value");
  EXPECT_EQ(fresh.jobDone, 0);
  EXPECT_EQ(fresh.codeMap.size(), 397u);
  const CSaveFileJob& job = fresh.prepared;
  EXPECT_EQ(job.kind, SaveJobSpec::kWrite);
  EXPECT_EQ(job.words[0], 0);
  EXPECT_EQ(job.words[1], 0);
  EXPECT_EQ(std::vector<int32_t>(std::begin(job.settings), std::end(job.settings)),
            (std::vector<int32_t>{17, 19, 18, 16}));
  EXPECT_STREQ(job.fileName, "YUSHAQX.BIN");
  EXPECT_STREQ(job.productCode, "HOURGLASS");
  EXPECT_STREQ(job.dataName, "DATA00");
  EXPECT_EQ(job.buffer, nullptr);
  // The default job names sizes but has no block, so a caller must set the pointer and both sizes,
  // as JobOn does.
  EXPECT_EQ(job.bufferSize, 1028);
  EXPECT_EQ(job.dataSize, 1028);
  EXPECT_STREQ(job.title, "");
  EXPECT_STREQ(job.subtitle, "");
  EXPECT_STREQ(job.detail, "");
  EXPECT_EQ(job.folderSet, 1);
  EXPECT_STREQ(job.folder, "");
  EXPECT_EQ(std::vector<uint8_t>(std::begin(job.key), std::end(job.key)), std::vector<uint8_t>(16, 0));
}

TEST_F(SaveJobTest, TheKeyComesFromTheSetting) {
  struct Case {
    const char* value;
    uint8_t first;
    uint8_t last;
    size_t logLines;
  };
  // 32 hex digits give 16 bytes, in either letter case. A value that is too short or has other
  // characters is dropped as a whole with one log line: in the third case even the readable 0f at
  // the end is not used.
  const Case cases[] = {
      {"000102030405060708090a0b0c0d0eFF", 0x00, 0xFF, 0},
      {"1f", 0, 0, 1},
      {"zz0102030405060708090a0b0c0d0e0f", 0, 0, 1},
  };
  for (const Case& c : cases) {
    ::setenv("HOURGLASS_SAVE_KEY", c.value, 1);
    hgtools::LogCapture log;
    // The setting is read during this call, so the capture has to be in place before it.
    CSaveDataParam keyed(ConfiguredSaveDataKey());
    EXPECT_EQ(keyed.prepared.key[0], c.first) << c.value;
    EXPECT_EQ(keyed.prepared.key[15], c.last) << c.value;
    EXPECT_EQ(log.Count(), c.logLines) << c.value;
  }
  ::unsetenv("HOURGLASS_SAVE_KEY");
  // Removing the variable also keeps the last value from reaching later tests in the same process.
  EXPECT_EQ(ConfiguredSaveDataKey(), SaveDataKey{});
}

TEST_F(SaveJobTest, DescriptionTextsArriveConverted) {
  // The name is stored as Shift-JIS while the expected texts are UTF-8, so its bytes must be
  // converted on the way.
  std::strcpy(keeper.Data().doriName, "\x83\x41\x83\x8A\x83\x41");  // アリア
  keeper.MakeSaveDescription(keys);
  EXPECT_STREQ(system.prepared.title, "Hourglass Quest");
  // rfind with position 0 can match at the start alone, so this checks the beginning and leaves
  // the rest of the text open.
  EXPECT_EQ(std::string(system.prepared.subtitle).rfind("プレイ時間 0：00：00　", 0), 0u) << system.prepared.subtitle;
  EXPECT_EQ(std::string(system.prepared.detail).rfind("アリア：0％\n", 0), 0u) << system.prepared.detail;
}

}  // namespace
