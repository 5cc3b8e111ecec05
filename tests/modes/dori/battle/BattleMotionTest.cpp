// Tests of the battle's monster teams, actor motion, dash and escape, and the geometry of contacts.
#include <gtest/gtest.h>

#include <algorithm>

#include "modes/dori/battle/CDoriBattle.h"
#include "tests/modes/dori/DoriTestSupport.h"
#include "tests/modes/dori/root/RootFixture.h"
#include "tools/writers/ContainerWriter.h"
#include "tools/writers/EncounterTableWriter.h"
#include "tools/writers/ObjectTableWriter.h"
#include "world/chars/CGeneralChar.h"

namespace {

using hgtools::ObjectTableWriter;

// A character whose dash check costs 2 HP, never below 1, refused at 1 HP
// unless it rides a mount of kind 1 or 3, as the hero's does.
class MotionChar : public CGeneralChar {
 public:
  bool OnHit(int32_t* status, int32_t mount, int32_t) override {
    ++checks;
    if (mount == 1 || mount == 3) return true;
    if (status[kStatHp] <= 1) return false;
    status[kStatHp] = std::max(1, status[kStatHp] - 2);
    return true;
  }
  int32_t GetRideId() override { return mount; }
  // A 20 x 20 box around the position.
  TexRect GetHitRectAt(float x, float y) override { return {x, y, 20.0f, 20.0f}; }

  int32_t mount = 0;
  int checks = 0;
};

class BattleMotionTest : public doritest::DoriFixture {
 protected:
  // Actor i of the pool with a motion character, walking on team `team`.
  BattleActor& Put(int i, MotionChar* character, int team, float x, float speed) {
    BattleActor& actor = battle_.Actor(i);
    actor.inUse = true;
    actor.character = character;
    actor.status[kStatHp] = 10;
    actor.status[kStatSide] = team;
    actor.x = x;
    actor.y = CDoriBattle::kGroundY;
    actor.speed = speed;
    actor.forward = team == 1 ? kActorFacingRight : kActorFacingLeft;
    actor.back = team == 1 ? kActorFacingLeft : kActorFacingRight;
    actor.direction = actor.forward;
    return actor;
  }

  CDoriBattle battle_;
  MotionChar hero_;
  MotionChar other_;
};

TEST_F(BattleMotionTest, ATeamSpawnsItsKnownMembersAtTheirFormationPlaces) {
  OBJECT_TBL slime = ObjectTableWriter::Row(10, "slime");
  slime.exp = 3;
  slime.gold = 7;
  slime.cellUnit = 2;
  CCscvTable objects;
  objects.Storage().Assign(
      hgtools::ContainerWriter().Add("DoriObjectTbl", "", ObjectTableWriter().Add(slime).Bytes()).Bytes());
  ASSERT_TRUE(LoadObjectTable(&objects));
  hgtools::MonsterTeamWriter teams;
  teams.Add({-1, -1, -1, 10, -1, -1, -1, 10});
  teams.Add({99, 10});  // 99 is no object: its place stays empty
  CCscvTable teamTable;
  teamTable.Storage().Assign(roottest::DictionaryOf({{"teams", teams.Bytes()}}));
  ASSERT_TRUE(teamTable.Load("teams.dat"));
  battle_.SetTables(&objects, nullptr, &teamTable);

  // Indexes from a request that name no row make nobody.
  for (int team : {-1, 2, 0xFFFF}) EXPECT_EQ(battle_.SpawnMonsterTeam(team), 0) << team;
  EXPECT_EQ(battle_.GetFreeObject(), battle_.ExtraObject(0));

  ASSERT_EQ(battle_.SpawnMonsterTeam(0), 2);
  const BattleActor& first = battle_.Actor(1);
  const BattleActor& second = battle_.Actor(2);
  EXPECT_FLOAT_EQ(first.x, 1024.0f);
  EXPECT_NEAR(second.x, 1365.33f, 0.01f);
  EXPECT_FLOAT_EQ(first.y, CDoriBattle::kGroundY);
  EXPECT_EQ(first.status[kStatSide], 2);
  EXPECT_EQ(first.direction, kActorFacingLeft);
  EXPECT_EQ(first.forward, kActorFacingLeft);
  EXPECT_EQ(first.back, kActorFacingRight);
  EXPECT_FLOAT_EQ(first.size, 2.0f);
  EXPECT_EQ(battle_.ExpSum(), 6);
  EXPECT_EQ(battle_.GoldSum(), 14);

  ASSERT_EQ(battle_.SpawnMonsterTeam(1), 1);
  EXPECT_NEAR(battle_.Actor(3).x, 32.0f * 10 / 0.375f, 0.01f);
}

TEST_F(BattleMotionTest, TouchingActorsArePushedApartBySharesOfTheirForwardSpeeds) {
  struct Case {
    float speedA, speedB;
    int32_t attributeB;
    float expectA, expectB;
  };
  // Box width values of 10 at x 100 and 110: an overlap of 10.
  const Case cases[] = {
      {0.0f, 0.0f, 0, 95.0f, 115.0f},    // neither moves forward: half each
      {-3.0f, -1.0f, 0, 95.0f, 115.0f},  // knocked back: still half each
      {3.0f, 1.0f, 0, 92.5f, 112.5f},    // shares follow the speeds
      {4.0f, -2.0f, 0, 90.0f, 110.0f},   // only A pushes
      {3.0f, 1.0f, 0x80, 100.0f, 110.0f},  // a neutral object is never separated
  };
  hero_.hitBox = {0.0f, 0.0f, 10.0f, 10.0f};
  other_.hitBox = {0.0f, 0.0f, 10.0f, 10.0f};
  for (const Case& c : cases) {
    BattleActor& a = Put(1, &hero_, 1, 100.0f, c.speedA);
    BattleActor& b = Put(2, &other_, 2, 110.0f, c.speedB);
    b.status[kStatAttribute] = c.attributeB;
    battle_.Separate(a, b);
    EXPECT_FLOAT_EQ(a.x, c.expectA) << c.speedA << " " << c.speedB;
    EXPECT_FLOAT_EQ(b.x, c.expectB) << c.speedA << " " << c.speedB;
  }
}

TEST_F(BattleMotionTest, HitRectanglesOverlapWithinHalfTheirSizes) {
  BattleActor& a = Put(1, &hero_, 1, 100.0f, 0.0f);
  BattleActor& b = Put(2, &other_, 2, 119.0f, 0.0f);
  EXPECT_TRUE(CDoriBattle::CheckHit(a, b));
  b.x = 120.0f;
  EXPECT_FALSE(CDoriBattle::CheckHit(a, b));
  b.x = 100.0f;
  b.y = a.y - 19.5f;
  EXPECT_TRUE(CDoriBattle::CheckHit(a, b));
}

TEST_F(BattleMotionTest, AKnockedBackActorWalksAgainOnlyNearTheGroundWithItsStunOver) {
  CDoriBattle::Tuning tuning;
  tuning.recoveryDivisor = 0.0f;  // a zero divisor from the data never divides
  battle_.SetTuning(tuning);
  EXPECT_FLOAT_EQ(battle_.GetTuning().recoveryDivisor, 1.0f);

  BattleActor& actor = Put(1, &other_, 2, 500.0f, -4.0f);
  actor.state = kActorKnockedBack;
  actor.savedSpeedX = 6.0f;
  actor.stunFrames = 1;
  battle_.StepActor(actor);
  EXPECT_EQ(actor.state, kActorKnockedBack);
  EXPECT_EQ(actor.stunFrames, 0);
  EXPECT_FLOAT_EQ(actor.x, 504.0f);  // facing left, a negative speed carries it right

  actor.y = tuning.groundLine - 40.0f;
  actor.status[kStatSpeed] = 1;
  battle_.StepActor(actor);
  EXPECT_EQ(actor.state, kActorKnockedBack);
  EXPECT_FLOAT_EQ(actor.speed, 2.0f);  // -4 + 1 / 1 x 6

  actor.y = tuning.groundLine - 16.0f;
  actor.speed = -1.0f;
  battle_.StepActor(actor);
  EXPECT_EQ(actor.state, kActorWalking);
  EXPECT_FLOAT_EQ(actor.speed, 6.0f);
}

TEST_F(BattleMotionTest, ADashDoublesTheWalkAndCostsHpEveryCheckButNeverTheLastPoint) {
  CDoriBattle::Tuning tuning;
  tuning.dashPeriod = 2;
  battle_.SetTuning(tuning);
  BattleActor& hero = Put(0, &hero_, 1, 100.0f, 10.0f);
  hero.status[kStatHp] = 4;

  battle_.SetDash(true);
  ASSERT_TRUE(hero.Dashing());
  battle_.StepActor(hero);  // check: 4 -> 2
  EXPECT_FLOAT_EQ(hero.x, 120.0f);
  EXPECT_EQ(hero.status[kStatHp], 2);
  battle_.StepActor(hero);  // no check this frame
  EXPECT_FLOAT_EQ(hero.x, 140.0f);
  EXPECT_EQ(hero.status[kStatHp], 2);
  battle_.StepActor(hero);  // check: 2 -> 1
  EXPECT_EQ(hero.status[kStatHp], 1);
  battle_.StepActor(hero);
  battle_.StepActor(hero);  // check refused at 1 HP: the dash ends, this frame still runs
  EXPECT_EQ(hero.status[kStatHp], 1);
  EXPECT_FALSE(hero.Dashing());
  EXPECT_EQ(hero.dashCounter, 5) << "the refused check still counts";
  const float x = hero.x;
  battle_.StepActor(hero);
  EXPECT_FLOAT_EQ(hero.x, x + 10.0f);

  // At 1 HP no dash starts, unless the hero rides a mount of kind 1 or 3.
  struct Mount {
    int32_t kind;
    bool dashes;
  };
  for (const Mount m : {Mount{0, false}, Mount{2, false}, Mount{1, true}, Mount{3, true}}) {
    battle_.SetDash(false);
    hero_.mount = m.kind;
    battle_.SetDash(true);
    EXPECT_EQ(hero.Dashing(), m.dashes) << m.kind;
  }
}

TEST_F(BattleMotionTest, AnEscapingHeroWalksBackUnlessEscapeIsBarred) {
  BattleActor& hero = Put(0, &hero_, 1, 100.0f, 10.0f);
  battle_.SetEscape(true);
  battle_.StepActor(hero);
  EXPECT_EQ(hero.direction, kActorFacingLeft);
  EXPECT_FLOAT_EQ(hero.x, 90.0f);
  battle_.SetEscape(false);
  battle_.StepActor(hero);
  EXPECT_EQ(hero.direction, kActorFacingRight);
  EXPECT_FLOAT_EQ(hero.x, 100.0f);

  battle_.SetNoEscape(true);
  battle_.SetEscape(true);
  EXPECT_FALSE(hero.Escaping());

  // A falling hero can neither start nor stop an escape.
  battle_.SetNoEscape(false);
  hero.state = kActorDying;
  battle_.SetEscape(true);
  EXPECT_FALSE(hero.Escaping());
}

TEST_F(BattleMotionTest, AFallingActorIsThrownAtThirtyDegreesAndStandsUpWhenHealed) {
  BattleActor& actor = Put(1, &other_, 2, 100.0f, 10.0f);
  other_.direction = kActorFacingRight;
  actor.state = kActorDying;
  actor.verticalSpeed = -8.0f;
  actor.status[kStatHp] = 0;
  battle_.StepActor(actor);
  EXPECT_FLOAT_EQ(actor.x, 100.0f + 8.660254f);
  EXPECT_FLOAT_EQ(actor.y, CDoriBattle::kGroundY - 4.0f);
  EXPECT_FLOAT_EQ(actor.rotation, 0.5f);
  EXPECT_EQ(actor.state, kActorDying);

  actor.status[kStatHp] = 3;
  battle_.StepActor(actor);
  EXPECT_EQ(actor.state, kActorKnockedBack);
  EXPECT_FLOAT_EQ(actor.rotation, 0.0f);
}

}  // namespace
