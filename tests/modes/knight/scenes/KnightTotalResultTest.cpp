// Tests of the knight total result: the rank title from the summed best ranks, damaged ranks, the totals and flags stored at close, the clear count and the way on.
#include "modes/knight/total/CknighTotalResult.h"

#include <gtest/gtest.h>

#include "modes/knight/total/KnightCampaignTotals.h"
#include "runtime/ui/design/CUIFont.h"
#include "platform/input/LogicalKeys.h"
#include "runtime/save/SaveData.h"
#include "tests/modes/knight/scenes/KnightScenesFixture.h"

namespace {

// The sample design's title node, placed from its frame's inside corner.
constexpr float kTitleNodeX = 40.0f;

// A record whose stage ranks sum to sum, no rank above 4.
KnightSaveRecord RanksSummingTo(int32_t sum) {
  // Each stage takes as much of the sum as one rank allows, and the rest get 0. A sum of 31 gives
  // seven stages rank 4, one stage rank 3 and 22 stages rank 0. With 30 stages, sums above 120
  // cannot be reached.
  KnightSaveRecord record;
  for (KnightStageEntry& stage : record.stages) {
    const int32_t rank = sum > 4 ? 4 : sum;
    stage.bestRank = static_cast<uint8_t>(rank);
    sum -= rank;
  }
  return record;
}

// The division drops its remainder. 119 gives 3 + 1 = 4 and 90 gives 3 + 1 = 4, but 120 is a
// multiple of 4 and gives 4 + 0. For the same reason 32 gets title 1, below the 2 that 31 gets.
TEST(KnightCampaignTotalsTest, TheTitleIsTheSumOver30PlusOneOffMultiplesOf4) {
  struct Case {
    int32_t sum;
    int32_t title;
  } cases[] = {{120, 4}, {119, 4}, {90, 4}, {31, 2}, {32, 1}, {0, 0}, {1, 1}, {60, 2}, {4, 0}};
  for (const Case& c : cases) {
    const KnightCampaignTotals totals = SumKnightCampaign(RanksSummingTo(c.sum));
    EXPECT_EQ(totals.rankSum, c.sum);
    EXPECT_EQ(totals.rankTitle, c.title) << c.sum;
  }
  EXPECT_STREQ(KnightRankTitleRow(0), "Knight_c5th");
  EXPECT_STREQ(KnightRankTitleRow(4), "Knight_c1st");
  // Only titles 0 to 4 have a row name, so callers must expect null outside that range.
  EXPECT_EQ(KnightRankTitleRow(5), nullptr);
  EXPECT_EQ(KnightRankTitleRow(-1), nullptr);
}

TEST(KnightCampaignTotalsTest, RanksAbove4FromADamagedSaveCountAsNothingAndTimesWrap) {
  KnightSaveRecord record;
  for (KnightStageEntry& stage : record.stages) {
    stage.bestRank = 0xFF;
    stage.knockOuts = 0xFF;
    stage.bestTimeMs = 0xFFFFFFFFu;
  }
  // One valid rank among the damaged ones shows that bad entries are skipped singly and do not
  // void the whole sum.
  record.stages[3].bestRank = 4;
  const KnightCampaignTotals totals = SumKnightCampaign(record);
  EXPECT_EQ(totals.rankSum, 4);
  EXPECT_EQ(totals.rankTitle, 0);
  // Knock-outs have no such limit: the full byte value counts for every stage, giving 7650.
  EXPECT_EQ(totals.knockOutSum, 30 * 255);
  EXPECT_EQ(totals.timeSum, -30) << "thirty times 2^32 - 1, as 32 bits";
}

class KnightTotalResultTest : public knightscenestest::KnightScenesFixture {};

TEST_F(KnightTotalResultTest, CloseStoresTheTotalsAndTheTopTitleSetsTheFlagOfItsDifficulty) {
  // A sum of 120 reaches title 4, and the difficulty then picks flag 95 or 96. A sum of 32 gives
  // title 1 and must set neither.
  struct Case {
    uint8_t hard;
    int32_t rankSum;
    int setFlag;  // -1: none
  } cases[] = {{0, 120, 95}, {1, 120, 96}, {0, 32, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rankSum);
    KnightTables();
    AddLayers();
    // The save outlives each case, so it is zeroed here. Otherwise flag 95 from the first case
    // would still be set in the second.
    Save().Zero();
    Save().hard_mode = c.hard;
    Save().knight = RanksSummingTo(c.rankSum);
    for (int i = 0; i < KnightSaveRecord::kStages; ++i) {
      Save().knight.stages[i].bestTimeMs = 70000;  // 2.1 million in all: more than 16 bits
      Save().knight.stages[i].knockOuts = 3;
    }
    auto* scene = SeatScene<CknighTotalResult>(0, "");
    Frames(3);
    ASSERT_NE(FindUIWindow(CknighTotalResult::kSumDesign), nullptr);
    EXPECT_EQ(Save().knightRankTitle, 0) << "nothing is stored before the close";
    Tap(logical_key::kDecide);
    Frames(3);
    EXPECT_EQ(Layer(2).requestedSceneId, CknighTotalResult::kAutoSaveSceneId);
    EXPECT_EQ(Save().knightRankTitle, 0) << "stored when the scene leaves";
    // Frame() updates the scene but never leaves it, so Exit() is called by hand. The totals are
    // written in this call, after the request for the autosave has been made.
    scene->Exit();  // the layer leaves the scene for the autosave
    EXPECT_EQ(Save().knightRankTitle, scene->Totals().rankTitle);
    // 2,100,000 is stored as its low 16 bits: taking away 32 * 65536 leaves 2848.
    EXPECT_EQ(Save().knightTimeSum, static_cast<int16_t>(static_cast<uint16_t>(30 * 70000)));
    EXPECT_EQ(Save().knightKnockOutSum, 90);
    EXPECT_EQ(Save().saveFlags.Test(95), c.setFlag == 95);
    EXPECT_EQ(Save().saveFlags.Test(96), c.setFlag == 96);
    // The requests are checked again after Exit(), which must not disturb the way to the autosave.
    EXPECT_EQ(Layer(2).requestedSceneId, CknighTotalResult::kAutoSaveSceneId);
    EXPECT_EQ(Layer(2).requestInt, (10 << 14) | 8);
    EXPECT_EQ(Layer(3).requestedSceneId, kSceneEmpty);
    EXPECT_EQ(Layer(4).requestedSceneId, kSceneEmpty);
    EXPECT_EQ(Save().knightClearCnt, 0) << "the count waits for the scene to go";
    AddLayers();  // the old layers delete the scene
    scene_ = nullptr;
    // The count rises when the scene is destroyed, one step after the totals are stored in Exit().
    EXPECT_EQ(Save().knightClearCnt, 1);
  }
}

TEST_F(KnightTotalResultTest, TheTitleLineIsCentredInItsSixteenGlyphField) {
  KnightTables();
  AddLayers();
  SeatScene<CknighTotalResult>(0, "");
  Frames(2);
  CBaseUI* window = FindUIWindow(CknighTotalResult::kSumDesign);
  ASSERT_NE(window, nullptr);
  auto* font = dynamic_cast<CUIFont*>(CBaseUI::FindChild(window, "font"));
  ASSERT_NE(font, nullptr);
  // Without a string list the title is empty: half the field, 8 glyphs of 14,
  // right of the node's authored x.
  EXPECT_STREQ(font->Text(), "");
  // With the node at 40 and glyphs 14 wide, the expected x is 40 + 112 = 152.
  EXPECT_FLOAT_EQ(font->GetDrawPosition().x, kTitleNodeX + 8 * CknighTotalResult::kTitleGlyphWidth);
  // A shift applied on every frame would move the line further right, so more frames must leave x
  // unchanged.
  Frames(3);
  EXPECT_FLOAT_EQ(font->GetDrawPosition().x, kTitleNodeX + 8 * CknighTotalResult::kTitleGlyphWidth)
      << "centred once, at open";
}

TEST_F(KnightTotalResultTest, TheTitleRowOfTheCampaignIsShownCentredAndALongOneStartsLeftOfTheNode) {
  // The shift is (16 - length) / 2 whole glyphs, rounded towards zero. "Squire" has 6 letters and
  // gives 5, "Paladin" has 7 and gives 4, and the 23 characters of the long name give -3.
  struct Case {
    int32_t rankSum;
    const char* text;
    int glyphsRight;
  } cases[] = {{0, "Squire", 5}, {120, "Paladin", 4}, {31, "Captain", 4}, {32, "Knight of the long name", -3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // The sums 0, 120, 31 and 32 lead to titles 0, 4, 2 and 1, so each case reads a different one
    // of these rows.
    SettingTexts({{"Knight_c5th", "Squire"}, {"Knight_c1st", "Paladin"}, {"Knight_c3rd", "Captain"},
                  {"Knight_c4th", "Knight of the long name"}});
    KnightTables();
    AddLayers();
    Save().Zero();
    Save().knight = RanksSummingTo(c.rankSum);
    SeatScene<CknighTotalResult>(0, "");
    Frames(2);
    auto* font = dynamic_cast<CUIFont*>(CBaseUI::FindChild(FindUIWindow(CknighTotalResult::kSumDesign), "font"));
    ASSERT_NE(font, nullptr);
    EXPECT_STREQ(font->Text(), c.text);
    // The results are x = 110 for 5 glyphs, 96 for 4, and -2 for the long name, which is not held
    // back at the node or the screen edge.
    EXPECT_FLOAT_EQ(font->GetDrawPosition().x, kTitleNodeX + static_cast<float>(c.glyphsRight) * 14.0f);
    // The scene is deleted with the old layers before the next case replaces the texts and the
    // save.
    AddLayers();
    scene_ = nullptr;
  }
}

}  // namespace
