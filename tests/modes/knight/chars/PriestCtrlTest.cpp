// Tests of the sage: her chant steps, requests and refusals, walking to the knight and around walls, being lifted and set down, her hits and being carried off.
#include <gtest/gtest.h>

#include "tests/modes/knight/chars/PriestFixture.h"

namespace {

using namespace priesttest;

// The sage is driven one update at a time, and the tests read her state, her timerSteps (how far
// the chant moves on in that frame), her lives and her pending damage. Priest_Request only leaves
// a request; the next frame takes it and the one after usually shows its effect, so pairs of
// frames follow most requests. While she is led, carried or taken away, refusal bits turn requests
// down. Hits are given by calling Priest_OnHit directly. It works through lives and the timer, or
// through pending damage when the hit is deadly. The motion tests at the end repeat parts of this
// with an animation slot attached.
class PriestCtrlTest : public PriestTest {};

TEST_F(PriestCtrlTest, SheStartsChantingWithTheLivesOfHerBalanceRow) {
  StartPlain(4.0f);
  EXPECT_EQ(sage_.lives, 4);
  EXPECT_EQ(sageActor_->Controller(), &sage_);
  Frame();
  EXPECT_EQ(sage_.state, 4) << "standing";
  EXPECT_EQ(sage_.timerSteps, 1);
}

TEST_F(PriestCtrlTest, AMarkedTileDoublesTheChantAndOnlyWhileSheChants) {
  hgtools::TileMapWriter map(16, 16);
  // With tiles of 32 pixels, 100 / 32 gives tile 3.
  map.Set(CMapChip::kModeLayer1, 3, 3, 1);  // (100, 100) lies in tile (3, 3)
  // The neighbouring tile holds a 2, which shows that only the value 1 doubles the chant, not just
  // any mark.
  map.Set(CMapChip::kModeLayer1, 4, 3, 2);
  Start(map, 3.0f, 100.0f, 100.0f, 300.0f, 100.0f);
  Frame();
  EXPECT_EQ(sage_.timerSteps, 2);
  sageActor_->positionNode->SetPos(140.0f, 100.0f);  // tile (4, 3): another value
  Frame();
  EXPECT_EQ(sage_.timerSteps, 1);
  // She is back on the doubling tile, so the 0 steps below can come only from walking.
  sageActor_->positionNode->SetPos(100.0f, 100.0f);
  ASSERT_TRUE(Priest_Request(&sage_, PriestCtrl::kRefuseCome, PriestCtrl::kCome));
  Frame();
  Frame();
  EXPECT_EQ(sage_.state, 7);
  EXPECT_EQ(sage_.timerSteps, 0) << "walking never advances the chant, marked tile or not";
  // A negative position has no tile, and the lookup must take that without doubling.
  sageActor_->positionNode->SetPos(-40.0f, 100.0f);
  sage_.state = 4;
  Frame();
  EXPECT_EQ(sage_.timerSteps, 1) << "off the map there is no tile to double it";
}

TEST_F(PriestCtrlTest, AWalkToTheKnightStops32PixelsShortAndSheChantsThere) {
  StartPlain();
  Frame();
  ASSERT_TRUE(Priest_Request(&sage_, PriestCtrl::kRefuseCome, PriestCtrl::kCome));
  int frames = 0;
  // The first frame has to run before the test of the state, because she is still in state 4 until
  // the request is taken.
  do {
    Frame();
  } while (sage_.state != 4 && ++frames < 400);
  EXPECT_LT(DistanceToKnight(), 32.0f);
  EXPECT_GT(DistanceToKnight(), 8.0f) << "she stops short of him";
  EXPECT_EQ(sage_.walking, 0);
  EXPECT_EQ(sage_.timerSteps, 1);
  // Staying under 180 shows that she arrived and was not stopped by the time limit of the next
  // test.
  EXPECT_LT(frames, 180);
}

TEST_F(PriestCtrlTest, AWalkThatCannotArriveEndsAfter180Frames) {
  hgtools::TileMapWriter map(16, 16);
  // The wall fills the column over the map's whole height, so there is no way around it.
  for (int y = 0; y < 16; ++y) map.Set(CMapChip::kCollision, 5, y, kWall);
  Start(map, 3.0f, 100.0f, 100.0f, 300.0f, 100.0f);
  Frame();
  ASSERT_TRUE(Priest_Request(&sage_, PriestCtrl::kRefuseCome, PriestCtrl::kCome));
  int frames = 0;
  do {
    Frame();
  } while (sage_.state != 4 && ++frames < 400);
  // The two frames either way leave room for taking the request and for the change back to
  // chanting.
  EXPECT_GE(frames, 178);
  EXPECT_LE(frames, 182);
  // Column 5 begins at 5 * 32 = 160.
  EXPECT_LT(sageActor_->positionNode->x, 160.0f) << "the wall holds her";
}

TEST_F(PriestCtrlTest, ABlockedLegTurnsToAFreeCardinalStep) {
  hgtools::TileMapWriter map(16, 16);
  // The wall covers x 96 to 128 at her height. She stands at x 80, so a 20 pixel step to the right
  // would end at 100, inside it.
  map.Set(CMapChip::kCollision, 3, 2, kWall);
  Start(map, 3.0f, 80.0f, 80.0f, 240.0f, 80.0f);
  // Her facing is set because it decides which free step is taken when the direct one is blocked.
  sageActor_->facingX = 0.0f;
  sageActor_->facingY = 1.0f;  // facing down
  Frame();
  ASSERT_TRUE(Priest_Request(&sage_, PriestCtrl::kRefuseCome, PriestCtrl::kCome));
  Frame();  // the request is taken
  Frame();  // the walk's first leg
  const cMovableNode& node = *sageActor_->positionNode;
  EXPECT_FLOAT_EQ(node.targetX, 80.0f) << "the way right is walled";
  EXPECT_FLOAT_EQ(node.targetY, 100.0f) << "her own facing's step is free and taken";
  EXPECT_EQ(sage_.motionMode, 1);
}

TEST_F(PriestCtrlTest, RequestsAreRefusedWhileTheirRefusalBitIsSet) {
  StartPlain();
  Frame();
  ASSERT_TRUE(Priest_Request(&sage_, PriestCtrl::kRefuseHand, PriestCtrl::kHand));
  Frame();
  Frame();
  EXPECT_EQ(sage_.state, 10) << "hand in hand";
  EXPECT_FALSE(Priest_Request(&sage_, PriestCtrl::kRefuseCome, PriestCtrl::kCome)) << "no calling her while led";
  // A refused request leaves nothing pending, so it cannot take effect later.
  EXPECT_EQ(sage_.requestPending, 0);
  // Being let go is checked against a bit of its own, which being led does not set. Otherwise she
  // could never be released.
  ASSERT_TRUE(Priest_Request(&sage_, PriestCtrl::kRefuseSetDown, PriestCtrl::kStand));
  Frame();
  Frame();
  EXPECT_EQ(sage_.refusals, 0) << "let go, she may be called again";
  EXPECT_TRUE(Priest_Request(&sage_, PriestCtrl::kRefuseCome, PriestCtrl::kCome));
}

TEST_F(PriestCtrlTest, LedByTheHandSheChantsOnlyWithin16PixelsOfTheKnight) {
  StartPlain();
  Frame();
  ASSERT_TRUE(Priest_Request(&sage_, PriestCtrl::kRefuseHand, PriestCtrl::kHand));
  Frame();
  Frame();
  EXPECT_EQ(sage_.state, 10);
  EXPECT_EQ(sage_.timerSteps, 0) << "200 pixels away she walks";
  int frames = 0;
  while (sage_.timerSteps == 0 && ++frames < 60) Frame();
  EXPECT_LE(DistanceToKnight(), 16.0f);
  EXPECT_GE(DistanceToKnight(), 15.0f) << "she closes in on 15 pixels from him";
  // One more frame shows that the chant goes on beside him and was not a single step.
  Frame();
  EXPECT_EQ(sage_.timerSteps, 1) << "and chants beside him";
}

TEST_F(PriestCtrlTest, LiftedSheRisesToHeight24FreesTheKnightAndIsSetDownAgain) {
  StartPlain();
  Frame();
  // The busy bit is set by hand, as for a knight in the middle of lifting; her rise to full height
  // has to clear it or he would stay locked.
  knight_.actionBits = KnightCtrl::kBusy;
  ASSERT_TRUE(Priest_Request(&sage_, PriestCtrl::kRefuseLift, PriestCtrl::kLift));
  for (int i = 0; i < 8; ++i) Frame();
  EXPECT_FLOAT_EQ(sageActor_->height, 24.0f);
  EXPECT_EQ(knight_.actionBits & KnightCtrl::kBusy, 0u);
  EXPECT_EQ(sage_.state, 13);
  EXPECT_NE(sage_.refusals & PriestCtrl::kRefuseCome, 0);
  // Only the knight is moved here; her new position in the next frame comes from him.
  knightActor_->positionNode->SetPos(250.0f, 120.0f);
  Frame();
  EXPECT_FLOAT_EQ(sageActor_->positionNode->x, 250.0f) << "carried on his node";
  EXPECT_EQ(sage_.timerSteps, 0);
  ASSERT_TRUE(Priest_Request(&sage_, PriestCtrl::kRefuseSetDown, PriestCtrl::kStand));
  for (int i = 0; i < 10; ++i) Frame();
  EXPECT_FLOAT_EQ(sageActor_->height, 0.0f);
  EXPECT_EQ(sage_.refusals, 0);
  EXPECT_EQ(sage_.state, 4);
  EXPECT_EQ(sage_.timerSteps, 1);
}

// The remaining time rises by 5000 and is cut at 30000: 10000 becomes 15000, while 27000 would
// become 32000 and 29990 would become 34990, so both end at 30000.
TEST_F(PriestCtrlTest, AHurtSetsTheChantBack5SecondsButNeverAboveTheLimit) {
  StartPlain();
  const struct {
    int remaining;
    int after;
  } cases[] = {{27000, 30000}, {10000, 15000}, {29990, 30000}};
  for (const auto& c : cases) {
    timer_.SetRemain(c.remaining);
    // The hit before left her invulnerable for 60 frames, which would make the next one harmless.
    sage_.invulnerable = 0;
    sage_.lives = 3;
    EXPECT_EQ(Hit(kBeast), 1);
    EXPECT_EQ(timer_.GetRemain(), c.after) << c.remaining;
    EXPECT_EQ(sage_.lives, 2);
    EXPECT_EQ(sage_.invulnerable, 60);
  }
}

// A deadly hit gets through as pending damage and leaves her lives and the timer alone. A result
// of 1 does not mean harm: the beast gets it too while nothing happens to her. Ids 260 and 261
// stand on either side of the upper end of the deadly slashes.
TEST_F(PriestCtrlTest, WhileInvulnerableOnlyTheLethalEffectAndSlashesReachHer) {
  StartPlain();
  const struct {
    int32_t unit;
    int result;
    bool lethal;
  } cases[] = {{kBeast, 1, false},       {kPlainEffect, 1, false}, {kGreard, 0, false},         {kPlainSlash, 1, false},
               {kLethalEffect, 1, true}, {kLethalSlash, 1, true},  {kLastLethalSlash, 1, true}};
  for (const auto& c : cases) {
    sage_.lives = 3;
    sage_.invulnerable = 30;
    // Damage adds up on her actor, so it is cleared or one deadly case would make the later ones
    // look deadly.
    sageActor_->pendingDamage = 0;
    timer_.SetRemain(20000);
    EXPECT_EQ(Hit(c.unit), c.result) << c.unit;
    EXPECT_EQ(Lethal(), c.lethal) << c.unit;
    EXPECT_EQ(sage_.lives, 3) << c.unit;
    EXPECT_EQ(timer_.GetRemain(), 20000) << c.unit << " sets nothing back";
  }
}

TEST_F(PriestCtrlTest, TheLastLifeLostKillsHer) {
  StartPlain(1.0f);
  EXPECT_EQ(Hit(kPlainEffect), 1);
  EXPECT_EQ(sage_.lives, 0);
  EXPECT_TRUE(Lethal());
}

TEST_F(PriestCtrlTest, AGreardAtHerLastLifeCarriesHerOffAndSheDies60FramesLater) {
  StartPlain(2.0f);
  Frame();
  EXPECT_EQ(Hit(kGreard), 1) << "with a life left a greard only hurts";
  EXPECT_EQ(sage_.lives, 1);
  EXPECT_EQ(sage_.state, 4);
  // Without this the greard would get 0, as in the invulnerable case above, and could not take
  // her.
  sage_.invulnerable = 0;
  ActionActor* greard = Spawn(kGreard, 200.0f, 150.0f);
  greard->height = 40.0f;
  EXPECT_EQ(Priest_OnHit(&sage_, greard), 1);
  EXPECT_EQ(sage_.state, PriestCtrl::kCarriedOff);
  EXPECT_FALSE(Lethal()) << "the hit itself does not kill her";
  // Her actor keeps a reference that the engine turns back into the greard; she follows whatever
  // it resolves to.
  EXPECT_EQ(engine_->Resolve(sageActor_->targetActor), greard) << "she is in its hands";
  Frame();
  EXPECT_EQ(sage_.state, 19);
  EXPECT_EQ(sageActor_->kindFlags, ActionActor::kNoActorCollision | ActionActor::kNoTileCollision);
  EXPECT_EQ(sage_.refusals, PriestCtrl::kAllRefusals);
  greard->positionNode->SetPos(220.0f, 160.0f);
  Frame();
  EXPECT_FLOAT_EQ(sageActor_->positionNode->x, 220.0f);
  EXPECT_FLOAT_EQ(sageActor_->height, 8.0f) << "32 below its height";
  // The count starts at 2 for the two frames already run since the hit.
  int frames = 2;
  while (!Lethal() && frames < 100) {
    Frame();
    ++frames;
  }
  // One frame enters state 19 and 60 more pass in its hands: 1 + 60 = 61.
  EXPECT_EQ(frames, 61) << "60 frames after it took her";
  EXPECT_EQ(sage_.timerSteps, 0);
  EXPECT_FLOAT_EQ(sageActor_->height, 0.0f) << "let go of";
  Frame();
  EXPECT_EQ(sage_.state, PriestCtrl::kCarriedOffEnd) << "dead, she does not go back to chanting";
}

TEST_F(PriestCtrlTest, NoiseSetsTheChantBackAndHurtsOnlyWhenItHasAnAttack) {
  StartPlain();
  ActionActor* noise = Spawn(kNoise, 0.0f, 0.0f);
  noise->stats.stat1 = 0;
  EXPECT_EQ(Priest_OnHit(&sage_, noise), 0);
  // The fixture starts the timer at 20000, and the noise adds the same 5000 as a hurt.
  EXPECT_EQ(timer_.GetRemain(), 25000);
  EXPECT_EQ(sage_.lives, 3);
  EXPECT_EQ(noise->pendingDamage, 1) << "a harmless noise is used up";
  noise->stats.stat1 = 2;
  EXPECT_EQ(Priest_OnHit(&sage_, noise), 0);
  // An attack of 2 still takes a single life; its size does not matter, only that it is not 0.
  EXPECT_EQ(sage_.lives, 2);
}

TEST_F(PriestCtrlTest, OutsideTheKnightBattleNothingTouchesHer) {
  StartPlain();
  global_->seqManager->Layer(2).currentSceneId = 61;
  EXPECT_EQ(Hit(kLethalEffect), 0);
  EXPECT_FALSE(Lethal());
  // She is put straight into a walk, with the knight 200 pixels away, so arriving cannot be what
  // ends it.
  sage_.state = 6;
  sageActor_->positionNode->SetPos(100.0f, 100.0f);
  Frame();
  Frame();
  EXPECT_EQ(sage_.state, 4) << "a walk outside the battle is done at once";
}

}  // namespace

namespace {

using namespace priesttest;

// The motions are named in the constructor because Start attaches the animation slot only if they
// were given before it. A test that needs another motion must have its name added to this list.
class PriestMotionTest : public PriestTest {
 protected:
  PriestMotionTest() {
    UseMotions({"chant_d", "chant_u", "chant_r", "walk_r", "walk_d", "damage_d", "lmu_d", "lmu_r"});
  }
};

TEST_F(PriestMotionTest, HerMotionsTakeTheSuffixOfHerFacingAndNoneWithoutOne) {
  StartPlain();
  EXPECT_EQ(Motion(), "chant_d") << "actors face down at spawn";
  sageActor_->facingX = 1.0f;
  sageActor_->facingY = 0.0f;
  Priest_SetMotion(&sage_, "walk");
  EXPECT_EQ(Motion(), "walk_r");
  // facingY is already 0, so both parts are now 0 and no suffix fits; the motion playing before
  // stays on.
  sageActor_->facingX = 0.0f;
  Priest_SetMotion(&sage_, "chant");
  EXPECT_EQ(Motion(), "walk_r") << "a zero facing plays nothing";
}

TEST_F(PriestMotionTest, AHurtShowsTheDamageMotionUntilItsEndEventReturnsHerToChanting) {
  StartPlain();
  EXPECT_EQ(Hit(kBeast), 1);
  EXPECT_EQ(Motion(), "damage_d");
  // The animation hands back its user value as an integer, here the sage's address.
  Priest_OnAnimEvent(anim_, 1, reinterpret_cast<uintptr_t>(&sage_));
  EXPECT_EQ(Motion(), "damage_d") << "only while layer 1 runs the knight root";
  // The event needs scene 18 on layer 1 as well as number 1, so each condition is tried without
  // the other first.
  global_->seqManager->Layer(1).currentSceneId = 18;
  Priest_OnAnimEvent(anim_, 2, reinterpret_cast<uintptr_t>(&sage_));
  EXPECT_EQ(Motion(), "damage_d") << "and only on event 1";
  Priest_OnAnimEvent(anim_, 1, reinterpret_cast<uintptr_t>(&sage_));
  EXPECT_EQ(Motion(), "chant_d");
}

TEST_F(PriestMotionTest, CarriedSheKeepsHerCarriedMotionRunningAndTurnsWithTheKnight) {
  StartPlain();
  Frame();
  ASSERT_TRUE(Priest_Request(&sage_, PriestCtrl::kRefuseLift, PriestCtrl::kLift));
  for (int i = 0; i < 10; ++i) Frame();
  ASSERT_EQ(sage_.state, 13);
  EXPECT_EQ(Motion(), "lmu_d");
  // Frame does not advance the animation, so it is stepped by hand to move the tick off 0.
  anim_->Step();
  Frame();
  // If the motion were set again in each update, the tick would be back at 0 here.
  EXPECT_NE(anim_->Tick(), 0) << "not started over on every frame";
  // Only the knight is turned; she takes over his facing while carried.
  knightActor_->facingX = 1.0f;
  knightActor_->facingY = 0.0f;
  Frame();
  EXPECT_EQ(Motion(), "lmu_r");
}

}  // namespace
