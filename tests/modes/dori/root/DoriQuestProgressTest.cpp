// Tests of the quest progress the hero root keeps for the end of a quest: next stages, the result list, stored stage flags, saved equipment and the message reset.
#include <gtest/gtest.h>

#include <memory>

#include "modes/dori/root/CDoriZemra.h"
#include "modes/dori/DoriResultList.h"
#include "runtime/data/CscvDictionary.h"
#include "runtime/tables/MapSetting.h"
#include "tests/modes/dori/DoriTestSupport.h"
#include "tools/writers/LogCapture.h"
#include "tools/writers/MapSettingWriter.h"
#include "tools/writers/ResultListWriter.h"
#include "world/chars/CCharDori.h"

namespace {

class QuestProgressTest : public doritest::DoriFixture {
 protected:
  QuestProgressTest() : root_(std::make_unique<CDoriZemra>()) {}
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
  const Case cases[] = {{0, false, 0, 1}, {1, false, 1, 2}, {1, true, 1, 3}, {2, true, 2, -1}, {9, false, 2, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stage);
    root_->StartStageById(c.stage, 0, 0);
    global_->eventFlags->Set(250, c.flag ? 1 : 0);
    EXPECT_EQ(root_->CurrentStage(), c.current);
    EXPECT_EQ(root_->NextStage(global_->eventFlags), c.next);
  }
  EXPECT_EQ(root_->NextStage(nullptr), -1);
}

TEST_F(QuestProgressTest, AStagesResultRowTakesTheDefaultsWhereItIsOpen) {
  hgtools::ResultListWriter list;
  tagCscvResultList& defaults = list.Add(0, {100, 200, 300, 400, 500});
  hgtools::ResultListWriter::SetGradeTitles(defaults, {"A", "B", "C", "D", "E"});
  defaults.condition1Kind = 2;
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
  EXPECT_EQ(row.condition1Kind, 2);
  // A stage without a row gets the defaults row.
  ASSERT_TRUE(LoadDoriResultList(8, &row));
  EXPECT_EQ(row.stageId, 0);
  EXPECT_EQ(row.gradeTime[0], 100);
}

TEST_F(QuestProgressTest, AResultListOfAnotherRecordSizeOrNoneIsRefused) {
  tagCscvResultList row{};
  row.stageId = 42;
  hgtools::LogCapture log;
  EXPECT_FALSE(LoadDoriResultList(7, &row));
  hgtools::TableWriter wrong(260);
  wrong.Add(std::vector<uint8_t>(260, 0));
  Dictionary({{"DoriResultList", wrong.Bytes()}});
  EXPECT_FALSE(LoadDoriResultList(7, &row));
  EXPECT_EQ(row.stageId, 42) << "the row is left as it was";
  Dictionary({{"DoriResultList", hgtools::ResultListWriter().Bytes()}});
  EXPECT_FALSE(LoadDoriResultList(7, &row));
}

TEST_F(QuestProgressTest, StageFlagsGoToTheStagesRecordOrTheCommonFlags) {
  SaveData& save = global_->Progress();
  global_->eventFlags->Set(0, 1);
  global_->eventFlags->Set(99, 1);
  global_->eventFlags->Set(100, 1);  // quest-wide: never stored
  save.stages[4].eventFlags.Set(50, 1);  // cleared: the working flags hold it clear
  root_->stageRecord.id = 4;
  root_->StoreStageEventFlags(-1);
  EXPECT_TRUE(save.stages[4].eventFlags.Test(0));
  EXPECT_TRUE(save.stages[4].eventFlags.Test(99));
  EXPECT_FALSE(save.stages[4].eventFlags.Test(100));
  EXPECT_FALSE(save.stages[4].eventFlags.Test(50));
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
  for (const Case c : {Case{1, false, false}, Case{0, true, false}, Case{0, false, true}}) {
    SCOPED_TRACE(c.mode);
    for (int32_t& item : save.savedEquipment) item = 77;
    global_->gameMode = c.mode;
    global_->netPlay = c.online ? 1 : 0;
    root_->SaveEquipment();
    EXPECT_EQ(save.savedEquipment[0], c.saved ? hero->GetEquipRecord(0)->item : 77);
    EXPECT_EQ(save.savedEquipment[5], c.saved ? hero->GetEquipRecord(5)->item : 77);
  }
  global_->netPlay = 0;
}

TEST_F(QuestProgressTest, ResettingMessagesClosesTheWindowAndOnRequestEmptiesTheLog) {
  root_->AddMessage("one", 1);
  root_->AddMessage("two", 1);
  root_->captionCountdown = 40;
  root_->ResetMessages(false);
  EXPECT_EQ(root_->MessageCountdown(), 0);
  EXPECT_EQ(root_->captionCountdown, 0);
  // The lines stay for the next message to push down; the log keeps its lines.
  EXPECT_STREQ(root_->CurrentLine(0).text, "two");
  EXPECT_EQ(root_->NewestLogIndex(), 2);
  EXPECT_STREQ(root_->LogEntry(2).text, "two");
  root_->ResetMessages(true);
  EXPECT_STREQ(root_->LogEntry(2).text, "");
  EXPECT_EQ(root_->LogEntry(2).index, -1);
  EXPECT_STREQ(root_->CurrentLine(0).text, "");
  // Only a new quest starts the log over at position 0.
  EXPECT_EQ(root_->NewestLogIndex(), 2);
}

TEST_F(QuestProgressTest, TheRootOwnsTheQuestTimerTheCharactersRead) {
  EXPECT_EQ(root_->State().questTimer, &root_->QuestTimer());
}

}  // namespace
