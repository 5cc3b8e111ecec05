// The princess treasure set: a coin's arc and drift, the pull radius, the touch of each kind (gold cap, cycle tokens and the goal flag, power-ups), the record reserve of coins and rings, and a princess who cannot be steered.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "modes/princess/root/PrincessServices.h"
#include "modes/princess/sets/CPrincessTreasureSet.h"
#include "tests/runtime/services/ServicesTestSupport.h"
#include "tests/support/ActionEngineSetup.h"
#include "world/unit/UnitNameTables.h"

namespace {

namespace t = princesstreasureunit;

constexpr int32_t kCycleUnit = 40;
constexpr int32_t kPowerUpUnit = 41;
constexpr int32_t kPlainUnit = 42;
// The unit a power-up token hands on, kept apart from the token's own number, 41, so that a mix-up
// of the two shows.
constexpr int32_t kPowerUpGives = 500;

// The battle as the treasure set sees it: a princess that can be steered
// (unless told otherwise) with a 16 x 16 box lifted 16 above her position as
// her sprite's is, like the treasures' boxes, far from them until a test moves her; gold, tokens, sounds and calls recorded.
class RecordingTreasureLinks : public PrincessTreasureLinks {
 public:
  bool PrincessControllable() const override { return controllable; }
  Vec2 PrincessPosition() const override { return princess; }
  RectF PrincessHitBox() const override {
    return {princess.x - 8.0f, princess.y - 24.0f, princess.x + 8.0f, princess.y - 8.0f};
  }
  Vec2 ScrollMovement() const override { return scroll; }
  int32_t FormationCount() const override { return formation; }
  int32_t Gold() const override { return gold; }
  void SetGold(int32_t value) override { gold = value; }
  int32_t CycleTokens() const override { return tokens; }
  void SetCycleTokens(int32_t count) override { tokens = count; }
  void StopPrincessScroll() override { ++scrollStops; }
  void MarkLastEnemyList() override { ++marks; }
  void SpawnPowerUp(int32_t unitId, const Vec2& at) override { powerUps.push_back({static_cast<float>(unitId), at.x}); }
  void Sparkle(const Vec2& at) override { sparkles.push_back(at); }
  void PlaySound(int number) override { sounds.push_back(number); }
  // A null reader plays the part of a table without the wanted unit.
  const UnitRecord* FindUnit(int32_t unitId) const override {
    return reader != nullptr ? reader->FindUnit(unitId) : nullptr;
  }

  bool controllable = true;
  // Far outside the pull radius and the boxes of the treasures, so nothing is drawn in or taken by
  // accident.
  Vec2 princess{5000.0f, 5000.0f};
  Vec2 scroll;
  int32_t formation = 1;
  int32_t gold = 0;
  int32_t tokens = 0;
  int scrollStops = 0;
  int marks = 0;
  std::vector<Vec2> powerUps;  // (unit id, x)
  std::vector<Vec2> sparkles;
  std::vector<int> sounds;
  CUnitTblReader* reader = nullptr;
};

class PrincessTreasureSetTest : public servicestest::GlobalFixture {
 protected:
  // Loads four units that share one box and differ in category: the coin, a cycle token, a
  // power-up token and a plain treasure.
  PrincessTreasureSetTest() {
    auto unit = [](int32_t id, int32_t category) {
      hgtools::UnitSpec row;
      row.id = id;
      row.name = "Treasure";
      row.category = category;
      row.box = {8, 8, 16};
      return row;
    };
    hgtools::UnitSpec powerUp = unit(kPowerUpUnit, t::kPowerUpCategory);
    powerUp.named = {{t::kPowerUpUnitId, kPowerUpGives}};
    reader_ = actiontest::LoadUnitTable(
        {unit(t::kCoinUnitId, 0), unit(kCycleUnit, t::kCycleCategory), powerUp, unit(kPlainUnit, 0)},
        PrincessUnitNames());
    // The fixture keeps the table; the links just borrow it, and one test sets this to null.
    links_.reader = reader_.get();
    // The goal flag lives outside the set, so a flag set in one test would otherwise still be
    // there in the next.
    ClearPrincessFlags(true);
  }

  // The princess stands on the treasure.
  void Touch(const PrincessTreasure* treasure) { links_.princess = {treasure->sprite.x, treasure->sprite.y}; }
  // Records taken off the free list with plain treasures until count are left.
  void LeaveFree(CPrincessTreasureSet& set, int count) {
    // A refused treasure ends this helper through the assertion, so the loop cannot spin on a
    // count that no longer falls.
    const UnitRecord* plain = reader_->FindUnit(kPlainUnit);
    while (set.FreeCount() > count) ASSERT_NE(set.Make(*plain, 0.0f), nullptr);
  }

  std::unique_ptr<CUnitTblReader> reader_;
  RecordingTreasureLinks links_;
};

// From height 0.5 the coin first rises by 6.5, then by 0.5 less each frame: 0.5 + (6.5 + 6 + ... +
// 0.5) = 46 on frame 13. It hangs there for frame 14, is back at 0.5 on frame 27 and reaches the
// ground on frame 28.
TEST_F(PrincessTreasureSetTest, FlungCoinRisesToItsPeakAndLandsOnTheTwentyEighthFrame) {
  CPrincessTreasureSet set(&links_);
  PrincessTreasure* coin = set.MakeGold({100.0f, 100.0f}, 5, 0.5f, -6.5f);
  ASSERT_NE(coin, nullptr);
  Touch(coin);  // under the coin all the way: it is taken only when it lands
  float peak = 0.0f;
  int peakFrame = 0;
  for (int frame = 1; frame <= 27; ++frame) {
    set.Update();
    ASSERT_GT(coin->sprite.height, 0.0f) << frame;
    // Frame 14 has the same height, so the strict comparison keeps the first frame of the peak.
    if (coin->sprite.height > peak) peak = coin->sprite.height, peakFrame = frame;
  }
  EXPECT_FLOAT_EQ(peak, 46.0f);
  EXPECT_EQ(peakFrame, 13);
  EXPECT_EQ(links_.gold, 0);
  set.Update();
  // Landing and taking fall in the same update, since the princess is already beneath it.
  EXPECT_EQ(links_.gold, 5);
  EXPECT_EQ(links_.sounds, std::vector<int>{CPrincessTreasureSet::kGoldSound});
  EXPECT_EQ(set.Active().count, 0);
}

// Checks the drift of a dropped coin against the number of frames it spent in the air.
TEST_F(PrincessTreasureSetTest, CoinInTheAirFollowsItsVelocityAndTheScrollThenRests) {
  links_.scroll = {0.5f, 0.0f};
  CPrincessTreasureSet set(&links_);
  PrincessTreasure* coin = set.DropGold(3, {100.0f, 100.0f});
  ASSERT_NE(coin, nullptr);
  EXPECT_FLOAT_EQ(coin->sprite.height, 0.5f);
  EXPECT_FLOAT_EQ(coin->fallSpeed, -5.5f);
  // Replaces the velocity the drop gave it, so the path can be worked out.
  coin->velocity = {2.0f, 1.0f};
  int airFrames = 0;
  // The limit stops the loop should the coin not come down.
  while (coin->sprite.height > 0.0f && airFrames < 100) {
    set.Update();
    if (coin->sprite.height > 0.0f) ++airFrames;
  }
  // Velocity 2 and scroll 0.5 add up to 2.5 a frame. The landing frame is not counted and adds
  // nothing to the position.
  EXPECT_FLOAT_EQ(coin->sprite.x, 100.0f + 2.5f * static_cast<float>(airFrames));
  EXPECT_FLOAT_EQ(coin->sprite.y, 100.0f + 1.0f * static_cast<float>(airFrames));
  const float restX = coin->sprite.x;
  set.Update();
  // On the ground and out of the pull radius, the coin no longer moves with the scroll.
  EXPECT_FLOAT_EQ(coin->sprite.x, restX);
}

TEST_F(PrincessTreasureSetTest, TakenGoldIsCappedAndSafeFromOverflow) {
  struct Case {
    int32_t before, amount, after;
  };
  // The cap is 99999. In the last case the plain sum 2147484000 is past the largest 32-bit value,
  // 2147483647, and would turn negative if it were added before being checked.
  const Case cases[] = {{99990, 20, 99999}, {0, 5, 5}, {99999, 1, 99999}, {2147483000, 1000, 99999}};
  for (const Case& c : cases) {
    links_.gold = c.before;
    CPrincessTreasureSet set(&links_);
    // With height 0 and no speed the coin lies on the ground, so the first update can take it.
    PrincessTreasure* coin = set.MakeGold({10.0f, 10.0f}, c.amount, 0.0f, 0.0f);
    ASSERT_NE(coin, nullptr);
    Touch(coin);
    set.Update();
    EXPECT_EQ(links_.gold, c.after) << c.before << " + " << c.amount;
  }
}

// Making a token adds one to the count and taking it removes one; the goal is reached when the
// count is down to 0.
TEST_F(PrincessTreasureSetTest, LastCycleTokenSetsTheGoalFlagAndStopsTheScroll) {
  CPrincessTreasureSet set(&links_);
  const UnitRecord* cycle = reader_->FindUnit(kCycleUnit);
  PrincessTreasure* tokens[3];
  for (int i = 0; i < 3; ++i) {
    tokens[i] = set.Make(*cycle, 0.0f);
    ASSERT_NE(tokens[i], nullptr);
    // At 100 apart the other tokens are clear of both the princess's box and the pull radius of
    // 50, so each update takes one.
    tokens[i]->sprite.x = 100.0f * static_cast<float>(i);
  }
  EXPECT_EQ(links_.tokens, 3);
  for (int i = 0; i < 3; ++i) {
    // Looked at before each take, so the flag has to stay clear until the third token.
    EXPECT_FALSE(TestPrincessFlag(CPrincessTreasureSet::kGoalFlag)) << i;
    Touch(tokens[i]);
    set.Update();
  }
  EXPECT_TRUE(TestPrincessFlag(CPrincessTreasureSet::kGoalFlag));
  EXPECT_EQ(links_.tokens, 0);
  // The scroll is stopped once, by the last token, while the enemy list is marked for each of the
  // three.
  EXPECT_EQ(links_.scrollStops, 1);
  EXPECT_EQ(links_.marks, 3);
  EXPECT_EQ(links_.sounds, std::vector<int>(3, CPrincessTreasureSet::kCycleSound));

  // With the count already 0 a token still sets the flag (a set, not a toggle).
  SetPrincessFlag(CPrincessTreasureSet::kGoalFlag, false);
  PrincessTreasure* extra = set.Make(*cycle, 0.0f);
  ASSERT_NE(extra, nullptr);
  // Making the extra token raised the count to 1. It is put back to 0 to have a token that was not
  // counted; taking it must leave 0 and not -1.
  links_.tokens = 0;
  Touch(extra);
  set.Update();
  EXPECT_TRUE(TestPrincessFlag(CPrincessTreasureSet::kGoalFlag));
  EXPECT_EQ(links_.tokens, 0);
}

// The interval of 7.5 is not a whole number of frames, and the rest is carried over: the sparkles
// are due at 7.5 and 15, so they come on frames 8 and 15. Starting anew at frame 8 would delay the
// second to frame 16.
TEST_F(PrincessTreasureSetTest, CycleTokenSparklesNearItselfEveryInterval) {
  CPrincessTreasureSet set(&links_);
  PrincessTreasure* token = set.Make(*reader_->FindUnit(kCycleUnit), 0.0f);
  ASSERT_NE(token, nullptr);
  token->sprite.x = 200.0f;
  token->sprite.y = 150.0f;
  EXPECT_FLOAT_EQ(token->sparkleInterval, 7.5f);
  for (int frame = 0; frame < 15; ++frame) set.Update();
  ASSERT_EQ(links_.sparkles.size(), 2u);  // frames 8 and 15
  for (const Vec2& at : links_.sparkles) {
    // The place is random, from 10 below to 9 above the token's own position on each axis.
    EXPECT_GE(at.x, 190.0f);
    EXPECT_LE(at.x, 209.0f);
    EXPECT_GE(at.y, 140.0f);
    EXPECT_LE(at.y, 159.0f);
  }
}

TEST_F(PrincessTreasureSetTest, PowerUpTokenGivesItsUnitToTheEffects) {
  CPrincessTreasureSet set(&links_);
  PrincessTreasure* token = set.MakeAt({60.0f, 70.0f}, kPowerUpUnit, 0.0f, 0.0f);
  ASSERT_NE(token, nullptr);
  Touch(token);
  set.Update();
  ASSERT_EQ(links_.powerUps.size(), 1u);
  // The recorded pair holds the unit in x and the token's x position in y.
  EXPECT_FLOAT_EQ(links_.powerUps[0].x, static_cast<float>(kPowerUpGives));
  EXPECT_FLOAT_EQ(links_.powerUps[0].y, 60.0f);
  EXPECT_EQ(links_.sounds, std::vector<int>{CPrincessTreasureSet::kPowerUpSound});
}

// One knight gives 50 and a hundred give 150, with even steps between: for 11 it is 50 + 10 x 100
// / 99 = 60.10101.
TEST_F(PrincessTreasureSetTest, PullRadiusGrowsWithTheKnightsAndPullsOnlyInside) {
  struct Case {
    int32_t knights;
    float radius;
  };
  const Case cases[] = {{1, 50.0f}, {11, 60.10101f}, {100, 150.0f}};
  for (const Case& c : cases) {
    CPrincessTreasureSet set(&links_);
    EXPECT_NEAR(set.AbsorbRadius(c.knights), c.radius, 1e-4) << c.knights;
  }
  links_.formation = 11;
  links_.scroll = {1.0f, 0.0f};
  links_.princess = {0.0f, 0.0f};
  CPrincessTreasureSet set(&links_);
  // The two coins lie just inside and just outside the radius of 60.10101, at 60 and 60.2.
  PrincessTreasure* near = set.MakeGold({60.0f, 0.0f}, 1, 0.0f, 0.0f);
  PrincessTreasure* far = set.MakeGold({0.0f, 60.2f}, 1, 0.0f, 0.0f);
  ASSERT_NE(near, nullptr);
  ASSERT_NE(far, nullptr);
  set.Update();
  // The scroll carries the coin 1 to the right and the pull brings it 3.5 toward the princess, to
  // 57.5.
  EXPECT_FLOAT_EQ(near->sprite.x, 60.0f + 1.0f - 3.5f);
  EXPECT_FLOAT_EQ(far->sprite.y, 60.2f);
}

// The whole treasure set stands still for her: a coin in the air keeps its height, and one she is
// standing on is not taken.
TEST_F(PrincessTreasureSetTest, NothingFallsOrIsTakenWhileThePrincessCannotBeSteered) {
  links_.controllable = false;
  CPrincessTreasureSet set(&links_);
  PrincessTreasure* flung = set.MakeGold({10.0f, 10.0f}, 4, 10.0f, 1.0f);
  PrincessTreasure* resting = set.MakeGold({10.0f, 10.0f}, 4, 0.0f, 0.0f);
  ASSERT_NE(flung, nullptr);
  ASSERT_NE(resting, nullptr);
  Touch(resting);
  for (int i = 0; i < 10; ++i) set.Update();
  EXPECT_FLOAT_EQ(flung->sprite.height, 10.0f);
  EXPECT_EQ(links_.gold, 0);
  EXPECT_EQ(set.Active().count, 2);
}

// A coin is made only while at least 20 records are free, which leaves the rest for other
// treasures; plain ones from Make can use up the last record.
TEST_F(PrincessTreasureSetTest, CoinsKeepRecordsInReserveAndRingsStopAtTheFirstRefusal) {
  struct Case {
    const char* what;
    int free;
    int32_t amount;
    bool made;
  };
  const Case coins[] = {{"amount 0", 256, 0, false},
                        {"negative amount", 256, -3, false},
                        {"20 free", 20, 1, true},
                        {"19 free", 19, 1, false}};
  for (const Case& c : coins) {
    CPrincessTreasureSet set(&links_);
    LeaveFree(set, c.free);
    EXPECT_EQ(set.MakeGold({}, c.amount, 0.0f, 0.0f) != nullptr, c.made) << c.what;
  }

  CPrincessTreasureSet set(&links_);
  // Four coins start a quarter turn apart from the direction (1, 0), each at speed 2.
  EXPECT_EQ(set.MakeGoldRing({50.0f, 50.0f}, 4, 2, 2.0f, {1.0f, 0.0f}), 4);
  const Vec2 expected[] = {{2.0f, 0.0f}, {0.0f, 2.0f}, {-2.0f, 0.0f}, {0.0f, -2.0f}};
  int i = 0;
  // The list is walked from the oldest, so the coins come in the order the ring made them.
  for (const PrincessTreasure* coin = set.Active().oldest; coin != nullptr; coin = coin->next, ++i) {
    EXPECT_NEAR(coin->velocity.x, expected[i].x, 1e-5) << i;
    EXPECT_NEAR(coin->velocity.y, expected[i].y, 1e-5) << i;
    EXPECT_FLOAT_EQ(coin->sprite.height, 0.5f);
    EXPECT_FLOAT_EQ(coin->fallSpeed, -6.5f);
  }
  LeaveFree(set, 22);
  // Coins are made with 22, 21 and 20 free. The fourth finds 19 and is refused, which ends the
  // ring; the result is the number made.
  EXPECT_EQ(set.MakeGoldRing({}, 5, 1, 1.0f, {1.0f, 0.0f}), 3);
  EXPECT_EQ(set.FreeCount(), 19);
  // An amount of 0 is refused at the first coin, so the ring is empty.
  EXPECT_EQ(set.MakeGoldRing({}, 5, 0, 1.0f, {1.0f, 0.0f}), 0);
}

// Covers a unit the table lacks, a full set and a missing coin unit, each answered with null.
TEST_F(PrincessTreasureSetTest, MakersRefuseWhatTheyCannotMake) {
  CPrincessTreasureSet set(&links_);
  EXPECT_EQ(set.MakeAt({}, 9999, 0.0f, 0.0f), nullptr);  // not in the table
  PrincessTreasure* raised = set.MakeAt({30.0f, 40.0f}, kPlainUnit, 50.0f, 0.1f);
  ASSERT_NE(raised, nullptr);
  EXPECT_FLOAT_EQ(raised->sprite.height, 50.0f);
  EXPECT_FLOAT_EQ(raised->sprite.scale, 2.0f);
  // Without the coins' reserve, Make fills the set to its last record before it refuses.
  LeaveFree(set, 0);
  EXPECT_EQ(set.Make(*reader_->FindUnit(kPlainUnit), 0.0f), nullptr);
  EXPECT_EQ(set.Active().count, CPrincessTreasureSet::kTreasures);

  links_.reader = nullptr;  // no coin unit
  CPrincessTreasureSet bare(&links_);
  EXPECT_EQ(bare.MakeGold({}, 5, 0.0f, 0.0f), nullptr);
}

// Draws two treasures, then their boxes into the same manager, and tells the packets apart by
// colour.
TEST_F(PrincessTreasureSetTest, DrawsEverySpriteAndCoversEveryHitBox) {
  // Needed first, as the manager used below comes from the fixture's drawing setup.
  AddDrawing();
  CPrincessTreasureSet set(&links_);
  ASSERT_NE(set.MakeAt({100.0f, 50.0f}, kPlainUnit, 0.0f, 0.0f), nullptr);
  ASSERT_NE(set.MakeAt({200.0f, 60.0f}, kPowerUpUnit, 0.0f, 0.0f), nullptr);
  DrawPacket packet{};
  DrawPacket::Setup(&packet, DrawPacket::kWorldSprite, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 0, ~0u, ~0u, ~0u,
                    ~0u);
  CDrawMgr* manager = global_->drawMgr;
  set.Draw(manager, &packet, nullptr);
  EXPECT_EQ(manager->PacketCount(), 2);
  const int before = manager->PacketCount();
  set.DrawHitBoxes(manager, &packet, 4.0f);
  ASSERT_EQ(manager->PacketCount(), before + 2);
  int boxes = 0;
  for (int i = 0; i < manager->PacketCount(); ++i) {
    const DrawPacket& p = manager->OrderedPacket(i);
    // The packets are read in draw order, where sprites and boxes may be mixed, so those of
    // another colour are passed over.
    if (p.colour[0] != CPrincessTreasureSet::kHitBoxColour) continue;
    ++boxes;
    for (uint32_t colour : p.colour) EXPECT_EQ(colour, CPrincessTreasureSet::kHitBoxColour);
    EXPECT_FLOAT_EQ(p.width, 16.0f);  // the unit's 8-pixel half width both ways
  }
  EXPECT_EQ(boxes, 2);
}

}  // namespace
