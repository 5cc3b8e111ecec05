// Tests of the knight battle's endings: the spell that flings the enemies off the map, the clear or the fresh chant after it, and the sage's fall to the game over.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/input/LogicalKeys.h"
#include "runtime/draw/CDrawTex.h"
#include "runtime/scene/CPostSeq.h"
#include "tests/modes/knight/battle/KnightBattleFixture.h"

namespace {

using namespace knightbattletest;
using logical_key::kPause;

class KnightBattleSpellTest : public KnightBattleFixture {
 protected:
  // The sage at tile (4, 2) = (144, 80); a beast 3 tiles right and 4 down of
  // her, one beside her (moved onto her spot), a ghost, a bullwood and a bell.
  KnightBattleSpellTest() {
    StartPlain({{7, 6, kBeastId}, {5, 3, kBeastId}, {8, 1, kGhostId}, {9, 1, kBullwoodId}, {10, 1, kBellId}});
    battle_->events->utt = root_->stageUtt.get();
    Frame();
  }
  // State 13 as the script sets it, through the look at the sage to the white fade.
  void CastSpell() {
    battle_->state = CKnightBattle::kStateSpell;
    FramesWhile(CKnightBattle::kStateSpell, 60);
    ASSERT_EQ(battle_->state, CKnightBattle::kStateSpellFade);
  }
  // The fade's end as the fade layer reaches it.
  void EndFade() { CPostSeq::SetFade(0xFFFFFFFFu, CPostSeq::kFadeHold, FadeLayer(), 0); }
  ActionActor* Beast(float x) {
    for (ActionActor* beast : ActorsOf(kBeastId)) {
      if (std::fabs(beast->positionNode->x - x) < 1.0f) return beast;
    }
    return nullptr;
  }
};

TEST_F(KnightBattleSpellTest, TheSpellFlingsTheBeastsAwayFromTheSageUnclampedUnderAWhiteFade) {
  ActionActor* far = Beast(240.0f + 4.0f);
  ActionActor* near = Beast(176.0f + 4.0f);
  ASSERT_NE(far, nullptr);
  ASSERT_NE(near, nullptr);
  near->positionNode->SetPos(144.0f, 80.0f);
  CastSpell();
  EXPECT_EQ(FadeLayer()->fadeType, CPostSeq::kFadeOut);
  EXPECT_EQ(FadeLayer()->targetColour, 0xFFFFFFFFu);
  // From (144, 80) to (244, 206): the unit vector times 4.
  const float dx = 100.0f, dy = 126.0f, length = std::sqrt(dx * dx + dy * dy);
  EXPECT_NEAR(far->positionNode->velocityX, 4.0f * dx / length, 1e-4f);
  EXPECT_NEAR(far->positionNode->velocityY, 4.0f * dy / length, 1e-4f);
  EXPECT_EQ(far->positionNode->framesLeft, cMovableNode::kForever);
  EXPECT_FALSE(far->positionNode->boundsOn);
  // On her very spot: no direction, and no division by a zero distance.
  EXPECT_FLOAT_EQ(near->positionNode->velocityX, 0.0f);
  EXPECT_FLOAT_EQ(near->positionNode->velocityY, 0.0f);
  ActionActor* bell = ActorsOf(kBellId).at(0);
  EXPECT_FLOAT_EQ(bell->positionNode->velocityX, 0.0f);

  const float x = far->positionNode->x;
  ASSERT_NE(far->drawable, nullptr);
  const float rotation = far->drawable->packet.rotation;
  Frames(3);
  EXPECT_EQ(battle_->state, CKnightBattle::kStateSpellFade);
  EXPECT_NEAR(far->positionNode->x, x + 3.0f * 4.0f * dx / length, 1e-3f) << "far past the map's edge in time";
  EXPECT_NEAR(far->drawable->packet.rotation, rotation + 1.2f, 1e-4f) << "spinning as it flies";
  EndFade();
  Frame();
  EXPECT_EQ(FadeLayer()->fadeType, CPostSeq::kFadeIn) << "back from white";
}

TEST_F(KnightBattleSpellTest, WithoutTheContinueFlagTheWalkersVanishAndTheResultFollowsTwoFramesLater) {
  CastSpell();
  EndFade();
  Frame();
  EXPECT_EQ(battle_->state, CKnightBattle::kStateCleared);
  EXPECT_TRUE(ActorsOf(kBeastId).empty());
  EXPECT_TRUE(ActorsOf(kGhostId).empty());
  EXPECT_EQ(ActorsOf(kBellId).size(), 1u);
  EXPECT_FLOAT_EQ(ActorsOf(kBullwoodId).at(0)->stats.stat3, 0.0f) << "the bullwood keeps its speed";
  Frame();
  EXPECT_EQ(Layer(2).requestedSceneId, 0);
  Frame();
  EXPECT_EQ(Layer(2).requestedSceneId, CKnightBattle::kResultScene);
  EXPECT_EQ(Layer(2).requestInt, 0);
  EXPECT_STREQ(Layer(2).requestText, "");
  EXPECT_EQ(FadeLayer()->fadeType, CPostSeq::kFadeIn);
  EXPECT_EQ(FadeLayer()->targetColour & 0xFFFFFFu, 0xFFFFFFu) << "a short white flash";
}

TEST_F(KnightBattleSpellTest, WithTheContinueFlagTheStageGoesOnWithAFreshChant) {
  battle_->timer->SetRemain(0);
  battle_->continueAfterSpell = 1;
  CastSpell();
  EndFade();
  Frame();
  EXPECT_EQ(battle_->state, CKnightBattle::kStateEvents);
  EXPECT_EQ(battle_->continueAfterSpell, 0);
  EXPECT_EQ(battle_->events->panOn, 0);
  EXPECT_EQ(battle_->timer->GetRemain(), 30000);
  EXPECT_TRUE(ActorsOf(kBeastId).empty());
  EXPECT_TRUE(ActorsOf(kGhostId).empty());
  EXPECT_FLOAT_EQ(ActorsOf(kBullwoodId).at(0)->stats.stat3, 0.6f);
  Frames(3);
  EXPECT_EQ(battle_->state, CKnightBattle::kStatePlay);
  EXPECT_EQ(Layer(2).requestedSceneId, 0);
}

TEST_F(KnightBattleSpellTest, TheSpellsEndWaitsForTheScriptAndThePauseKeyTogglesItsWaits) {
  CastSpell();
  EndFade();
  battle_->choiceOpen = 1;
  Press({kPause});
  EXPECT_EQ(battle_->state, CKnightBattle::kStateSpellFinish);
  EXPECT_FALSE(root_->stageUtt->WaitsEnabled());
  EXPECT_EQ(ActorsOf(kBeastId).size(), 2u) << "nothing is cleared yet";
  battle_->choiceOpen = 0;
  Frame();
  EXPECT_TRUE(root_->stageUtt->WaitsEnabled());
  EXPECT_EQ(battle_->state, CKnightBattle::kStateCleared);
}

TEST_F(KnightBattleSpellTest, TheSagesFallEndsInTheGameOver) {
  struct Case {
    const char* name;
    int32_t sageState;
    bool deathWait;  // the look at her and the 160-frame wait
  };
  const Case cases[] = {{"standing", 0, true}, {"carried off", 18, false}, {"carried off, last", 20, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StartPlain();
    Frame();
    Layer(2).requestedSceneId = 0;
    battle_->sage->state = c.sageState;
    battle_->sage->actor->hp = 0;
    Frame();
    ASSERT_EQ(battle_->state, CKnightBattle::kStateDefeat);
    Frame();
    if (c.deathWait) {
      FramesWhile(CKnightBattle::kStateDefeat, 60);
      EXPECT_EQ(battle_->state, CKnightBattle::kStateGameOver);
      EXPECT_EQ(battle_->wait, 160);
      Frames(159);
      EXPECT_EQ(Layer(2).requestedSceneId, 0) << "the sage's death takes 160 frames";
      Frame();
      EXPECT_EQ(Layer(2).requestedSceneId, 0);
      Frame();
    } else {
      EXPECT_EQ(battle_->wait, 0);
    }
    EXPECT_EQ(Layer(2).requestedSceneId, CKnightBattle::kGameOverScene);
    EXPECT_EQ(Layer(2).requestInt, 1);
    EXPECT_STREQ(Layer(2).requestText, "KnightGameOver_Control");
  }
}

}  // namespace
