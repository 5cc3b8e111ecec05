// Tests of the battle as a scene under the quest root: the start from a request, the hero and its companions, the end by the edges and by elimination, and the way back to the field.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "modes/dori/battle/CDoriBattle.h"
#include "modes/dori/root/CDoriZemra.h"
#include "tests/modes/dori/battle/BattleFixture.h"

namespace {

using battletest::kSlimeId;
using hgtools::ObjectTableWriter;

// The tests start a battle from a packed request, then force an outcome by writing actor state, HP
// or position directly instead of fighting it out. What follows is read from the battle's result,
// the hero's gold and the scene requests left on the layers. Team 1 of the fixture supplies two
// slimes worth 9 gold each, which is where the expected sums come from.
class BattleSceneTest : public battletest::BattleFixture {};

// The low 16 bits of the request are a signed team index and the bits above them the terrain, so
// 0xFFFF reads as team -1, while 3 << 16 is team 0 on terrain 3. A plain 0 is the exception: it
// starts team 1. The hero appears for any team index from 0 up, even one past the table.
TEST_F(BattleSceneTest, TheRequestNamesTheTeamAndTheTerrain) {
  struct Case {
    int request;
    int team;
    int terrain;
    int enemies;
  };
  const Case cases[] = {
      {0, 1, 0, 2},                // nothing requested: team 1 on terrain 0
      {1 | (2 << 16), 1, 2, 2},
      {(3 << 16), 0, 3, 0},        // an empty team
      {0xFFFF | (1 << 16), -1, 1, 0},  // no team: no actors at all
      {7, 7, 0, 0},                // beyond the table
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.request);
    CDoriBattle& battle = Start(c.request);
    EXPECT_EQ(battle.MonsterTeam(), c.team);
    EXPECT_EQ(battle.Terrain(), c.terrain);
    EXPECT_EQ(EnemiesMade(), c.enemies);
    EXPECT_EQ(battle.Hero().inUse, c.team >= 0);
  }
  CDoriBattle& battle = Start(1);
  // A place p of the formation lies at 32 * (9 + p) / 0.375, so place 0 gives 768 and place 2
  // gives 938.67.
  EXPECT_FLOAT_EQ(battle.Actor(1).x, 768.0f);
  EXPECT_NEAR(battle.Actor(2).x, 938.67f, 0.01f);  // place 2: the gap at place 1 stays
  EXPECT_EQ(battle.Hero().character, &Hero());
  EXPECT_FLOAT_EQ(battle.Hero().size, 8.0f);
}

// Marking both slimes removed makes the next Update find no enemy left and settle the win in the
// same call: 2 x 9 gold is paid, the encounter countdown is refilled from the root's interval of
// 3, and the start text travels back with the field request.
TEST_F(BattleSceneTest, AWinPaysTheTeamAndReturnsToTheFieldWithTheText) {
  CDoriBattle& battle = Start(1, "150_10_20/Label");
  const int32_t gold = Hero().gold;
  battle.Actor(1).state = kActorRemoved;
  battle.Actor(2).state = kActorRemoved;
  battle.Update();
  EXPECT_EQ(battle.Result(), CDoriBattle::kWon);
  EXPECT_TRUE(battle.WonByElimination());
  EXPECT_EQ(Hero().gold, gold + 18);
  EXPECT_EQ(root_->encounterCountdown, 3);
  EXPECT_EQ(Layer(2).requestedSceneId, kDoriFieldSceneId);
  EXPECT_EQ(Layer(2).requestInt, CDoriBattle::kFieldAfterWin);
  EXPECT_STREQ(Layer(2).requestText, "150_10_20/Label");
}

// Two giants would add up to twice INT32_MAX experience and -100 gold; the sums must stop at
// INT32_MAX and at 0 instead.
TEST_F(BattleSceneTest, RewardsFromTheTableNeitherWrapNorGoBelowNothing) {
  OBJECT_TBL giant = ObjectTableWriter::Row(kSlimeId, "giant");
  giant.hp = 5;
  giant.exp = INT32_MAX;
  giant.gold = -50;
  CCscvTable& objects = root_->tables[CDoriZemra::kObjectSlot];
  objects.Release();
  objects.Storage().Assign(
      hgtools::ContainerWriter().Add("DoriObjectTbl", "", ObjectTableWriter().Add(giant).Bytes()).Bytes());
  ASSERT_TRUE(LoadObjectTable(&objects));
  CDoriBattle& battle = Start(1);  // two giants
  EXPECT_EQ(battle.ExpSum(), INT32_MAX);
  EXPECT_EQ(battle.GoldSum(), 0);
}

TEST_F(BattleSceneTest, AnEnemyOutOfHpFallsDefeatedWithinTheFrame) {
  CDoriBattle& battle = Start(1);
  battle.Actor(1).status[kStatHp] = 0;
  battle.Update();
  EXPECT_EQ(battle.Actor(1).state, 2);
  EXPECT_NE(battle.Actor(2).state, 2);
}

// Effect 1 halves the team's sum, not each slime's share: 18 / 2 is 9, whereas halving 9 twice in
// whole numbers would pay only 8.
TEST_F(BattleSceneTest, HalvedGoldIsRoundedTowardsNothing) {
  CDoriBattle& battle = Start(1);
  battle.OnEquipEffect(1);
  battle.Actor(2).state = kActorRemoved;
  battle.Actor(1).state = kActorRemoved;
  const int32_t gold = Hero().gold;
  battle.Update();
  EXPECT_EQ(Hero().gold, gold + 9);
}

// CheckEnd is called directly, so no motion shifts the placed actor first. The same x of -200
// loses for an escaping or dying hero but decides nothing for one merely knocked back, and only
// the dying case touches the quest state.
TEST_F(BattleSceneTest, TheEdgesDecideLossesAndEscapes) {
  struct Case {
    const char* what;
    int actor;       // 0 the hero, 1 an enemy
    float x;
    int32_t state;
    bool escaping;
    int result;
    int32_t questState;
  };
  const Case cases[] = {
      {"enemy past the hero's back edge", 1, -200.0f, kActorWalking, false, CDoriBattle::kLost, -1},
      {"hero past the far edge", 0, 1500.0f, kActorWalking, false, CDoriBattle::kWon, -1},
      {"hero escaping off the back edge", 0, -200.0f, kActorWalking, true, CDoriBattle::kLost, -1},
      {"hero walking back without escaping", 0, -200.0f, kActorKnockedBack, false, CDoriBattle::kUndecided, -1},
      {"dying hero pushed off the back edge", 0, -200.0f, kActorDying, false, CDoriBattle::kLost,
       CDoriZemra::kQuestDeath},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CDoriBattle& battle = Start(1);
    // A preset of -1 makes an untouched quest state distinguishable from a written one.
    root_->State().questState = -1;
    BattleActor& actor = battle.Actor(c.actor);
    actor.x = c.x;
    actor.state = c.state;
    if (c.escaping) actor.flags |= kActorEscaping;
    EXPECT_EQ(battle.CheckEnd(), c.result);
    EXPECT_EQ(root_->State().questState, c.questState);
  }
}

TEST_F(BattleSceneTest, ALossReturnsToTheFieldWithoutTheTextAndWithoutRewards) {
  CDoriBattle& battle = Start(1, "Label");
  const int32_t gold = Hero().gold;
  battle.Actor(1).x = -500.0f;
  battle.Update();
  EXPECT_EQ(battle.Result(), CDoriBattle::kLost);
  EXPECT_EQ(Hero().gold, gold);
  EXPECT_EQ(Layer(2).requestedSceneId, kDoriFieldSceneId);
  EXPECT_EQ(Layer(2).requestInt, CDoriBattle::kFieldAfterLoss);
  EXPECT_STREQ(Layer(2).requestText, "");
}

// With the battle on layer 3 and the field still on layer 2, finishing must not request the field
// again: layer 2 gets only its enable bits back.
TEST_F(BattleSceneTest, ABattleOverTheFieldClosesItsLayerAndWakesTheField) {
  Layer(3).currentSceneId = kDoriBattleSceneId;
  Layer(2).currentSceneId = kDoriFieldSceneId;
  Layer(2).enableBits = 0;
  CDoriBattle& battle = Start(1);
  battle.FinishBattle(CDoriBattle::kWon);
  EXPECT_EQ(Layer(3).requestedSceneId, 1);
  EXPECT_EQ(Layer(2).requestedSceneId, 0);
  EXPECT_EQ(Layer(2).enableBits, 0x12u);
}

TEST_F(BattleSceneTest, WithTheTimerStoppedNothingMoves) {
  CDoriBattle& battle = Start(1);
  root_->questFlags = 0;
  const float x = battle.Actor(1).x;
  // The slime gets a speed so that an unchanged x proves the stopped timer, not a standing actor.
  battle.Actor(1).speed = 5.0f;
  battle.Update();
  EXPECT_FLOAT_EQ(battle.Actor(1).x, x);
  EXPECT_EQ(battle.Result(), CDoriBattle::kUndecided);
}

}  // namespace
