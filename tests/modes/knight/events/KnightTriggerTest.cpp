// Tests of the knight's triggers and area labels: effects, flags, spawns (counted, beside a unit, in tiles or pixels), label reservations and the area rule.
#include <gtest/gtest.h>

#include <cstring>
#include <span>
#include <string>

#include "modes/knight/units/KnightActorCallbacks.h"
#include "tests/modes/knight/events/KnightEventsFixture.h"
#include "tools/writers/LogCapture.h"
#include "world/effect/EffectPool.h"

namespace {

using hgtools::UnrealTimeTableWriter;
using knightevents::FlagScriptRow;
using knightevents::TriggerRow;

// A test puts rows into the root's event list with LoadTriggers and fires an id through
// KnightTrigger_Exec, passing the unit that fired it, or null, and a base position. The effect is
// then read where it lands: in the flags, the effect pool, the engine's actors or the reserver.
// Rows that spawn need UseBeasts beforehand, since the battle has no engine until then. Label rows
// take a longer path: they are reserved first, a poll starts them once their flag is set, and the
// label pass then runs them.
class KnightTriggerTest : public knightevents::KnightEventsTest {
 protected:
  // The effect pool is not part of the battle and would outlive it, so effects are cleared to keep
  // them out of the next test's counts.
  ~KnightTriggerTest() override { EffectClearAll(); }

  // The knight's units: a beast the rows spawn, and a post they spawn beside.
  void UseBeasts() {
    // The beast has 0 HP on purpose: the spawn test checks that it is raised to 1.
    UseUnits({{.id = 20, .name = "beast", .kind = 3, .maxHp = 0}, {.id = 30, .name = "post", .kind = 13, .maxHp = 5}});
  }
  // Returns the actors in slot order, leaving out unused slots and those without a unit. The
  // pointers lead into the engine and hold only as long as it does.
  std::vector<ActionActor*> ActorsOf(int32_t unitId) {
    std::vector<ActionActor*> found;
    for (int i = 0; i < CToviActionEngine::kMaxActors; ++i) {
      ActionActor& actor = battle_->engine->Actor(i);
      if (actor.active != 0 && actor.unit != nullptr && actor.unit->id == unitId) found.push_back(&actor);
    }
    return found;
  }
  static int EffectsOf(int type, int group) {
    int count = 0;
    for (int i = 0; i < kEffectSlotCount; ++i) {
      const EffectSlot& slot = EffectSlotAt(i);
      if (slot.active != 0 && slot.type == type && slot.group == group) ++count;
    }
    return count;
  }
};

TEST_F(KnightTriggerTest, EveryRowOfTheIdRunsAndFlagRowsSetAndClear) {
  // Flag 12 starts set, since clearing a flag that is already clear would prove nothing.
  global_->eventFlags->Set(12, 1);
  LoadTriggers({TriggerRow(4, KNIGHT_EVENTLIST::kFlag, {11.0f, 12.0f, 0.0f, 0.0f}),
                TriggerRow(5, KNIGHT_EVENTLIST::kFlag, {13.0f, -1.0f, 0.0f, 0.0f}),
                TriggerRow(4, KNIGHT_EVENTLIST::kFlag, {14.0f, -1.0f, 0.0f, 0.0f}),
                TriggerRow(4, 99, {15.0f, -1.0f, 0.0f, 0.0f})});
  KnightTrigger_Exec(root_.get(), battle_.get(), 4, nullptr, 0.0f, 0.0f);
  EXPECT_TRUE(Flag(11));
  EXPECT_FALSE(Flag(12));
  EXPECT_TRUE(Flag(14)) << "a second row of the id";
  EXPECT_FALSE(Flag(13)) << "another id";
  EXPECT_FALSE(Flag(15)) << "an unknown type does nothing";
}

TEST_F(KnightTriggerTest, AFlagRowFiredByAUnitWaitsForItsCounter) {
  LoadTriggers({TriggerRow(4, KNIGHT_EVENTLIST::kFlag, {11.0f, -1.0f, 0.0f, 0.0f})});
  ActionActor unit;
  // A new actor's counter is 0, which blocks the row although the id matches. With no unit, as in
  // the test above, there is no counter to wait for.
  KnightTrigger_Exec(root_.get(), battle_.get(), 4, &unit, 0.0f, 0.0f);
  EXPECT_FALSE(Flag(11)) << "a counter of 0 changes nothing";
  // A counter of 3 lets the row through and is left at 1.
  unit.triggerCounter = 3;
  KnightTrigger_Exec(root_.get(), battle_.get(), 4, &unit, 0.0f, 0.0f);
  EXPECT_TRUE(Flag(11));
  EXPECT_EQ(unit.triggerCounter, 1);
}

TEST_F(KnightTriggerTest, TriggerEffectsShowInTheBattlesDrawGroup) {
  // The third value is the effect's type. The group is not in the row: the trigger itself must
  // choose 6.
  LoadTriggers({TriggerRow(6, KNIGHT_EVENTLIST::kEffect, {10.0f, 20.0f, 7.0f, 0.0f})});
  KnightTrigger_Exec(root_.get(), battle_.get(), 6, nullptr, 0.0f, 0.0f);
  EXPECT_EQ(EffectsOf(7, 6), 1) << "the knight battle draws groups 6 and 0 only";
}

TEST_F(KnightTriggerTest, ATableOfAnotherRowSizeRunsNothing) {
  hgtools::LogCapture log;
  hgtools::TableWriter writer(216);
  KNIGHT_EVENTLIST row = TriggerRow(4, KNIGHT_EVENTLIST::kFlag, {11.0f, -1.0f, 0.0f, 0.0f});
  std::vector<uint8_t> wide(216, 0);
  // The wide record begins with a proper row for id 4. If the size were not checked, this row
  // would be read and flag 11 set.
  std::memcpy(wide.data(), &row, sizeof row);
  writer.Add(std::span<const uint8_t>(wide));
  CCscvTable& table = root_->tables[CKnightZemra::kEventListTable];
  eventtest::Provide(table, writer.Bytes());
  // The plain load accepts this table, so it is the trigger code that has to compare the row size.
  table.Load("events.dat");
  KnightTrigger_Exec(root_.get(), battle_.get(), 4, nullptr, 0.0f, 0.0f);
  EXPECT_FALSE(Flag(11));
  // Nothing is expected afterwards; the call has to return from the same unsuitable table.
  KnightEvent_ReserveAreaLabels(root_.get(), battle_.get());
}

TEST_F(KnightTriggerTest, SpawnRowsPlaceTheirCountInTilesOrPixels) {
  UseBeasts();
  // The values are the x and y offsets, the unit id and the count. With "CHIP" the offsets are
  // tiles, 100 + 2 * 32 = 164 and 50 + 3 * 32 = 146. With "VEC" they are pixels, 102 and 53.
  LoadTriggers({TriggerRow(1, KNIGHT_EVENTLIST::kSpawn, {2.0f, 3.0f, 20.0f, 3.0f}, "CHIP"),
                TriggerRow(2, KNIGHT_EVENTLIST::kSpawn, {2.0f, 3.0f, 20.0f, 0.0f}, "VEC")});
  KnightTrigger_Exec(root_.get(), battle_.get(), 1, nullptr, 100.0f, 50.0f);
  std::vector<ActionActor*> beasts = ActorsOf(20);
  ASSERT_EQ(beasts.size(), 3u);
  EXPECT_FLOAT_EQ(beasts[0]->positionNode->x, 164.0f) << "tiles of 32 pixels";
  EXPECT_FLOAT_EQ(beasts[0]->positionNode->y, 146.0f);
  EXPECT_EQ(beasts[0]->aiState, 1);
  EXPECT_EQ(beasts[0]->unit->maxHp, 1) << "a unit without HP gets one";
  KnightTrigger_Exec(root_.get(), battle_.get(), 2, nullptr, 100.0f, 50.0f);
  // The three beasts from before are still there, so the new one is the fourth.
  beasts = ActorsOf(20);
  ASSERT_EQ(beasts.size(), 4u) << "no count: one";
  EXPECT_FLOAT_EQ(beasts[3]->positionNode->x, 102.0f);
  EXPECT_FLOAT_EQ(beasts[3]->positionNode->y, 53.0f);
}

TEST_F(KnightTriggerTest, TargetRowsSpawnBesideEveryUnitOfTheIdAndOnlyThose) {
  UseBeasts();
  for (float x : {64.0f, 200.0f}) {
    ASSERT_NE(KnightBattle_SpawnUnit(battle_.get(), 30, x, 80.0f, 6.0f, 0), nullptr);
  }
  // Text 2 names the unit to spawn beside. For the second post the offsets give 200 + 4 = 204 and
  // 80 - 8 = 72; the base position passed to the trigger is not used.
  LoadTriggers({TriggerRow(1, KNIGHT_EVENTLIST::kSpawn, {4.0f, -8.0f, 20.0f, 5.0f}, "Target", "30"),
                TriggerRow(3, KNIGHT_EVENTLIST::kSpawn, {0.0f, 0.0f, 30.0f, 0.0f}, "Target", "30")});
  KnightTrigger_Exec(root_.get(), battle_.get(), 1, nullptr, 0.0f, 0.0f);
  const std::vector<ActionActor*> beasts = ActorsOf(20);
  ASSERT_EQ(beasts.size(), 2u) << "one beside each post, the count unused";
  EXPECT_FLOAT_EQ(beasts[1]->positionNode->x, 204.0f);
  EXPECT_FLOAT_EQ(beasts[1]->positionNode->y, 72.0f);
  EXPECT_FLOAT_EQ(beasts[1]->lift, 6.0f) << "at the post's spawn height";
  EXPECT_EQ(beasts[1]->flashFrames, 4);
  // Two posts become four. If a post spawned by this row were also taken as a target, the row
  // would go on feeding itself.
  KnightTrigger_Exec(root_.get(), battle_.get(), 3, nullptr, 0.0f, 0.0f);
  EXPECT_EQ(ActorsOf(30).size(), 4u) << "posts beside posts: only the ones there before count";
}

TEST_F(KnightTriggerTest, UnitIdsFrom255OnOrWithoutARecordSpawnNothing) {
  UseBeasts();
  // 255 is the first id refused, 1e9 lies far beyond it, and 99 is within range but has no unit
  // record. The last row takes the "Target" path with an id out of range.
  LoadTriggers({TriggerRow(1, KNIGHT_EVENTLIST::kSpawn, {1.0f, 1.0f, 255.0f, 2.0f}),
                TriggerRow(1, KNIGHT_EVENTLIST::kSpawn, {1.0f, 1.0f, 1e9f, 2.0f}),
                TriggerRow(1, KNIGHT_EVENTLIST::kSpawn, {1.0f, 1.0f, 99.0f, 2.0f}),
                TriggerRow(1, KNIGHT_EVENTLIST::kSpawn, {1.0f, 1.0f, 300.0f, 0.0f}, "Target", "30")});
  // The engine's spawn counter covers units of all ids, so a spawn of the wrong unit would show
  // too.
  const uint32_t before = battle_->engine->SpawnCount();
  KnightTrigger_Exec(root_.get(), battle_.get(), 1, nullptr, 0.0f, 0.0f);
  EXPECT_EQ(battle_->engine->SpawnCount(), before);
}

TEST_F(KnightTriggerTest, AreaLabelsStartWhenTheirFlagIsSetAndAreasAbove31OnlySetTheirFlag) {
  LoadScript(UnrealTimeTableWriter().Label("Cave", FlagScriptRow(150)).Label("Far", FlagScriptRow(151)));
  // Area 5 is within the limit of 31. Areas 40 and 300 are not, so their rows must be passed over
  // without a reservation.
  LoadTriggers({TriggerRow(5, KNIGHT_EVENTLIST::kReserve, {}, "Cave"), TriggerRow(40, KNIGHT_EVENTLIST::kReserve, {}, "Far"),
                TriggerRow(300, KNIGHT_EVENTLIST::kReserve, {}, "Far")});
  KnightEvent_ReserveAreaLabels(root_.get(), battle_.get());
  EXPECT_EQ(battle_->reserver->At(5).used, 1);
  EXPECT_EQ(battle_->reserver->At(5).flag, 5) << "the knight's reservations wait on the id itself";
  // The knight enters areas 40 and 5: the play step sets their flags.
  global_->eventFlags->Set(40, 1);
  // Only flag 40 is set at this point, so the poll must start nothing; a reservation for area 40
  // would show as a running label.
  battle_->reserver->Poll();
  EXPECT_EQ(root_->stageUtt->RunningCount(), 0);
  global_->eventFlags->Set(5, 1);
  battle_->reserver->Poll();
  // The second poll has started "Cave", but its row runs only in this label pass.
  KnightEvent_UpdateUTT(State());
  EXPECT_TRUE(Flag(150));
  EXPECT_FALSE(Flag(151));
}

TEST_F(KnightTriggerTest, AReserveRowReservesOnItsIdAndALongLabelIsCutAndSaidOnce) {
  hgtools::LogCapture log;
  // The label is longer than its place: 63 characters are kept, which with the ending zero makes
  // 64 bytes.
  const std::string longLabel(80, 'L');
  LoadTriggers({TriggerRow(7, KNIGHT_EVENTLIST::kReserve, {}, longLabel.c_str()),
                TriggerRow(8, KNIGHT_EVENTLIST::kReserve, {}, longLabel.c_str())});
  KnightTrigger_Exec(root_.get(), battle_.get(), 7, nullptr, 0.0f, 0.0f);
  KnightTrigger_Exec(root_.get(), battle_.get(), 8, nullptr, 0.0f, 0.0f);
  EXPECT_EQ(battle_->reserver->At(7).flag, 7);
  EXPECT_EQ(std::string(battle_->reserver->At(8).label), std::string(63, 'L'));
  size_t said = 0;
  for (const std::string& line : log.Lines()) said += line.find("is cut") != std::string::npos ? 1 : 0;
  // Two labels were cut, yet the message may appear once at most. None at all passes too, so the
  // test does not depend on whether it was already said earlier in the process.
  EXPECT_LE(said, 1u);
}

}  // namespace
