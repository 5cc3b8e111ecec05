// Tests of the evil-lord battle's pause menu: opened by the pause key, closed by it and by the back key, and its retry and stage-select items with their confirmations.
#include <gtest/gtest.h>

#include "modes/evillord/battle/CSatanBattle.h"
#include "platform/input/LogicalKeys.h"
#include "runtime/scene/CPostSeq.h"
#include "tests/modes/evillord/battle/SatanBattleFixture.h"

namespace {

using logical_key::kCancel;
using logical_key::kDecide;
using logical_key::kDown;
using logical_key::kPause;
using logical_key::kUp;

class SatanBattlePauseTest : public satanbattletest::SatanBattleFixture {
 protected:
  SatanBattlePauseTest() {
    WriteMap(8, 5, {{1, 1, satanbattletest::kCommanderId}, {3, 1, satanbattletest::kEnemyId}});
    Start();
    battle_->requestInt = 7;
    std::snprintf(battle_->requestText, sizeof battle_->requestText, "%s", "again");
    Frame();
  }
  // The pause key in play; the menu opens on the frame after.
  void OpenMenu() {
    Press({kPause});
    EXPECT_EQ(battle_->state, 3);
    Frame();
    EXPECT_EQ(battle_->state, 5);
    EXPECT_EQ(battle_->menuDepth, 1);
  }
  // Down to the item, decide, up to "Yes" and decide.
  void ChooseAndConfirm(int downs) {
    for (int i = 0; i < downs; ++i) Press({kDown});
    EXPECT_EQ(battle_->menuColumn, downs);
    Press({kDecide});
    EXPECT_EQ(battle_->menuDepth, 2);
    Press({kUp});
    EXPECT_EQ(battle_->choice, 0);
    Press({kDecide});
  }
};

TEST_F(SatanBattlePauseTest, ThePauseKeyOpensTheMenuAndClosesItFromAnyDepth) {
  ASSERT_NE(battle_->pauseRoot, nullptr);
  const int remain = battle_->timer->GetRemain();
  OpenMenu();
  Frames(5);
  EXPECT_EQ(battle_->timer->GetRemain(), remain) << "the countdown stands still under the menu";
  Press({kPause});
  EXPECT_EQ(battle_->state, 1);
  EXPECT_EQ(battle_->menuDepth, 0);

  OpenMenu();
  Press({kDown});
  Press({kDecide});
  ASSERT_EQ(battle_->menuDepth, 2);
  Press({kPause});
  EXPECT_EQ(battle_->state, 1);
  Frame();
  EXPECT_EQ(battle_->state, 2);
}

TEST_F(SatanBattlePauseTest, TheBackKeyStepsBackALevel) {
  OpenMenu();
  Press({kDown});
  Press({kDecide});
  ASSERT_EQ(battle_->menuDepth, 2);
  Press({kUp});
  Press({kCancel});
  EXPECT_EQ(battle_->menuDepth, 1);
  EXPECT_EQ(battle_->choice, -1);
  EXPECT_EQ(battle_->state, 5);
  Press({kCancel});
  EXPECT_EQ(battle_->state, 1);
}

TEST_F(SatanBattlePauseTest, NoInAConfirmationAndTheFirstItemGoBack) {
  OpenMenu();
  Press({kDown});
  Press({kDecide});
  Press({kDown});
  Press({kDecide});  // no
  EXPECT_EQ(battle_->menuDepth, 1);
  Frame();
  EXPECT_EQ(battle_->state, 5);
  Press({kUp});
  EXPECT_EQ(battle_->menuColumn, 0);
  Press({kDecide});  // back to the battle: it has no confirmation
  Frame();
  EXPECT_EQ(battle_->state, 1);
}

TEST_F(SatanBattlePauseTest, RetryFadesOutAndAsksForTheRelayWithTheBattlesOwnRequest) {
  OpenMenu();
  ChooseAndConfirm(1);
  EXPECT_EQ(battle_->state, 16);
  Frame();
  EXPECT_EQ(battle_->state, 17);
  EXPECT_EQ(FadeLayer()->fadeType, CPostSeq::kFadeOut);
  Frames(3);
  EXPECT_EQ(battle_->state, 17) << "the battle waits for the fade";
  CPostSeq::SetFade(0xFF000000u, CPostSeq::kFadeHold, FadeLayer(), 0);  // the fade's end
  Frame();
  EXPECT_EQ(battle_->state, 18);
  EXPECT_EQ(Layer(2).requestedSceneId, 54);
  EXPECT_EQ(Layer(2).requestInt, 7);
  EXPECT_STREQ(Layer(2).requestText, "again");
}

TEST_F(SatanBattlePauseTest, TheStageSelectItemLeavesAtOnce) {
  OpenMenu();
  ChooseAndConfirm(2);
  EXPECT_EQ(Layer(2).requestedSceneId, 55);
  EXPECT_EQ(Layer(2).requestInt, 0);
  EXPECT_STREQ(Layer(2).requestText, "");
  EXPECT_EQ(Layer(3).requestedSceneId, 1);
}

}  // namespace
