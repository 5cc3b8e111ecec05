// The princess enemy set: the pool and its lists, units from the unit table, the per-frame pass (coming in, parking, holding, gliding, dying), area damage, knight contact and drawing.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "compat/win32/Random.h"
#include "modes/princess/enemies/CPrincessEnemySet.h"
#include "modes/princess/sprites/PrincessSpriteSetup.h"
#include "modes/princess/units/CExtraObjParamStatic4OujoZemra.h"
#include "runtime/draw/CDrawMgr.h"
#include "tests/modes/princess/geometry/FakeMapView.h"
#include "tests/modes/princess/hud/PrincessBalanceRows.h"
#include "tests/modes/princess/sprites/PrincessRootFixture.h"

namespace {

namespace f = princessunit;
using Named = hgtools::UnitSpec::Named;

// Exercises the enemy set from outside: a test spawns units from a one-row unit table, steps the
// set with Update or calls one of its steps directly, then checks lists, positions and hit points.
// The set reads the battle through EnemySetLinks and the screen through the fake map, so a test
// changes those fields to change the situation for the next frame. Behaviours, handlers and the
// draw callback report through globals, which the fixture's constructor resets. Every Update
// advances all units in the pool, so units set up earlier may move or act while later ones are
// brought in.
constexpr int32_t kEnemySetUnitId = 10;

// The battle as the enemy set sees it, with everything it is told recorded.
class EnemySetLinks : public PrincessEnemyLinks {
 public:
  // One report of knights falling: where it happened, how many may fall, and the unit id of what
  // they leave behind. The knight contact test matches count against the unit's allowanceLeft and
  // remains against its remainsUnitId.
  struct Defeat {
    Vec2 at;
    int32_t count;
    int32_t remains;
  };
  bool ControlIdle() const override { return idle; }
  bool PrincessControllable() const override { return controllable; }
  Vec2 PrincessScrollStep() const override { return scroll; }
  // Only the pointer is recorded. Units live in the set's pool, so the pointer can still be
  // compared after the unit has gone back to the free list.
  void ReleaseArrowsIn(PrincessEnemyUnit* unit) override { released.push_back(unit); }
  void DefeatNearestKnights(const Vec2& at, int32_t count, int32_t remains) override {
    defeats.push_back({at, count, remains});
  }
  uint32_t FrameCounter() const override { return frame; }

  // The defaults describe ordinary play: no event running, the princess steerable, no scrolling
  // and frame 0. A test therefore sets only what differs, and must put it back before it needs
  // units to act again.
  bool idle = true;
  bool controllable = true;
  Vec2 scroll;
  uint32_t frame = 0;
  std::vector<PrincessEnemyUnit*> released;
  std::vector<Defeat> defeats;
};

// Behaviours and handlers that count their calls and answer as told.
int g_enemySetBehaviourCalls = 0;
bool g_enemySetBehaviourFinishes = false;
int g_enemySetHandlerPhases = 0;  // OR of the phases asked
int g_enemySetHandlerYes = 0;  // the phases it answers true to

bool EnemySetCountingBehaviour(CPrincessEnemySet&, PrincessEnemyUnit&) {
  ++g_enemySetBehaviourCalls;
  return g_enemySetBehaviourFinishes;
}

// Answers per phase by bit mask. With the yes mask at kPhaseFrame, a unit is reported finished
// when asked about its frame, yet the handler still says no when asked whether its death is over,
// which DyingAt depends on.
bool EnemySetRecordingHandler(CPrincessEnemySet*, PrincessEnemyUnit*, int phase) {
  g_enemySetHandlerPhases |= phase;
  return (g_enemySetHandlerYes & phase) != 0;
}

// Shares the behaviour counter and enters no packet, so a test can tell that the callback ran and
// that nothing else drew.
bool EnemySetDrawCallback(CDrawMgr*, SpriteObject*, DrawPacket*, DrawPacket*) {
  ++g_enemySetBehaviourCalls;
  return true;
}

class PrincessEnemySetTest : public princesstest::PrincessRootFixture {
 protected:
  // The set is built last, over a unit table that already holds unit 10. Kind 0, which EnemyUnit
  // gives by default, gets the counting behaviour, so a plain unit stays alive and in place until
  // a test asks otherwise.
  PrincessEnemySetTest() {
    InstallPrincessUnitExtras();
    g_enemySetBehaviourCalls = 0;
    g_enemySetBehaviourFinishes = false;
    g_enemySetHandlerPhases = 0;
    g_enemySetHandlerYes = 0;
    UseUnits({EnemyUnit({})});
    set_ = std::make_unique<CPrincessEnemySet>(&links_);
    set_->SetBehaviour(0, &EnemySetCountingBehaviour);
  }
  // The set is destroyed first, while the links it points to and the unit factory are still there.
  // The factory is process-wide and would otherwise carry over into the next test.
  ~PrincessEnemySetTest() override {
    set_.reset();
    SetUnitExtraFactory(nullptr);
  }

  // Unit 10: a 32-pixel cell drawn at scale 2 with a two-frame looping
  // animation, 3 hit points, then the given fields.
  static hgtools::UnitSpec EnemyUnit(std::vector<Named> named) {
    hgtools::UnitSpec enemyUnit;
    enemyUnit.id = kEnemySetUnitId;
    enemyUnit.name = "Enemy";
    enemyUnit.category = 6;
    enemyUnit.animMode = 6;
    enemyUnit.frameCount = 100;
    enemyUnit.box = {10, 10, 0};
    enemyUnit.named = {{f::kHitPoints, 3}, {f::kAiKind, 0}};
    // The given fields follow the defaults, and for a repeated field the later value counts: a
    // test passing 70000 hit points gets those and not the 3 above.
    enemyUnit.named.insert(enemyUnit.named.end(), named.begin(), named.end());
    return enemyUnit;
  }
  // The record of unit 10 with those fields (the root's table replaced).
  const UnitRecord& Row(std::vector<Named> named, std::string_view actionText = {}, std::string_view names = {}) {
    hgtools::UnitSpec enemyUnit = EnemyUnit(std::move(named));
    enemyUnit.secondNames = actionText;
    enemyUnit.hitNames = names;
    UseUnits({enemyUnit});
    const UnitRecord* unit = Root().unitTable->FindUnit(kEnemySetUnitId);
    EXPECT_NE(unit, nullptr);
    // A static empty record gives the reference something that outlives the call when the lookup
    // fails; the expectation above has already failed the test by then.
    static UnitRecord none;
    return unit != nullptr ? *unit : none;
  }
  // The unit is left on the waiting list, with its position written after the spawn. It does
  // nothing until an Update judges whether that position is near enough to come in.
  PrincessEnemyUnit* SpawnAt(const Vec2& at) {
    PrincessEnemyUnit* unit = set_->SpawnById(kEnemySetUnitId);
    EXPECT_NE(unit, nullptr);
    if (unit != nullptr) {
      unit->sprite.x = at.x;
      unit->sprite.y = at.y;
    }
    return unit;
  }
  // A unit in the middle of the view, brought onto the active list.
  PrincessEnemyUnit* ActiveAt(const Vec2& at = {240.0f, 135.0f}) {
    PrincessEnemyUnit* unit = SpawnAt(at);
    set_->Update();
    EXPECT_EQ(unit->list, CPrincessEnemySet::kActive);
    return unit;
  }
  // An active unit whose next frame finishes it, left dying with the given velocity.
  PrincessEnemyUnit* DyingAt(const Vec2& at, const Vec2& velocity) {
    PrincessEnemyUnit* unit = ActiveAt(at);
    unit->handler = &EnemySetRecordingHandler;
    g_enemySetHandlerYes = CPrincessEnemySet::kPhaseFrame;
    // The velocity must be set before this Update. With none, a unit without a handler would
    // finish dying in the same frame and already be free.
    unit->knockBack = velocity;
    set_->Update();
    g_enemySetHandlerYes = 0;
    unit->handler = nullptr;
    EXPECT_EQ(unit->list, CPrincessEnemySet::kDying);
    return unit;
  }
  void Balance(princesstest::BalanceRows rows) { princesstest::LoadPrincessBalance(global_, rows); }

  princesstest::FakeMapView map_;
  EnemySetLinks links_;
  std::unique_ptr<CPrincessEnemySet> set_;
};

// The free list starts in pool order, oldest first, which makes the order of the first spawns
// predictable. The loop over the other lists can begin at 1 because the free list is number 0.
TEST_F(PrincessEnemySetTest, RegistersWhileItLivesAndStartsWithEveryUnitFree) {
  EXPECT_EQ(Root().registry.enemies, set_.get());
  EXPECT_EQ(GetPrincessEnemySpawnPort(), set_.get());
  const auto& free = set_->ListOf(CPrincessEnemySet::kFree);
  EXPECT_EQ(free.count, CPrincessEnemySet::kUnits);
  int index = 0;
  for (PrincessEnemyUnit* unit = free.oldest; unit != nullptr; unit = unit->next, ++index) {
    ASSERT_EQ(unit, &set_->UnitAt(index)) << "pool order";
  }
  EXPECT_EQ(index, CPrincessEnemySet::kUnits);
  for (int list = 1; list < CPrincessEnemySet::kLists; ++list) EXPECT_EQ(set_->ListOf(list).count, 0);
  set_.reset();
  EXPECT_EQ(Root().registry.enemies, nullptr);
  EXPECT_EQ(GetPrincessEnemySpawnPort(), nullptr);
}

TEST_F(PrincessEnemySetTest, SpawnsWaitUntilThePoolRunsOut) {
  EXPECT_EQ(set_->SpawnById(999), nullptr) << "an id the table lacks";
  EXPECT_EQ(set_->ListOf(CPrincessEnemySet::kFree).count, CPrincessEnemySet::kUnits);

  // A model with its own texture id shows that SpawnCopy takes the sprite as given, while the game
  // values stay at their defaults: no hit points, and 276 as the remains unit.
  PrincessSprite model;
  SetupPrincessSprite(&model, &Row({}), true);
  model.textureId = 7;
  PrincessEnemyUnit* copy = set_->SpawnCopy(model, {50.0f, 60.0f});
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->list, CPrincessEnemySet::kWaiting);
  EXPECT_EQ(copy->sprite.textureId, 7);
  EXPECT_FLOAT_EQ(copy->sprite.x, 50.0f);
  EXPECT_FLOAT_EQ(copy->sprite.y, 60.0f);
  EXPECT_EQ(copy->hitPoints, 0) << "a copy takes the picture, not the unit";
  EXPECT_EQ(copy->remainsUnitId, 276);

  // Counts from 1 because the copy already holds one unit, so this takes exactly the rest of the
  // pool. After that, every way of spawning must refuse and leave the lists unchanged.
  for (int i = 1; i < CPrincessEnemySet::kUnits; ++i) ASSERT_NE(set_->SpawnById(kEnemySetUnitId), nullptr) << i;
  EXPECT_EQ(set_->ListOf(CPrincessEnemySet::kWaiting).count, CPrincessEnemySet::kUnits);
  EXPECT_EQ(set_->SpawnById(kEnemySetUnitId), nullptr);
  EXPECT_EQ(set_->SpawnCopy(model, {0.0f, 0.0f}), nullptr);
  EXPECT_FALSE(set_->SpawnEnemy(Row({}), {0.0f, 0.0f}));
  EXPECT_EQ(set_->ListOf(CPrincessEnemySet::kWaiting).count, CPrincessEnemySet::kUnits);
}

// Gives the fields distinct values, so that a value read into the wrong member shows. Several lie
// outside a narrower type or carry a fraction, to pin down how each one is converted.
TEST_F(PrincessEnemySetTest, InitUnitReadsTheUnitsWords) {
  const UnitRecord& record =
      Row({{f::kShotUnitId, 31},      {f::kBurstSize, 3},       {f::kBurstInterval, 6},  {f::kKnockBackStrength, -30},
           {f::kKnightAllowance, 2},  {f::kHitPoints, 70000},   {f::kWarningLevel, 9},   {f::kReversalPeriod, 4},
           {f::kSpeed, 1.5},          {f::kGoldDropped, 25},    {f::kMoveDirection, 9000}, {f::kSpinRotation, 9000},
           {f::kAiKind, 6},           {f::kAttackKind, 1},      {f::kNoticeRange, 150},  {f::kInnerRadius, 40},
           {f::kRemainsUnitId, 280.7}, {f::kReloadMaximum, 40000}, {f::kReloadMinimum, 40000},
           {f::kExtraDropId, 77},     {f::kVisibleMinimum, 4},  {f::kVisibleMaximum, 9}, {f::kHideLength, 20},
           {f::kMoveTime, 11},        {f::kStandTime, 12},      {f::kHomingRate, -0.25}, {f::kReward, 12.9}},
          "d1", "hit_sound");
  // Leftovers from an earlier life are put in first. InitUnit must clear the handler and flags but
  // keep the list number, because the unit is linked into that list at the time.
  PrincessEnemyUnit unit;
  unit.list = 3;
  unit.handler = &EnemySetRecordingHandler;
  unit.flags = 0xFF;
  set_->InitUnit(unit, record);
  EXPECT_EQ(unit.list, 3) << "its list stays";
  EXPECT_EQ(unit.handler, nullptr);
  EXPECT_EQ(unit.flags, 0);
  EXPECT_EQ(unit.shotUnitId, 31);
  EXPECT_EQ(unit.burstSize, 3);
  EXPECT_EQ(unit.burstInterval, 6);
  EXPECT_EQ(unit.knockBackStrength, -30);
  EXPECT_EQ(unit.allowance, 2);
  // 70000 is 65536 + 4464, so the unit ends up with 4464 hit points. The value wraps here, whereas
  // the reward is capped.
  EXPECT_EQ(unit.hitPoints, static_cast<int16_t>(70000 & 0xFFFF)) << "the low half only";
  EXPECT_EQ(unit.warningLevel, 9);
  EXPECT_EQ(unit.reversalPeriod, 4);
  EXPECT_FLOAT_EQ(unit.speed, 1.5f);
  EXPECT_EQ(unit.gold, 25);
  // A right-scrolling outward trip turns angle 0 to face left: 9000 faces up.
  EXPECT_NEAR(unit.moveDirection.x, 0.0f, 1e-5);
  EXPECT_NEAR(unit.moveDirection.y, -1.0f, 1e-5);
  // Angles are in hundredths of a degree. The spin is a plain rotation, (cos 90, sin 90) = (0, 1),
  // while the move direction above first adds the half turn of the heading: 180 + 90 = 270
  // degrees, or (0, -1).
  EXPECT_NEAR(unit.spinRotation.x, 0.0f, 1e-5);
  EXPECT_NEAR(unit.spinRotation.y, 1.0f, 1e-5);
  EXPECT_EQ(unit.aiKind, 6);
  EXPECT_EQ(unit.attackKind, 1);
  EXPECT_FLOAT_EQ(unit.noticeRange, 150.0f);
  EXPECT_FLOAT_EQ(unit.innerRadius, 40.0f);
  // Fractions are dropped, not rounded: 280.7 gives 280 here, and 12.9 gives a reward of 12 below.
  EXPECT_EQ(unit.remainsUnitId, 280);
  // 40000 does not fit a signed 16-bit value, where it would turn negative and upset the
  // comparison of the two bounds.
  EXPECT_EQ(unit.reloadMaximum, 40000) << "reload bounds are unsigned";
  EXPECT_EQ(unit.reloadMinimum, 40000);
  EXPECT_EQ(unit.shotTimer, 0) << "equal reload bounds start at 0";
  EXPECT_EQ(unit.extraDropId, 77);
  EXPECT_EQ(unit.visibleMinimum, 4);
  EXPECT_EQ(unit.visibleMaximum, 9);
  EXPECT_EQ(unit.hideLength, 20);
  // The visible timer starts at the minimum, 4, because the bounds are in order and a hide length
  // is given. Without usable bounds it is -1, as the fallback test shows.
  EXPECT_EQ(unit.visibleTimer, 4);
  EXPECT_EQ(unit.moveTime, 11);
  EXPECT_EQ(unit.standTime, 12);
  EXPECT_FLOAT_EQ(unit.homingRate, -0.25f);
  EXPECT_EQ(unit.reward, 12);
  EXPECT_FLOAT_EQ(unit.arrowCosine, 0.7f);
  EXPECT_NE(unit.script, nullptr);
  EXPECT_EQ(unit.defeatSound, "hit_sound");
  EXPECT_EQ(unit.scriptState.cursor, PrincessAmlState::kNoCursor);
  EXPECT_EQ(unit.sprite.src.width, 32.0f) << "the sprite comes from the same row";
  EXPECT_FLOAT_EQ(unit.sprite.scale, 2.0f);
}

// Each row changes only the fields it names, so the other columns show the plain defaults: remains
// unit 276, no reward, a visible timer of -1 and no flags. Script and defeat sound stay empty
// because Row is given no texts.
TEST_F(PrincessEnemySetTest, InitUnitFallsBackWhereTheWordsGiveNothingUsable) {
  struct Case {
    const char* what;
    std::vector<Named> named;
    int remains;
    int reward;
    int visibleTimer;
    uint8_t flags;
  };
  const Case cases[] = {
      {"no remains unit", {{f::kRemainsUnitId, 0}}, 276, 0, -1, 0},
      {"a negative remains unit", {{f::kRemainsUnitId, -4}}, 276, 0, -1, 0},
      {"a negative reward", {{f::kReward, -3}}, 276, 0, -1, 0},
      {"a reward beyond 16 bits", {{f::kReward, 1e9}}, 276, 32767, -1, 0},
      {"visible bounds out of order", {{f::kHideLength, 5}, {f::kVisibleMinimum, 9}, {f::kVisibleMaximum, 4}},
       276, 0, -1, 0},
      {"the carried chaser kind", {{f::kAiKind, 4}}, 276, 0, -1, PrincessEnemyUnit::kCarried},
  };
  for (const Case& c : cases) {
    PrincessEnemyUnit unit;
    set_->InitUnit(unit, Row(c.named));
    EXPECT_EQ(unit.remainsUnitId, c.remains) << c.what;
    EXPECT_EQ(unit.reward, c.reward) << c.what;
    EXPECT_EQ(unit.visibleTimer, c.visibleTimer) << c.what;
    EXPECT_EQ(unit.flags, c.flags) << c.what;
    EXPECT_EQ(unit.script, nullptr) << c.what;
    EXPECT_TRUE(unit.defeatSound.empty()) << c.what;
  }
}

// The start is drawn only when the minimum is below the maximum, and it may fall below the
// minimum: for 2 to 10 the accepted range is 0 to 9. Equal or reversed bounds give 0.
TEST_F(PrincessEnemySetTest, ShotTimerStartsBelowTheReloadMaximumOrAtZero) {
  struct Case {
    int minimum;
    int maximum;
    bool drawn;  // a random start below the maximum, else 0
  };
  // A maximum of 0 is never divided by: its timer starts at 0.
  const Case cases[] = {{0, 0, false}, {5, 5, false}, {7, 3, false}, {2, 10, true}, {0, 1, true}};
  for (const Case& c : cases) {
    const UnitRecord& record = Row({{f::kReloadMinimum, static_cast<double>(c.minimum)},
                                    {f::kReloadMaximum, static_cast<double>(c.maximum)}});
    // Repeating with fixed seeds tries a spread of draws while keeping a failure reproducible.
    for (uint32_t seed = 1; seed <= 20; ++seed) {
      compat::srand(seed);
      PrincessEnemyUnit unit;
      set_->InitUnit(unit, record);
      if (c.drawn) {
        EXPECT_GE(unit.shotTimer, 0);
        EXPECT_LT(unit.shotTimer, c.maximum) << c.minimum << "-" << c.maximum;
      } else {
        EXPECT_EQ(unit.shotTimer, 0) << c.minimum << "-" << c.maximum;
      }
    }
  }
}

// Outward, directions 0 to 3 turn angle 0 to 180, 0, 270 and 90 degrees, and the return trip adds
// another 180. With direction 0 and angle 9000 that is 180 + 90 = 270 degrees, which is (0, -1).
TEST_F(PrincessEnemySetTest, AngleZeroFacesAgainstTheScrollOfTheCurrentTrip) {
  struct Case {
    int direction;
    bool returnTrip;
    int32_t angle;
    Vec2 expected;
  };
  const Case cases[] = {
      {0, false, 0, {-1, 0}}, {0, true, 0, {1, 0}},  {1, false, 0, {1, 0}},  {1, true, 0, {-1, 0}},
      {2, false, 0, {0, -1}}, {2, true, 0, {0, 1}},  {3, false, 0, {0, 1}},  {3, true, 0, {0, -1}},
      {0, false, 9000, {0, -1}}, {5, false, 4500, {0.70710678f, 0.70710678f}},  // an unknown direction turns nothing
  };
  for (const Case& c : cases) {
    map_.scrollDirection = c.direction;
    map_.returnTrip = c.returnTrip;
    const Vec2 v = PrincessDirectionFromAngle(c.angle);
    EXPECT_NEAR(v.x, c.expected.x, 1e-5) << c.direction << (c.returnTrip ? " back" : " out") << " " << c.angle;
    EXPECT_NEAR(v.y, c.expected.y, 1e-5) << c.direction << (c.returnTrip ? " back" : " out") << " " << c.angle;
  }
  // The stage's setting names the direction; the map only says which trip.
  PRINCESS_MAPSETTING stage{};
  // Stage and map disagree on purpose. The map's direction 0 would give (-1, 0), so a y of -1 can
  // only come from the stage's setting.
  stage.scrollDirection = PRINCESS_MAPSETTING::kDown;
  Root().currentStage = &stage;
  map_.scrollDirection = 0;
  map_.returnTrip = false;
  EXPECT_NEAR(set_->HeadingOfAngle(0).y, -1.0f, 1e-5);
  // The stage is a local variable, so the root must let go of it before it goes out of scope.
  Root().currentStage = nullptr;
}

// Positions within a row matter, not names. In the Enemy row, entries 1 to 4 are knock-back speed,
// decay, stop and lurk distance, entry 5 is the dash time and entry 6 the brittle factor; the 99s
// at both ends must not show up anywhere. The edge margin is entry 4 of InGameUI2.
TEST_F(PrincessEnemySetTest, TuningComesFromTheBalanceRowsOrTheDefaults) {
  set_->LoadParam();
  EXPECT_EQ(set_->Tuning().dashTime, 30);
  EXPECT_FLOAT_EQ(set_->Tuning().knockBackSpeed, 12.5f);
  EXPECT_FLOAT_EQ(set_->Tuning().knockBackDecay, 0.8f);
  EXPECT_FLOAT_EQ(set_->Tuning().knockBackStop, 0.3f);
  EXPECT_FLOAT_EQ(set_->Tuning().lurkDistance, 100.0f);
  EXPECT_FLOAT_EQ(set_->Tuning().brittleFactor, 10.0f);
  EXPECT_FLOAT_EQ(set_->Tuning().edgeMargin, 100.0f);

  Balance({{"Enemy", {99.0f, 5.0f, 0.5f, 0.2f, 50.0f, 12.7f, 3.0f, 99.0f}}, {"InGameUI2", {1, 2, 3, 4, 40.0f}}});
  set_->LoadParam();
  // 12.7 is cut to 12.
  EXPECT_EQ(set_->Tuning().dashTime, 12);
  EXPECT_FLOAT_EQ(set_->Tuning().knockBackSpeed, 5.0f);
  EXPECT_FLOAT_EQ(set_->Tuning().knockBackDecay, 0.5f);
  EXPECT_FLOAT_EQ(set_->Tuning().knockBackStop, 0.2f);
  EXPECT_FLOAT_EQ(set_->Tuning().lurkDistance, 50.0f);
  EXPECT_FLOAT_EQ(set_->Tuning().brittleFactor, 3.0f);
  EXPECT_FLOAT_EQ(set_->Tuning().edgeMargin, 40.0f);

  Balance({{"Enemy", {0.0f, 5.0f, 0.5f, 0.2f, 50.0f, 1e12f, 3.0f}}});
  set_->LoadParam();
  EXPECT_EQ(set_->Tuning().dashTime, 32767) << "a dash time beyond 16 bits is cut";
  EXPECT_FLOAT_EQ(set_->Tuning().edgeMargin, 100.0f) << "its row is gone";
}

// Follows one unit round all its stations. The waiting pass comes before the active one and the
// dying pass after it, which is why a unit can enter and act, or finish and be freed, within a
// single Update.
TEST_F(PrincessEnemySetTest, AUnitGoesFromFreeThroughWaitingActiveAndDyingBackToFree) {
  PrincessEnemyUnit* unit = SpawnAt({240.0f, 135.0f});
  EXPECT_EQ(unit->list, CPrincessEnemySet::kWaiting);
  EXPECT_EQ(set_->ListOf(CPrincessEnemySet::kFree).count, CPrincessEnemySet::kUnits - 1);
  set_->Update();
  EXPECT_EQ(unit->list, CPrincessEnemySet::kActive) << "in view it comes in";
  EXPECT_EQ(g_enemySetBehaviourCalls, 1) << "and acts in the same frame";
  set_->Update();
  EXPECT_EQ(unit->list, CPrincessEnemySet::kActive);
  EXPECT_EQ(g_enemySetBehaviourCalls, 2);

  // Finished with no velocity: its death is over in the same frame.
  g_enemySetBehaviourFinishes = true;
  set_->Update();
  EXPECT_EQ(unit->list, CPrincessEnemySet::kFree);
  // The arrows held by the unit are released once, as it finishes, so that none of them stays tied
  // to a unit that may be spawned again.
  ASSERT_EQ(links_.released.size(), 1u);
  EXPECT_EQ(links_.released[0], unit);
  EXPECT_EQ(set_->ListOf(CPrincessEnemySet::kFree).count, CPrincessEnemySet::kUnits);
  EXPECT_EQ(set_->ListOf(CPrincessEnemySet::kFree).newest, unit) << "a freed unit goes to the back";
}

// The unit's cell is 32 pixels wide, so at x = -40 it is too far left to come in and at -30 it is
// near enough.
TEST_F(PrincessEnemySetTest, UnitsParkFarOffScreenAndComeBackNearIt) {
  // Outside the view by more than its width, a plain unit keeps waiting.
  PrincessEnemyUnit* waiting = SpawnAt({-40.0f, 135.0f});
  set_->Update();
  EXPECT_EQ(waiting->list, CPrincessEnemySet::kWaiting);
  waiting->sprite.x = -30.0f;
  set_->Update();
  EXPECT_EQ(waiting->list, CPrincessEnemySet::kActive);

  // A handler may let a unit in far away: it is parked and still thinks.
  PrincessEnemyUnit* far = SpawnAt({-500.0f, 135.0f});
  far->handler = &EnemySetRecordingHandler;
  g_enemySetHandlerYes = CPrincessEnemySet::kPhaseEnter;
  set_->Update();
  EXPECT_EQ(far->list, CPrincessEnemySet::kParked);
  // Moves are made after each pass, so the parked pass already ran it.
  EXPECT_EQ(g_enemySetHandlerPhases, CPrincessEnemySet::kPhaseEnter | CPrincessEnemySet::kPhaseFrame);
  g_enemySetHandlerYes = 0;
  g_enemySetHandlerPhases = 0;
  set_->Update();
  EXPECT_EQ(g_enemySetHandlerPhases, CPrincessEnemySet::kPhaseFrame);
  EXPECT_EQ(far->list, CPrincessEnemySet::kParked);
  // Taken while the unit is parked, so the next Update is a full frame on the parked list.
  const int32_t animCounter = far->sprite.animCounter;
  set_->Update();
  EXPECT_EQ(far->sprite.animCounter, animCounter) << "parked units are not animated";
  // The handler still answers no to everything, so coming back from the parked list depends on
  // position alone and not on another kPhaseEnter answer.
  far->sprite.x = 100.0f;
  set_->Update();
  EXPECT_EQ(far->list, CPrincessEnemySet::kActive);

  // An active unit carried far off parks; an always-active one stays.
  PrincessEnemyUnit* keeps = ActiveAt();
  keeps->flags2 = PrincessEnemyUnit::kAlwaysActive;
  // Both are moved equally far away, which leaves the flag as the only reason for their different
  // fates.
  waiting->sprite.x = -500.0f;
  keeps->sprite.x = -500.0f;
  set_->Update();
  EXPECT_EQ(waiting->list, CPrincessEnemySet::kParked);
  EXPECT_EQ(keeps->list, CPrincessEnemySet::kActive);

  // Without a map nothing is far off: parked units all come in.
  ClearPrincessMapView(&map_);
  set_->Update();
  EXPECT_EQ(waiting->list, CPrincessEnemySet::kActive);
  SetPrincessMapView(&map_);
}

TEST_F(PrincessEnemySetTest, AlwaysActiveUnitsComeInAtOnceWhereverTheyAre) {
  PrincessEnemyUnit* unit = SpawnAt({-900.0f, 135.0f});
  unit->flags2 = PrincessEnemyUnit::kAlwaysActive;
  set_->Update();
  EXPECT_EQ(unit->list, CPrincessEnemySet::kActive);
}

// An event and an unsteerable princess hold units differently: a glide continues during an event
// but stops when the princess cannot be steered. kNeverHeld lifts the hold in the case tried here,
// where she cannot be steered.
TEST_F(PrincessEnemySetTest, HeldUnitsStandStillDuringEventsUnlessTheyGlideIn) {
  struct Case {
    const char* what;
    bool idle;
    bool controllable;
    bool gliding;
    uint8_t flags;
    bool acts;    // its behaviour runs
    bool moves;   // its glide goes on
    bool animates;
  };
  const Case cases[] = {
      {"play", true, true, false, 0, true, false, true},
      {"princess not steerable", true, false, false, 0, false, false, false},
      {"princess not steerable, gliding", true, false, true, 0, false, false, false},
      {"event", false, true, false, 0, false, false, false},
      {"event, gliding in", false, true, true, 0, false, true, true},
      {"never held", true, false, false, PrincessEnemyUnit::kNeverHeld, true, false, true},
  };
  for (const Case& c : cases) {
    // Play must be restored before ActiveAt, because the case before may have left everything held
    // and the new unit has to come in.
    links_.idle = true;
    links_.controllable = true;
    PrincessEnemyUnit* unit = ActiveAt();
    unit->flags = c.flags;
    if (c.gliding) {
      unit->glideTarget = {300.0f, 135.0f};
      unit->glideStep = {10.0f, 0.0f};
      unit->glideStepLength = 10.0f;
      unit->glideRemaining = 60.0f;
    }
    links_.idle = c.idle;
    links_.controllable = c.controllable;
    const int calls = g_enemySetBehaviourCalls;
    const int32_t animCounter = unit->sprite.animCounter;
    set_->Update();
    EXPECT_EQ(g_enemySetBehaviourCalls - calls, c.acts ? 1 : 0) << c.what;
    // One glide step of 10 takes it from 240 to 250. A gliding unit slides instead of acting, so
    // no case has both.
    EXPECT_EQ(unit->sprite.x, c.moves ? 250.0f : 240.0f) << c.what;
    EXPECT_EQ(unit->sprite.animCounter != animCounter, c.animates) << c.what;
    // Finishes the unit so that the next case starts with an empty set and its call difference
    // counts one unit only. The glide is cleared first, since a gliding unit would not run the
    // behaviour that ends it.
    g_enemySetBehaviourFinishes = true;
    links_.idle = true;
    links_.controllable = true;
    unit->glideRemaining = 0.0f;
    set_->Update();
    g_enemySetBehaviourFinishes = false;
    ASSERT_EQ(unit->list, CPrincessEnemySet::kFree) << c.what;
  }
}

// With 25 left and steps of 10, the unit goes 275, 285, 295 and then has 5 left, less than a full
// step. It is put on the target, so x becomes 303 and not 305, and y jumps to 140 although the
// step has no y part.
TEST_F(PrincessEnemySetTest, GlidingUnitsSlideIntoPlaceBeforeTheyAct) {
  PrincessEnemyUnit* unit = ActiveAt({275.0f, 135.0f});
  unit->glideTarget = {303.0f, 140.0f};
  unit->glideStep = {10.0f, 0.0f};
  unit->glideStepLength = 10.0f;
  unit->glideRemaining = 25.0f;
  const int calls = g_enemySetBehaviourCalls;
  const float expectedX[] = {285.0f, 295.0f, 303.0f};
  for (float x : expectedX) {
    set_->Update();
    EXPECT_FLOAT_EQ(unit->sprite.x, x);
  }
  EXPECT_FLOAT_EQ(unit->sprite.y, 140.0f) << "it lands on the target";
  EXPECT_FALSE(unit->Gliding());
  // The landing frame still belongs to the glide; the behaviour runs again from the following
  // frame.
  EXPECT_EQ(g_enemySetBehaviourCalls, calls);
  set_->Update();
  EXPECT_EQ(g_enemySetBehaviourCalls, calls + 1);

  // A waiting unit that still glides stays where it is and keeps waiting.
  PrincessEnemyUnit* waiting = SpawnAt({240.0f, 135.0f});
  // It stands in the middle of the view, so the unfinished glide is the only thing keeping it out.
  waiting->glideRemaining = 50.0f;
  waiting->glideStepLength = 10.0f;
  waiting->glideStep = {10.0f, 0.0f};
  set_->Update();
  EXPECT_EQ(waiting->list, CPrincessEnemySet::kWaiting);
  EXPECT_FLOAT_EQ(waiting->sprite.x, 240.0f);
}

// The classes are 1 left, 2 right, 3 above and 4 below, with 0 for none. The view is 480 by 270
// and the default margin 100, so -100 still counts and -101 does not. Points on the border count
// as inside, which makes (-1, 270) a left-edge case and not a corner.
TEST_F(PrincessEnemySetTest, EdgeClassesCoverTheBandBesideTheViewButNotItsCorners) {
  struct Case {
    Vec2 at;
    int edge;
  };
  const Case cases[] = {
      {{-50, 100}, 1},  {{-100, 100}, 1}, {{-101, 100}, 0}, {{530, 100}, 2},  {{581, 100}, 0},
      {{240, -50}, 3},  {{240, -101}, 0}, {{240, 320}, 4},  {{240, 371}, 0},  {{-50, -50}, 0},
      {{530, 320}, 0},  {{240, 135}, 0},  {{0, 0}, 0},      {{480, 270}, 0},  {{-1, 270}, 1},
  };
  PrincessEnemyUnit unit;
  for (const Case& c : cases) {
    unit.sprite.x = c.at.x;
    unit.sprite.y = c.at.y;
    EXPECT_EQ(set_->ClassifyEdge(unit), c.edge) << c.at.x << ", " << c.at.y;
  }
  ClearPrincessMapView(&map_);
  unit.sprite.x = -50.0f;
  EXPECT_EQ(set_->ClassifyEdge(unit), 0) << "no map";
  SetPrincessMapView(&map_);
}

// Level 0 takes the highest among units on screen, 7 of 3 and 7, and levels 1 to 4 use the edge
// classes. The unit at y = 330 is 60 below the view and counts as 5; the one at x = -150 is past
// the 100-pixel band, so its 9 is ignored.
TEST_F(PrincessEnemySetTest, WarningLevelsTakeTheHighestOnScreenAndPerEdge) {
  ActiveAt()->warningLevel = 3;
  ActiveAt({100.0f, 100.0f})->warningLevel = 7;
  SpawnAt({-50.0f, 100.0f})->warningLevel = 4;   // waiting beside the left edge
  SpawnAt({-60.0f, 120.0f})->warningLevel = 2;
  SpawnAt({240.0f, 330.0f})->warningLevel = 5;   // below
  SpawnAt({-150.0f, 100.0f})->warningLevel = 9;  // beyond the band
  set_->Update();
  EXPECT_EQ(set_->WarningLevel(0), 7);
  EXPECT_EQ(set_->WarningLevel(1), 4);
  EXPECT_EQ(set_->WarningLevel(2), 0);
  EXPECT_EQ(set_->WarningLevel(3), 0);
  EXPECT_EQ(set_->WarningLevel(4), 5);

  // The old levels must not linger: the held frame puts all of them back to 0, even though the
  // units have not moved.
  links_.controllable = false;  // everything held: nothing counts
  set_->Update();
  for (int level = 0; level < CPrincessEnemySet::kWarningLevels; ++level) EXPECT_EQ(set_->WarningLevel(level), 0);
}

// A blown-away unit moves 9 pixels a frame sideways plus the scroll step. Only the sign of its
// horizontal velocity matters: -3 gives 240 - 9 + 2 = 233, and 0 gives 100 + 9 + 2 = 111.
TEST_F(PrincessEnemySetTest, BlownAwayUnitsFlySpinningUntilTheyLeaveTheView) {
  links_.scroll = {2.0f, 1.0f};
  PrincessEnemyUnit* unit = DyingAt({240.0f, 135.0f}, {-3.0f, 0.0f});
  // While it had its handler, the handler said its death was not over.
  EXPECT_FLOAT_EQ(unit->sprite.x, 240.0f);
  set_->Update();
  EXPECT_FLOAT_EQ(unit->sprite.x, 240.0f - 9.0f + 2.0f);
  EXPECT_FLOAT_EQ(unit->sprite.y, 136.0f);
  // The first flight frame lifts it by 6 and turns it by 0.5 radians; a flight to the right turns
  // it the other way.
  EXPECT_FLOAT_EQ(unit->sprite.height, 6.0f);
  EXPECT_NEAR(unit->sprite.direction.x, std::cos(0.5f), 1e-5);
  EXPECT_NEAR(unit->sprite.direction.y, std::sin(0.5f), 1e-5) << "turned the positive way for a flight left";

  PrincessEnemyUnit other;
  other.knockBack = {0.0f, 4.0f};  // vx of 0 counts as flying right
  other.sprite.x = 100.0f;
  other.sprite.y = 100.0f;
  EXPECT_FALSE(set_->StepBlownAway(other));
  EXPECT_FLOAT_EQ(other.sprite.x, 111.0f);
  EXPECT_NEAR(other.sprite.direction.y, -std::sin(0.5f), 1e-5);

  int frames = 0;
  // At 7 pixels a frame net, the unit needs 34 more frames from x = 233 to cross the left edge, so
  // a limit of 40 leaves a few for clearing it. The cap of 100 only keeps a failure from looping
  // forever.
  while (unit->list == CPrincessEnemySet::kDying && frames < 100) {
    set_->Update();
    ++frames;
  }
  EXPECT_EQ(unit->list, CPrincessEnemySet::kFree);
  EXPECT_LT(frames, 40);
  EXPECT_EQ(links_.released.size(), 1u);
}

// The radius is inclusive: 30 away is hit and 31 is not. Active units lose hit points, and only
// those brought to 0 or below lose their push, while a dying unit in range has its flight ended.
TEST_F(PrincessEnemySetTest, AreaDamageHurtsActiveUnitsAndEndsBlowAwaysInItsRadius) {
  PrincessEnemyUnit* hurt = ActiveAt({100.0f, 100.0f});
  PrincessEnemyUnit* killed = ActiveAt({130.0f, 100.0f});  // on the radius itself
  PrincessEnemyUnit* spared = ActiveAt({131.0f, 100.0f});
  hurt->hitPoints = 5;
  killed->hitPoints = 2;
  for (PrincessEnemyUnit* unit : {hurt, killed, spared}) unit->knockBack = {1.0f, 1.0f};
  PrincessEnemyUnit* dying = DyingAt({110.0f, 110.0f}, {5.0f, 0.0f});
  // Bringing this one in runs two more frames, in which the first dying unit flies from x = 110 to
  // 128. It is then about 29.7 from the centre, just inside the radius of 30; another Update
  // before the damage would carry it out.
  PrincessEnemyUnit* flying = DyingAt({300.0f, 100.0f}, {5.0f, 0.0f});

  set_->AreaDamage({100.0f, 100.0f}, 2, 30.0f);
  EXPECT_EQ(hurt->hitPoints, 3);
  EXPECT_EQ(hurt->knockBack.x, 1.0f) << "a survivor keeps its push";
  EXPECT_EQ(killed->hitPoints, 0);
  EXPECT_EQ(killed->knockBack.x, 0.0f);
  EXPECT_EQ(killed->list, CPrincessEnemySet::kActive) << "it dies at its own next update";
  EXPECT_EQ(spared->hitPoints, 3);
  EXPECT_EQ(dying->knockBack.x, 0.0f);
  EXPECT_EQ(flying->knockBack.x, 5.0f);

  set_->Update();
  EXPECT_EQ(dying->list, CPrincessEnemySet::kFree);
  EXPECT_EQ(flying->list, CPrincessEnemySet::kDying);

  // -32700 - 32000 is -64700, which would wrap to 836 in 16 bits and bring the unit back to life.
  hurt->hitPoints = -32700;
  set_->AreaDamage({100.0f, 100.0f}, 32000, 1.0f);
  EXPECT_EQ(hurt->hitPoints, -32768) << "hit points stop at the 16-bit floor";
}

// Contact needs positive hit points, a height of at most about 0.1, some allowance left and boxes
// that really overlap. At x = 260 the unit's box begins at 250, exactly where the princess's ends,
// and that shared edge is not enough.
TEST_F(PrincessEnemySetTest, KnightsFallWhereAGroundedUnitWithAllowanceTouchesTheBox) {
  struct Case {
    const char* what;
    int16_t hitPoints;
    float height;
    uint16_t allowanceLeft;
    Vec2 at;
    bool itself;
    bool defeats;
  };
  const Case cases[] = {
      {"touching", 3, 0.0f, 2, {240, 135}, false, true},
      {"just on the ground", 3, 0.1f, 1, {245, 140}, false, true},
      {"no hit points", 0, 0.0f, 2, {240, 135}, false, false},
      {"in the air", 3, 0.2f, 2, {240, 135}, false, false},
      {"no allowance left", 3, 0.0f, 0, {240, 135}, false, false},
      {"boxes only touching", 3, 0.0f, 2, {260, 135}, false, false},
      {"the object itself", 3, 0.0f, 2, {240, 135}, true, false},
  };
  PrincessSprite princess;
  princess.x = 240.0f;
  princess.y = 135.0f;
  princess.box = {-10.0f, -10.0f, 10.0f, 10.0f};
  for (const Case& c : cases) {
    links_.defeats.clear();
    PrincessEnemyUnit* unit = ActiveAt();
    unit->hitPoints = c.hitPoints;
    unit->sprite.height = c.height;
    // Set after ActiveAt because each frame's UpdateAI refills it from the allowance. Its value is
    // what gets passed on as the number of knights that may fall.
    unit->allowanceLeft = c.allowanceLeft;
    unit->remainsUnitId = 280;
    unit->sprite.box = {-10.0f, -10.0f, 10.0f, 10.0f};
    unit->sprite.x = c.at.x;
    unit->sprite.y = c.at.y;
    // The result is false even when knights fall; the contact shows only through the links. In the
    // last case the unit's own sprite is passed in, which must not count as touching itself.
    EXPECT_FALSE(set_->TouchPrincessBox(c.itself ? unit->sprite : princess)) << c.what;
    ASSERT_EQ(links_.defeats.size(), c.defeats ? 1u : 0u) << c.what;
    if (c.defeats) {
      EXPECT_EQ(links_.defeats[0].count, c.allowanceLeft) << c.what;
      EXPECT_EQ(links_.defeats[0].remains, 280) << c.what;
      EXPECT_FLOAT_EQ(links_.defeats[0].at.x, c.at.x) << c.what;
    }
    unit->hitPoints = 0;  // out of the way of the next case
  }
}

// A handler takes the place of the kind's behaviour and does not run beside it. Kinds without a
// behaviour, emptied or out of range, leave the unit unfinished.
TEST_F(PrincessEnemySetTest, UpdateAIRunsTheHandlerOrTheKindsBehaviour) {
  set_->SetBehaviour(1, &EnemySetCountingBehaviour);
  set_->SetBehaviour(2, nullptr);  // an emptied kind does nothing
  set_->SetBehaviour(8, &EnemySetCountingBehaviour);  // out of range: ignored
  set_->SetBehaviour(-1, &EnemySetCountingBehaviour);
  g_enemySetBehaviourFinishes = true;
  struct Case {
    int32_t kind;
    bool handler;
    bool calls;
    bool finished;
  };
  const Case cases[] = {{0, false, true, true}, {1, false, true, true},  {2, false, false, false},
                        {8, false, false, false}, {-1, false, false, false}, {1, true, false, false}};
  for (const Case& c : cases) {
    PrincessEnemyUnit unit;
    unit.aiKind = c.kind;
    unit.allowance = 3;
    unit.handler = c.handler ? &EnemySetRecordingHandler : nullptr;
    g_enemySetHandlerPhases = 0;
    const int calls = g_enemySetBehaviourCalls;
    EXPECT_EQ(set_->UpdateAI(unit), c.finished) << c.kind;
    EXPECT_EQ(g_enemySetBehaviourCalls - calls, c.calls ? 1 : 0) << c.kind;
    EXPECT_EQ(g_enemySetHandlerPhases, c.handler ? CPrincessEnemySet::kPhaseFrame : 0) << c.kind;
    EXPECT_EQ(unit.allowanceLeft, 3) << "the allowance is refilled every frame";
  }
  EXPECT_EQ(set_->Behaviour(8), nullptr);
  EXPECT_EQ(set_->Behaviour(2), nullptr);
}

// Arming needs both the kReleaseOffScreen flag and a position well inside the view, so a unit that
// is still arriving is not armed at once.
TEST_F(PrincessEnemySetTest, ReleaseIsArmedOnceTheUnitHasBeenWellOnScreen) {
  struct Case {
    uint8_t flags2;
    Vec2 at;
    bool armed;
  };
  const Case cases[] = {
      {PrincessEnemyUnit::kReleaseOffScreen, {240, 135}, true},
      {PrincessEnemyUnit::kReleaseOffScreen, {10, 135}, false},  // within half its size of the edge
      {0, {240, 135}, false},
  };
  for (const Case& c : cases) {
    PrincessEnemyUnit unit;
    // The sprite needs its real size here: 32 pixels at scale 2 is 64, so at x = 10 it still
    // reaches over the left edge by half its size, 32.
    SetupPrincessSprite(&unit.sprite, &Row({}), true);
    unit.flags2 = c.flags2;
    unit.sprite.x = c.at.x;
    unit.sprite.y = c.at.y;
    set_->UpdateAI(unit);
    EXPECT_EQ((unit.flags & PrincessEnemyUnit::kReleaseArmed) != 0, c.armed) << c.at.x;
  }
}

// The links are wired by hand, with the leader held apart from the member list, so leaving has to
// clear the leader pointer in one case and unlink from the list in the other.
TEST_F(PrincessEnemySetTest, FinishedUnitsLeaveTheirGroup) {
  PrincessGroup group;
  PrincessEnemyUnit* leader = ActiveAt({100.0f, 100.0f});
  PrincessEnemyUnit* member = ActiveAt({150.0f, 120.0f});
  PrincessEnemyUnit* stays = ActiveAt({200.0f, 120.0f});
  for (PrincessEnemyUnit* unit : {leader, member, stays}) unit->groupLink.group = &group;
  group.leader = &leader->groupLink;
  group.members.Append(&member->groupLink);
  group.members.Append(&stays->groupLink);
  // The set finds the unit that contains a given link. A link that belongs to no unit in the pool
  // gives null.
  EXPECT_EQ(set_->UnitOfGroupLink(&member->groupLink), member);
  PrincessGroupLink loose;
  EXPECT_EQ(set_->UnitOfGroupLink(&loose), nullptr);

  stays->handler = &EnemySetRecordingHandler;  // does not finish
  g_enemySetBehaviourFinishes = true;
  set_->Update();
  EXPECT_EQ(group.leader, nullptr);
  EXPECT_EQ(group.members.count, 1);
  EXPECT_EQ(group.members.oldest, &stays->groupLink);
  EXPECT_EQ(leader->groupLink.group, nullptr);
  EXPECT_EQ(member->groupLink.group, nullptr);
  EXPECT_EQ(stays->groupLink.group, &group);
  // Leader and member leave in list order: the last one leaving is remembered.
  EXPECT_FLOAT_EQ(group.lastPos.x, 150.0f);
  EXPECT_FLOAT_EQ(group.lastPos.y, 120.0f);
}

class PrincessEnemyDrawTest : public PrincessEnemySetTest {
 protected:
  // The four colours differ so that the marker test can see them restored. The shadow packet
  // starts as a copy and is then filled separately by DrawUnit.
  PrincessEnemyDrawTest() {
    DrawPacket::Setup(&packet_, DrawPacket::kWorldSprite, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 0,
                      0x11111111u, 0x22222222u, 0x33333333u, 0x44444444u);
    DrawPacket::Copy(&shadow_, &packet_);
  }
  CDrawMgr& Manager() { return *global_->drawMgr; }

  DrawPacket packet_{};
  DrawPacket shadow_{};
};

// Hiding removes the picture but not the shadow. The limit for drawing lies between 100 and 129
// pixels beside the view, and beyond it neither is entered.
TEST_F(PrincessEnemyDrawTest, UnitsDrawShadowAndPictureUnlessHiddenOrFarOff) {
  struct Case {
    const char* what;
    int16_t hiddenTimer;
    Vec2 at;
    bool withShadow;
    int packets;
  };
  const Case cases[] = {
      {"shown", 0, {240, 135}, true, 2},
      {"without a shadow", 0, {240, 135}, false, 1},
      {"hidden: its shadow only", 30, {240, 135}, true, 1},
      {"hidden, no shadow", 30, {240, 135}, false, 0},
      {"just off screen", 0, {-100, 135}, true, 2},
      {"far off screen", 0, {-129, 135}, true, 0},
  };
  for (const Case& c : cases) {
    PrincessEnemyUnit* unit = SpawnAt(c.at);
    unit->hiddenTimer = c.hiddenTimer;
    const int before = Manager().PacketCount();
    // DrawUnit takes the unit directly and does not mind its list, so the units can stay waiting
    // and no Update is needed.
    set_->DrawUnit(&Manager(), c.withShadow ? &shadow_ : nullptr, &packet_, *unit);
    EXPECT_EQ(Manager().PacketCount() - before, c.packets) << c.what;
  }
  EXPECT_FLOAT_EQ(shadow_.depth, 0.0f);
  // Still the position from the case before last: the unit at -129 was skipped before its shadow
  // packet was touched.
  EXPECT_FLOAT_EQ(shadow_.x, -100.0f);

  PrincessEnemyUnit* drawn = SpawnAt({240.0f, 135.0f});
  drawn->sprite.drawCallback = &EnemySetDrawCallback;
  drawn->sprite.x = -900.0f;  // a handler draws even far off
  const int before = Manager().PacketCount();
  const int calls = g_enemySetBehaviourCalls;
  set_->DrawUnit(&Manager(), &shadow_, &packet_, *drawn);
  EXPECT_EQ(g_enemySetBehaviourCalls, calls + 1);
  EXPECT_EQ(Manager().PacketCount(), before) << "the handler alone draws";
}

// Mirroring shows as a negative scale on that axis, with 2 being the unit's own scale. The
// direction (0, 1) is a quarter turn, about 1.5708 radians, but is used only when kRotate is set.
TEST_F(PrincessEnemyDrawTest, DrawFlagsMirrorAndTurnThePicture) {
  struct Case {
    uint8_t flags;
    float scaleX;
    float scaleY;
    bool turned;
  };
  const Case cases[] = {{0, 2, 2, false},
                        {SpriteObject::kMirrorX, -2, 2, false},
                        {SpriteObject::kMirrorY, 2, -2, false},
                        {SpriteObject::kMirrorX | SpriteObject::kMirrorY | PrincessSprite::kRotate, -2, -2, true}};
  for (const Case& c : cases) {
    PrincessEnemyUnit* unit = SpawnAt({240.0f, 135.0f});
    unit->sprite.flags = c.flags;
    unit->sprite.direction = {0.0f, 1.0f};
    set_->DrawUnit(&Manager(), nullptr, &packet_, *unit);
    EXPECT_FLOAT_EQ(packet_.scaleX, c.scaleX) << int{c.flags};
    EXPECT_FLOAT_EQ(packet_.scaleY, c.scaleY) << int{c.flags};
    EXPECT_NEAR(packet_.rotation, c.turned ? 1.5707963f : 0.0f, 1e-5) << int{c.flags};
    EXPECT_FLOAT_EQ(packet_.x, 240.0f);
  }
}

// Markers sit on the border of the view in screen coordinates. With the view starting at (1000,
// 500), a unit at (950, 600) gets its marker at (0, 100): x is held at the edge and y is the
// distance from the top.
TEST_F(PrincessEnemyDrawTest, EdgeMarkersPointAtUnitsBesideTheViewAndBlink) {
  struct Case {
    Vec2 at;
    float u, v;
    float offsetX, offsetY;
    float x, y;
  };
  map_.view = {1000.0f, 500.0f, 1480.0f, 770.0f};
  const Case cases[] = {
      {{950, 600}, 128, 224, 0, -16, 0, 100},
      {{1530, 610}, 160, 192, -32, -16, 480, 110},
      {{1200, 450}, 128, 192, -16, 0, 200, 0},
      {{1210, 820}, 160, 224, -16, -32, 210, 270},
  };
  for (const Case& c : cases) {
    PrincessEnemyUnit* unit = SpawnAt(c.at);  // waiting outside the view
    const int before = Manager().PacketCount();
    set_->DrawEdgeMarkers(&Manager(), &packet_);
    ASSERT_EQ(Manager().PacketCount() - before, 1) << c.at.x << ", " << c.at.y;
    EXPECT_EQ(packet_.textureId, 24);
    EXPECT_FLOAT_EQ(packet_.srcU, c.u);
    EXPECT_FLOAT_EQ(packet_.srcV, c.v);
    EXPECT_FLOAT_EQ(packet_.width, 32.0f);
    // The offset keeps the 32-pixel marker on screen and centred on the unit's row or column: 0 at
    // the left edge, -32 at the right, and -16 along the edge.
    EXPECT_FLOAT_EQ(packet_.offsetX, c.offsetX);
    EXPECT_FLOAT_EQ(packet_.offsetY, c.offsetY);
    EXPECT_FLOAT_EQ(packet_.x, c.x);
    EXPECT_FLOAT_EQ(packet_.y, c.y);
    bool whiteMarker = false;
    // The manager also holds the markers of earlier cases and returns packets in drawing order, so
    // this case's marker is found by its position, which no other case shares.
    for (int i = 0; i < Manager().PacketCount(); ++i) {
      const DrawPacket& entered = Manager().OrderedPacket(i);
      if (entered.x == c.x && entered.y == c.y) whiteMarker = entered.colour[0] == 0xFFFFFFFFu;
    }
    EXPECT_TRUE(whiteMarker) << "the marker is drawn in white";
    EXPECT_EQ(packet_.colour[0], 0x11111111u) << "the caller's colours come back";
    EXPECT_EQ(packet_.colour[3], 0x44444444u);
    unit->sprite.x = 5000.0f;  // beyond the band: no more marker
  }

  // Well inside the view, or an active unit near it: no marker.
  ActiveAt({1240.0f, 635.0f});
  PrincessEnemyUnit* active = ActiveAt({1240.0f, 635.0f});
  // Fifty pixels to the left is inside the band, but an active unit this close is still drawn
  // itself, so no marker is due.
  active->sprite.x = 950.0f;
  int before = Manager().PacketCount();
  set_->DrawEdgeMarkers(&Manager(), &packet_);
  EXPECT_EQ(Manager().PacketCount(), before);

  // An active unit far off (kept active) beside the view gets one.
  Balance({{"InGameUI2", {0, 0, 0, 0, 300.0f}}});
  set_->LoadParam();
  active->sprite.x = 850.0f;
  before = Manager().PacketCount();
  set_->DrawEdgeMarkers(&Manager(), &packet_);
  EXPECT_EQ(Manager().PacketCount() - before, 1);
  links_.frame = 4;
  before = Manager().PacketCount();
  set_->DrawEdgeMarkers(&Manager(), &packet_);
  EXPECT_EQ(Manager().PacketCount(), before) << "hidden while the frame's 4 bit is set";
  // In 8 the 4 bit is clear again, so markers alternate in runs of four frames: shown for 0 to 3,
  // hidden for 4 to 7. The count saved before frame 4 still serves, as nothing was entered then.
  links_.frame = 8;
  set_->DrawEdgeMarkers(&Manager(), &packet_);
  EXPECT_EQ(Manager().PacketCount() - before, 1);
}

}  // namespace
