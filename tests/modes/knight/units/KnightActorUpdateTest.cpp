// The knight battle's spawn and post-move rules: timed objects, nests, rung bells, strays leaving the map, parts, the hurt flash, fences, special-enemy slots, and callbacks without a running battle.
#include <gtest/gtest.h>

#include "compat/win32/Random.h"
#include "modes/knight/units/KnightActorCallbacks.h"
#include "modes/knight/units/KnightEnemyAI.h"
#include "modes/knight/units/KnightBigFoes.h"
#include "runtime/draw/CDrawTex.h"
#include "tests/modes/knight/units/KnightUnitsFixture.h"

namespace {

using namespace knightunitstest;
using hgtools::UnitSpec;

// The rules are driven in three ways: Engine().Step runs whole frames, Update runs the post-move
// rule for one actor, and some tests call the callbacks or the battle's functions directly. The
// step counter is the clock for lifetimes, nests and bells; the engine advances it and the rules
// may set it back. Death by damage takes two stages: a rule adds to pendingDamage, and an engine
// step then removes the actor. Tests that call Update alone therefore read the damage, while those
// that step the engine read the active flag.
class KnightActorUpdateTest : public KnightUnitsFixture {};

TEST_F(KnightActorUpdateTest, TimedObjectsDieWhenTheirLifeIsUpButALifeOfMinusOneLastsForEver) {
  // Three kinds share the life of 5, so one loop of steps shows that effects, slashes and bombs
  // follow the same rule.
  Build({Unit(300, kEffectIndex, {{knightunit::kWaitFrames, 5}}), Unit(301, kEffectIndex, {{knightunit::kWaitFrames, -1}}),
         Unit(302, kSlashIndex, {{knightunit::kWaitFrames, 5}}), Unit(303, kBombIndex, {{knightunit::kWaitFrames, 5}})});
  ActionActor& effect = Spawn(300, 100, 100);
  ActionActor& lasting = Spawn(301, 200, 100);
  ActionActor& slash = Spawn(302, 300, 100);
  ActionActor& bomb = Spawn(303, 400, 200);
  Engine().Step(5);
  EXPECT_EQ(effect.active, 1) << "the life runs out on the sixth step";
  Engine().Step(1);
  EXPECT_EQ(effect.active, 0);
  EXPECT_EQ(slash.active, 0);
  EXPECT_EQ(bomb.active, 0);
  Engine().Step(600);
  EXPECT_EQ(lasting.active, 1);
  // After 606 steps the counter is still 1: the rule puts it to 0 and the engine then counts one.
  // It never grows toward any limit.
  EXPECT_EQ(lasting.stepCounter, 1) << "held at 0 in every post-move step";
}

TEST_F(KnightActorUpdateTest, ANestOfHpNSendsOutNChildrenAroundItAndThenDies) {
  // One child costs the nest one hp, so with 3 hp it sends out three and the third is its end.
  UnitSpec nest = Unit(40, kNestIndex, {{knightunit::kSpawnInterval, 10}, {knightunit::kChildUnitId, 41}});
  nest.maxHp = 3;
  // The fourth number makes the nest immovable, and the last, 24, is how far from it a child may
  // appear on either axis.
  nest.stats = {0, 0, 0.0f, 10000, 0, 24};
  // With body type 0 here and on the child, they do not shove each other, which could carry a
  // child beyond the 24 pixels checked below.
  nest.named.push_back({knightunit::kBodyType, 0});
  // A wait far longer than the 60 steps keeps the children from walking off before they are
  // measured.
  UnitSpec child = Unit(41, kBeastIndex, {{knightunit::kWaitFrames, 1000}});
  child.named.push_back({knightunit::kBodyType, 0});
  Build({nest, child});
  // A fixed seed makes the scattered positions the same on every run.
  compat::srand(7);
  ActionActor& home = Spawn(40, 256, 256);
  // Three children at an interval of 10 need well under 60 steps. The bound ends the loop if the
  // nest fails to die.
  for (int i = 0; i < 60 && home.active != 0; ++i) Engine().Step(1);
  EXPECT_EQ(home.active, 0);
  EXPECT_EQ(Count(41), 3);
  for (int i = 0; i < CToviActionEngine::kMaxActors; ++i) {
    const ActionActor& a = Engine().Actor(i);
    if (a.active == 0 || a.unit->id != 41) continue;
    // The link to the nest remains although the nest is no longer active.
    EXPECT_EQ(a.parent, &home);
    EXPECT_LE(std::abs(a.positionNode->x - 256.0f), 24.0f);
    EXPECT_LE(std::abs(a.positionNode->y - 256.0f), 24.0f);
  }
}

TEST_F(KnightActorUpdateTest, ANestWhoseChildCannotBeMadeStillPaysItsHp) {
  // No unit 99 exists in the table, so making the child fails, and the interval of 0 makes the
  // first update try it.
  UnitSpec nest = Unit(40, kNestIndex, {{knightunit::kSpawnInterval, 0}, {knightunit::kChildUnitId, 99}});
  nest.maxHp = 2;
  Build({nest});
  ActionActor& home = Spawn(40, 256, 256);
  Update(home);
  // The hp is paid and the counter restarted even so. Otherwise a nest with a bad child id would
  // try for ever and never die.
  EXPECT_EQ(home.pendingDamage, 1);
  EXPECT_EQ(home.stepCounter, 0);
  // A negative interval reads as a huge one: never.
  UnitSpec never = Unit(42, kNestIndex, {{knightunit::kSpawnInterval, -1}, {knightunit::kChildUnitId, 99}});
  Build({never});
  ActionActor& idle = Spawn(42, 256, 256);
  // Compared as a signed number, -1 would be passed at once. Even 100000 steps must not be enough.
  idle.stepCounter = 100000;
  Update(idle);
  EXPECT_EQ(idle.pendingDamage, 0);
}

TEST_F(KnightActorUpdateTest, ABellRungFor120FramesSendsOutTwoNoises) {
  UnitSpec bell = Unit(50, kBellIndex);
  bell.category = knightcategory::kBell;
  // A wait of 1000 outlasts the 240 steps of this test, so the noises are still there to be
  // counted.
  UnitSpec noise = Unit(knightunitid::kBellNoise, kNoiseIndex, {{knightunit::kWaitFrames, 1000}});
  noise.named.push_back({knightunit::kBodyType, 0});
  Build({bell, noise});
  ActionActor& ringing = Spawn(50, 200, 200);
  ringing.stepCounter = 1;
  for (int i = 0; i < 120; ++i) {
    // The step clears the signal, as the check below shows, so ringing has to be renewed before
    // each one. Over 120 steps that gives two noises, one for every 60.
    ringing.signalWord = knightactor::kBellRung;
    Engine().Step(1);
    EXPECT_EQ(ringing.signalWord, 0u);
  }
  EXPECT_EQ(Count(knightunitid::kBellNoise), 2);
  const ActionActor* sent = First(knightunitid::kBellNoise);
  ASSERT_NE(sent, nullptr);
  EXPECT_EQ(sent->parent, &ringing);
  // A bell left alone sends nothing.
  Engine().Step(120);
  EXPECT_EQ(Count(knightunitid::kBellNoise), 2);
}

TEST_F(KnightActorUpdateTest, StrayObjectsLeaveTheMapButWalkersAndBellsStay) {
  UnitSpec bell = Unit(50, kBellIndex);
  bell.category = knightcategory::kBell;
  Build({Unit(60, kToolIndex), bell, Unit(10, kBeastIndex, {{knightunit::kWaitFrames, 1000}})});
  struct Case {
    const char* what;
    int32_t id;
    float x, y;
    bool stays;
  };
  // The limit lies between 7 and 9 pixels beyond the edge: -7 stays, while -9 and 512 + 9 go.
  // Bells and walkers stay even at -50.
  const Case cases[] = {
      {"a tool inside", 60, 100, 100, true},          {"a tool past the right edge", 60, 512 + 9, 100, false},
      {"a tool half over the top edge", 60, 100, -7, true}, {"a tool above the map", 60, 100, -9, false},
      {"a bell outside", 50, -50, 100, true},          {"a walker outside", 10, -50, 100, true},
  };
  for (const Case& c : cases) {
    ActionActor& actor = Spawn(c.id, 100, 100);
    // The position is written after a spawn inside the map, and Update is called alone, so no
    // engine step can move the actor before the rule sees it.
    actor.positionNode->x = c.x;
    actor.positionNode->y = c.y;
    Update(actor);
    EXPECT_EQ(actor.active != 0, c.stays) << c.what;
    actor.active = 0;
  }
}

TEST_F(KnightActorUpdateTest, APartStandsAtItsOwnerPlusItsOffsets) {
  UnitSpec part = Unit(70, kToolIndex, {{knightunit::kSpawnOffsetX, 5}, {knightunit::kSpawnOffsetY, -3}});
  part.category = knightcategory::kPart;
  Build({Unit(0, kKnightIndex), part});
  ActionActor& knight = SeatKnight(0, 100, 100);
  ActionActor& arm = Spawn(70, 10, 10);
  arm.parent = &knight;
  arm.displacementNode->x = 2;
  // A running move, which the update must cancel, or it would pull the part away from its owner.
  arm.positionNode->MoveBy(50, 0, 10);
  Update(arm);
  // Owner, spawn offset and displacement add up: x is 100 + 5 + 2 = 107 and y is 100 - 3 = 97. The
  // previous x is set to match, so the jump does not look like movement.
  EXPECT_FLOAT_EQ(arm.positionNode->x, 107.0f);
  EXPECT_FLOAT_EQ(arm.positionNode->y, 97.0f);
  EXPECT_FLOAT_EQ(arm.positionNode->prevX, 107.0f);
  EXPECT_FALSE(arm.positionNode->IsMoving());
}

TEST_F(KnightActorUpdateTest, TheHurtFlashLightsAWalkerUntilItsLastFrame) {
  Build({Unit(10, kBeastIndex, {{knightunit::kWaitFrames, 1000}})});
  ActionActor& beast = Spawn(10, 100, 100);
  // The count drops before the sprite is set: a flash of 2 is lit in the first update with 1 left,
  // and the second reaches 0 and restores colour and blend.
  beast.flashFrames = 2;
  Update(beast);
  EXPECT_EQ(beast.flashFrames, 1);
  EXPECT_EQ(beast.drawable->packet.colour[0], 0x00FFFFFFu);
  EXPECT_EQ(beast.drawable->packet.blend, DrawPacket::kBlendOne);
  Update(beast);
  EXPECT_EQ(beast.flashFrames, 0);
  EXPECT_EQ(beast.drawable->packet.colour[3], 0xFFFFFFFFu);
  EXPECT_EQ(beast.drawable->packet.blend, DrawPacket::kBlendAlpha);
}

TEST_F(KnightActorUpdateTest, SpawnStopsTheEngineAnimatingTheKnightAndTheSageAndFreesSlashesOfTheMap) {
  Build({Unit(0, kKnightIndex), Unit(1, kPriestIndex), Unit(256, kSlashIndex), Unit(10, kBeastIndex)});
  EXPECT_EQ(Spawn(0, 100, 100).animating, 0);
  EXPECT_EQ(Spawn(1, 100, 100).animating, 0);
  EXPECT_FALSE(Spawn(256, 100, 100).positionNode->boundsOn);
  // The control: an ordinary enemy keeps both the engine's animation and the map bounds.
  ActionActor& beast = Spawn(10, 100, 100);
  EXPECT_EQ(beast.animating, 1);
  EXPECT_TRUE(beast.positionNode->boundsOn);
}

TEST_F(KnightActorUpdateTest, AFenceWallsItsTileWhileItStands) {
  UnitSpec fence = Unit(knightunitid::kFence, kBuildIndex);
  fence.maxHp = 1;
  Build({fence});
  CMapChip& map = *Battle().maps[0];
  // The extra 5 pixels place the fence inside tile (3, 2), not on its corner, so the tile is found
  // by rounding down.
  ActionActor& standing = Spawn(knightunitid::kFence, 3 * kTile + 5, 2 * kTile + 5);
  EXPECT_EQ(map.GetChip(3, 2, CMapChip::kCollision), 1);
  standing.pendingDamage = 1;
  // The step applies the damage and the fence dies. The wall must go with it, or the tile would
  // stay blocked with nothing standing there.
  Engine().Step(1);
  EXPECT_EQ(standing.active, 0);
  EXPECT_EQ(map.GetChip(3, 2, CMapChip::kCollision), 0);
}

// A big foe that records what the engine asks of it.
class FakeBigFoe : public KnightBigFoe {
 public:
  // Keeps the pointers it is given, so the test can check that adoption passes on the right actor,
  // root and battle.
  void Setup(CKnightZemra* root, CKnightBattle* battle, CUnitTblReader*, CToviActionEngine*, ActionActor* actor,
             const CCscvTable*, CAnimePool*) override {
    setUpWith = actor;
    setUpRoot = root;
    setUpBattle = battle;
  }
  void Update() override { ++updates; }
  int OnHit(ActionActor*) override {
    ++hits;
    return hitAnswer;
  }
  int Draw() override { return drawAnswer; }

  ActionActor* setUpWith = nullptr;
  CKnightZemra* setUpRoot = nullptr;
  CKnightBattle* setUpBattle = nullptr;
  int updates = 0;
  int hits = 0;
  // Both answers start at 0, which means the foe has dealt with the matter itself. With 1 the hit
  // goes on to the ordinary rules, or the engine draws the actor.
  int hitAnswer = 0;
  int drawAnswer = 0;
};

TEST_F(KnightActorUpdateTest, AtMostSixteenBigFoesAreAdoptedAndTheyDecideTheirSteps) {
  Build({Unit(80, kGreardIndex, {}, "KNIGHT"), Unit(0, kKnightIndex, {{knightunit::kAttackType, 1}}, "GREARD")});
  ActionActor& greard = Spawn(80, 100, 100);
  EXPECT_EQ(greard.Controller(), nullptr) << "none is made yet";
  EXPECT_EQ(Battle().bigFoeCount, 0);
  FakeBigFoe* fake = nullptr;
  for (int i = 0; i < CKnightBattle::kBigFoes; ++i) {
    auto object = std::make_unique<FakeBigFoe>();
    // The plain pointer is taken before ownership moves into AdoptBigFoe, since the unique_ptr is
    // empty afterwards.
    if (i == 0) fake = object.get();
    ActionActor& actor = i == 0 ? greard : Spawn(80, 100, 100);
    EXPECT_TRUE(knightactor::AdoptBigFoe(Battle(), actor, std::move(object)));
  }
  // All 16 places are taken, so adoption is refused. The actor stays on the map without a
  // controller, and the count does not pass 16.
  ActionActor& seventeenth = Spawn(80, 100, 100);
  EXPECT_FALSE(knightactor::AdoptBigFoe(Battle(), seventeenth, std::make_unique<FakeBigFoe>()));
  EXPECT_EQ(seventeenth.Controller(), nullptr);
  EXPECT_EQ(Battle().bigFoeCount, 16);
  ASSERT_EQ(greard.Controller(), fake);
  EXPECT_EQ(fake->setUpWith, &greard);
  EXPECT_EQ(fake->setUpRoot, root_.get());
  EXPECT_EQ(fake->setUpBattle, &Battle());

  Update(greard);
  EXPECT_EQ(fake->updates, 1);
  EXPECT_EQ(knightactor::Draw(Battle(), greard), 0);
  fake->drawAnswer = 1;
  EXPECT_EQ(knightactor::Draw(Battle(), greard), 1);
  // Its answer 0 ends a hit on it before any damage.
  ActionActor& knight = Spawn(0, 100, 100);
  // Damage is read from the actor's own stats, so setting it here is enough for the hit of 5
  // below.
  knight.stats.stat1 = 5;
  Hit(greard, knight);
  EXPECT_EQ(fake->hits, 1);
  EXPECT_EQ(greard.pendingDamage, 0);
  fake->hitAnswer = 1;
  Hit(greard, knight);
  EXPECT_EQ(greard.pendingDamage, 5);
  // Without an object the engine draws it.
  EXPECT_EQ(knightactor::Draw(Battle(), seventeenth), 1);
}

TEST_F(KnightActorUpdateTest, TheCallbacksLeaveActorsAloneWhileNoKnightBattleRuns) {
  Build({Unit(0, kKnightIndex), Unit(300, kEffectIndex, {{knightunit::kWaitFrames, 0}}, "BEAST"),
         Unit(10, kBeastIndex)});
  ActionActor& effect = Spawn(300, 100, 100);
  ActionActor& beast = Spawn(10, 100, 100);
  effect.stats.stat1 = 5;
  CToviActionEngine* engine = &Engine();
  // With a life of 0 this effect would be due at once in a running battle. Here the callback finds
  // none and changes nothing.
  KnightActor_Update(engine, &effect, Engine().Actors(), CToviActionEngine::kMaxActors);
  EXPECT_EQ(effect.pendingDamage, 0);
  KnightActor_OnHit(engine, &beast, &effect, -1);
  EXPECT_EQ(beast.pendingDamage, 0);
  KnightActor_OnDeath(engine, &beast, Engine().Actors(), 0);
  EXPECT_EQ(beast.active, 1);
  // The answer 1 hands the drawing to the engine, so actors stay visible without a battle.
  EXPECT_EQ(KnightActor_Draw(engine, &beast, Engine().Actors(), 0), 1);
  // The spawn rule needs no battle for the engine's own animation.
  ActionActor& knight = Spawn(0, 100, 100);
  // Spawning has already turned this off, so it is set again to make the result come from the
  // direct call.
  knight.animating = 1;
  KnightActor_OnSpawn(engine, &knight, nullptr, 0);
  EXPECT_EQ(knight.animating, 0);
}

TEST_F(KnightActorUpdateTest, SpawningByIdRaisesAnEmptyMaxHpAndRefusesUnplaceableIds) {
  UnitSpec hollow = Unit(20, kBeastIndex);
  // With 0 hp the unit would arrive with nothing to lose. The spawn raises it to 1.
  hollow.maxHp = 0;
  UnitSpec high = Unit(knightunitid::kFirstUnplaceable, kBeastIndex);
  Build({hollow, high});
  // The last two arguments become the lift, 4, and the flash frames, 3.
  ActionActor* spawned = KnightBattle_SpawnUnit(&Battle(), 20, 64, 96, 4.0f, 3);
  ASSERT_NE(spawned, nullptr);
  EXPECT_EQ(spawned->hp, 1);
  EXPECT_EQ(spawned->aiState, 1);
  EXPECT_EQ(spawned->flashFrames, 3);
  EXPECT_EQ(spawned->lift, 4.0f);
  // This unit is in the table, so the refusal is due to its id. The next one, 21, is refused
  // because no such row exists, and the last because there is no battle.
  EXPECT_EQ(KnightBattle_SpawnUnit(&Battle(), knightunitid::kFirstUnplaceable, 64, 96, 0, 0), nullptr);
  EXPECT_EQ(KnightBattle_SpawnUnit(&Battle(), 21, 64, 96, 0, 0), nullptr);
  EXPECT_EQ(KnightBattle_SpawnUnit(nullptr, 20, 64, 96, 0, 0), nullptr);
}

}  // namespace
