// The princess mode's first start played by keys on the sample data: the scenes each layer is asked for from the mode select to the first battle, the save it leaves, and the naming keyboard on screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "modes/princess/battle/CPrincessBattle.h"
#include "modes/princess/entry/CPrincessEntry.h"
#include "modes/princess/entry/CPrincessMenu.h"
#include "modes/princess/entry/CPrincessOpening.h"
#include "modes/princess/root/CPrincessZemra.h"
#include "runtime/save/PrincessSaveRecord.h"
#include "runtime/save/SaveData.h"
#include "tests/game/PrincessPlayer.h"
#include "tools/sample/SamplePrincess.h"

namespace {

// Checks the mode's state at three points: when the naming appears, after the name is confirmed
// and saved, and once the battle runs. The fixture's helpers press the keys between those points,
// and the last part reads the stored save back to compare it with what the live progress held.
constexpr const char* kNamingPicture = "tests/data/princess_naming.png";
constexpr int kSceneEmpty = 1;

class PrincessEntryFlow : public princessplay::PrincessPlayer {};

TEST_F(PrincessEntryFlow, ANewStartNamesThePrincessSavesPlaysTheOpeningAndStartsTheFirstBattle) {
  ComeToTheNaming();
  // A fatal assertion inside a helper leaves only that helper, so the test has to stop here
  // itself.
  if (HasFatalFailure()) return;
  const PrincessSaveRecord& record = Game().State()->Progress().princess;
  EXPECT_NE(record.stateBits & PrincessSaveRecord::kStarted, 0) << "the menu set the mode up";
  EXPECT_EQ(record.gold, static_cast<int32_t>(hgtools::kSamplePrincessStartGold));
  EXPECT_EQ(record.knightSupply, static_cast<int16_t>(hgtools::kSamplePrincessKnightSupply));
  EXPECT_EQ(record.bestTime[0], PrincessSaveRecord::kNoBestTime);
  // The first entry of one table and the last of the other are looked at, the last index being the
  // stage count minus one.
  EXPECT_EQ(record.fewestLost[PrincessSaveRecord::kStages - 1], PrincessSaveRecord::kNoFewestLost);
  EXPECT_EQ(Game().State()->Progress().princessPlayed, 0) << "not before the name is in";
  Game().Frames(20);
  Picture(kNamingPicture);

  TypeAndConfirmTheName();
  if (HasFatalFailure()) return;
  EXPECT_EQ(SceneOn(2), CPrincessEntry::kSceneId) << "the naming waits for the dialog";
  EXPECT_STREQ(Game().State()->Progress().princessName, "\x82\x60") << "a full-width A";
  AnswerTheSaveToTheOpening();
  if (HasFatalFailure()) return;
  // This was 0 while the naming was open, so the change falls between confirming the name and the
  // opening.
  EXPECT_EQ(Game().State()->Progress().princessPlayed, 1);

  Tap(kDecide);
  ASSERT_TRUE(Wait([&] { return SceneOn(2) == CPrincessBattle::kSceneId; }, 300))
      << "layer 2 was asked for " << testing::PrintToString(Asked(2));
  const std::vector<int> root = Asked(1);
  ASSERT_FALSE(root.empty());
  EXPECT_EQ(root.back(), CPrincessZemra::kSceneId);
  // The whole list is compared in order, so an extra, missing or swapped scene fails.
  EXPECT_EQ(MadeOn(2, CPrincessZemra::kLoadingSceneId),
            (std::vector<int>{CPrincessZemra::kLoadingSceneId, kSceneEmpty, CPrincessMenu::kSceneId,
                              CPrincessEntry::kSceneId, CPrincessOpening::kSceneId, CPrincessBattle::kSceneId}));
  const std::vector<int> dialogs = Asked(kAutoSaveLayer);
  EXPECT_EQ(std::count(dialogs.begin(), dialogs.end(), kAutoSaveSceneId), 1) << "one autosave";
  const CPrincessZemra* mode = CPrincessZemra::GetCurrent();
  ASSERT_NE(mode, nullptr);
  // Compares pointers: the current stage must be the table's own row, not an equal copy.
  EXPECT_EQ(mode->currentStage, mode->StageRow(0));
  EXPECT_EQ(mode->currentStageNumber, 0u);
  // The autosave wrote the started record and the name to the cloud file.
  const std::vector<uint8_t> cloud = CloudSave();
  SaveData saved;
  // CloudSave reads into a buffer 16 bytes larger than the save and trims it to the count read, so
  // a file that is too long fails here as well as a short one. This must come before the copy,
  // which takes a full SaveData from the buffer.
  ASSERT_EQ(cloud.size(), sizeof saved);
  std::memcpy(static_cast<void*>(&saved), cloud.data(), sizeof saved);
  EXPECT_STREQ(saved.princessName, "\x82\x60");
  EXPECT_NE(saved.princess.stateBits & PrincessSaveRecord::kStarted, 0);
  EXPECT_EQ(saved.princess.gold, static_cast<int32_t>(hgtools::kSamplePrincessStartGold));
}

}  // namespace
