// Tests of the hero battle's object pool and the order in which it drives the objects' action slots.
#include "modes/dori/battle/CDoriBattle.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "modes/dori/battle/CDoriDungeon.h"
#include "tests/modes/dori/DoriTestSupport.h"
#include "tools/writers/ObjectTableWriter.h"
#include "world/chars/CCharDori.h"
#include "world/chars/CGeneralChar.h"

namespace {

using hgtools::ObjectTableWriter;

// Every call the battle makes of a character, in order, as "name:slot" lines.
std::vector<std::string>* g_calls = nullptr;

class RecordingChar : public CGeneralChar {
 public:
  explicit RecordingChar(std::string label, int32_t motion = 0, bool goOnHit = true)
      : label_(std::move(label)), goOnHit_(goOnHit) {
    motionKind = motion;
  }
  int32_t RunActionSlot(DoriBattleObject*, DoriBattleObject* other, DoriBattlePort*, int slot) override {
    std::string line = label_ + ":" + std::to_string(slot);
    if (other != nullptr && other->character != nullptr) line += ">" + static_cast<RecordingChar*>(other->character)->label_;
    g_calls->push_back(line);
    return 0;
  }
  bool OnHit(int32_t* status, int32_t, int32_t) override {
    g_calls->push_back(label_ + ":hit");
    status[kStatHp] -= 1;
    return goOnHit_;
  }
  // A 20 x 20 box around the position.
  TexRect GetHitRectAt(float x, float y) override { return {x - 10.0f, y - 10.0f, 20.0f, 20.0f}; }

  std::string label_;
  bool goOnHit_;
};

class BattleTest : public doritest::DoriFixture {
 protected:
  BattleTest() { g_calls = &calls_; }
  ~BattleTest() override { g_calls = nullptr; }

  // Extra object i with a recording character of that side at (x, y).
  DoriBattleObject& Place(int i, RecordingChar* character, int side, float x, float y) {
    DoriBattleObject& object = *battle_.ExtraObject(i);
    object.inUse = true;
    object.character = character;
    object.status[kStatHp] = 10;
    object.status[kStatSide] = side;
    object.x = x;
    object.y = y;
    return object;
  }
  std::vector<std::string> Step() {
    calls_.clear();
    battle_.StepObjects();
    return calls_;
  }

  std::vector<std::string> calls_;
  CDoriBattle battle_;
  RecordingChar hero_{"hero"};
  RecordingChar slime_{"slime"};
  RecordingChar bat_{"bat", 1};
  RecordingChar ally_{"ally"};
};

TEST_F(BattleTest, SlotsRunStepThenTouchThenDefeat) {
  hero_.attributes[kStatHp] = 30;
  battle_.SetPlayer(&hero_);
  EXPECT_EQ(battle_.PlayerObject()->status[kStatHp], 30);
  EXPECT_EQ(battle_.PlayerObject()->status[kStatSide], 1);
  battle_.PlayerObject()->x = 100, battle_.PlayerObject()->y = 100;
  Place(0, &slime_, 2, 110, 100);  // touches the hero
  Place(2, &bat_, 2, 500, 100);
  Place(3, &ally_, 1, 105, 100);  // touches the hero too, but is on its side
  EXPECT_EQ(Step(), (std::vector<std::string>{"hero:0", "slime:0", "bat:0", "ally:0", "hero:1>slime", "slime:1>hero",
                                              "slime:1>ally", "ally:1>slime"}));

  // The slime falls: slot 2 once, with itself as the other, and it is thrown off.
  battle_.ExtraObject(0)->status[kStatHp] = 0;
  EXPECT_EQ(Step(), (std::vector<std::string>{"hero:0", "slime:0", "bat:0", "ally:0", "hero:1>slime", "slime:1>hero",
                                              "slime:1>ally", "ally:1>slime", "slime:2>slime"}));
  EXPECT_EQ(battle_.ExtraObject(0)->state, 2);
  EXPECT_EQ(Step(), (std::vector<std::string>{"hero:0", "bat:0", "ally:0"}));
}

TEST_F(BattleTest, TheMotionKindChoosesHowADefeatedObjectIsThrown) {
  DoriBattleObject& slime = Place(0, &slime_, 2, 600, 300);
  DoriBattleObject& bat = Place(1, &bat_, 2, 600, 300);
  slime.status[kStatHp] = 0;
  bat.status[kStatHp] = -4;
  Step();
  EXPECT_EQ(bat.status[kStatHp], 0);
  EXPECT_EQ(slime.state, kActorDying);
  EXPECT_EQ(bat.state, kActorDying);
  // Thrown towards their backs (right for team 2): kind 0 flies up and away
  // at 30 degrees, kind 1 slides along.
  battle_.StepActor(battle_.Actor(1));
  battle_.StepActor(battle_.Actor(2));
  EXPECT_NEAR(slime.x, 600 + 0.8660254f * 40, 1e-3);
  EXPECT_NEAR(slime.y, 300 - 0.5f * 40, 1e-3);
  EXPECT_FLOAT_EQ(bat.x, 640.0f);
  EXPECT_FLOAT_EQ(bat.y, 300.0f);
}

TEST_F(BattleTest, PeriodicDamageHitsEveryIntervalAndStopsForThePlayerWhenRefused) {
  RecordingChar tired("tired", 0, false);
  tired.attributes[kStatHp] = 30;
  battle_.SetPlayer(&tired);
  battle_.PlayerObject()->flags = kBattleFlagPeriodicDamage;
  DoriBattleObject& poisoned = Place(5, &slime_, 2, 900, 100);
  poisoned.flags = kBattleFlagPeriodicDamage;
  slime_.goOnHit_ = false;  // refused by a pool object: it stays poisoned

  int hits = 0;
  for (int frame = 1; frame <= 2 * CDoriBattle::kDamageInterval; ++frame) {
    for (const std::string& call : Step()) hits += call.ends_with(":hit") ? 1 : 0;
    if (frame == CDoriBattle::kDamageInterval - 1) {
      EXPECT_EQ(hits, 0);
    }
  }
  EXPECT_EQ(hits, 3);  // both at the first interval, only the pool object at the second
  EXPECT_EQ(battle_.PlayerObject()->flags & kBattleFlagPeriodicDamage, 0u);
  EXPECT_NE(poisoned.flags & kBattleFlagPeriodicDamage, 0u);
  EXPECT_EQ(poisoned.status[kStatHp], 8);
}

TEST_F(BattleTest, ObjectsAreMadeFromTheLastEntryOfTheirKey) {
  OBJECT_TBL first = ObjectTableWriter::Row(7, "first");
  first.hp = 11;
  OBJECT_TBL second = ObjectTableWriter::Row(7, "second");
  second.hp = 22;
  CCscvTable objects;
  objects.Storage().Assign(hgtools::ContainerWriter()
                               .Add("DoriObjectTbl", "",
                                    ObjectTableWriter().Add(first).Add(ObjectTableWriter::Row(8, "other")).Add(second).Bytes())
                               .Bytes());
  ASSERT_TRUE(LoadObjectTable(&objects));
  battle_.SetTables(&objects, nullptr);
  EXPECT_EQ(battle_.FindEntry(9), nullptr);
  const DoriMonsterEntry* entry = battle_.FindEntry(7);
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->row.hp, 22);

  // Only the extra slots take new objects; a full pool has none free.
  battle_.CreateObject(battle_.PlayerObject(), 2, entry);
  EXPECT_EQ(battle_.PlayerObject()->character, nullptr);
  for (int i = 0; i < DoriBattlePort::kExtraObjects; ++i) {
    DoriBattleObject* slot = battle_.GetFreeObject();
    ASSERT_EQ(slot, battle_.ExtraObject(i));
    battle_.CreateObject(slot, 2, entry);
    ASSERT_TRUE(slot->inUse);
  }
  EXPECT_EQ(battle_.GetFreeObject(), nullptr);
  EXPECT_EQ(battle_.ExtraObject(DoriBattlePort::kExtraObjects), nullptr);
  EXPECT_EQ(battle_.ExtraObject(3)->status[kStatHp], 22);
  EXPECT_EQ(battle_.ExtraObject(3)->status[kStatSide], 2);
  EXPECT_STREQ(battle_.ExtraObject(3)->character->GetName(), "second");

  // Removed objects are freed when placed.
  battle_.ExtraObject(3)->state = 3;
  battle_.PlaceActor(battle_.ExtraObject(3));
  EXPECT_EQ(battle_.GetFreeObject(), battle_.ExtraObject(3));
}

TEST_F(BattleTest, TheProgramsKnockBackGoesThroughTheBattlesKnockBack) {
  DoriBattleObject& slime = Place(0, &slime_, 2, 300, 300);
  CDoriBattle::AttackTuning tuning;
  tuning.knockCap = 30.0f;
  tuning.stunMax = 100;
  battle_.SetAttackTuning(tuning);
  battle_.KnockBack(&slime, -8.0f, 0.0f);
  const BattleActor& actor = battle_.Actor(1);
  EXPECT_EQ(actor.state, kActorKnockedBack);
  EXPECT_FLOAT_EQ(actor.speed, -8.0f);
  EXPECT_EQ(actor.stunFrames, 20);
  battle_.KnockBack(nullptr, -8.0f, 0.0f);  // no actor: nothing happens
}

TEST_F(BattleTest, TheHerosNetworkCommandsAreTakenEachFrame) {
  LoadItems({doritest::Item(0, 1, 0)});
  CCharDoriPlayer hero(&items_, 0);
  battle_.SetPlayer(&hero);
  hero.PushNetCommand(DoriNetCommand{});
  hero.PushNetCommand(DoriNetCommand{});
  battle_.StepObjects();
  EXPECT_EQ(hero.NetCommandCount(), 0);
  EXPECT_EQ(battle_.NetCommandsTaken(), 2);
}

TEST(DoriDungeon, IsABattle) {
  std::unique_ptr<CSeqSkeleton> dungeon = std::make_unique<CDoriDungeon>();
  EXPECT_NE(dynamic_cast<DoriBattlePort*>(dungeon.get()), nullptr);
}

}  // namespace
