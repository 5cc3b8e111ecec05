// The evil-lord stage result and total result in the running game: experience, level-up, the achievements, closing through the designs to the autosave or the total result, and the campaign grade.
#include "modes/evillord/result/CSatanResult.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "modes/evillord/result/CSatanTotalResult.h"
#include "runtime/scene/SceneFactory.h"
#include "steam/CGeneralAutoSave.h"
#include "tests/modes/evillord/select/SatanSelectFixture.h"

namespace {

using satanselecttest::StageRow;

// Plays the result scene inside the running game on a seated root. The battle itself is not
// played: Open writes its outcome into the root, and the tests then press decide and watch the
// save data and the scene on layer 2.
class SatanResultTest : public satanselecttest::SatanSelectFixture {
 protected:
  CSatanResult* Open(const SATAN_MAPSETTING& row, uint32_t ms, int32_t gained) {
    SeatRoot({row}, 0);
    // Starts from an empty result, so the rank and the experience after the battle can come from
    // nowhere but the scene.
    root_->battleResult = SatanBattleResult{};
    root_->battleResult.valid = 1;
    root_->battleResult.clearTimeMs = ms;
    root_->battleResult.experienceGained = gained;
    root_->battleResult.defeated = 4;
    return Enter<CSatanResult>(CSatanResult::kSceneId);
  }
  // Decides until layer 2 runs the scene.
  bool DecideUntil(int sceneId) {
    // One press may just finish an animation or a page, so up to ten are made, with a bounded wait
    // after each. The limits turn a scene that never arrives into a failed test instead of an
    // endless loop.
    for (int i = 0; i < 10; ++i) {
      Press(kDecideVk);
      if (RunUntil([&] { return Layer(2).currentSceneId == sceneId; }, 40)) return true;
    }
    return false;
  }
  bool Unlocked(int id) {
    const auto& ids = satanselecttest::UnlockedAchievements();
    return std::find(ids.begin(), ids.end(), id) != ids.end();
  }
};

TEST_F(SatanResultTest, AClearClosesToTheAutosaveOnToTheStageSelect) {
  // 9000 + 995 would be 9995, which is above the limit of 9990.
  Save().satan.experience = 9000;
  CSatanResult* result = Open(StageRow(4, 0, 0, "", "5|6"), 12999, 995);
  // 12999 ms count as 12 whole seconds, which is past the first threshold of 10 and below the
  // second of 20, so the rank is 4. The list "5|6" names the stages this clear opens.
  ASSERT_NE(result, nullptr);
  EXPECT_EQ(root_->battleResult.rank, 4);
  EXPECT_EQ(root_->battleResult.experienceAfter, 9990) << "capped";
  EXPECT_EQ(Save().satan.experience, 9990);
  EXPECT_TRUE(Unlocked(CSatanResult::kFirstAchievement));
  // Experience is saved as soon as the scene opens, but the clear waits for the closing. Checks on
  // the stage record therefore belong after DecideUntil.
  EXPECT_FALSE(Save().satan.stages[4].IsCleared()) << "booked when the result closes";
  ASSERT_TRUE(DecideUntil(CGeneralAutoSave::kSceneId));
  auto* save = SceneOn<CGeneralAutoSave>(2);
  ASSERT_NE(save, nullptr);
  EXPECT_EQ(save->NextScene(), CSatanResult::kStageSelectSceneId);
  EXPECT_EQ(save->LayerCode(), 1);
  EXPECT_TRUE(Save().satan.stages[4].IsCleared());
  EXPECT_EQ(Save().satan.stages[4].bestTimeMs, 12999u);
  EXPECT_EQ(Save().satan.stages[5].state, SatanStageProgress::kOpen);
  EXPECT_EQ(Save().satan.stages[6].state, SatanStageProgress::kOpen);
  EXPECT_EQ(Save().satan.defeated, 4);
}

TEST_F(SatanResultTest, TheLastStageLeadsToTheTotalResultWhichGradesTheCampaign) {
  for (SatanStageProgress& stage : Save().satan.stages) stage = {SatanStageProgress::kCleared, 1000, 5};
  // The last stage alone is still open, so this clear completes the campaign.
  Save().satan.stages[29] = {SatanStageProgress::kOpen, 0, 0};
  Save().hard_mode = 1;
  // The count is kept so that the test sees the increase and does not depend on the starting
  // value.
  const int32_t clears = Save().satanClearCnt;
  // 5 seconds lie below the first threshold and give rank 5. The 100 in the list marks the end of
  // the campaign and leads to the total result instead of the stage select.
  CSatanResult* result = Open(StageRow(29, 0, 0, "", "3|5|100"), 5000, 0);
  ASSERT_NE(result, nullptr);
  EXPECT_TRUE(Unlocked(CSatanResult::kLastAchievement));
  ASSERT_TRUE(DecideUntil(CSatanTotalResult::kSceneId));
  EXPECT_EQ(Save().satan.stages[29].bestRank, 5);
  // Thirty stages of rank 5 have an average of 5, which is also the grade.
  EXPECT_EQ(Save().satanGrade, 5);
  EXPECT_EQ(Save().satanClearCnt, clears + 1);
  // Hard mode has its own flag for the best grade, and the normal one must stay clear.
  EXPECT_TRUE(Save().saveFlags.Test(CSatanTotalResult::kBestGradeHardFlag));
  EXPECT_FALSE(Save().saveFlags.Test(CSatanTotalResult::kBestGradeFlag));
  ASSERT_TRUE(DecideUntil(CGeneralAutoSave::kSceneId));
  auto* save = SceneOn<CGeneralAutoSave>(2);
  ASSERT_NE(save, nullptr);
  EXPECT_EQ(save->NextScene(), kSceneTitleControl);
  EXPECT_EQ(save->NextParameter(), 8);
}

}  // namespace
