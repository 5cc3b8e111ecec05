// The jointed monster: how it is built and flagged, the arms that follow the head, the push on the princess, the hits that cannot beat it, the flame curtains, the dismissal and the gate at the end.
#include <gtest/gtest.h>

#include <cmath>

#include "modes/princess/features/CPrincessFeature_Blaze.h"
#include "tests/modes/princess/features/FakeFeatureLinks.h"
#include "tests/modes/princess/sprites/PrincessRootFixture.h"

namespace {

using princesstest::FakeFeatureEnemyRecord;
using princesstest::FakeFeatureLinks;
using Blaze = CPrincessFeature_Blaze;

class PrincessBlazeFeatureTest : public princesstest::PrincessRootFixture {
 protected:
  PrincessBlazeFeatureTest() {
    // With links of 20 an arm is 120 long, since the shoulder and five links each add one length.
    // The distances expected below rest on this.
    links.unitTemplate.linkLength = 20;
    links.princess = {240.0f, 250.0f};
  }
  // The enemy set runs before the feature, so the update sees what the callbacks of this same
  // frame did.
  void Frame(Blaze& blaze) {
    links.RunEnemies();
    blaze.Update();
  }
  int CountUnit(const Blaze& blaze, int32_t unitId) const {
    int n = 0;
    // Counts the pieces the feature still owns, whatever stage the enemy set has them in; waiting
    // flames are included.
    for (int i = 0; i < blaze.pieces.Count(); ++i) n += blaze.pieces.At(i)->unitId == unitId ? 1 : 0;
    return n;
  }
  // Built, in play, and its head through its first frame.
  void StartFight(Blaze& blaze) {
    // The order matters. Setup only stores the request, the update builds the monster, the first
    // run brings the parts into play and the next one gives them their first behaviour. One run
    // cannot do both, as a slot moves one stage at a time.
    blaze.Setup({0.0f, -60.0f}, 0, 0, 0, 0);
    blaze.Update();
    links.RunEnemies();  // entering play
    Frame(blaze);
    // A failed ASSERT leaves this helper but not the test that called it, so the test goes on
    // after it.
    ASSERT_EQ(blaze.state, Blaze::kFighting);
  }

  FakeFeatureLinks links;
};

TEST_F(PrincessBlazeFeatureTest, BuildsAHeadWithTwoArmsOfAShoulderAndFiveLinks) {
  // The shape must be the same at both arrow levels; what differs is the undefeatable flag, set at
  // level 0 and absent at level 2.
  for (int32_t level : {0, 2}) {
    SCOPED_TRACE(testing::Message() << "arrow level " << level);
    FakeFeatureLinks fake;
    fake.unitTemplate.linkLength = 20;
    fake.arrowLevel = level;
    Blaze blaze(&fake);
    // An update before Setup must build nothing, which the null head shows.
    blaze.Update();
    EXPECT_EQ(blaze.head, nullptr);
    // The request is an offset from the camera centre at (240, 135): 240 + 10 = 250 and 135 - 60 =
    // 75.
    blaze.Setup({10.0f, -60.0f}, 0, 0, 0, 0);
    blaze.Update();
    ASSERT_NE(blaze.head, nullptr);
    EXPECT_EQ(blaze.head->sprite->x, 250.0f);
    EXPECT_EQ(blaze.head->sprite->y, 75.0f);
    EXPECT_EQ(fake.bossMusic, 1);
    // One head plus two arms of a shoulder and five links: 1 + 2 * 6 = 13.
    EXPECT_EQ(blaze.pieces.Count(), 13);
    EXPECT_EQ(CountUnit(blaze, Blaze::kShoulderUnit), 2);
    EXPECT_EQ(CountUnit(blaze, Blaze::kLinkUnit), 10);
    for (int i = 0; i < blaze.pieces.Count(); ++i) {
      const PrincessFeatureEnemy& part = *blaze.pieces.At(i);
      EXPECT_EQ((part.status & princessfeature::kStatusUndefeatable) != 0, level == 0);
      EXPECT_TRUE(part.status & princessfeature::kStatusPart);
    }
    // Each arm runs straight out from the head, link after link.
    ASSERT_NE(blaze.armEnd[0], nullptr);
    ASSERT_NE(blaze.armEnd[1], nullptr);
    // The shoulder stands one link length from the head and the five links follow it, so the ends
    // lie at 250 - 120 = 130 and 250 + 120 = 370.
    EXPECT_EQ(blaze.armEnd[0]->sprite->x, 250.0f - 6 * 20.0f);
    EXPECT_EQ(blaze.armEnd[1]->sprite->x, 250.0f + 6 * 20.0f);
    EXPECT_EQ(blaze.armEnd[1]->sprite->y, 75.0f);
    const PrincessFeatureEnemy* walk = blaze.armEnd[1];
    int joints = 0;
    // Each link points to the piece before it. The chain stops at the shoulder, whose followed is
    // null, so walking it does not lead to the head.
    while (walk->followed != nullptr) {
      walk = walk->followed;
      ++joints;
    }
    EXPECT_EQ(joints, 5);
    EXPECT_EQ(walk->unitId, Blaze::kShoulderUnit);
  }
}

TEST_F(PrincessBlazeFeatureTest, PartsTheEnemySetCannotGiveEndTheirArmAndAMissingHeadIsTriedAgain) {
  links.freeLeft = 0;
  Blaze blaze(&links);
  blaze.Setup({}, 0, 0, 0, 0);
  blaze.Update();
  EXPECT_EQ(blaze.state, Blaze::kAppeared);
  // The state has already moved on although nothing was built, so it is the missing head, not the
  // state, that makes the next update try again.
  EXPECT_EQ(blaze.head, nullptr);
  EXPECT_EQ(links.spawnedUnits, std::vector<int32_t>{Blaze::kHeadUnit}) << "nothing more without a head";

  // Five pieces are enough for one link on each side because the two arms grow in turn. Building
  // one arm to its end first would leave the other without any.
  links.freeLeft = 5;  // the head, both shoulders, one link each
  blaze.Update();
  ASSERT_NE(blaze.head, nullptr);
  EXPECT_EQ(blaze.pieces.Count(), 5);
  ASSERT_NE(blaze.armEnd[0], nullptr);
  ASSERT_NE(blaze.armEnd[1], nullptr);
  // The arm's end is the last link that was given, not a fixed fifth one, so here it follows the
  // shoulder directly.
  EXPECT_EQ(blaze.armEnd[0]->followed->unitId, Blaze::kShoulderUnit);
}

TEST_F(PrincessBlazeFeatureTest, ItsPartsCannotBeBeatenByArrowsAndPushThePrincessDown) {
  // One hit takes far more than a part could lose bit by bit, so the points have to be put back in
  // full within the frame for the check below to hold.
  links.arrowDamage = 50000;
  links.princessBox = {-8.0f, -10.0f, 8.0f, 10.0f};
  Blaze blaze(&links);
  StartFight(blaze);
  // The fight's first frame has already counted contacts; clearing the counters lets the checks
  // below measure a single frame.
  links.arrowTargetsDropped = 0;
  links.escortTouches = 0;
  for (int i = 0; i < blaze.pieces.Count(); ++i) blaze.pieces.At(i)->sprite->box = {-10.0f, -10.0f, 10.0f, 30.0f};
  links.princess = {240.0f, 90.0f};  // her top at 80, the head's lower edge at 75 + 30
  Frame(blaze);
  // The overlap is 105 - 80 = 25, so she moves from 90 to 115 and her top comes to rest exactly on
  // the head's lower edge.
  EXPECT_EQ(links.princess.y, 115.0f);
  for (int i = 0; i < blaze.pieces.Count(); ++i) {
    EXPECT_EQ(links.HitPoints(*blaze.pieces.At(i)), Blaze::kUnbeatenPoints);
  }
  EXPECT_EQ(links.arrowTargetsDropped, 13);
  EXPECT_EQ(links.escortTouches, 13);
  // A busy control stands for a running script. The parts go on behaving, but the count of
  // contacts stays at the 13 of the frame before.
  links.controlIdle = false;
  Frame(blaze);
  EXPECT_EQ(links.escortTouches, 13) << "no contact while a script runs";
  EXPECT_EQ(links.Count(FakeFeatureEnemyRecord::kInPlay), 13);
}

TEST_F(PrincessBlazeFeatureTest, TheArmsFollowTheHeadAndSwingTowardTheFlameAngle) {
  Blaze blaze(&links);
  StartFight(blaze);
  blaze.SetAngle(0.5f);
  // The swing comes closer to the angle over many frames, so the arms are given 200 of them before
  // anything is measured.
  for (int i = 0; i < 200; ++i) Frame(blaze);
  // Settled: each shoulder stands at the swing angle, the links line up behind it.
  const PrincessFeatureEnemy& right = *blaze.armEnd[1];
  const PrincessFeatureEnemy* shoulder = right.followed;
  while (shoulder->followed != nullptr) shoulder = shoulder->followed;
  // For a shoulder, landed holds its present swing angle in radians; it has nothing to do with
  // touching the ground here.
  EXPECT_NEAR(shoulder->landed, 0.5f, 1e-3f);
  EXPECT_NEAR(std::atan2(shoulder->heading.y, shoulder->heading.x), 0.5f, 1e-3f);
  const float dx = right.sprite->x - blaze.head->sprite->x;
  const float dy = right.sprite->y - blaze.head->sprite->y;
  EXPECT_NEAR(std::atan2(dy, dx), 0.5f, 0.02f);
  // A settled arm is almost straight, so its end is six lengths of 20 from the head. The tolerance
  // allows for the small lag left between the links.
  EXPECT_NEAR(std::sqrt(dx * dx + dy * dy), 120.0f, 0.5f);
}

TEST_F(PrincessBlazeFeatureTest, CurtainsOfFlamesUnrollFromTheArmsAndFlyOffWhenTakenDown) {
  Blaze blaze(&links);
  StartFight(blaze);
  blaze.SetActive(true);
  // All flames are made within the call itself, before another frame runs. They are owned at once
  // but still wait to enter play.
  EXPECT_EQ(CountUnit(blaze, Blaze::kFlameUnit), 2 * Blaze::kFlamesPerCurtain);
  // Below each arm's end, curling outward.
  const PrincessFeatureEnemy* first = nullptr;
  const PrincessFeatureEnemy* last = nullptr;
  for (int i = 0; i < blaze.pieces.Count(); ++i) {
    const PrincessFeatureEnemy* e = blaze.pieces.At(i);
    // The head stands at x 240, so this keeps the flames of the right arm. Their countdowns run 2,
    // 4, 6 and so on, which tells the first flame from the last.
    if (e->unitId != Blaze::kFlameUnit || e->sprite->x < 240.0f) continue;
    if (e->countdown == 2) first = e;
    if (e->countdown == 2 * Blaze::kFlamesPerCurtain) last = e;
  }
  ASSERT_NE(first, nullptr);
  ASSERT_NE(last, nullptr);
  EXPECT_NEAR(first->sprite->y, blaze.armEnd[1]->sprite->y + 15.0f, 1e-3f);
  EXPECT_GT(last->sprite->x, first->sprite->x);
  EXPECT_GT(last->sprite->y, first->sprite->y);

  for (int i = 0; i < 10; ++i) Frame(blaze);
  // The 13 parts of the body are in play as well and are taken off, leaving the flames.
  const int entered = links.Count(FakeFeatureEnemyRecord::kInPlay) - 13;
  // After ten runs flames 1 to 4 of each curtain, with waits of 2, 4, 6 and 8, are in; flame 5
  // with its wait of 10 is not yet.
  EXPECT_EQ(entered, 2 * 4) << "flame i waits 2 i frames";
  for (int i = 0; i < 60; ++i) Frame(blaze);
  // 13 body parts and two curtains of 25 make 63, one fewer than the 64 slots of the fake, so no
  // flame is refused.
  EXPECT_EQ(links.Count(FakeFeatureEnemyRecord::kInPlay), 63) << "hanging";

  // Until now nothing counted as off screen. The flames need an edge to pass before they can be
  // freed, and 400 still leaves the body inside it.
  links.offScreenBeyond = 400.0f;
  blaze.SetActive(false);
  for (int i = 0; i < 80; ++i) Frame(blaze);
  EXPECT_EQ(CountUnit(blaze, Blaze::kFlameUnit), 0);
  EXPECT_EQ(blaze.pieces.Count(), 13);
}

TEST_F(PrincessBlazeFeatureTest, DismissedItLeavesEntirelyAndTheGateOpensWithItsSoundOnlyWhenClosed) {
  for (bool closed : {true, false}) {
    SCOPED_TRACE(closed ? "gate closed" : "gate open");
    FakeFeatureLinks fake;
    fake.unitTemplate.linkLength = 20;
    fake.gateClosed = closed;
    fake.offScreenBeyond = 400.0f;
    Blaze blaze(&fake);
    blaze.Setup({}, 0, 0, 0, 0);
    blaze.Update();
    // StartFight drives the fixture's own links, so the frames that bring this separate fake's
    // monster into the fight are run by hand.
    for (int i = 0; i < 3; ++i) {
      fake.RunEnemies();
      blaze.Update();
    }
    // Curtains are hung before the dismissal, so the ending has to clear the flames as well as the
    // body.
    blaze.SetActive(true);
    for (int i = 0; i < 60; ++i) {
      fake.RunEnemies();
      blaze.Update();
    }
    ASSERT_EQ(blaze.state, Blaze::kFighting);
    blaze.Trigger();
    for (int i = 0; i < 100 && blaze.state != Blaze::kFinished; ++i) {
      fake.RunEnemies();
      blaze.Update();
    }
    ASSERT_EQ(blaze.state, Blaze::kFinished);
    EXPECT_EQ(blaze.head, nullptr);
    // Checks the enemy set's side too: a slot left waiting or exiting would be an enemy that
    // nobody owns any more.
    EXPECT_EQ(fake.Count(FakeFeatureEnemyRecord::kFree), FakeFeatureLinks::kRecords);
    // The gate's state decides about the sound alone. In both cases the gate ends up open and the
    // stage music comes back once.
    EXPECT_EQ(fake.sounds, closed ? std::vector<std::string>{Blaze::kGateSound} : std::vector<std::string>{});
    EXPECT_FALSE(fake.gateClosed);
    EXPECT_EQ(fake.stageMusic, 1);
  }
}

TEST_F(PrincessBlazeFeatureTest, TheScriptWalksTheHead) {
  Blaze blaze(&links);
  // A script may order a walk before the monster is built. With no head to move, the order must
  // pass without effect.
  blaze.MoveTo({0.0f, 0.0f}, 2.0f);
  EXPECT_FALSE(blaze.IsMoving()) << "no head";
  StartFight(blaze);
  blaze.MoveTo({blaze.head->sprite->x + 10.0f, blaze.head->sprite->y}, 2.0f);
  EXPECT_TRUE(blaze.IsMoving());
  // The walk is 10 to the right at speed 2, so its step is the full speed along x.
  EXPECT_EQ(blaze.head->autoControl.StepVector().x, 2.0f);
}

}  // namespace
