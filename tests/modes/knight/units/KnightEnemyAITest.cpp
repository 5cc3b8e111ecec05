// The knight battle's walking enemies: the cycle of wait, search, chase and wander, target rules and ties, the chase's limit and shots, wander modes, dizzy and held enemies, bells, and the tile step that turns at walls.
#include <gtest/gtest.h>

#include "compat/win32/Random.h"
#include "modes/knight/units/KnightEnemyAI.h"
#include "runtime/draw/CDrawMgr.h"
#include "runtime/draw/CDrawTex.h"
#include "tests/modes/knight/units/KnightUnitsFixture.h"

namespace {

using namespace knightunitstest;
using hgtools::UnitSpec;

// Each test builds a small unit table, spawns an enemy with whatever it may hunt, flee or touch,
// and drives its rules in one of two ways: single AI calls, which leave time and movement to the
// test, or whole engine steps, which reach the rules through the engine's callbacks. Results are
// read from aiState, the target handle and the end point stored in the position node, so an
// expected position is usually where the enemy is heading, not where it stands. Build has to come
// before Spawn, since it makes both the table and the engine, and a second Build drops the actors
// of the first.
class KnightEnemyAITest : public KnightUnitsFixture {
 protected:
  // Runs the AI alone, without an engine step, so a test that depends on elapsed frames has to
  // raise stepCounter itself.
  void Step(ActionActor& actor) { KnightEnemy_Step(&Battle(), &actor); }
  // An enemy that looks for beasts around it.
  static UnitSpec Hunter(int32_t id, std::initializer_list<UnitSpec::Named> named = {}) {
    UnitSpec row = Unit(id, kBeastIndex, named);
    // The search matches candidates against secondNames, not against the hit names, which stay
    // empty here.
    row.secondNames = "GHOST";
    // The third value is the speed in pixels a frame, the fifth the search radius and the last the
    // attack radius: a ghost 200 pixels away is found, one 301 away is lost.
    row.stats = {0, 0, 1.0f, 0, 300, 10};
    return row;
  }
};

TEST_F(KnightEnemyAITest, WithNoWaitAnEnemySearchesOnTheNextStepAndWandersWhenItFindsNothing) {
  // Zero wait and zero wander frames take the idle time out of the cycle, and with no ghost
  // spawned the search has to fail.
  Build({Hunter(10, {{knightunit::kWaitFrames, 0}, {knightunit::kWanderHigh, 0}})});
  ActionActor& beast = Spawn(10, 100, 100);
  Step(beast);
  EXPECT_EQ(beast.aiState, knightai::kSearchNow) << "the first step waits";
  Step(beast);
  EXPECT_EQ(beast.aiState, 9) << "searched and found nothing";
  // Nothing to wander for 0 frames: the cycle starts over and ends its step on the wait.
  Step(beast);
  // The same state as after the first step, so with these fields a full turn of the cycle takes
  // two steps.
  EXPECT_EQ(beast.aiState, knightai::kSearchNow);
}

TEST_F(KnightEnemyAITest, AnEnemyWaitsItsFramesThenChasesWhatItFinds) {
  Build({Hunter(10, {{knightunit::kWaitFrames, 3}}), Unit(11, kGhostIndex)});
  ActionActor& beast = Spawn(10, 100, 100);
  ActionActor& ghost = Spawn(11, 200, 100);
  beast.aiState = knightai::kIdleWait;
  int steps = 0;
  // The limit of 10 keeps a broken cycle from hanging the test; the count check below then reports
  // it.
  while (beast.aiState != 6 && steps < 10) {
    Step(beast);
    // The wait is measured on this counter, and no engine step runs here to advance it.
    ++beast.stepCounter;
    ++steps;
  }
  EXPECT_EQ(steps, 5) << "three frames of wait, the end of the wait, the search";
  EXPECT_EQ(beast.target.slot, ghost.slotIndex);
  // State 6 only enters the chase; the step after it picks the first stretch to walk.
  Step(beast);
  EXPECT_EQ(beast.aiState, knightai::kChase);
  EXPECT_TRUE(beast.positionNode->IsMoving()) << "it walks toward the ghost";
  // One stretch is twice the speed: 100 + 2 x 1 = 102, straight along the line to the ghost.
  EXPECT_FLOAT_EQ(Target(beast).x, 102.0f);
}

// The target value chooses what is compared and the order which end wins, 1 for the smallest and 0
// for the largest. The first ghost is 30 pixels from the seeker and 270 from the knight, the
// second 200 and 100, so the two distance rules with order 1 pick different ghosts.
TEST_F(KnightEnemyAITest, TargetValuesAndOrdersPickTheTarget) {
  struct Case {
    const char* what;
    int32_t value;
    int32_t order;
    int expected;  // which of the two candidates
  };
  const Case cases[] = {
      {"nearest", 0, 1, 0},
      {"farthest", 0, 0, 1},
      {"most HP", 1, 0, 1},
      {"least HP", 1, 1, 0},
      {"strongest, the hurt one counting 0", 2, 0, 0},
      {"nearest to the knight", 3, 1, 1},
  };
  for (const Case& c : cases) {
    // A fresh engine for each case keeps the ghosts of earlier cases out of the search.
    Build({Hunter(10, {{knightunit::kTargetValue, double(c.value)}, {knightunit::kTargetOrder, double(c.order)}}),
           Unit(11, kGhostIndex), Unit(0, kKnightIndex)});
    SeatKnight(0, 400, 100);
    ActionActor& seeker = Spawn(10, 100, 100);
    ActionActor& first = Spawn(11, 130, 100);
    ActionActor& second = Spawn(11, 300, 100);
    // Equal strength leaves HP as the only difference when strength is compared: 10 of 10 keeps
    // the 5, while 9 of 10 already drops it to 0.
    first.stats.stat1 = second.stats.stat1 = 5;
    // By HP the second leads; by strength the first, whole, beats the hurt second.
    first.hp = c.value == 2 ? 10 : 5;
    second.hp = c.value == 2 ? 9 : 8;
    ASSERT_TRUE(KnightEnemy_FindTarget(&Battle(), &seeker)) << c.what;
    EXPECT_EQ(seeker.target.slot, (c.expected == 0 ? first : second).slotIndex) << c.what;
  }
}

TEST_F(KnightEnemyAITest, TheSearchSkipsItselfTheDeadAndTheUntargetedKeepsATargetAndNeverDividesByZeroMaxHp) {
  UnitSpec hollow = Unit(12, kGhostIndex);
  hollow.maxHp = 0;
  UnitSpec self = Hunter(10, {{knightunit::kTargetValue, 2}});
  // BEAST is the seeker's own kind, so its names alone do not keep it out of its own search.
  self.secondNames = "GHOST|BEAST";
  Build({self, Unit(11, kGhostIndex), hollow, Unit(13, kScarecrowIndex)});
  ActionActor& seeker = Spawn(10, 100, 100);
  ActionActor& dead = Spawn(11, 110, 100);
  // With strength 50 this ghost would win on value, so only the check for HP can rule it out.
  dead.hp = 0;
  dead.stats.stat1 = 50;
  // Just as strong, but its kind is not among the seeker's names.
  Spawn(13, 120, 100).stats.stat1 = 50;
  // A unit without max HP counts as whole: 2 beats the whole ghost's 1.
  ActionActor& whole = Spawn(11, 125, 100);
  whole.stats.stat1 = 1;
  ActionActor& empty = Spawn(12, 130, 100);
  empty.hp = 3;
  // The strength rule counts stat2 as well as stat1, which is why a unit with only this one set
  // can win.
  empty.stats.stat2 = 2;
  ASSERT_TRUE(KnightEnemy_FindTarget(&Battle(), &seeker));
  EXPECT_EQ(seeker.target.slot, empty.slotIndex);
  // An enemy with a target keeps it.
  ActionActor& nearer = Spawn(11, 101, 100);
  // Both nearer and far stronger than the kept target, so a new search would switch to it; the
  // call still returns true without one.
  nearer.stats.stat2 = 50;
  EXPECT_TRUE(KnightEnemy_FindTarget(&Battle(), &seeker));
  EXPECT_EQ(seeker.target.slot, empty.slotIndex);
  // Out of the search radius there is nothing.
  seeker.target = {};
  // The target has to be cleared first, since a kept one would make the call succeed whatever the
  // radius.
  seeker.stats.stat5 = 0;
  EXPECT_FALSE(KnightEnemy_FindTarget(&Battle(), &seeker));
}

// Both ghosts have the same HP, so a later candidate that equals the best so far takes its place
// on a coin toss. Without the toss, the actor order would decide and one ghost would win every
// trial.
TEST_F(KnightEnemyAITest, EqualTargetValuesReplaceEachOtherHalfTheTime) {
  Build({Hunter(10, {{knightunit::kTargetValue, 1}}), Unit(11, kGhostIndex)});
  ActionActor& seeker = Spawn(10, 100, 100);
  ActionActor& first = Spawn(11, 130, 100);
  Spawn(11, 160, 100);
  // A fixed seed gives the same tosses on every run, so the bounds below cannot fail by chance.
  compat::srand(12345);
  int firstWins = 0;
  constexpr int kTrials = 400;
  for (int i = 0; i < kTrials; ++i) {
    // A target left from the last trial would be kept, and no new toss would be made.
    seeker.target = {};
    KnightEnemy_FindTarget(&Battle(), &seeker);
    firstWins += seeker.target.slot == first.slotIndex;
  }
  // Of 400 trials the first ghost must win more than 160 and fewer than 240, a wide band around
  // the even 200.
  EXPECT_GT(firstWins, kTrials * 4 / 10);
  EXPECT_LT(firstWins, kTrials * 6 / 10);
}

TEST_F(KnightEnemyAITest, AChaseGivesUpAfter180FramesAndAStanderHoldsAtItsRange) {
  UnitSpec stander = Hunter(10, {{knightunit::kAttackKind, 2}, {knightunit::kWaitFrames, 1000}});
  // An attack radius of 50 covers the ghost 30 pixels away, so this enemy has no reason to walk
  // and only the time limit can end the chase.
  stander.stats = {0, 0, 1.0f, 0, 300, 50};
  Build({stander, Unit(11, kGhostIndex)});
  ActionActor& beast = Spawn(10, 100, 100);
  ActionActor& ghost = Spawn(11, 130, 100);
  beast.target = ghost.Handle();
  // Enters the chase directly, as the target is already set by hand.
  beast.aiState = 6;
  // Steps with the counter at 0 to 179 still chase; the one after the loop sees 180, drops the
  // target and goes back to the start.
  for (int frame = 0; frame < 180; ++frame) {
    Step(beast);
    ++beast.stepCounter;
    ASSERT_EQ(beast.aiState, knightai::kChase) << "frame " << frame;
  }
  EXPECT_FALSE(beast.positionNode->IsMoving()) << "it stands within its attack radius";
  Step(beast);
  EXPECT_EQ(beast.aiState, knightai::kStart);
  EXPECT_TRUE(beast.target.IsNone());
}

TEST_F(KnightEnemyAITest, AChaseEndsWhenTheTargetDiesOrGetsAway) {
  Build({Hunter(10), Unit(11, kGhostIndex)});
  ActionActor& beast = Spawn(10, 100, 100);
  ActionActor& ghost = Spawn(11, 130, 100);
  beast.target = ghost.Handle();
  ghost.hp = 0;
  // True means the chase is over, for whatever reason; the cleared target tells the next search to
  // look afresh.
  EXPECT_TRUE(KnightEnemy_Chase(&Battle(), &beast));
  EXPECT_TRUE(beast.target.IsNone());
  ghost.hp = 5;
  // The ghost is alive again, so only distance counts now: 401 - 100 = 301, one pixel beyond the
  // search radius of 300.
  ghost.positionNode->x = 401;
  beast.target = ghost.Handle();
  EXPECT_TRUE(KnightEnemy_Chase(&Battle(), &beast));
  EXPECT_TRUE(beast.target.IsNone());
  ghost.positionNode->x = 110;
  beast.target = ghost.Handle();
  // The ghost is back within reach at 10 pixels, but a movement under way has to run out before
  // the chase decides anything more.
  beast.positionNode->MoveBy(1, 0, 3);
  EXPECT_FALSE(KnightEnemy_Chase(&Battle(), &beast)) << "still moving";
}

TEST_F(KnightEnemyAITest, AShooterFiresAtItsTargetAndEndsItsChaseEvenWithoutAShot) {
  UnitSpec tower = Hunter(10, {{knightunit::kAttackKind, 1}, {knightunit::kChildUnitId, 30}});
  UnitSpec arrow = Unit(30, kEffectIndex, {}, "GHOST");
  arrow.stats = {3, 0, 4.0f, 0, 0, 0};
  // No row of the table has id 99, so this shooter has nothing to fire.
  UnitSpec mute = Hunter(12, {{knightunit::kAttackKind, 1}, {knightunit::kChildUnitId, 99}});
  Build({tower, arrow, Unit(11, kGhostIndex), mute});
  ActionActor& shooter = Spawn(10, 100, 100);
  // Eight pixels straight below, inside the attack radius of 10, so the shooter turns to (0, 1)
  // and the shot flies down.
  ActionActor& ghost = Spawn(11, 100, 108);
  shooter.target = ghost.Handle();
  EXPECT_TRUE(KnightEnemy_Chase(&Battle(), &shooter));
  EXPECT_TRUE(shooter.target.IsNone());
  ActionActor* shot = First(30);
  ASSERT_NE(shot, nullptr);
  EXPECT_EQ(shot->parent, &shooter);
  EXPECT_EQ(shot->aiState, knightai::kSearchNow);
  EXPECT_FLOAT_EQ(At(*shot).y, 101.0f) << "one facing ahead of the shooter";
  EXPECT_EQ(shot->kindFlags, ActionActor::kDiesOnWall);
  EXPECT_FALSE(shot->positionNode->boundsOn);
  // An endless movement with the bounds off leaves the wall rule to stop the shot; its speed of 4
  // along the facing gives the velocity checked next.
  EXPECT_EQ(shot->positionNode->framesLeft, cMovableNode::kForever);
  EXPECT_FLOAT_EQ(shot->positionNode->velocityY, 4.0f);
  EXPECT_FLOAT_EQ(shooter.facingY, 1.0f);

  ActionActor& silent = Spawn(12, 300, 100);
  silent.target = Spawn(11, 305, 100).Handle();
  EXPECT_TRUE(KnightEnemy_Chase(&Battle(), &silent));
  EXPECT_TRUE(silent.target.IsNone());
  // Still the first shooter's arrow alone, so a missing child unit is passed over and the chase
  // ends as usual.
  EXPECT_EQ(Count(30), 1);
}

// The share of HP left picks which of the three wander fields applies: here 10 of 10 is high, 5 of
// 10 middle and 2 of 10 low. The modes that walk cover the remaining frames in one movement, 10
// frames x speed 1 = 10 pixels, while the turning mode moves a single pixel over the same time.
TEST_F(KnightEnemyAITest, WanderModesFollowTheHpLeft) {
  struct Case {
    const char* what;
    int32_t hp;
    Vec2 target;
    Vec2 facing;
  };
  // Ten frames left at speed 1; the knight to the right, the sage below.
  const Case cases[] = {
      {"high: toward the knight", 10, {110, 100}, {1, 0}},
      {"middle: away from the knight", 5, {90, 100}, {-1, 0}},
      {"low: turns away from the sage, one pixel", 2, {100, 99}, {0, -1}},
  };
  for (const Case& c : cases) {
    Build({Hunter(10, {{knightunit::kWaitFrames, 10}, {knightunit::kWanderHigh, 2}, {knightunit::kWanderMiddle, 3},
                       {knightunit::kWanderLow, 5}}),
           Unit(0, kKnightIndex), Unit(1, kPriestIndex)});
    SeatKnight(0, 300, 100);
    SeatSage(1, 100, 300);
    ActionActor& beast = Spawn(10, 100, 100);
    beast.hp = c.hp;
    // False means the wander goes on; the movement has only been set up.
    EXPECT_FALSE(KnightEnemy_Wander(&Battle(), &beast)) << c.what;
    EXPECT_FLOAT_EQ(Target(beast).x, c.target.x) << c.what;
    EXPECT_FLOAT_EQ(Target(beast).y, c.target.y) << c.what;
    EXPECT_EQ(beast.positionNode->framesLeft, 10) << c.what;
    EXPECT_FLOAT_EQ(beast.facingX, c.facing.x) << c.what;
    EXPECT_FLOAT_EQ(beast.facingY, c.facing.y) << c.what;
  }
  // Its frames used up, the wander is done.
  ActionActor& beast = *First(10);
  // This is the last case's enemy, still alive because no Build followed. With the counter at 10,
  // 10 - 10 leaves no frames.
  beast.stepCounter = 10;
  EXPECT_TRUE(KnightEnemy_Wander(&Battle(), &beast));
}

TEST_F(KnightEnemyAITest, ADizzyEnemyLosesOneHpEveryStepUnlessSomeoneCarriesIt) {
  UnitSpec body = Unit(20, kPiyo2Index);
  body.maxHp = 5;
  Build({body, Unit(0, kKnightIndex)});
  ActionActor& dizzy = Spawn(20, 100, 100);
  dizzy.aiState = knightai::kDizzy;
  // Three engine steps take 5 HP down to 2.
  for (int i = 0; i < 3; ++i) Engine().Step(1);
  EXPECT_EQ(dizzy.hp, 2);
  EXPECT_EQ(dizzy.aiState, 13);
  // A valid handle in targetActor stands for the carrier and stops the loss.
  dizzy.targetActor = SeatKnight(0, 10, 10).Handle();
  Engine().Step(2);
  EXPECT_EQ(dizzy.hp, 2);
  // Spinning while it flies.
  dizzy.jumping = 1;
  // Set to the other mode beforehand, so the change to the centre is visible.
  dizzy.drawable->packet.pivotMode = DrawPacket::kPivotAbsolute;
  dizzy.stepCounter = 15;
  // Height is subtracted when drawing: the mark at y 100 - 6 = 94 shows that it rises with the
  // body.
  dizzy.height = 6;
  // Counted before the call because the engine steps may already have queued packets.
  const int before = global_->drawMgr->PacketCount();
  KnightEnemy_Dizzy(&Battle(), &dizzy);
  EXPECT_EQ(dizzy.drawable->packet.pivotMode, DrawPacket::kPivotCentre);
  EXPECT_FLOAT_EQ(dizzy.drawable->packet.rotation, 0.4f);
  // Its dizzy mark, on the second of its two cells.
  ASSERT_EQ(global_->drawMgr->PacketCount(), before + 1);
  bool marked = false;
  for (int i = 0; i < global_->drawMgr->PacketCount(); ++i) {
    const DrawPacket& mark = global_->drawMgr->OrderedPacket(i);
    // The ordered list does not tell which packet came last, so the mark is looked up by texture
    // and cell.
    if (mark.textureId != 21 || mark.srcU != 96.0f) continue;
    marked = true;
    EXPECT_FLOAT_EQ(mark.y, 94.0f);
  }
  EXPECT_TRUE(marked);
}

TEST_F(KnightEnemyAITest, AHeldEnemyStrugglesAtHalfSpeedUntilLetGo) {
  UnitSpec beast = Hunter(10);
  beast.stats.stat3 = 2.0f;
  Build({beast});
  ActionActor& held = Spawn(10, 100, 100);
  // The knight's grabbed pointer is what keeps the enemy in the held states; clearing it below is
  // the whole release.
  Battle().knight->grabbed = &held;
  held.aiState = knightai::kHeld;
  held.facingX = 1;
  held.facingY = 0;
  Step(held);
  EXPECT_EQ(held.aiState, 16);
  EXPECT_FLOAT_EQ(held.stats.stat3, 1.0f);
  EXPECT_TRUE(held.positionNode->IsMoving());
  // Speed 2 halved is 1, and the struggle covers 2 x 1 pixels in 2 frames. Only the distance is
  // checked, not the direction.
  EXPECT_NEAR(GetDistance(At(held), Target(held)), 2.0f, 1e-4f) << "twice its halved speed";
  EXPECT_EQ(held.positionNode->framesLeft, 2);
  Battle().knight->grabbed = nullptr;
  Step(held);
  EXPECT_EQ(held.aiState, knightai::kStart);
  // The halving must be undone on release, or each grab would leave the enemy slower.
  EXPECT_FLOAT_EQ(held.stats.stat3, 2.0f);
}

TEST_F(KnightEnemyAITest, ALuredEnemyRingsTheBellWhileTheyTouch) {
  UnitSpec bell = Unit(50, kBellIndex);
  bell.category = knightcategory::kBell;
  Build({bell, Hunter(10)});
  ActionActor& ringer = Spawn(50, 100, 100);
  ActionActor& beast = Spawn(10, 110, 100);
  beast.aiState = knightai::kLured;
  beast.targetActor = ringer.Handle();
  Step(beast);
  EXPECT_EQ(beast.aiState, 19);
  // The enemy only sets a signal on the bell's actor; making the noise is left to the bell.
  EXPECT_EQ(ringer.signalWord, knightactor::kBellRung);
  // It faces the bell on its left yet moves one pixel away from it, 110 + 1.
  EXPECT_FLOAT_EQ(Target(beast).x, 111.0f) << "it keeps swinging on the rope";
  EXPECT_FLOAT_EQ(beast.facingX, -1.0f);
  // Apart from the bell it stops, lets go and starts over.
  beast.positionNode->SetPos(200, 100);
  // Cleared by hand, so a ring from this step would show. At 100 pixels the two boxes no longer
  // meet.
  ringer.signalWord = 0;
  Step(beast);
  EXPECT_EQ(ringer.signalWord, 0u);
  EXPECT_TRUE(beast.targetActor.IsNone());
  EXPECT_NE(beast.aiState, 19);
}

TEST_F(KnightEnemyAITest, AnEnemyDrawnToABellKeepsRingingItAndTheBellSendsOutNoise) {
  // Only an actor that hits something takes part in touches.
  UnitSpec bell = Unit(50, kBellIndex, {}, "MANNEQUIN");
  bell.category = knightcategory::kBell;
  bell.stats.stat4 = 10000;
  UnitSpec noise = Unit(knightunitid::kBellNoise, kNoiseIndex, {{knightunit::kWaitFrames, 1000}});
  // Neither side's hit name is present in the scene; the names only make the two take part in
  // touches, while BELL in secondNames is what draws the enemy.
  UnitSpec beast = Unit(10, kBeastIndex, {{knightunit::kWaitFrames, 1000}}, "KNIGHT");
  beast.secondNames = "BELL";
  Build({bell, noise, beast});
  ActionActor& ringer = Spawn(50, 200, 200);
  ActionActor& drawn = Spawn(10, 210, 200);
  drawn.aiState = knightai::kIdleWait;
  // Whole engine steps are needed, because touches reach the rules through the engine's hit
  // callback.
  for (int i = 0; i < 130; ++i) Engine().Step(1);
  // Every touch draws it in again; it rings in the step after.
  EXPECT_EQ(drawn.aiState, knightai::kLured);
  EXPECT_EQ(drawn.targetActor.slot, ringer.slotIndex);
  EXPECT_EQ(Count(knightunitid::kBellNoise), 2);
}

// TileWander takes a direction, a distance and a number of frames. It tries the given way, then
// turns when a corner of the box would enter a wall, and after failing every try it still moves a
// fifth of the distance.
TEST_F(KnightEnemyAITest, TileWanderTurnsAtWallsAndMovesAFifthWhenWalledIn) {
  UnitSpec walker = Hunter(10);
  walker.box = {4, 4, 8};
  UnitSpec wide = Hunter(11);
  wide.box = {15, 15, 8};
  // A wall to the right of tile (5, 5), and all round tile (10, 10).
  hgtools::TileMapWriter map(kMapTiles, kMapTiles);
  map.Set(CMapChip::kCollision, 6, 5, kWallTile);
  for (const auto& [x, y] : {std::pair{9, 10}, {11, 10}, {10, 9}, {10, 11}}) map.Set(CMapChip::kCollision, x, y, kWallTile);
  Build({walker, wide}, map);
  // Fetched after Build, which replaces the map along with the engine.
  const CMapChip* chips = Battle().maps[0].get();

  ActionActor& free = Spawn(10, 5 * kTile + 16, 5 * kTile + 16);
  TileWander({0, 1}, &free, 10, 5, chips);
  EXPECT_FLOAT_EQ(Target(free).y, 5 * kTile + 26.0f);
  EXPECT_EQ(free.positionNode->framesLeft, 5);
  EXPECT_FLOAT_EQ(free.facingY, 1.0f);

  // Facing the wall: the coin decides the turn, up or down, never into the wall.
  ActionActor& facingWall = Spawn(10, 5 * kTile + 16 + 11, 5 * kTile + 16);
  facingWall.facingX = 1;
  facingWall.facingY = 0;
  compat::srand(3);
  TileWander({1, 0}, &facingWall, 10, 5, chips);
  EXPECT_FLOAT_EQ(Target(facingWall).x, At(facingWall).x);
  EXPECT_FLOAT_EQ(std::abs(Target(facingWall).y - At(facingWall).y), 10.0f);
  EXPECT_FLOAT_EQ(std::abs(facingWall.facingY), 1.0f);

  // Filling a tile walled in on all four sides: every try fails.
  ActionActor& boxed = Spawn(11, 10 * kTile + 16, 10 * kTile + 15.5f);
  TileWander({0, -1}, &boxed, 20, 4, chips);
  // A fifth of 20 is 4 pixels.
  EXPECT_NEAR(GetDistance(At(boxed), Target(boxed)), 4.0f, 1e-4f);
  EXPECT_FLOAT_EQ(boxed.facingY, -1.0f) << "no turn replaced the given direction";

  // Without a map every corner counts as blocked.
  ActionActor& lost = Spawn(10, 100, 100);
  TileWander({1, 0}, &lost, 10, 2, nullptr);
  // The same fallback with a distance of 10 gives 2, so a null map does not stop the enemy from
  // moving.
  EXPECT_NEAR(GetDistance(At(lost), Target(lost)), 2.0f, 1e-4f);
}

}  // namespace
