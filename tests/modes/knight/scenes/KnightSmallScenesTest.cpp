// Tests of the knight naming, game over, retry and ending: the first-start values, the game over's two answers, the retry's unchanged request and the ending's way to the start menu.
#include "modes/knight/ending/CKnightEnding.h"
#include "modes/knight/gameover/CKnightGameOver.h"
#include "modes/knight/naming/CKnightNaming.h"
#include "runtime/draw/CDrawTex.h"
#include "modes/knight/retry/CKnightRetry.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "modes/evillord/root/SatanSceneFlow.h"
#include "platform/input/LogicalKeys.h"
#include "runtime/scene/SceneFactory.h"
#include "runtime/ui/system/CNameEntry.h"
#include "tests/modes/knight/scenes/KnightScenesFixture.h"

namespace {

class KnightSmallScenesTest : public knightscenestest::KnightScenesFixture {
 protected:
  // Ends the keyboard: the name as it stands, confirmed.
  void FinishName(CKnightNaming& naming) {
    // The order matters: pause and right come before decide, which then acts on the finish choice
    // instead of adding a character. Decide goes through one explicit frame, so the caller can
    // check the requests made as the name is finished.
    Tap(logical_key::kPause);
    Tap(logical_key::kRight);
    Hold({logical_key::kDecide});
    Frame();
    Hold({logical_key::kDecide}, false);
    ASSERT_EQ(naming.Keyboard().GetMode(), CNameEntry::kFinished);
  }
};

TEST_F(KnightSmallScenesTest, TheFirstNamingSetsTheFirstStartValuesAndANamingAgainKeepsThem) {
  // Played 0 is a first start and takes the starting values; played 1 is a naming again and must
  // leave them alone. Both runs begin from the same prepared save, so the differences below come
  // from this flag.
  for (uint16_t played : {0, 1}) {
    SCOPED_TRACE(played);
    KnightTables();
    Save().Zero();
    Save().knightPlayed = played;
    // 77 differs from both the zeroed save and the table's 10, so it shows whether guts was
    // written.
    Save().knight.guts = 77;
    std::snprintf(Save().knightName, sizeof Save().knightName, "Sir");
    CKnightZemra* root = SeatKnightRoot(CKnightNaming::kSceneId);
    ASSERT_GT(root->StageRowCount(), 0);
    // Tools and a last-row stage are left in the root on purpose: the naming has to clear them in
    // both cases, even when it keeps the save's values.
    root->toolCount = 3;
    std::snprintf(root->toolNames[0], sizeof root->toolNames[0], "fence");
    root->currentStage = root->StageRow(root->StageRowCount() - 1);
    auto* naming = SeatScene<CKnightNaming>(0, "");
    EXPECT_STREQ(naming->Keyboard().Name(), "Sir") << "the keyboard starts from the knight's name";
    ASSERT_NE(naming->Picture(), nullptr);
    EXPECT_EQ(naming->Picture()->OwnerId(), CKnightZemra::kOwnerId);
    Tap(logical_key::kDecide);  // one more character
    // The name is read before the keyboard is closed, because the extra character depends on the
    // keyboard's cursor. The save must then hold this exact text.
    const std::string name = naming->Keyboard().Name();
    FinishName(*naming);

    EXPECT_EQ(std::string(Save().knightName), name);
    EXPECT_EQ(Save().knightPlayed, 1);
    if (played == 0) {
      EXPECT_EQ(Save().knight.guts, 10) << "value 1 of GUTS_BALANCE";
      EXPECT_EQ(Save().knight.trapLevels[0], 1);
      EXPECT_EQ(Save().knight.stages[0].state, KnightStageEntry::kOpen);
    } else {
      // Trap level 0 and the locked first stage come from Zero(), so a repeated naming has written
      // neither.
      EXPECT_EQ(Save().knight.guts, 77);
      EXPECT_EQ(Save().knight.trapLevels[0], 0);
      EXPECT_EQ(Save().knight.stages[0].state, KnightStageEntry::kLocked);
    }
    EXPECT_EQ(root->toolCount, 0);
    EXPECT_STREQ(root->toolNames[0], "");
    EXPECT_EQ(root->currentStage, root->StageRow(0));
    EXPECT_EQ(Layer(3).requestedSceneId, satanflow::kAutoSaveSceneId);
    EXPECT_EQ(Layer(4).requestedSceneId, kSceneEmpty);
    EXPECT_EQ(Layer(2).requestedSceneId, 0) << "the battle waits for the save";

    // The layers are not run here, so the test plays their part: it drops the requests and sets
    // the autosave as layer 3's current scene. While that stays, the naming must remain in
    // kSaving.
    ClearRequests();
    Layer(3).currentSceneId = satanflow::kAutoSaveSceneId;
    Frames(2);
    EXPECT_EQ(naming->GetState(), CSatanNaming::kSaving);
    // An empty layer 3 means the save is over. The first frame notices it, the fade is ended by
    // hand, and the second frame may then ask for the battle.
    Layer(3).currentSceneId = kSceneEmpty;
    Frame();
    StopFade();
    Frame();
    EXPECT_EQ(Layer(2).requestedSceneId, CKnightZemra::kBattleSceneId);
    EXPECT_EQ(Layer(3).requestedSceneId, kSceneEmpty);
    EXPECT_EQ(Layer(1).requestedSceneId, 0);
    // New layers delete the seated scene and root. scene_ is cleared with them, or the next
    // Frame() would update a deleted object.
    AddLayers();
    scene_ = nullptr;
  }
}

TEST_F(KnightSmallScenesTest, TheGameOversYesLeadsToTheTrapMakingAndNoToTheStageSelectFromWhite) {
  struct Case {
    bool moveToNo;
    int scene;
    int fade;
  } cases[] = {{false, CKnightGameOver::kTrapMakeSceneId, CPostSeq::kFadeNone},
               {true, CKnightZemra::kStageSelectSceneId, CPostSeq::kFadeIn}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scene);
    KnightTables();
    AddLayers();
    auto* over = SeatScene<CKnightGameOver>(1, CKnightGameOver::kKnightControlDesign);
    Frames(2);
    Tap(logical_key::kDecide);
    ASSERT_NE(FindUIWindow(CKnightGameOver::kKnightDialogDesign), nullptr);
    // The dialog opens with yes under the cursor, so a plain decide answers yes and one step down
    // is needed for no.
    if (c.moveToNo) Tap(logical_key::kDown);
    Tap(logical_key::kDecide);
    EXPECT_EQ(over->StageSelectChosen(), c.moveToNo);
    // The answer alone does not change the scene. The running fade is ended by hand, and the
    // frames after it let the request go out.
    StopFade();
    Frames(2);
    EXPECT_EQ(Layer(2).requestedSceneId, c.scene);
    EXPECT_EQ(Layer(2).requestInt, 0);
    EXPECT_EQ(Layer(3).requestedSceneId, kSceneEmpty);
    EXPECT_EQ(Layer(4).requestedSceneId, kSceneEmpty);
    EXPECT_EQ(FadeLayer()->fadeType, c.fade);
  }
}

TEST_F(KnightSmallScenesTest, TheRetryStartsTheKnightBattleWithItsOwnRequest) {
  AddLayers();
  CKnightRetry retry;
  // The retry stands on the stack, outside the layers, and its request fields are set directly.
  // Update() only has to pass them on to layer 2.
  retry.requestInt = 4;
  std::snprintf(retry.requestText, sizeof retry.requestText, "KnightStage_04");
  retry.Update();
  EXPECT_EQ(Layer(2).requestedSceneId, CKnightZemra::kBattleSceneId);
  EXPECT_EQ(Layer(2).requestInt, 4);
  EXPECT_STREQ(Layer(2).requestText, "KnightStage_04");
  // The whole buffer is filled, leaving no terminating zero. The second Update() must also replace
  // the earlier "KnightStage_04", so an empty text shows that the old name is not kept.
  std::memset(retry.requestText, 'x', sizeof retry.requestText);
  retry.Update();
  EXPECT_STREQ(Layer(2).requestText, "") << "a name without an end is not passed on";
}

TEST_F(KnightSmallScenesTest, TheEndingWaitsForDecideThenLeadsToTheStartMenu) {
  AddLayers();
  SeatScene<CKnightEnding>(0, "");
  // Several frames without a key show that the ending does not leave by itself.
  Frames(5);
  EXPECT_EQ(Layer(1).requestedSceneId, 0);
  Tap(logical_key::kDecide);
  EXPECT_EQ(Layer(1).requestedSceneId, CKnightEnding::kTitleHostSceneId);
  EXPECT_EQ(Layer(1).requestInt, CKnightEnding::kStartMenuEntry);
  for (int layer = 2; layer <= 4; ++layer) EXPECT_EQ(Layer(layer).requestedSceneId, kSceneEmpty) << layer;
}

}  // namespace
