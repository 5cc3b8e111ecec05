// Tests of the princess menu: a first start sets the mode's save record up from the balance rows (or their defaults) and goes to the name entry; a started save goes to the stage select untouched.
#include "modes/princess/entry/CPrincessMenu.h"

#include <gtest/gtest.h>

#include <cstring>

#include "modes/princess/root/PrincessServices.h"
#include "runtime/save/PrincessSaveRecord.h"
#include "tests/modes/princess/events/PrincessStoryFixture.h"
#include "tests/modes/princess/hud/PrincessBalanceRows.h"

namespace {

using princessstorytest::PrincessStoryFixture;

// Checks what the princess menu does with the save record as it starts. Each record test seats the
// root, loads balance rows, fills the record with recognisable values and keeps a copy, then runs
// Init and compares. The started bit decides the way: without it the record is set up and the name
// entry asked for, with it the record stays as it is and the stage select is asked for. The last
// test looks at the fades alone.
class CPrincessMenuTest : public PrincessStoryFixture {
 protected:
  // A record with something in every field, the mode not started.
  static void FillRecord(PrincessSaveRecord& save) {
    // A bit other than the started one, so the test can see that starting adds its bit and keeps
    // those already set.
    save.stateBits = 0x80;
    save.progress = 2;
    save.knightSupply = 7;
    save.gold = 12;
    for (int s = 0; s < PrincessSaveRecord::kStages; ++s) {
      save.bestClass[s] = static_cast<uint8_t>(s % 5);
      save.fewestLost[s] = static_cast<uint8_t>(s);
      save.bestScore[s] = 1000 + s;
      save.bestTime[s] = static_cast<uint32_t>(5000 + s);
    }
    // A mixed pattern leaves some flags set, so a setup that forgot to clear them would show.
    std::memset(save.eventFlags, 0xA5, sizeof save.eventFlags);
  }
};

TEST_F(CPrincessMenuTest, AFirstStartSetsTheRecordUpFromTheBalanceRowsAndGoesToTheNameEntry) {
  struct Case {
    const char* name;
    bool rows;
    float gold;
    float knights;
    int32_t wantGold;
    int16_t wantKnights;
  };
  // Fractions are cut off, not rounded: 450.9 gives 450. Gold's upper end is 2147483520 because
  // that is the largest float below 2^31; INT32_MAX has no exact float and would round up out of
  // range. The 16-bit ends are exact in a float, so knights reach INT16_MAX and INT16_MIN
  // themselves.
  const Case cases[] = {
      {"no rows: the defaults", false, 0.0f, 0.0f, 300, 100},
      {"rows truncated", true, 450.9f, 12.7f, 450, 12},
      {"rows beyond the fields held at their ends", true, 1e12f, 1e9f, 2147483520, INT16_MAX},
      {"negative knights held at the field's end", true, 5.0f, -1e9f, 5, INT16_MIN},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Seat(Stages({{}}), hgtools::UnrealTimeTableWriter().Label("Opening"));
    if (c.rows) {
      princesstest::LoadPrincessBalance(global_, {{"Init", {c.gold}}, {"KnightSupply", {c.knights}}});
    } else {
      // A table is loaded here but has neither of the two rows, so the defaults 300 and 100 come
      // from missing rows, not from a missing table.
      princesstest::LoadPrincessBalance(global_, {{"Other", {1.0f}}});
    }
    PrincessSaveRecord& save = *GetPrincessSave();
    FillRecord(save);
    const PrincessSaveRecord before = save;
    ClearRequests();
    CPrincessMenu menu;
    menu.Init(0, "");

    EXPECT_EQ(save.stateBits, before.stateBits | PrincessSaveRecord::kStarted);
    EXPECT_EQ(save.progress, 0) << "the first picture";
    EXPECT_EQ(save.gold, c.wantGold);
    EXPECT_EQ(save.knightSupply, c.wantKnights);
    for (int s = 0; s < PrincessSaveRecord::kStages; ++s) {
      EXPECT_EQ(save.fewestLost[s], PrincessSaveRecord::kNoFewestLost) << s;
      EXPECT_EQ(save.bestTime[s], PrincessSaveRecord::kNoBestTime) << s;
      EXPECT_EQ(save.bestClass[s], before.bestClass[s]) << "best classes stay";
      EXPECT_EQ(save.bestScore[s], before.bestScore[s]) << "best scores stay";
    }
    for (int flag = 0; flag < PrincessSaveRecord::kFlags; ++flag) EXPECT_FALSE(save.TestFlag(flag)) << flag;
    ExpectLeftFor(CPrincessMenu::kEntrySceneId);
  }
}

TEST_F(CPrincessMenuTest, AStartedSaveGoesToTheStageSelectWithItsRecordUntouched) {
  Seat(Stages({{}}), hgtools::UnrealTimeTableWriter().Label("Opening"));
  // These values differ from the filled record's 12 gold and 7 knights, so a setup run by mistake
  // would change it.
  princesstest::LoadPrincessBalance(global_, {{"Init", {999.0f}}, {"KnightSupply", {1.0f}}});
  PrincessSaveRecord& save = *GetPrincessSave();
  FillRecord(save);
  save.stateBits |= PrincessSaveRecord::kStarted;
  const PrincessSaveRecord before = save;
  ClearRequests();
  CPrincessMenu menu;
  menu.Init(0, "");
  EXPECT_EQ(std::memcmp(&save, &before, sizeof save), 0);
  ExpectLeftFor(CPrincessMenu::kStageSelectSceneId);
}

TEST_F(CPrincessMenuTest, TheMenuFadesInWhenMadeAndFadesOutWhenItLeaves) {
  Seat(Stages({{}}), hgtools::UnrealTimeTableWriter());
  // Cleared first, so the fade seen next comes from the constructor; Init is not called in this
  // test.
  StopFade();
  CPrincessMenu menu;
  EXPECT_TRUE(CPostSeq::FadeRunning()) << "in from black";
  StopFade();
  menu.Exit();
  EXPECT_TRUE(CPostSeq::FadeRunning()) << "out to black";
}

}  // namespace
