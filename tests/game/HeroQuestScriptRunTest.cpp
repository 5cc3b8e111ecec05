// The hero quest's event scripts and retries in the running game, started from the world map by keys: a stage without its time table still runs out of time, a label that restarts itself lets frames end, a scripted battle without monsters counts as won, a retry brings the stage's script back, and a retry from the result races the same ghost again.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "compat/input/VirtualKeys.h"
#include "modes/dori/field/GhostMarker.h"
#include "modes/dori/gameover/CDoriGameOver.h"
#include "modes/dori/menu/GamePauseMenu.h"
#include "modes/dori/menu/SelectYesNoMenu.h"
#include "modes/dori/result/CDoriResult.h"
#include "runtime/Global.h"
#include "runtime/data/CscvDictionary.h"
#include "runtime/progress/FlagSet.h"
#include "runtime/save/SaveData.h"
#include "tests/game/HeroQuestPlayer.h"
#include "tools/sample/SampleTree.h"
#include "tools/writers/ContainerWriter.h"
#include "tools/writers/EventTableWriter.h"
#include "tools/writers/SaveBlockWriter.h"
#include "tools/writers/TextField.h"

namespace {

using heroquestrun::HeroQuestPlayer;

// Command kinds and sub codes the test scripts use.
constexpr int32_t kFlagCommand = 4;
constexpr int32_t kFlagOn = 3;
constexpr int32_t kLabelCommand = 13;
constexpr int32_t kSceneJumpCommand = 20;
constexpr int32_t kScriptedBattle = 1;
// Stage flags the test scripts set; no sample row touches them.
constexpr int32_t kLoopFlag = 170;
constexpr int32_t kWonFlag = 171;
// The stage's opening label, which its time table starts at full time.
constexpr const char* kOpening = "OPENING";

hgtools::ScriptRow Row(int32_t kind, int32_t sub, std::string text1 = "", std::string text2 = "",
                       std::string text3 = "") {
  hgtools::ScriptRow row;
  row.kind = kind;
  row.sub = sub;
  row.texts = {std::move(text1), std::move(text2), std::move(text3), ""};
  return row;
}

class HeroQuestScriptRun : public HeroQuestPlayer {
 protected:
  HeroQuestScriptRun() : HeroQuestPlayer(Options()) {}

  // The stage's script as the stage will load it, from the script table's
  // own entries, which come before the stage's dictionary.
  void ReplaceStageScript(int32_t stage, const hgtools::UnrealTimeTableWriter& script) {
    const tagCscvMapSetting* record = StageListRecord(stage);
    ASSERT_NE(record, nullptr);
    hgtools::ContainerWriter entries;
    entries.Add(record->eventScript, "", script.Bytes());
    Root().stageScript.Table().Storage().Assign(entries.Bytes());
  }

  static bool FlagOn(int32_t flag) {
    const Global* global = Global::Existing();
    return global != nullptr && global->eventFlags != nullptr && global->eventFlags->Test(flag);
  }
};

TEST_F(HeroQuestScriptRun, AStageWhoseTimeTableDidNotLoadStillRunsOutOfTime) {
  ToWorldMap();
  if (HasFatalFailure()) return;
  tagCscvMapSetting* record = StageListRecord(0);
  ASSERT_NE(record, nullptr);
  hgtools::SetText(record->timeTable, "NoSuchTimes");
  StartStageFromMap(0);
  if (HasFatalFailure()) return;
  EXPECT_FALSE(Root().stageTimeTable.IsLoaded());

  // The hero stands; the common table's warnings come and the time runs out.
  const std::vector<int> before = ScenesAsked(*recorder_, 2);
  ASSERT_TRUE(RunPressing([&] { return SubScene<CDoriGameOver>() != nullptr; }, 3000, 30))
      << "the game over comes once the time is up";
  EXPECT_EQ(Root().QuestTimer().GetRemain(), 0);
  EXPECT_GE(Root().commonTimeTable.Cursor(), Root().commonTimeTable.RowCount())
      << "every row of the common time table ran";
}

TEST_F(HeroQuestScriptRun, ALabelThatStartsItselfWithoutAWaitLetsEveryFrameEnd) {
  ToWorldMap();
  if (HasFatalFailure()) return;
  hgtools::UnrealTimeTableWriter script;
  script.Label(kOpening, Row(kFlagCommand, kFlagOn, std::to_string(kLoopFlag)));
  script.Row(Row(kLabelCommand, 0, kOpening));
  ReplaceStageScript(0, script);
  StartStageFromMap(0);
  if (HasFatalFailure()) return;

  // The time table starts the label at full time; it never ends. Its rows
  // wait a frame each until the player skips the event with Enter: then no
  // row waits, and the frames still end, 256 rows at a time.
  ASSERT_TRUE(game_.RunUntil([&] { return FlagOn(kLoopFlag); }, 600)) << "the label ran";
  ASSERT_TRUE(Root().IsEventRunning());
  Tap(compat::input::kVkReturn);
  EXPECT_NE(Root().skipping, 0) << "Enter skips the running event";
  const uint64_t framesBefore = game_.FramesRun();
  EXPECT_EQ(game_.Frames(60), 60);
  EXPECT_EQ(game_.FramesRun(), framesBefore + 60);
  EXPECT_TRUE(Root().IsEventRunning()) << "the label still runs";
  EXPECT_EQ(game_.LogCount("event script ran 256 rows in one frame"), 1u) << "logged once, not every frame";
}

TEST_F(HeroQuestScriptRun, AScriptedBattleWhoseEncounterHasNoTeamIsWonAtOnce) {
  ToWorldMap();
  if (HasFatalFailure()) return;
  constexpr const char* kWonLabel = "WON_AT_ONCE";
  hgtools::UnrealTimeTableWriter script;
  // Encounter 99 lies past the stage's encounter rows: it picks no team.
  script.Label(kOpening, Row(kSceneJumpCommand, kScriptedBattle, "0", "99", kWonLabel));
  script.Label(kWonLabel, Row(kFlagCommand, kFlagOn, std::to_string(kWonFlag)));
  ReplaceStageScript(0, script);
  StartStageFromMap(0);
  if (HasFatalFailure()) return;

  ASSERT_TRUE(game_.RunUntil([&] { return FlagOn(kWonFlag); }, 600)) << "the battle's label started";
  game_.Frames(10);
  EXPECT_EQ(SceneOn(3), 0) << "no battle was asked for";
  EXPECT_EQ(ScenesAsked(*recorder_, 3), std::vector<int>{});
  EXPECT_EQ(SceneOn(2), kDoriFieldSceneId);
  EXPECT_EQ(game_.LogCount("picks no monster team"), 1u);
  ASSERT_TRUE(RunPressing([&] { return Playing(); }, 600, 30)) << "the field plays on";
}

TEST_F(HeroQuestScriptRun, ARetryBringsBackTheStageScriptItHadLetGo) {
  ToWorldMap();
  if (HasFatalFailure()) return;
  StartStageFromMap(0);
  if (HasFatalFailure()) return;
  ASSERT_TRUE(RunPressing([&] { return Playing(); }, 3000, 30));
  Root().ReleaseStageScript();
  ASSERT_EQ(Root().stageScript.RowCount(), 0);

  AnswerPauseQuestionYes(GamePauseMenu::kRetry);
  if (HasFatalFailure()) return;
  ASSERT_TRUE(game_.RunUntil([&] { return Root().pauseMenu == nullptr; }, 120));
  EXPECT_GT(Root().stageScript.RowCount(), 0);

  // The script's labels run again: the clear tile's among them.
  ClearStageZeroToResult();
}

class HeroQuestGhostRetry : public HeroQuestPlayer {
 protected:
  HeroQuestGhostRetry() : HeroQuestPlayer(GhostRaceOptions()) {}

  // A returning player who cleared stage 0 before, as account 1 of the
  // sample Steam folder: its ready panel offers a friend's ghost of that stage.
  static hgtest::HeadlessOptions GhostRaceOptions() {
    hgtest::HeadlessOptions options = Options(false);
    options.sampleSteamData = true;
    const std::vector<uint8_t> returning = hgtest::SampleSave(hgtest::SampleSaveKind::Returning);
    options.cloudSave = hgtools::SealedSaveBlock([&returning](SaveData& block) {
      if (returning.size() >= sizeof block) std::memcpy(&block, returning.data(), sizeof block);
      block.stages[0].equipmentMarker = -1;
      block.stages[0].normalClear = -1;
      block.bestRecords[0][0].set = 1;
      block.bestRecords[0][0].bestTime = 9000;
    });
    return options;
  }
};

TEST_F(HeroQuestGhostRetry, ARetryFromTheResultRacesTheSameGhostAgain) {
  ToWorldMap();
  if (HasFatalFailure()) return;

  StartStageFromMap(0, true);
  if (HasFatalFailure()) return;
  ASSERT_TRUE(Root().EntryOptionOn());
  ASSERT_NE(Root().ghostMarker, nullptr);
  EXPECT_EQ(Root().ghostMarker->enabled, 1);

  ClearStageZeroToResult();
  if (HasFatalFailure()) return;
  ASSERT_TRUE(game_.RunUntil([&] { return SubScene<CDoriResult>() != nullptr; }, 60));
  // The result's retry key, once it takes keys.
  const size_t fields = ScenesAsked(*recorder_, 2).size();
  ASSERT_TRUE(game_.RunUntil(
      [&] {
        game_.Input().SetKey(Key(CDoriResult::kRetryKey), game_.FramesRun() % 20 == 0);
        return ScenesAsked(*recorder_, 2).size() > fields + 1 && SceneOn(2) == kDoriFieldSceneId;
      },
      3000))
      << "the retry goes through the stats to the field";
  game_.Input().SetKey(Key(CDoriResult::kRetryKey), false);
  EXPECT_EQ(Root().CurrentStage(), 0);
  EXPECT_TRUE(Root().EntryOptionOn()) << "the stage starts again with the ghost race";
  EXPECT_EQ(Root().ghostMarker->enabled, 1);
}

}  // namespace
