// Tests of the hero battle's object pool, its actor list and the order in which its frame drives the actors' action slots.
#include "modes/dori/battle/CDoriBattle.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "modes/dori/battle/CDoriDungeon.h"
#include "tests/modes/dori/battle/BattleFixture.h"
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

class BattleTest : public battletest::BattleFixture {
 protected:
  BattleTest() {
    g_calls = &calls_;
    Bare();
  }
  ~BattleTest() override { g_calls = nullptr; }

  CDoriBattle& battle() { return *battle_; }
  // Pool object i with a recording character of that side at (x, y), walking on the spot.
  BattleActor& Place(int i, RecordingChar* character, int side, float x, float y) {
    BattleActor& object = static_cast<BattleActor&>(*battle().ExtraObject(i));
    object.inUse = true;
    object.character = character;
    object.status[kStatHp] = 10;
    object.status[kStatSide] = side;
    object.x = x;
    object.y = y;
    object.forward = side == 1 ? kActorFacingRight : kActorFacingLeft;
    object.back = side == 1 ? kActorFacingLeft : kActorFacingRight;
    object.direction = object.forward;
    return object;
  }
  std::vector<std::string> Step() {
    calls_.clear();
    Frame();
    return calls_;
  }

  std::vector<std::string> calls_;
  RecordingChar hero_{"hero"};
  RecordingChar slime_{"slime"};
  RecordingChar bat_{"bat", 1};
  RecordingChar ally_{"ally"};
};

TEST_F(BattleTest, SlotsRunStepThenTouchThenDefeat) {
  hero_.attributes[kStatHp] = 30;
  battle().SetPlayer(&hero_);
  EXPECT_EQ(battle().PlayerObject()->status[kStatHp], 30);
  EXPECT_EQ(battle().PlayerObject()->status[kStatSide], 1);
  battle().PlayerObject()->x = 100, battle().PlayerObject()->y = 100;
  Place(0, &slime_, 2, 110, 100);  // touches the hero
  Place(2, &bat_, 2, 500, 100);
  Place(3, &ally_, 1, 105, 100);  // touches the slime too, on the hero's side
  // Every actor's step runs its slot 0 in pool order; then each team-1 actor
  // meets the team-2 actors it touches, the one touched running first.
  EXPECT_EQ(Step(), (std::vector<std::string>{"hero:0", "slime:0", "bat:0", "ally:0", "slime:1>hero", "hero:1>slime",
                                              "slime:1>ally", "ally:1>slime"}));

  // The contacts knocked them apart. The slime falls: slot 2 once, with the
  // last one that hit it, and it is thrown off.
  battle().ExtraObject(0)->status[kStatHp] = 0;
  EXPECT_EQ(Step(), (std::vector<std::string>{"hero:0", "slime:0", "bat:0", "ally:0", "slime:2>hero"}));
  EXPECT_EQ(battle().ExtraObject(0)->state, 2);
  EXPECT_EQ(Step(), (std::vector<std::string>{"hero:0", "bat:0", "ally:0"}));
}

TEST_F(BattleTest, TheMotionKindChoosesHowADefeatedObjectIsThrown) {
  battle().SetPlayer(&hero_);
  battle().Hero().x = 100;
  BattleActor& slime = Place(0, &slime_, 2, 600, 300);
  BattleActor& bat = Place(1, &bat_, 2, 600, 300);
  slime.status[kStatHp] = 0;
  bat.status[kStatHp] = -4;
  Step();  // both fall where they stand
  EXPECT_EQ(bat.status[kStatHp], 0);
  EXPECT_EQ(slime.state, kActorDying);
  EXPECT_EQ(bat.state, kActorDying);
  // Thrown towards their backs (right for team 2): kind 0 flies up and away
  // at 30 degrees, kind 1 slides along.
  battle().StepActor(battle().Actor(1));
  battle().StepActor(battle().Actor(2));
  EXPECT_NEAR(slime.x, 600 + 0.8660254f * 40, 1e-3);
  EXPECT_NEAR(slime.y, 300 - 0.5f * 40, 1e-3);
  EXPECT_FLOAT_EQ(bat.x, 640.0f);
  EXPECT_FLOAT_EQ(bat.y, 300.0f);
  // Past the far edge they are removed, their slots free again, and the battle is won.
  for (int i = 0; i < 40 && battle().Result() == CDoriBattle::kUndecided; ++i) Step();
  EXPECT_EQ(slime.state, kActorRemoved);
  Step();  // a removed actor goes at the next placement
  EXPECT_FALSE(slime.inUse);
  EXPECT_FALSE(bat.inUse);
  EXPECT_EQ(battle().GetFreeObject(), battle().ExtraObject(0));
  EXPECT_EQ(battle().Result(), CDoriBattle::kWon);
}

TEST_F(BattleTest, ADashPaysEveryPeriodAndStopsForTheHeroWhenRefused) {
  CDoriBattle::Tuning tuning;
  tuning.dashPeriod = 3;
  battle().SetTuning(tuning);
  RecordingChar tired("tired", 0, false);
  tired.attributes[kStatHp] = 30;
  battle().SetPlayer(&tired);
  battle().Hero().flags = kActorDashing;
  BattleActor& dasher = Place(5, &slime_, 2, 900, 100);
  dasher.flags = kActorDashing;
  slime_.goOnHit_ = false;  // refused for a pool object: it dashes on
  root_->questFlags = CDoriZemra::kQuestTimerOn;  // no controls: only the check ends the hero's dash

  int hits = 0;
  for (int frame = 1; frame <= 6; ++frame) {
    for (const std::string& call : Step()) hits += call.ends_with(":hit") ? 1 : 0;
  }
  EXPECT_EQ(hits, 3);  // both at the first check, only the pool object at the second
  EXPECT_FALSE(battle().Hero().Dashing());
  EXPECT_TRUE(dasher.Dashing());
  EXPECT_EQ(dasher.status[kStatHp], 8);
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
  battle().SetTables(&objects, nullptr);
  EXPECT_EQ(battle().FindEntry(9), nullptr);
  const DoriMonsterEntry* entry = battle().FindEntry(7);
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->row.hp, 22);

  // Only the extra slots take new objects; a full pool has none free.
  battle().CreateObject(battle().PlayerObject(), 2, entry);
  EXPECT_EQ(battle().PlayerObject()->character, nullptr);
  for (int i = 0; i < DoriBattlePort::kExtraObjects; ++i) {
    DoriBattleObject* slot = battle().GetFreeObject();
    ASSERT_EQ(slot, battle().ExtraObject(i));
    battle().CreateObject(slot, 2, entry);
    ASSERT_TRUE(slot->inUse);
  }
  EXPECT_EQ(battle().GetFreeObject(), nullptr);
  EXPECT_EQ(battle().ExtraObject(DoriBattlePort::kExtraObjects), nullptr);
  EXPECT_EQ(battle().ExtraObject(3)->status[kStatHp], 22);
  EXPECT_EQ(battle().ExtraObject(3)->status[kStatSide], 2);
  EXPECT_STREQ(battle().ExtraObject(3)->character->GetName(), "second");

  // Removed objects are freed when placed.
  battle().ExtraObject(3)->state = 3;
  battle().PlaceActor(battle().ExtraObject(3));
  EXPECT_EQ(battle().GetFreeObject(), battle().ExtraObject(3));
}

TEST_F(BattleTest, AKnockBackSendsTheActorBackUntilItLands) {
  battle().SetPlayer(&hero_);
  BattleActor& slime = Place(0, &slime_, 2, 300, CDoriBattle::kGroundY);
  slime.savedSpeedX = 2.0f;
  CDoriBattle::AttackTuning tuning;
  tuning.knockCap = 30.0f;
  battle().SetAttackTuning(tuning);
  battle().KnockBack(&slime, -8.0f, 0.0f);
  EXPECT_EQ(slime.state, kActorKnockedBack);
  slime.stunFrames = 2;
  Step();  // facing left, a negative speed carries it right
  EXPECT_FLOAT_EQ(slime.x, 308.0f);
  Step();
  Step();  // the stun is over and it stands on the ground: it walks again
  EXPECT_EQ(slime.state, kActorWalking);
  EXPECT_FLOAT_EQ(slime.speed, 2.0f);
  const float x = slime.x;
  Step();
  EXPECT_FLOAT_EQ(slime.x, x - 2.0f);
}

TEST_F(BattleTest, TheProgramsKnockBackGoesThroughTheBattlesKnockBack) {
  DoriBattleObject& slime = Place(0, &slime_, 2, 300, 300);
  CDoriBattle::AttackTuning tuning;
  tuning.knockCap = 30.0f;
  tuning.stunMax = 100;
  battle().SetAttackTuning(tuning);
  battle().KnockBack(&slime, -8.0f, 0.0f);
  const BattleActor& actor = battle().Actor(1);
  EXPECT_EQ(actor.state, kActorKnockedBack);
  EXPECT_FLOAT_EQ(actor.speed, -8.0f);
  EXPECT_EQ(actor.stunFrames, 20);
  battle().KnockBack(nullptr, -8.0f, 0.0f);  // no actor: nothing happens
}

TEST_F(BattleTest, TheHerosNetworkCommandsAreTakenEachFrame) {
  LoadItems({doritest::Item(0, 1, 0)});
  CCharDoriPlayer hero(&items_, 0);
  battle().SetPlayer(&hero);
  hero.PushNetCommand(DoriNetCommand{});
  hero.PushNetCommand(DoriNetCommand{});
  Step();
  EXPECT_EQ(hero.NetCommandCount(), 0);
  EXPECT_EQ(battle().NetCommandsTaken(), 2);
}

TEST(DoriDungeon, IsABattle) {
  std::unique_ptr<CSeqSkeleton> dungeon = std::make_unique<CDoriDungeon>();
  EXPECT_NE(dynamic_cast<DoriBattlePort*>(dungeon.get()), nullptr);
}

}  // namespace
