// The princess enemies' built-in kinds and their steps: arrow and contact reactions, the brittle kind, the lurker's turn, hiding, burst fire, shards, release, the push on the princess and the feature's record.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "compat/win32/Random.h"
#include "modes/princess/enemies/CPrincessEnemySet.h"
#include "modes/princess/sprites/PrincessSpriteSetup.h"
#include "modes/princess/units/CExtraObjParamStatic4OujoZemra.h"
#include "tests/modes/princess/geometry/FakeMapView.h"
#include "tests/modes/princess/sprites/PrincessRootFixture.h"

namespace {

namespace f = princessunit;
using Named = hgtools::UnitSpec::Named;

// Ids of the two units in the table that Units builds: the enemy under test and the shot it fires.
constexpr int32_t kBehavUnitId = 10;
constexpr int32_t kBehavShotId = 11;

// The battle as the behaviours see it: a princess, arrows and knights that
// hit as told, and everything the units ask for recorded.
class BehavLinks : public PrincessEnemyLinks {
 public:
  // The princess stands at (240, 135) with a box of 16 by 16 around her. The distances and
  // overlaps in the tests are reckoned from this place.
  BehavLinks() {
    princess.x = 240.0f;
    princess.y = 135.0f;
    princess.box = {-8.0f, -8.0f, 8.0f, 8.0f};
  }
  bool ControlIdle() const override { return idle; }
  bool PrincessControllable() const override { return true; }
  const PrincessSprite* PrincessBody() const override { return hasPrincess ? &princess : nullptr; }
  // Hands out the stored motion, which SetPrincessMotion overwrites, so a test can set how she
  // moves, let a unit push her and read the result from the same two fields.
  bool PrincessMotion(Vec2* direction, float* speed) const override {
    *direction = motion;
    *speed = motionSpeed;
    return true;
  }
  void SetPrincessMotion(const Vec2& direction, float speed) override {
    motion = direction;
    motionSpeed = speed;
  }
  // An arrow hits what is not hidden, as the arrow set does.
  bool ArrowsHit(PrincessEnemyUnit& unit) override {
    if (!arrowHits || unit.Hidden()) return false;
    unit.SetHitPoints(static_cast<int16_t>(unit.HitPoints() - arrowDamage));
    // Puts the arrow's raw velocity into the knock-back. The enemy set is expected to turn it into
    // a push, a hide or a blow-away afterwards, so a test comparing the knock-back sees the set's
    // result and not this value.
    unit.SetKnockBack(arrowVelocity);
    return true;
  }
  bool TouchKnights(PrincessKnightFoe& foe) override {
    // Counted before the contact is judged, so a count of 0 proves that the set did not even ask,
    // which a missing loss of hit points alone would not show.
    ++touchTests;
    if (!contact || foe.inactive != 0) return false;
    foe.hitPoints -= contactDamage;
    return true;
  }
  void DefeatNearestKnights(const Vec2&, int32_t count, int32_t) override { felled += count; }
  void AddCharisma(float value) override { charisma += value; }
  float KnightBlowAwaySpeed() const override { return 20.0f; }
  // Effects given by type and effects spawned by unit id go into one list, in the order they were
  // asked for.
  void EmitEffect(int32_t type, const Vec2&) override { effects.push_back(type); }
  bool SpawnEffect(int32_t unitId, const Vec2&) override {
    effects.push_back(unitId);
    return true;
  }
  void SpawnSheetEffect(const TexRect& source, int32_t, const Vec2&, const Vec2&) override { sheets.push_back(source); }
  void AddScore(int32_t points) override { score += points; }
  void PlaySound(int number) override { sounds.push_back(number); }
  void PlaySoundByName(std::string_view name) override { named.emplace_back(name); }

  bool idle = true;
  bool hasPrincess = true;
  PrincessSprite princess;
  Vec2 motion;
  float motionSpeed = 0.0f;
  bool arrowHits = false;
  int16_t arrowDamage = 1;
  Vec2 arrowVelocity{3.0f, 4.0f};
  bool contact = false;
  int32_t contactDamage = 2;
  int touchTests = 0;
  int32_t felled = 0;
  float charisma = 0.0f;
  int32_t score = 0;
  std::vector<int32_t> effects;
  std::vector<TexRect> sheets;
  std::vector<int> sounds;
  std::vector<std::string> named;
};

class PrincessEnemyBehaviourTest : public princesstest::PrincessRootFixture {
 protected:
  // The extras are installed before the first unit table is loaded, and the table is there before
  // the set is made. The destructor takes the set down first and removes the extras after it.
  PrincessEnemyBehaviourTest() {
    InstallPrincessUnitExtras();
    Units({});
    set_ = std::make_unique<CPrincessEnemySet>(&links_);
  }
  ~PrincessEnemyBehaviourTest() override {
    set_.reset();
    SetUnitExtraFactory(nullptr);
  }
  // Unit 10 with 30 hit points and the given fields; unit 11 is its shot.
  void Units(std::vector<Named> named) {
    hgtools::UnitSpec enemyUnit;
    enemyUnit.id = kBehavUnitId;
    enemyUnit.name = "Enemy";
    enemyUnit.category = 6;
    enemyUnit.box = {10, 10, 0};
    enemyUnit.named = {{f::kHitPoints, 30}};
    enemyUnit.named.insert(enemyUnit.named.end(), named.begin(), named.end());
    // The shot starts as a copy of the enemy for its category and box, but its named fields are
    // replaced as a whole. What a test gives the enemy therefore does not reach its shots.
    hgtools::UnitSpec shot = enemyUnit;
    shot.id = kBehavShotId;
    shot.named = {{f::kHitPoints, 1}, {f::kAiKind, 2}};
    UseUnits({enemyUnit, shot});
  }
  // A unit of those fields near the princess, noticed is up to its kind.
  PrincessEnemyUnit& Make(std::vector<Named> named, const Vec2& at = {280.0f, 135.0f}) {
    // Loads a new table on every call, so each case can have its own fields. The unit is placed
    // after spawning; by default it is 40 to the right of the princess and level with her.
    Units(std::move(named));
    PrincessEnemyUnit* unit = set_->SpawnById(kBehavUnitId);
    EXPECT_NE(unit, nullptr);
    unit->sprite.x = at.x;
    unit->sprite.y = at.y;
    return *unit;
  }

  princesstest::FakeMapView map_;
  BehavLinks links_;
  std::unique_ptr<CPrincessEnemySet> set_;
};

TEST_F(PrincessEnemyBehaviourTest, EveryKindHasItsBuiltInBehaviourAndEventsHoldAllButGliders) {
  for (int kind = 0; kind < CPrincessEnemySet::kBehaviourKinds; ++kind) {
    EXPECT_NE(set_->Behaviour(kind), nullptr) << kind;
  }
  // A chaser that would run at the princess stands still while an event
  // runs; one still gliding into place goes on gliding.
  for (const bool gliding : {false, true}) {
    // Control must be idle for the first update, since a unit has to come into play before an
    // event can hold it. In the second round the flag is still false from the first.
    links_.idle = true;
    PrincessEnemyUnit& unit = Make({{f::kAiKind, 1}, {f::kSpeed, 4.0f}, {f::kNoticeRange, 500}, {f::kMoveTime, 10}});
    set_->Update();  // in play, and setting off
    ASSERT_EQ(unit.list, CPrincessEnemySet::kActive);
    const float x = unit.sprite.x;
    if (gliding) {
      // A glide of 5 a frame with 20 left to go. The two updates under the event therefore carry
      // the unit 10 further, while the chaser without a glide stays at x.
      unit.glideTarget = {x + 20.0f, 135.0f};
      unit.glideStep = {5.0f, 0.0f};
      unit.glideStepLength = 5.0f;
      unit.glideRemaining = 20.0f;
    }
    links_.idle = false;
    set_->Update();
    set_->Update();
    EXPECT_FLOAT_EQ(unit.sprite.x, gliding ? x + 10.0f : x) << gliding;
  }
  links_.idle = true;
  // The same chaser with no event running. It stands to the right of the princess, so one update
  // at speed 4 takes it 4 to the left.
  PrincessEnemyUnit& free = Make({{f::kAiKind, 1}, {f::kSpeed, 4.0f}, {f::kNoticeRange, 500}, {f::kMoveTime, 10}});
  set_->Update();
  const float x = free.sprite.x;
  set_->Update();
  EXPECT_FLOAT_EQ(free.sprite.x, x - 4.0f) << "outside events it moves on its own";
}

// The arrow flies at (3, 4), which has length 5 and direction (0.6, 0.8). Strength 50 gives half
// of that direction, (0.3, 0.4). Strength 0 gives no push, and a negative strength becomes the
// number of frames the unit hides, so -30 hides it for 30.
TEST_F(PrincessEnemyBehaviourTest, ArrowHitsPushHideOrRewardByTheKnockBackStrength) {
  struct Case {
    double strength;
    int16_t damage;
    Vec2 velocity;
    uint8_t knocked;
    int16_t hidden;
  };
  const Case cases[] = {
      {50, 1, {0.5f * 0.6f, 0.5f * 0.8f}, PrincessEnemyUnit::kKnockedBack, 0},  // along the arrow, strength / 100
      {0, 1, {0.0f, 0.0f}, 0, 0},
      {-30, 1, {0.0f, 0.0f}, 0, 30},
      {50, 30, {1.5f, 2.0f}, 0, 0},  // defeated: half the arrow's velocity, no push
  };
  for (const Case& c : cases) {
    PrincessEnemyUnit& unit = Make({{f::kKnockBackStrength, c.strength}, {f::kReward, 7}});
    unit.defeatSound = "Crash";
    // Starts the counters afresh for each case. Assigning into the same object matters, because
    // the set holds a pointer to it; the arrow settings have to follow, as the assignment resets
    // them too.
    links_ = BehavLinks{};
    links_.arrowHits = true;
    links_.arrowDamage = c.damage;
    EXPECT_TRUE(set_->ReactToArrows(unit));
    EXPECT_NEAR(unit.knockBack.x, c.velocity.x, 1e-5f) << c.strength;
    EXPECT_NEAR(unit.knockBack.y, c.velocity.y, 1e-5f) << c.strength;
    EXPECT_EQ(unit.flags & PrincessEnemyUnit::kKnockedBack, c.knocked) << c.strength;
    EXPECT_EQ(unit.hiddenTimer, c.hidden) << c.strength;
    EXPECT_EQ(links_.sounds, std::vector<int>{21});
    // Damage 30 against 30 hit points leaves 0, which counts as defeated. The reward of 7 is then
    // paid both as score and as charisma, and the unit's own defeat sound joins the hit sound.
    const bool defeated = unit.hitPoints < 1;
    EXPECT_EQ(links_.score, defeated ? 7 : 0);
    EXPECT_FLOAT_EQ(links_.charisma, defeated ? 7.0f : 0.0f);
    EXPECT_EQ(links_.named.size(), defeated ? 1u : 0u);
  }
  links_.arrowHits = false;
  PrincessEnemyUnit& missed = Make({});
  EXPECT_FALSE(set_->ReactToArrows(missed));
}

TEST_F(PrincessEnemyBehaviourTest, AHiddenUnitCannotBeHitTouchOrFireUntilItsHideEnds) {
  // Knock-back -30: the arrow hides it for 30 frames.
  PrincessEnemyUnit& unit = Make({{f::kAiKind, 1},
                                  {f::kKnockBackStrength, -30},
                                  {f::kNoticeRange, 500},
                                  {f::kAttackKind, 1},
                                  {f::kShotUnitId, kBehavShotId},
                                  {f::kBurstSize, 1}});
  // A timer of 1 fires at the next fire step. If it still reads 1 while the unit is hidden, that
  // step was held back.
  unit.shotTimer = 1;
  links_.arrowHits = true;
  set_->UpdateAI(unit);
  EXPECT_EQ(unit.hitPoints, 29);
  EXPECT_TRUE(unit.Hidden());
  EXPECT_FALSE(unit.Visible());
  links_.contact = true;
  int frames = 0;
  // The limit of 100 ends the loop even if the hide timer never runs out, and the count check
  // below then fails.
  while (unit.Hidden() && frames < 100) {
    EXPECT_EQ(set_->FoeOf(unit).inactive, 1);
    EXPECT_EQ(unit.shotTimer, 1) << "it does not fire while hidden";
    set_->UpdateAI(unit);
    ++frames;
  }
  EXPECT_EQ(frames, 29) << "the hit's own frame counts first";
  // In the frame the hide ends, arrow and contact still miss the unit, yet it can fire. The hide
  // timer is thus counted down after the hit tests and before the fire step, and moving it would
  // change this frame.
  EXPECT_EQ(unit.hitPoints, 29) << "neither arrows nor contact reach it while hidden";
  EXPECT_EQ(links_.touchTests, 0);
  EXPECT_EQ(unit.shotTimer, 0) << "the frame its hide ends, it may fire again";
  set_->UpdateAI(unit);
  EXPECT_EQ(unit.hitPoints, 28) << "and be hit";
}

// The 2 points of contact cost this kind 20 of its 30 hit points, ten times as much. It survives
// with 10, so UpdateAI returns false and the missing push cannot be put down to a defeat.
TEST_F(PrincessEnemyBehaviourTest, BrittleContactTakesTheFactorTimesTheDamageWithoutAPush) {
  PrincessEnemyUnit& unit = Make({{f::kAiKind, 3}, {f::kNoticeRange, 500}});
  links_.contact = true;
  links_.contactDamage = 2;
  const Vec2 before = unit.Position();
  EXPECT_FALSE(set_->UpdateAI(unit));
  EXPECT_EQ(unit.hitPoints, 30 - 20);
  EXPECT_EQ(unit.knockBack.x, 0.0f);
  EXPECT_EQ(unit.knockBack.y, 0.0f);
  set_->UpdateAI(unit);
  EXPECT_FLOAT_EQ(unit.sprite.x, before.x) << "not pushed, and a chaser without speed stays";
}

// The unit is straight to the right of the princess, so the push has no vertical part. With 28 hit
// points left it gets 12.5 and the knocked-back flag. With 0 left it takes the 20 that the links
// name as blow-away speed, and the flag stays off.
TEST_F(PrincessEnemyBehaviourTest, ContactPushesFromThePrincessOrBlowsADefeatedUnitAway) {
  struct Case {
    int32_t damage;
    float speed;
    uint8_t knocked;
  };
  const Case cases[] = {{2, 12.5f, PrincessEnemyUnit::kKnockedBack}, {30, 20.0f, 0}};
  for (const Case& c : cases) {
    PrincessEnemyUnit& unit = Make({});
    links_.contact = true;
    links_.contactDamage = c.damage;
    EXPECT_TRUE(set_->ReactToContact(unit, false, true));
    EXPECT_FLOAT_EQ(unit.knockBack.x, c.speed) << "straight away from her";
    EXPECT_FLOAT_EQ(unit.knockBack.y, 0.0f);
    EXPECT_EQ(unit.flags & PrincessEnemyUnit::kKnockedBack, c.knocked);
  }
}

// A hit lurker turns into kind 1 if the hit leaves it neither pushed nor hidden, because either
// state keeps the contact step from running. Strength 0 does neither. A defeating arrow sets no
// push flag even at strength 50, so that one turns too. No knights touch it in any case here.
TEST_F(PrincessEnemyBehaviourTest, ALurkerTurnsOnlyWhenTheContactStepRuns) {
  struct Case {
    const char* name;
    double strength;
    int16_t damage;
    bool pushedBefore;
    int32_t kind;
  };
  const Case cases[] = {
      {"pushing arrow", 50, 1, false, 5},
      {"hiding arrow", -30, 1, false, 5},
      {"plain arrow", 0, 1, false, 1},
      {"defeating arrow", 50, 30, false, 1},
      {"plain arrow while pushed", 0, 1, true, 5},
  };
  for (const Case& c : cases) {
    // The princess is 40 away and the notice range is 10, so noticing her plays no part in the
    // change of kind.
    PrincessEnemyUnit& unit = Make({{f::kAiKind, 5}, {f::kKnockBackStrength, c.strength}, {f::kNoticeRange, 10}});
    unit.flags |= PrincessEnemyUnit::kImmortal;  // so a defeat leaves it in play to look at
    if (c.pushedBefore) {
      unit.flags |= PrincessEnemyUnit::kKnockedBack;
      // A push left over from an earlier hit. The plain arrow adds none of its own, but the unit
      // still counts as pushed, so it stays a lurker.
      unit.knockBack = {100.0f, 0.0f};
    }
    links_.arrowHits = true;
    links_.arrowDamage = c.damage;
    set_->UpdateAI(unit);
    EXPECT_EQ(unit.aiKind, c.kind) << c.name;
  }
}

// The distance is measured along the scroll direction. For direction 0 a unit at x 130 is 110
// behind the princess and sets off, while one at 150 is just 90 behind and waits. On the return
// trip the side is mirrored, and exactly 100, from 340 to 240, is enough. Directions 2 and 3
// measure along y: 105 sets off, 65 does not.
TEST_F(PrincessEnemyBehaviourTest, ALurkerSetsOffOnceThePrincessIsLevelWithIt) {
  struct Case {
    int direction;
    bool returnTrip;
    Vec2 at;
    int32_t kind;
  };
  // The princess at (240, 135), lurk distance 100.
  const Case cases[] = {
      {0, false, {130.0f, 135.0f}, 4}, {0, false, {150.0f, 135.0f}, 5}, {0, true, {340.0f, 135.0f}, 4},
      {2, false, {240.0f, 30.0f}, 4},  {3, false, {240.0f, 240.0f}, 4}, {3, false, {240.0f, 200.0f}, 5},
  };
  for (const Case& c : cases) {
    map_.scrollDirection = c.direction;
    map_.returnTrip = c.returnTrip;
    PrincessEnemyUnit& unit = Make({{f::kAiKind, 5}, {f::kNoticeRange, 1000}}, c.at);
    set_->UpdateAI(unit);
    EXPECT_EQ(unit.aiKind, c.kind) << c.direction << " " << c.at.x << "," << c.at.y;
    if (c.kind == 4) {
      // Becoming kind 4 also starts its timer with the dash time, in the same update.
      EXPECT_EQ(unit.moveStandTimer, set_->Tuning().dashTime);
    }
  }
}

TEST_F(PrincessEnemyBehaviourTest, BurstsAimOnceAndAZeroTimerNeverFires) {
  const std::vector<Named> shooter = {{f::kAttackKind, 1}, {f::kShotUnitId, kBehavShotId}, {f::kBurstSize, 3},
                                      {f::kBurstInterval, 2}, {f::kNoticeRange, 500},      {f::kReloadMinimum, 9},
                                      {f::kReloadMaximum, 9}};
  PrincessEnemyUnit& unit = Make(shooter);
  // A shot is a unit taken from the free list, so the drop in that list's count is the number of
  // shots. The count is taken after the shooter itself has left the list.
  const int32_t freeBefore = set_->ListOf(CPrincessEnemySet::kFree).count;
  unit.shotTimer = 1;
  // With an interval of 2 the shots fall in calls 0, 2 and 4, so five calls see the whole burst of
  // three.
  for (int frame = 0; frame < 5; ++frame) {
    set_->StepFire(unit);
    if (frame == 0) links_.princess.y = 0.0f;  // she moves; the burst keeps its aim
  }
  EXPECT_EQ(freeBefore - set_->ListOf(CPrincessEnemySet::kFree).count, 3);
  EXPECT_EQ(links_.sounds, std::vector<int>{40}) << "one sound per burst";
  // The shooter waits in the same list, because only its fire step is run here. Walking back from
  // the newest entry meets the shots first and stops at the shooter.
  for (const PrincessEnemyUnit* shot = set_->ListOf(CPrincessEnemySet::kWaiting).newest; shot != &unit;
       shot = shot->prev) {
    // The first shot was aimed at a princess straight to the left. All three must fly that way,
    // although she moved up before the second one.
    EXPECT_FLOAT_EQ(shot->moveDirection.x, -1.0f);
    EXPECT_TRUE((shot->flags2 & PrincessEnemyUnit::kAlwaysActive) != 0);
  }
  EXPECT_EQ(unit.shotTimer, 9) << "equal bounds reload to the minimum";
  EXPECT_EQ(unit.shotsFired, 0);

  // A timer at 0 never counts down to a shot, however long it waits.
  unit.shotTimer = 0;
  // A timer at 0 means that firing is off, not that a shot is due. Fifty calls leave it at 0 and
  // the free list as it was.
  for (int frame = 0; frame < 50; ++frame) set_->StepFire(unit);
  EXPECT_EQ(unit.shotTimer, 0);
  EXPECT_EQ(freeBefore - set_->ListOf(CPrincessEnemySet::kFree).count, 3);
}

// A maximum of 0 is taken as not given, so the reload is always 5. With bounds 0 and 4 the upper
// one is excluded, which leaves 0 to 3.
TEST_F(PrincessEnemyBehaviourTest, ReloadWithoutAMaximumTakesTheMinimum) {
  struct Case {
    double minimum;
    double maximum;
    int16_t low;
    int16_t high;
  };
  const Case cases[] = {{5, 0, 5, 5}, {0, 4, 0, 3}};
  for (const Case& c : cases) {
    PrincessEnemyUnit& unit = Make({{f::kAttackKind, 1}, {f::kShotUnitId, kBehavShotId}, {f::kBurstSize, 1},
                                    {f::kNoticeRange, 500}, {f::kReloadMinimum, c.minimum}, {f::kReloadMaximum, c.maximum}});
    for (int round = 0; round < 20; ++round) {
      // Set by hand each round, since the random reload may give 0 and the unit would then not
      // fire again. Twenty rounds try the range several times.
      unit.shotTimer = 1;
      set_->StepFire(unit);
      EXPECT_GE(unit.shotTimer, c.low) << c.maximum;
      EXPECT_LE(unit.shotTimer, c.high) << c.maximum;
    }
  }
}

// The effect number comes from where the sprite's cell lies on its sheet: here 2 + 8 + 500 = 510.
// The shard picture is the cell to the right of it, at x 64 + 16 = 80. A cell less than one wide
// or with no height gives neither.
TEST_F(PrincessEnemyBehaviourTest, DefeatDropsAndTheBrittleKindShattersByItsCell) {
  struct Case {
    TexRect src;
    std::vector<int32_t> effects;
    size_t sheets;
  };
  const Case cases[] = {
      {{64.0f, 32.0f, 16.0f, 16.0f}, {64 / 32 + 4 * 2 + 500}, 1},
      {{64.0f, 32.0f, 0.5f, 16.0f}, {}, 0},  // no cell to count: no shards
      {{64.0f, 32.0f, 16.0f, 0.0f}, {}, 0},
  };
  for (const Case& c : cases) {
    PrincessEnemyUnit& unit = Make({{f::kAiKind, 3}});
    unit.sprite.src = c.src;
    // The links gather over the whole test, so the lists are emptied before each case is compared.
    links_.effects.clear();
    links_.sheets.clear();
    EXPECT_TRUE(set_->DropOnDeath(unit, true, true));
    EXPECT_EQ(links_.effects, c.effects);
    ASSERT_EQ(links_.sheets.size(), c.sheets);
    if (c.sheets != 0) {
      EXPECT_FLOAT_EQ(links_.sheets[0].x, c.src.x + c.src.width);
    }
  }
  PrincessEnemyUnit& immortal = Make({});
  immortal.flags |= PrincessEnemyUnit::kImmortal;
  // An immortal unit at 0 is not dropped. It gets 32000 hit points back, and the false result
  // tells the caller to keep it.
  immortal.hitPoints = 0;
  EXPECT_FALSE(set_->DropOnDeath(immortal, true, true));
  EXPECT_EQ(immortal.hitPoints, 32000);
}

// The unit's centre may leave the view before its box does. At x 490 part of the box is still
// inside and the unit stays; at 560 all of it is out and UpdateAI returns true. The knock-back of
// 0 shows that it simply went and was not blown away.
TEST_F(PrincessEnemyBehaviourTest, AReleasedUnitGoesOnceItsWholeBoxHasLeftTheView) {
  PrincessEnemyUnit& unit = Make({{f::kAiKind, 4}}, {240.0f, 135.0f});
  unit.flags2 |= PrincessEnemyUnit::kReleaseOffScreen;
  EXPECT_FALSE(set_->UpdateAI(unit)) << "armed on screen";
  unit.sprite.x = 490.0f;
  EXPECT_FALSE(set_->UpdateAI(unit)) << "part of it still shows";
  unit.sprite.x = 560.0f;
  EXPECT_TRUE(set_->UpdateAI(unit));
  EXPECT_EQ(unit.knockBack.x, 0.0f) << "without a blow-away";
}

TEST_F(PrincessEnemyBehaviourTest, MovingOntoThePrincessFellsKnightsAndPushesHerAside) {
  PrincessEnemyUnit& unit = Make({{f::kKnightAllowance, 2}}, {250.0f, 135.0f});
  // The allowance is the number of knights felled by one move onto her. It is handed on in full
  // and not used up, so it still reads 2 afterwards.
  unit.allowanceLeft = 2;
  unit.sprite.box = {-4.0f, -3.0f, 4.0f, 3.0f};  // w 8, h 6: k = 33.3 x 6 / 10
  links_.motion = {1.0f, 0.0f};
  links_.motionSpeed = 30.0f;
  // The unit's box begins at x 246, inside her box that ends at 248. The push is 33.3 times 0.6,
  // or 19.98, and acts against her motion to the right: 30 drops to 10.02, and since that is still
  // above 0 her direction stays the same.
  set_->MoveBy(unit, 1.0f, 0.0f);
  EXPECT_EQ(links_.felled, 2);
  EXPECT_EQ(unit.allowanceLeft, 2);
  EXPECT_NEAR(links_.motionSpeed, 30.0f - 33.3f * 0.6f, 1e-3f) << "the unit to her right slows her";
  EXPECT_FLOAT_EQ(links_.motion.x, 1.0f);

  unit.sprite.x = 400.0f;  // off her: nothing
  set_->MoveBy(unit, 1.0f, 0.0f);
  EXPECT_EQ(links_.felled, 2);
  // A foe record that belongs to no unit is refused. The unit's own record is accepted even though
  // it now stands at 400, so the answer depends on whose record it is and not on an overlap.
  PrincessKnightFoe stranger;
  EXPECT_FALSE(set_->PushPrincessAway(stranger));
  EXPECT_TRUE(set_->PushPrincessAway(set_->FoeOf(unit)));
}

TEST_F(PrincessEnemyBehaviourTest, AFeaturesCallbackRunsInPlaceOfTheKindOnTheUnitsOwnSprite) {
  // Static, so the callback below can reach it without a capture. It gathers the phase bits of all
  // calls.
  static int phases = 0;
  PrincessEnemyUnit& unit = Make({{f::kAiKind, 1}});
  EXPECT_EQ(unit.feature.sprite, &unit.sprite) << "kept through the reset";
  EXPECT_EQ(set_->UnitOfFeature(&unit.feature), &unit);
  // A member-by-member copy would leave the copy's feature aimed at the first unit's sprite. The
  // copy has to point at its own, or moving one unit's feature would move the other.
  PrincessEnemyUnit copy = unit;
  EXPECT_EQ(copy.feature.sprite, &copy.sprite);
  // Returning true answers each phase in turn: the unit may enter, its frame has finished it, and
  // its death is over. All three therefore fall into a single update, and the unit ends in the
  // free list.
  unit.feature.callback = [](PrincessFeatureEnemy*, int phase) {
    phases |= phase;
    return true;
  };
  set_->Update();  // comes in on the callback's word, acts and finishes, its death over at once
  EXPECT_EQ(phases, CPrincessEnemySet::kPhaseEnter | CPrincessEnemySet::kPhaseFrame | CPrincessEnemySet::kPhaseDeath);
  EXPECT_EQ(unit.list, CPrincessEnemySet::kFree);
}

}  // namespace
