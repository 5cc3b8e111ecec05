// Tests of what a battle contact settles: damage both ways, criticals, weakness kills, the boss guard, knock-backs, the contact's lines and a won battle's rewards.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "compat/win32/Random.h"
#include "modes/dori/battle/CDoriBattle.h"
#include "modes/dori/root/CDoriZemra.h"
#include "runtime/data/CscvDictionary.h"
#include "runtime/data/DataContext.h"
#include "runtime/scene/CSeqManagerMeta.h"
#include "runtime/tables/SettingList.h"
#include "runtime/tables/TableRecords.h"
#include "runtime/text/TextTable.h"
#include "tests/modes/dori/battle/BattleFixture.h"
#include "tests/modes/dori/root/QuestStatsFake.h"
#include "tests/modes/dori/root/RootFixture.h"
#include "tools/writers/ContainerWriter.h"
#include "tools/writers/EncounterTableWriter.h"
#include "tools/writers/GalleryListWriter.h"
#include "tools/writers/ObjectTableWriter.h"
#include "tools/writers/ScratchGameFolder.h"
#include "tools/writers/TextTableWriter.h"
#include "world/chars/CCharDori.h"
#include "world/chars/CGeneralChar.h"
#include "world/effect/EffectPool.h"

namespace {

using battletest::kSlimeId;
using hgtools::ObjectTableWriter;

// Expected values are written in terms of this number, since a contact deals at least this much
// unless a weakness, a critical or a special rule steps in.
constexpr int32_t kBase = 5;  // the base damage of the fixture's tuning

// A monster, companion or object with its own row, whose defeat program can
// report that it struck back.
class Fighter : public CGeneralChar {
 public:
  // The row is handed over by address, so a test can change row_ afterwards and the battle sees
  // the new value, as the ghost run test does with the id.
  Fighter(const char* name, int32_t kind) : row_(ObjectTableWriter::Row(1, name)) {
    row_.category = kind;
    SetRow(&row_);
    SetName(name);
  }
  // Each call is recorded with its slot and opponent. Slot 2 is the defeat program and alone
  // returns strikesBack; slot 1, which receives handed-over contacts, and the others return 0.
  int32_t RunActionSlot(DoriBattleObject*, DoriBattleObject* other, DoriBattlePort*, int slot) override {
    calls.emplace_back(slot, other);
    return slot == 2 ? strikesBack : 0;
  }

  OBJECT_TBL row_;
  int32_t strikesBack = 0;
  std::vector<std::pair<int, DoriBattleObject*>> calls;
};

// Most tests place actors by hand with Put, change a few status values and call ResolveAttack
// once, then read state, HP, speed, text lines and effects. Only the last two go through Init,
// which fills the pool from the team table. The battle takes its tuning from the balance rows when
// constructed, so Tuning() has to be set after construction, and again on any battle a test
// creates itself.
class AttackTest : public roottest::RootFixture {
 protected:
  AttackTest() {
    root_ = SeatRoot(kDoriBattleSceneId);
    root_->encounterInterval = 3;
    LoadTexts();
    LoadSettingTexts();
    LoadMonsters();
    battle_ = std::make_unique<CDoriBattle>();
    battle_->SetAttackTuning(Tuning());
    EffectClearAll();
    compat::srand(1);
  }
  // The fighters are declared after battle_ and would be destroyed before it. Resetting it here
  // keeps the battle from outliving the characters its pool points to, and from outliving the text
  // tables freed below.
  ~AttackTest() override {
    battle_.reset();
    SetDataContext(DataContext{});
    FreeTextTable();
    FreeSettingList(global_->stringList);
  }

  // No criticals, flat position curves, stuns from 0 to 100 frames.
  static CDoriBattle::AttackTuning Tuning() {
    CDoriBattle::AttackTuning tuning;
    tuning.baseDamage = kBase;
    tuning.knockBase = 2.0f;
    tuning.knockBonus = 3.0f;
    tuning.knockCap = 30.0f;
    // A critical score is a roll of 0 to 99 plus the actor's hit value and this chance, so -1000
    // keeps it negative for the usual hit values and the damage stays predictable.
    tuning.critChance = -1000;
    tuning.critMultiplier = 2.0f;
    tuning.knockFloor = -50.0f;
    tuning.stunMin = 0;
    tuning.stunMax = 100;
    return tuning;
  }
  // The contact lines carry conversions beyond their arguments: they must stay text.
  static void LoadTexts() {
    hgtools::TextTableWriter writer;
    for (int i = 0; i < 216; ++i) {
      if (i == 213) {
        writer.Add("%s takes %d %n%s");
      } else if (i == 214) {
        writer.Add("%s strikes %d");
      } else if (i == 215) {
        writer.Add("%d to %s");
      } else {
        writer.Add("-");
      }
    }
    Texts().LoadFromBytes(writer.Bytes());
  }
  void LoadSettingTexts() {
    // Here too conversions outnumber the arguments: the kill line gets only a name, the win line
    // nothing and the reward line two numbers. What is left over must appear unchanged.
    SettingTexts({{"KillEnemy", "%s beaten %d%n"}, {"WinBattle", "Won %s"}, {"GetReward", "%d EXP %d G %d%s"}});
  }
  // Team 1: two slimes; team 2: one.
  void LoadMonsters() {
    OBJECT_TBL slime = ObjectTableWriter::Row(kSlimeId, "slime");
    slime.hp = 5;
    slime.exp = 4;
    slime.gold = 9;
    slime.speed = 1;
    CCscvTable& objects = root_->tables[CDoriZemra::kObjectSlot];
    objects.Storage().Assign(
        hgtools::ContainerWriter().Add("DoriObjectTbl", "", ObjectTableWriter().Add(slime).Bytes()).Bytes());
    EXPECT_TRUE(LoadObjectTable(&objects));
    // Team numbers are positions in this table, so the empty team 0 is needed to make the others 1
    // and 2. The -1 in team 1 is a gap between its members that must not count as a monster.
    hgtools::MonsterTeamWriter teams;
    teams.Add({});
    teams.Add({kSlimeId, -1, kSlimeId});
    teams.Add({kSlimeId});
    CCscvTable& teamTable = root_->tables[CDoriZemra::kMonsterTeamSlot];
    teamTable.Storage().Assign(roottest::DictionaryOf({{"teams", teams.Bytes()}}));
    EXPECT_TRUE(teamTable.Load("teams.dat"));
  }

  // Pool slot i fighting for `team` with the character at x, with HP 100,
  // attack and defence 10 and weight 2.
  BattleActor& Put(int i, CCharacterSkeleton* character, int team, float x = 600.0f) {
    // The slot is overwritten with a fresh actor first, so nothing carries over from an earlier
    // case. A reference to the same slot stays valid and sees the reset.
    BattleActor& actor = battle_->Actor(i);
    actor = BattleActor{};
    actor.inUse = true;
    actor.character = character;
    actor.status[kStatHp] = 100;
    actor.status[kStatAtk] = 10;
    actor.status[kStatDef] = 10;
    actor.status[kStatWeight] = 2;
    actor.status[kStatSide] = team;
    actor.x = x;
    actor.y = CDoriBattle::kGroundY;
    actor.forward = team == 1 ? kActorFacingRight : kActorFacingLeft;
    actor.back = team == 1 ? kActorFacingLeft : kActorFacingRight;
    actor.direction = actor.forward;
    return actor;
  }
  BattleActor& PutHero(float x = 600.0f) { return Put(0, root_->State().ownHero, 1, x); }
  // Index 0 is the newest line on screen, so when a contact writes two lines the first of them is
  // found at 1.
  std::string Line(int i) const { return root_->CurrentLine(i).text; }
  std::string NewestLog(int back = 0) const { return root_->LogEntry(root_->NewestLogIndex() - back).text; }
  // The damage number shown over an actor, or -1 when none.
  static float NumberAt(const BattleActor& actor) {
    // The number is matched to its actor by exact x. Two actors at the same place cannot be told
    // apart, which is why tests reading it put the defender at 640 and the hero at 600.
    for (int i = 0; i < kEffectSlotCount; ++i) {
      const EffectSlot& slot = EffectSlotAt(i);
      if (slot.active != 0 && slot.type == 107 && slot.x == actor.x) return slot.p1;
    }
    return -1.0f;
  }

  CDoriZemra* root_ = nullptr;
  std::unique_ptr<CDoriBattle> battle_;
  hgtools::ScratchGameFolder folder_;
  Fighter slime_{"slime", 1};
  Fighter boss_{"dragon", CDoriBattle::kKindBoss};
  Fighter friend_{"ally", 1};
  Fighter rock_{"rock", CDoriBattle::kKindSilent};
};

// Damage is base + max(0, attack - defence), worked out for each side. In the second case B loses
// 5 + (15 - 10) = 10, while A loses only the base because 3 - 7 is negative. In the third, A loses
// 5 + (60 - 20) = 45.
TEST_F(AttackTest, DamageIsTheBasePlusWhatTheAttackBeatsTheDefenceBy) {
  struct Case {
    int32_t attackA, defenceB, attackB, defenceA;
    int32_t hpB, hpA;
  };
  const Case cases[] = {
      {10, 10, 10, 10, 100 - kBase, 100 - kBase},  // attack equal to defence: exactly the base
      {15, 10, 3, 7, 100 - kBase - 5, 100 - kBase},
      {0, 50, 60, 20, 100 - kBase, 100 - kBase - 40},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.attackA);
    BattleActor& a = PutHero(300.0f);
    BattleActor& b = Put(1, &slime_, 2);
    a.status[kStatAtk] = c.attackA;
    a.status[kStatDef] = c.defenceA;
    b.status[kStatAtk] = c.attackB;
    b.status[kStatDef] = c.defenceB;
    battle_->ResolveAttack(a, b);
    EXPECT_EQ(b.status[kStatHp], c.hpB);
    EXPECT_EQ(a.status[kStatHp], c.hpA);
    EXPECT_EQ(a.state, kActorKnockedBack);
    EXPECT_EQ(b.state, kActorKnockedBack);
  }
}

TEST_F(AttackTest, HugeStatusValuesNeitherWrapTheDamageNorTheHp) {
  BattleActor& a = PutHero();
  BattleActor& b = Put(1, &slime_, 2, 640.0f);
  // The sum 5 + INT32_MAX + 50 does not fit 32 bits and has to stop at INT32_MAX. That equals the
  // defender's HP, so it falls at exactly zero.
  a.status[kStatAtk] = INT32_MAX;
  b.status[kStatDef] = -50;
  b.status[kStatHp] = INT32_MAX;
  battle_->ResolveAttack(a, b);
  EXPECT_EQ(b.state, kActorDying) << "a wrapped damage would have healed it";
  EXPECT_FLOAT_EQ(NumberAt(b), static_cast<float>(INT32_MAX));

  // A hero defender with HP near the bottom of the range strikes back and
  // stays at the lowest value instead of wrapping around.
  BattleActor& c = Put(2, &friend_, 1);
  BattleActor& hero = Put(3, root_->State().ownHero, 2);
  // The base damage of 5 would pass the bottom of the range by 2. The attacker still loses HP,
  // since a hero who falls as defender strikes back where a monster would not.
  hero.status[kStatHp] = INT32_MIN + 3;
  battle_->ResolveAttack(c, hero);
  EXPECT_EQ(hero.state, kActorDying);
  EXPECT_EQ(c.status[kStatHp], 100 - kBase);
}

// A weakness is any attribute bit both sides have, leaving out plain 0x01 and neutral 0x80. So
// 0x05 against 0x04 shares 0x04 and kills, while 0x02 against 0x04 shares nothing.
TEST_F(AttackTest, ASharedAttributeKillsWithoutCounterDamage) {
  struct Case {
    int32_t attributeA, attributeB;
    bool kills;
  };
  const Case cases[] = {
      {0x04 | 0x01, 0x04, true},
      {0x20, 0x20 | 0x02, true},
      {0x01, 0x01, false},  // plain is no weakness
      {0x80, 0x80, false},  // nor is neutral
      {0x02, 0x04, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.attributeB);
    compat::srand(7);
    // The first number of the seed is noted and the seed set again. If the contact draws nothing,
    // the next rand() after it returns this same number; a critical roll would have used it up.
    const int firstRoll = compat::rand();
    compat::srand(7);
    BattleActor& a = PutHero();
    BattleActor& b = Put(1, &slime_, 2);
    a.status[kStatAttribute] = c.attributeA;
    b.status[kStatAttribute] = c.attributeB;
    // Far more HP than the base damage can remove, so only the weakness rule can bring the monster
    // down.
    b.status[kStatHp] = 5000;
    battle_->ResolveAttack(a, b);
    EXPECT_EQ(b.state == kActorDying, c.kills);
    if (c.kills) {
      EXPECT_EQ(b.status[kStatHp], 0);
      EXPECT_EQ(a.status[kStatHp], 100) << "a fallen monster strikes no counter";
      EXPECT_EQ(compat::rand(), firstRoll) << "no critical roll for a weakness";
    }
  }
}

TEST_F(AttackTest, TheGhostRunRecordsTheFallOfItsMarkedMonstersOffline) {
  struct Case {
    int32_t id;
    bool online;
    std::vector<int> kinds;
  };
  const Case cases[] = {
      {647, false, {20}}, {444, false, {21}}, {942, false, {22}},
      {1, false, {}},      // not a marked monster
      {647, true, {}},     // online no ghost run is recorded
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    // A new fake for each case starts with an empty event list, so events of an earlier case are
    // not counted again.
    questtest::QuestServicesFake services;
    root_->State().online = c.online;
    root_->QuestTimer().total = 1234.0f;
    slime_.row_.id = c.id;
    BattleActor& a = PutHero();
    BattleActor& b = Put(1, &slime_, 2);
    b.status[kStatHp] = 1;
    battle_->ResolveAttack(a, b);
    // Checked before the events, because a monster that survived would also leave the list empty
    // and let the unmarked and online cases pass for the wrong reason.
    ASSERT_EQ(b.state, kActorDying);
    std::vector<int> kinds;
    for (const auto& [timeMs, kind] : services.events) {
      kinds.push_back(kind);
      EXPECT_EQ(timeMs, 1234);
    }
    EXPECT_EQ(kinds, c.kinds);
  }
  root_->State().online = false;
}

// CritRoll answers 0 for no critical, 1 for the attacker and 2 for the defender. The attacker
// rolls first and each score is roll + hit + chance. With hit 200 for A and r1 + 200 - r2 for B,
// both reach r1 + 200 and the attacker wins; one point more gives it to B.
TEST_F(AttackTest, CriticalRollsAndTiesGoToTheAttacker) {
  compat::srand(3);
  const int r1 = compat::rand() % 100;
  const int r2 = compat::rand() % 100;
  struct Case {
    const char* what;
    int32_t hitA, hitB;
    bool online;
    int expected;
  };
  const Case cases[] = {
      {"neither", -1000, -1000, false, 0},
      {"only A", 200, -1000, false, 1},
      {"only B", -1000, 200, false, 2},
      {"a tie", 200, r1 + 200 - r2, false, 1},
      {"B ahead", 200, r1 + 201 - r2, false, 2},
      {"online", 200, -1000, true, 0},
  };
  CDoriBattle::AttackTuning tuning = Tuning();
  tuning.critChance = 0;
  battle_->SetAttackTuning(tuning);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Every case replays the seed that gave r1 and r2, since the tie is built from exactly those
    // two rolls.
    compat::srand(3);
    root_->State().online = c.online;
    BattleActor& a = PutHero();
    BattleActor& b = Put(1, &slime_, 2);
    a.status[kStatHit] = c.hitA;
    b.status[kStatHit] = c.hitB;
    EXPECT_EQ(battle_->CritRoll(a, b), c.expected);
  }
  root_->State().online = false;

  // A critical multiplies its side's damage.
  compat::srand(3);
  BattleActor& a = PutHero();
  BattleActor& b = Put(1, &slime_, 2);
  a.status[kStatHit] = 200;
  b.status[kStatHit] = -1000;
  battle_->ResolveAttack(a, b);
  // The multiplier of 2 turns the base 5 into 10 for the defender only; the counter stays at 5.
  EXPECT_EQ(b.status[kStatHp], 100 - 2 * kBase);
  EXPECT_EQ(a.status[kStatHp], 100 - kBase);
}

TEST_F(AttackTest, OnlyTheHeroFinishesABoss) {
  BattleActor& ally = Put(2, &friend_, 1);
  BattleActor& boss = Put(1, &boss_, 2);
  // Less than the base damage of 5, so the ally's blow would kill without the guard, which leaves
  // the boss 1 HP. The hero's later contact starts from that 1.
  boss.status[kStatHp] = 3;
  boss.x = 700.0f;
  battle_->ResolveAttack(ally, boss);
  EXPECT_EQ(boss.status[kStatHp], 1);
  EXPECT_NE(boss.state, kActorDying);
  EXPECT_EQ(root_->progressCounts[CDoriZemra::kBossHits], 1);

  BattleActor& hero = PutHero(600.0f);
  // The widths are set only before the final blow because they decide how far the hero is moved:
  // both full widths, 60 + 20, take it from 600 to 680.
  root_->State().ownHero->hitBox.halfWidth = 10.0f;
  boss_.hitBox.halfWidth = 30.0f;
  battle_->ResolveAttack(hero, boss);
  EXPECT_EQ(boss.state, kActorDying);
  EXPECT_EQ(boss.status[kStatHp], 0);
  EXPECT_EQ(root_->progressCounts[CDoriZemra::kBossHits], 2);
  EXPECT_FALSE(root_->QuestFlagOn(CDoriZemra::kPauseAllowed)) << "the battle reads no more input";
  EXPECT_FLOAT_EQ(hero.x, 600.0f + 2 * 30.0f + 2 * 10.0f) << "the hero walks past the fallen boss";
  EXPECT_FLOAT_EQ(boss_.frame, 1.0f);
}

TEST_F(AttackTest, TheContactLinesTellWhoSufferedAndNeverTakeTheirTextsAsFormats) {
  // Both stand: the hero's line, then the monster's.
  BattleActor& a = PutHero();
  BattleActor& b = Put(1, &slime_, 2);
  battle_->ResolveAttack(a, b);
  EXPECT_EQ(Line(1), std::string(CDoriZemra::kHeroNameTag) + " takes 5 %n%s");
  EXPECT_EQ(Line(0), "5 to slime");

  // The monster falls: its line, and the kill in the log.
  b = Put(1, &slime_, 2);
  // Exactly the base damage: reaching zero is already a fall, with no need to go below it.
  b.status[kStatHp] = 5;
  battle_->ResolveAttack(a, b);
  EXPECT_EQ(Line(1), "5 to slime");
  EXPECT_EQ(Line(0), "slime beaten %d%n");
  EXPECT_EQ(NewestLog(), "slime beaten %d%n");

  // Japanese and German name the target first.
  SetDataContext(DataContext{.languageIndex = [] { return std::optional<int>(1); }});
  // Put returns the slot b already refers to, so the assignment itself changes nothing; the call
  // is what brings the slime back with full HP.
  b = Put(1, &slime_, 2);
  battle_->ResolveAttack(a, b);
  EXPECT_EQ(Line(0), "%d to slime") << "the damage is no text: it stays out";

  // An attacker already down when its foe falls: only its own line, then the kill.
  SetDataContext(DataContext{});
  BattleActor& ally = Put(2, &friend_, 1);
  // With no HP left the ally falls in the same contact. Its line comes from text 214, which
  // receives just the name, so the %d stays.
  ally.status[kStatHp] = 0;
  b = Put(1, &slime_, 2);
  b.status[kStatHp] = 1;
  battle_->ResolveAttack(ally, b);
  EXPECT_EQ(Line(1), "ally strikes %d");
  EXPECT_EQ(Line(0), "slime beaten %d%n");
}

TEST_F(AttackTest, ASilentObjectShowsNoNumberAndNoLineOfItsOwn) {
  BattleActor& a = PutHero();
  BattleActor& b = Put(1, &rock_, 2, 640.0f);
  // The rock really falls, so the missing number and kill line come from its kind and not from its
  // surviving.
  b.status[kStatHp] = 1;
  battle_->ResolveAttack(a, b);
  EXPECT_EQ(b.state, kActorDying);
  EXPECT_FLOAT_EQ(NumberAt(b), -1.0f);
  // Only the attacker's own line: no damage line and no kill for the object.
  EXPECT_EQ(Line(0), std::string(CDoriZemra::kHeroNameTag) + " strikes %d");
  EXPECT_NE(NewestLog(), "rock beaten %d%n");
}

TEST_F(AttackTest, AnAttackerOutOfHpFallsAndTheHerosDeathEndsItsDash) {
  BattleActor& hero = PutHero();
  hero.status[kStatHp] = 3;
  hero.flags |= kActorDashing;
  hero.dashCounter = 4;
  BattleActor& b = Put(1, &slime_, 2);
  // The counter deals 5 + (50 - 10) = 45 against 3 HP. The HP is set to 0 instead of going
  // negative, while the line still reports the full 45.
  b.status[kStatAtk] = 50;
  battle_->ResolveAttack(hero, b);
  EXPECT_EQ(hero.state, kActorDying);
  EXPECT_EQ(hero.status[kStatHp], 0);
  EXPECT_FLOAT_EQ(hero.speed, -40.0f);
  EXPECT_FLOAT_EQ(hero.verticalSpeed, -40.0f);
  EXPECT_FALSE(hero.Dashing());
  EXPECT_EQ(hero.dashCounter, 0);
  EXPECT_EQ(b.state, kActorWalking) << "no knock-back from a fallen foe";
  EXPECT_EQ(Line(0), std::string(CDoriZemra::kHeroNameTag) + " takes 45 %n%s");

  // A neutral attacker is spent by its contact; contacts handed over go to
  // the defender's own program.
  BattleActor& thrown = Put(2, &friend_, 1);
  thrown.status[kStatAttribute] = 0x80;
  b = Put(1, &slime_, 2);
  battle_->ResolveAttack(thrown, b);
  EXPECT_EQ(thrown.state, kActorRemoved);
  b.status[kStatAttribute] = CDoriBattle::kHandOverBit;
  const int32_t hp = b.status[kStatHp];
  // The earlier contacts may have run programs of the same slime, so the list is emptied to count
  // only the handed-over one.
  slime_.calls.clear();
  thrown = Put(2, &friend_, 1);
  battle_->ResolveAttack(thrown, b);
  ASSERT_EQ(slime_.calls.size(), 1u);
  // The program receives the attacker as its opponent. The cast gives the pair the base pointer
  // type that the fighter records.
  EXPECT_EQ(slime_.calls[0], std::make_pair(1, static_cast<DoriBattleObject*>(&thrown)));
  EXPECT_EQ(b.status[kStatHp], hp);
}

// The killer is pushed as if the counter had landed, but loses no HP. The push is damage + bonus -
// weight, plus the base push: 25 + 3 - 2 + 2 = 28, negative because it goes backwards.
TEST_F(AttackTest, ADefeatProgramThatStrikesBackKnocksTheKiller) {
  BattleActor& hero = PutHero(320.0f);
  BattleActor& b = Put(1, &slime_, 2);
  b.status[kStatHp] = 1;
  b.status[kStatAtk] = 30;
  slime_.strikesBack = 1;
  battle_->ResolveAttack(hero, b);
  EXPECT_EQ(b.state, kActorDying);
  EXPECT_FLOAT_EQ(b.speed, 40.0f);
  EXPECT_EQ(hero.state, kActorKnockedBack);
  // R = 5 + 20 (never dealt: the slime fell), bonus 3, weight 2: -(26 + 2).
  EXPECT_FLOAT_EQ(hero.speed, -28.0f);
  EXPECT_EQ(hero.status[kStatHp], 100);
}

// The angle splits the speed into a horizontal and a vertical part, and the cap holds it at 30.
// The stun figures fit 2.5 frames per unit of speed before the cap: 8 gives 20 and 40 gives 100,
// with weight 2 taking one frame off.
TEST_F(AttackTest, KnockBacksFollowDamageWeightAndTheirLimits) {
  struct Case {
    const char* what;
    float speed, angle;
    int32_t weight;
    float expectSpeed, expectVertical;
    int32_t expectStun;
  };
  const float quarter = 3.1415927f / 2.0f;
  const Case cases[] = {
      {"straight back", -8.0f, 0.0f, 2, -8.0f, 0.0f, 19},
      {"capped", -40.0f, 0.0f, 0, -30.0f, 0.0f, 100},
      {"forward is no knock-back", 8.0f, 0.0f, 0, 0.0f, 0.0f, 0},
      {"straight up", -8.0f, quarter, 0, 0.0f, -8.0f, 20},
      {"immovable but stunned", -8.0f, 0.0f, 10000, 0.0f, 0.0f, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BattleActor& actor = Put(1, &slime_, 2);
    actor.status[kStatWeight] = c.weight;
    battle_->SetKnockBack(actor, c.speed, c.angle);
    EXPECT_EQ(actor.state, kActorKnockedBack);
    // Compared with a tolerance because the cosine of a float quarter turn is not exactly zero.
    EXPECT_NEAR(actor.speed, c.expectSpeed, 1e-4);
    EXPECT_NEAR(actor.verticalSpeed, c.expectVertical, 1e-4);
    EXPECT_EQ(actor.stunFrames, c.expectStun);
  }

  // In an exchange a very heavy member is pushed by the base only, and no
  // push is faster than the floor.
  CDoriBattle::AttackTuning tuning = Tuning();
  tuning.knockFloor = -20.0f;
  battle_->SetAttackTuning(tuning);
  BattleActor& a = PutHero();
  BattleActor& b = Put(1, &slime_, 2);
  // For A, 5 + 3 - 500 is negative and counts as 0, leaving the base push of 2. B takes 5 + 110 =
  // 115 and would be pushed at 118, so the floor holds it at -20; its stun of 49 follows that
  // limited speed.
  a.status[kStatWeight] = 500;
  b.status[kStatDef] = -100;
  b.status[kStatHp] = 1000;
  battle_->ResolveAttack(a, b);
  EXPECT_FLOAT_EQ(a.speed, -2.0f);
  EXPECT_FLOAT_EQ(b.speed, -20.0f);
  EXPECT_EQ(b.stunFrames, 49);
}

// At or above x1 the result is v1, otherwise at or below x2 it is v2, and between them it is
// interpolated. Position 0.5 lies halfway from 0.2 to 0.8 and gives 0.5 + 0.5 * 1.5 = 1.25.
// Testing x1 first settles equal and inverted points without reaching the division.
TEST(ResistCurve, RunsBetweenItsPointsAndNeverDividesByAnEmptySpan) {
  struct Case {
    CDoriBattle::ResistCurve curve;
    float position;
    float expected;
  };
  const Case cases[] = {
      {{0.8f, 0.2f, 2.0f, 0.5f}, 0.9f, 2.0f},
      {{0.8f, 0.2f, 2.0f, 0.5f}, 0.1f, 0.5f},
      {{0.8f, 0.2f, 2.0f, 0.5f}, 0.5f, 1.25f},
      {{0.5f, 0.5f, 2.0f, 0.5f}, 0.5f, 2.0f},  // equal points: the upper value
      {{0.5f, 0.5f, 2.0f, 0.5f}, 0.4f, 0.5f},
      {{0.2f, 0.8f, 2.0f, 0.5f}, 0.5f, 2.0f},  // inverted points
      {{0.0f, 0.0f, 0.0f, 0.0f}, 0.3f, 0.0f},  // an all-zero table
  };
  for (const Case& c : cases) {
    EXPECT_FLOAT_EQ(c.curve.At(c.position), c.expected) << c.curve.x1 << " " << c.curve.x2 << " " << c.position;
  }
}

TEST_F(AttackTest, TheTuningComesFromItsBalanceRows) {
  // Rows are found by position, not by name, so the unused ones are filled with zeros to put each
  // value at its index.
  std::vector<tagCscvBallance> rows(36, roottest::BalanceRow("-", 0.0f));
  rows[16] = roottest::BalanceRow("damage", 7.9f);
  rows[18] = roottest::BalanceRow("knock", 1.5f, 2.5f, 3.5f);
  rows[19] = roottest::BalanceRow("critical", 12.7f, 1.5f);
  rows[28] = roottest::BalanceRow("points", 0.9f, 0.1f, 0.8f);
  // The helper is given three values at most here, so the fourth is written directly. The first
  // pair of rows 28 and 29 belongs to the attacker's curve, the second to the defender's.
  rows[28].value[3] = 0.2f;
  rows[29] = roottest::BalanceRow("values", 1.1f, 1.2f, 1.3f);
  rows[29].value[3] = 1.4f;
  rows[30] = roottest::BalanceRow("angle", 180.0f, 6.0f, 0.0f);  // a zero recovery divisor
  rows[34] = roottest::BalanceRow("stun", 3.0f, 40.0f);
  Balance(rows);
  // A new battle is needed, since the fixture's was constructed before these rows existed.
  // Fractions of whole-number settings are cut off, 7.9 to 7 and 12.7 to 12; the angle turns from
  // degrees to radians and the 6 becomes a floor of -6.
  CDoriBattle battle;
  const CDoriBattle::AttackTuning& t = battle.GetAttackTuning();
  EXPECT_EQ(t.baseDamage, 7);
  EXPECT_FLOAT_EQ(t.knockBase, 1.5f);
  EXPECT_FLOAT_EQ(t.knockBonus, 2.5f);
  EXPECT_FLOAT_EQ(t.knockCap, 3.5f);
  EXPECT_EQ(t.critChance, 12);
  EXPECT_FLOAT_EQ(t.critMultiplier, 1.5f);
  EXPECT_FLOAT_EQ(t.attackerCurve.x1, 0.9f);
  EXPECT_FLOAT_EQ(t.attackerCurve.x2, 0.1f);
  EXPECT_FLOAT_EQ(t.attackerCurve.v1, 1.1f);
  EXPECT_FLOAT_EQ(t.attackerCurve.v2, 1.2f);
  EXPECT_FLOAT_EQ(t.defenderCurve.x1, 0.8f);
  EXPECT_FLOAT_EQ(t.defenderCurve.x2, 0.2f);
  EXPECT_FLOAT_EQ(t.defenderCurve.v1, 1.3f);
  EXPECT_FLOAT_EQ(t.defenderCurve.v2, 1.4f);
  EXPECT_FLOAT_EQ(t.knockAngle, 3.1415927f);
  EXPECT_FLOAT_EQ(t.knockFloor, -6.0f);
  EXPECT_EQ(t.stunMin, 3);
  EXPECT_EQ(t.stunMax, 40);
  EXPECT_GT(battle.GetTuning().recoveryDivisor, 0.0f) << "a zero divisor is never kept";
}

// Rewards are the sums over the team: two slimes give 2 * 4 EXP and 2 * 9 gold. Halving applies to
// the gold total, so 18 becomes 9; halving each slime's 9 first would give only 8.
TEST_F(AttackTest, AWinPaysExperienceAndGoldAndSaysSo) {
  struct Case {
    int team;
    bool halve;
    int32_t exp, gold;
  };
  const Case cases[] = {
      {1, false, 8, 18},
      {1, true, 8, 9},
      {2, true, 4, 4},  // 9 halved towards nothing
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.team * 10 + c.halve);
    // A fresh battle for each case, so the halving effect of one does not reach the next.
    battle_ = std::make_unique<CDoriBattle>();
    battle_->Init(c.team, "");
    CCharDori& hero = *root_->State().ownHero;
    hero.gold = 0;
    // High enough that the few points earned cannot complete a level and disturb the difference
    // measured below.
    hero.expMax = 1000;
    const int32_t exp = hero.GetExp();
    if (c.halve) battle_->OnEquipEffect(1);
    // Cleared so that the 3 seen afterwards must come from the root's encounterInterval when the
    // battle finishes.
    root_->encounterCountdown = 0;
    battle_->FinishBattle(CDoriBattle::kWon);
    EXPECT_EQ(hero.GetExp(), exp + c.exp);
    EXPECT_EQ(hero.gold, c.gold);
    EXPECT_EQ(root_->encounterCountdown, 3);
    EXPECT_EQ(NewestLog(1), "Won %s");
    EXPECT_EQ(NewestLog(), std::to_string(c.exp) + " EXP " + std::to_string(c.gold) + " G %d%s");
  }
}

TEST_F(AttackTest, TheFrameSettlesContactsUntilTheBattleIsWon) {
  CCharDori& hero = *root_->State().ownHero;
  hero.GetAttributes()[kStatHp] = 50;
  hero.GetAttributes()[kStatAtk] = 20;
  battle_ = std::make_unique<CDoriBattle>();
  battle_->SetAttackTuning(Tuning());
  battle_->Init(2, "");
  // The hero's status is computed afresh when it joins; the fight uses these.
  battle_->Hero().status[kStatHp] = 50;
  battle_->Hero().status[kStatAtk] = 20;
  BattleActor& slime = battle_->Actor(1);
  ASSERT_TRUE(slime.inUse);
  // The hit boxes overlap from the start, so a contact comes early. The slime's row gives it 5 HP,
  // which the base damage alone removes; the frame limit only guards against a battle that is
  // never decided.
  slime.x = battle_->Hero().x + 10.0f;
  hero.hitBox = {0.0f, 0.0f, 20.0f, 20.0f};
  slime.character->hitBox = {0.0f, 0.0f, 20.0f, 20.0f};
  for (int frame = 0; frame < 600 && battle_->Result() == CDoriBattle::kUndecided; ++frame) battle_->Update();
  EXPECT_EQ(battle_->Result(), CDoriBattle::kWon);
  // Two entries back, because the win and the reward are logged after the kill.
  EXPECT_EQ(NewestLog(2), "slime beaten %d%n");
}

}  // namespace
