// The princess mode played whole by keys on the sample data: a first start through the first stage won, its result, story and autosave to the map, then a stage lost to the time and the game over back to the map; and a run with all but the last stage cleared through the last stage, the ending and the total result out of the mode - the scenes each layer is asked for and the save the autosave stored.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

#include "compat/input/VirtualKeys.h"
#include "modes/princess/battle/CPrincessBattle.h"
#include "modes/princess/entry/CPrincessEntry.h"
#include "modes/princess/entry/CPrincessMenu.h"
#include "modes/princess/entry/CPrincessOpening.h"
#include "modes/princess/events/CPrincessEnding.h"
#include "modes/princess/events/CPrincessPostEvent.h"
#include "modes/princess/events/CPrincessPreEvent.h"
#include "modes/princess/gameover/CPrincessGameOver.h"
#include "modes/princess/result/CPrincessResult.h"
#include "modes/princess/root/CPrincessZemra.h"
#include "modes/princess/select/CPrincessStageSelect.h"
#include "modes/princess/total/CPrincessTotalResult.h"
#include "runtime/Global.h"
#include "runtime/save/PrincessSaveRecord.h"
#include "runtime/save/SaveData.h"
#include "runtime/save/SaveHeader.h"
#include "steam/CGeneralAutoSave.h"
#include "steam/DistriFileMenu.h"
#include "tests/game/PrincessPlayer.h"
#include "tests/support/SampleData.h"
#include "tools/sample/SamplePrincess.h"

namespace {

constexpr int kSceneEmpty = 1;
constexpr const char* kPostEventPicture = "tests/data/princess_post_event_autosave.png";

// What a won stage's result showed, to be found again in the stored save.
struct StageOutcome {
  uint8_t rank = 0;
  uint8_t knightsLost = 0;
  int32_t score = 0;
  uint32_t time = 0;
};

class PrincessWholeMode : public princessplay::PrincessPlayer {
 protected:
  // On the map: the cursor to the stage, decide opens its detail window, decide
  // again starts it; the pre-stage event's words are answered until the battle runs.
  void PlayStageFromTheMap(int stage) {
    WalkTo(stage);
    if (HasFatalFailure()) return;
    Tap(kDecide);
    ASSERT_TRUE(Map()->DetailOpen()) << "the stage is open to play";
    Game().Frames(4);
    Tap(kDecide);
    ASSERT_TRUE(Wait([&] { return SceneOn(2) == CPrincessPreEvent::kSceneId; }, 120))
        << "layer 2 was asked for " << testing::PrintToString(Asked(2));
    const CPrincessZemra* root = CPrincessZemra::GetCurrent();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->currentStageNumber, static_cast<uint32_t>(stage));
    EXPECT_EQ(root->currentStage, root->StageRow(stage));
    ASSERT_TRUE(Press([&] { return SceneOn(2) == CPrincessBattle::kSceneId; }, 1500, 20))
        << "layer 2 was asked for " << testing::PrintToString(Asked(2));
  }
  // The battle left alone until it is won; the result's first decide shows
  // everything, the second asks for the post-stage event. What it showed is kept.
  StageOutcome WinWithoutInputThroughTheResult() {
    StageOutcome outcome;
    EXPECT_TRUE(Wait([&] { return SubScene<CPrincessResult>() != nullptr && Idle(); }, 15000))
        << "the stage is won without input; layer 2 was asked for " << testing::PrintToString(Asked(2));
    CPrincessResult* result = SubScene<CPrincessResult>();
    if (result == nullptr) return outcome;
    const CPrincessZemra* root = CPrincessZemra::GetCurrent();
    EXPECT_EQ(root->result.goalReached, 1);
    Tap(kDecide);
    EXPECT_TRUE(Wait([&] { return result->DisplayState() == CPrincessResult::kAllShown; }, 30));
    outcome.rank = result->Outcome().rank;
    outcome.knightsLost = static_cast<uint8_t>(root->result.knightsLost);
    outcome.score = result->Outcome().stageScore;
    outcome.time = result->Outcome().stageTime;
    Game().Frames(4);
    Tap(kDecide);
    EXPECT_TRUE(Wait([&] { return SceneOn(2) == CPrincessPostEvent::kSceneId; }, 120))
        << "layer 2 was asked for " << testing::PrintToString(Asked(2));
    return outcome;
  }
  // The post-stage words answered until the autosave step runs.
  void AnswerThePostEvent() {
    ASSERT_TRUE(Press([&] { return SceneOn(2) == CGeneralAutoSave::kSceneId; }, 1500, 20))
        << "layer 2 was asked for " << testing::PrintToString(Asked(2));
  }
  // The stage's records in the stored princess record are the result's.
  static void ExpectStageRecords(const PrincessSaveRecord& record, int stage, const StageOutcome& outcome) {
    SCOPED_TRACE(stage);
    EXPECT_EQ(record.bestClass[stage], outcome.rank);
    EXPECT_EQ(record.fewestLost[stage], outcome.knightsLost);
    EXPECT_EQ(record.bestScore[stage], outcome.score);
    EXPECT_EQ(record.bestTime[stage], outcome.time);
    EXPECT_NE(outcome.time, 0u);
    EXPECT_NE(outcome.rank, 0u);
  }
  static bool StageFlag(const PrincessSaveRecord& record, int stage) {
    const int flag = SaveData::kPrincessFirstBit + stage;
    return (record.eventFlags[flag / 8] & (1u << (flag % 8))) != 0;
  }
};

TEST_F(PrincessWholeMode, AFirstStartWinsTheFirstStageSavesLosesTheSecondToTheTimeAndReturnsToTheMap) {
  ComeToTheOpening();
  if (HasFatalFailure()) return;
  EXPECT_EQ(Game().State()->gameMode, Global::kModePrincess);
  Tap(kDecide);
  ASSERT_TRUE(Wait([&] { return SceneOn(2) == CPrincessBattle::kSceneId; }, 300))
      << "layer 2 was asked for " << testing::PrintToString(Asked(2));
  const StageOutcome first = WinWithoutInputThroughTheResult();
  if (HasFailure()) return;
  ASSERT_TRUE(Wait([&] { return SubScene<CPrincessPostEvent>() != nullptr && Idle(); }, 300));
  Game().Frames(30);
  AnswerThePostEvent();
  if (HasFatalFailure()) return;
  ASSERT_TRUE(Press([&] { return Map() != nullptr && Idle(); }, 1500, 30))
      << "layer 2 was asked for " << testing::PrintToString(Asked(2));
  Game().Frames(10);
  EXPECT_EQ(Map()->CurrentNode(), 0) << "the map opens on the stage just played";

  PlayStageFromTheMap(hgtools::kSamplePrincessHaltStage);
  if (HasFatalFailure()) return;
  ToTheGameOversChoice();
  if (HasFatalFailure()) return;
  Tap(compat::input::kVkDown);
  Tap(kDecide);
  ASSERT_TRUE(Wait([&] { return Map() != nullptr && Idle(); }, 300))
      << "layer 2 was asked for " << testing::PrintToString(Asked(2));

  // Layer 1 runs the mode's root; layer 2 every scene of the way in turn.
  const std::vector<int> root = Asked(1);
  ASSERT_FALSE(root.empty());
  EXPECT_EQ(root.back(), CPrincessZemra::kSceneId);
  // The mode select empties layer 2 and asks for no difficulty: the root's
  // loading comes straight after it.
  EXPECT_EQ(MadeOn(2, kSceneModeSelect),
            (std::vector<int>{kSceneModeSelect, kSceneEmpty, CPrincessZemra::kLoadingSceneId, kSceneEmpty,
                              CPrincessMenu::kSceneId,
                              CPrincessEntry::kSceneId, CPrincessOpening::kSceneId, CPrincessBattle::kSceneId,
                              CPrincessResult::kSceneId, CPrincessPostEvent::kSceneId, CGeneralAutoSave::kSceneId,
                              CPrincessStageSelect::kSceneId, CPrincessPreEvent::kSceneId, CPrincessBattle::kSceneId,
                              CPrincessGameOver::kSceneId, CPrincessStageSelect::kSceneId}));
  EXPECT_EQ(Asked(kAutoSaveLayer), (std::vector<int>{DistriFileMenu::kSceneId, kAutoSaveSceneId, kAutoSaveSceneId}))
      << "the load at the start, the naming's dialog, then the autosave step's";

  // The autosave after the first stage stored its records and its cleared flag.
  const std::optional<SaveData> stored = StoredSave();
  ASSERT_TRUE(stored.has_value()) << "a whole, sealed block in the cloud file";
  EXPECT_EQ(stored->princessPlayed, 1);
  const PrincessSaveRecord& record = stored->princess;
  EXPECT_NE(record.stateBits & PrincessSaveRecord::kStarted, 0);
  ExpectStageRecords(record, 0, first);
  EXPECT_EQ(record.fewestLost[1], PrincessSaveRecord::kNoFewestLost) << "the lost stage keeps no record";
  EXPECT_EQ(record.bestTime[1], PrincessSaveRecord::kNoBestTime);
  EXPECT_TRUE(stored->IsPrincessStageCleared(0));
  for (int stage = 0; stage < SaveData::kPrincessStages; ++stage) {
    EXPECT_EQ(StageFlag(record, stage), stage == 0) << "stage " << stage << "'s cleared flag";
  }
}

TEST_F(PrincessWholeMode, TheLastStageWonLeadsThroughTheEndingAndTheTotalResultOutOfTheMode) {
  ComeToTheMode(hgtest::SampleSave(hgtest::SampleSaveKind::PrincessLastStage),
                [&] { return Map() != nullptr && Idle(); });
  if (HasFatalFailure()) return;
  const int32_t clears = Game().State()->Progress().princessClearCnt;
  PlayStageFromTheMap(hgtools::kSamplePrincessLastStage);
  if (HasFatalFailure()) return;
  const StageOutcome last = WinWithoutInputThroughTheResult();
  if (HasFailure()) return;
  ASSERT_TRUE(Wait([&] { return SubScene<CPrincessPostEvent>() != nullptr && Idle(); }, 300));
  AnswerThePostEvent();
  if (HasFatalFailure()) return;
  const CGeneralAutoSave* step = SubScene<CGeneralAutoSave>();
  ASSERT_NE(step, nullptr);
  EXPECT_EQ(step->NextScene(), CPrincessPostEvent::kEndingSceneId);
  ASSERT_TRUE(Wait([&] { return SceneOn(kAutoSaveLayer) == kAutoSaveSceneId && Idle(); }, 300));
  Game().Frames(20);
  Picture(kPostEventPicture);
  ASSERT_TRUE(Press([&] { return SceneOn(2) == CPrincessEnding::kSceneId; }, 1500, 30))
      << "layer 2 was asked for " << testing::PrintToString(Asked(2));
  ASSERT_TRUE(Press([&] { return SceneOn(2) == CPrincessTotalResult::kSceneId && Idle(); }, 3000, 30))
      << "layer 2 was asked for " << testing::PrintToString(Asked(2));
  const CPrincessTotalResult* total = SubScene<CPrincessTotalResult>();
  ASSERT_NE(total, nullptr);
  // Kept: the scene goes once decide leaves the mode.
  const PrincessRunTotals totals = total->Totals();
  total = nullptr;
  EXPECT_EQ(totals.cleared, SaveData::kPrincessStages);
  Game().Frames(10);
  Tap(kDecide);
  ASSERT_TRUE(Wait([&] { return SceneOn(1) == CPrincessTotalResult::kTitleSceneId; }, 120))
      << "layer 1 was asked for " << testing::PrintToString(Asked(1));
  EXPECT_EQ(Game().Layers()[1].requestInt, CPrincessTotalResult::kModeSelect);

  EXPECT_EQ(MadeOn(2, CPrincessStageSelect::kSceneId),
            (std::vector<int>{CPrincessStageSelect::kSceneId, CPrincessPreEvent::kSceneId, CPrincessBattle::kSceneId,
                              CPrincessResult::kSceneId, CPrincessPostEvent::kSceneId, CGeneralAutoSave::kSceneId,
                              CPrincessEnding::kSceneId, CPrincessTotalResult::kSceneId, kSceneEmpty}));

  // The ending counts the clear and the total stores its class bit in the
  // block in play; the autosave before them stored the last stage's records.
  const SaveData& live = Game().State()->Progress();
  EXPECT_EQ(live.princessClearCnt, clears + 1);
  EXPECT_EQ(clears, 0);
  // Every earlier stage at the sample's class and the last one's own make the top class.
  EXPECT_EQ(totals.classTotal,
            hgtools::kSamplePrincessLastStage * hgtools::kSamplePrincessLastStageSaveClass +
                std::min<int32_t>(last.rank, PrincessRunTotals::kTopClass));
  EXPECT_EQ(totals.finalClass, PrincessRunTotals::kTopClass);
  EXPECT_EQ(live.finalStagesReached & kPrincessTopClassBit, kPrincessTopClassBit);
  EXPECT_EQ(live.finalStagesReached & kPrincessTopClassHardBit, 0) << "not played hard";
  const std::optional<SaveData> stored = StoredSave();
  ASSERT_TRUE(stored.has_value()) << "a whole, sealed block in the cloud file";
  ExpectStageRecords(stored->princess, hgtools::kSamplePrincessLastStage, last);
  EXPECT_TRUE(stored->IsPrincessStageCleared(hgtools::kSamplePrincessLastStage));
  EXPECT_TRUE(StageFlag(stored->princess, hgtools::kSamplePrincessLastStage));
  ASSERT_TRUE(Wait([&] { return SceneOn(2) == kSceneModeSelect && Idle(); }, 600))
      << "back at the mode select; layer 2 was asked for " << testing::PrintToString(Asked(2));
}

}  // namespace
