// The action program: installing actions, running slots with their flags, the handlers by type, the online rule and the
// guards against bad data.
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <string>

#include "compat/win32/Random.h"
#include "runtime/draw/CDrawTex.h"
#include "runtime/progress/CGameTimer.h"
#include "runtime/progress/FlagSet.h"
#include "tests/world/chars/CharsFixture.h"
#include "tools/writers/TableWriter.h"
#include "tools/writers/TextField.h"
#include "world/map/CTileFlash.h"

// Its own namespace keeps the using-directive below out of the other test files.
namespace action_program_test {
namespace {

using namespace charstest;

// A record from its id, type and parameters p0, p1, ... (the rest -1).
ActionRecord Rec(int32_t id, int32_t type, std::initializer_list<int32_t> p = {}, int32_t flags = 0,
                 const char* name = "") {
  ActionRecord record = ActionPatternWriter::Record(id, name, type);
  int i = 0;
  // The index is not checked, so a list must be no longer than the record's p array.
  for (int32_t value : p) record.p[i++] = value;
  record.flags = flags;
  return record;
}

// Drives one acting object through its action slots against fakes for the quest root, the battle
// and the hero. Program builds the table and the actor, Run makes one step of one slot, and a test
// then reads back the slot's ActionID and what the fakes recorded. Program has to come before the
// first Run, because the actor has no records until then.
class ActionTest : public CharsTest {
 protected:
  ActionTest() {
    root_ = InstallQuestRoot(*global_);
    global_->eventFlags = new FlagSet();
    // The root keeps plain pointers to members of this fixture, so a test changes timer_ and
    // flash_ in place and the running actions see it.
    root_->state.questTimer = &timer_;
    root_->state.tileFlash = &flash_;
    object_.inUse = true;
    object_.character = &actor_;
    // Side 2 makes side 1 the opposing one; spawned and placed objects are expected to take over
    // this 2.
    object_.status[kStatSide] = 2;
    object_.x = 100.0f;
    object_.y = 100.0f;
    battle_.player.character = &hero_;
    // The player stands 50 pixels straight below the object, which the range checks of the
    // proximity and knock-back tests rely on.
    battle_.player.x = 100.0f;
    battle_.player.y = 150.0f;
  }

  // The records as the action table; the actor made with these slot actions.
  void Program(std::initializer_list<ActionRecord> records, int32_t slot0 = -1, int32_t slot1 = -1,
               int32_t slot2 = -1) {
    // Table and actor are made anew, but object_, root_ and battle_ keep what the previous case
    // left in them. Tests that loop over cases therefore reset state, flags and recorded messages
    // themselves.
    ActionPatternWriter writer;
    for (const ActionRecord& record : records) writer.Add(record);
    LoadActions(writer);
    OBJECT_TBL row = ObjectTableWriter::Row(1, "Slime", kSheet);
    row.actions[0] = slot0;
    row.actions[1] = slot1;
    row.actions[2] = slot2;
    Make(actor_, row);
  }
  int Run(int slot = 0) { return actor_.RunActionSlot(&object_, &battle_.player, &battle_, slot); }
  // The ActionID a slot runs, or -1.
  int32_t Running(int slot) const {
    // current holds an index into actionRecords, not an ActionID, and is negative while the slot
    // is idle.
    const int index = actor_.current[slot];
    return index < 0 ? -1 : actor_.actionRecords[index].actionId;
  }
  static int EffectsOfType(int type) {
    int count = 0;
    // The pool is scanned whole, and a slot counts only while it is active, whatever its type
    // says.
    for (int i = 0; i < kEffectSlotCount; ++i) count += EffectSlotAt(i).active != 0 && EffectSlotAt(i).type == type;
    return count;
  }
  std::vector<std::string> MessageTexts() const {
    std::vector<std::string> texts;
    for (const auto& message : root_->messages) texts.push_back(message.text);
    return texts;
  }

  FakeQuestRoot* root_ = nullptr;
  FakeBattle battle_;
  CGeneralChar actor_;
  FakeBuffHero hero_;
  DoriBattleObject object_;
  CGameTimer timer_{60};
  CTileFlash flash_;
  // Cleared right before the runs whose log lines are counted, so that lines from the setup do not
  // count.
  hgtools::LogCapture log_;
};

TEST_F(ActionTest, InstallingActionsStartsTheirCounters) {
  Program({Rec(1, 0, {100, -1, -1, 7}), Rec(2, 6), Rec(3, 2)}, 1, 2, 3);
  EXPECT_EQ(Running(0), 1);
  EXPECT_EQ(actor_.counters[0], 7) << "a repeat starts at its p3";
  EXPECT_EQ(Running(1), 2);
  EXPECT_EQ(actor_.counters[1], 0);
  EXPECT_EQ(Running(2), 3);
  EXPECT_EQ(actor_.FindAction(3), 2);
  EXPECT_EQ(actor_.FindAction(4), -1);

  // A missing ActionID idles its slot and leaves the later ones as they were.
  const int32_t missingFirst[] = {99, -1, -1};
  // The two -1 entries do not idle slots 1 and 2: those still run 2 and 3 afterwards.
  actor_.SetActions(missingFirst);
  EXPECT_EQ(Running(0), -1);
  EXPECT_EQ(Running(1), 2);
  EXPECT_EQ(Running(2), 3);
  const int32_t missingMiddle[] = {1, 98, -1};
  actor_.SetActions(missingMiddle);
  EXPECT_EQ(Running(0), 1);
  EXPECT_EQ(Running(1), -1);
  EXPECT_EQ(Running(2), 3);
  actor_.SetAction(5, 1);  // no such slot
  // Slot 1 was idled by the missing 98, so finding 2 there again shows that a reset goes back to
  // the row's own actions and not to the last list given.
  actor_.ResetActions();
  EXPECT_EQ(Running(1), 2);
  // A slot number past the last one, and a null object, both end the call with result 0.
  EXPECT_EQ(Run(3), 0);
  EXPECT_EQ(actor_.RunActionSlot(nullptr, nullptr, &battle_, 0), 0);
}

TEST_F(ActionTest, ARepeatWaitsForItsCounterThenGoesOn) {
  // p0 chance, p3 initial counter, p4 wait, p6 next.
  Program({Rec(1, 0, {100, -1, 5, 0, 3, -1, 2, -1}), Rec(2, 6, {1000})}, 1);
  // With p4 = 3 and the counter starting at 0, three runs wait and the fourth goes on. Only that
  // fourth run shows the effect of type p2 = 5, and the new action starts with its counter at 0.
  for (int run = 0; run < 3; ++run) {
    Run();
    EXPECT_EQ(Running(0), 1) << run;
  }
  EXPECT_EQ(EffectsOfType(5), 0);
  Run();
  EXPECT_EQ(Running(0), 2);
  EXPECT_EQ(actor_.counters[0], 0);
  EXPECT_EQ(EffectsOfType(5), 1);
}

TEST_F(ActionTest, TheChanceStepAlwaysPassesAt100AndNeverAt0) {
  for (int32_t chance : {100, 0}) {
    // p6 is the action after a passed chance and p7 the one after a failed chance. The wait p4 is
    // 0, so the choice falls on the first run, and the 1000 in actions 2 and 3 keeps them from
    // ending meanwhile.
    Program({Rec(1, 0, {chance, -1, -1, 0, 0, -1, 2, 3}), Rec(2, 6, {1000}), Rec(3, 6, {1000})}, 1);
    for (uint32_t seed = 0; seed < 40; ++seed) {
      compat::srand(seed);
      // The previous run moved the slot on to 2 or 3, so action 1 is installed again for each
      // seed.
      actor_.SetAction(0, 1);
      Run();
      EXPECT_EQ(Running(0), chance == 100 ? 2 : 3) << seed;
    }
  }
}

TEST_F(ActionTest, FlagsFinishTheObjectFirstAndChooseTheResult) {
  struct Case {
    int32_t flags;
    int result;
    bool finished;
  };
  // Bit 1 finishes the object, giving state 3 and no HP; bit 2 makes the run return 1. With flags
  // 3 both happen. Finishing runs the defeat slot, here action 9, before the action's own work,
  // hence "defeat" ahead of "own".
  for (const Case& c : {Case{0, 0, false}, Case{1, 0, true}, Case{2, 1, false}, Case{3, 1, true}}) {
    SCOPED_TRACE(c.flags);
    root_->messages.clear();
    Program({Rec(1, 2, {0}, c.flags, "own"), Rec(9, 2, {0}, 0, "defeat")}, 1, -1, 9);
    object_.state = 0;
    object_.status[kStatHp] = 10;
    EXPECT_EQ(Run(0), c.result);
    EXPECT_EQ(object_.state, c.finished ? 3 : 0);
    EXPECT_EQ(object_.status[kStatHp], c.finished ? 0 : 10);
    EXPECT_EQ(MessageTexts(),
              c.finished ? (std::vector<std::string>{"defeat", "own"}) : (std::vector<std::string>{"own"}));
  }
}

TEST_F(ActionTest, AnItemPickUpChoosesItsSetByTheShownSeconds) {
  // p0 10 s; first set item 3, flag 40, next -1; second set item 4, flag 41, next 2.
  const ActionRecord pick = Rec(1, 1, {10, 3, 40, -1, -1, 4, 41, -1, 2}, 0, "Found");
  struct Case {
    int remainMs;
    int item;
    int flag;
    int state;
  };
  // Whole seconds are compared: 11000 ms gives 11, which is above p0 = 10, so the first set
  // applies; 10990 ms gives 10, which is not, so the second does. The first set has no next and
  // finishes the object (state 3), while the second goes on to action 2 and leaves it at 0.
  for (const Case& c : {Case{11000, 3, 40, 3}, Case{10990, 4, 41, 0}}) {
    SCOPED_TRACE(c.remainMs);
    root_->obtained.clear();
    global_->eventFlags->Clear();
    object_.state = 0;
    Program({pick, Rec(2, 6, {1000})}, -1, 1);
    timer_.SetRemain(c.remainMs);
    Run(1);
    EXPECT_EQ(root_->obtained, std::vector<int>{c.item});
    EXPECT_TRUE(global_->eventFlags->Test(c.flag));
    EXPECT_EQ(root_->flagsSent.back(), std::make_pair(c.flag, true));
    EXPECT_EQ(object_.state, c.state) << "no next: the object goes";
    EXPECT_EQ(actor_.counters[1], 1);
    Run(1);
    EXPECT_EQ(root_->obtained.size(), 1u) << "once per installation";
  }
}

TEST_F(ActionTest, ItemGainsReportByResultWithTheItemsNameFilledInLiterally) {
  CCscvTable itemTable;
  // The second name contains conversion marks. Used as a format string it would read arguments
  // nobody passed, and %n would even write through one.
  ASSERT_TRUE(LoadItemTable(itemTable, {"Herb", "%n%d Coin", ""}));
  root_->state.itemTable = &itemTable;
  struct Case {
    int result;
    int item;
    std::vector<FakeQuestRoot::Message> messages;
    bool icon;
  };
  const Case cases[] = {
      {1, 0, {{"GetItem", 1}}, true},
      {5, 1, {{"GetItem", 1}}, true},
      {3, 2, {}, true},
      {6, 2, {{"PocketMax", 0}}, true},
      {4, 0, {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.result);
    root_->messages.clear();
    // Assigned in place, because the root still points at this object.
    flash_ = CTileFlash();
    root_->obtainResult = c.result;
    Program({Rec(1, 1, {-1, c.item})}, 1);
    Run();
    EXPECT_EQ(root_->messages, c.messages);
    EXPECT_EQ(flash_.Count(), c.icon ? 1u : 0u);
    if (c.icon) {
      // The icon's tile is the item number itself, and it starts 48 pixels above the actor's top
      // edge.
      EXPECT_EQ(flash_.At(0).tile, c.item);
      EXPECT_EQ(flash_.At(0).y, actor_.GetTop() - 48.0f);
    }
  }
  // In online play only a pick-up by this player's own hero gains the item.
  root_->state.online = true;
  root_->obtained.clear();
  Program({Rec(1, 1, {-1, 0})}, 1);
  Run();
  EXPECT_TRUE(root_->obtained.empty());
  // Run passes battle_.player, whose character is hero_, so from here on the one picking up is the
  // own hero.
  root_->ownHeroCharacter = &hero_;
  // Installed afresh so that whatever the refused run left in the slot cannot block this one.
  actor_.SetAction(0, 1);
  Run();
  EXPECT_EQ(root_->obtained, std::vector<int>{0});
}

TEST_F(ActionTest, MessagesFormatOnlyOneStringFromData) {
  struct Case {
    const char* name;
    const char* shown;
  };
  // Only the first %s takes the actor's name. Later %s, %d and %n stay as plain text, and %%
  // becomes a single percent sign.
  const Case cases[] = {
      {"%s was defeated!", "Slime was defeated!"},
      {"%s %s %d %n 100%%", "Slime %s %d %n 100%"},
      {"no name here", "no name here"},
  };
  for (const Case& c : cases) {
    root_->messages.clear();
    Program({Rec(1, 2, {10}, 0, c.name)}, 1);
    Run();
    ASSERT_EQ(root_->messages.size(), 1u);
    EXPECT_EQ(root_->messages[0], (FakeQuestRoot::Message{c.shown, 10}));
  }
  // Another scene in layer 1 is no quest root: nothing is shown.
  root_->messages.clear();
  InstallQuestRoot(*global_, 16);
  Program({Rec(1, 2, {10}, 0, "hidden")}, 1);
  Run();
  // The lookup gives null here, so the message action has to get through its run without a root.
  EXPECT_EQ(DoriQuestRoot::Find(), nullptr);
}

TEST_F(ActionTest, SpawnEndModesInTheDefeatSlot) {
  battle_.AddEntry(7);
  struct Case {
    int32_t endMode;
    int32_t running;
    int state;
    int motion;
  };
  // Mode -1 goes on to the next action in p8; 0 and 1 idle the slot and finish the object; 2 and 4
  // stay on the spawn action. Mode 1 also sets motion 0 and mode 2 motion 1, while the others
  // leave the motion alone. The spawn itself takes place in each of the five.
  const Case cases[] = {{-1, 2, 0, 5}, {0, -1, 3, 5}, {1, -1, 3, 0}, {2, 1, 0, 1}, {4, 1, 0, 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.endMode);
    // Empties the places filled by the case before, so that each case starts with the same free
    // ones.
    battle_.extras.fill({});
    battle_.placed.clear();
    Program({Rec(1, 3, {0, 7, 300, 5, -1, c.endMode, -1, -1, 2}), Rec(2, 6, {1000})}, -1, -1, 1);
    object_.state = 0;
    // Neither 0 nor 1, the two motions the modes set, so a 5 afterwards means the motion was not
    // touched. It is set after Program, which makes the actor anew.
    actor_.motionKind = 5;
    Run(2);
    EXPECT_EQ(Running(2), c.running);
    EXPECT_EQ(object_.state, c.state);
    EXPECT_EQ(actor_.GetMotionKind(), c.motion);
    ASSERT_EQ(battle_.placed.size(), 1u);
    EXPECT_EQ(battle_.placed[0]->x, 800.0f);
    EXPECT_EQ(battle_.placed[0]->status[kStatSide], 2);
  }
}

TEST_F(ActionTest, SubActionsThatLeadBackToThemselvesStopWithOneLogLine) {
  // 1 runs itself as its sub-action; 2 and 3 run each other.
  Program({Rec(1, 6, {0, -1, -1, -1, -1, -1, -1, 1, -1}), Rec(2, 2, {0, -1, -1, -1, -1, -1, -1, 3, 2}),
           Rec(3, 2, {0, -1, -1, -1, -1, -1, -1, 2, 3})},
          1, 2);
  log_.Clear();
  Run(0);
  Run(0);
  Run(1);
  ASSERT_EQ(log_.Count(), 1u);
  EXPECT_NE(log_.Lines()[0].find("nested"), std::string::npos);
  // The depth has to be back at 0 once a run returns, or the leftover would count against the next
  // run's nesting.
  EXPECT_EQ(actor_.dispatchDepth, 0);
}

TEST_F(ActionTest, FlagNumbersFromDataAreCheckedByTheFlagSet) {
  // For type 9, p0 is the flag number, p2 the next action if it is set and p4 the one if it is
  // clear. Flag 5000 is unknown and so leads to 3; flag 12, set further down, leads to 2.
  Program({Rec(1, 9, {5000, -1, 2, -1, 3}), Rec(2, 6, {1000}), Rec(3, 6, {1000}),
           Rec(4, 1, {-1, -1, 720, -1, -1, -1, 720, -1, -1})},
          1, 4);
  object_.flags = kBattleFlagAltSpeed;
  Run(0);
  EXPECT_EQ(Running(0), 3) << "an unknown flag reads as clear";
  // The bit put on the object before the run is gone after it.
  EXPECT_EQ(object_.flags, 0u);
  global_->eventFlags->Set(12, 1);
  Program({Rec(1, 9, {12, -1, 2, -1, 3}), Rec(2, 6, {1000}), Rec(3, 6, {1000})}, 1);
  Run(0);
  EXPECT_EQ(Running(0), 2);

  Program({Rec(4, 1, {-1, -1, 720, -1, -1, -1, 720, -1, -1})}, -1, 4);
  log_.Clear();
  Run(1);
  EXPECT_EQ(log_.Count(), 1u) << "the refused write";
  // A write the flag set refuses must not be sent on either.
  EXPECT_TRUE(root_->flagsSent.empty());
}

TEST_F(ActionTest, ProximityGivesBuffsByKeywordAndHeals) {
  struct Case {
    const char* name;
    float playerY;
    std::vector<FakeBuffHero::Buff> buffs;
    std::vector<int> heals;
  };
  // The name is split at underscores: ATK gives buff 1, DEF 2 and SPEED 4, while HP heals by p0 =
  // 3. Unknown words such as FOO, and the empty part between two underscores, are skipped. At y =
  // 150 the player is 50 away, within p2 = 96; at 400 the distance is 300 and nothing is given.
  const Case cases[] = {
      {"ATK_DEF", 150, {{1, 600, 3}, {2, 600, 3}}, {}},
      {"HP", 150, {}, {3}},
      {"FOO_SPEED__HP", 150, {{4, 600, 3}}, {3}},
      {"ATK_DEF", 400, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    hero_.buffs.clear();
    hero_.heals.clear();
    battle_.player.y = c.playerY;
    Program({Rec(1, 10, {3, 600, 96, 0, 5, 1, -1, -1, -1}, 0, c.name)}, 1);
    Run();
    EXPECT_EQ(hero_.buffs, c.buffs);
    EXPECT_EQ(hero_.heals, c.heals);
    // The action ends after one run even when the player was out of range.
    EXPECT_EQ(Running(0), -1);
  }
  // A player character that takes no buffs is left alone.
  CGeneralChar plain;
  battle_.player.character = &plain;
  battle_.player.y = 150;
  Program({Rec(1, 10, {3, 600, 96, 0, 5, 1, -1, -1, -1}, 0, "HP")}, 1);
  Run();
}

TEST_F(ActionTest, KnockBackReachesTheOpposingSideInRangeAndBreaksTheFragile) {
  battle_.Extra(0, 1, 120, 100);                               // in range, opposing
  battle_.Extra(1, 2, 110, 100);                               // own side
  battle_.Extra(2, 1, 500, 100);                               // too far
  battle_.Extra(3, 1, 100, 130).state = 2;                     // defeated
  battle_.Extra(4, 1, 90, 100).status[kStatAttribute] = 0x80;  // fragile
  // p0 = 8 arrives as strength -8, and p1 = 90 is in degrees and arrives as pi / 2. The range p2 =
  // 160 takes in the object 20 away but not the one 400 away. p3 = 0 aims at the extras.
  Program({Rec(1, 11, {8, 90, 160, 0, 5, 6, 0, -1, -1})}, 1);
  Run();
  ASSERT_EQ(battle_.knocks.size(), 2u);
  EXPECT_EQ(battle_.knocks[0].object, &battle_.extras[0]);
  EXPECT_EQ(battle_.knocks[0].strength, -8.0f);
  EXPECT_FLOAT_EQ(battle_.knocks[0].angle, 3.1415927f / 2.0f);
  EXPECT_EQ(battle_.extras[4].state, 3);
  EXPECT_EQ(battle_.extras[0].state, 0);
  EXPECT_EQ(EffectsOfType(6), 2);

  battle_.knocks.clear();
  // With p3 = 1 the knock goes to the player, 50 away and so within the range of 60. The opposing
  // extra only 20 away is now passed over.
  Program({Rec(1, 11, {8, 90, 60, 1, -1, -1, 0, -1, -1})}, 1);
  Run();
  ASSERT_EQ(battle_.knocks.size(), 1u);
  EXPECT_EQ(battle_.knocks[0].object, &battle_.player);
}

TEST_F(ActionTest, TimedEffectsHoldTheirFlagBitFromTheSecondFrame) {
  struct Case {
    int32_t type;
    uint32_t bit;
  };
  for (const Case& c : {Case{6, 0u}, Case{7, kBattleFlagPeriodicDamage}, Case{8, kBattleFlagAltSpeed}}) {
    SCOPED_TRACE(c.type);
    object_.flags = 0;
    Program({Rec(1, c.type, {3, 5, 6, 0, -1, -1, -1, -1, -1})}, 1);
    std::vector<uint32_t> held;
    for (int run = 0; run < 4; ++run) {
      Run();
      held.push_back(object_.flags);
    }
    // With p0 = 3 the first run only starts the effect, the second and third hold the bit, and the
    // fourth drops it and idles the slot. Type 6 runs through the same four steps without a bit.
    EXPECT_EQ(held, (std::vector<uint32_t>{0, c.bit, c.bit, 0}));
    EXPECT_EQ(Running(0), -1);
  }
}

TEST_F(ActionTest, TheDefeatSlotRunsItsNextAtOnceInOnlinePlay) {
  root_->state.online = true;
  root_->ownHeroCharacter = &hero_;
  Program({Rec(1, 0, {100, -1, -1, 0, 0, -1, 2, -1}), Rec(2, 4, {44})}, -1, -1, 1);
  // A single call runs the repeat and also its next action, so event 44 has already been raised
  // when it returns.
  Run(2);
  EXPECT_EQ(Running(2), 1) << "the slot keeps its record";
  EXPECT_EQ(root_->eventActions, std::vector<int32_t>{44});

  root_->state.online = false;
  root_->eventActions.clear();
  actor_.SetAction(2, 1);
  Run(2);
  // Offline the slot merely moves on to action 2, whose event would need another run.
  EXPECT_EQ(Running(2), 2);
  EXPECT_TRUE(root_->eventActions.empty());
}

TEST_F(ActionTest, BattleNotifyRunsEventsForTheOwnHeroOnlyOnline) {
  Program({Rec(1, 4, {33, -1, -1, -1, -1, -1, -1, -1, -1})}, 1);
  Run();
  EXPECT_EQ(root_->eventActions, std::vector<int32_t>{33});
  root_->state.online = true;
  // Installed again before each run, so that a missing event can only come from the online rule
  // and not from an action that has already ended.
  actor_.SetAction(0, 1);
  Run();
  EXPECT_EQ(root_->eventActions.size(), 1u);
  root_->ownHeroCharacter = &hero_;
  actor_.SetAction(0, 1);
  Run();
  EXPECT_EQ(root_->eventActions.size(), 2u);
}

TEST_F(ActionTest, ADelayedCallAddsToTheCountdown) {
  global_->countdown = 175;
  // p0 is the amount to add and p1 the run on which it happens: the first run changes nothing, the
  // second adds 10. 175 + 10 would be 185, but the countdown is held at 180.
  Program({Rec(1, 12, {10, 2, -1, -1, -1, -1, -1, -1, -1})}, 1);
  Run();
  EXPECT_EQ(global_->countdown, 175);
  Run();
  EXPECT_EQ(global_->countdown, 180);
  EXPECT_EQ(Running(0), -1);
}

TEST_F(ActionTest, ASpawnedMonsterWhoseCellLiesOutsideItsSheetShowsTheCorner) {
  LoadSheet(kSheet, {{"0_0", 32, 32}});
  CGeneralChar spawned;
  battle_.AddEntry(4);
  // The battle gets a pointer to this local character, so the test can look at the same object
  // after the spawn.
  battle_.makeCharacter = [&](int32_t) { return &spawned; };
  const OBJECT_TBL far = ObjectTableWriter::Row(2, "Far", kSheet);
  // Comes before spawned.Init, which is given the action table that this call fills.
  Program({Rec(1, 0, {100, 4, -1, 0, 0, -1, -1, -1})}, 1);
  OBJECT_TBL spawnedRow = far;
  spawned.Init(0, kOwner, &spawnedRow, &actionTable_);
  spawned.GetSprite()->packet.srcU = 16.0f;  // 16 + 32 reaches past the 32-pixel sheet
  spawned.SetFrameOffset(1, 16.0f, 0.0f);
  Run();
  ASSERT_EQ(battle_.created.size(), 1u);
  EXPECT_EQ(battle_.created[0].side, 2) << "the acting object's side";
  EXPECT_EQ(battle_.extras[0].x, 100.0f);
  // The sheet's only cell starts at 0, so both the sprite's source position and the offset stored
  // for frame 1 fall back to it.
  EXPECT_EQ(spawned.GetSprite()->packet.srcU, 0.0f);
  EXPECT_EQ(spawned.frameOffsets[1].x, 0.0f);
}

}  // namespace
}  // namespace action_program_test
