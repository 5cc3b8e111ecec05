// Tests of the escort knights: hiring, formation rings, relief batches, strikes, charisma and yells.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>

#include "compat/win32/Random.h"
#include "modes/princess/knights/CPrincessKnightSet.h"
#include "tests/modes/princess/knights/FakeKnightLinks.h"
#include "tests/modes/princess/sprites/PrincessRootFixture.h"

namespace {

using princesstest::FakeKnightLinks;

// Converts degrees to radians in single precision, so the expected ring points below can be
// written as angles.
constexpr float kKnightTestDeg = 3.14159265f / 180.0f;

// Gives each test a fresh pair of fake links and knight set. The set gets what it knows of the
// stage through the links, so a test changes supply, rows, direction or hit box first and then
// calls Start. Frame advances the set by one update, and the tests then read its lists, slots and
// counters.
class KnightSetTest : public ::testing::Test {
 protected:
  // Reseeds the compat generator before each test, so an outcome does not depend on which tests
  // ran earlier or how many numbers they drew.
  KnightSetTest() { compat::srand(11); }

  // The stage started with that many knights in the save record.
  void Start(int32_t supply) {
    // The supply must be in place before LoadParam, which makes the stage's first hire from it.
    // Setting it afterwards would leave the formation built from the old figure.
    links.supply = supply;
    set.LoadParam();
  }
  // A frame with the escort at liberty.
  void Frame() { set.Update(); }
  int Fallen() const { return set.List(kKnightFallen).count; }
  // Goes through every record rather than the formation's slots, because a knight that has fallen
  // gives up its slot but can still carry a yell.
  int MartyrYells() const {
    int n = 0;
    for (int i = 0; i < CPrincessKnightSet::kKnights; ++i) {
      const PrincessKnight& k = set.Record(i);
      if (k.yellText != nullptr && k.yellStyle == 1) ++n;
    }
    return n;
  }
  // An enemy standing on the point with a box of that half size.
  static PrincessKnightFoe Foe(const Vec2& at, float half, int32_t strikes, int32_t hitPoints = 100) {
    PrincessKnightFoe foe;
    foe.position = at;
    // The box is relative to the position, so a half size of 2 reaches from 2 pixels left to 2
    // pixels right of the point. Fields not set here keep the struct's defaults, and tests that
    // need them change them on the returned foe.
    foe.box = {-half, -half, half, half};
    foe.strikeCount = strikes;
    foe.hitPoints = hitPoints;
    return foe;
  }

  // Declared before the set, which holds its address: members are built in this order and
  // destroyed in reverse, so the links outlive the set.
  FakeKnightLinks links;
  CPrincessKnightSet set{&links};
};

// Builds a separate set for each size, because a slot's point depends on how many stand in
// formation as well as on its number. Slot 0 is below the princess when alone but to her left in a
// pair.
TEST_F(KnightSetTest, FormationSizesPutEveryKnightOnItsOwnSlotPoint) {
  struct Case {
    int n;
    int slot;
    float x, y;  // relative to the princess, stage running toward -x
  };
  const float c15 = std::cos(15.0f * kKnightTestDeg), s15 = std::sin(15.0f * kKnightTestDeg);
  // Past the inner eight the points lie on ellipses wider than they are tall. In a formation of
  // 20, slot 8 is at 180 degrees, slot 16 at 30 and slot 18 at 90 on radii of 52.8 by 33.04. Slot
  // 21 is 15 degrees on from slot 20, and slot 44 starts half a step off the axis at 172.5.
  const Case cases[] = {
      {1, 0, 0.0f, 12.0f},
      {2, 0, -28.0f, 0.0f},
      {2, 1, 28.0f, 0.0f},
      {8, 7, 24.0f, -15.0f},
      {20, 8, -52.8f, 0.0f},
      {20, 18, 0.0f, 33.04f},
      {20, 16, 52.8f * std::cos(30.0f * kKnightTestDeg), 33.04f * 0.5f},
      {44, 9, 52.8f, 0.0f},
      {44, 20, -75.4f, 0.0f},
      {44, 21, -75.4f * c15, 43.7f * s15},
      {68, 44, 86.25f * std::cos(172.5f * kKnightTestDeg), 47.25f * std::sin(172.5f * kKnightTestDeg)},
      {100, 68, -90.0f, 0.0f},
      {100, 99, 90.0f, 0.0f},
  };
  for (const Case& c : cases) {
    FakeKnightLinks caseLinks;
    CPrincessKnightSet caseSet(&caseLinks);
    caseLinks.supply = c.n;
    // The row's second value is the size of the first hire. It is set to the case's size because
    // the default row stops at 50, which would leave the cases of 68 and 100 short.
    caseLinks.SetRow("KnightSupply", {0.0f, static_cast<float>(c.n), 30.0f});
    caseSet.LoadParam();
    ASSERT_EQ(caseSet.FormationCount(), c.n);
    const PrincessKnight* k = caseSet.SlotKnight(c.slot);
    ASSERT_NE(k, nullptr) << c.n << " " << c.slot;
    EXPECT_NEAR(k->sprite.x - caseLinks.princess.x, c.x, 0.01f) << "n " << c.n << " slot " << c.slot;
    EXPECT_NEAR(k->sprite.y - caseLinks.princess.y, c.y, 0.01f) << "n " << c.n << " slot " << c.slot;
    // No two knights share a point.
    std::set<std::pair<int, int>> points;
    for (int i = 0; i < c.n; ++i) {
      const PrincessKnight* s = caseSet.SlotKnight(i);
      ASSERT_NE(s, nullptr);
      // Rounding to tenths of a pixel lets two knights on the same point compare equal despite
      // float noise. The set drops duplicates, so its size equals the formation's only when the
      // points are distinct.
      points.insert({static_cast<int>(std::lround(s->sprite.x * 10.0f)), static_cast<int>(std::lround(s->sprite.y * 10.0f))});
    }
    EXPECT_EQ(static_cast<int>(points.size()), c.n) << c.n;
  }
}

TEST_F(KnightSetTest, StageDirectionTurnsThePairButNotTheLoneKnight) {
  struct Case {
    int direction;
    int n;
    float x0, y0;
  };
  // Slot 0 of a pair moves with the direction: 28 right for 0, 28 left for 1, 18 down for 2 and 18
  // up for 3. A lone knight stays 12 below the princess in the directions tried.
  const Case cases[] = {{0, 1, 0.0f, 12.0f}, {2, 1, 0.0f, 12.0f},  {3, 1, 0.0f, 12.0f}, {0, 2, 28.0f, 0.0f},
                        {1, 2, -28.0f, 0.0f}, {2, 2, 0.0f, 18.0f}, {3, 2, 0.0f, -18.0f}};
  for (const Case& c : cases) {
    FakeKnightLinks caseLinks;
    caseLinks.direction = c.direction;
    caseLinks.supply = c.n;
    CPrincessKnightSet caseSet(&caseLinks);
    caseSet.LoadParam();
    const PrincessKnight* k = caseSet.SlotKnight(0);
    ASSERT_NE(k, nullptr);
    EXPECT_NEAR(k->sprite.x - caseLinks.princess.x, c.x0, 1e-3f) << c.direction << " " << c.n;
    EXPECT_NEAR(k->sprite.y - caseLinks.princess.y, c.y0, 1e-3f) << c.direction << " " << c.n;
    // Flipping the lowest bit swaps a direction with its opposite, and adding one makes the code
    // start at 1: direction 0 gives 2, 1 gives 1, 2 gives 4 and 3 gives 3.
    EXPECT_EQ(k->sprite.facingCode, (c.direction ^ 1) + 1);
  }
}

TEST_F(KnightSetTest, HiringIsCappedByTheFormationTheRecordsAndThePool) {
  Start(120);
  EXPECT_EQ(set.FormationCount(), 50);  // the stage's first hire
  EXPECT_EQ(set.knightPool, 70);
  // Hire returns how many it really took. Of 80 asked for, the pool could give 70, but only 50
  // places were free, so 50 join and 20 stay in the pool.
  EXPECT_EQ(set.Hire(80, true), 50);    // never beyond 100 in formation
  EXPECT_EQ(set.FormationCount(), 100);
  EXPECT_EQ(set.Hire(5, true), 0);
  EXPECT_EQ(set.joinedCount, 100);

  // A negative supply in the save record hires nobody and leaves the pool as read.
  FakeKnightLinks negativeLinks;
  CPrincessKnightSet negative(&negativeLinks);
  negativeLinks.supply = -5;
  negative.LoadParam();
  EXPECT_EQ(negative.FormationCount(), 0);
  EXPECT_EQ(negative.knightPool, -5);
}

TEST_F(KnightSetTest, NoSupplySendsEmptyBatchesThatArriveWithNobody) {
  // Range and camera together set how far a batch has to travel, here 3 pixels, so the whole
  // journey fits into three frames.
  links.scrollRange = {240.0f, 135.0f, 240.0f + 3.0f, 135.0f};  // the stage scrolls 3 pixels
  links.direction = 0;
  links.camera = {243.0f, 135.0f};
  Start(0);
  EXPECT_EQ(set.FormationCount(), 0);
  // Losses are written directly instead of being fought for. 30 reaches the first threshold, which
  // starts at one batch size.
  set.lostCount = 30;
  Frame();
  ASSERT_EQ(set.ReliefCount(), 1);
  EXPECT_EQ(set.Relief(0).count, 0);
  // The threshold rises by a batch size, from 30 to 60, even though the batch is empty. Otherwise
  // the same 30 losses would send another batch on the next frame.
  EXPECT_EQ(set.reliefThreshold, 60);
  Frame();
  Frame();
  EXPECT_EQ(set.ReliefCount(), 0);  // arrived at progress 3
  EXPECT_EQ(set.FormationCount() + set.List(kKnightArriving).count, 0);
  EXPECT_EQ(set.knightPool, 0);
}

TEST_F(KnightSetTest, ReliefNeverTakesFromAnEmptyPoolOrAFullFormation) {
  // A stage of no scroll length: the ratio is not divided by it.
  links.scrollRange = {240.0f, 135.0f, 240.0f, 135.0f};
  links.direction = 0;
  links.camera = {100000.0f, 135.0f};  // batches keep travelling
  // A first hire of 90 and batches of 10: close enough to the limit of 100 that batches already on
  // the way can push the formation past it.
  links.SetRow("KnightSupply", {0.0f, 90.0f, 10.0f});
  links.hitBox = {-1000.0f, -1000.0f, 1000.0f, 1000.0f};  // arrivals join on their first step
  Start(300);
  ASSERT_EQ(set.FormationCount(), 90);
  // 1000 losses lie beyond many thresholds at once, yet a frame sends one batch, so three frames
  // give three batches.
  set.lostCount = 1000;
  for (int i = 0; i < 3; ++i) Frame();
  ASSERT_EQ(set.ReliefCount(), 3);
  // The pool pays when a batch leaves, not when it arrives: 300 less the first 90 less three tens
  // is 180.
  EXPECT_EQ(set.knightPool, 300 - 90 - 30);
  EXPECT_FLOAT_EQ(set.Relief(0).ratio, 0.0f);
  // The batches arrive together and join: more than 100 stand in formation.
  links.camera = {240.0f, 135.0f};
  Frame();
  Frame();
  ASSERT_GT(set.FormationCount(), 100);
  // The figures are taken afresh here because the frames just run may have sent a batch of their
  // own. What follows is measured against this moment.
  const int32_t pool = set.knightPool;
  const int32_t threshold = set.reliefThreshold;
  const int32_t formation = set.FormationCount();
  Frame();  // an empty batch leaves and arrives at once
  EXPECT_EQ(set.reliefThreshold, threshold + 10);
  EXPECT_EQ(set.knightPool, pool);
  // Formation and arriving knights are added together, so a knight that passes from one list to
  // the other during the frame does not look like a gain or a loss.
  EXPECT_EQ(set.FormationCount() + set.List(kKnightArriving).count, formation);

  // A batch size below 1 sends no batch at all.
  FakeKnightLinks zeroLinks;
  // With a batch size of 0 the threshold could never climb past the losses, so no batch may leave.
  // The pool keeps 45 of its 50 after the first hire of 5.
  zeroLinks.SetRow("KnightSupply", {0.0f, 5.0f, 0.0f});
  CPrincessKnightSet zero(&zeroLinks);
  zeroLinks.supply = 50;
  zero.LoadParam();
  zero.lostCount = 10;
  zero.Update();
  EXPECT_EQ(zero.ReliefCount(), 0);
  EXPECT_EQ(zero.knightPool, 45);
}

TEST_F(KnightSetTest, ReliefWaitsWhileTheEscortIsNotAtLiberty) {
  Start(100);
  set.lostCount = 30;
  // Losses already at the threshold are not forgotten while the escort is held: the batch leaves
  // on the first frame after it is free again.
  links.free = false;
  Frame();
  EXPECT_EQ(set.ReliefCount(), 0);
  links.free = true;
  Frame();
  EXPECT_EQ(set.ReliefCount(), 1);
}

TEST_F(KnightSetTest, AnArrivingKnightMarchesInAndJoinsAtTheBack) {
  links.direction = 0;
  Start(3);
  // With false the hired knight goes to the arriving list and has to walk in. With true, as in the
  // other tests, it stands in formation at once.
  ASSERT_EQ(set.Hire(1, false), 1);
  const PrincessKnight* arriving = set.List(kKnightArriving).oldest;
  ASSERT_NE(arriving, nullptr);
  EXPECT_LT(arriving->sprite.x, 0.0f);  // behind the screen's left edge
  int frames = 0;
  // The limit of 500 frames turns a knight that never reaches the formation into a failed test
  // instead of an endless loop.
  while (set.List(kKnightArriving).count > 0 && frames < 500) {
    Frame();
    ++frames;
  }
  EXPECT_LT(frames, 500);
  EXPECT_EQ(set.FormationCount(), 4);
  // The same record that was arriving now holds slot 3, the first free one behind slots 0 to 2.
  // Joining moves a knight between lists without copying it.
  EXPECT_EQ(set.SlotKnight(3), arriving);
  EXPECT_EQ(set.joinedCount, 4);
}

TEST_F(KnightSetTest, WhileImmortalNoKnightFallsAndEnemiesLoseTheLargerDamage) {
  Start(30);
  set.AddCharisma(100000.0f);
  // The second call finds the gauge already full. It must neither raise it past the cap of 1000.5
  // nor play the sound again.
  set.AddCharisma(100000.0f);
  ASSERT_TRUE(set.immortal);
  EXPECT_FLOAT_EQ(set.charismaGauge, 1000.5f);
  EXPECT_EQ(links.sounds, std::vector<int>{CPrincessKnightSet::kCharismaSound});  // once

  // HitByEnemy tests the foe against a box around the formation that Update works out, so a frame
  // has to run between the hire and the hit.
  Frame();  // the formation box
  const PrincessKnight* outer = set.SlotKnight(29);
  PrincessKnightFoe foe = Foe({outer->sprite.x, outer->sprite.y}, 2.0f, 3);
  EXPECT_TRUE(set.HitByEnemy(foe));
  // How many knights the box touches is left open, so the damage is checked per strike spent: one
  // strike costs 15 points and leaves 85, two leave 70. Without immortality a strike costs 10.
  EXPECT_EQ(100 - foe.hitPoints, 15 * (3 - foe.strikeCount));
  EXPECT_LT(foe.strikeCount, 3);
  set.StrikeArea(links.princess, 1000.0f);
  set.StrikeNearest(foe, 10, 7);
  EXPECT_EQ(Fallen(), 0);
  EXPECT_EQ(set.FormationCount(), 30);
  EXPECT_EQ(set.lostCount, 0);
  EXPECT_TRUE(links.effects.empty());
}

TEST_F(KnightSetTest, StrikeAreaFellsOuterKnightsInRangeAndClosesRanks) {
  Start(20);
  set.StrikeArea(links.princess, 30.0f);  // the inner eight stand within 30, ring 1 beyond
  EXPECT_EQ(Fallen(), 6);                 // slots 2-7; the inner pair never fall
  EXPECT_EQ(set.lostCount, 6);
  ASSERT_EQ(set.FormationCount(), 14);
  // The survivors move up to fill the gaps, so slots 0 to 13 are all held by knights in formation,
  // with no holes where slots 2 to 7 fell.
  for (int i = 0; i < 14; ++i) {
    ASSERT_NE(set.SlotKnight(i), nullptr) << i;
    EXPECT_EQ(set.SlotKnight(i)->state, kKnightInFormation) << i;
  }
  // A slot past the end may be empty or still point to a knight that has left the formation. Read
  // slots only below FormationCount.
  for (int i = 14; i < 20; ++i) EXPECT_TRUE(set.SlotKnight(i) == nullptr || set.SlotKnight(i)->state != kKnightInFormation);
  EXPECT_EQ(links.counterResets, 0);
  // With two knights left a strike empties the gauge even when nobody falls.
  FakeKnightLinks pairLinks;
  CPrincessKnightSet pair(&pairLinks);
  pairLinks.supply = 2;
  pair.LoadParam();
  // Filled by hand so that the emptying can be seen, since a new set's gauge could already be
  // zero.
  pair.charismaGauge = 500.0f;
  pair.StrikeArea(pairLinks.princess, 1000.0f);
  EXPECT_EQ(pair.FormationCount(), 2);
  EXPECT_FLOAT_EQ(pair.charismaGauge, 0.0f);
  EXPECT_EQ(pairLinks.counterResets, 1);
}

TEST_F(KnightSetTest, StrikeNearestFellsTheClosestOuterKnightsWithTheirEffect) {
  Start(10);
  const PrincessKnight* target = set.SlotKnight(9);  // ring 1 at 0 degrees: the far right
  // Placed 5 pixels beyond the rightmost knight, which makes that knight the nearest and fixes the
  // direction it is flung.
  PrincessKnightFoe foe = Foe({target->sprite.x + 5.0f, target->sprite.y}, 1.0f, 0);
  EXPECT_EQ(set.StrikeNearest(foe, 2, 42), 2);
  EXPECT_EQ(Fallen(), 2);
  // Knights are felled in order of distance and the fallen list keeps that order, so its oldest
  // entry is the closest one.
  EXPECT_EQ(set.List(kKnightFallen).oldest, target);
  EXPECT_EQ(links.effects, (std::vector<int32_t>{42, 42}));
  EXPECT_LT(target->fling.x, 0.0f);  // flung away from the attacker on its right
  EXPECT_LT(target->fling.y, 0.0f);
  EXPECT_EQ(set.FormationCount(), 8);
  // Never more than the outer knights.
  set.StrikeNearest(foe, 50, 0);
  EXPECT_EQ(set.FormationCount(), 2);
}

TEST_F(KnightSetTest, HitByEnemyRefusesEnemiesThatCannotTouch) {
  Start(10);
  Frame();
  const PrincessKnight* outer = set.SlotKnight(9);
  const Vec2 at{outer->sprite.x, outer->sprite.y};
  struct Case {
    const char* what;
    int32_t inactive, strikes;
    float height;
    Vec2 position;
  };
  // Each row spoils one condition of a foe that would otherwise hit: standing on an outer knight,
  // active, on the ground and with three strikes. A refusal can thus be traced to that single
  // condition.
  const Case cases[] = {{"inactive", 1, 3, 0.0f, at},       {"no strikes", 0, 0, 0.0f, at},
                        {"in the air", 0, 3, 0.2f, at},     {"outside the box", 0, 3, 0.0f, {at.x + 500.0f, at.y}}};
  for (const Case& c : cases) {
    PrincessKnightFoe foe = Foe(c.position, 2.0f, c.strikes);
    foe.inactive = c.inactive;
    foe.height = c.height;
    EXPECT_FALSE(set.HitByEnemy(foe)) << c.what;
    EXPECT_EQ(foe.hitPoints, 100) << c.what;
  }
  EXPECT_EQ(Fallen(), 0);
  EXPECT_EQ(links.pushes, 0);
}

TEST_F(KnightSetTest, HitByEnemyFellsTouchedKnightsThenTheNearestWithStrikesLeft) {
  Start(10);
  Frame();
  const PrincessKnight* outer = set.SlotKnight(9);
  // The touch costs the foe 10 points and one strike, 100 to 90 and 2 to 1. The strike left over
  // then fells the nearest remaining knight without being spent, so two fall while the count stays
  // at 1.
  PrincessKnightFoe foe = Foe({outer->sprite.x + 4.0f, outer->sprite.y}, 2.0f, 2);
  foe.effectUnit = 5;
  EXPECT_TRUE(set.HitByEnemy(foe));
  EXPECT_EQ(foe.hitPoints, 90);
  EXPECT_EQ(foe.strikeCount, 1);
  EXPECT_EQ(set.List(kKnightFallen).oldest, outer);
  EXPECT_EQ(Fallen(), 2);  // the touched one and, with a strike left, the nearest
  EXPECT_EQ(set.lostCount, 2);
  EXPECT_EQ(links.pushes, 1);
}

TEST_F(KnightSetTest, AnEnemyTouchingOnlyThePrincessLosesTheDamageAndStrikesTheNearest) {
  // A small hit box around the princess lets a foe standing on her overlap it while staying clear
  // of the knights around her.
  links.hitBox = {-8.0f, -8.0f, 8.0f, 8.0f};
  Start(10);
  Frame();
  PrincessKnightFoe foe = Foe(links.princess, 3.0f, 1);
  EXPECT_TRUE(set.HitByEnemy(foe));
  EXPECT_EQ(foe.hitPoints, 90);
  EXPECT_EQ(foe.strikeCount, 1);  // StrikeNearest does not spend it
  EXPECT_EQ(Fallen(), 1);
  EXPECT_EQ(links.pushes, 1);
}

TEST_F(KnightSetTest, TheMartyrDeckHoldsEachLineOnceAndTheFirstComesLast) {
  set.ShuffleMartyrLines(100);
  EXPECT_EQ(set.MartyrLinesLeft(), CPrincessKnightSet::kMartyrLines);
  std::set<int32_t> seen;
  int32_t last = -1;
  for (int i = 0; i < CPrincessKnightSet::kMartyrLines; ++i) {
    last = set.PopMartyrLine();
    EXPECT_TRUE(seen.insert(last).second);
  }
  // The lowest line is 100 and the highest 197. With 98 lines drawn and no repeats, every number
  // between them must have come up.
  EXPECT_EQ(*seen.begin(), 100);
  EXPECT_EQ(*seen.rbegin(), 197);
  EXPECT_EQ(last, 100);
  // An empty deck answers -1 rather than dealing a line again, so callers have to check for it.
  EXPECT_EQ(set.PopMartyrLine(), -1);
  // A missing martyr row leaves the deck empty.
  set.ShuffleMartyrLines(-1);
  EXPECT_EQ(set.MartyrLinesLeft(), 0);
}

TEST_F(KnightSetTest, TheNinetyNinthFallHasNoMartyrLine) {
  links.NameEveryYell();
  // The first hire is raised to 100 so that one strike can take 98 knights and use up the whole
  // deck of 98 lines.
  links.SetRow("KnightSupply", {0.0f, 100.0f, 30.0f});
  Start(100);
  set.StrikeArea(links.princess, 10000.0f);  // slots 2-99: 98 falls
  ASSERT_EQ(set.lostCount, 98);
  EXPECT_EQ(set.MartyrLinesLeft(), 0);
  EXPECT_GT(MartyrYells(), 0);
  links.controllable = false;
  Frame();  // the formation's yells cleared; the fallen keep theirs
  // The inner pair cannot fall, so a third knight is needed for the 99th loss. It is placed
  // directly in slot 2, the first that a strike can take.
  ASSERT_EQ(set.Hire(1, true), 1);
  // Counted after the clearing frame and before the strike, so yells left by the first 98 falls do
  // not pass for an answer to the 99th.
  const int before = MartyrYells();
  set.StrikeArea(links.princess, 10000.0f);
  EXPECT_EQ(set.lostCount, 99);
  EXPECT_EQ(MartyrYells(), before);
  // The fallen knight still shouts its own line.
  EXPECT_NE(set.List(kKnightFallen).newest->yellText, nullptr);
}

TEST_F(KnightSetTest, MissingYellRowsShowNothing) {
  links.SetRow("Yell", {60.0f, 65.0f, 1.0f, 0.6f, 0.0f, 10.0f, 500.0f});  // every roll succeeds
  // No time left makes the hurry-up yell due, so a yell is attempted on these frames and only the
  // missing row keeps the text null.
  links.remainingMs = 0;
  Start(10);
  for (int i = 0; i < 5; ++i) Frame();
  set.YellTerrain(CPrincessKnightSet::kTerrainDesert);
  set.StrikeArea(links.princess, 10000.0f);
  for (int i = 0; i < CPrincessKnightSet::kKnights; ++i) EXPECT_EQ(set.Record(i).yellText, nullptr) << i;

  // With the rows named the same frames do yell.
  FakeKnightLinks namedLinks;
  // The counterpart with the rows named: it shows that the silence above comes from the missing
  // rows, not from failed rolls or a mood that never yells.
  namedLinks.NameEveryYell();
  namedLinks.SetRow("Yell", {60.0f, 65.0f, 1.0f, 0.6f, 0.0f, 10.0f, 500.0f});
  namedLinks.remainingMs = 0;
  namedLinks.supply = 10;
  CPrincessKnightSet named(&namedLinks);
  named.LoadParam();
  named.Update();
  int yelling = 0;
  for (int i = 0; i < CPrincessKnightSet::kKnights; ++i) yelling += named.Record(i).yellText != nullptr ? 1 : 0;
  EXPECT_GT(yelling, 0);
}

TEST_F(KnightSetTest, TheMoodYellFollowsTimeCharismaAndTheFormationSize) {
  struct Case {
    int32_t remainingMs;
    bool immortal;
    int knights;
    float gauge;
    int row;
    int spread;
  };
  // The cases sit on the borders. With a limit of 10 seconds, 9994 ms is still hurry-up and 9995
  // is not, as if the time were first rounded to tens. Ten knights are still a crisis and eleven
  // are not. A gauge of 700 passes the row's 500, while exactly 500 does not.
  const Case cases[] = {
      {9994, false, 20, 0.0f, CPrincessKnightSet::kYellHurryUp, 2},
      {9995, true, 20, 0.0f, CPrincessKnightSet::kYellImmortal, 2},
      {30000, false, 1, 0.0f, CPrincessKnightSet::kYellCrisis1, 2},
      {30000, false, 5, 0.0f, CPrincessKnightSet::kYellCrisis5, 2},
      {30000, false, 10, 0.0f, CPrincessKnightSet::kYellCrisis10, 3},
      {30000, false, 11, 700.0f, CPrincessKnightSet::kYellCharisma, 2},
      {30000, false, 11, 500.0f, CPrincessKnightSet::kYellNormal, 2},
  };
  for (const Case& c : cases) {
    FakeKnightLinks caseLinks;
    caseLinks.NameEveryYell();
    caseLinks.SetRow("Yell", {60.0f, 65.0f, 1.0f, 0.6f, 0.0f, 10.0f, 500.0f});
    caseLinks.remainingMs = c.remainingMs;
    caseLinks.supply = c.knights;
    CPrincessKnightSet caseSet(&caseLinks);
    caseSet.LoadParam();
    caseSet.immortal = c.immortal;
    caseSet.charismaGauge = c.gauge;
    caseSet.Update();
    // Yell rows are numbered in tens from 300, and a mood picks one of its first few: with a
    // spread of 2, row number 4 would use 340 or 341.
    const int first = 300 + 10 * c.row;
    bool found = false;
    // Which knight shouts is drawn at random, so one matching text anywhere in the formation is
    // enough.
    for (int i = 0; i < c.knights; ++i) {
      const char* text = caseSet.SlotKnight(i)->yellText;
      for (int r = first; r < first + c.spread && text != nullptr; ++r) found |= text == caseLinks.YellText(r);
    }
    EXPECT_TRUE(found) << "row " << c.row << " with " << c.knights;
  }
}

// Rows whose whole numbers lie beyond int range (or are no number) are cut to
// it, and the hurry-up time is compared without a cast, so a damaged row
// cannot make the hire, the batches, the damage or the yells undefined.
TEST_F(KnightSetTest, RowValuesBeyondIntRangeAreCutToIt) {
  constexpr int32_t kTop = 2147483520;  // the largest float below 2^31
  links.NameEveryYell();
  // The first hire is cut to the top of the range and then limited by the supply of 20. The
  // infinite batch size becomes the first threshold, so no losses in this test reach it.
  links.SetRow("KnightSupply", {0.0f, 1e30f, INFINITY});
  // The fifth value is the ordinary damage and the sixth the immortal one. No number becomes 0,
  // and -1e20 becomes the negative of kTop.
  links.SetRow("Knight", {2.5f, 0.0f, 0.0f, 2.7f, NAN, -1e20f, 5.5f, 1.3f});
  links.SetRow("Yell", {1e10f, 65.0f, 1.0f, 0.6f, 0.0f, 1e30f, 500.0f});
  links.remainingMs = 30000;
  Start(20);
  EXPECT_EQ(set.FormationCount(), 20);
  EXPECT_EQ(set.knightPool, 0);
  EXPECT_EQ(set.reliefThreshold, kTop);
  EXPECT_EQ(set.Param().Damage(false), 0);
  EXPECT_EQ(set.Param().Damage(true), -kTop);
  EXPECT_EQ(set.Param().YellFrames(), kTop);
  Frame();
  // 30 seconds left is below the row's hurry-up time of 1e30 seconds.
  const int first = 300 + 10 * CPrincessKnightSet::kYellHurryUp;
  bool hurry = false;
  for (int i = 0; i < set.FormationCount(); ++i) {
    const char* text = set.SlotKnight(i)->yellText;
    for (int r = first; r < first + 2 && text != nullptr; ++r) hurry |= text == links.YellText(r);
  }
  EXPECT_TRUE(hurry);
  // A foe near the top of the range struck for that damage keeps the top
  // instead of wrapping round.
  set.immortal = true;
  const PrincessKnight* lead = set.SlotKnight(0);
  // Immortal damage is -kTop here, so taking it away adds to the foe's points. kTop plus kTop
  // would overflow, and the result has to stop at INT32_MAX.
  PrincessKnightFoe strong = Foe({lead->sprite.x, lead->sprite.y}, 2.0f, 3, kTop);
  EXPECT_TRUE(set.HitByEnemy(strong));
  EXPECT_EQ(strong.hitPoints, INT32_MAX);
  set.immortal = false;
}

TEST_F(KnightSetTest, TerrainYellsFadeWithBetterShoes) {
  links.NameEveryYell();
  links.SetRow("Yell", {60.0f, 65.0f, 1.0f, 0.6f, 0.0f, 10.0f, 500.0f});
  links.free = false;  // no mood yells
  Start(3);
  set.shoesLevel = 2;
  // Swamp is tried before shoal because a yell from the shoal would leave text on a knight and
  // spoil the check for silence.
  set.YellTerrain(CPrincessKnightSet::kTerrainSwamp);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(set.SlotKnight(i)->yellText, nullptr);
  set.YellTerrain(CPrincessKnightSet::kTerrainShoal);
  int shoal = 0;
  for (int i = 0; i < 3; ++i) shoal += set.SlotKnight(i)->yellText == links.YellText(300 + 10 * CPrincessKnightSet::kYellShoal);
  EXPECT_EQ(shoal, 1);
}

TEST_F(KnightSetTest, CharismaGainFollowsTheCurveBonusAndDrains) {
  struct Case {
    int knights;
    int32_t bonus;
    float value;
    float gain;
  };
  // t = n / 100: 30 (1 - t)^2 + 100 t (1 - t) + 90.5 t^2, times 0.8 per point.
  const Case cases[] = {{0, 0, 10.0f, 240.0f}, {50, 0, 1.0f, 0.8f * (7.5f + 25.0f + 22.625f)},
                        {100, 0, 1.0f, 0.8f * 90.5f}, {0, 1, 1.0f, 0.8f * 30.0f * 1.2f}};
  for (const Case& c : cases) {
    FakeKnightLinks caseLinks;
    caseLinks.supply = c.knights;
    caseLinks.SetRow("KnightSupply", {0.0f, 100.0f, 30.0f});
    caseLinks.gainBonus = c.bonus;
    CPrincessKnightSet caseSet(&caseLinks);
    caseSet.LoadParam();
    caseSet.AddCharisma(c.value);
    EXPECT_NEAR(caseSet.charismaGauge, c.gain, 1e-3f) << c.knights;
  }
  Start(20);
  set.AddCharisma(1e6f);
  // The gauge drains while this mode is on, at 22.5 a frame. After 44 frames 10.5 is left, and the
  // 45th takes the gauge to exactly zero instead of below it and ends immortality.
  links.charismaMode = true;
  int frames = 0;
  while (set.immortal && frames < 100) {
    Frame();
    ++frames;
  }
  EXPECT_EQ(frames, 45);  // 1000.5 / 22.5 rounded up
  EXPECT_FLOAT_EQ(set.charismaGauge, 0.0f);
}

TEST_F(KnightSetTest, TerrainSpeedBySoilAndAFewKnights) {
  Start(10);
  struct Case {
    uint32_t bit;
    int32_t terrainFree;
    float factor;
  };
  // Three bits halve the speed, one cuts it to 0.7 and bit 2 leaves it alone. The last row repeats
  // the 0.7 soil with terrainFree set, which lifts the slowdown. Ten knights are enough to avoid
  // the extra factor for a small escort.
  const Case cases[] = {{1u << 3, 0, 0.7f}, {1u << 13, 0, 0.5f}, {1u << 8, 0, 0.5f},
                        {1u << 6, 0, 0.5f}, {1u << 2, 0, 1.0f},  {1u << 3, 1, 1.0f}};
  for (const Case& c : cases) {
    links.terrainFree = c.terrainFree;
    EXPECT_FLOAT_EQ(set.GetTerrainSpeed(c.bit), c.factor) << c.bit;
  }
  links.terrainFree = 0;
  FakeKnightLinks fewLinks;
  fewLinks.supply = 3;
  CPrincessKnightSet few(&fewLinks);
  few.LoadParam();
  // With three knights a further 0.9 applies on top of the soil: 0.7 times 0.9 is 0.63.
  EXPECT_FLOAT_EQ(few.GetTerrainSpeed(1u << 3), 0.7f * 0.9f);
}

class KnightSetRegistryTest : public princesstest::PrincessRootFixture {};

// A new set takes over the registry entry, even from one still alive. A set being destroyed may
// clear the entry only if it still points to itself, or removing the older set would cut off the
// newer one.
TEST_F(KnightSetRegistryTest, TheSetRegistersAndClearsOnlyItself) {
  auto first = std::make_unique<CPrincessKnightSet>();
  EXPECT_EQ(Root().registry.knights, first.get());
  auto second = std::make_unique<CPrincessKnightSet>();
  EXPECT_EQ(Root().registry.knights, second.get());
  first.reset();
  EXPECT_EQ(Root().registry.knights, second.get());
  second.reset();
  EXPECT_EQ(Root().registry.knights, nullptr);
}

}  // namespace
