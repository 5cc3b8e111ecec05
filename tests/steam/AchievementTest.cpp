// The achievement writer against the Steam stand-in: the stats answer, the unlock queue and its writes, the completion achievement, and the achievement scene read alone.
#include <gtest/gtest.h>

#include <string>

#include "compat/steam/SteamApi.h"
#include "runtime/services/Achievements.h"
#include "steam/CSteamAchieveWrite.h"
#include "steam/CSteamAchievement.h"
#include "steam/SteamLoggedon.h"
#include "tests/compat/steam/SteamFixture.h"

namespace {

namespace steam = compat::steam;

// Gives the service name of an achievement as a string. The copy is needed because the formatted
// name lives in a local array; callers may use c_str() on the result only within the same
// expression.
std::string ApiName(int id) {
  char name[kAchievementNameSize];
  FormatAchievementName(id, name);
  return name;
}

class AchievementTest : public steamtest::SteamFixture {
 protected:
  // The hook routes the free UnlockAchievement to the writer, so tests can unlock either through
  // it or through the writer itself.
  void SetUp() override {
    SteamFixture::SetUp();
    SetAchievementUnlocker(&CSteamAchieveWrite::UnlockThroughWriter);
  }
  // Undoes the setup in reverse, ahead of the base class, so that no writer, hook or fault reaches
  // the next test.
  void TearDown() override {
    DeleteAchieveWrite();
    SetAchievementUnlocker(nullptr);
    steam::ClearFaults();
    SteamFixture::TearDown();
  }

  // The writer with the stats answer delivered.
  CSteamAchieveWrite& Writer() {
    // A repeated create returns the existing writer. The callbacks must run before it is used,
    // since its names and flags stay empty until the stats answer is delivered.
    CSteamAchieveWrite* writer = CreateAchieveWrite();
    steam::SteamAPI_RunCallbacks();
    return *writer;
  }
  // What the service holds for the achievement.
  static bool Stored(int id) {
    bool achieved = false;
    EXPECT_TRUE(steam::SteamUserStats()->GetAchievement(ApiName(id).c_str(), &achieved));
    return achieved;
  }
  // Sets and stores the achievement directly in the service, past the writer, so a record can
  // learn of it only from the stats answer. A failed assertion here leaves just this helper, not
  // the calling test.
  static void StoreAchieved(int id) {
    ASSERT_TRUE(steam::SteamUserStats()->SetAchievement(ApiName(id).c_str()));
    ASSERT_TRUE(steam::SteamUserStats()->StoreStats());
  }
};

TEST_F(AchievementTest, TheStatsAnswerFillsNamesAndFlags) {
  ASSERT_TRUE(Start());
  StoreAchieved(3);
  CSteamAchieveWrite* writer = CreateAchieveWrite();
  EXPECT_STREQ(writer->Record(0)->name, "") << "nothing before the answer";
  steam::SteamAPI_RunCallbacks();
  // Ids count from 0 and the display names from 1, so id 34 is "Achievement 35" and also the last
  // valid record.
  EXPECT_STREQ(writer->Record(0)->name, "Achievement 1");
  EXPECT_STREQ(writer->Record(34)->name, "Achievement 35");
  EXPECT_STREQ(writer->Record(34)->desc, "An achievement of the game.");
  EXPECT_EQ(writer->Record(3)->achieved, 1);
  EXPECT_EQ(writer->Record(4)->achieved, 0);
  EXPECT_EQ(writer->Record(35), nullptr);
  EXPECT_EQ(CreateAchieveWrite(), writer) << "one writer";
}

TEST_F(AchievementTest, AnAnswerForAnotherAppOrAFailedOneChangesNothing) {
  ASSERT_TRUE(Start());
  StoreAchieved(3);
  // A writer created while logged off asks for no stats, so the answers passed in by hand below
  // are the only ones it sees.
  options_.loggedOn = false;
  Restart();
  CSteamAchieveWrite& writer = Writer();
  EXPECT_STREQ(writer.Record(3)->name, "") << "logged off: no stats asked for";
  const uint64_t app = options_.appId;
  // The first answer names another app. The second agrees with the right id in its low 32 bits and
  // differs only in bit 32, so a comparison cut to 32 bits would accept it. The third has the
  // right app but a failed result.
  const steam::UserStatsReceived_t ignored[] = {
      {app + 1, steam::k_EResultOK, {}},
      {app | (uint64_t{1} << 32), steam::k_EResultOK, {}},
      {app, steam::k_EResultFail, {}},
  };
  for (steam::UserStatsReceived_t answer : ignored) {
    writer.OnUserStatsReceived(&answer);
    EXPECT_STREQ(writer.Record(3)->name, "") << answer.m_nGameID << " " << answer.m_eResult;
    EXPECT_EQ(writer.Record(3)->achieved, 0);
  }
  // A null answer must be survived, and the good answer after it must still be taken: the ignored
  // ones may not leave the writer deaf.
  writer.OnUserStatsReceived(nullptr);
  steam::UserStatsReceived_t good{app, steam::k_EResultOK, {}};
  writer.OnUserStatsReceived(&good);
  EXPECT_EQ(writer.Record(3)->achieved, 1);
}

TEST_F(AchievementTest, AFailedStatsRequestLeavesTheRecordsEmpty) {
  // The fault goes into the options before Start so that it is already in force when the writer
  // makes its request.
  options_.faults["RequestCurrentStats"] = {steam::FaultKind::IoFailure, 0};
  ASSERT_TRUE(Start());
  CSteamAchieveWrite& writer = Writer();
  EXPECT_STREQ(writer.Record(0)->name, "");
}

TEST_F(AchievementTest, UnlockingTwiceSendsOnce) {
  ASSERT_TRUE(Start());
  CSteamAchieveWrite& writer = Writer();
  // The result 0 means accepted and 1 refused. A repeated unlock is accepted too, although the
  // queue keeps a single entry.
  EXPECT_EQ(UnlockAchievement(5), 0);
  EXPECT_EQ(UnlockAchievement(5), 0);
  EXPECT_EQ(writer.QueuedCount(), 1);
  EXPECT_FALSE(Stored(5)) << "written by the flush, not by the unlock";
  writer.Flush();
  EXPECT_TRUE(Stored(5));
  EXPECT_EQ(writer.Record(5)->achieved, 1);
  EXPECT_EQ(writer.QueuedCount(), 0);

  // Taken back behind the writer's back: a second unlock sends nothing.
  ASSERT_TRUE(steam::SteamUserStats()->ClearAchievement(ApiName(5).c_str()));
  // The writer goes by its own record, which still says achieved, and so reports success without
  // queueing. The service staying cleared after the flush proves that nothing was sent.
  EXPECT_EQ(UnlockAchievement(5), 0);
  EXPECT_EQ(writer.QueuedCount(), 0);
  writer.Flush();
  EXPECT_FALSE(Stored(5));
}

TEST_F(AchievementTest, TheLastOfTheOthersEarnsTheCompletionAchievement) {
  ASSERT_TRUE(Start());
  CSteamAchieveWrite& writer = Writer();
  for (int id = 0; id < kAchievementCount; ++id) {
    // Id 20 is held back so that it can be the last of the others to be unlocked.
    if (id == kCompletionAchievement || id == 20) continue;
    EXPECT_EQ(writer.Unlock(id), 0) << id;
    // Ids unlocked after the last of these flushes are only queued, while earlier ones are already
    // marked achieved. The completion check has to count both kinds.
    if (id % 5 == 0) writer.Flush();  // some written already, some still queued
  }
  EXPECT_FALSE(writer.IsQueued(kCompletionAchievement));
  EXPECT_EQ(writer.Unlock(20), 0);
  EXPECT_TRUE(writer.IsQueued(kCompletionAchievement));
  writer.Flush();
  for (int id = 0; id < kAchievementCount; ++id) EXPECT_TRUE(Stored(id)) << id;
  EXPECT_EQ(writer.QueuedCount(), 0);
}

TEST_F(AchievementTest, TheCompletionEarnedInAnEarlierRunIsWrittenWhenTheStatsArrive) {
  ASSERT_TRUE(Start());
  for (int id = 0; id < kAchievementCount; ++id) {
    if (id != kCompletionAchievement) StoreAchieved(id);
  }
  // No unlock is made here: the stats answer alone must show that all the others are achieved and
  // queue the completion.
  CSteamAchieveWrite& writer = Writer();
  EXPECT_TRUE(writer.IsQueued(kCompletionAchievement));
  writer.Flush();
  EXPECT_TRUE(Stored(kCompletionAchievement));
}

TEST_F(AchievementTest, TheCompletionAchievementAloneChecksNothingElse) {
  ASSERT_TRUE(Start());
  CSteamAchieveWrite& writer = Writer();
  EXPECT_EQ(writer.Unlock(kCompletionAchievement), 0);
  EXPECT_EQ(writer.QueuedCount(), 1);
  writer.Flush();
  EXPECT_TRUE(Stored(kCompletionAchievement));
  EXPECT_FALSE(Stored(0));
}

TEST_F(AchievementTest, BadIdsAndAMissingServiceAreRefused) {
  EXPECT_EQ(UnlockAchievement(1), 1) << "no writer";
  ASSERT_TRUE(Start());
  CSteamAchieveWrite& writer = Writer();
  // 35 is the first id past the end, -1 lies below the range and 1000 far above it.
  for (int id : {35, -1, 1000}) EXPECT_EQ(UnlockAchievement(id), 1) << id;
  EXPECT_EQ(writer.QueuedCount(), 0);
  writer.Flush();
  for (int id = 0; id < kAchievementCount; ++id) EXPECT_FALSE(Stored(id)) << id;
  // The writer outlives the service here, so a valid id is refused because there is nothing to
  // write to.
  steam::SteamAPI_Shutdown();
  EXPECT_EQ(UnlockAchievement(1), 1) << "no user-stats service";
  writer.Flush();  // nothing to write to: nothing happens
}

TEST_F(AchievementTest, ARefusedWriteStaysQueuedForALaterFlush) {
  ASSERT_TRUE(Start());
  CSteamAchieveWrite& writer = Writer();
  // A flush can fail at either of two steps: when the achievement is set, or when the stats are
  // stored after the set was accepted. Both must leave the unlock queued.
  for (const char* call : {"SetAchievement", "StoreStats"}) {
    SCOPED_TRACE(call);
    // Each round needs its own id, because the first round ends with its id marked achieved and
    // unlocking that again would queue nothing.
    const int id = std::string(call) == "SetAchievement" ? 7 : 8;
    steam::SetFault(call, {steam::FaultKind::Fail, 0});
    EXPECT_EQ(writer.Unlock(id), 0);
    // The second flush shows that a failed retry does not drop the entry either.
    writer.Flush();
    writer.Flush();
    EXPECT_TRUE(writer.IsQueued(id));
    EXPECT_EQ(writer.Record(id)->achieved, 0) << "marked only once written";
    steam::ClearFaults();
    writer.Flush();
    EXPECT_FALSE(writer.IsQueued(id));
    EXPECT_EQ(writer.Record(id)->achieved, 1);
    EXPECT_TRUE(Stored(id));
  }
  // The store went through: the unlocks outlive the stand-in.
  DeleteAchieveWrite();
  Restart();
  EXPECT_TRUE(Stored(7));
  EXPECT_TRUE(Stored(8));
}

TEST_F(AchievementTest, EmptyingTheQueueWritesItAndKeepsWhatCannotBeWritten) {
  ASSERT_TRUE(Start());
  CSteamAchieveWrite& writer = Writer();
  steam::SetFault("SetAchievement", {steam::FaultKind::Fail, 0});
  writer.Unlock(9);
  // Emptying attempts the write first, and only what was written leaves the queue.
  writer.EmptyQueue();
  EXPECT_TRUE(writer.IsQueued(9)) << "an unwritten unlock is not forgotten";
  steam::ClearFaults();
  writer.Unlock(10);
  writer.EmptyQueue();
  EXPECT_EQ(writer.QueuedCount(), 0);
  EXPECT_TRUE(Stored(9));
  EXPECT_TRUE(Stored(10));
}

TEST_F(AchievementTest, TheEmbeddedListReadsTheNamesAndCloses) {
  ASSERT_TRUE(Start());
  StoreAchieved(12);
  CSteamAchievement list(true);
  EXPECT_FALSE(list.IsClosed());
  // One update is enough to reach both closed and finished; the test runs no callbacks of its own.
  list.Update();
  EXPECT_TRUE(list.IsClosed());
  EXPECT_TRUE(list.IsFinished());
  EXPECT_STREQ(list.Record(12)->name, "Achievement 13");
  EXPECT_EQ(list.Record(12)->achieved, 1);
  EXPECT_EQ(list.Record(11)->achieved, 0);
  list.Update();  // embedded: stays done and asks for nothing

  steam::SteamAPI_Shutdown();
  CSteamAchievement offline(true);
  // Without the service the list still closes, with empty names, so a caller waiting for IsClosed
  // is not held up.
  offline.Update();
  EXPECT_TRUE(offline.IsClosed());
  EXPECT_STREQ(offline.Record(12)->name, "");
}

TEST(SteamLoggedonTest, KeepsOnlyTheKnownModes) {
  // Each pair is the mode given and the mode kept: 1 and 2 pass through, and the values tried
  // outside them become 0.
  const int cases[][2] = {{1, 1}, {2, 2}, {0, 0}, {3, 0}, {-1, 0}};
  for (const auto& c : cases) {
    SteamLoggedon notice;
    notice.Init(c[0], "");
    EXPECT_EQ(notice.Mode(), c[1]) << c[0];
  }
}

}  // namespace
