// Tests of the knight battle's set-up: the map's objects placed (the first knight and sage tile only, column by column), unknown ids skipped, a stage without its characters refused, the flags it keeps and clears, and the walk value.
#include <gtest/gtest.h>

#include "runtime/scene/CPostSeq.h"
#include "tests/modes/knight/battle/KnightBattleFixture.h"
#include "tools/writers/LogCapture.h"
#include "world/effect/EffectPool.h"

namespace {

using namespace knightbattletest;

class KnightBattleLifeTest : public KnightBattleFixture {};

TEST_F(KnightBattleLifeTest, PlacesTheFirstKnightAndSageColumnByColumnAndEveryOtherObject) {
  // Row by row the knight at (2, 0) and the sage at (3, 0) would come first.
  WriteMap(6, 5,
           {{2, 0, kKnightId}, {1, 3, kKnightId}, {3, 0, kSageId}, {0, 4, kSageId}, {5, 1, kBeastId},
            {4, 4, kWideId}, {2, 2, 50}});
  Start();
  ASSERT_TRUE(battle_->HasCharacters());
  EXPECT_EQ(battle_->state, CKnightBattle::kStateEvents);
  const cMovableNode* knight = battle_->knight->actor->positionNode;
  const cMovableNode* sage = battle_->sage->actor->positionNode;
  EXPECT_FLOAT_EQ(knight->x, 48.0f);
  EXPECT_FLOAT_EQ(knight->y, 112.0f);
  EXPECT_FLOAT_EQ(sage->x, 16.0f);
  EXPECT_FLOAT_EQ(sage->y, 144.0f);
  EXPECT_EQ(battle_->knight->actor->Controller(), battle_->knight.get());
  EXPECT_EQ(battle_->sage->actor->Controller(), battle_->sage.get());
  EXPECT_EQ(ActorsOf(kKnightId).size(), 1u);
  EXPECT_EQ(ActorsOf(kSageId).size(), 1u);

  // A 32-pixel cell stands on the tile centre; a 33-pixel one halves to 16.
  const auto beasts = ActorsOf(kBeastId);
  ASSERT_EQ(beasts.size(), 1u);
  EXPECT_FLOAT_EQ(beasts[0]->positionNode->x, 176.0f + 4.0f);
  EXPECT_FLOAT_EQ(beasts[0]->positionNode->y, 48.0f - 2.0f);
  EXPECT_EQ(beasts[0]->aiState, 1);
  const auto wide = ActorsOf(kWideId);
  ASSERT_EQ(wide.size(), 1u);
  EXPECT_FLOAT_EQ(wide[0]->positionNode->x, 144.0f + 4.0f);
  EXPECT_FLOAT_EQ(wide[0]->positionNode->y, 144.0f - 2.0f);
  // The tile of id 50 names no unit and places nothing.
  EXPECT_EQ(ActiveActors(), 4);

  EXPECT_EQ(EffectDrawGroup(), 6);
  EXPECT_EQ(FadeLayer()->fadeType, CPostSeq::kFadeIn);
  EXPECT_EQ(Layer(2).requestedSceneId, 0) << "nothing asked of the layer";
}

TEST_F(KnightBattleLifeTest, AStageWithoutItsKnightOrSageGoesBackToTheStageSelect) {
  struct Case {
    const char* name;
    std::initializer_list<Object> objects;
  };
  const Case cases[] = {
      {"no knight", {{1, 1, kSageId}, {2, 1, kBeastId}}},
      {"no sage", {{1, 1, kKnightId}}},
      {"neither", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteMap(4, 4, c.objects);
    hgtools::LogCapture log;
    Layer(2).requestedSceneId = 0;
    Start();
    EXPECT_FALSE(battle_->HasCharacters());
    int refusals = 0;
    for (const std::string& line : log.Lines()) refusals += line.find("no knight or no sage") != std::string::npos;
    EXPECT_EQ(refusals, 1);
    EXPECT_EQ(Layer(2).requestedSceneId, CKnightBattle::kStageSelectScene);
    EXPECT_EQ(Layer(2).requestInt, 0);
    EXPECT_STREQ(Layer(2).requestText, "");
    // The frames before the change read no absent record.
    Frames(3);
    battle_->Draw();
    battle_->PostDraw();
    EXPECT_EQ(battle_->state, 0);
  }
  // A stage row naming a map the game does not have places nothing either.
  std::snprintf(stage_.mapFile, sizeof stage_.mapFile, "%s", "missing.map");
  Layer(2).requestedSceneId = 0;
  Start();
  EXPECT_FALSE(battle_->HasCharacters());
  EXPECT_EQ(Layer(2).requestedSceneId, CKnightBattle::kStageSelectScene);
}

TEST_F(KnightBattleLifeTest, TheBattleClearsTheGameFlagsButTheHerosBestTimeMarks) {
  WriteMap(6, 4, {{1, 1, kKnightId}, {3, 1, kSageId}});
  for (int flag : {5, 90, 91, 93, 96, 97, 150, 719}) global_->eventFlags->Set(flag, 1);
  Start();
  for (int flag = 0; flag < FlagSet::kFlags; ++flag) {
    const bool kept = flag == 91 || flag == 93 || flag == 96;
    EXPECT_EQ(global_->eventFlags->Test(flag), kept) << "flag " << flag;
  }
}

TEST_F(KnightBattleLifeTest, TheWalkValueIsTheMoveRowsFirstValueOrZeroWithoutTheRow) {
  WriteMap(6, 4, {{1, 1, kKnightId}, {3, 1, kSageId}});
  Start();
  EXPECT_FLOAT_EQ(battle_->walkValue, 0.0f) << "no balance table";
  UseBalance();
  Start();
  EXPECT_FLOAT_EQ(battle_->walkValue, 2.5f);
}

TEST_F(KnightBattleLifeTest, BuiltWithoutTheKnightRootTheSceneStaysEmpty) {
  WriteMap(6, 4, {{1, 1, kKnightId}, {3, 1, kSageId}});
  Layer(1).currentSceneId = 5;
  Start();
  EXPECT_EQ(battle_->engine, nullptr);
  Frame();
  EXPECT_EQ(battle_->Draw(), 0);
  EXPECT_EQ(battle_->PostDraw(), 0);
  EXPECT_EQ(battle_->PreUpdate(), 0);
  EXPECT_EQ(battle_->Exit(), 0);
}

}  // namespace
