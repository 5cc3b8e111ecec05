// The knight result in the running game on the sample data: scoring on entry, the windows decided through by keys, spending technique points on traps, and the way on to the autosave or the total result.
#include "modes/knight/result/CKnightResult.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "modes/knight/root/CKnightZemra.h"
#include "runtime/scene/CPostSeq.h"
#include "runtime/ui/design/CUIFont.h"
#include "runtime/ui/design/CUITex.h"
#include "runtime/ui/design/UIByName.h"
#include "steam/CGeneralAutoSave.h"
#include "tests/modes/evillord/select/SatanSelectFixture.h"
#include "tools/writers/KnightMapSettingWriter.h"
#include "world/unit/CUnitTblReader.h"

namespace {

// The tests seat a hand-built knight root on layer 1, enter the result scene on layer 2, then
// drive it with key presses and check the save record and the scene request left behind. Scoring
// happens on entry, so level, stage entries and trap levels must be in the save before Open; the
// award is already filled in when it returns.
class KnightResultTest : public satanselecttest::SatanSelectFixture {
 protected:
  // A knight root past its start-up on layer 1, on a stage row of rank times 40, 60, 90, 120 s.
  CKnightZemra& SeatKnightRoot(int32_t stage, int32_t playFrames) {
    CSeqManager& layer = Layer(1);
    // The layer holds its scene by raw pointer, so the old one has to be deleted before the
    // pointer is overwritten.
    delete layer.scene;
    auto* root = new CKnightZemra();
    // An idle root asks for no scenes itself. Left at its first step it would request the loading
    // scene on layer 2, where the result runs.
    root->startStep = CKnightZemra::kIdle;
    root->tables = std::make_unique<CCscvTable[]>(CKnightZemra::kTableCount);
    layer.scene = root;
    // The pointer alone is not enough: CKnightZemra::Running finds the root only while layer 1
    // carries its scene id.
    layer.currentSceneId = CKnightZemra::kSceneId;
    row_ = KNIGHT_MAPSETTING{};
    row_.stage = stage;
    hgtools::KnightMapSettingWriter::SetRankTimes(row_, {40, 60, 90, 120});
    // The root keeps a pointer to the row, which is why the row is a fixture member and not a
    // local.
    root->currentStage = &row_;
    root->playFrames = playFrames;
    root->knockOutCount = 2;
    knight_ = root;
    return *root;
  }
  CKnightResult* Open(int32_t stage, int32_t playFrames) {
    SeatKnightRoot(stage, playFrames);
    return Enter<CKnightResult>(CKnightResult::kSceneId);
  }
  // Decides until the result reaches the state (or leaves).
  bool DecideUntilState(CKnightResult* result, int32_t state) {
    // The limit of ten presses turns a state that never comes into a failed assertion instead of
    // an endless loop.
    for (int i = 0; i < 10; ++i) {
      // This must come before result is read, because a press may have made the scene leave the
      // layer and the pointer would then be stale.
      if (SceneOn<CKnightResult>(2) != result) return false;
      if (result->state == state) return true;
      Press(kDecideVk);
      game_->Frames(2);
    }
    return result->state == state;
  }
  bool Unlocked(int id) {
    const auto& ids = satanselecttest::UnlockedAchievements();
    return std::find(ids.begin(), ids.end(), id) != ids.end();
  }
  KnightSaveRecord& Knight() { return Save().knight; }

  KNIGHT_MAPSETTING row_{};
  CKnightZemra* knight_ = nullptr;
};

TEST_F(KnightResultTest, AFirstClearLevelsUpSpendsAPointOnATrapAndGoesOnToTheAutosave) {
  Knight().level = 1;
  Knight().experience = 0;  // the sample's 5 a level: this clear's 5 make level 2, one technique point
  Knight().trapLevels[0] = 1;
  Knight().stages[4].state = KnightStageEntry::kOpen;
  CKnightResult* result = Open(4, 30 * 60);  // 30 s at 60 frames a second: rank 4
  ASSERT_NE(result, nullptr);
  EXPECT_EQ(result->award.clearTimeMs, 30000u);
  EXPECT_EQ(result->award.rank, 4);
  EXPECT_EQ(result->award.experience, 5);
  EXPECT_EQ(result->award.levels, 1);
  EXPECT_EQ(result->award.techniquePoints, 1);
  EXPECT_EQ(Knight().stages[4].state, KnightStageEntry::kCleared);
  EXPECT_EQ(Knight().stages[4].bestTimeMs, 30000u);
  EXPECT_EQ(Knight().stages[4].knockOuts, 2);
  EXPECT_EQ(Knight().stages[5].state, KnightStageEntry::kOpen);
  EXPECT_TRUE(Unlocked(25));
  EXPECT_FALSE(IsUIWindowClosed(CKnightResult::kResultDesign));
  auto* time = dynamic_cast<CUIFont*>(FindUIChild(CKnightResult::kResultDesign, "font"));
  ASSERT_NE(time, nullptr);
  EXPECT_STREQ(time->Text(), "Time    00'30\"00");

  ASSERT_TRUE(DecideUntilState(result, CKnightResult::kWaitLevelup));
  EXPECT_TRUE(IsUIWindowClosed(CKnightResult::kResultDesign));
  UnitRecord scarecrow;
  scarecrow.texture = 7;
  scarecrow.sheetU = 64;
  scarecrow.sheetV = 32;
  scarecrow.cellSize = 32;
  // No tables were loaded, so the tool is put into the root by hand, before the trap window that
  // shows its icon is reached.
  knight_->makableTools[0] = &scarecrow;
  knight_->makableToolCount = 1;
  ASSERT_TRUE(DecideUntilState(result, CKnightResult::kHandleTrap));
  // Cursor 1 to 5 stand for trapLevels[0] to trapLevels[4], and -1 is the OK button.
  EXPECT_EQ(result->cursor, 1);
  game_->Frame();
  auto* icon = dynamic_cast<CUITex*>(FindUIChild(CKnightResult::kTrapDesign, "Icon"));
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(icon->TextureId(), 7) << "the first makable tool's sheet";
  EXPECT_EQ(icon->Src().x, 64.0f);
  EXPECT_EQ(icon->Src().width, 32.0f);
  Press(kRightVk);
  EXPECT_EQ(result->cursor, 2);
  Press(kLeftVk);
  Press(kLeftVk);
  EXPECT_EQ(result->cursor, 5) << "wraps around";
  // From 5 the two presses go to 1 and then 2, so the decide key raises trapLevels[1] from 0 to 1.
  // Trap 0, which already has a level, is left alone.
  Press(kRightVk);
  Press(kRightVk);
  Press(kDecideVk);
  EXPECT_EQ(Knight().trapLevels[1], 1);
  EXPECT_EQ(result->techniqueLeft, 0);
  // With the last point spent the cursor moves to OK by itself, so the next decide leaves the
  // window.
  EXPECT_EQ(result->cursor, -1);
  Press(kDecideVk);  // OK
  ASSERT_TRUE(RunUntilRequested(2, CGeneralAutoSave::kSceneId));
  EXPECT_EQ(Layer(2).requestInt, CKnightResult::kAutoSaveToStageSelect);
  EXPECT_EQ(Knight().trapLevels[1], 1) << "one point, one level";
  // The root stays on its layer after this function returns, while scarecrow is a local, so the
  // pointer must not be left in place.
  knight_->makableTools[0] = nullptr;  // the record is the test's
  knight_->makableToolCount = 0;
}

TEST_F(KnightResultTest, AReplayWithoutLevelsSkipsTheOtherWindows) {
  Knight().stages[2] = {KnightStageEntry::kCleared, 1, 0, 0, 70000};
  // 80 s is over 60 and within 90, hence rank 2. That is one better than the stored 1 and earns
  // one experience, while the stored 70 s stays the best time.
  CKnightResult* result = Open(2, 80 * 60);
  ASSERT_NE(result, nullptr);
  EXPECT_EQ(result->award.rank, 2);
  EXPECT_EQ(result->award.experience, 1);
  EXPECT_FALSE(result->award.newRecord);
  EXPECT_EQ(Knight().stages[2].bestRank, 2);
  EXPECT_EQ(Knight().stages[2].bestTimeMs, 70000u);
  Press(kDecideVk);
  ASSERT_TRUE(RunUntilRequested(2, CGeneralAutoSave::kSceneId));
  EXPECT_EQ(Layer(2).requestInt, CKnightResult::kAutoSaveToStageSelect);
}

TEST_F(KnightResultTest, TheLastStageLeadsToTheTotalResult) {
  // A replay at the best rank: one experience, no level, so no other window.
  Knight().stages[29] = {KnightStageEntry::kCleared, 4, 0, 0, 1000};
  CKnightResult* result = Open(29, 60);
  ASSERT_NE(result, nullptr);
  // The save already had this stage cleared, so this unlock does not depend on a first clear.
  EXPECT_TRUE(Unlocked(26));
  Press(kDecideVk);
  ASSERT_TRUE(RunUntilRequested(2, CKnightResult::kTotalResultSceneId));
}

TEST_F(KnightResultTest, AResultThatCannotScoreStillGoesOnToTheStageSelect) {
  SeatKnightRoot(30, 60);
  // The row has to go between seating and entering, since scoring runs on entry; that is why Open
  // is not used here.
  knight_->currentStage = nullptr;
  CKnightResult* result = Enter<CKnightResult>(CKnightResult::kSceneId);
  ASSERT_NE(result, nullptr);
  EXPECT_FALSE(result->award.scored);
  EXPECT_EQ(Knight().experience, 0);
  Press(kDecideVk);
  ASSERT_TRUE(RunUntilRequested(2, CGeneralAutoSave::kSceneId));
  EXPECT_EQ(Layer(2).requestInt, CKnightResult::kAutoSaveToStageSelect);
}

TEST_F(KnightResultTest, PointsNoTrapCanTakeLeaveTheOkButtonActive) {
  Knight().level = 3;
  Knight().experience = 0;  // level 4: two technique points
  std::fill(std::begin(Knight().trapLevels), std::end(Knight().trapLevels), 3);
  // One trap has room for a single level and the others are full, so the second of the two points
  // can never be spent.
  Knight().trapLevels[4] = 2;
  CKnightResult* result = Open(0, 30 * 60);
  ASSERT_NE(result, nullptr);
  ASSERT_EQ(result->award.techniquePoints, 2);
  ASSERT_TRUE(DecideUntilState(result, CKnightResult::kWaitLevelup));
  ASSERT_TRUE(DecideUntilState(result, CKnightResult::kHandleTrap));
  // Left from the first trap wraps to the fifth, the only one that can still be raised.
  Press(kLeftVk);
  ASSERT_EQ(result->cursor, 5);
  Press(kDecideVk);
  EXPECT_EQ(Knight().trapLevels[4], 3);
  EXPECT_EQ(result->techniqueLeft, 1);
  Press(kDecideVk);  // nothing to raise: the OK button takes it
  ASSERT_TRUE(RunUntilRequested(2, CGeneralAutoSave::kSceneId));
  EXPECT_EQ(Knight().trapLevels[4], 3);
}

}  // namespace
