// Tests of a battle's start and end around the hero: its equipment effects, the companions that join, the actor list, the keys that escape and zoom, and the field put back on exit.
#include <gtest/gtest.h>

#include <memory>

#include "foundation/Heap.h"
#include "modes/dori/battle/CDoriBattle.h"
#include "modes/dori/root/CDoriZemra.h"
#include "modes/dori/root/DoriRootRecords.h"
#include "runtime/progress/FlagSet.h"
#include "tests/modes/dori/DefaultKeys.h"
#include "tests/modes/dori/battle/BattleFixture.h"
#include "tools/writers/FriendListWriter.h"
#include "world/chars/CCharFriend.h"

namespace {

using battletest::kSlimeId;

using testkeys::kItem;
// Both keys must be held together to escape; releasing either one is enough to end it.
constexpr int kEscapeKeys[] = {8, 9};

// These tests prepare the root, the hero and the event flags first and call Start afterwards,
// because the battle takes its companions, escape bar and saved field view from them as it starts.
// Later steps drive it with held keys and whole frames, or call its pool methods and Exit
// directly. Companions must therefore be added before Start.
class BattleStartTest : public battletest::BattleFixture {
 protected:
  // Companions i = 0.. whose items are the given ids; each row starts at
  // x = 64 authored pixels (its gold column) with 7 HP.
  void AddCompanions(std::initializer_list<int32_t> items) {
    hgtools::FriendListWriter list;
    for (int32_t item : items) list.Add(item);
    CCscvTable& friends = root_->tables[CDoriZemra::kFriendSlot];
    friends.Storage().Assign(roottest::DictionaryOf({{"friends", list.Bytes()}}));
    // A failed load returns from this helper only; the calling test runs on without companions.
    ASSERT_TRUE(friends.Load("friends.dat"));
    companionRow_ = hgtools::ObjectTableWriter::Row(77, "companion");
    companionRow_.hp = 7;
    companionRow_.gold = 64;
    root_->companionCount = static_cast<int32_t>(items.size());
    root_->companions = std::make_unique<CCharFriend[]>(items.size());
    // Every companion is initialised from the same row, so they differ only in the item listed for
    // them.
    for (size_t i = 0; i < items.size(); ++i) root_->companions[i].Init(2, 0x10000, &companionRow_, nullptr);
  }
  // Counts the hero too, who holds entry 0 of the list: a result of 2 means the hero and one
  // companion.
  int Listed() {
    int n = 0;
    for (int i = 0; i < CDoriBattle::kListSize; ++i) n += battle_->Listed(i) != nullptr ? 1 : 0;
    return n;
  }

  // Kept in the fixture because the companions are given its address, which must outlive
  // AddCompanions.
  OBJECT_TBL companionRow_{};
};

// A companion's item id plus 200 is the event flag that admits it. Item 3 has flag 203 set and
// joins, item 5 has flag 205 clear and stays out, and item 600 would need flag 800, which must be
// refused without reading past the set. On terrain 9 even the first one is left out.
TEST_F(BattleStartTest, CompanionsJoinOnceTheirItemIsOwnedExceptOnTheLoneTerrain) {
  AddCompanions({3, 5, 600});  // 200 + 600 is beyond the flag set
  global_->eventFlags->Set(203, 1);
  global_->eventFlags->Set(205, 0);
  struct Case {
    int terrain;
    int listed;
  };
  for (const Case c : {Case{0, 2}, Case{9, 1}}) {
    SCOPED_TRACE(c.terrain);
    CDoriBattle& battle = Start(1 | (c.terrain << 16));
    EXPECT_EQ(Listed(), c.listed);
    EXPECT_EQ(battle.Listed(0), &battle.Hero());
  }
  // The loop ended on terrain 9, so a new battle is needed to look at a companion that did join.
  CDoriBattle& battle = Start(1);
  BattleActor& companion = *battle.Listed(1);
  EXPECT_EQ(companion.character, root_->GetFriendChar(0));
  // Authored pixels are divided by 0.375 to give battle positions: 64 becomes about 170.67.
  EXPECT_FLOAT_EQ(companion.x, 64.0f / 0.375f);
  EXPECT_FLOAT_EQ(companion.y, CDoriBattle::kGroundY);
  EXPECT_FLOAT_EQ(companion.size, 4.0f);
  EXPECT_EQ(companion.status[kStatHp], 7);
  EXPECT_EQ(companion.status[kStatSide], 1);
  EXPECT_EQ(companion.forward, kActorFacingRight);
  // The companion took the first pool slot; the slimes follow it.
  EXPECT_EQ(&companion, &battle.Actor(1));
  // EnemiesMade counts every used slot after the hero's, so this is one companion plus two slimes.
  EXPECT_EQ(EnemiesMade(), 3);
}

// A removed companion only loses its in-use mark, since the actor list still points to its record;
// a removed slime loses its character as well and its slot is the next one handed out.
// RemoveActorOf goes further and drops a companion's character pointer, yet leaves the hero's
// alone.
TEST_F(BattleStartTest, RemovingKeepsTheHeroAndTheListedRecordsAndFreesPooledOnes) {
  AddCompanions({3});
  global_->eventFlags->Set(203, 1);
  CDoriBattle& battle = Start(1);
  BattleActor& companion = *battle.Listed(1);
  BattleActor& slime = battle.Actor(2);
  ASSERT_TRUE(slime.inUse);

  battle.RemoveActor(battle.Hero());
  EXPECT_TRUE(battle.Hero().inUse);
  battle.RemoveActor(companion);
  EXPECT_FALSE(companion.inUse);
  EXPECT_EQ(companion.character, root_->GetFriendChar(0));  // the record stays
  EXPECT_NE(battle.GetFreeObject(), &companion);           // and its slot is not handed out
  battle.RemoveActor(slime);
  EXPECT_FALSE(slime.inUse);
  EXPECT_EQ(slime.character, nullptr);
  EXPECT_EQ(battle.GetFreeObject(), &slime);

  // The root deletes a character after this: no record may keep it.
  battle.RemoveActorOf(root_->GetFriendChar(0));
  EXPECT_EQ(companion.character, nullptr);
  battle.RemoveActorOf(&Hero());
  EXPECT_EQ(battle.Hero().character, &Hero());
}

TEST_F(BattleStartTest, AFullPoolLeavesCompanionsOut) {
  AddCompanions({3});
  global_->eventFlags->Set(203, 1);
  // 130 places' worth of slimes would overfill the pool; the companion comes first, so it is there.
  CDoriBattle& battle = Start(1);
  // The loop ends only because CreateObject takes the slot it is given; otherwise GetFreeObject
  // would return the same one forever.
  for (DoriBattleObject* slot = battle.GetFreeObject(); slot != nullptr; slot = battle.GetFreeObject()) {
    battle.CreateObject(slot, 2, battle.FindEntry(kSlimeId));
  }
  EXPECT_EQ(battle.GetFreeObject(), nullptr);
  // A second start clears the pool first: the companion is back.
  Start(1);
  // Start has destroyed the earlier battle, so the reference above is dead here and the count goes
  // through the fixture's own pointer.
  EXPECT_EQ(Listed(), 2);
}

// Either bar alone is enough to stop an escape, and both are set before Start. An escaping hero
// leaves by the back edge, which counts as a loss and sends it back to the field.
TEST_F(BattleStartTest, TheHerosEquipmentAndTheRootDecideWhetherEscapeWorks) {
  struct Case {
    const char* what;
    bool equipmentBars;
    bool rootBars;
    bool escapes;
  };
  const Case cases[] = {
      {"free to go", false, false, true},
      {"equipment with effect 0", true, false, false},
      {"the root's flag", false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Hero().parts[0].item = 1;
    Hero().parts[0].value = c.equipmentBars ? 0 : -1;
    root_->noEscape = c.rootBars ? 1 : 0;
    CDoriBattle& battle = Start(1);
    EXPECT_EQ(battle.NoEscape(), !c.escapes);
    // At 20 pixels a frame, twelve frames allow up to 240 pixels, enough to carry an escaping hero
    // past the back edge.
    battle.Hero().speed = 20.0f;
    Hold({kEscapeKeys[0], kEscapeKeys[1]});
    Frames(12);
    // The keys are let go before the checks so that the next case starts with none held.
    Hold({kEscapeKeys[0], kEscapeKeys[1]}, false);
    if (c.escapes) {
      EXPECT_EQ(battle.Result(), CDoriBattle::kLost);
      EXPECT_EQ(Layer(2).requestedSceneId, kDoriFieldSceneId);
      EXPECT_EQ(Layer(2).requestInt, CDoriBattle::kFieldAfterLoss);
    } else {
      EXPECT_EQ(battle.Result(), CDoriBattle::kUndecided);
      EXPECT_FALSE(battle.Hero().Escaping());
      EXPECT_GT(battle.Hero().x, 85.0f);
    }
    // The layer outlives the battle, so the first case's field request would otherwise still be
    // there in the next one.
    Layer(2).requestedSceneId = 0;
  }
}

TEST_F(BattleStartTest, LettingGoOfAnEscapeKeyTurnsTheHeroForward) {
  CDoriBattle& battle = Start(1);
  battle.Hero().speed = 5.0f;
  Hold({kEscapeKeys[0], kEscapeKeys[1]});
  Frames(2);
  EXPECT_TRUE(battle.Hero().Escaping());
  Hold({kEscapeKeys[1]}, false);
  Frames(2);
  EXPECT_FALSE(battle.Hero().Escaping());
  EXPECT_EQ(battle.Hero().direction, kActorFacingRight);
}

// The press selects mode 1, whose target is zoomB. If the zoom stood at 1.1 after the first frame,
// the gap of 0.9 to the target 2.0 would shrink to 0.81 on the next.
TEST_F(BattleStartTest, TheItemKeyTogglesTheZoomWhichEasesATenthOfTheWay) {
  CDoriBattle& battle = Start(1);
  // Starting from the current tuning keeps the other balance values as they were loaded.
  CDoriBattle::Tuning tuning = battle.GetTuning();
  tuning.zoomA = 1.0f;
  tuning.zoomB = 2.0f;
  battle.SetTuning(tuning);
  Hold({kItem});
  Frame();
  Hold({kItem}, false);
  EXPECT_EQ(battle.ZoomMode(), 1);
  const float first = battle.Zoom();
  Frame();
  // The start zoom came from the balance table; each frame closes a tenth of the gap.
  EXPECT_NEAR(2.0f - battle.Zoom(), (2.0f - first) * 0.9f, 1e-5f);
  // The same press asked for the held item.
  EXPECT_EQ(battle.Hero().flags & kActorItemRequest, 0u);  // taken by the hero's next step
}

// The field values are chosen to differ from those the battle sets, so a value that Exit fails to
// restore shows up. They must be written before Start, which replaces the scale and view offset
// with the battle's own.
TEST_F(BattleStartTest, ExitPutsTheFieldBackAndStartsTheLabelOnlyAfterAWin) {
  Hero().SetPos(300.0f, 200.0f);
  Hero().SetDirection(2);
  Hero().scale = 0.5f;
  root_->viewOffset[0] = 4.0f;
  root_->viewOffset[2] = -6.0f;
  CDoriBattle& battle = Start(1, "Label");
  EXPECT_FLOAT_EQ(root_->viewOffset[0], 0.0f);
  EXPECT_FLOAT_EQ(Hero().scale, 1.0f);
  EXPECT_EQ(Hero().netMode, 2);
  EXPECT_EQ(Hero().motionState, 2) << "the hero fights in its battle figure";
  battle.Actor(1).state = kActorRemoved;
  battle.Actor(2).state = kActorRemoved;
  Frame();
  ASSERT_EQ(battle.Result(), CDoriBattle::kWon);
  // Set only once the win is decided, so that the zero seen below comes from Exit.
  root_->State().skipCounter = 9;
  battle.Exit();
  EXPECT_FLOAT_EQ(Hero().GetX(), 300.0f);
  EXPECT_FLOAT_EQ(Hero().GetY(), 200.0f);
  EXPECT_EQ(Hero().GetDirection(), 2);
  EXPECT_FLOAT_EQ(Hero().scale, 0.5f);
  EXPECT_EQ(Hero().motionState, 0) << "the field's walking figure comes back";
  EXPECT_FLOAT_EQ(Hero().frame, 0.0f);
  EXPECT_FLOAT_EQ(root_->viewOffset[0], 4.0f);
  EXPECT_FLOAT_EQ(root_->viewOffset[2], -6.0f);
  EXPECT_EQ(root_->State().skipCounter, 0);
}

// Clearing the counter depends on the win and not on there being a text to start.
TEST_F(BattleStartTest, AWinWithoutALabelStillClearsTheSkipCounterAndExitEndsTheDashMarker) {
  CDoriBattle& battle = Start(1, "");
  battle.Actor(1).state = kActorRemoved;
  battle.Actor(2).state = kActorRemoved;
  Frame();
  ASSERT_EQ(battle.Result(), CDoriBattle::kWon);
  root_->State().skipCounter = 9;
  Hero().hitFlash = 3;
  battle.Exit();
  EXPECT_EQ(root_->State().skipCounter, 0);
  EXPECT_EQ(Hero().hitFlash, 0);
}

TEST_F(BattleStartTest, ABattleLeavesNoHeapBlocksBehindWhateverItsActorsDid) {
  ruk::Heap& heap = ruk::GetHeap();
  struct Case {
    const char* what;
    int request;
    int frames;
  } cases[] = {
      {"no team", 0xFFFF, 10},
      {"a team met and fought", 2, 240},
      {"a won battle", 1, 600},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The baseline is taken anew for each case while no battle exists. The count is compared only
    // after both Exit and destruction, since either may release blocks.
    const uint32_t before = heap.Count();
    Start(c.request);
    Frames(c.frames);
    battle_->Exit();
    battle_.reset();
    EXPECT_EQ(heap.Count(), before);
  }
}

// CreateObject does the whole setup for side 2: walking, facing left and on the ground. It also
// adds the slime's 9 gold to the reward at once, so the sum must be read before the call.
TEST_F(BattleStartTest, AnObjectMadeByAProgramIsSetUpAsAnEnemy) {
  CDoriBattle& battle = Start(1 | (0 << 16));
  DoriBattleObject* slot = battle.GetFreeObject();
  const int32_t gold = battle.GoldSum();
  battle.CreateObject(slot, 2, battle.FindEntry(kSlimeId));
  auto& actor = static_cast<BattleActor&>(*slot);
  EXPECT_EQ(actor.state, kActorWalking);
  EXPECT_EQ(actor.direction, kActorFacingLeft);
  EXPECT_FLOAT_EQ(actor.y, CDoriBattle::kGroundY);
  EXPECT_EQ(battle.GoldSum(), gold + 9);
}

// Category 2 turns both members of team 1 into bosses, and the one placed later, in slot 2, wins.
// Until the first frame has run, the position still holds its starting value of 2560.
TEST_F(BattleStartTest, TheLastPlacedBossIsWhereTheBossPositionPoints) {
  OBJECT_TBL slime = hgtools::ObjectTableWriter::Row(kSlimeId, "boss");
  slime.hp = 5;
  slime.category = 2;
  SetObjects({slime});
  CDoriBattle& battle = Start(1);
  EXPECT_FLOAT_EQ(battle.BossX(), 2560.0f);
  Frame();
  EXPECT_FLOAT_EQ(battle.BossX(), battle.Actor(2).x);
  EXPECT_FLOAT_EQ(battle.BossY(), battle.Actor(2).y);
}

}  // namespace
