// Tests of the evil-lord battle's set-up and play: the map's units placed and counted, the countdown's end, the stand-still while a script runs, the clear, the time restore and the map tint.
#include <gtest/gtest.h>

#include "modes/evillord/battle/CSatanBattle.h"
#include "modes/evillord/battle/SatanTimeColor.h"
#include "runtime/tables/TableRecords.h"
#include "tests/modes/evillord/battle/SatanBattleFixture.h"
#include "tools/writers/ContainerWriter.h"
#include "tools/writers/TableWriter.h"

namespace {

using satanbattletest::kBossId;
using satanbattletest::kBuildId;
using satanbattletest::kCommanderId;
using satanbattletest::kEnemyId;
using satanbattletest::kFireBig4Id;
using satanbattletest::kMinisterId;

// Most tests here write the battle's counters, timer or state directly instead of playing up to
// them, then run frames to see what the battle makes of the values.
class SatanBattlePlayTest : public satanbattletest::SatanBattleFixture {
 protected:
  // A commander at tile (1, 1) and a soldier at tile (3, 1).
  CSatanBattle& StartWithSoldier() {
    // With this map the soldier lands in actor slot 1, which the script-stop test relies on and
    // checks. Exactly one enemy is placed, so a single defeat clears the stage.
    WriteMap(8, 5, {{1, 1, kCommanderId}, {3, 1, kEnemyId}});
    return Start();
  }
  // Hero balance rows 0 to 4; row 4's first value is the time restore's length.
  void RestoreLength(float frames) {
    // Call it before the battle reaches the restore.
    hgtools::TableWriter rows(sizeof(tagCscvBallance));
    for (int i = 0; i < 5; ++i) {
      tagCscvBallance row{};
      std::snprintf(row.name, sizeof row.name, "row%d", i);
      // The other rows hold 0, so a length read from the wrong row would not produce the steps the
      // test expects.
      row.value[0] = i == 4 ? frames : 0.0f;
      rows.AddRecord(row);
    }
    global_->doriBalance = new CCscvTable();
    global_->doriBalance->Storage().Assign(hgtools::ContainerWriter().Add("doriBallance", "", rows.Bytes()).Bytes());
    // A failed ASSERT leaves only this helper; the calling test goes on.
    ASSERT_TRUE(global_->doriBalance->LoadChecked("doriBallance.dat", sizeof(tagCscvBallance), "tagCscvBallance"));
  }
  const char* RequestText(int layer) { return Layer(layer).requestText; }
};

// Placement is checked in two parts: the counts for three honour settings, then the position, team
// and bounds of the actors in the battle left at the end.
TEST_F(SatanBattlePlayTest, TheMapsUnitsArePlacedAndTheEnemiesCounted) {
  WriteMap(8, 5,
           {{1, 1, kCommanderId},
            {2, 1, kEnemyId},
            {3, 1, kMinisterId},
            {4, 1, kBossId},
            {1, 2, kFireBig4Id},
            {2, 2, kBuildId},
            {3, 2, 99}});  // no such unit: nothing
  struct Case {
    int32_t honours;
    // The commander is included: 5 is the commander, soldier, minister, general and tower. With
    // bit 0 set the fire Big-4 makes it 6 while enemiesPlaced stays 3, so he is an actor but not a
    // counted enemy. The 0x100 case shows that another bit does not bring him.
    int actors;
  };
  // The fire Big-4 comes only with honour bit 0.
  for (const Case c : {Case{0, 5}, Case{1, 6}, Case{0x100, 5}}) {
    SCOPED_TRACE(c.honours);
    // Units are placed during Start, so the honours must be set before it.
    root_->progress->honourBits = c.honours;
    CSatanBattle& battle = Start();
    EXPECT_EQ(ActiveActors(), c.actors);
    EXPECT_EQ(battle.enemiesPlaced, 3);
    EXPECT_EQ(battle.ministersPlaced, 1);
    EXPECT_EQ(battle.bossesPlaced, 1);
    EXPECT_EQ(battle.state, 1);
  }
  // Each Start destroyed the battle before it, so this is the battle of the last case, honours
  // 0x100, with five actors.
  CSatanBattle& battle = *battle_;
  ASSERT_NE(battle.summon.commander, nullptr);
  EXPECT_EQ(battle.summon.commander->unit->id, kCommanderId);
  EXPECT_FLOAT_EQ(battle.summon.commander->positionNode->x, 48.0f);  // the tile's centre
  EXPECT_FLOAT_EQ(battle.summon.commander->positionNode->y, 48.0f);
  EXPECT_EQ(battle.summon.commander->team, 1);
  for (int i = 0; i < CToviActionEngine::kMaxActors; ++i) {
    const ActionActor& actor = battle.engine->Actor(i);
    if (actor.active == 0 || actor.unit->id == kCommanderId) continue;
    SCOPED_TRACE(actor.unit->id);
    EXPECT_EQ(actor.team, 4);
    EXPECT_EQ(actor.aiState, 1);
    // Half the 32-pixel cell and the spawn offset past the tile's corner.
    const int tileX = actor.unit->id == kBuildId ? 2 : actor.unit->id == kFireBig4Id ? 1 : actor.unit->id - 8;
    // The ids 10, 11 and 12 stand on columns 2, 3 and 4, hence the id less 8. For the soldier, x
    // is 64 + 16 + 4 = 84 and y is 32 + 16 - 2 = 46.
    EXPECT_FLOAT_EQ(actor.positionNode->x, 32.0f * tileX + 20.0f);
    EXPECT_FLOAT_EQ(actor.positionNode->y, 32.0f * (actor.unit->id >= kFireBig4Id ? 2 : 1) + 14.0f);
    // A building is not kept inside the map.
    EXPECT_EQ(actor.positionNode->boundsOn, actor.unit->id != kBuildId);
  }
}

TEST_F(SatanBattlePlayTest, OnlyTheUnitsTheEngineMadeAreCounted) {
  hgtools::TileMapWriter map(24, 24);
  map.Fill(CMapChip::kPlacement, kEnemyId);  // 576 soldiers for 512 actors
  folder_.Write("res/mapdata/maouMap/test.map", map.Bytes());
  CSatanBattle& battle = Start();
  // The map holds no commander, so the active actors are all soldiers and the two counts can be
  // compared directly. At least 64 of the 576 tiles get no actor and must not be counted, or the
  // stage would wait for enemies that do not exist.
  EXPECT_EQ(battle.enemiesPlaced, ActiveActors());
  EXPECT_LE(battle.enemiesPlaced, CToviActionEngine::kMaxActors);
}

// The loss takes two frames. The first runs the countdown out and empties the commander's hp
// without asking for a scene; the second acts on the defeat and requests scene 53 on layer 2 and
// scene 1 on layers 3 and 4.
TEST_F(SatanBattlePlayTest, TheCountdownAtZeroLosesTheStageOnTheNextPlayedFrame) {
  CSatanBattle& battle = StartWithSoldier();
  battle.timer->SetRemain(20);
  Frame();
  EXPECT_EQ(battle.summon.commander->hp, 0);
  EXPECT_NE(Layer(2).requestedSceneId, 53);
  Frame();
  EXPECT_EQ(Layer(2).requestedSceneId, 53);
  EXPECT_EQ(Layer(2).requestInt, 1);
  EXPECT_STREQ(RequestText(2), "SatanGameOver_Control");
  EXPECT_EQ(Layer(3).requestedSceneId, 1);
  EXPECT_EQ(Layer(4).requestedSceneId, 1);
}

TEST_F(SatanBattlePlayTest, AScriptOrWindowStopsTheCountdownAndTheUnits) {
  CSatanBattle& battle = StartWithSoldier();
  Frame();
  ActionActor* soldier = &battle.engine->Actor(1);
  ASSERT_EQ(soldier->unit->id, kEnemyId);
  // The soldier is given a speed so that standing still proves the units were not updated.
  soldier->positionNode->SetSpeed(1.0f, 0.0f);
  const int remain = battle.timer->GetRemain();
  const float x = soldier->positionNode->x;
  battle.events.windowOpen = 1;
  Frames(10);
  EXPECT_EQ(battle.timer->GetRemain(), remain);
  EXPECT_FLOAT_EQ(soldier->positionNode->x, x);
  battle.events.windowOpen = 0;
  Frames(3);
  // Three frames at 60 a second are exactly 50 ms; one frame would not be a whole number of
  // milliseconds. The ten frames under the window took nothing.
  EXPECT_EQ(battle.timer->GetRemain(), remain - 50);
  EXPECT_GT(soldier->positionNode->x, x);
}

TEST_F(SatanBattlePlayTest, DefeatingEveryEnemyClearsTheStageAndAsksForTheResult) {
  CSatanBattle& battle = StartWithSoldier();
  Frames(30);
  EXPECT_FALSE(battle.CheckClear());
  // One enemy was placed, so setting one defeat meets the clear condition without a fight. The
  // other two values are there only to be found again in the result.
  battle.enemiesDefeated = 1;
  battle.summonsMade = 4;
  battle.summon.collectedPoints = 120;
  Frame();
  EXPECT_EQ(battle.won, 1);
  EXPECT_EQ(battle.timer->running, 0);
  const SatanBattleResult& result = root_->battleResult;
  EXPECT_EQ(result.valid, 1);
  EXPECT_EQ(result.defeated, 1);
  EXPECT_EQ(result.summoned, 4);
  EXPECT_EQ(result.experienceGained, 120);
  // The clearing frame counts as well: 30 + 1 frames give 31 * 1000 / 60 = 516 in whole
  // milliseconds, with 1 allowed for rounding.
  EXPECT_NEAR(result.clearTimeMs, 31 * 1000 / 60, 1);
  EXPECT_NE(Layer(2).requestedSceneId, 52);
  Frame();  // no clear script runs: the result follows
  EXPECT_EQ(Layer(2).requestedSceneId, 52);
  EXPECT_EQ(Layer(2).requestInt, 1);
  EXPECT_STREQ(RequestText(2), "SatanResult_Control");
}

TEST_F(SatanBattlePlayTest, ClearCountsNeedSomethingPlaced) {
  // Each pair is the number placed, then the number defeated. A group is beaten when something was
  // placed and all of it is defeated, and one beaten group is enough: in the last case two enemies
  // and the minister remain, yet the general's 1 of 1 clears the stage.
  struct Case {
    int32_t enemies[2];
    int32_t ministers[2];
    int32_t bosses[2];
    bool clear;
  };
  const Case cases[] = {
      {{0, 0}, {0, 0}, {0, 0}, false},  // nothing placed: never cleared
      {{3, 2}, {0, 0}, {0, 0}, false},
      {{3, 3}, {0, 0}, {0, 0}, true},
      {{3, 1}, {1, 1}, {0, 0}, true},  // the minister alone
      {{3, 1}, {1, 0}, {1, 1}, true},  // the general alone
  };
  CSatanBattle& battle = StartWithSoldier();
  for (const Case& c : cases) {
    // One battle serves all the cases, so all six counters are written each time and nothing
    // carries over.
    battle.enemiesPlaced = c.enemies[0];
    battle.enemiesDefeated = c.enemies[1];
    battle.ministersPlaced = c.ministers[0];
    battle.ministersDefeated = c.ministers[1];
    battle.bossesPlaced = c.bosses[0];
    battle.bossesDefeated = c.bosses[1];
    EXPECT_EQ(battle.CheckClear(), c.clear) << c.enemies[0] << "/" << c.enemies[1];
  }
}

TEST_F(SatanBattlePlayTest, TheTimeRestoreRefillsTheCountdownAndRewindsTheRealTimeList) {
  RestoreLength(5.0f);
  stage_.rttFile[0] = 'S';
  // Must be set before the start, which loads the named table into root_->rtt.
  std::snprintf(stage_.rttFile, sizeof stage_.rttFile, "%s", "StageRtt.dat");
  CSatanBattle& battle = StartWithSoldier();
  ASSERT_EQ(root_->rtt->table.RowCount(), 2);
  // A new table's cursor could already be at 0, so it is moved to the end to make the rewind
  // visible.
  root_->rtt->table.SeekEnd();
  battle.timer->SetRemain(10000);
  // State 19 begins the restore. Its first frame already adds a step and leaves the battle in
  // state 20.
  battle.state = 19;
  for (int frame = 1; frame < 5; ++frame) {
    Frame();
    EXPECT_EQ(battle.state, 20);
    // The missing time is spread evenly over the length: (30000 - 10000) / 5 = 4000 a frame, so
    // 14000, 18000, 22000 and 26000. The fifth frame reaches 30000 and returns to state 1.
    EXPECT_EQ(battle.timer->GetRemain(), 10000 + frame * 4000);
  }
  Frame();
  EXPECT_EQ(battle.state, 1);
  EXPECT_EQ(battle.timer->GetRemain(), 30000);
  EXPECT_EQ(root_->rtt->table.Cursor(), 0);
}

TEST_F(SatanBattlePlayTest, AMissingRestoreLengthRefillsInOneFrame) {
  CSatanBattle& battle = StartWithSoldier();  // no hero balance table
  // With no length to divide by, the whole 23000 is added in one frame and state 20 is never left
  // showing.
  battle.timer->SetRemain(7000);
  battle.state = 19;
  Frame();
  EXPECT_EQ(battle.state, 1);
  EXPECT_EQ(battle.timer->GetRemain(), 30000);
}

TEST_F(SatanBattlePlayTest, TheDeadlyTileStatesEndInTheGameOver) {
  CSatanBattle& battle = StartWithSoldier();
  // This is the state that the "Dead" tile command sets. Two frames lead to state 9 and the third
  // asks for the game over.
  battle.state = 7;
  Frames(2);
  EXPECT_EQ(battle.state, 9);
  EXPECT_NE(Layer(2).requestedSceneId, 53);
  Frame();
  EXPECT_EQ(Layer(2).requestedSceneId, 53);
  EXPECT_STREQ(RequestText(2), "SatanGameOver_Control");
}

// The colour depends only on the remaining milliseconds, so no battle is needed.
TEST(SatanTimeColorTest, TheMapWarmsFromPurpleToWhiteOverFifteenSeconds) {
  struct Case {
    int32_t remain;
    uint32_t colour;
  };
  // Colours are alpha, red, green, blue from the top byte. Red goes from 128 at 30000 to 255 at
  // 25000; halfway, at 27500, it is 191 (0xBF), with the half cut off. Values just past either end
  // of the range check that the tint stops there.
  const Case cases[] = {
      {30000, 0xFF806480u},  // (128, 100, 128)
      {27500, 0xFFBF6464u},  {25000, 0xFFFF7F64u},  // (255, 127, 100)
      {20000, 0xFFFFBF7Fu},  {15000, 0xFFFFFFFFu}, {14990, 0xFFFFFFFFu},
      {0, 0xFFFFFFFFu},      {-40, 0xFFFFFFFFu},   {30010, 0xFFFFFFFFu},  // beyond the limit: untinted
  };
  for (const Case& c : cases) EXPECT_EQ(GetTimeLimitColor(c.remain), c.colour) << c.remain;
}

}  // namespace
