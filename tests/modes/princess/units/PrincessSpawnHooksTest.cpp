// The princess unit records' extras as the unit table loads them, and what each unit category's spawn hook puts into play.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "modes/princess/root/CPrincessZemra.h"
#include "modes/princess/sets/CPrincessEffectSet.h"
#include "modes/princess/sets/CPrincessGroupSet.h"
#include "modes/princess/sets/CPrincessTreasureSet.h"
#include "modes/princess/units/CExtraObjParamStatic4OujoZemra.h"
#include "modes/princess/units/PrincessSpawnHooks.h"
#include "tests/modes/princess/sprites/PrincessRootFixture.h"
#include "tools/writers/ContainerWriter.h"
#include "tools/writers/UnitTableWriter.h"

namespace {

// Taken from the unit header and not written as a number, so the coin row in the table below sits
// under the id the treasure code names.
constexpr int32_t kCoin = princesstreasureunit::kCoinUnitId;

// The effect set's newest active record.
const PrincessEffect* NewestEffect(const CPrincessEffectSet& set) {
  // The list runs from oldest to newest through next, so the last record reached is the newest. An
  // empty set gives null, which callers have to check first.
  const PrincessEffect* e = set.Oldest();
  while (e != nullptr && e->next != nullptr) e = e->next;
  return e;
}

// The port is registered for exactly as long as this object lives, because the constructor sets it
// and the destructor clears it. A test picks between "with enemy set" and "without" just by
// creating or dropping one, and then reads back what the hooks handed over.
class RecordingEnemyPort : public PrincessEnemySpawnPort {
 public:
  RecordingEnemyPort() { SetPrincessEnemySpawnPort(this); }
  ~RecordingEnemyPort() override { ClearPrincessEnemySpawnPort(this); }
  bool SpawnEnemy(const UnitRecord& unit, const Vec2& at) override {
    spawned.push_back(unit.id);
    where = at;
    return true;
  }
  // The answer is the same for whatever angle is asked, so a velocity check can't show that the
  // right angle came in. The angle is kept in askedAngle for that purpose.
  Vec2 HeadingOfAngle(int32_t hundredths) const override {
    askedAngle = hundredths;
    return {0.0f, 1.0f};
  }
  std::vector<int32_t> spawned;
  Vec2 where;
  // Mutable because HeadingOfAngle is const. The -1 means that nobody has asked yet.
  mutable int32_t askedAngle = -1;
};

// Stands in for the battle around an effect. The queries give neutral answers, and only the two
// area calls leave a trace.
class RecordingWorld : public PrincessEffectWorld {
 public:
  bool InScriptedSequence() const override { return false; }
  bool PlayerHeld() const override { return false; }
  bool HasPlayer() const override { return false; }
  Vec2 PlayerPosition() const override { return {}; }
  int32_t PowerLevel(int) const override { return 0; }
  void SetPowerLevel(int, int32_t) override {}
  void DamageEnemiesAround(const Vec2& point, int32_t damage, float radius) override {
    damageAt = point;
    // The parameter hides the member of the same name, hence this->.
    this->damage = damage;
    damageRadius = radius;
    ++calls;
  }
  void StrikeKnightsAround(const Vec2& point, float radius) override {
    strikeAt = point;
    strikeRadius = radius;
    // Damage calls count as ones and strikes as tens, so one number tells both: 11 is one of each,
    // while 2 or 20 would be the same call made twice. The order of the two isn't recorded.
    calls += 10;
  }
  Vec2 damageAt;
  Vec2 strikeAt;
  int32_t damage = 0;
  float damageRadius = 0.0f;
  float strikeRadius = 0.0f;
  int calls = 0;
};

class PrincessSpawnHooksTest : public princesstest::PrincessRootFixture {
 protected:
  // The extras' factory has to be in place before a test loads its unit table, since the extras
  // are made as the rows load. The destructor takes the factory out again because it is global and
  // would otherwise reach into later tests.
  PrincessSpawnHooksTest() { InstallPrincessUnitExtras(); }
  ~PrincessSpawnHooksTest() override { SetUnitExtraFactory(nullptr); }

  void UseSpawnUnits() {
    // The category picks the hook, and the numbers in stats mean different things per category.
    // For gold (category 8) they are, from the second on, piece count, speed, gold value and angle
    // in hundredths of a degree: unit 62 asks for 4 pieces at speed 3, worth 10, from 90 degrees.
    // For the blast (category 9) the first stat is the damage, 12, and the first box number the
    // radius, 40.
    UseUnits({
        {.id = kCoin, .name = "coin", .category = 7},
        {.id = 20, .name = "spark", .category = 1, .texture = 2},
        {.id = 21, .name = "dust", .category = 2},
        {.id = 22, .name = "glow", .category = 3},
        {.id = 23, .name = "flash", .category = 4},
        {.id = 30, .name = "chest", .category = 5},
        {.id = 31, .name = "power", .category = 11},
        {.id = 40, .name = "bat", .category = 6, .secondNames = "F40L9000"},
        {.id = 50, .name = "hidden", .category = 7},
        {.id = 60, .name = "rest", .category = 8, .stats = {0, 0, 0.0f, 25, 0, 0}},
        {.id = 61, .name = "hop", .category = 8, .stats = {0, -1, 0.0f, 25, 0, 0}},
        {.id = 62, .name = "ring", .category = 8, .stats = {0, 4, 3.0f, 10, 9000, 0}},
        {.id = 70, .name = "blast", .category = 9, .stats = {12, 0, 0.0f, 0, 0, 0}, .box = {40, 8, 2}},
        {.id = 80, .name = "troop", .category = 12},
        {.id = 90, .name = "knight", .category = 0},
    });
  }
  // Needs UseSpawnUnits to have run and an id from its table, as the returned reference comes
  // straight from the pointer found.
  const UnitRecord& Unit(int32_t id) {
    const UnitRecord* unit = Root().unitTable->FindUnit(id);
    EXPECT_NE(unit, nullptr) << id;
    return *unit;
  }
  // The unit through its category's hook; false when the category has none.
  bool Hook(int32_t id, float x, float y) {
    const UnitRecord& unit = Unit(id);
    // The category indexes the hook table directly, so only units whose category lies inside the
    // table may come through here.
    const PrincessCategoryHandler hook = PrincessSpawnHooks()[static_cast<size_t>(unit.category)];
    if (hook == nullptr) return false;
    // A hook returns false even when it has spawned something. The true that follows only tells
    // the test that a hook existed and ran.
    EXPECT_FALSE(hook(nullptr, unit, x, y)) << "a hook makes its object itself";
    return true;
  }
};

TEST_F(PrincessSpawnHooksTest, RowsCarryTheirScriptAndNameText) {
  UNIT_TBL full = hgtools::UnitTableWriter::Row({.id = 3, .name = "full"});
  // Both text fields are filled completely, leaving no terminating zero, so a reader that relies
  // on one would run on into the neighbouring field.
  std::memset(full.secondNames, 'F', sizeof full.secondNames);
  std::memset(full.hitNames, 'N', sizeof full.hitNames);
  hgtools::UnitTableWriter table;
  table.Add({.id = 1, .name = "walker", .hitNames = "PRINCESS|KNIGHT", .secondNames = "F40L90F40R"});
  table.Add({.id = 2, .name = "still"});
  table.AddRow(full);
  GlobalCscv().Assign(hgtools::ContainerWriter().Add("princessUnitTbl", "", table.Bytes()).Bytes());
  CUnitTblReader reader;
  reader.SetNameTables(PrincessUnitNames());
  ASSERT_TRUE(reader.Load(CPrincessZemra::kUnitTableFile));

  const CExtraObjParamStatic4OujoZemra* walker = PrincessUnitExtra(*reader.FindUnit(1));
  ASSERT_NE(walker, nullptr);
  ASSERT_NE(walker->script, nullptr);
  // F40, L90, F40 and R: an operation may stand without a number.
  EXPECT_EQ(walker->script->Ops().size(), 4u);
  EXPECT_EQ(walker->nameText, "PRINCESS|KNIGHT");
  EXPECT_EQ(PrincessUnitScript(*reader.FindUnit(1)), walker->script.get());

  const CExtraObjParamStatic4OujoZemra* still = PrincessUnitExtra(*reader.FindUnit(2));
  ASSERT_NE(still, nullptr) << "every row has its extra";
  EXPECT_EQ(still->script, nullptr);
  EXPECT_TRUE(still->nameText.empty());
  EXPECT_EQ(PrincessUnitScript(*reader.FindUnit(2)), nullptr);

  // Texts filling their fields to the last byte stay inside them.
  const CExtraObjParamStatic4OujoZemra* filled = PrincessUnitExtra(*reader.FindUnit(3));
  ASSERT_NE(filled, nullptr);
  ASSERT_NE(filled->script, nullptr);
  // Every F is an operation of its own, so the count shows the length of text that was read: one
  // less than kMaxText. The name text below keeps all bytes of its field.
  EXPECT_EQ(filled->script->Ops().size(), CPrincessAML::kMaxText - 1);
  EXPECT_EQ(filled->nameText.size(), sizeof full.hitNames);

  // A record that never went through the loader has no extra, and both lookups answer null for it.
  UnitRecord bare;
  EXPECT_EQ(PrincessUnitExtra(bare), nullptr);
  EXPECT_EQ(PrincessUnitScript(bare), nullptr);
}

TEST_F(PrincessSpawnHooksTest, CategoriesWithoutAHookBecomeActors) {
  const auto hooks = PrincessSpawnHooks();
  for (size_t c = 0; c < hooks.size(); ++c) {
    SCOPED_TRACE(c);
    // Compares in both directions: a hook missing from another category fails just as a hook
    // appearing on one of these two does.
    EXPECT_EQ(hooks[c] == nullptr, c == 0 || c == UnitRecord::kChildCategory);
  }
}

// The hooks receive no set as an argument and work on the ones alive at the time, so the sets and
// the port must be created before the first Hook call.
TEST_F(PrincessSpawnHooksTest, EachCategoryGoesToItsSet) {
  UseSpawnUnits();
  CPrincessEffectSet effects;
  CPrincessTreasureSet treasures;
  CPrincessGroupSet groups;
  RecordingEnemyPort enemies;
  // The numbers are what one spawn adds, not totals. Effect categories 1 to 4 land on layers 0 to
  // 3. Unit 50 has a hook that adds nothing, so its row is all zeros.
  const struct {
    int32_t unit;
    int effects;
    int32_t layer;
    int treasures;
    int enemies;
    int groups;
  } cases[] = {
      {20, 1, 0, 0, 0, 0}, {21, 1, 1, 0, 0, 0}, {22, 1, 2, 0, 0, 0}, {23, 1, 3, 0, 0, 0},
      {30, 0, 0, 1, 0, 0}, {31, 0, 0, 1, 0, 0}, {40, 0, 0, 0, 1, 0}, {50, 0, 0, 0, 0, 0},
      {80, 0, 0, 0, 0, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.unit);
    // The sets are shared by all rows and keep filling up, so each row is measured against the
    // counts just before its spawn.
    const int effectsBefore = effects.ActiveCount();
    const int treasuresBefore = treasures.Active().count;
    const size_t enemiesBefore = enemies.spawned.size();
    const int groupsBefore = groups.Active().count;
    ASSERT_TRUE(Hook(c.unit, 100.0f, 60.0f));
    EXPECT_EQ(effects.ActiveCount() - effectsBefore, c.effects);
    EXPECT_EQ(treasures.Active().count - treasuresBefore, c.treasures);
    EXPECT_EQ(enemies.spawned.size() - enemiesBefore, static_cast<size_t>(c.enemies));
    EXPECT_EQ(groups.Active().count - groupsBefore, c.groups);
    if (c.effects != 0) {
      const PrincessEffect* e = NewestEffect(effects);
      ASSERT_NE(e, nullptr);
      EXPECT_EQ(e->layer, c.layer);
      EXPECT_EQ(e->x, 100.0f);
      EXPECT_EQ(e->y, 60.0f);
    }
    if (c.treasures != 0) {
      const PrincessTreasure* t = treasures.Active().newest;
      EXPECT_EQ(t->sprite.x, 100.0f);
      EXPECT_EQ(t->sprite.y, 60.0f);
      EXPECT_EQ(t->fallSpeed, 0.0f);
    }
    if (c.enemies != 0) {
      EXPECT_EQ(enemies.spawned.back(), c.unit);
      EXPECT_EQ(enemies.where.x, 100.0f);
      EXPECT_EQ(enemies.where.y, 60.0f);
    }
  }
  EXPECT_FALSE(Hook(90, 0.0f, 0.0f)) << "category 0 has no hook";
}

// A piece count of 0 lays one coin at rest, -1 makes one coin hop straight up, and 4 throws a
// ring. Ring pieces are 360 / 4 = 90 degrees apart, so after {0, 3} the second coin flies along
// {-3, 0}.
TEST_F(PrincessSpawnHooksTest, GoldIsFlungByThePieceCount) {
  UseSpawnUnits();
  CPrincessTreasureSet treasures;
  const struct {
    int32_t unit;
    bool withPort;
    int coins;
    int32_t gold;
    float height;
    float fallSpeed;
    Vec2 firstVelocity;
    Vec2 secondVelocity;
  } cases[] = {
      {60, true, 1, 25, 0.0f, 0.0f, {0, 0}, {0, 0}},
      {61, true, 1, 25, 0.5f, -5.5f, {0, 0}, {0, 0}},
      // Four pieces at speed 3 from the enemy set's heading, a quarter turn apart.
      {62, true, 4, 10, 0.5f, -6.5f, {0, 3}, {-3, 0}},
      // Without an enemy set the angle's own direction: 90 degrees is down.
      {62, false, 4, 10, 0.5f, -6.5f, {0, 3}, {-3, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.unit);
    std::unique_ptr<RecordingEnemyPort> port;
    // The port dies at the end of each round, which leaves the last row without one and makes the
    // hook work out the direction from the angle itself.
    if (c.withPort) port = std::make_unique<RecordingEnemyPort>();
    const PrincessTreasure* last = treasures.Active().newest;
    const int before = treasures.Active().count;
    Hook(c.unit, 50.0f, 40.0f);
    ASSERT_EQ(treasures.Active().count - before, c.coins);
    // New coins are appended after the previous newest, so the first coin of this spawn is the one
    // behind it. In the first round the set was empty and the oldest coin is the one wanted.
    const PrincessTreasure* first = last != nullptr ? last->next : treasures.Active().oldest;
    ASSERT_NE(first, nullptr);
    // The first of four ring coins is worth the full 10, so the value isn't divided among the
    // pieces.
    EXPECT_EQ(first->value, c.gold);
    EXPECT_EQ(first->sprite.x, 50.0f);
    EXPECT_EQ(first->sprite.height, c.height);
    EXPECT_EQ(first->fallSpeed, c.fallSpeed);
    EXPECT_NEAR(first->velocity.x, c.firstVelocity.x, 1e-4f);
    EXPECT_NEAR(first->velocity.y, c.firstVelocity.y, 1e-4f);
    if (c.coins > 1) {
      EXPECT_NEAR(first->next->velocity.x, c.secondVelocity.x, 1e-4f);
      EXPECT_NEAR(first->next->velocity.y, c.secondVelocity.y, 1e-4f);
    }
    if (port != nullptr && c.coins > 1) {
      // Port and fallback both lead to {0, 3}, so this is the check that shows the port was really
      // asked.
      EXPECT_EQ(port->askedAngle, 9000);
    }
  }
}

TEST_F(PrincessSpawnHooksTest, BlastStrikesAroundThePointThenLeavesItsEffect) {
  UseSpawnUnits();
  CPrincessEffectSet effects;
  RecordingWorld world;
  Hook(70, 10.0f, 20.0f);
  EXPECT_EQ(world.calls, 0) << "no world given to the effects yet";
  // Without a world the blast hits nothing but still leaves its effect.
  EXPECT_EQ(effects.ActiveCount(), 1);
  effects.SetWorld(&world);
  Hook(70, 10.0f, 20.0f);
  EXPECT_EQ(world.calls, 11);
  EXPECT_EQ(world.damage, 12);
  EXPECT_EQ(world.damageRadius, 40.0f);
  EXPECT_EQ(world.strikeRadius, 40.0f);
  EXPECT_EQ(world.damageAt.x, 10.0f);
  EXPECT_EQ(world.strikeAt.y, 20.0f);
  EXPECT_EQ(effects.ActiveCount(), 2);
  EXPECT_EQ(NewestEffect(effects)->x, 10.0f);
}

TEST_F(PrincessSpawnHooksTest, MissingSetsMakeNothing) {
  UseSpawnUnits();
  for (int32_t id : {20, 30, 40, 50, 60, 61, 62, 70, 80}) {
    SCOPED_TRACE(id);
    EXPECT_TRUE(Hook(id, 1.0f, 1.0f));
  }
  // With the sets but full pools: still nothing, and no record lost.
  CPrincessEffectSet effects;
  // Three spawns more than the pool holds. The surplus ones are dropped and the count stays at the
  // pool size.
  for (int i = 0; i < CPrincessEffectSet::kRecords + 3; ++i) Hook(20, 0.0f, 0.0f);
  EXPECT_EQ(effects.ActiveCount(), CPrincessEffectSet::kRecords);
  CPrincessTreasureSet treasures;
  // 70 rings of four ask for 280 coins. The free count settles one below the reserve, so the coin
  // that crosses the line is still given.
  for (int i = 0; i < 70; ++i) Hook(62, 0.0f, 0.0f);
  EXPECT_EQ(treasures.FreeCount(), CPrincessTreasureSet::kCoinReserve - 1) << "rings stop at the coin reserve";
}

}  // namespace
