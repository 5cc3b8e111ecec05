// Tests of the knight battle's pause menu: opened by the pause key with the effects frozen, closed by it from any depth and by the back key a level at a time, and its retry and stage-select items with their confirmations.
#include <gtest/gtest.h>

#include "platform/input/LogicalKeys.h"
#include "runtime/scene/CPostSeq.h"
#include "runtime/ui/design/CBaseUI.h"
#include "runtime/ui/design/UIDesignRecords.h"
#include "tests/modes/knight/battle/KnightBattleFixture.h"

namespace {

using namespace knightbattletest;
using logical_key::kCancel;
using logical_key::kDecide;
using logical_key::kDown;
using logical_key::kPause;
using logical_key::kUp;

// Each test begins with the battle in play and the plain 12 x 8 stage loaded.
class KnightBattlePauseTest : public KnightBattleFixture {
 protected:
  KnightBattlePauseTest() {
    // Starting leaves the state at kStateEvents, and the one frame after it carries the battle
    // into kStatePlay.
    StartPlain();
    Frame();
  }
  int32_t Column() {
    CBaseUI* menu = FindUIWindow("KnightBattlePauseMenu");
    // A missing window or record gives -1, which matches no item, so the comparison fails instead
    // of a null being read.
    return menu != nullptr && menu->Record() != nullptr ? menu->Record()->workNum : -1;
  }
  // The pause key in play; the menu opens on the frame after, freezing the effects.
  void OpenMenu() {
    // This also works from kStateEvents, where closing the menu leaves the battle, so a test may
    // reopen it without a frame between.
    Press({kPause});
    EXPECT_EQ(battle_->state, CKnightBattle::kStatePauseAsked);
    Frame();
    EXPECT_EQ(battle_->state, CKnightBattle::kStatePause);
    EXPECT_EQ(battle_->menuDepth, 1);
    EXPECT_EQ(g_hostEffects, 0);
  }
  // Down to the item, decide, up to "Yes" and decide.
  void ChooseAndConfirm(int downs) {
    // The cursor starts on column 0, so two presses reach column 2. Column 0 cannot be used here,
    // as it opens no confirmation and the depth would not become 2.
    for (int i = 0; i < downs; ++i) Press({kDown});
    EXPECT_EQ(Column(), downs);
    Press({kDecide});
    EXPECT_EQ(battle_->menuDepth, 2);
    Press({kUp});
    EXPECT_EQ(battle_->choice, 0);
    Press({kDecide});
  }
};

TEST_F(KnightBattlePauseTest, ThePauseKeyClosesTheMenuFromAnyDepthAndTheEffectsRunAgain) {
  ASSERT_NE(battle_->pauseRoot, nullptr);
  // Time leaves the chant only when the sage reports steps; without them the unchanged remainder
  // below would prove nothing about the pause.
  battle_->sage->timerSteps = 1;
  OpenMenu();
  const int remain = battle_->timer->GetRemain();
  Frames(5);
  EXPECT_EQ(battle_->timer->GetRemain(), remain) << "the chant stands still under the menu";
  Press({kPause});
  EXPECT_EQ(battle_->state, CKnightBattle::kStateEvents);
  EXPECT_EQ(battle_->menuDepth, 0);
  EXPECT_EQ(g_hostEffects, 1);

  // The second opening goes down to a confirmation, so a single pause press has to leave two
  // levels at once.
  OpenMenu();
  Press({kDown});
  Press({kDecide});
  ASSERT_EQ(battle_->menuDepth, 2);
  Press({kPause});
  EXPECT_EQ(battle_->state, CKnightBattle::kStateEvents);
  EXPECT_EQ(g_hostEffects, 1);
  Frame();
  EXPECT_EQ(battle_->state, CKnightBattle::kStatePlay);
}

TEST_F(KnightBattlePauseTest, TheBackKeyStepsBackALevelAndNoReturnsToTheItems) {
  OpenMenu();
  Press({kDown});
  Press({kDecide});
  ASSERT_EQ(battle_->menuDepth, 2);
  // Selecting "Yes" (choice 0) first gives the back key a choice to clear to -1.
  Press({kUp});
  Press({kCancel});
  EXPECT_EQ(battle_->menuDepth, 1);
  EXPECT_EQ(battle_->choice, -1);
  EXPECT_EQ(battle_->state, CKnightBattle::kStatePause);
  // The earlier item is still selected after stepping back, so Decide reopens its confirmation
  // without another Down.
  Press({kDecide});
  Press({kDown});
  Press({kDecide});  // no
  EXPECT_EQ(battle_->menuDepth, 1);
  Frame();
  EXPECT_EQ(battle_->state, CKnightBattle::kStatePause);
  Press({kCancel});
  EXPECT_EQ(battle_->state, CKnightBattle::kStateEvents);
  EXPECT_EQ(g_hostEffects, 1);
}

TEST_F(KnightBattlePauseTest, TheFirstItemHasNoConfirmationAndGoesBackToTheStage) {
  OpenMenu();
  Press({kDown});
  Press({kUp});
  EXPECT_EQ(Column(), 0);
  Press({kUp});
  EXPECT_EQ(Column(), 0) << "no column above the first";
  Press({kDecide});
  Frame();
  EXPECT_EQ(battle_->state, CKnightBattle::kStateEvents);
  EXPECT_EQ(g_hostEffects, 1);
}

TEST_F(KnightBattlePauseTest, RetryFadesOutAndAsksForTheRelayWithTheBattlesOwnRequest) {
  OpenMenu();
  ChooseAndConfirm(1);
  EXPECT_EQ(battle_->state, CKnightBattle::kStateRetryFade);
  Frame();
  EXPECT_EQ(battle_->state, CKnightBattle::kStateRetryWait);
  EXPECT_EQ(FadeLayer()->fadeType, CPostSeq::kFadeOut);
  EXPECT_EQ(FadeLayer()->targetColour, 0xFF000000u);
  // Frames alone do not end the wait; it ends once the fade layer reads kFadeHold, set by hand
  // below.
  Frames(3);
  EXPECT_EQ(battle_->state, CKnightBattle::kStateRetryWait) << "the battle waits for the fade";
  EXPECT_EQ(g_hostEffects, 0) << "effects stay frozen through the fade";
  CPostSeq::SetFade(0xFF000000u, CPostSeq::kFadeHold, FadeLayer(), 0);  // the fade's end
  Frame();
  EXPECT_EQ(battle_->state, CKnightBattle::kStateRetry);
  EXPECT_EQ(Layer(2).requestedSceneId, CKnightBattle::kRetryScene);
  // The 7 and "again" are what Start passed to Init, so the retry hands the battle's own request
  // on.
  EXPECT_EQ(Layer(2).requestInt, 7);
  EXPECT_STREQ(Layer(2).requestText, "again");
  EXPECT_EQ(Layer(3).requestedSceneId, 1);
  EXPECT_EQ(Layer(4).requestedSceneId, 1);
}

TEST_F(KnightBattlePauseTest, YesToTheStageSelectLeavesAtOnce) {
  OpenMenu();
  ChooseAndConfirm(2);
  // No frame runs between the confirmation and this check, unlike the retry, and the request is 0
  // and empty, not the battle's own.
  EXPECT_EQ(Layer(2).requestedSceneId, CKnightBattle::kStageSelectScene);
  EXPECT_EQ(Layer(2).requestInt, 0);
  EXPECT_STREQ(Layer(2).requestText, "");
  EXPECT_EQ(Layer(3).requestedSceneId, 1);
}

TEST_F(KnightBattlePauseTest, DestroyingTheBattleLetsTheEffectsRunAgain) {
  OpenMenu();
  // The menu is still open with effects at 0. Resetting here lets the value be checked before the
  // fixture's destructor removes the switch.
  battle_.reset();
  EXPECT_EQ(g_hostEffects, 1);
}

}  // namespace
