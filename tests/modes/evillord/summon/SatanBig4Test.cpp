// The Big-4 attacks: the key waits for a collected one, the launch comes in the step after, and each kind's units; the summon ring's tint.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "runtime/draw/CDrawTex.h"
#include "tests/modes/evillord/summon/SatanSummonFixture.h"

namespace satansummontest {
namespace {

// Launches the commander's Big-4 attacks on a small map and inspects the actors they leave: team,
// parent, place, velocity and sprite growth. The first test goes through the key and the summon
// steps, where big4Ready, big4Collected and big4ToLaunch carry the order from one step to the
// next; the others call the launch directly. Unit data and commander must be in place before a
// launch, since the units come from the table and refer to the commander. The ring's tint is
// checked on plain numbers, without a battle.
class SatanBig4Test : public SatanSummonFixture {
 protected:
  SatanBig4Test() { UseDefaultData(); }
};

TEST_F(SatanBig4Test, TheKeyStartsTheScriptAndTheLaunchFollowsInTheNextStep) {
  StartAt(200, 200);
  battle_->summon.big4Collected = 2;
  ASSERT_TRUE(Step({kBig4Key}));
  EXPECT_EQ(battle_->summon.big4ToLaunch, -1);  // nothing collected yet: the key does nothing
  battle_->summon.big4Ready = 1;
  // Armed only so that the check after the key press can show the press clearing it.
  battle_->events.skipArmed = 1;
  ASSERT_TRUE(Step({kBig4Key}));
  EXPECT_EQ(battle_->summon.big4ToLaunch, 2);
  EXPECT_EQ(battle_->summon.big4Ready, 0);
  EXPECT_EQ(battle_->events.skipArmed, 0);
  EXPECT_TRUE(ActorsOf(272).empty());
  // The script has run (it holds the play step): the next step launches, and only once.
  ASSERT_TRUE(Step({kSummon0Key}));
  EXPECT_EQ(ActorsOf(272).size(), 1u);
  EXPECT_EQ(battle_->summon.big4ToLaunch, -1);
  EXPECT_TRUE(ActorsOf(kSpeedBase).empty());  // the launch step summons nothing
  ASSERT_TRUE(Step());
  EXPECT_EQ(ActorsOf(272).size(), 1u);
}

TEST_F(SatanBig4Test, EachKindLaunchesItsUnits) {
  struct Case {
    int kind;
    int32_t unitId;
    size_t count;
    int32_t team;
    int32_t kindFlags;  // -1: the engine's own
    int32_t summonsAdded;
  };
  const Case cases[] = {
      {0, 270, 32, 5, ActionActor::kDiesOnWall, 0},
      {1, 271, 8, 2, -1, 8},
      {2, 272, 1, 5, ActionActor::kDiesOnWall, 0},
      {3, 273, 8, 2, -1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    // The new battle comes first: it drops the last case's actors, which point into the old unit
    // table, before UseDefaultData replaces that table.
    UseMap(hgtools::TileMapWriter(16, 16));
    UseDefaultData();
    ActionActor* commander = StartAt(200, 200);
    commander->facingX = 1.0f;
    commander->facingY = 0.0f;
    SatanBattle_LaunchBig4(*battle_, c.kind);
    const std::vector<ActionActor*> units = ActorsOf(c.unitId);
    ASSERT_EQ(units.size(), c.count);
    for (const ActionActor* unit : units) {
      EXPECT_EQ(unit->team, c.team);
      EXPECT_EQ(unit->parent, commander);
      if (c.kindFlags >= 0) {
        EXPECT_EQ(unit->kindFlags, c.kindFlags);
      }
    }
    EXPECT_EQ(battle_->summonsMade, c.summonsAdded);
  }
}

TEST_F(SatanBig4Test, TheRingFliesOutEvenlyAndLeavesTheMap) {
  StartAt(200, 200);
  SatanBattle_LaunchBig4(*battle_, 0);
  const std::vector<ActionActor*> shots = ActorsOf(270);
  ASSERT_EQ(shots.size(), 32u);
  for (size_t i = 0; i < shots.size(); ++i) {
    // 32 shots at pi/16 apart make one full turn. Shot 0 has a = 0 and flies at (0, 3); shot 8 has
    // a = pi/2 and flies at (3, 0). The 3 is the speed DefaultUnits gives the Big-4 units.
    const float a = float(i) * std::numbers::pi_v<float> / 16;
    const cMovableNode& node = *shots[i]->positionNode;
    EXPECT_EQ(node.framesLeft, cMovableNode::kForever);
    EXPECT_NEAR(node.velocityX, 3.0f * std::sin(a), 1e-4);
    EXPECT_NEAR(node.velocityY, 3.0f * std::cos(a), 1e-4);
    EXPECT_FALSE(node.boundsOn);
    EXPECT_NEAR(shots[i]->drawable->packet.rotation, a - std::numbers::pi_v<float>, 1e-4);
  }
}

TEST_F(SatanBig4Test, TheOrbitersStandRoundTheCommanderAndTheRisersAheadOfIt) {
  ActionActor* commander = StartAt(200, 200);
  commander->facingX = 1.0f;
  commander->facingY = 0.0f;
  SatanBattle_LaunchBig4(*battle_, 1);
  const std::vector<ActionActor*> orbiters = ActorsOf(271);
  ASSERT_EQ(orbiters.size(), 8u);
  // Eight orbiters stand an eighth of a turn apart at radius 64, so number 0 lies on the y axis
  // and number 2, a quarter turn on, on the x axis.
  EXPECT_NEAR(orbiters[0]->displacementNode->y, 64.0f, 1e-4);
  EXPECT_NEAR(orbiters[2]->displacementNode->x, 64.0f, 1e-4);
  EXPECT_EQ(orbiters[0]->drawable->packet.blend, DrawPacket::kBlendAdd);

  SatanBattle_LaunchBig4(*battle_, 3);
  const std::vector<ActionActor*> risers = ActorsOf(273);
  ASSERT_EQ(risers.size(), 8u);
  // Facing (1, 0) puts the first riser 32 pixels ahead, at 200 + 32. The fourth is expected about
  // 3 x 32 further, at 328, with 16 pixels of play.
  EXPECT_FLOAT_EQ(risers[0]->positionNode->x, 232.0f);
  EXPECT_FLOAT_EQ(risers[0]->positionNode->y, 200.0f);
  EXPECT_NEAR(risers[3]->positionNode->x, 328.0f, 16.0f);
  // Its sprite grows out of the ground over eight draws.
  CDrawTex& sprite = *risers[0]->drawable;
  sprite.Draw();
  EXPECT_FLOAT_EQ(sprite.packet.height, 0.0f);
  EXPECT_FLOAT_EQ(sprite.packet.offsetY, 8.0f);
  for (int n = 1; n <= 4; ++n) sprite.Draw();
  // Draw 1 shows height 0, and draw 5 half of the 32 pixels. The offset falls as the height grows,
  // from 8 to 8 - 32 = -24, which keeps the lower edge in place.
  EXPECT_FLOAT_EQ(sprite.packet.height, 16.0f);
  for (int n = 5; n <= 9; ++n) sprite.Draw();
  EXPECT_FLOAT_EQ(sprite.packet.height, 32.0f);
  EXPECT_FLOAT_EQ(sprite.packet.srcH, 32.0f);
  EXPECT_FLOAT_EQ(sprite.packet.offsetY, -24.0f);
}

TEST_F(SatanBig4Test, AMissingUnitOrKindLaunchesNothing) {
  std::vector<hgtools::UnitSpec> units = DefaultUnits();
  std::erase_if(units, [](const hgtools::UnitSpec& u) { return u.id == 272; });
  UseData(DefaultBalance(), units);
  StartAt(200, 200);
  const int before = ActiveActors();
  // Kind 2 is valid but its unit 272 was taken out of the table; -1 and 4 lie just outside the
  // kinds 0 to 3.
  for (int kind : {2, -1, 4}) SatanBattle_LaunchBig4(*battle_, kind);
  EXPECT_EQ(ActiveActors(), before);
}

TEST(SatanSummonRingTest, TheTintFollowsThePowersQuarter) {
  struct Case {
    float power, maximum;
    uint32_t tint;
  };
  const Case cases[] = {
      {0, 100, 0x80FF0000u},  {24, 100, 0x80FF0000u}, {25, 100, 0x80FF4400u}, {50, 100, 0x80FF4444u},
      {75, 100, 0x80FF44FFu}, {100, 100, 0x80FF44FFu}, {-30, 100, 0x804444FFu}, {10, 0, 0x80FF0000u},
  };
  // A quarter begins on its own boundary: 24 of 100 is still the first colour, 25 the second. Full
  // power shares the top quarter's colour, negative power has one of its own, and a maximum of 0
  // gives the first colour.
  for (const Case& c : cases) EXPECT_EQ(SatanBattle_SummonRingColour(c.power, c.maximum), c.tint) << c.power;
}

}  // namespace
}  // namespace satansummontest
