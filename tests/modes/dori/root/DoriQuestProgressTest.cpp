// Tests of the quest progress the hero root keeps: next stages, the result list, stored and merged flags, saved equipment, progress counts, item achievements, the time-up and the message reset.
#include <gtest/gtest.h>

#include <memory>

#include "modes/dori/root/CDoriZemra.h"
#include "modes/dori/DoriResultList.h"
#include "runtime/data/CscvDictionary.h"
#include "runtime/tables/MapSetting.h"
#include "tests/modes/dori/DoriTestSupport.h"
#include "tests/modes/dori/root/QuestStatsFake.h"
#include "tools/writers/LogCapture.h"
#include "tools/writers/MapSettingWriter.h"
#include "tools/writers/ResultListWriter.h"
#include "world/chars/CCharDori.h"

namespace {

using doritest::Item;

// Each test gets a root of its own, while the flags, the save data and the net play switch are
// reached through the fixture's global_, so a test that changes them has to set every value it
// relies on.
class QuestProgressTest : public doritest::DoriFixture {
 protected:
  QuestProgressTest() : root_(std::make_unique<CDoriZemra>()) {}
  // The dictionary is global and would outlive the test. Freeing it here keeps one test's tables
  // from being found by the next, which matters for the test that expects no result list at all.
  ~QuestProgressTest() override { FreeCscvDictionary(); }

  // Tables of the global dictionary, by name.
  void Dictionary(std::initializer_list<std::pair<const char*, std::vector<uint8_t>>> tables) {
    hgtools::ContainerWriter dictionary;
    for (const auto& [name, bytes] : tables) dictionary.Add(name, "", bytes);
    GlobalCscv().Assign(dictionary.Bytes());
  }

  std::unique_ptr<CDoriZemra> root_;
};

TEST_F(QuestProgressTest, TheNextStageFollowsTheBranchFlag) {
  hgtools::MapSettingWriter stages;
  stages.Add(0, "start", 0).nextStageA = 1;
  // The record is filled in completely before the next Add, so the test does not depend on the
  // reference staying valid while the writer grows.
  tagCscvMapSetting& fork = stages.Add(1, "fork", 1);
  fork.nextStageA = 2;
  fork.routeFlag = 250;
  fork.nextStageB = 3;
  tagCscvMapSetting& last = stages.Add(2, "last", 2);
  last.nextStageA = -1;
  Dictionary({{"mapsetting", stages.Bytes()}});
  ASSERT_TRUE(LoadMapSettings(root_->StageTable()));
  struct Case {
    int32_t stage;
    bool flag;
    int32_t current;  // an id the list lacks starts its last record
    int32_t next;
  };
  // Stage 0 names no branch and goes to 1. Stage 1 goes to 2 while flag 250 is clear and to 3 once
  // it is set. Stage 2 ends the quest with -1 even with the flag set, and the unknown id 9 lands
  // on that same last record.
  const Case cases[] = {{0, false, 0, 1}, {1, false, 1, 2}, {1, true, 1, 3}, {2, true, 2, -1}, {9, false, 2, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stage);
    root_->StartStageById(c.stage, 0, 0);
    // The flag is set after the stage has started, so nothing the start does to the flags can
    // change the case. NextStage looks at the flag when it is called, not when the stage begins.
    global_->eventFlags->Set(250, c.flag ? 1 : 0);
    EXPECT_EQ(root_->CurrentStage(), c.current);
    EXPECT_EQ(root_->NextStage(global_->eventFlags), c.next);
  }
  // The root still stands on stage 2 from the last case. The call has to accept a null flag set
  // and report no next stage.
  EXPECT_EQ(root_->NextStage(nullptr), -1);
}

TEST_F(QuestProgressTest, AStagesResultRowTakesTheDefaultsWhereItIsOpen) {
  hgtools::ResultListWriter list;
  // The row with stage id 0 holds the defaults. Open fields of the other rows are filled from it,
  // and it answers for stages that have no row.
  tagCscvResultList& defaults = list.Add(0, {100, 200, 300, 400, 500});
  hgtools::ResultListWriter::SetGradeTitles(defaults, {"A", "B", "C", "D", "E"});
  defaults.condition1Kind = 2;
  // A time of -1 and an empty title mean open. Only grades 0 and 2 have times of their own here,
  // so the merged times are 50, 200, 250, 400 and 500.
  tagCscvResultList& stage = list.Add(7, {50, -1, 250, -1, -1});
  hgtools::ResultListWriter::SetGradeTitles(stage, {"Top", "", "", "", ""});
  Dictionary({{"DoriResultList", list.Bytes()}});
  tagCscvResultList row{};
  ASSERT_TRUE(LoadDoriResultList(7, &row));
  EXPECT_EQ(row.stageId, 7);
  const int32_t times[] = {50, 200, 250, 400, 500};
  for (int grade = 0; grade < 5; ++grade) EXPECT_EQ(row.gradeTime[grade], times[grade]);
  EXPECT_STREQ(row.gradeTitle[0], "Top");
  EXPECT_STREQ(row.gradeTitle[1], "B");
  // The stage's row never sets this field, so the 2 can only have come from the defaults.
  EXPECT_EQ(row.condition1Kind, 2);
  // A stage without a row gets the defaults row.
  ASSERT_TRUE(LoadDoriResultList(8, &row));
  // The id stays 0 instead of becoming 8, so a caller can tell that it got the defaults. The row
  // still held stage 7's values before this call, and the time of 100 shows that they were
  // replaced.
  EXPECT_EQ(row.stageId, 0);
  EXPECT_EQ(row.gradeTime[0], 100);
}

TEST_F(QuestProgressTest, AResultListOfAnotherRecordSizeOrNoneIsRefused) {
  tagCscvResultList row{};
  // A marker value: any write to the row during a refused load would replace the 42.
  row.stageId = 42;
  hgtools::LogCapture log;
  // No dictionary has been filled yet, so this is the case without any list.
  EXPECT_FALSE(LoadDoriResultList(7, &row));
  // The one record is 260 bytes long, which is not the size of a result row. It must be refused by
  // its size, before its bytes are read as a row.
  hgtools::TableWriter wrong(260);
  wrong.Add(std::vector<uint8_t>(260, 0));
  Dictionary({{"DoriResultList", wrong.Bytes()}});
  EXPECT_FALSE(LoadDoriResultList(7, &row));
  EXPECT_EQ(row.stageId, 42) << "the row is left as it was";
  // This table has the right record size but no rows, so there is neither a row for stage 7 nor a
  // defaults row to fall back on.
  Dictionary({{"DoriResultList", hgtools::ResultListWriter().Bytes()}});
  EXPECT_FALSE(LoadDoriResultList(7, &row));
}

TEST_F(QuestProgressTest, StageFlagsGoToTheStagesRecordOrTheCommonFlags) {
  // Flags 0 to 99 are the part that gets stored. Numbers 0, 99 and 100 test both ends of that
  // range and the first flag past it.
  SaveData& save = global_->Progress();
  global_->eventFlags->Set(0, 1);
  global_->eventFlags->Set(99, 1);
  global_->eventFlags->Set(100, 1);  // quest-wide: never stored
  save.stages[4].eventFlags.Set(50, 1);  // cleared: the working flags hold it clear
  // The id of the current stage record picks the save record that receives the flags, here
  // stages[4].
  root_->stageRecord.id = 4;
  // With -1 no course is named and the flags go to the stage's record. They are copied, not
  // merged, which is why flag 50 comes out clear there.
  root_->StoreStageEventFlags(-1);
  EXPECT_TRUE(save.stages[4].eventFlags.Test(0));
  EXPECT_TRUE(save.stages[4].eventFlags.Test(99));
  EXPECT_FALSE(save.stages[4].eventFlags.Test(100));
  EXPECT_FALSE(save.stages[4].eventFlags.Test(50));
  // This has to be checked before the second call, which writes the same flags into the common
  // set.
  EXPECT_FALSE(save.saveFlags.Test(0));
  EXPECT_FALSE(save.saveFlags.Test(99));
  root_->StoreStageEventFlags(100);  // a course has no record
  EXPECT_TRUE(save.saveFlags.Test(99));
  EXPECT_FALSE(save.saveFlags.Test(100));
}

TEST_F(QuestProgressTest, EquipmentIsSavedOnlyInTheHeroQuestOffline) {
  LoadItems({doritest::Item(0, 2, 10), doritest::Item(1, 3, 10)});
  CCharDori* hero = new CCharDoriPlayer(&items_, 0);
  root_->State().ownHero = hero;
  ASSERT_TRUE(hero->SetEquip(0, 0));
  SaveData& save = global_->Progress();
  struct Case {
    int mode;
    bool online;
    bool saved;
  };
  // Mode 1 offline and mode 0 online must both leave the save alone. Only mode 0 offline writes to
  // it.
  for (const Case c : {Case{1, false, false}, Case{0, true, false}, Case{0, false, true}}) {
    SCOPED_TRACE(c.mode);
    // The marker is written again for every case. A 77 that is still there afterwards proves that
    // the case stored nothing in that part.
    for (int32_t& item : save.savedEquipment) item = 77;
    global_->gameMode = c.mode;
    global_->netPlay = c.online ? 1 : 0;
    root_->SaveEquipment();
    EXPECT_EQ(save.savedEquipment[0], c.saved ? hero->GetEquipRecord(0)->item : 77);
    // Nothing was put on part 5, yet its record is saved as well, so an empty part replaces an
    // older entry in the save.
    EXPECT_EQ(save.savedEquipment[5], c.saved ? hero->GetEquipRecord(5)->item : 77);
  }
  // Net play is global state, so it is put back to offline for whatever runs next.
  global_->netPlay = 0;
}

TEST_F(QuestProgressTest, ResettingMessagesClosesTheWindowAndOnRequestEmptiesTheLog) {
  root_->AddMessage("one", 1);
  root_->AddMessage("two", 1);
  root_->captionCountdown = 40;
  // With false only the window is closed: both countdowns drop to 0 while the texts stay in place.
  root_->ResetMessages(false);
  EXPECT_EQ(root_->MessageCountdown(), 0);
  EXPECT_EQ(root_->captionCountdown, 0);
  // The lines stay for the next message to push down; the log keeps its lines.
  EXPECT_STREQ(root_->CurrentLine(0).text, "two");
  // Log positions count from 1. "one" went to position 1 and "two" to position 2, and a newest
  // index of 0 stands for a log without messages.
  EXPECT_EQ(root_->NewestLogIndex(), 2);
  EXPECT_STREQ(root_->LogEntry(2).text, "two");
  // With true the texts go as well: the log entries become empty with index -1 and the shown lines
  // are blanked.
  root_->ResetMessages(true);
  EXPECT_STREQ(root_->LogEntry(2).text, "");
  EXPECT_EQ(root_->LogEntry(2).index, -1);
  EXPECT_STREQ(root_->CurrentLine(0).text, "");
  // Only a new quest starts the log over at position 0.
  EXPECT_EQ(root_->NewestLogIndex(), 2);
}

TEST_F(QuestProgressTest, TheRootOwnsTheQuestTimerTheCharactersRead) {
  // The addresses are compared, not the times. The state must point at the root's own timer, so
  // that a change made through either one is seen by both.
  EXPECT_EQ(root_->State().questTimer, &root_->QuestTimer());
}

TEST_F(QuestProgressTest, ProgressCountsSumTheMarksOfEveryStageRecord) {
  SaveData& save = global_->Progress();
  // Bit 0 is set in stages 0 and 1, bit 1 only in stage 1, and bit 2 in stages 1 and 60, which
  // gives the counts 2, 1 and 2 below.
  save.stages[0].markWord = 0x1;
  save.stages[1].markWord = 0x7;
  save.stages[60].markWord = 0x0000FF04;        // eight inn visits
  save.stages[30].markWord = int32_t(0xFF800100u);  // bits 8 and 23 count; bits 24 and up do not
  root_->noCureItem = 0;
  // A leftover count from before. It must be gone afterwards, because CountProgress starts the
  // counts afresh instead of adding to them.
  root_->progressCounts[CDoriZemra::kBossHits] = 3;
  root_->CountProgress();
  EXPECT_EQ(root_->progressCounts[CDoriZemra::kMarkBit0Stages], 2);
  EXPECT_EQ(root_->progressCounts[CDoriZemra::kMarkBit1Stages], 1);
  EXPECT_EQ(root_->progressCounts[CDoriZemra::kMarkBit2Stages], 2);
  // Stage 60 has bits 8 to 15 set, which makes 8, and stage 30 adds bits 8 and 23, which makes 10.
  // Each set bit from 8 to 23 is one visit.
  EXPECT_EQ(root_->progressCounts[CDoriZemra::kInnVisits], 10);
  EXPECT_EQ(root_->progressCounts[CDoriZemra::kBossHits], 0);
  EXPECT_EQ(root_->noCureItem, 1);
}

TEST_F(QuestProgressTest, ItemAchievementsNeedThePairAndEveryPieceOnSale) {
  questtest::UnlockRecorder unlocks;
  struct Case {
    const char* what;
    std::vector<DoriItemRow> rows;
    std::vector<int> found;  // item ids found (in the saved flags when odd, the working flags when even)
    bool online;
    std::vector<int> unlocked;
  };
  auto priced = [](DoriItemRow row, int32_t price) {
    row.price = price;
    return row;
  };
  // The pair 108 and 134 unlocks 12, and finding every piece on sale unlocks 9. In the case that
  // unlocks 9, item 5 is left out for its price of 999999 and item 6 for its kind 7, so finding 3
  // and 4 is enough. Item 600 would need flag 800, past the last flag 719, and so counts as not
  // found.
  const Case cases[] = {
      {"the pair found", {Item(108, 8, 1), Item(134, 8, 1)}, {108, 134}, false, {12}},
      {"one of the pair missing from the table", {Item(108, 8, 1)}, {108, 134}, false, {}},
      {"one of the pair not found", {Item(108, 8, 1), Item(134, 8, 1)}, {108}, false, {}},
      {"every piece on sale", {Item(3, 2, 5), Item(4, 6, 5), priced(Item(5, 3, 0), 999999), Item(6, 7, 5)}, {3, 4},
       false, {9}},
      {"a piece on sale not found", {Item(3, 2, 5), Item(4, 6, 5)}, {3}, false, {}},
      {"a piece whose flag lies outside the flag set", {Item(3, 2, 5), Item(600, 2, 5)}, {3}, false, {}},
      {"a table without equipment", {Item(1, 1, 5)}, {1}, false, {}},
      {"online", {Item(108, 8, 1), Item(134, 8, 1)}, {108, 134}, true, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The recorder and both flag sets are shared by all cases, so each case has to empty them or
    // it would inherit the finds and unlocks of the one before.
    unlocks.unlocked.clear();
    global_->eventFlags->Clear();
    global_->Progress().saveFlags.Clear();
    LoadItems(c.rows);
    root_->State().itemTable = &items_;
    // Item n has flag 200 + n. Items 3 and 4 therefore end up in different sets, flag 203 in the
    // saved one and 204 in the working one, and a find in either set must count.
    for (int id : c.found) (id % 2 != 0 ? global_->Progress().saveFlags : *global_->eventFlags).Set(200 + id, 1);
    global_->netPlay = c.online ? 1 : 0;
    root_->CheckItemAchievements();
    EXPECT_EQ(unlocks.unlocked, c.unlocked);
  }
  global_->netPlay = 0;
}

TEST_F(QuestProgressTest, ItemAndRouteFlagsFromDataStayInsideTheFlagSet) {
  hgtools::LogCapture log;
  // Item flags run from 200 to 711: ids 0 to 511.
  LoadItems({Item(0, 1, 1), Item(511, 2, 1), Item(512, 1, 1), Item(-150, 1, 1)});
  root_->State().itemTable = &items_;
  // Every flag starts out set, so a cleared one shows exactly which numbers ClearQuestFlags
  // touched.
  global_->eventFlags->SetAll();
  root_->ClearQuestFlags(true);
  EXPECT_FALSE(global_->eventFlags->Test(200));
  EXPECT_FALSE(global_->eventFlags->Test(711));
  EXPECT_TRUE(global_->eventFlags->Test(712));  // id 512 names no item flag
  EXPECT_TRUE(global_->eventFlags->Test(50));   // nor does -150: a lasting flag stays
  EXPECT_EQ(log.Count(), 0u) << "no write outside the set is even tried";

  root_->stageRecord = BareMapSetting(1);
  root_->stageRecord.nextStageA = 2;
  root_->stageRecord.nextStageB = 3;
  // 720 is the first number past the set. A route flag outside the set counts as not set, so the
  // quest takes the first way, stage 2, and not stage 3.
  for (int32_t flag : {720, -2, 100000}) {
    root_->stageRecord.routeFlag = flag;
    EXPECT_EQ(root_->NextStage(global_->eventFlags), 2) << flag;
  }
}

TEST_F(QuestProgressTest, AMaskRecordIsMergedIntoTheCommonFlags) {
  SaveData& save = global_->Progress();
  save.saveFlags.Set(3, 1);
  StageRecord mask;
  mask.eventFlags.Set(5, 1);
  mask.eventFlags.Set(719, 1);
  // The merge only adds flags: 3 stays set although the mask has it clear. It also covers the
  // whole set up to 719, unlike the storing of stage flags, which stops at 99.
  root_->MergeSaveFlags(mask);
  EXPECT_TRUE(save.saveFlags.Test(3));
  EXPECT_TRUE(save.saveFlags.Test(5));
  EXPECT_TRUE(save.saveFlags.Test(719));
}

TEST_F(QuestProgressTest, SavedEquipmentFromTheSaveIsPutOnWhereTheItemFits) {
  LoadItems({Item(0, 2, 1), Item(1, 3, 1), Item(2, 1, 1)});
  CCharDori* hero = new CCharDoriPlayer(&items_, 0);
  root_->State().ownHero = hero;
  SaveData& save = global_->Progress();
  // Part 1 already wears item 1, so that the refusal of the saved cure item can be told apart from
  // an emptied part.
  hero->SetEquip(1, 1);
  // The position is the part and the value is the item id. Part 0 gets item 0, part 1 is offered
  // the cure item 2, and part 5 has nothing saved.
  const int32_t saved[] = {0, 2, 99999, -7, 1, -1};  // a cure item and ids beyond the table are refused
  std::copy(std::begin(saved), std::end(saved), save.savedEquipment);
  root_->LoadEquipment();
  EXPECT_EQ(hero->GetEquipRecord(0)->item, 0);
  EXPECT_EQ(hero->GetEquipRecord(1)->item, 1) << "refused: the part keeps what it wore";
  EXPECT_EQ(hero->GetEquipRecord(5)->item, -1);
}

TEST_F(QuestProgressTest, TimeUpEndsTheQuestUnlessItWasCleared) {
  CGameTimer& timer = root_->QuestTimer();
  timer.limit = 30000;
  timer.SetRemain(1200);
  global_->countdown = 50;
  global_->countdownReload = 60;
  // A cleared quest ignores the time-up: the quest state 4 and the countdown of 50 have to survive
  // the first call.
  root_->questCleared = 1;
  root_->State().questState = 4;
  root_->TimeUp();
  EXPECT_EQ(root_->State().questState, 4);
  EXPECT_EQ(global_->countdown, 50);

  root_->questCleared = 0;
  // The same timer is used again. The 1200 expected as the previously shown time also proves that
  // the first call left the timer alone.
  root_->TimeUp();
  EXPECT_EQ(root_->State().questState, 13);
  EXPECT_EQ(timer.GetRemain(), 0);
  EXPECT_EQ(timer.previousShownRemaining, 1200.0f);
  // The elapsed time jumps to the full limit of 30000, which agrees with the remaining time of 0.
  EXPECT_EQ(timer.elapsed, 30000.0f);
  EXPECT_EQ(global_->countdown, 0);
  EXPECT_EQ(global_->countdownReload, 0);
}

}  // namespace
