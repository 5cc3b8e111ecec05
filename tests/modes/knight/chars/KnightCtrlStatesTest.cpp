// The knight's sequences: calling the sage, tackle, grab, hold and hop back, the knock-out and his revival, the roll and when its damage lands, and his hit rule.
#include <cmath>

#include "tests/modes/knight/chars/KnightCtrlFixture.h"

namespace knightctrltest {
namespace {

// The tests start a sequence with a key, a hit or an HP of 0 and then follow it by its state
// numbers. A request appears in returnState, the next frame takes it into state, and the sequence
// moves on through its own numbered steps, such as 11, 14 and 15 for tackle, hold and hop. Each
// sequence borrows things it has to give back at its end: the busy bit, the hit mask, the
// collision flags or the input lock. The checks at the end of a test are mostly about that return.
// Two helpers count running effects and step frames until a state arrives.
class KnightCtrlStatesTest : public KnightCtrlFixture {
 protected:
  int Effects(int type) {
    int n = 0;
    for (int i = 0; i < kEffectSlotCount; ++i) n += EffectSlotAt(i).active != 0 && EffectSlotAt(i).type == type;
    return n;
  }
  // Frames until his state is the one given (at most limit); false when it never came.
  bool FramesUntil(int32_t state, int limit = 200) {
    // The state is looked at before each step, so one already reached costs no frame. The check
    // after the loop covers the last step.
    for (int i = 0; i < limit; ++i) {
      if (knight_->state == state) return true;
      Frames(1);
    }
    return knight_->state == state;
  }
};

TEST_F(KnightCtrlStatesTest, CallingTheSageHopsBusyAndComesBackToFreePlayOnLanding) {
  Build();
  ActionActor& actor = Place();
  Frames(1);
  Frames(1, {kCallKey});
  EXPECT_EQ(knight_->returnState, KnightCtrl::kCall);
  Frames(1);
  EXPECT_EQ(knight_->state, 8);
  EXPECT_NE(actor.jumping, 0);
  EXPECT_NE(knight_->actionBits & KnightCtrl::kBusy, 0u);
  // The hop takes as long as the jump does, so the test waits for the state instead of counting
  // frames.
  ASSERT_TRUE(FramesUntil(KnightCtrl::kChoose));
  EXPECT_EQ(actor.jumping, 0);
  // The busy bit set for the hop has to be cleared on landing.
  EXPECT_EQ(knight_->actionBits & KnightCtrl::kBusy, 0u);
}

TEST_F(KnightCtrlStatesTest, TheCallIsNotMadeWhileTheSageIsLedOrCarried) {
  Build();
  Place();
  Frames(1);
  // State 10 is the sage being led by the hand.
  sage_->state = 10;
  // The same press made the call in the test above, so her state alone accounts for the
  // difference.
  Frames(1, {kCallKey});
  EXPECT_EQ(knight_->returnState, 0);
}

TEST_F(KnightCtrlStatesTest, TackleGrabsTheEnemyInReachHoldsItAndHopsBackOnTheToolKey) {
  Build();
  ActionActor& actor = Place();
  ActionActor& beast = Spawn(kBeastId, kStartX + 20.0f, kStartY);
  // This frame runs the scan; the beast at 20 pixels is inside the 30 pixel limit for enemies.
  Frames(1);
  ASSERT_EQ(knight_->tackleCandidate, &beast);
  Frames(1, {kActionKey});
  EXPECT_EQ(knight_->returnState, KnightCtrl::kTackle);
  Frames(1);
  EXPECT_EQ(knight_->state, 11);
  // For the tackle he takes beasts and death out of his hit mask. The hit rule relies on these
  // missing bits to see that he is tackling.
  EXPECT_EQ(actor.hitMask & (knightkind::kBeast | knightkind::kDeath), 0);
  EXPECT_EQ(Playing(), "tackle_d");

  ASSERT_TRUE(FramesUntil(14));
  EXPECT_EQ(knight_->grabbed, &beast);
  EXPECT_EQ(beast.aiState, 15);
  EXPECT_NE(actor.kindFlags & ActionActor::kNoActorCollision, 0);
  // Holding costs a point of stamina a frame, the regain making up half of it.
  const float stamina = knight_->stamina;
  Frames(4);
  EXPECT_EQ(knight_->state, 14);
  // With a regain of half a point, four frames of holding take 4 * 0.5 = 2 points.
  EXPECT_FLOAT_EQ(knight_->stamina, stamina - 4.0f * (1.0f - kRegain));

  // While he holds an enemy, the tool key means letting go with a hop instead of dropping a tool.
  Frames(1, {kToolKey});
  EXPECT_EQ(knight_->state, 15);
  EXPECT_NE(actor.jumping, 0);
  ASSERT_TRUE(FramesUntil(KnightCtrl::kChoose));
  EXPECT_EQ(knight_->grabbed, nullptr);
  EXPECT_EQ(actor.kindFlags, 0);
  // The mask must equal the unit's own again; bits left out would keep beasts from hitting him
  // after the tackle.
  EXPECT_EQ(actor.hitMask, actor.unit->hitMask);
  EXPECT_EQ(knight_->actionBits & KnightCtrl::kBusy, 0u);
}

// The action key starts a tackle even with no candidate in reach. This path never gets to the
// hold, so it has to restore the mask and the busy bit by itself.
TEST_F(KnightCtrlStatesTest, ATackleWithNothingToGrabEndsInFreePlayWithHisHitMaskBack) {
  Build();
  ActionActor& actor = Place();
  Frames(1);
  Frames(1, {kActionKey});
  ASSERT_TRUE(FramesUntil(KnightCtrl::kChoose));
  EXPECT_EQ(knight_->grabbed, nullptr);
  EXPECT_EQ(actor.hitMask, actor.unit->hitMask);
  EXPECT_EQ(knight_->actionBits & KnightCtrl::kBusy, 0u);
}

TEST_F(KnightCtrlStatesTest, OutOfStaminaHeLetsTheHeldEnemyGo) {
  Build();
  Place();
  ActionActor& beast = Spawn(kBeastId, kStartX + 20.0f, kStartY);
  Frames(1);
  Frames(1, {kActionKey});
  ASSERT_TRUE(FramesUntil(14));
  ASSERT_EQ(knight_->grabbed, &beast);
  knight_->stamina = 0.0f;
  // Regain is switched off too, or it would refill part of what the hold takes.
  knight_->staminaRegain = 0.0f;
  Frames(1);
  EXPECT_EQ(knight_->returnState, KnightCtrl::kFree);
  ASSERT_TRUE(FramesUntil(KnightCtrl::kChoose));
  EXPECT_EQ(knight_->grabbed, nullptr);
}

// The first rise gives half of the maximum and the second a quarter: 40 gives 20, then 10. A
// maximum of 2 gives 1, and then 2 / 4 rounds down to 0, which is raised to 1 so that he does not
// rise dead.
TEST_F(KnightCtrlStatesTest, KnockedOutTwiceHeRisesWithAQuarterOfHisMaxHpAndAtLeastOne) {
  struct Case {
    float vitality;
    int32_t firstRise;
    int32_t secondRise;
  };
  for (const Case& c : {Case{40, 20, 10}, Case{2, 1, 1}}) {
    std::vector<BalanceRow> balance = DefaultBalance();
    balance[0] = Balance("Vitality", {c.vitality});
    Build(balance);
    ActionActor& actor = Place();
    ActionActor& sage = Spawn(knightunitid::kSage, kStartX + 200.0f, kStartY);
    sage_->actor = &sage;
    // Both knock-outs happen to the same knight without a rebuild, because the share he gets back
    // depends on his running count.
    for (int32_t rise : {c.firstRise, c.secondRise}) {
      Frames(1);
      actor.hp = 0;
      ASSERT_TRUE(FramesUntil(17, 4)) << c.vitality;
      EXPECT_EQ(Playing(), "dead_d");
      // The "dead" animation's event takes him on.
      ASSERT_TRUE(FramesUntil(KnightCtrl::kSpirit, 10)) << c.vitality;
      EXPECT_NE(knight_->inputLock & KnightCtrl::kInputLocked, 0u);
      EXPECT_EQ(actor.kindFlags, 3);
      EXPECT_EQ(battle_->wait, 60);
      EXPECT_GE(Effects(137), 1);
      // His spirit reaches the sage; he is carried back and rises.
      sage.positionNode->SetPos(actor.positionNode->x, actor.positionNode->y);
      Frames(1);
      EXPECT_EQ(knight_->state, KnightCtrl::kRise);
      ASSERT_TRUE(FramesUntil(KnightCtrl::kChoose, 80)) << c.vitality;
      EXPECT_EQ(actor.hp, rise) << c.vitality;
      EXPECT_EQ(knight_->inputLock & KnightCtrl::kInputLocked, 0u);
      EXPECT_EQ(actor.kindFlags, 0);
      // She goes back to her distance, or the next spirit would reach her as soon as it appears.
      sage.positionNode->SetPos(kStartX + 200.0f, kStartY);
    }
    EXPECT_EQ(knight_->knockOuts, 2);
    // The root keeps its own count beside the knight's, and the two have to agree.
    EXPECT_EQ(root_->knockOutCount, 2);
  }
}

TEST_F(KnightCtrlStatesTest, TheDeadMotionsEventActsOnlyWhileTheKnightBattleRuns) {
  Build();
  ActionActor& actor = Place();
  // Any scene other than the battle on layer 2 makes the event do nothing; the id is put back at
  // the end.
  global_->seqManager->Layer(2).currentSceneId = 61;
  Frames(1);
  actor.hp = 0;
  // Ten frames were enough for the event to act in the test above, so staying in 17 means it was
  // ignored.
  Frames(10);
  EXPECT_EQ(knight_->state, 17);
  EXPECT_EQ(root_->knockOutCount, 0);
  global_->seqManager->Layer(2).currentSceneId = CKnightBattle::kSceneId;
}

// The rule answers 1 for an ordinary touch and 0 when he rolls or is tackling. In none of these
// cases does it add pending damage itself; a roll keeps its damage in rollDamage for later.
TEST_F(KnightCtrlStatesTest, HisHitRuleByWhatTouchesHim) {
  struct Case {
    const char* what;
    int32_t id;
    bool bullwoodOwner;
    bool tackling;
    int expected;
    bool rolls;
  };
  const Case cases[] = {
      {"a dizzy body hits nothing", kDizzyId, false, false, 1, false},
      {"a weak beast hurts", kBeastId, false, false, 1, false},
      {"a brute's blow rolls him", kStrongBeastId, false, false, 0, true},
      {"a Bullwood's lariat rolls him", kBullwoodBlowId, true, false, 0, true},
      {"nothing reaches him mid-tackle", kStrongBeastId, false, true, 0, false},
  };
  for (const Case& c : cases) {
    Build();
    ActionActor& actor = Place();
    Frames(1);
    ActionActor& other = Spawn(c.id, kStartX - 10.0f, kStartY);
    // The blow has to have a Bullwood as its parent, since that owner is what rollFromBullwood
    // records.
    if (c.bullwoodOwner) other.parent = &Spawn(kBullwoodId, kStartX - 40.0f, kStartY);
    // Clearing these bits by hand puts him in the same condition as a running tackle.
    if (c.tackling) actor.hitMask &= ~(knightkind::kBeast | knightkind::kDeath);
    EXPECT_EQ(Knight_OnHit(knight_.get(), &other), c.expected) << c.what;
    EXPECT_EQ(knight_->returnState == KnightCtrl::kRoll, c.rolls) << c.what;
    EXPECT_EQ(actor.pendingDamage, 0) << c.what;
    if (c.rolls) {
      // The attacker stands to his left, so he is sent to the right, away from it.
      EXPECT_FLOAT_EQ(knight_->rollDir[0], 1.0f) << c.what;
      EXPECT_EQ(knight_->rollDamage, other.stats.stat1 - actor.stats.stat2) << c.what;
      EXPECT_EQ(knight_->rollFromBullwood != 0, c.bullwoodOwner) << c.what;
      EXPECT_EQ(Effects(140), c.bullwoodOwner ? 1 : 0) << c.what;
    }
  }
}

TEST_F(KnightCtrlStatesTest, ARollsDamageLandsWhenTheRollEnds) {
  Build();
  ActionActor& actor = Place();
  Frames(1);
  ActionActor& brute = Spawn(kStrongBeastId, kStartX - 10.0f, kStartY);
  ASSERT_EQ(Knight_OnHit(knight_.get(), &brute), 0);
  Frames(1);
  EXPECT_EQ(knight_->state, KnightCtrl::kRoll);
  Frames(1);
  EXPECT_EQ(Playing(), "roll_r");
  EXPECT_NE(knight_->actionBits & KnightCtrl::kBusy, 0u);
  // Together with the two frames above this makes 30 frames after the hit, with the damage still
  // held back.
  Frames(28);
  EXPECT_EQ(knight_->state, 26);
  EXPECT_EQ(actor.pendingDamage, 0);
  ASSERT_TRUE(FramesUntil(KnightCtrl::kFree, 4));
  // 38 is the brute's stat1 less the knight's stat2, worked out at the hit and paid only now.
  EXPECT_EQ(actor.pendingDamage, 38);
  // The roll carries him 200 pixels in all.
  EXPECT_NEAR(actor.positionNode->x, kStartX + 200.0f, 0.01f);
  EXPECT_EQ(actor.kindFlags, 0);
  EXPECT_EQ(knight_->actionBits & KnightCtrl::kBusy, 0u);
}

TEST_F(KnightCtrlStatesTest, ARollFromABullwoodLeavesATrailAndABlowBelowHisDefenceNeverHeals) {
  std::vector<hgtools::UnitSpec> units = DefaultUnits();
  units[5].stats.stat1 = 1;  // the lariat hits softer than his defence
  Build(DefaultBalance(), units);
  ActionActor& actor = Place();
  Frames(1);
  ActionActor& lariat = Spawn(kBullwoodBlowId, kStartX, kStartY - 10.0f);
  lariat.parent = &Spawn(kBullwoodId, kStartX, kStartY - 60.0f);
  ASSERT_EQ(Knight_OnHit(knight_.get(), &lariat), 0);
  ASSERT_TRUE(FramesUntil(KnightCtrl::kFree, 40));
  EXPECT_GE(ActorsOf(knightunitid::kBullwoodTrail).size(), 20u);
  // stat1 less his stat2 is negative here; passed on as it is, it would add HP, so it counts as 0.
  EXPECT_EQ(actor.pendingDamage, 0);
}

}  // namespace
}  // namespace knightctrltest
