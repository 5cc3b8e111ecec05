// Tests of the knight battle's play step: the pause key under a script or the choice window, the chant's time stopping at 0, the knight's area tiles, the clear time and the sage's fall.
#include <gtest/gtest.h>

#include "platform/input/LogicalKeys.h"
#include "tests/modes/knight/battle/KnightBattleFixture.h"

namespace {

using namespace knightbattletest;
using logical_key::kPause;

class KnightBattlePlayTest : public KnightBattleFixture {
 protected:
  KnightBattlePlayTest() {
    StartPlain({{6, 2, kBellId}});
    battle_->events->utt = root_->stageUtt.get();
  }
  CUnrealTimeTable& Script() { return *root_->stageUtt; }
};

TEST_F(KnightBattlePlayTest, ThePauseKeyUnderTheChoiceWindowTogglesTheScriptsWaitsAndNeverOpensTheMenu) {
  Frame();
  battle_->choiceOpen = 1;
  const int frames = root_->playFrames;
  Press({kPause});
  EXPECT_FALSE(Script().WaitsEnabled());
  EXPECT_EQ(battle_->state, CKnightBattle::kStatePlay);
  Press({kPause});
  EXPECT_TRUE(Script().WaitsEnabled());
  Press({kPause});
  EXPECT_FALSE(Script().WaitsEnabled());
  Frames(3);
  EXPECT_EQ(battle_->state, CKnightBattle::kStatePlay);
  EXPECT_EQ(root_->playFrames, frames) << "the clear time counts only free play";
  // Once the window closes, the next play step honours the waits again.
  battle_->choiceOpen = 0;
  Frame();
  EXPECT_TRUE(Script().WaitsEnabled());
  EXPECT_EQ(root_->playFrames, frames + 1);
  Press({kPause});
  EXPECT_EQ(battle_->state, CKnightBattle::kStatePauseAsked);
}

TEST_F(KnightBattlePlayTest, TheChantsTimeStopsAtZeroAndHoldsTheActorsUntilTheSpell) {
  ActionActor* bell = ActorsOf(kBellId).at(0);
  bell->positionNode->MoveForever({1.0f, 0.0f});
  battle_->timer->SetRemain(20);
  battle_->sage->timerSteps = 2;
  const float x = bell->positionNode->x;
  Frame();
  EXPECT_EQ(battle_->timer->GetRemain(), 0);
  EXPECT_GE(battle_->timer->shownRemaining, 0.0f);
  EXPECT_FLOAT_EQ(bell->positionNode->x, x) << "the engine stands still at 0";
  Frames(5);
  EXPECT_EQ(battle_->timer->GetRemain(), 0);
  EXPECT_EQ(battle_->state, CKnightBattle::kStatePlay) << "play goes on at 0";
  // With time left the engine steps again.
  battle_->timer->SetRemain(5000);
  // State 2 idles: she reports no steps of her chant.
  battle_->sage->state = 2;
  battle_->sage->requestedState = 2;
  Frame();
  EXPECT_GT(bell->positionNode->x, x);
  EXPECT_EQ(battle_->timer->GetRemain(), 5000) << "no steps of the sage, no time taken";
}

TEST_F(KnightBattlePlayTest, TheTileUnderTheKnightSetsItsAreaFlagOutsideScripts) {
  WriteMap(12, 8, {{2, 2, kKnightId}, {4, 2, kSageId}}, {{2, 2, 42}});
  Start();
  battle_->events->utt = root_->stageUtt.get();
  battle_->choiceOpen = 1;
  Frame();
  EXPECT_FALSE(global_->eventFlags->Test(42)) << "not while the choice window is open";
  battle_->choiceOpen = 0;
  Frame();
  EXPECT_TRUE(global_->eventFlags->Test(42));
}

TEST_F(KnightBattlePlayTest, TheSageAtZeroHpEndsPlay) {
  Frame();
  battle_->sage->actor->hp = 0;
  Frame();
  EXPECT_EQ(battle_->state, CKnightBattle::kStateDefeat);
}

}  // namespace
