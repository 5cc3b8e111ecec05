// The hero's experience and levels, status computation, HP and temporary modifiers on the sample balance table (EXP curve 10 + 5 per level).
#include <gtest/gtest.h>

#include <cstdint>

#include "tests/world/chars/DoriTestSupport.h"

namespace {

using doritest::DoriTest;

// Adds nothing to DoriTest. The sums below build on a level 1 hero from Make(), whose base values
// are HP 100, ATK 12, DEF 8, WEIGHT 10 and SPEED 10.
class DoriStatusTest : public DoriTest {};

TEST_F(DoriStatusTest, ExperienceCurveAndLevels) {
  CCharDori* hero = Make();
  ASSERT_EQ(hero->expBase, 10);
  ASSERT_EQ(hero->expStep, 5);
  // The argument counts levels gained, not the level itself. The steps cost 10, 15, 20 and 25,
  // which add up to 10, 25, 45 and 70.
  const int32_t expected[] = {0, 10, 25, 45, 70};
  for (int n = 0; n < 5; ++n) EXPECT_EQ(hero->GetExpForLevel(n), expected[n]) << n;
  // The cap is the total for 98 gained levels, which is level 99: 98 * 10 + 5 * (98 * 97 / 2) =
  // 24745 on this curve.
  EXPECT_EQ(hero->expMax, hero->GetExpForLevel(98));

  struct Case {
    int32_t total;
    int level;
  };
  // The totals sit on both sides of a threshold: 9 is still level 1 and 10 is level 2, 44 is level
  // 3 and 45 is level 4. Reaching the exact total is enough.
  for (const Case& c : {Case{0, 1}, Case{9, 1}, Case{10, 2}, Case{44, 3}, Case{45, 4}, Case{70, 5}}) {
    hero->SetExp(c.total);
    EXPECT_EQ(hero->level, c.level) << c.total;
    EXPECT_EQ(hero->expShown, static_cast<float>(c.total));
    EXPECT_EQ(hero->expLevelStart, hero->GetExpForLevel(c.level - 1));
  }
  // The argument again counts gained levels, so 3 leads to level 4 and its starting total of 45.
  hero->SetExpForLevel(3);  // the hero mode's name for SetLevel
  EXPECT_EQ(hero->level, 4);
  EXPECT_EQ(hero->exp, 45);
}

// Growth is written into the base values themselves, so a change of level has to start again from
// the table; otherwise the growth of an earlier level would stay in the sum.
TEST_F(DoriStatusTest, LevelsAddGrowthToTheBaseValues) {
  CCharDori* hero = Make();
  hero->SetExp(45);  // level 4: three levels of growth
  EXPECT_EQ(hero->base[kStatHp], 100 + 3 * 10);
  EXPECT_EQ(hero->base[kStatAtk], 12 + 3 * 2);
  EXPECT_EQ(hero->base[kStatDef], 8 + 3 * 1);
  EXPECT_EQ(hero->base[kStatWeight], 10);  // no growth
  EXPECT_EQ(hero->base[kStatSpeed], 10 + 3);
  // Going back rebuilds from the table.
  hero->SetExp(0);
  EXPECT_EQ(hero->base[kStatAtk], 12);
}

TEST_F(DoriStatusTest, ExperienceStopsAtTheCapAndNeverGoesNegative) {
  CCharDori* hero = Make();
  hero->AddExpCapped(hero->expMax + 1000);
  EXPECT_EQ(hero->exp, hero->expMax);
  // AddExp returns the amount it was given, not the amount gained: exp is already at the cap and
  // does not move.
  EXPECT_EQ(hero->AddExp(5), 5);  // the skeleton's slot, through the same cap
  EXPECT_EQ(hero->exp, hero->expMax);

  hero->SetExp(45);
  hero->AddExp(-100);
  EXPECT_EQ(hero->exp, 0);
  EXPECT_EQ(hero->level, 1);
  hero->SetExp(70);
  hero->AddExp(-30);  // a loss recomputes the level from scratch
  // 40 lies between 25 and 45, so the level falls from 5 to 3.
  EXPECT_EQ(hero->exp, 40);
  EXPECT_EQ(hero->level, 3);
}

TEST_F(DoriStatusTest, FlatCurveStopsAtLevel99) {
  CCharDori* hero = Make();
  // With both costs at 0 each level's threshold is 0 and any total meets it, so only the limit of
  // 99 ends the climb.
  hero->expBase = 0;
  hero->expStep = 0;
  hero->expMax = 0;
  hero->SetExp(0);
  EXPECT_EQ(hero->level, 99);
}

TEST_F(DoriStatusTest, GaugeCatchesUpAndAnnouncesTheLevel) {
  InstallRoot();
  root_->state.levelMark = 3;
  CCharDori* hero = Make();
  // Written straight to exp, which skips the level computation of SetExp. UpdateLevelUp then moves
  // expShown towards 30 and raises the level as it passes 10 and 25.
  hero->exp = 30;  // earned in battle: levels 2 and 3 wait for the gauge
  int frames = 0;
  // The frame limit turns a gauge that stops moving into a failed test instead of an endless loop.
  while (hero->expShown < 30.0f && frames < 200) {
    hero->UpdateLevelUp();
    ++frames;
  }
  EXPECT_LT(frames, 200);
  EXPECT_EQ(hero->level, 3);
  // Must be an ASSERT, since the next line reads messages[1].
  ASSERT_GE(root_->messages.size(), 2u);
  EXPECT_EQ(root_->messages[1].text, "　");
  const std::vector<std::string> started = Started();
  EXPECT_NE(std::find(started.begin(), started.end(), "Lv3"), started.end());
}

TEST_F(DoriStatusTest, StatusAddsEquipmentAndCapsAt999) {
  CCharDori* hero = Make();
  ASSERT_TRUE(hero->SetEquip(kPartRightHand, 34));  // FlameSword: ATK 15, WEIGHT 7, HIT 5, attribute 1
  hero->CalcStatus();
  EXPECT_EQ(hero->attributes[kStatAtk], 12 + 15);
  // Weight: sword 7, clothes 1, pot lid 1 on a base of 10.
  EXPECT_EQ(hero->attributes[kStatWeight], 10 + 7 + 1 + 1);
  // equipWeight holds only the 9 from the parts; the base of 10 is left out.
  EXPECT_EQ(hero->equipWeight, 7 + 1 + 1);
  // The attribute is a bit number: attribute 1 sets bit 1, which is 0x2.
  EXPECT_NE(hero->attributes[kStatAttribute] & 0x2, 0);

  // 990 + 15 would be 1005.
  hero->base[kStatAtk] = 990;
  hero->CalcStatus();
  EXPECT_EQ(hero->attributes[kStatAtk], 999);
}

TEST_F(DoriStatusTest, HpDropsToANewMaximumButKeepsALowerValue) {
  CCharDori* hero = Make();
  ASSERT_TRUE(hero->SetEquip(kPartBody, 130));  // SilverMail: MAXHP 10
  hero->CalcStatus();
  ASSERT_EQ(hero->GetMaxHp(), 110);
  // Fills the HP to the raised maximum, so that losing the SilverMail has something to cut.
  // CalcStatus only cuts HP down to the maximum; the 40 set later stays 40 until Heal, which stops
  // at 100.
  hero->attributes[kStatHp] = 110;
  hero->SetEquip(kPartBody, -1);
  hero->CalcStatus();
  EXPECT_EQ(hero->GetMaxHp(), 100);
  EXPECT_EQ(hero->attributes[kStatHp], 100);
  hero->attributes[kStatHp] = 40;
  hero->CalcStatus();
  EXPECT_EQ(hero->attributes[kStatHp], 40);
  hero->Heal(500);
  EXPECT_EQ(hero->attributes[kStatHp], 100);
}

TEST_F(DoriStatusTest, DataBitNumbersOutsideTheWordSetNothing) {
  CCharDori* hero = Make();
  // Shifting a 32-bit word by 40 or by -3 is undefined in C++, so such numbers have to be skipped
  // before the shift. The modifier's amount is a bit number too, not something to add.
  hero->parts[kPartHead].attribute = 40;
  hero->AddBuff(kStatAttribute, -1, -3);
  hero->CalcStatus();
  // Only the default parts' attribute 0 remains.
  EXPECT_EQ(hero->attributes[kStatAttribute], 1);
}

TEST_F(DoriStatusTest, OnHitCostsTwoHpDownToOne) {
  struct Case {
    int32_t hp;
    int32_t rideKind;
    bool result;
    int32_t hpAfter;
    int32_t flash;
  };
  // A hit costs 2 HP but stops at 1, so 2 becomes 1 and 10 becomes 8. False comes back only for a
  // hero without a ride who is already at 1.
  const Case cases[] = {
      {2, -1, true, 1, 32},   // never below 1
      {10, -1, true, 8, 32},
      {1, -1, false, 1, 0},   // nothing left to lose
      {1, 1, true, 1, 0},     // ride kind 1 spares the HP
      {5, 3, true, 5, 0},     // ride kind 3 spares everything
  };
  for (const Case& c : cases) {
    CCharDori* hero = Make();
    // An arbitrary start value: on a ride it must still be 7 afterwards, which shows that hitFlash
    // was not touched. The flash column is compared only in the rows without a ride.
    hero->hitFlash = 7;
    int32_t hp = c.hp;
    EXPECT_EQ(hero->ContinueDash(&hp, c.rideKind, 0), c.result) << c.hp << " " << c.rideKind;
    EXPECT_EQ(hp, c.hpAfter);
    EXPECT_EQ(hero->hitFlash, c.rideKind == -1 ? c.flash : 7);
  }
}

TEST_F(DoriStatusTest, ModifiersRunOutAfterTheirDuration) {
  CCharDori* hero = Make();
  hero->CalcStatus();
  const int32_t atk = hero->attributes[kStatAtk];
  hero->AddBuff(kStatAtk, 0, 5);
  hero->AddBuff(kStatDef, 2, 3);
  // AddBuff brings the attributes up to date itself, and so does TickBuffs when a modifier ends;
  // neither needs a CalcStatus call here.
  EXPECT_EQ(hero->attributes[kStatAtk], atk + 5);
  hero->TickBuffs();  // duration 0 ends at the first tick
  EXPECT_EQ(hero->attributes[kStatAtk], atk);
  // Different durations use separate records, and the second stays at index 1 when the first ends.
  EXPECT_EQ(hero->buffs[1].active, 1);
  hero->TickBuffs();
  EXPECT_EQ(hero->buffs[1].active, 1);
  hero->TickBuffs();  // duration 2 ends at the third tick
  EXPECT_EQ(hero->buffs[1].active, 0);
}

TEST_F(DoriStatusTest, AMaximumPushedBelowNothingLeavesNoHpRatherThanANegativeCount) {
  CCharDori* hero = Make();
  hero->CalcStatus();
  // 100 + INT32_MIN is still in range but far below zero, so both the maximum and the current HP
  // have to be held at 0.
  hero->AddBuff(kStatHp, -1, INT32_MIN);
  EXPECT_EQ(hero->GetMaxHp(), 0);
  EXPECT_EQ(*hero->GetHpPtr(), 0);
}

TEST_F(DoriStatusTest, ModifiersShareARecordAndStopAtEight) {
  CCharDori* hero = Make();
  hero->AddBuff(kStatAtk, 100, 2);
  // The same duration, 100, puts this amount into the first record beside the ATK one.
  hero->AddBuff(kStatHit, 100, 4);
  EXPECT_EQ(hero->buffs[0].amounts[kStatAtk], 2);
  EXPECT_EQ(hero->buffs[0].amounts[kStatHit], 4);
  EXPECT_EQ(hero->buffs[1].active, 0);
  // One record is already taken, so 201 to 207 fill the remaining seven and 208 finds no place; it
  // is dropped and replaces nothing.
  for (int d = 1; d <= 8; ++d) hero->AddBuff(kStatDef, 200 + d, 1);
  int active = 0;
  for (const DoriBuff& buff : hero->buffs) active += buff.active;
  EXPECT_EQ(active, 8);
  for (const DoriBuff& buff : hero->buffs) EXPECT_NE(buff.duration, 208);
  hero->AddBuff(99, 5, 1);  // no such stat
  hero->ClearBuffs();
  for (const DoriBuff& buff : hero->buffs) EXPECT_EQ(buff.active, 0);
}

TEST_F(DoriStatusTest, ModifiersFreezeWhileTheQuestTimerStops) {
  InstallRoot();
  CCharDori* hero = Make();
  hero->AddBuff(kStatAtk, 0, 5);
  // A modifier of duration 0 normally ends at its first tick, so its survival here shows that the
  // tick did not count.
  timer_.running2 = 0;
  hero->TickBuffs();
  EXPECT_EQ(hero->buffs[0].active, 1);
  timer_.running2 = 1;
  hero->TickBuffs();
  EXPECT_EQ(hero->buffs[0].active, 0);
}

TEST_F(DoriStatusTest, SpeedClassPicksTheMovementValuesForTheFrameRate) {
  CCharDori* hero = Make();
  hero->CalcStatus();
  // SPEED 11 - WEIGHT 13 = -2 lies between the limits 6 and -6: the middle class.
  EXPECT_FLOAT_EQ(hero->GetMoveSpeed(), 2.0f);
  EXPECT_FLOAT_EQ(hero->GetStepFrames(), 1.5f);
  // SPEED 11 + 8 against WEIGHT 13 gives exactly 6, so the upper limit itself already counts as
  // fast.
  hero->AddBuff(kStatSpeed, 60, 8);  // margin 6: fast
  EXPECT_FLOAT_EQ(hero->GetMoveA(), 1.0f);
  EXPECT_FLOAT_EQ(hero->GetMoveB(), 0.5f);
  // The weight rises to 26, and 19 - 26 = -7 falls below the lower limit of -6.
  hero->AddBuff(kStatWeight, 60, 13);  // margin -7: slow
  EXPECT_FLOAT_EQ(hero->GetMoveA(), 3.0f);
  EXPECT_FLOAT_EQ(hero->GetMoveB(), 2.5f);
  CurrentGameContext().frameRate = 50;
  // Dropping both modifiers returns the hero to the middle class, whose 2.0 and 1.5 are the values
  // at 60 frames per second. At 50 the first grows to 2.4 and the second shrinks to 1.25.
  hero->ClearBuffs();
  hero->CalcStatus();
  EXPECT_FLOAT_EQ(hero->GetMoveA(), 2.0f * 60.0f / 50.0f);
  EXPECT_FLOAT_EQ(hero->GetMoveB(), 1.5f * 50.0f / 60.0f);
}

}  // namespace
