// Tests of the evil-lord trigger rows: effects paced by the actor, flags, counted and targeted spawns, label reservations, and the map's trigger tiles.
#include <gtest/gtest.h>

#include "modes/evillord/events/SatanTrigger.h"
#include "runtime/draw/CDrawTex.h"
#include "tests/modes/evillord/events/SatanEventsFixture.h"
#include "world/effect/EffectPool.h"

namespace {

using hgtools::EventListWriter;
using hgtools::UnitSpec;

// Kind indexes of the unit table's keywords.
constexpr int32_t kPowerKind = 2;      // a monster of the player's side
constexpr int32_t kEnemyKind = 5;      // E_POWER
constexpr int32_t kBossKind = 8;       // B_POWER
constexpr int32_t kMinisterKind = 12;  // MINISTER

// The effect slots belong to no test object, so they are emptied before and after a test. A slot
// left active would shift the counts and make EffectSlotAt(0) show an older effect. Units and maps
// are set up just in the tests that spawn something.
class SatanBattleEventsTriggerTest : public satanevents::SatanEventsTest {
 protected:
  SatanBattleEventsTriggerTest() { EffectClearAll(); }
  ~SatanBattleEventsTriggerTest() override { EffectClearAll(); }

  // Leaving out the actor stands for a caller without a trigger counter. The position is the
  // origin that untargeted spawn rows add their offsets to.
  void Fire(int32_t id, ActionActor* actor = nullptr, float x = 0.0f, float y = 0.0f) {
    SatanTrigger_Exec(root_.get(), battle_.get(), id, actor, x, y);
  }
  int ActiveEffects() const {
    int n = 0;
    for (int i = 0; i < kEffectSlotCount; ++i) n += EffectSlotAt(i).active != 0 ? 1 : 0;
    return n;
  }
  void UseUnits() {
    // Two units are there for their limits: the boss has no HP of its own, and unit 300 exists in
    // the table although its id is too high to spawn.
    UseMap(hgtools::TileMapWriter(10, 10), {UnitSpec{.id = 1, .name = "enemy", .kind = kEnemyKind},
                                            UnitSpec{.id = 2, .name = "boss", .kind = kBossKind, .maxHp = 0},
                                            UnitSpec{.id = 3, .name = "minister", .kind = kMinisterKind},
                                            UnitSpec{.id = 4, .name = "ally", .kind = kPowerKind},
                                            UnitSpec{.id = 300, .name = "big", .kind = kEnemyKind}});
  }
  int ActiveActors() const {
    int n = 0;
    for (int i = 0; i < CToviActionEngine::kMaxActors; ++i) n += battle_->engine->Actor(i).active != 0 ? 1 : 0;
    return n;
  }
};

// In a type 2 row the first value is the flag to set, the second the flag to clear, and -1 stands
// for no flag. Rows of one id run in table order: the first sets flag 10 and the third clears it
// again, so the reverse order would leave it set.
TEST_F(SatanBattleEventsTriggerTest, EveryRowOfTheIdRunsAndOtherIdsAndTypesDoNothing) {
  EventListWriter triggers;
  triggers.Add(3, 2, {10.0f, -1.0f});
  triggers.Add(4, 2, {11.0f, -1.0f});
  triggers.Add(3, 2, {12.0f, 10.0f});
  triggers.Add(3, 5, {13.0f, -1.0f});  // a type the evil lord does not know
  LoadTriggers(triggers);
  Fire(3);
  EXPECT_FALSE(Flag(10)) << "set by the first row, cleared by the third";
  EXPECT_TRUE(Flag(12));
  EXPECT_FALSE(Flag(11));
  EXPECT_FALSE(Flag(13));
}

// An actor paces a flag row through its triggerCounter. At 0 the row leaves both flags as they
// are; at 5 it sets 20, clears 21 and puts the counter to 1.
TEST_F(SatanBattleEventsTriggerTest, FlagRowsWaitForAnActorsCounterAndRefuseFlagsOutsideTheSet) {
  EventListWriter triggers;
  triggers.Add(1, 2, {20.0f, 21.0f});
  triggers.Add(2, 2, {5000.0f, -1.0f});
  LoadTriggers(triggers);
  // Flag 21 is set beforehand, since clearing a flag that is already clear would show nothing.
  global_->eventFlags->Set(21, 1);
  ActionActor actor;
  Fire(1, &actor);
  EXPECT_FALSE(Flag(20)) << "an actor whose counter is 0";
  EXPECT_TRUE(Flag(21));
  actor.triggerCounter = 5;
  Fire(1, &actor);
  EXPECT_TRUE(Flag(20));
  EXPECT_FALSE(Flag(21));
  EXPECT_EQ(actor.triggerCounter, 1);
  // The set is copied so that a change to another flag would show as well. Without an actor no
  // counter holds the row back, so it is the number 5000 that stops it.
  const FlagSet before = *global_->eventFlags;
  Fire(2);
  EXPECT_TRUE(global_->eventFlags->Equals(before)) << "a flag outside the set is refused";
}

// The values are x, y, the effect type and the pace. With a pace of 2 the actor's counter goes 0,
// 1, 2 on the first two calls; the third call fires the effect and returns it to 0.
TEST_F(SatanBattleEventsTriggerTest, EffectRowsFireEveryFewCallsOfAnActorAndAtOnceWithoutOne) {
  EventListWriter triggers;
  triggers.Add(1, 1, {5.0f, 6.0f, 12.0f, 2.0f});
  LoadTriggers(triggers);
  Fire(1);
  ASSERT_EQ(ActiveEffects(), 1);
  const EffectSlot& first = EffectSlotAt(0);
  EXPECT_EQ(first.type, 12);
  EXPECT_FLOAT_EQ(first.x, 5.0f);
  EXPECT_FLOAT_EQ(first.y, 6.0f);
  EXPECT_EQ(first.group, 4);

  ActionActor actor;
  Fire(1, &actor);
  Fire(1, &actor);
  EXPECT_EQ(ActiveEffects(), 1) << "the counter counts up to value 3 first";
  EXPECT_EQ(actor.triggerCounter, 2);
  Fire(1, &actor);
  EXPECT_EQ(ActiveEffects(), 2);
  EXPECT_EQ(actor.triggerCounter, 0);
}

// The values are the x and y offsets, the unit id and the number of units, where 0 still places
// one. CHIP counts the offsets in tiles of 32 pixels and VEC in pixels: from (100, 100), an offset
// of (1, 2) leads to (132, 164) in tiles, while x becomes 101 in pixels.
TEST_F(SatanBattleEventsTriggerTest, SpawnRowsPlaceCountedUnseenUnitsInTilesOrPixels) {
  UseUnits();
  EventListWriter triggers;
  triggers.Add(1, 10, {1.0f, 2.0f, 1.0f, 3.0f}, "CHIP");
  triggers.Add(2, 10, {1.0f, 2.0f, 2.0f, 0.0f}, "VEC");
  triggers.Add(3, 10, {0.0f, 0.0f, 3.0f, 0.0f});
  triggers.Add(4, 10, {0.0f, 0.0f, 4.0f, 0.0f});
  triggers.Add(5, 10, {0.0f, 0.0f, 300.0f, 0.0f});
  // Unit 77 is missing from the table, while 300 is in it, so the two rows are refused for
  // different reasons.
  triggers.Add(6, 10, {0.0f, 0.0f, 77.0f, 0.0f});
  LoadTriggers(triggers);

  Fire(1, nullptr, 100.0f, 100.0f);
  EXPECT_EQ(battle_->enemiesPlaced, 3);
  ASSERT_EQ(ActiveActors(), 3);
  const ActionActor& enemy = battle_->engine->Actor(0);
  EXPECT_FLOAT_EQ(enemy.positionNode->x, 132.0f);
  EXPECT_FLOAT_EQ(enemy.positionNode->y, 164.0f);
  EXPECT_EQ(enemy.aiState, 1);
  EXPECT_EQ(enemy.team, 4);
  // The top byte of the colour is the alpha, here 0 over full white.
  EXPECT_EQ(enemy.drawable->packet.colour[0], 0x00FFFFFFu) << "unseen until it fades in";
  EXPECT_FALSE(enemy.positionNode->boundsOn) << "a scripted enemy may stand beyond the map";

  Fire(2, nullptr, 100.0f, 100.0f);
  // The three enemies hold actors 0 to 2, so the boss takes the next one.
  const ActionActor& boss = battle_->engine->Actor(3);
  EXPECT_FLOAT_EQ(boss.positionNode->x, 101.0f);
  EXPECT_EQ(boss.hp, 1) << "a unit without HP gets 1";
  EXPECT_EQ(battle_->bossesPlaced, 1);
  Fire(3);
  EXPECT_EQ(battle_->ministersPlaced, 1);
  // Bosses and ministers also count as enemies: 3 enemies, 1 boss and 1 minister make 5.
  EXPECT_EQ(battle_->enemiesPlaced, 5);
  Fire(4);
  EXPECT_EQ(battle_->enemiesPlaced, 5) << "a monster of the player's side is no enemy";
  const int before = ActiveActors();
  Fire(5);
  Fire(6);
  EXPECT_EQ(ActiveActors(), before) << "ids of 255 and above, and missing units, spawn nothing";
}

// The second text names the target unit, here the ministers at x 50 and 150. The offset is in
// pixels from the target, which gives 60 and 160. The count of 5 is not used: one enemy per
// minister makes 4 actors in all.
TEST_F(SatanBattleEventsTriggerTest, ATargetedSpawnStandsBesideEveryActorOfTheTargetUnit) {
  UseUnits();
  battle_->SpawnCounted(3, 50.0f, 60.0f);
  battle_->SpawnCounted(3, 150.0f, 60.0f);
  EventListWriter triggers;
  triggers.Add(1, 10, {10.0f, 0.0f, 1.0f, 5.0f}, "Target", "3");
  LoadTriggers(triggers);
  Fire(1);
  ASSERT_EQ(ActiveActors(), 4);
  EXPECT_FLOAT_EQ(battle_->engine->Actor(2).positionNode->x, 60.0f);
  EXPECT_FLOAT_EQ(battle_->engine->Actor(3).positionNode->x, 160.0f);
  // These 2 are the ministers, which SpawnCounted placed before the row ran.
  EXPECT_EQ(battle_->enemiesPlaced, 2) << "targeted spawns are not counted";
}

// Two cases lead to no actor: an engine that is there but released, and no engine at all. Both
// must return null and leave the count alone, since a counted enemy that does not exist could not
// be defeated.
TEST_F(SatanBattleEventsTriggerTest, AUnitThatFindsNoActorIsNotCounted) {
  UseUnits();
  battle_->engine->Release();
  EXPECT_EQ(battle_->SpawnCounted(1, 10.0f, 10.0f), nullptr);
  EXPECT_EQ(battle_->enemiesPlaced, 0);
  battle_->engine.reset();
  EXPECT_EQ(battle_->SpawnCounted(1, 10.0f, 10.0f), nullptr);
  EXPECT_EQ(battle_->enemiesPlaced, 0);
}

// Ids count from 1 and slots from 0, so row 5 takes slot 4 and waits for flag 100 + 5 = 105. The
// sum over the slots shows that ids 0 and 40 took no other slot.
TEST_F(SatanBattleEventsTriggerTest, ReserveRowsWaitForTheBattleFlagOfTheirIdAndOutOfRangeIdsAreRefused) {
  EventListWriter triggers;
  triggers.Add(5, 16, {}, "Ambush");
  triggers.Add(0, 16, {}, "Never");
  triggers.Add(40, 16, {}, "Never");
  LoadTriggers(triggers);
  Fire(5);
  Fire(0);
  Fire(40);
  const CEventReserver::Reservation& slot = battle_->reserver->At(4);
  EXPECT_EQ(slot.used, 1);
  EXPECT_EQ(slot.flag, 105);
  EXPECT_STREQ(slot.label, "Ambush");
  int used = 0;
  for (int i = 0; i < CEventReserver::kReservations; ++i) used += battle_->reserver->At(i).used;
  EXPECT_EQ(used, 1);
}

TEST_F(SatanBattleEventsTriggerTest, MapTriggersFireForEveryTriggerTileAtItsCentre) {
  UseUnits();
  EventListWriter triggers;
  triggers.Add(9, 10, {0.0f, 0.0f, 1.0f, 0.0f}, "VEC");
  LoadTriggers(triggers);
  // This map replaces the one from UseUnits, while the trigger table stays because it belongs to
  // the root. Tile (1, 2) has its centre at 1 * 32 + 16 = 48 and 2 * 32 + 16 = 80. The actor order
  // shows a scan column by column: going row by row, tile (3, 0) would come first.
  UseMap(hgtools::TileMapWriter(4, 4).Set(0, 1, 2, 9).Set(0, 3, 0, 9), {UnitSpec{.id = 1, .kind = kEnemyKind}});
  battle_->RunMapTriggers();
  ASSERT_EQ(ActiveActors(), 2);
  EXPECT_FLOAT_EQ(battle_->engine->Actor(0).positionNode->x, 48.0f);
  EXPECT_FLOAT_EQ(battle_->engine->Actor(0).positionNode->y, 80.0f);
  EXPECT_FLOAT_EQ(battle_->engine->Actor(1).positionNode->x, 112.0f);
  EXPECT_FLOAT_EQ(battle_->engine->Actor(1).positionNode->y, 16.0f);
}

}  // namespace
