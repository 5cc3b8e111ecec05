// The ghost store: recording, the ghost file's slots, saving to the cloud, another account's run played back, and the store's limits.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "runtime/util/GhostRecord.h"
#include "steam/GhostFile.h"
#include "steam/LiveStrageData.h"
#include "tests/steam/GhostTestSupport.h"
#include "tools/writers/GhostFileWriter.h"

namespace {

using ghosttest::CloudFixture;
namespace steam = compat::steam;

TEST(GhostFile, StagesAndCoursesHaveTheirSlots) {
  struct Case {
    int stage;
    const char* file;
    int slot;
    size_t eventOffset;
    int samples;
  };
  const Case cases[] = {
      {0, "ghost0", 0, 4, 402},           {8, "ghost0", 8, 4 + 908 * 8, 402}, {9, "ghost1", 0, 4, 402},
      {60, "ghost6", 6, 4 + 908 * 6, 402}, {62, "ghost6", 8, 4 + 908 * 8, 402}, {100, "ghost8", 0, 4, 1608},
      {101, "ghost8", 1, 3636, 1608},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stage);
    ASSERT_TRUE(ghostfile::IsStoredStage(c.stage));
    const ghostfile::SlotPlace place = ghostfile::PlaceOf(c.stage);
    char name[16];
    ghostfile::FileName(c.stage, name, sizeof name);
    EXPECT_STREQ(name, c.file);
    EXPECT_EQ(place.slot, c.slot);
    EXPECT_EQ(place.eventOffset, c.eventOffset);
    EXPECT_EQ(place.sampleOffset, c.eventOffset + 104);
    EXPECT_EQ(place.sampleCount, c.samples);
  }
  for (int stage : {-1, 63, 99, 102}) EXPECT_FALSE(ghostfile::IsStoredStage(stage)) << stage;
}

// ---- recording, without the cloud ----

class GhostRecording : public testing::Test {
 protected:
  GhostRecording() { Global::GetInstance(); }
  ~GhostRecording() override { Global::DeleteInstance(); }
  LiveStrageData store_;
};

TEST_F(GhostRecording, OneSamplePer300MsUpTo1600) {
  EXPECT_TRUE(RecordGhostSample(0, 1, 2, 3));
  EXPECT_FALSE(RecordGhostSample(299, 5, 5, 0));  // the step of 300 ms is not reached
  EXPECT_TRUE(RecordGhostSample(450, 200, 7, 9));  // column and direction out of range keep theirs
  EXPECT_TRUE(RecordGhostSample(600, -1, 8, 2));
  ASSERT_EQ(store_.SampleCount(), 3);
  EXPECT_EQ(store_.RecordedSamples()[0], ghostfile::PackSample(1, 2, 3));
  EXPECT_EQ(store_.RecordedSamples()[1], ghostfile::PackSample(1, 7, 3));
  EXPECT_EQ(store_.RecordedSamples()[2], ghostfile::PackSample(1, 8, 2));

  for (int i = 3; i < 1600; ++i) ASSERT_TRUE(RecordGhostSample(i * 300, i % 100, 1, 0));
  EXPECT_EQ(store_.SampleCount(), 1600);
  EXPECT_FALSE(RecordGhostSample(1600 * 300, 1, 1, 1));  // the 1,601st is dropped
  EXPECT_EQ(store_.SampleCount(), 1600);
}

TEST_F(GhostRecording, TwentySixEventsAndTheUpdateFlag) {
  EXPECT_FALSE(AddGhostEvent(10, 0, false));  // kind 0 is no event
  EXPECT_TRUE(AddGhostEvent(100, 2, false));
  EXPECT_TRUE(AddGhostEvent(500, 2, true));  // moves the kind-2 event
  EXPECT_EQ(store_.EventCount(), 1);
  EXPECT_EQ(store_.RecordedEvents()[0], ghostfile::PackEvent(2, 500));
  EXPECT_TRUE(AddGhostEvent(0x0FFFFFFF, 3, false));  // too late for the word: kind only
  EXPECT_EQ(store_.RecordedEvents()[1], ghostfile::PackEvent(3, 0));
  EXPECT_TRUE(AddGhostEvent(0x08000000, 3, true));  // 28 bits: would lose its top bit
  EXPECT_EQ(store_.RecordedEvents()[1], ghostfile::PackEvent(3, 0));
  EXPECT_TRUE(AddGhostEvent(0x07FFFFFF, 3, true));  // the latest time an event word holds
  EXPECT_EQ(ghostfile::EventTime(store_.RecordedEvents()[1]), 0x07FFFFFFu);
  for (int i = 2; i < 26; ++i) ASSERT_TRUE(AddGhostEvent(i * 1000, 1 + i % 30, false));
  EXPECT_FALSE(AddGhostEvent(99000, 4, false));  // the 27th is dropped
  EXPECT_EQ(store_.EventCount(), 26);

  ResetGhostRun();
  EXPECT_EQ(store_.EventCount(), 0);
  EXPECT_EQ(store_.SampleCount(), 0);
  for (int i = 0; i < 26; ++i) EXPECT_EQ(ghostfile::EventKindBits(store_.RecordedEvents()[i]), 0u);
}

TEST_F(GhostRecording, HardDifficultyRecordsAndSavesNothing) {
  Global::GetInstance()->Progress().hard_mode = 1;
  EXPECT_FALSE(RecordGhostSample(0, 1, 1, 1));
  EXPECT_FALSE(AddGhostEvent(0, 1, false));
  SetGhostBestTime(420000);
  RequestGhostSave(1000, 3);
  EXPECT_EQ(GetGhostSaveResult(), -1);  // an upload does not wait for it
  EXPECT_TRUE(IsGhostQueueEmpty());
}

TEST_F(GhostRecording, SaveResultIsMinusOneWithoutASaveUnderWay) {
  EXPECT_EQ(GetGhostSaveResult(), -1);
  SetGhostBestTime(60000);
  RequestGhostSave(60000, 3);  // equal to the best: not faster
  EXPECT_EQ(GetGhostSaveResult(), -1);
  EXPECT_TRUE(IsGhostQueueEmpty());
  RequestGhostSave(59999, 3);
  EXPECT_EQ(GetGhostSaveResult(), 0);
  EXPECT_EQ(store_.PersonalBest(), 59999u);
  // Steam is not running: the request cannot start.
  store_.Update();
  EXPECT_EQ(GetGhostSaveResult(), -1);
  EXPECT_TRUE(IsGhostQueueEmpty());
}

TEST(GhostStore, EveryCallAnswersWithoutAStore) {
  EXPECT_EQ(GetGhostSaveResult(), -1);
  EXPECT_EQ(GetGhostUGCHandle(), steam::k_UGCHandleInvalid);
  EXPECT_TRUE(IsGhostQueueEmpty());
  EXPECT_FALSE(RecordGhostSample(0, 1, 1, 1));
  EXPECT_FALSE(GetGhostSample(0, nullptr, nullptr, nullptr));
  EXPECT_EQ(GetGhostOwnerName(), nullptr);
  UpdateLiveStrageData();
  EXPECT_NE(CreateLiveStrageData(), nullptr);
  EXPECT_EQ(CreateLiveStrageData(), LiveStrageData::Instance());  // made once
  DeleteLiveStrageData();
  EXPECT_EQ(LiveStrageData::Instance(), nullptr);
}

TEST_F(GhostRecording, OwnerNamesAreCutAtACharacter) {
  SetGhostSource(nullptr, 9, 1000);
  EXPECT_STREQ(GetGhostOwnerName(), "");
  std::string name(62, 'a');
  name += "\xC3\xA9";  // a two-byte character across the 63-byte limit
  SetGhostSource(name.c_str(), 9, 1000);
  EXPECT_EQ(std::string(GetGhostOwnerName()), std::string(62, 'a'));
  SetDefaultGhostTime();
  EXPECT_EQ(store_.ReferenceTime(), 420000);
}

// ---- the cloud ----

class GhostCloud : public CloudFixture {
 protected:
  // A run of `samples` samples and `events` events, recorded as the hero mode does.
  hgtools::GhostRun Record(int samples, int events) {
    ResetGhostBuffers();
    const hgtools::GhostRun run = hgtools::MakeWalkingRun(samples, events);
    for (int i = 0; i < samples; ++i) {
      const uint16_t word = run.samples[i];
      RecordGhostSample(i * 300, ghostfile::SampleColumn(word), ghostfile::SampleRow(word),
                        ghostfile::SampleDirection(word));
    }
    for (uint32_t word : run.events) {
      AddGhostEvent(static_cast<int32_t>(ghostfile::EventTime(word)), static_cast<int>(ghostfile::EventKindBits(word)),
                    false);
    }
    return run;
  }
  // Saves the recorded run of the stage and waits for it.
  int32_t Save(int stage, uint32_t time = 60000) {
    SetGhostBestTime(420000);
    RequestGhostSave(time, stage);
    EXPECT_TRUE(RunQueue());
    return GetGhostSaveResult();
  }
  void Load(int stage, steam::UGCHandle_t handle, const char* owner = "Ann") {
    ResetGhostBuffers();
    SetGhostSource(owner, handle, 61000);
    RequestGhostDownload(stage);
    ASSERT_TRUE(RunQueue());
  }
  // Shares a file written straight into the user's cloud; its handle.
  steam::UGCHandle_t ShareRaw(const char* name, const std::vector<uint8_t>& bytes) {
    EXPECT_TRUE(steam::SteamRemoteStorage()->FileWrite(name, bytes.data(), static_cast<int32_t>(bytes.size())));
    struct Catch {
      void On(steam::RemoteStorageFileShareResult_t* result, bool) { handle = result->m_hFile; }
      steam::UGCHandle_t handle = steam::k_UGCHandleInvalid;
    } caught;
    steam::CCallResult<Catch, steam::RemoteStorageFileShareResult_t> call;
    call.Set(steam::SteamRemoteStorage()->FileShare(name), &caught, &Catch::On);
    for (int i = 0; i < 5 && call.IsActive(); ++i) steam::SteamAPI_RunCallbacks();
    return caught.handle;
  }
};

TEST_F(GhostCloud, SaveWritesTheStageSlotAndSharesTheFile) {
  struct Case {
    int stage;
    const char* file;
    int samples;
  };
  for (const Case& c : {Case{60, "ghost6", 300}, Case{100, "ghost8", 1600}, Case{101, "ghost8", 1200}}) {
    SCOPED_TRACE(c.stage);
    const std::vector<uint8_t> before = CloudFile(c.file);
    const hgtools::GhostRun run = Record(c.samples, 26);
    ASSERT_EQ(Save(c.stage), 1);
    EXPECT_NE(GetGhostUGCHandle(), steam::k_UGCHandleInvalid);
    hgtools::GhostFileWriter expected(before);
    expected.SetRun(c.stage, run);
    EXPECT_EQ(CloudFile(c.file), expected.Bytes());
  }
  // Course 100's run stayed when course 101 was saved beside it.
  ghostfile::GhostFileHeader header;
  std::memcpy(&header, CloudFile("ghost8").data(), sizeof header);
  EXPECT_EQ(header.validBits, 0x3);
}

TEST_F(GhostCloud, FourHundredSamplesAreValidFourHundredOneAreNot) {
  struct Case {
    int samples;
    bool valid;
  };
  for (const Case& c : {Case{400, true}, Case{401, false}, Case{1}, Case{1600, false}}) {
    SCOPED_TRACE(c.samples);
    Record(c.samples, 2);
    ASSERT_EQ(Save(13), 1);
    ghostfile::GhostStageFile file;
    const std::vector<uint8_t> bytes = CloudFile("ghost1");
    ASSERT_EQ(bytes.size(), sizeof file);
    std::memcpy(&file, bytes.data(), sizeof file);
    EXPECT_EQ((file.header.validBits >> 4) & 1, c.samples <= 400 ? 1 : 0);
  }
}

TEST_F(GhostCloud, AnotherAccountPlaysTheSharedRun) {
  const hgtools::GhostRun run = Record(1600, 3);
  ASSERT_EQ(Save(100), 1);
  const steam::UGCHandle_t handle = GetGhostUGCHandle();
  Record(200, 1);
  ASSERT_EQ(Save(5), 1);
  const steam::UGCHandle_t stageHandle = GetGhostUGCHandle();

  PlayAs(2, "Bo");
  ASSERT_FALSE(steam::SteamRemoteStorage()->FileExists("ghost8"));  // Bo has no ghost file of his own
  Load(100, handle);
  ASSERT_TRUE(store_->PlaybackReady());
  EXPECT_STREQ(GetGhostOwnerName(), "Ann");
  EXPECT_EQ(store_->ReferenceTime(), 61000);
  int column = -1, row = -1, direction = -1;
  ASSERT_TRUE(GetGhostSample(0, &column, &row, &direction));
  EXPECT_EQ(ghostfile::PackSample(column, row, direction), run.samples[0]);
  ASSERT_TRUE(GetGhostSample(479999, &column, &row, &direction));
  EXPECT_EQ(ghostfile::PackSample(column, row, direction), run.samples[1599]);
  EXPECT_FALSE(GetGhostSample(480000, &column, &row, &direction));
  EXPECT_FALSE(GetGhostSample(-1, &column, &row, &direction));

  // Events fire once each, in table order, when their time has come.
  int kind = 0;
  EXPECT_FALSE(GetGhostEventDue(999, &kind));
  EXPECT_TRUE(GetGhostEventDue(2500, &kind));
  EXPECT_EQ(kind, 1);
  EXPECT_TRUE(GetGhostEventDue(2500, &kind));
  EXPECT_EQ(kind, 2);
  EXPECT_FALSE(GetGhostEventDue(2500, &kind));
  int32_t time = 0;
  EXPECT_TRUE(FindGhostEvent(3, &time));
  EXPECT_EQ(time, 3000);
  EXPECT_FALSE(FindGhostEvent(4, &time));
  // A retried stage replays the same ghost: only the fired marks are cleared.
  ResetGhostRun();
  EXPECT_TRUE(GetGhostEventDue(1000, &kind));
  GhostRecord record;
  ResetGhostRecord(&record);
  EXPECT_TRUE(GetGhostEventDue(1000, &kind));

  ClearGhostReady();
  EXPECT_FALSE(GetGhostSample(0, &column, &row, &direction));

  // A stage slot holds 402 samples; the rest of the playback is empty.
  Load(5, stageHandle);
  ASSERT_TRUE(store_->PlaybackReady());
  ASSERT_TRUE(GetGhostSample(479999, &column, &row, &direction));
  EXPECT_EQ(ghostfile::PackSample(column, row, direction), 0);
}

TEST_F(GhostCloud, AFailedDownloadLeavesNoGhost) {
  Load(5, 0x1234);  // nobody shared it
  EXPECT_FALSE(store_->PlaybackReady());
  EXPECT_TRUE(store_->LoadFailed());
  Load(5, steam::k_UGCHandleInvalid);  // no source
  EXPECT_TRUE(store_->LoadFailed());
  steam::standin::SetLoggedOn(false);
  Load(5, 0x1234);
  EXPECT_TRUE(store_->LoadFailed());
}

TEST_F(GhostCloud, ForeignFilesAreCheckedBeforeUse) {
  hgtools::GhostFileWriter writer;
  hgtools::GhostRun run = hgtools::MakeWalkingRun(10, 3);
  run.events[1] = ghostfile::PackEvent(31, 2000);  // no event has kind 31
  writer.SetRun(5, run);
  const steam::UGCHandle_t handle = ShareRaw("ghost0", writer.Bytes());
  const std::vector<uint8_t> shortFile(100, 0xFF);
  const steam::UGCHandle_t shortHandle = ShareRaw("ghost1", shortFile);

  PlayAs(2, "Bo");
  Load(5, handle);
  ASSERT_TRUE(store_->PlaybackReady());
  EXPECT_EQ(store_->PlaybackEvents()[1].kind, 0);
  EXPECT_FALSE(FindGhostEvent(31, nullptr));
  int kind = 0;
  EXPECT_TRUE(GetGhostEventDue(5000, &kind));
  EXPECT_EQ(kind, 1);
  EXPECT_TRUE(GetGhostEventDue(5000, &kind));
  EXPECT_EQ(kind, 3);  // the emptied entry is skipped

  log_.clear();
  Load(9, shortHandle);
  EXPECT_FALSE(store_->PlaybackReady());
  ASSERT_EQ(log_.size(), 1u);
  EXPECT_NE(log_[0].find("100 bytes instead of 8192"), std::string::npos);
}

TEST_F(GhostCloud, TheOwnFileNeverTakesAnotherPlayersHeader) {
  hgtools::GhostFileWriter writer;
  for (int stage = 0; stage < 9; ++stage) writer.SetRun(stage, hgtools::MakeWalkingRun(5, 1));
  writer.SetUnusedBytes(0xBEEF);
  const steam::UGCHandle_t handle = ShareRaw("ghost0", writer.Bytes());

  PlayAs(2, "Bo");
  Load(5, handle);
  ASSERT_TRUE(store_->PlaybackReady());
  const hgtools::GhostRun run = Record(20, 2);
  ASSERT_EQ(Save(6), 1);
  hgtools::GhostFileWriter expected;
  expected.SetRun(6, run);
  EXPECT_EQ(CloudFile("ghost0"), expected.Bytes());  // only stage 6 valid, nothing of Ann's header

  // With the share of his own file failing, his other runs still stay.
  steam::SetFault("FileShare", {steam::FaultKind::IoFailure});
  const hgtools::GhostRun second = Record(30, 4);
  EXPECT_EQ(Save(7), -1);  // written, but the share failed
  expected.SetRun(7, second);
  EXPECT_EQ(CloudFile("ghost0"), expected.Bytes());
}

TEST_F(GhostCloud, RequestsThatCannotCompleteEndWithMinusOne) {
  Record(10, 1);
  steam::standin::SetLoggedOn(false);
  EXPECT_EQ(Save(3), -1);
  steam::standin::SetLoggedOn(true);
  EXPECT_EQ(Save(63, 1000), -1);  // no file holds stage 63
  // A save that fails while a later one is queued leaves the wait to the later one.
  SetGhostBestTime(420000);
  RequestGhostSave(3000, 63);
  RequestGhostSave(2000, 3);
  Frame();
  EXPECT_EQ(GetGhostSaveResult(), 0);
  EXPECT_TRUE(RunQueue());
  EXPECT_EQ(GetGhostSaveResult(), 1);
  steam::SteamRemoteStorage()->FileDelete("ghost0");

  // A write that keeps failing gives up after 30 s; the load behind it then runs.
  steam::SetFault("FileWrite", {steam::FaultKind::Fail});
  SetGhostBestTime(420000);
  RequestGhostSave(50000, 3);
  RequestGhostDownload(3);
  const uint32_t start = compat::timeGetTime();
  while (GetGhostSaveResult() == 0 && compat::timeGetTime() - start < 40000) Frame();
  EXPECT_EQ(GetGhostSaveResult(), -1);
  const uint32_t waited = compat::timeGetTime() - start;
  EXPECT_GT(waited, 30000u);
  EXPECT_LT(waited, 30100u);
  EXPECT_FALSE(steam::SteamRemoteStorage()->FileExists("ghost0"));
  EXPECT_TRUE(RunQueue());

  // A share that is never answered is given up too.
  steam::ClearFaults();
  steam::SetFault("FileShare", {steam::FaultKind::Never});
  RequestGhostSave(40000, 3);
  for (int i = 0; i < 40 && !IsGhostQueueEmpty(); ++i) Frame(1000);
  EXPECT_TRUE(IsGhostQueueEmpty());
  EXPECT_EQ(GetGhostSaveResult(), -1);
}

}  // namespace
