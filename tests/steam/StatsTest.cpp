// Stats sessions: the stage and versus boards and stats they post, the pending records, the wait for the ghost, and the controller's commands.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "runtime/progress/CGameTimer.h"
#include "runtime/services/LocalVersusSlot.h"
#include "steam/CMultiModeStatsSession.h"
#include "steam/CStatsSessionCtrl.h"
#include "steam/StatsNames.h"
#include "tests/steam/GhostTestSupport.h"
#include "tests/world/chars/FakeDoriPorts.h"
#include "tools/writers/GhostFileWriter.h"

namespace {

namespace steam = compat::steam;

// One user's entry as read back. ugc is k_UGCHandleInvalid when no file is attached to the entry.
struct Row {
  int32_t score;
  steam::UGCHandle_t ugc;
};

class StatsCloud : public ghosttest::CloudFixture {
 protected:
  // The user's row on a board, read as the leaderboard screen would.
  std::optional<Row> RowOn(const std::string& board) {
    // Receives both call results. A failed call or an unknown board leaves the zeros in place:
    // board stays 0, or count stays 0 so the entry loop below is skipped and the result is
    // nullopt.
    struct Catch {
      void Found(steam::LeaderboardFindResult_t* result, bool io) {
        if (!io && result->m_bLeaderboardFound != 0) board = result->m_hSteamLeaderboard;
      }
      void Loaded(steam::LeaderboardScoresDownloaded_t* result, bool io) {
        if (!io) {
          entries = result->m_hSteamLeaderboardEntries;
          count = result->m_cEntryCount;
        }
      }
      steam::SteamLeaderboard_t board = 0;
      steam::SteamLeaderboardEntries_t entries = 0;
      int count = 0;
    } caught;
    steam::ISteamUserStats* stats = steam::SteamUserStats();
    steam::CCallResult<Catch, steam::LeaderboardFindResult_t> find;
    find.Set(stats->FindLeaderboard(board.c_str()), &caught, &Catch::Found);
    // The answer arrives only through SteamAPI_RunCallbacks. Five rounds bound the wait, so an
    // answer that never comes fails the check below instead of hanging the test.
    for (int i = 0; i < 5 && find.IsActive(); ++i) steam::SteamAPI_RunCallbacks();
    EXPECT_NE(caught.board, 0u) << board;
    steam::CCallResult<Catch, steam::LeaderboardScoresDownloaded_t> download;
    // The range 0 to 0 around the user asks for a single row, the user's own. The ID comparison
    // below keeps a row of somebody else from being taken for it.
    download.Set(stats->DownloadLeaderboardEntries(caught.board, steam::k_ELeaderboardDataRequestGlobalAroundUser, 0, 0),
                 &caught, &Catch::Loaded);
    for (int i = 0; i < 5 && download.IsActive(); ++i) steam::SteamAPI_RunCallbacks();
    for (int i = 0; i < caught.count; ++i) {
      steam::LeaderboardEntry_t entry{};
      if (stats->GetDownloadedLeaderboardEntry(caught.entries, i, &entry, nullptr, 0) &&
          entry.m_steamIDUser == steam::SteamUser()->GetSteamID()) {
        return Row{entry.m_nScore, entry.m_hUGC};
      }
    }
    return std::nullopt;
  }
  int32_t Stat(const std::string& name) {
    // Starts at -1 so that a name the stats do not know is told apart from a counter that exists
    // and is still 0.
    int32_t value = -1;
    EXPECT_TRUE(steam::SteamUserStats()->GetStat(name.c_str(), &value)) << name;
    return value;
  }
  // The default level 3 adds 2 to the level-up counter, which counts level minus one. The ghost
  // flag keeps its default; tests that want the wait for the ghost set it on the returned record.
  static tagStats Result(int stage, int32_t time, int32_t level = 3) {
    tagStats record;
    record.stage = stage;
    record.clearTime = time;
    record.level = level;
    record.gold = 30;
    record.steps = 200;
    record.goldGiven = 5;
    record.hametsu = 2;
    return record;
  }
  // Frames of the hero root: the controller, the ghost store and the callbacks;
  // false when the session did not come back to idle.
  bool RunController(bool pumpGhosts = true, int frames = 200) {
    // One pass is one frame of 16 ms. Leaving out UpdateLiveStrageData keeps a requested ghost
    // save pending for as long as the test likes.
    for (int i = 0; i < frames; ++i) {
      ctrl_.Update();
      if (pumpGhosts) UpdateLiveStrageData();
      steam::SteamAPI_RunCallbacks();
      clock_.Advance(16);
      // All three conditions are needed: a session can be idle while commands still wait to start
      // it, and an empty list says nothing about a session still at work.
      if (ctrl_.Commands().empty() && ctrl_.ControllerState() == 0 &&
          ctrl_.Session()->GetState() == CSingleModeStatsSession::kIdle) {
        return true;
      }
    }
    return false;
  }
  // Plays a stage clear as calls on the controller. ResetStats must come before the setters, or
  // the Add calls would pile onto the previous record, and PostResult must come last because it
  // hands over the record as it then stands. The upload is only queued here; RunController carries
  // it out.
  void Clear(const tagStats& record) {
    ctrl_.QueueUpload();
    ctrl_.ResetStats();
    ctrl_.SetStage(record.stage);
    ctrl_.SetClearTime(record.clearTime);
    ctrl_.SetLevel(record.level);
    ctrl_.AddGold(record.gold);
    ctrl_.AddSteps(record.steps);
    ctrl_.AddGivingGold(record.goldGiven);
    for (int i = 0; i < record.hametsu; ++i) ctrl_.AddHametsu();
    ctrl_.SetGhostFlag(record.ghost != 0);
    ctrl_.PostResult();
  }

  CStatsSessionCtrl ctrl_;
};

TEST(StatsNames, StageAndVersusNames) {
  char name[statsnames::kNameSize];
  // Stage numbers are padded to two digits, so 5 gives 05 while 100 stays as it is. Hard mode adds
  // _HARD to a board name but only H to a stat name.
  statsnames::StageBoardName(statsnames::kClearTime, 5, true, name, sizeof name);
  EXPECT_STREQ(name, "ClearTimeRank_05_HARD");
  statsnames::StageBoardName(statsnames::kLeastSteps, 100, false, name, sizeof name);
  EXPECT_STREQ(name, "LeastSteps_100");
  statsnames::StageStatName(statsnames::kClearCount, 5, true, name, sizeof name);
  EXPECT_STREQ(name, "ClearCount_05H");
  statsnames::StageStatName(statsnames::kClearTime, 5, true, name, sizeof name);
  EXPECT_STREQ(name, "");  // the best boards have no stat
  statsnames::VersusBoardName(statsnames::kMultiPK, 152, name, sizeof name);
  EXPECT_STREQ(name, "MultiPK_152");
  // The total victory board is shared by the maps, so the map number does not appear in its name.
  statsnames::VersusBoardName(statsnames::kMultiVictoryTotal, 152, name, sizeof name);
  EXPECT_STREQ(name, "MULTI_VICTORY");
  // Versus stats are numbered from map 150: 152 gives 02 and 159 gives 09. The versus boards keep
  // the full map number.
  statsnames::VersusClearCountName(152, name, sizeof name);
  EXPECT_STREQ(name, "Multi_ClearCount_02");
  statsnames::VersusKillName(159, name, sizeof name);
  EXPECT_STREQ(name, "Multi_KillPlayer_09");
}

TEST_F(StatsCloud, HardStageFiveGoesToTheHardBoardsAndStats) {
  // Hard mode has to be on before the upload runs, since it decides which set of boards and stats
  // receives the record.
  SetHard(true);
  Clear(Result(5, 61000, 1));
  ASSERT_TRUE(RunController());
  EXPECT_TRUE(ctrl_.HasUploaded());
  struct Expect {
    const char* board;
    int32_t score;
  };
  for (const Expect& e : {Expect{"ClearTimeRank_05_HARD", 61000}, Expect{"LowestLevel_05_HARD", 1},
                          Expect{"HighestGold_05_HARD", 30}, Expect{"LeastSteps_05_HARD", 200},
                          Expect{"ClearCount_05_HARD", 1}, Expect{"HametsuCount_05_HARD", 2},
                          Expect{"GivingGold_05_HARD", 5},
                          Expect{"LevelupCount_05_HARD", 0}}) {  // a level-1 clear adds 0 and still posts
    const std::optional<Row> row = RowOn(e.board);
    ASSERT_TRUE(row.has_value()) << e.board;
    EXPECT_EQ(row->score, e.score) << e.board;
  }
  EXPECT_EQ(Stat("ClearCount_05H"), 1);
  EXPECT_EQ(Stat("LevelupCount_05H"), 0);
  // The normal-mode names of the same stage stay untouched: the stat is still 0 and the board has
  // no row for the user.
  EXPECT_EQ(Stat("ClearCount_05"), 0);
  EXPECT_FALSE(RowOn("ClearCount_05").has_value());

  // The counters add up; the best boards keep the best.
  Clear(Result(5, 65000, 4));
  ASSERT_TRUE(RunController());
  EXPECT_EQ(Stat("ClearCount_05H"), 2);
  EXPECT_EQ(Stat("HametsuCount_05H"), 4);
  EXPECT_EQ(RowOn("ClearCount_05_HARD")->score, 2);
  EXPECT_EQ(RowOn("LevelupCount_05_HARD")->score, 3);
  EXPECT_EQ(RowOn("ClearTimeRank_05_HARD")->score, 61000);
}

TEST_F(StatsCloud, TheClearTimeEntryWaitsForTheGhostAndCarriesIt) {
  ResetGhostBuffers();
  for (int i = 0; i < 50; ++i) RecordGhostSample(i * 300, i, 2, 1);
  // The old best of 420000 is slower than the 15000 requested next, so the save is accepted. Its
  // result stays 0 while it is under way and becomes 1 once stored.
  SetGhostBestTime(420000);
  RequestGhostSave(15000, 7);
  ASSERT_EQ(GetGhostSaveResult(), 0);
  tagStats record = Result(7, 15000);
  // The flag ties this record to the ghost save; it makes the clear-time entry wait for the file
  // handle.
  record.ghost = 1;
  Clear(record);
  EXPECT_FALSE(RunController(false, 50));  // the ghost store is not pumped: its save stays pending
  EXPECT_EQ(ctrl_.Session()->GetState(), CSingleModeStatsSession::kUploading);
  EXPECT_FALSE(RowOn("ClearTimeRank_07").has_value());
  EXPECT_TRUE(RowOn("LowestLevel_07").has_value());  // the other boards went on

  // Same session, now with the ghost store pumped: the save completes, and the waiting entry is
  // posted with the stored file's handle.
  ASSERT_TRUE(RunController());
  ASSERT_EQ(GetGhostSaveResult(), 1);
  const std::optional<Row> row = RowOn("ClearTimeRank_07");
  ASSERT_TRUE(row.has_value());
  EXPECT_EQ(row->score, 15000);
  EXPECT_EQ(row->ugc, GetGhostUGCHandle());
  EXPECT_NE(row->ugc, steam::k_UGCHandleInvalid);
}

TEST_F(StatsCloud, WithoutAGhostSaveTheEntryCarriesNoFile) {
  SetGhostBestTime(10000);
  RequestGhostSave(15000, 8);  // slower than the best: not saved
  // The record carries no ghost flag, so the time is posted at once and without a file.
  Clear(Result(8, 15000));
  ASSERT_TRUE(RunController());
  const std::optional<Row> row = RowOn("ClearTimeRank_08");
  ASSERT_TRUE(row.has_value());
  EXPECT_EQ(row->ugc, steam::k_UGCHandleInvalid);
}

TEST_F(StatsCloud, RecordsBeyondAPassWaitForTheNext) {
  // Seven clears posted while the session is idle: five go in the first
  // pass, the other two in the next one; none is lost.
  for (int stage = 0; stage < 7; ++stage) ctrl_.Session()->AddRecord(Result(stage, 10000 + stage));
  ctrl_.QueueUpload();
  ASSERT_TRUE(RunController());
  for (int stage = 0; stage < 7; ++stage) EXPECT_EQ(Stat("ClearCount_0" + std::to_string(stage)), stage < 5 ? 1 : 0);
  ASSERT_EQ(ctrl_.Session()->Pending().size(), 2u);
  // Records are taken oldest first, so stages 5 and 6 are left, with 5 in front.
  EXPECT_EQ(ctrl_.Session()->Pending()[0].stage, 5);

  // With a ghost record among them a pass takes four.
  for (int stage = 10; stage < 14; ++stage) {
    tagStats record = Result(stage, 9000);
    record.ghost = stage == 10 ? 1 : 0;
    ctrl_.Session()->AddRecord(record);
  }
  ctrl_.QueueUpload();
  ASSERT_TRUE(RunController());
  EXPECT_EQ(Stat("ClearCount_05"), 1);
  EXPECT_EQ(Stat("ClearCount_06"), 1);
  EXPECT_EQ(Stat("ClearCount_10"), 1);
  EXPECT_EQ(Stat("ClearCount_11"), 1);
  EXPECT_EQ(Stat("ClearCount_12"), 0);
  EXPECT_EQ(ctrl_.Session()->Pending().size(), 2u);
}

TEST_F(StatsCloud, BoardsThatCannotBeFoundLeaveTheOthers) {
  steam::SetFault("FindLeaderboard", {steam::FaultKind::IoFailure});
  Clear(Result(9, 20000));
  ASSERT_TRUE(RunController());
  EXPECT_EQ(Stat("ClearCount_09"), 1);  // the stats are written even so
  // RowOn looks the board up itself, so the fault has to be lifted before it can show that no row
  // was written. Stat does not search for boards and works with the fault on.
  steam::ClearFaults();
  EXPECT_FALSE(RowOn("ClearCount_09").has_value());
}

TEST(CSingleModeStatsSession, KeepsTheTwentyNewestRecords) {
  CSingleModeStatsSession session;
  // Stages 0 to 20 make 21 records, one over the limit of twenty. The oldest, stage 0, is dropped,
  // leaving 1 in front and 20 at the back.
  for (int i = 0; i < 21; ++i) {
    tagStats record;
    record.stage = i;
    record.clearTime = 1000;
    session.AddRecord(record);
  }
  ASSERT_EQ(session.Pending().size(), 20u);
  EXPECT_EQ(session.Pending().front().stage, 1);
  EXPECT_EQ(session.Pending().back().stage, 20);
}

TEST(CSingleModeStatsSession, StatesAndStops) {
  CSingleModeStatsSession session;
  EXPECT_FALSE(session.CloseRound());
  EXPECT_TRUE(session.Stop(false));  // idle: nothing to stop
  tagStats record;
  record.clearTime = 1;
  session.AddRecord(record);
  EXPECT_TRUE(session.Begin());
  EXPECT_EQ(session.Pending().size(), 1u);  // posted before the start: kept for the pass
  // Getting ready takes two updates after Begin: the first returns false, the second returns true
  // with the session in kReady. CloseRound, refused while idle, is accepted from there.
  EXPECT_FALSE(session.Update());
  EXPECT_TRUE(session.Update());
  EXPECT_EQ(session.GetState(), CSingleModeStatsSession::kReady);
  EXPECT_TRUE(session.CloseRound());
  EXPECT_FALSE(session.Stop(false));  // closing: only a forced stop
  EXPECT_TRUE(session.Stop(true));
  EXPECT_EQ(session.GetState(), CSingleModeStatsSession::kStopping2);
  // A stop already under way cannot be asked for again, even by force. One more update brings the
  // session back to idle.
  EXPECT_FALSE(session.Stop(true));
  EXPECT_TRUE(session.Update());
  EXPECT_EQ(session.GetState(), CSingleModeStatsSession::kIdle);
  EXPECT_EQ(session.Pending().size(), 1u);  // never uploaded: still pending
}

TEST(CStatsSessionCtrl, TheResultRecord) {
  CStatsSessionCtrl ctrl;
  EXPECT_EQ(ctrl.GetClearTime(), 0);
  ctrl.SetStage(12);
  ctrl.AddHametsu();
  ctrl.AddGold(5);
  ctrl.AddGold(7);
  EXPECT_EQ(ctrl.Record().gold, 12);
  ctrl.PostResult();  // no clear time: nothing posted
  EXPECT_TRUE(ctrl.Session()->Pending().empty());
  ctrl.SetClearTime(100);
  // Clears the gold and the clear time but keeps the stage and the hametsu count.
  ctrl.ResetKeepStage();
  EXPECT_EQ(ctrl.Record().stage, 12);
  EXPECT_EQ(ctrl.Record().hametsu, 1);
  EXPECT_EQ(ctrl.Record().gold, 0);
  EXPECT_EQ(ctrl.GetClearTime(), 0);

  // Update is not called in this test, so the commands stay in the list and can be compared.
  // QueueUpload appends its own 0, 2, 3, 1 behind the 0, 2 already waiting, without merging them.
  ctrl.BeginSession();
  EXPECT_EQ(ctrl.Commands(), (std::vector<int32_t>{0, 2}));
  ctrl.QueueUpload();
  EXPECT_EQ(ctrl.Commands(), (std::vector<int32_t>{0, 2, 0, 2, 3, 1}));
  ctrl.StopSession();
  EXPECT_TRUE(ctrl.Commands().empty());  // idle: nothing to stop
  ctrl.RestartSession();
  EXPECT_EQ(ctrl.Commands(), (std::vector<int32_t>{0}));
}

// ---- versus ----

bool SlotTwo(LocalVersusSlot* out) {
  out->auid = 2;
  out->map = 152;
  out->level = 7;
  out->kills = 3;
  return true;
}

class VersusStats : public StatsCloud {
 protected:
  // The factory makes Global start versus sessions. TearDown takes it and the slot source away
  // again, so the test without a slot does not find one left by another test.
  void SetUp() override {
    StatsCloud::SetUp();
    Global::SetStatsSessionFactory(&MakeVersusStatsSession);
  }
  void TearDown() override {
    SetLocalVersusSlotSource(nullptr);
    Global::SetStatsSessionFactory(nullptr);
    StatsCloud::TearDown();
  }
  void Poll() {
    // A finished session is dropped by Global, which ends the loop. Both calls are needed in each
    // round: one advances the session, the other delivers the Steam answers it waits for.
    for (int i = 0; i < 50 && Global::GetInstance()->statsSession != nullptr; ++i) {
      Global::GetInstance()->PollStatsSession();
      steam::SteamAPI_RunCallbacks();
    }
  }
};

TEST_F(VersusStats, WithoutASlotNothingIsRecorded) {
  Global* global = Global::GetInstance();
  global->StartStatsSession();
  EXPECT_EQ(global->statsSession, nullptr);
  EXPECT_EQ(Stat("Multi_ClearCount_02"), 0);
}

TEST_F(VersusStats, Map152UpdatesItsCountersAndFiveBoards) {
  Global* global = Global::GetInstance();
  charstest::FakeQuestRoot* root = charstest::InstallQuestRoot(*global);
  CGameTimer timer;
  // The quest timer's total is the clear time: 83000 is the score expected on MultiClearTime_152
  // below.
  timer.total = 83000.0f;
  root->state.questTimer = &timer;
  global->eventFlags = new FlagSet();
  SetLocalVersusSlotSource(&SlotTwo);
  global->StartStatsSession();
  EXPECT_EQ(global->statsSession, nullptr) << "not the winner: no result";

  // Flag 95 plus the slot's auid marks the winner, here flag 97. Without it the start above made
  // no session.
  global->eventFlags->Set(95 + 2, 1);
  global->StartStatsSession();
  ASSERT_NE(global->statsSession, nullptr);
  Poll();
  EXPECT_EQ(global->statsSession, nullptr);
  EXPECT_EQ(Stat("Multi_ClearCount_02"), 1);
  EXPECT_EQ(Stat("Multi_KillPlayer_02"), 3);
  struct Expect {
    const char* board;
    int32_t score;
  };
  for (const Expect& e : {Expect{"MultiClearTime_152", 83000}, Expect{"MultiLevel_152", 7},
                          Expect{"MultiVictory_152", 1}, Expect{"MultiPK_152", 3}, Expect{"MULTI_VICTORY", 1}}) {
    const std::optional<Row> row = RowOn(e.board);
    ASSERT_TRUE(row.has_value()) << e.board;
    EXPECT_EQ(row->score, e.score) << e.board;
  }

  // A second result while the first is still on its way is uploaded too.
  global->StartStatsSession();
  global->StartStatsSession();
  Poll();
  EXPECT_EQ(Stat("Multi_ClearCount_02"), 3);
  EXPECT_EQ(RowOn("MultiVictory_152")->score, 3);
  EXPECT_EQ(RowOn("MULTI_VICTORY")->score, 3);
}

}  // namespace
