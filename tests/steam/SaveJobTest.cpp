// Save jobs through the save system to the cloud store: round trips, refusals, and damaged files that must not become the progress.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "runtime/save/SaveKeeper.h"
#include "steam/CSaveDataParam.h"
#include "steam/CSaveFileJob.h"
#include "tools/writers/LogCapture.h"
#include "tests/steam/MemoryRemoteStorage.h"

namespace {

constexpr const char* kStoredName = "SaveData\\slot0.sav";

class SaveJobTest : public ::testing::Test {
 protected:
  SaveJobTest() {
    system.SetStorage(&storage);
    std::strcpy(system.prepared.fileName, "slot0.sav");
    keeper.SetPort(&system);
  }

  // What the frame loop does while a job is busy.
  void FinishJob() {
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
    keeper.Data() = SaveData();
    keeper.Data().Zero();
  }

  std::vector<uint8_t>& Stored() { return storage.files[kStoredName]; }

  KeyConfigSnapshot keys;
  MemoryRemoteStorage storage;
  CSaveDataParam system;
  SaveKeeper keeper;
};

TEST_F(SaveJobTest, GoodBlockRoundTrips) {
  StoreGoodBlock();
  ASSERT_EQ(Stored().size(), 18128u);
  EXPECT_EQ(std::memcmp(Stored().data(), "vqmd", 4), 0);
  ASSERT_TRUE(keeper.StartSaveLoad());
  EXPECT_STREQ(system.running.folder, "SaveData\\");
  FinishJob();
  EXPECT_EQ(keeper.Status(), kSaveValid);
  EXPECT_EQ(keeper.Data().doriClearCnt, 3);
  EXPECT_STREQ(keeper.Data().doriName, "Aria");
}

TEST_F(SaveJobTest, DamagedBlockIsReportedAndChangesNothing) {
  struct Case {
    const char* what;
    size_t offset;
    uint8_t flip;
    int status;
  };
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
    Stored() = good;
    Stored()[c.offset] ^= c.flip;
    const std::vector<uint8_t> damaged = Stored();
    keeper.Data().doriClearCnt = 42;  // the progress in play
    std::vector<uint8_t> live(keeper.Data().Bytes(), keeper.Data().Bytes() + SaveData::kSize);
    hgtools::LogCapture log;
    ASSERT_TRUE(keeper.StartSaveLoad()) << c.what;
    FinishJob();
    EXPECT_EQ(keeper.Status(), c.status) << c.what;
    EXPECT_EQ(log.Count(), 1u) << c.what;
    EXPECT_EQ(std::memcmp(keeper.Data().Bytes(), live.data(), SaveData::kSize), 0) << c.what;
    EXPECT_EQ(Stored(), damaged) << c.what;
    EXPECT_EQ(storage.files.size(), 1u);
  }
}

TEST_F(SaveJobTest, AllZeroFileIsEmptyAndIgnored) {
  Stored().assign(SaveData::kSize, 0);
  keeper.Data().doriClearCnt = 9;
  ASSERT_TRUE(keeper.StartSaveLoad());
  FinishJob();
  EXPECT_EQ(keeper.Status(), kSaveEmpty);
  EXPECT_EQ(keeper.Data().doriClearCnt, 9);
}

TEST_F(SaveJobTest, ShortOrMissingFileIsRefused) {
  hgtools::LogCapture log;
  keeper.Data().doriClearCnt = 9;
  EXPECT_FALSE(keeper.StartSaveLoad());  // no file yet
  Stored().assign(100, 0xAB);
  EXPECT_FALSE(keeper.StartSaveLoad());
  EXPECT_FALSE(keeper.IsJobBusy());
  EXPECT_EQ(system.jobDone, 0);
  EXPECT_EQ(keeper.Status(), kSaveEmpty);
  EXPECT_EQ(keeper.Data().doriClearCnt, 9);
  EXPECT_EQ(log.Count(), 2u);
}

TEST_F(SaveJobTest, FailedWriteKeepsTheStoredFile) {
  StoreGoodBlock();
  const std::vector<uint8_t> before = Stored();
  storage.failWrites = true;
  hgtools::LogCapture log;
  EXPECT_FALSE(keeper.CommitSave(keys));
  EXPECT_FALSE(keeper.IsJobBusy());
  EXPECT_EQ(Stored(), before);
  EXPECT_EQ(log.Count(), 1u);
}

TEST_F(SaveJobTest, KindTwoIsNeverCarriedOut) {
  StoreGoodBlock();
  ASSERT_TRUE(keeper.StartSaveLoad());
  FinishJob();
  int reads = storage.reads;
  int writes = storage.writes;
  EXPECT_FALSE(keeper.StartSaveJobKind2());
  EXPECT_FALSE(keeper.IsJobBusy());
  EXPECT_EQ(keeper.Status(), kSaveValid);
  EXPECT_EQ(storage.reads, reads);
  EXPECT_EQ(storage.writes, writes);
}

TEST_F(SaveJobTest, JobsNeedAStoreAndAFileName) {
  hgtools::LogCapture log;
  CSaveFileJob job;
  uint8_t buffer[16] = {};
  job.kind = SaveJobSpec::kWrite;
  job.buffer = buffer;
  job.size = sizeof buffer;
  std::strcpy(job.folder, "SaveData\\");
  EXPECT_FALSE(CSaveFileJob::Execute(job, &storage));  // no file name
  std::strcpy(job.fileName, "x.sav");
  EXPECT_FALSE(CSaveFileJob::Execute(job, nullptr));
  EXPECT_TRUE(CSaveFileJob::Execute(job, &storage));
  EXPECT_EQ(storage.files.count("SaveData\\x.sav"), 1u);
  std::memset(job.fileName, 'n', sizeof job.fileName);  // no terminator: cut at the field
  EXPECT_TRUE(CSaveFileJob::Execute(job, &storage));
  EXPECT_EQ(storage.files.count("SaveData\\" + std::string(CSaveFileJob::kFileNameSize, 'n')), 1u);
  EXPECT_EQ(log.Count(), 2u);
}

TEST_F(SaveJobTest, DescriptionTextsArriveConverted) {
  std::strcpy(keeper.Data().doriName, "\x83\x41\x83\x8A\x83\x41");  // アリア
  keeper.MakeSaveDescription(keys);
  EXPECT_STREQ(system.prepared.title, "Hourglass Quest");
  EXPECT_EQ(std::string(system.prepared.playTime).rfind("プレイ時間 0：00：00　", 0), 0u) << system.prepared.playTime;
  EXPECT_EQ(std::string(system.prepared.detail).rfind("アリア：0％\n", 0), 0u) << system.prepared.detail;
}

}  // namespace
