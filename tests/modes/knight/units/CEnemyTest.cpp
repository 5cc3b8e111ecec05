// Tests of the knight battle's big foes: the Greard's glide and return, the Rosea's cycle, the Bullwood's walk, punch, lariat and grab.
#include <cmath>
#include <string>
#include <vector>

#include "compat/win32/Random.h"
#include "modes/knight/units/KnightEnemyAI.h"
#include "tools/sample/SampleKnight.h"
#include "tests/modes/knight/units/CEnemyFixture.h"

namespace cenemytest {
namespace {

// Runs each big foe through its state machine and compares state, motion, position and frame
// counts at the changes. The foes are spawned into the battle and stepped with Frame, while
// touches are mostly made by calling OnHit directly, so that the answer and the state chosen next
// can be read before another frame runs. State is what a foe is doing now; NextState is what it
// has picked to follow, and the two may differ for many frames. The Bullwood tests share a seated
// knight and sage through their own fixture, and the last test checks the sample animation tables
// without a battle.
class CEnemyTest : public CEnemyFixture {};

// Both the base kind and its Ex kind must give the same class. The beast stands for the kinds that
// get no big foe.
TEST_F(CEnemyTest, EachSpecialKindAndItsVariantGetsItsClass) {
  struct Case {
    int32_t kind;
    const char* name;
  };
  const Case cases[] = {{knightkind::kGreard, "greard"},     {knightkind::kGreardEx, "greard"},
                        {knightkind::kBullwood, "bullwood"}, {knightkind::kBullwoodEx, "bullwood"},
                        {knightkind::kRosea, "rosea"},       {knightkind::kRoseaEx, "rosea"},
                        {knightkind::kBeast, "none"}};
  for (const Case& c : cases) {
    std::unique_ptr<KnightBigFoe> made = knightactor::MakeBigFoe(c.kind);
    // A dynamic_cast of null is null, so a kind for which nothing is made falls through the whole
    // chain to "none".
    const char* got = dynamic_cast<CEnemyGreard*>(made.get())     ? "greard"
                      : dynamic_cast<CEnemyBullwood*>(made.get()) ? "bullwood"
                      : dynamic_cast<CEnemyRosea*>(made.get())    ? "rosea"
                                                                  : "none";
    EXPECT_STREQ(got, c.name) << "kind " << c.kind;
  }
}

TEST_F(CEnemyTest, WithoutAFreeAnimationSlotTheActorRunsWithoutAController) {
  BuildAll();
  // Swapped in before the first spawn, while no foe holds a slot of the old pool. The first Rosea
  // takes the only slot and the second finds none.
  Battle().animPool = std::make_unique<CAnimePool>(1);
  ActionActor& first = Spawn(kRoseaId, 100, 100);
  ActionActor& second = Spawn(kRoseaId, 200, 100);
  ASSERT_NE(EnemyOf<CEnemyRosea>(first), nullptr);
  EXPECT_EQ(second.Controller(), nullptr);
  EXPECT_EQ(Battle().bigFoeCount, 1) << "the failed one keeps no battle slot";
  // The actor without a controller has to get through the engine's steps and stay active.
  Frame(5);
  EXPECT_EQ(second.active, 1);
}

TEST_F(CEnemyTest, GreardGlidesAtTheFirstScarecrowThoughTheSageIsNearer) {
  BuildAll();
  // The sage is 40 to the right and the scarecrow 300 straight down, so the facing tells which one
  // was picked: (0, 1) means the scarecrow.
  SeatSage(kSageId, 140, 100);
  Spawn(kScarecrowId, 100, 400);
  ActionActor& greard = Spawn(kGreardId, 100, 100);
  CEnemyGreard* enemy = EnemyOf<CEnemyGreard>(greard);
  ASSERT_NE(enemy, nullptr);
  EXPECT_EQ(Motion(*enemy), "idle_d");
  int frames = 0;
  while (enemy->State() != CEnemyGreard::kGlide && frames < 100) Frame(), ++frames;
  ASSERT_EQ(enemy->State(), CEnemyGreard::kGlide);
  EXPECT_EQ(Motion(*enemy), "glide_d");
  EXPECT_NEAR(greard.facingX, 0.0f, 1e-5f);
  EXPECT_NEAR(greard.facingY, 1.0f, 1e-5f);
  // It keeps its line though the sage stays beside it.
  Frame(40);
  EXPECT_NEAR(At(greard).x, 100.0f, 1e-3f);
  // Forty frames at speed 2 cover 80, so y must pass 179; the 1 taken off is slack.
  EXPECT_GT(At(greard).y, 100.0f + 40 * 2.0f - 1.0f);
}

TEST_F(CEnemyTest, GreardLeavingRightReappearsOnTheRightEdgeHiddenThenIdle) {
  BuildAll();
  // A fixed seed makes each run alike. The height at which it reappears is still checked only as a
  // range within the map.
  compat::srand(7);
  // The sage is 20 to the right, which sends the glide out over the right edge.
  SeatSage(kSageId, 500, 200);
  ActionActor& greard = Spawn(kGreardId, 480, 200);
  CEnemyGreard* enemy = EnemyOf<CEnemyGreard>(greard);
  ASSERT_NE(enemy, nullptr);
  const RectF map = greard.positionNode->GetBounds();
  // An empty rectangle would make the edge checks below meaningless.
  ASSERT_GT(map.right, map.left);
  int frames = 0;
  while (enemy->State() != CEnemyGreard::kHidden && frames < 400) Frame(), ++frames;
  ASSERT_EQ(enemy->State(), CEnemyGreard::kHidden);
  EXPECT_EQ(At(greard).x, map.right);
  EXPECT_GE(At(greard).y, 0.0f);
  EXPECT_LT(At(greard).y, map.bottom - map.top);
  EXPECT_FALSE(greard.positionNode->IsMoving());
  // The test with >= relies on the order of the enum: the states from kReturn on count as being
  // away. The count starts with kHidden already reached.
  int hidden = 0;
  while (enemy->State() >= CEnemyGreard::kReturn && hidden < 400) Frame(), ++hidden;
  EXPECT_EQ(hidden, CEnemyGreard::kHiddenFrames);
  int idle = 0;
  while (enemy->State() == CEnemyGreard::kIdle && idle < 400) Frame(), ++idle;
  EXPECT_EQ(idle, CEnemyGreard::kIdleFrames);
  // The launch lasts a single frame between the idle time and the glide.
  EXPECT_EQ(enemy->State(), CEnemyGreard::kLaunch);
  Frame();
  EXPECT_EQ(enemy->State(), CEnemyGreard::kGlide);
  // Its own side of a touch ends at once: no damage, no push.
  ActionActor& knight = SeatKnight(kKnightId, At(greard).x, At(greard).y);
  EXPECT_EQ(enemy->OnHit(&knight), 0);
}

// The black art takes exactly kArtFrames, and idle fills up the rest of a cycle of 91 frames, so
// two cycles give 182.
TEST_F(CEnemyTest, RoseaCyclesIdleAndBlackArt) {
  BuildAll();
  ActionActor& rosea = Spawn(kRoseaId, 100, 100);
  CEnemyRosea* enemy = EnemyOf<CEnemyRosea>(rosea);
  ASSERT_NE(enemy, nullptr);
  // Count the frames each pose shows over two whole cycles after the first.
  Frame();
  while (Motion(*enemy) != "blackart") Frame();
  while (Motion(*enemy) != "idle") Frame();
  int idle = 0, art = 0;
  for (int cycle = 0; cycle < 2; ++cycle) {
    while (Motion(*enemy) == "idle") Frame(), ++idle;
    // The pose has just changed to the black art, and NextState still names the step that started
    // it.
    EXPECT_EQ(enemy->NextState(), CEnemyRosea::kStartArt);
    while (Motion(*enemy) == "blackart") Frame(), ++art;
  }
  EXPECT_EQ(art, 2 * CEnemyRosea::kArtFrames);
  EXPECT_EQ(idle + art, 2 * 91) << "idle " << idle;
  // It has a speed of 2 like the others, yet it never leaves its place.
  EXPECT_EQ(At(rosea).x, 100.0f);
}

// Places the knight 300 to the right of the Bullwood and the sage 300 below it. The walk goes
// down, towards the sage, so a turn to the right or left in a test must come from something else.
class CEnemyBullwoodTest : public CEnemyFixture {
 protected:
  void SetUp() override {
    BuildAll();
    knight_ = &SeatKnight(kKnightId, 400, 100);
    sage_ = &SeatSage(kSageId, 100, 400);
    bullwood_ = &Spawn(kBullwoodId, 100, 100);
    enemy_ = EnemyOf<CEnemyBullwood>(*bullwood_);
    // A fatal failure in SetUp keeps the test body from running, which is why the tests use enemy_
    // without checking it.
    ASSERT_NE(enemy_, nullptr);
  }
  // Frames until the state is reached, -1 when it is not within the limit.
  int Until(int32_t state, int limit = 400) {
    for (int n = 0; n < limit; ++n) {
      // Looked at before stepping, so a state that already holds returns 0 and costs no frame.
      if (enemy_->State() == state) return n;
      Frame();
    }
    return -1;
  }

  ActionActor* knight_ = nullptr;
  ActionActor* sage_ = nullptr;
  ActionActor* bullwood_ = nullptr;
  CEnemyBullwood* enemy_ = nullptr;
};

TEST_F(CEnemyBullwoodTest, TouchedOnItsWalkItPunchesTheKnightAfterItAndBlocksHisInput) {
  ASSERT_GE(Until(CEnemyBullwood::kWalk), 0);
  EXPECT_EQ(Motion(*enemy_), "walk_d");
  Frame(3);
  // The knight really stands far off at the right; the call alone makes the touch. It only books
  // the punch, and the strike waits until the walk's time is over.
  EXPECT_EQ(enemy_->OnHit(knight_), 1);
  EXPECT_FALSE(bullwood_->positionNode->IsMoving()) << "a touch stops it";
  EXPECT_EQ(enemy_->NextState(), CEnemyBullwood::kStartPunch);
  EXPECT_EQ(enemy_->State(), CEnemyBullwood::kWalk) << "the walk goes on";
  ASSERT_GE(Until(CEnemyBullwood::kPunch), 0);
  // The rest of the walk turned it back along its way.
  EXPECT_EQ(Motion(*enemy_), "punch_d");
  EXPECT_TRUE(KnightBlocked());
  ASSERT_GE(Until(CEnemyBullwood::kEndPunch), 0);
  ASSERT_EQ(Count(CEnemyBullwood::kPunchUnit), 1);
  ActionActor* punch = First(CEnemyBullwood::kPunchUnit);
  EXPECT_EQ(punch->parent, bullwood_) << "its own strike never hits it";
  EXPECT_FLOAT_EQ(At(*punch).x, At(*bullwood_).x);
  // For a foe facing down the strike appears 24 - 8 = 16 below its position.
  EXPECT_FLOAT_EQ(At(*punch).y, At(*bullwood_).y - 8.0f + 24.0f);
  int blocked = 0;
  while (KnightBlocked() && blocked < 100) Frame(), ++blocked;
  // The block outlasts the strike by kPunchRest frames and ends together with the return to idle.
  EXPECT_EQ(blocked, CEnemyBullwood::kPunchRest);
  EXPECT_EQ(enemy_->State(), CEnemyBullwood::kIdle);
  // While it strikes, hits on it run the general rules.
  EXPECT_EQ(enemy_->OnHit(knight_), 1);
}

// The touch by the sage books a punch first, so the lariat seen later proves that the choice is
// made again when the walk ends.
TEST_F(CEnemyBullwoodTest, AFenceFoundAfterTheWalkOverridesAPunchWithALariat) {
  ASSERT_GE(Until(CEnemyBullwood::kWalk), 0);
  EXPECT_EQ(enemy_->OnHit(sage_), 1);
  EXPECT_EQ(enemy_->NextState(), CEnemyBullwood::kStartPunch);
  // A fence stands beside it when the walk ends.
  while (enemy_->State() == CEnemyBullwood::kWalk) {
    // The fence is put in only at the last step, 30 to the left of where the foe has got to by
    // then. That side gives "lariat_l".
    if (enemy_->Steps() == CEnemyBullwood::kWalkSteps) {
      Spawn(kFenceId, At(*bullwood_).x - 30.0f, At(*bullwood_).y);
    }
    Frame();
  }
  EXPECT_EQ(enemy_->State(), CEnemyBullwood::kLariat);
  EXPECT_EQ(Motion(*enemy_), "lariat_l");
  // Unlike the punch at the knight, a lariat leaves his input alone.
  EXPECT_FALSE(KnightBlocked());
  ASSERT_GE(Until(CEnemyBullwood::kEndLariat), 0);
  EXPECT_EQ(Count(CEnemyBullwood::kLariatUnit), 1);
  EXPECT_EQ(Count(CEnemyBullwood::kPunchUnit), 0);
}

TEST_F(CEnemyBullwoodTest, OnItsWalkItIgnoresBeastsAndBellsAndTheKnightsSlashDoesNotStopIt) {
  ASSERT_GE(Until(CEnemyBullwood::kWalk), 0);
  ActionActor& beast = Spawn(kBeastId, 300, 300);
  ActionActor& bell = Spawn(kBellId, 300, 300);
  // Standing 200 to the right sets the direction checked below, while the walk itself goes down.
  ActionActor& slash = Spawn(kSlashId, At(*bullwood_).x + 200.0f, At(*bullwood_).y);
  // The same slash is used twice and only its parent changes, so the different outcome depends on
  // whose slash it is.
  slash.parent = knight_;
  ASSERT_TRUE(bullwood_->positionNode->IsMoving());
  EXPECT_EQ(enemy_->OnHit(&beast), 0);
  EXPECT_EQ(enemy_->OnHit(&bell), 0);
  EXPECT_EQ(enemy_->OnHit(&slash), 1);
  EXPECT_TRUE(bullwood_->positionNode->IsMoving());
  // Anything else stops it and turns it, without choosing a strike.
  slash.parent = nullptr;
  EXPECT_EQ(enemy_->OnHit(&slash), 1);
  EXPECT_FALSE(bullwood_->positionNode->IsMoving());
  EXPECT_EQ(GetDirection({bullwood_->facingX, bullwood_->facingY}), kDirRight);
  EXPECT_EQ(enemy_->NextState(), CEnemyBullwood::kStartIdle);
}

// Normally the block is lifted when the rest after the punch runs out. A foe that dies never gets
// there, so Die must lift it, or the knight could no longer be steered.
TEST_F(CEnemyBullwoodTest, DyingWhilePunchingTheKnightReleasesHisInput) {
  ASSERT_GE(Until(CEnemyBullwood::kWalk), 0);
  enemy_->OnHit(knight_);
  ASSERT_GE(Until(CEnemyBullwood::kPunch), 0);
  ASSERT_TRUE(KnightBlocked());
  knightactor::Die(Battle(), *bullwood_);
  EXPECT_FALSE(KnightBlocked());
}

TEST_F(CEnemyBullwoodTest, ReleasedByTheKnightItRestartsIdle) {
  ASSERT_GE(Until(CEnemyBullwood::kWalk), 0);
  // The grab is set up by hand, with the block bit already on, so that its clearing at the end can
  // be seen.
  battle_->knight->grabbed = bullwood_;
  battle_->knight->actionBits |= CEnemyBullwood::kKnightBlocked;
  bullwood_->aiState = knightai::kHeld;
  Frame();
  // The first seven characters are "mogaki_"; the direction after them does not matter here.
  EXPECT_EQ(Motion(*enemy_).substr(0, 7), "mogaki_");
  EXPECT_EQ(bullwood_->aiState, knightai::kHeld + 1);
  const int32_t walking = enemy_->State();
  Frame(10);
  EXPECT_EQ(enemy_->State(), walking) << "held fast, its own machine waits";
  // Skips ahead to the end of the hold. The next frame has to clear aiState, restart the foe's own
  // machine at idle and lift the block, whatever the walk had left to do.
  bullwood_->aiState = knightai::kHeldLast;
  Frame();
  EXPECT_EQ(bullwood_->aiState, 0);
  EXPECT_EQ(enemy_->State(), CEnemyBullwood::kIdle);
  EXPECT_EQ(Motion(*enemy_), "idle");
  EXPECT_FALSE(KnightBlocked());
}

}  // namespace
}  // namespace cenemytest

namespace cenemytest {
namespace {

// A foe whose table lacks a motion it waits on would stand still for good.
TEST(CEnemySampleTables, EachFoesTableHoldsTheMotionsItPlays) {
  // Plain motions are looked up as written, faced ones once for each of the four directions. Foe 1
  // thus needs 1 + 4 x 4 = 17 rows.
  struct Case {
    int foe;
    std::vector<std::string> plain;
    std::vector<std::string> faced;
  };
  const Case cases[] = {{0, {}, {"idle", "glide"}},
                        {1, {"idle"}, {"walk", "punch", "lariat", "mogaki"}},
                        {2, {"idle", "blackart"}, {}}};
  for (const Case& c : cases) {
    CCscvTable table;
    table.Storage().Assign(
        hgtools::ContainerWriter().Add("foeAnimTbl", "", hgtools::SampleKnightFoeAnimations(c.foe)).Bytes());
    ASSERT_TRUE(table.LoadChecked("foeAnimTbl.dat", kAnimationRowSize, "tagAnimationTable"));
    std::vector<std::string> names = c.plain;
    for (const std::string& motion : c.faced) {
      for (const char* suffix : {"_u", "_r", "_d", "_l"}) names.push_back(motion + suffix);
    }
    CAnimeSlot slot;
    slot.Bind(&table, nullptr, "foe");
    // Uses the same lookup by name as a slot in play, so a missing or misspelt row shows up with
    // its foe and name.
    for (const std::string& name : names) EXPECT_TRUE(slot.SetAnime(name.c_str())) << "foe " << c.foe << " " << name;
  }
}

}  // namespace
}  // namespace cenemytest
