// The commander's set-up from the balance rows, the summons by power, the assault order, its movement, the tile flags and the life-loss clock.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "tests/modes/evillord/summon/SatanSummonFixture.h"
#include "tools/writers/LogCapture.h"

namespace satansummontest {
namespace {

// Checks the commander's part of the battle, from the set-up out of the balance rows to the step
// that handles keys, power, summons, movement, tile flags and the lost battle. A test loads data,
// seats the commander with StartAt, then either runs Step or calls a single function such as
// SatanBattle_SummonOne to leave the rest of the step out. The shared state is battle_->summon,
// which the set-up fills and the steps change, so a test that needs a certain power sets it after
// StartAt. Results are read from that state and from the engine's actors.
class SatanSummonSetupTest : public SatanSummonFixture {};
// Loads the default data for its tests; the set-up tests load theirs themselves, since some need
// missing rows or a new table for each case.
class SatanSummonStepTest : public SatanSummonFixture {
 protected:
  SatanSummonStepTest() { UseDefaultData(); }
};

TEST_F(SatanSummonSetupTest, TakesTheLevelsValuesFromTheLevelTable) {
  struct Case {
    int32_t level;
    int32_t speed, range, guardians, stock;
    float maxPower, power, perStock, rangePerStock;
  };
  // Level 4 worked through: range 180, the maximum power equals the range, StartPower 50 is a
  // percentage and gives 90, and 5 stock steps make 180 / 5 = 36 each for power and range. A level
  // below 0 reads the first column.
  const Case cases[] = {
      {0, 3, 100, 2, 4, 100, 50, 25, 25},
      {4, 7, 180, 4, 5, 180, 90, 36, 36},
      {7, 10, 240, 10, 6, 240, 240, 40, 40},  // 12 guardians asked for, 10 placed
      {9, 10, 240, 10, 6, 240, 240, 40, 40},  // past the table's levels: the last one
      {-3, 3, 100, 2, 4, 100, 50, 25, 25},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    // A fresh battle for each case keeps the guardians placed by the last one out of the count.
    UseMap(hgtools::TileMapWriter(16, 16));
    UseDefaultData();
    StartAt(200, 200, c.level);
    const SummonState& s = battle_->summon;
    EXPECT_EQ(s.levelStats[0], c.speed);
    EXPECT_EQ(s.levelStats[1], c.range);
    EXPECT_EQ(s.levelStats[2], 2);
    EXPECT_EQ(s.stock, c.stock);
    EXPECT_FLOAT_EQ(s.maxPower, c.maxPower);
    EXPECT_FLOAT_EQ(s.power, c.power);
    EXPECT_FLOAT_EQ(s.maxPowerPerStock, c.perStock);
    EXPECT_FLOAT_EQ(s.rangePerStock, c.rangePerStock);
    EXPECT_FLOAT_EQ(s.levelMaxPower, c.maxPower);
    EXPECT_FLOAT_EQ(s.levelStock, float(c.stock));
    EXPECT_FLOAT_EQ(s.levelRange, float(c.range));
    EXPECT_EQ(int(ActorsOf(kGuardianId).size()), c.guardians);
  }
}

TEST_F(SatanSummonSetupTest, ReadsTheKindsChargeAndTheOtherRows) {
  UseDefaultData();
  // These leftovers are set before StartAt to show that the set-up clears them.
  battle_->summon.big4Ready = 1;
  battle_->summon.big4ToLaunch = 2;
  battle_->summon.inputLock = 9;
  ActionActor* commander = StartAt(200, 200);
  const SummonState& s = battle_->summon;
  ASSERT_NE(s.summonUnits[0], nullptr);
  ASSERT_NE(s.summonUnits[2], nullptr);
  EXPECT_EQ(s.summonUnits[0]->id, kSpeedBase);
  EXPECT_EQ(s.summonUnits[1]->id, kPowerBase);
  EXPECT_EQ(s.summonUnits[2]->id, kShootBase);
  EXPECT_FLOAT_EQ(s.chargePerFrame, 2.0f);  // 100 over 50 frames
  EXPECT_EQ(s.lifeLossAmount, 5);
  EXPECT_EQ(s.lifeLossPeriod, 60);
  EXPECT_EQ(s.assaultValue0, 3);
  EXPECT_FLOAT_EQ(s.assaultValue1, 1.5f);
  EXPECT_EQ(s.assaultLockFrames, 12);
  EXPECT_FLOAT_EQ(s.goddessRange, 80.0f);
  EXPECT_EQ(s.big4Ready, 0);
  EXPECT_EQ(s.big4ToLaunch, -1);
  EXPECT_EQ(s.inputLock, 0);
  for (const ActionActor* guardian : ActorsOf(kGuardianId)) {
    EXPECT_EQ(guardian->team, 2);
    // Guardians are scattered at random round the commander, so only the bounds are checked: from
    // 50 below its position up to, but not including, 50 above.
    EXPECT_GE(guardian->positionNode->x, commander->positionNode->x - 50);
    EXPECT_LT(guardian->positionNode->x, commander->positionNode->x + 50);
    EXPECT_GE(guardian->positionNode->y, commander->positionNode->y - 50);
    EXPECT_LT(guardian->positionNode->y, commander->positionNode->y + 50);
  }
}

TEST_F(SatanSummonSetupTest, MissingRowsReadAsZerosAndNothingDivides) {
  // No balance rows at all, then a level table whose stock row lies past the table's end.
  const std::vector<BalanceRow> shortTable = {Flat("SummonSpeed", kSpeedBase), Flat("LostLife", 0),
                                              Row("Move", {3, 3, 3, 3, 3, 3, 3, 3}), Flat("MoveRange", 100)};
  for (const std::vector<BalanceRow>& rows : {std::vector<BalanceRow>{}, shortTable}) {
    UseMap(hgtools::TileMapWriter(16, 16));
    UseData(rows, DefaultUnits());
    StartAt(200, 200);
    const SummonState& s = battle_->summon;
    EXPECT_EQ(s.stock, 0);
    EXPECT_FLOAT_EQ(s.chargePerFrame, 0.0f);
    EXPECT_FLOAT_EQ(s.maxPowerPerStock, 0.0f);
    // The short table does have a range of 100, so a stock of 0 would be a divisor here; the share
    // is set to 0 instead.
    EXPECT_FLOAT_EQ(s.rangePerStock, 0.0f);
    EXPECT_EQ(s.lifeLossPeriod, 0);
    EXPECT_TRUE(Step({kSummon0Key}));
    EXPECT_TRUE(Step({kSummon0Key}));
    // With a period of 0 the life-loss clock stands still, however many steps run.
    EXPECT_EQ(battle_->summon.lifeLossPhase, 0);
  }
  // With a kind but no stock the base form comes, never a stronger one.
  EXPECT_EQ(ActorsOf(kSpeedBase).size(), 2u);
  // Without a "Guardian" row the guardian id reads 0, the commander's own: none are placed.
  UseMap(hgtools::TileMapWriter(16, 16));
  UseDefaultData();
  // This has to come after UseDefaultData, which sets the guardian id, and before StartAt, which
  // places the guardians.
  battle_->guardianUnitId = 0;
  StartAt(200, 200);
  EXPECT_EQ(ActorsOf(kCommanderId).size(), 1u);
}

TEST_F(SatanSummonStepTest, PowerPicksTheFormStepsAfterTheBase) {
  StartAt(200, 200);
  struct Case {
    float power;
    int32_t form;
  };
  // Level 0: maximum 100 in 4 stock steps of 25.
  const Case cases[] = {{0, 0}, {24.9f, 0}, {25, 1}, {74, 2}, {75, 3}, {99.9f, 3}, {100, 4}, {130, 4}, {-10, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.power);
    battle_->summon.power = c.power;
    // Several cases give the same form, so each checks for one more unit than before, not for a
    // total.
    const size_t before = ActorsOf(kSpeedBase + c.form).size();
    // The form is the number of whole 25s in the power, held between 0 and 4: 74 gives 2, 130
    // gives 4 and -10 gives 0. The direct call avoids the charge that a full step would add first.
    SatanBattle_SummonOne(*battle_, 0);
    EXPECT_EQ(ActorsOf(kSpeedBase + c.form).size(), before + 1);
  }
  EXPECT_EQ(battle_->summonsMade, int32_t(std::size(cases)));
}

TEST_F(SatanSummonStepTest, FullPowerSummonsTheStrongestFormAndPaysForIt) {
  compat::srand(1);
  ActionActor* commander = StartAt(200, 200);
  commander->facingX = 0.0f;
  commander->facingY = 1.0f;
  // Set after StartAt, because the set-up puts power back to the level's starting value of 50.
  battle_->summon.power = 100;
  ASSERT_TRUE(Step({kSummon0Key}));
  const std::vector<ActionActor*> strongest = ActorsOf(kSpeedBase + 4);
  ASSERT_EQ(strongest.size(), 1u);
  const ActionActor& unit = *strongest[0];
  EXPECT_EQ(unit.team, 2);
  EXPECT_EQ(unit.aiState, 1);
  EXPECT_EQ(unit.parent, commander);
  EXPECT_EQ(unit.jumping, 1);
  EXPECT_FLOAT_EQ(unit.gravity, 0.9f);
  EXPECT_FLOAT_EQ(unit.verticalSpeed, 8.0f);
  EXPECT_FLOAT_EQ(unit.facingY, 1.0f);
  // An eighth of a turn round the commander, 32 pixels out.
  const float d = 32.0f * std::cos(std::numbers::pi_v<float> / 4);
  EXPECT_NEAR(unit.positionNode->x, 200 + d, 1e-3);
  EXPECT_NEAR(unit.positionNode->y, 200 + d, 1e-3);
  EXPECT_EQ(battle_->circles[0].active, 1);
  EXPECT_NEAR(battle_->circles[0].x, 200 + d, 1e-3);
  // 100 / ((4 + 1) x 8) x 2 spent; the charge of this frame came before the summon.
  EXPECT_FLOAT_EQ(battle_->summon.power, 95.0f);
  EXPECT_EQ(battle_->summon.summonKind, 0);
  EXPECT_EQ(battle_->summonsMade, 1);
}

TEST_F(SatanSummonStepTest, SeveralKeysSummonSeveralUnitsAndPowerStaysAtLeastZero) {
  StartAt(200, 200);
  battle_->summon.power = 6;
  ASSERT_TRUE(Step({kSummon0Key, kSummon1Key, kSummon2Key}));
  EXPECT_EQ(ActorsOf(kSpeedBase).size(), 1u);
  EXPECT_EQ(ActorsOf(kPowerBase).size(), 1u);
  EXPECT_EQ(ActorsOf(kShootBase).size(), 1u);
  // The keys are handled in the order of their kinds within one step, so the last kind, 2, is the
  // one remembered.
  EXPECT_EQ(battle_->summon.summonKind, 2);
  EXPECT_FLOAT_EQ(battle_->summon.power, 0.0f);  // 8 less 5, then twice 5 more, held at 0
  EXPECT_EQ(battle_->summonsMade, 3);
}

TEST_F(SatanSummonStepTest, AKindWithoutAUnitStopsItsKeyAndTheLaterOnes) {
  StartAt(200, 200);
  battle_->summon.summonUnits[1] = nullptr;
  battle_->summon.power = 0;
  ASSERT_TRUE(Step({kSummon0Key, kSummon1Key, kSummon2Key}));
  EXPECT_EQ(ActorsOf(kSpeedBase).size(), 1u);
  // Kind 0 was summoned before the gap at kind 1 was met; kind 2 has a unit but its key is no
  // longer reached.
  EXPECT_TRUE(ActorsOf(kShootBase).empty());
  EXPECT_EQ(battle_->summonsMade, 1);
}

TEST_F(SatanSummonStepTest, AFormPastTheTablesEndSummonsNothing) {
  // The base of kind 0 is the table's last unit and full power asks for 4 forms after it.
  std::vector<hgtools::UnitSpec> units = DefaultUnits();
  units.push_back(Unit(99));
  std::vector<BalanceRow> rows = DefaultBalance();
  // Row 0 of DefaultBalance is SummonSpeed, so kind 0 now starts at unit 99. Forms are found by
  // position after the base in the table, and nothing follows the last unit.
  rows[0] = Flat("SummonSpeed", 99);
  UseData(rows, units);
  StartAt(200, 200);
  battle_->summon.power = 100;
  const int before = ActiveActors();
  SatanBattle_SummonOne(*battle_, 0);
  // A failed summon leaves no trace: no actor, no count and no circle.
  EXPECT_EQ(ActiveActors(), before);
  EXPECT_EQ(battle_->summonsMade, 0);
  EXPECT_EQ(battle_->circles[0].active, 0);
}

TEST_F(SatanSummonStepTest, ABlockedRingPlaceSummonsOnTheCommander) {
  // The first summon's place (222, 222) lies in tile (6, 6): water blocks the kind's units.
  UseMap(hgtools::TileMapWriter(16, 16).Set(CMapChip::kCollision, 6, 6, kWaterTerrain));
  StartAt(200, 200);
  battle_->summon.power = 0;
  SatanBattle_SummonOne(*battle_, 0);
  SatanBattle_SummonOne(*battle_, 0);
  const std::vector<ActionActor*> units = ActorsOf(kSpeedBase);
  ASSERT_EQ(units.size(), 2u);
  // The commander's own place (200, 200) is in tile (6, 6) too, so the fallback puts the unit
  // there although that tile is water.
  EXPECT_FLOAT_EQ(units[0]->positionNode->x, 200.0f);
  EXPECT_FLOAT_EQ(units[0]->positionNode->y, 200.0f);
  // The next one, a quarter turn on, stands free below the commander.
  EXPECT_NEAR(units[1]->positionNode->x, 200.0f, 1e-3);
  EXPECT_NEAR(units[1]->positionNode->y, 232.0f, 1e-3);
}

TEST_F(SatanSummonStepTest, TheFacingAngleWrapsAfterAFullTurn) {
  StartAt(200, 200);
  // Power 0 keeps all 17 units at the base form, so one list holds them all.
  battle_->summon.power = 0;
  for (int i = 0; i < 17; ++i) {
    SatanBattle_SummonOne(*battle_, 0);
    EXPECT_GE(battle_->summon.facingAngle, 0.0f);
    EXPECT_LT(battle_->summon.facingAngle, 6.2831855f);
  }
  const std::vector<ActionActor*> units = ActorsOf(kSpeedBase);
  ASSERT_EQ(units.size(), 17u);
  // Sixteen summons after the first, the angle has come round to the same place, so units 0 and 16
  // coincide.
  EXPECT_NEAR(units[16]->positionNode->x, units[0]->positionNode->x, 1e-3);
  EXPECT_NEAR(units[16]->positionNode->y, units[0]->positionNode->y, 1e-3);
}

TEST_F(SatanSummonStepTest, AnAssaultInTheSummonsFrameLocksTheInput) {
  StartAt(200, 200);
  ASSERT_TRUE(Step({kAssaultKey, kSummon0Key}));
  EXPECT_EQ(battle_->summon.assaultOrder, 1);
  // The 12 is the third value of the CMD_Assault row. The assault takes effect before the summon
  // keys are looked at, so the summon key pressed with it is ignored.
  EXPECT_EQ(battle_->summon.inputLock, 12);
  EXPECT_TRUE(ActorsOf(kSpeedBase).empty());
  EXPECT_EQ(battle_->summonsMade, 0);
  // The order lasts one frame; the lock counts down and holds the summon keys back.
  ASSERT_TRUE(Step({kSummon0Key}));
  EXPECT_EQ(battle_->summon.assaultOrder, 0);
  EXPECT_EQ(battle_->summon.inputLock, 11);
  EXPECT_TRUE(ActorsOf(kSpeedBase).empty());
  for (int i = 0; i < 11; ++i) ASSERT_TRUE(Step());
  EXPECT_EQ(battle_->summon.inputLock, 0);
  ASSERT_TRUE(Step({kSummon0Key}));
  // Power has been charging from 50 since the start, so the sum over the five forms accepts
  // whichever one comes.
  EXPECT_EQ(ActorsOf(kSpeedBase).size() + ActorsOf(kSpeedBase + 1).size() + ActorsOf(kSpeedBase + 2).size() +
                ActorsOf(kSpeedBase + 3).size() + ActorsOf(kSpeedBase + 4).size(),
            1u);
}

TEST_F(SatanSummonStepTest, TheCommanderMovesTwiceItsSpeedInTwoFramesPerInput) {
  ActionActor* commander = StartAt(200, 200);  // level 0: speed 3
  cMovableNode& node = *commander->positionNode;
  struct Case {
    std::initializer_list<int> keys;
    float dx, dy;
  };
  // A diagonal step is as long as a straight one: 6 pixels in all, about 4.24 on each axis.
  const float diagonal = 6.0f / std::sqrt(2.0f);
  const Case cases[] = {
      {{kRightKey}, 6, 0},
      {{kUpKey}, 0, -6},
      {{kDownKey, kLeftKey}, -diagonal, diagonal},
      {{kUpKey, kDownKey}, 0, 0},  // opposite keys cancel: no step
  };
  for (const Case& c : cases) {
    const float x = node.x;
    const float y = node.y;
    ASSERT_TRUE(Step(c.keys));
    // Two node updates complete the move, so the next case starts from rest; a step still under
    // way would make its keys count for nothing.
    node.Update();
    node.Update();
    EXPECT_FALSE(node.IsMoving());
    EXPECT_NEAR(node.x - x, c.dx, 1e-4);
    EXPECT_NEAR(node.y - y, c.dy, 1e-4);
  }
  // The cancelled keys of the last case left the facing alone, so it still points down and left.
  EXPECT_NEAR(commander->facingX, -std::sqrt(0.5f), 1e-4);
  EXPECT_NEAR(commander->facingY, std::sqrt(0.5f), 1e-4);
  // No new step while the last one is under way.
  ASSERT_TRUE(Step({kRightKey}));
  const float target = node.targetX;
  // The node was not updated since the step to the right, so that move is still open and the left
  // key cannot change its target.
  ASSERT_TRUE(Step({kLeftKey}));
  EXPECT_FLOAT_EQ(node.targetX, target);
}

TEST_F(SatanSummonStepTest, ATilesValueSetsItsBattleFlagAndValuesPastTheRangeAreRefused) {
  UseMap(hgtools::TileMapWriter(16, 16).Set(CMapChip::kModeLayer0, 6, 6, 5).Set(CMapChip::kModeLayer0, 7, 6, 150));
  ActionActor* commander = StartAt(200, 200);
  ASSERT_TRUE(Step());
  // The flag number is 100 plus the tile's value: 5 in tile (6, 6) sets flag 105.
  EXPECT_TRUE(global_->eventFlags->Test(105));
  // 240 / 32 lies in column 7, where the value 150 would mean flag 250.
  commander->positionNode->SetPos(240, 200);
  hgtools::LogCapture log;
  ASSERT_TRUE(Step());
  ASSERT_TRUE(Step());
  EXPECT_FALSE(global_->eventFlags->Test(250));
  // Two steps on the refused tile write one log line, not one for each frame.
  EXPECT_EQ(log.Count(), 1u);
}

TEST_F(SatanSummonStepTest, TheLostBattleAndTheLifeLossClock) {
  ActionActor* commander = StartAt(200, 200);
  for (int i = 0; i < 61; ++i) ASSERT_TRUE(Step());
  // With the period of 60 from the LostLife row, step 60 brings the clock back to 0 and step 61 to
  // 1.
  EXPECT_EQ(battle_->summon.lifeLossPhase, 1);  // counts 0..59
  commander->hp = 0;
  battle_->summon.assaultOrder = 1;
  EXPECT_FALSE(Step());
  // A step that reports the battle lost still takes back the assault order before it returns.
  EXPECT_EQ(battle_->summon.assaultOrder, 0);
  battle_->summon.commander = nullptr;
  EXPECT_FALSE(Step());
}

TEST_F(SatanSummonStepTest, PowerChargesUpToTheMaximum) {
  StartAt(200, 200);
  battle_->summon.power = 97;
  ASSERT_TRUE(Step());
  EXPECT_FLOAT_EQ(battle_->summon.power, 99.0f);
  ASSERT_TRUE(Step());
  // The charge is 2 a frame, and 99 + 2 is held at the maximum of 100.
  EXPECT_FLOAT_EQ(battle_->summon.power, 100.0f);
}

TEST(SatanSummonCommanderWaitTest, AReachedWaitEndsForGood) {
  struct Case {
    int32_t wait, counter, waitAfter, counterAfter;
  };
  const Case cases[] = {{5, 5, -1, 0}, {5, 7, -1, 0}, {10, 5, 10, 5}};
  for (const Case& c : cases) {
    UnitRecord unit;
    // subUnits begins at the word of kSuccessorUnitId, so the difference of the two word numbers
    // is the index of the wait. The assertion on the next line confirms that the index hits the
    // right field.
    unit.subUnits[evillordunit::kWaitFrames.word - evillordunit::kSuccessorUnitId.word] = c.wait;
    ASSERT_EQ(UnitInt(unit, evillordunit::kWaitFrames), c.wait);
    cMovableNode node;
    ActionActor commander;
    commander.unit = &unit;
    commander.positionNode = &node;
    // With no hit points the step would report a lost battle and return false.
    commander.hp = 1;
    commander.stepCounter = c.counter;
    CSatanBattle battle;
    battle.summon.commander = &commander;
    EXPECT_TRUE(SatanBattle_UpdateSummon(battle));
    // The -1 is written into the unit record itself, so the wait does not start again. It ends
    // when the counter is equal to the wait or past it (5 or 7 against 5); 5 against 10 leaves
    // both as they were.
    EXPECT_EQ(UnitInt(unit, evillordunit::kWaitFrames), c.waitAfter);
    EXPECT_EQ(commander.stepCounter, c.counterAfter);
  }
}

TEST_F(SatanSummonStepTest, CirclesTakeTheFirstFreeRecordAndFadeOut) {
  for (int i = 0; i < 9; ++i) battle_->AddSummonCircle(float(i), 1.0f);
  EXPECT_FLOAT_EQ(battle_->circles[0].x, 8.0f);  // all taken: the ninth replaces the first
  EXPECT_FLOAT_EQ(battle_->circles[7].x, 7.0f);
  // A circle lasts 16 steps: it is still active after 15 and its record is free after one more.
  for (int frame = 0; frame < 15; ++frame) SatanBattle_StepSummonCircles(*battle_);
  EXPECT_EQ(battle_->circles[3].active, 1);
  SatanBattle_StepSummonCircles(*battle_);
  for (const SummonCircle& c : battle_->circles) EXPECT_EQ(c.active, 0);
  battle_->AddSummonCircle(3.0f, 4.0f);
  EXPECT_EQ(battle_->circles[0].active, 1);
  // A reused record has to start its frame count again, or the new circle would be over at once.
  EXPECT_EQ(battle_->circles[0].frames, 0);
}

}  // namespace
}  // namespace satansummontest
