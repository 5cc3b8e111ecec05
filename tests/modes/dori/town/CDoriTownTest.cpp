// The town scene: its timer stop, which object the hero stands at, the goddess, the inn, the shop, leaving and the refusals.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "modes/dori/CDoriStatusWindow.h"
#include "modes/dori/ObtainDoriItem.h"
#include "runtime/data/DataContext.h"
#include "runtime/progress/FlagSet.h"
#include "runtime/services/ServiceWrappers.h"
#include "tests/modes/dori/root/EventTestSupport.h"
#include "tests/modes/dori/town/TownFixture.h"

namespace towntest {
namespace {

using hgtools::TownTableWriter;

constexpr int32_t kStand = 1;
// A 64-square picture at layout x 120 is centred at screen x (120 + 64) / 0.375; the
// hero's centre is 32 right of its x.
constexpr int32_t kAltarX = 120;
// (120 + 64) / 0.375 is about 490.7; less the 32 to the hero's centre that leaves 458.7, so 458
// puts the hero in the middle of the object.
constexpr float kAtAltar = 458.0f;
constexpr float kFarAway = 1100.0f;

// Adds a one-object town to the shared fixture. The object's two entries are what the tests pass
// to Use as 0 and 1.
class TownTest : public TownFixture {
 protected:
  // One object at the altar with the two entries.
  void OneObject(int32_t kind0, const char* label0, const char* argument0, int32_t kind1 = 0,
                 const char* label1 = "", const char* argument1 = "", const char* settings = "") {
    TownTableWriter town;
    town.Setting(settings);
    // The row is a reference into the writer, so both entries must be filled in before SetTown
    // takes the table. With the default arguments the second entry has kind 0 and empty texts.
    tagCscvTownTable& row = town.Object(kStand, 0, kAltarX, 64);
    TownTableWriter::SetEntry(row, 0, kind0, label0, argument0);
    TownTableWriter::SetEntry(row, 1, kind1, label1, argument1);
    SetTown(town);
  }
  void SetRemain(int ms) { root_->QuestTimer().SetRemain(ms); }
};

// The timer stands still when the value after "timestop=" is positive and the hero has the trump;
// otherwise it runs. The value may stand on any line, and a line with nothing after the equals
// sign changes nothing.
TEST_F(TownTest, TheTimerStopsOnlyWhileTheTrumpIsHeld) {
  struct Case {
    const char* settings;
    bool trump;
    uint8_t before;
    uint8_t running;
  };
  const Case cases[] = {
      {"timestop=1\n", true, 1, 0},
      {"timestop=1\n", false, 0, 1},  // the trump is spent: the timer runs in every town
      {"timestop=0\n", true, 0, 1},
      {"timestop=-3\n", true, 0, 1},
      {"timestop=\n", true, 0, 0},    // exactly nine characters: ignored
      {"x=1\ntimestop=2", true, 1, 0},  // any line of the text
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.settings);
    OneObject(CDoriTown::kEntryTalk, "Talk", "Speech", 0, "", "", c.settings);
    Hero().SetTrump(c.trump);
    // Apart from the ignored line, each case starts from the opposite of the expected value, so a
    // Start that leaves the flag alone fails. The ignored line starts at 0 because reading it as a
    // zero would set 1.
    root_->QuestTimer().running = c.before;
    Start();
    EXPECT_EQ(result_, 0);
    EXPECT_EQ(root_->QuestTimer().running, c.running);
  }
}

// The text asks for a stop and the trump is held at first, so the timer is still after the
// walk-in. Going through kStartMain again applies the rule anew, and without the trump the same
// text no longer stops the timer.
TEST_F(TownTest, AfterTheTrumpIsSpentTheMainStateStartsTheTimer) {
  OneObject(CDoriTown::kEntryTalk, "Talk", "Speech", 0, "", "", "timestop=1");
  Start();
  Frames(20);
  EXPECT_EQ(root_->QuestTimer().running, 0);
  Hero().SetTrump(false);
  town_->SetTownState(CDoriTown::kStartMain);
  Frame();
  EXPECT_EQ(root_->QuestTimer().running, 1);
}

// The walk moves in whole steps and ends at the first position at or past kWalkInX, so the hero
// may overshoot, but by less than one step.
TEST_F(TownTest, TheHeroWalksInFromTheLeftEdge) {
  OneObject(CDoriTown::kEntryTalk, "Talk", "Speech");
  Start();
  Frame();
  EXPECT_EQ(town_->TownState(), CDoriTown::kWalkIn);
  Frames(20);
  EXPECT_EQ(town_->TownState(), CDoriTown::kMain);
  EXPECT_GE(Hero().GetNode()->x, CDoriTown::kWalkInX);
  EXPECT_LT(Hero().GetNode()->x, CDoriTown::kWalkInX + CDoriTown::kWalkInStep);
}

// A press turns the hero even when no movement follows: down turns without walking, and at either
// end of the street the hero faces outwards and stays. The end is tested when a step begins, so
// from 0.5 a step to the left still runs its full length.
TEST_F(TownTest, TheHeroWalksInStepsUntilTheStreetsEnds) {
  // {start x, the key held, how x moves (-1, 0, 1), the direction after}
  const struct Case {
    float x;
    int key;
    int moves;
    int32_t direction;
  } cases[] = {
      {500.0f, CDoriTown::kKeyLeft, -1, 3},
      {500.0f, CDoriTown::kKeyRight, 1, 1},
      {500.0f, CDoriTown::kKeyDown, 0, 2},
      {0.0f, CDoriTown::kKeyLeft, 0, 3},
      {0.5f, CDoriTown::kKeyLeft, -1, 3},  // a step begun is completed
      {CDoriTown::kStreetEnd, CDoriTown::kKeyRight, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    SCOPED_TRACE(c.key);
    OneObject(CDoriTown::kEntryTalk, "Talk", "Speech");
    StandAt(c.x);
    Hold({c.key});
    Frame();
    // Released after a single frame, so the hero takes one step and not a series of them while the
    // frames below run.
    Hold({c.key}, false);
    Frames(40);  // the step ends
    const float moved = Hero().GetNode()->x - c.x;
    // Reduces the distance to its sign: a negative move gives 0 - 1 = -1, no move gives 0.
    EXPECT_EQ((moved > 0.0f) - (moved < 0.0f), c.moves) << moved;
    EXPECT_EQ(Hero().GetDirection(), c.direction);
  }
}

// Table order decides, not distance. The second object lies 10 / 0.375, about 26.7, further right.
// The hero's centre is at 478 + 32 = 510, about 7 from the second object's centre and 19 from the
// first's, yet the first is chosen.
TEST_F(TownTest, OfTwoOverlappingObjectsOnlyTheFirstCounts) {
  TownTableWriter town;
  town.Setting("");
  TownTableWriter::SetEntry(town.Object(kStand, 0, kAltarX, 64), 0, CDoriTown::kEntryTalk, "First", "One");
  TownTableWriter::SetEntry(town.Object(kStand, 1, kAltarX + 10, 64), 0, CDoriTown::kEntryTalk, "Second", "Two");
  SetTown(town);
  StandAt(kAtAltar + 20.0f);
  EXPECT_EQ(town_->CurrentObject(), 0);
  EXPECT_STREQ(town_->View(0).label, "First");
  Use(0);
  EXPECT_EQ(Log(1), std::vector<std::string>{"One"});
  // Moves the hero directly, without a step. The next frame must then drop the object and clear
  // the entry's view, or the panel would keep offering it.
  Hero().GetNode()->SetPos(kFarAway, Hero().GetNode()->y);
  Frame();
  EXPECT_EQ(town_->CurrentObject(), -1);
  EXPECT_EQ(town_->View(0).kind, 0);
}

// A required flag hides the object until it is set, an excluding flag hides it once set, and 0
// means no condition. The numbers 900, -7 and 720 lie outside the set, so the object shows as if
// the column were empty.
TEST_F(TownTest, RowFlagsOutsideTheFlagSetAreIgnored) {
  struct Case {
    int32_t required, excluding;
    bool setRequired;
    int current;
  };
  const Case cases[] = {
      {5, 0, false, -1}, {5, 0, true, 0}, {0, 6, false, 0},
      {900, 0, false, 0}, {-7, 0, false, 0}, {0, 720, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.required << " " << c.excluding);
    global_->eventFlags->Set(5, c.setRequired ? 1 : 0);
    global_->eventFlags->Set(6, 1);
    TownTableWriter town;
    town.Setting("");
    tagCscvTownTable& row = town.Object(kStand, 0, kAltarX, 64);
    row.requiredFlag = c.required;
    row.excludingFlag = c.excluding;
    SetTown(town);
    StandAt(kAtAltar);
    // Flag 6 is set in every case, so the row {0, 6} expects no object, -1, although its table
    // column says 0.
    EXPECT_EQ(town_->CurrentObject(), c.current == 0 && c.excluding == 6 ? -1 : c.current);
  }
}

TEST_F(TownTest, TalkingAgainToTheSameEntryIsNoLongerTheFirstTime) {
  // Using an entry twice running gives kind 1 and then 10. Using the other entry in between makes
  // the first one new again, so the last two steps repeat the first two: just the latest entry is
  // remembered.
  OneObject(CDoriTown::kEntryTalk, "Talk", "Speech", CDoriTown::kEntryTalk, "Other", "One line");
  StandAt(kAtAltar);
  // Line 1 is the speech, line 0 the separator after it; 10 shows without logging.
  const struct {
    int entry;
    int kind;
  } steps[] = {{0, 1}, {0, 10}, {1, 1}, {0, 1}, {0, 10}};
  for (const auto& step : steps) {
    Use(step.entry);
    EXPECT_EQ(root_->CurrentLine(1).kind, step.kind);
  }
  // The new look joins the lines with the log's own break.
  EXPECT_STREQ(root_->CurrentLine(1).text, "Hello\\nthere");
}

TEST_F(TownTest, ASpeakersLaterLinesStandUnderTheSpeech) {
  // {speech, the first line as logged, the speaker's prefix ("" when no pad), the rest}
  const struct Case {
    int language;
    const char* speech;
    const char* first;
    const char* prefix;
    const char* rest;
  } cases[] = {
      {0, "Bob: Hi\n  there", "Bob: Hi", "Bob: ", "there"},
      {0, "No mark\nhere", "No mark", "", "here"},
      {0, "Bob: one line", nullptr, "", ""},
      // A break that opens the text is passed over, and so is one whose
      // backslash is the second byte of a double-byte character.
      {0, "\nBob: x\ny", "\\nBob: x", "\\nBob: ", "y"},
      {0, "A\x83\\nB: c\nd", "A\x83\\nB: c", "A\x83\\nB: ", "d"},
      {0, "Bob: Hi\n\x81\x40\x81\x40 there", "Bob: Hi", "Bob: ", "there"},
      {1, "Bob\x81\x75Hi\x81\x76\n\x81\x40there", "Bob\x81\x75Hi\x81\x76", "Bob\x81\x75", "there"},
      {1, "Bob: Hi\nthere", "Bob: Hi", "", "there"},  // the colon is no mark in Japanese
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.speech);
    // The lambda refers to this loop's case, so the context must be cleared once the loop is over;
    // the call after it does that.
    SetDataContext({.languageIndex = [&] { return std::optional<int>(c.language); }});
    SettingTexts({{"Speech", c.speech}});
    OneObject(CDoriTown::kEntryTalk, "Talk", "Speech");
    StandAt(kAtAltar);
    Use(0);
    std::string expected = c.speech;
    // A null first line marks a speech without a break, which is expected to be logged unchanged.
    if (c.first != nullptr) {
      std::string pad;
      if (*c.prefix != '\0') {
        // The pad depends on the font, so the test measures the speaker's prefix in a text slot
        // instead of writing down a number of spaces.
        SetTextSlot(0, c.prefix, 19, 0, 0.0f, 0);
        const int width = GetTextSlotWidth(19);
        // A width of 0 would make the expected pad empty, and the case would then no longer test
        // the indent.
        ASSERT_GT(width, 0);
        // Integer division with 5 added first: a width of 47 gives 52 / 10 = 5 spaces, or 52 / 26
        // = 2 of the two-byte pad characters in language 1.
        for (int i = 0; i < (width + 5) / (c.language == 1 ? 26 : 10); ++i) pad += c.language == 1 ? "\x81\x40" : " ";
      }
      // The lines are joined by a backslash and an n, two characters and not a newline. Blanks
      // that opened the second line are dropped, so the pad replaces them instead of adding to
      // them.
      expected = std::string(c.first) + "\\n" + pad + c.rest;
    }
    EXPECT_EQ(std::string(root_->CurrentLine(1).text), expected);
  }
  SetDataContext({});
}

// With no gold at all, "TimeIsMax" can be logged only if the timer is tested first. The trump must
// survive too, since no time was bought.
TEST_F(TownTest, TheGoddessRefusesAFullTimerBeforeLookingAtGold) {
  OneObject(CDoriTown::kEntryGoddess, "Goddess", "Pray");
  Hero().SetGold(0);
  StandAt(kAtAltar);
  SetRemain(30000);
  Use(0);
  EXPECT_EQ(Log(1), std::vector<std::string>{"TimeIsMax"});
  EXPECT_EQ(Hero().GetGold(), 0);
  EXPECT_TRUE(Hero().HasTrump());
  EXPECT_EQ(town_->TownState(), CDoriTown::kMain);
}

// Gold equal to the price is enough and leaves 0. The missing 30000 - 12000 = 18000 is spread
// evenly over the restore frames, and the next prayer costs one step more.
TEST_F(TownTest, APrayerWithTheExactPriceRestoresTheTimeOverTheBalanceFrames) {
  OneObject(CDoriTown::kEntryGoddess, "Goddess", "Pray");
  Hero().SetGold(kGoddessStart);
  StandAt(kAtAltar);
  // A stopped timer does not count down during the restore, so the total can be compared exactly.
  root_->QuestTimer().running = 0;
  SetRemain(12000);
  Use(0);
  EXPECT_EQ(Hero().GetGold(), 0);
  EXPECT_EQ(root_->goddessGoldGiven, kGoddessStart);
  EXPECT_EQ(root_->goddessPrice, kGoddessStart + kGoddessStep);
  EXPECT_EQ(town_->RestoreFrames(), kRestoreFrames);
  EXPECT_EQ(town_->RestoreStep(), 18000 / kRestoreFrames);
  // One frame beyond the restore lets the town go back to its main state.
  Frames(kRestoreFrames + 1);
  EXPECT_EQ(root_->QuestTimer().GetRemain(), 30000);
  EXPECT_EQ(town_->TownState(), CDoriTown::kMain);
  EXPECT_EQ(Log(3), (std::vector<std::string>{"Pray", "TimeLeap", "FeelEasy"}));
}

// One gold short is the boundary where the trump steps in. The prayer only starts the script; the
// gold, the trump and the goddess go later, when that script ends in PayTrump.
TEST_F(TownTest, GoldShortByOneWithTheTrumpRunsTheTrumpAndTheGoddessLeaves) {
  OneObject(CDoriTown::kEntryGoddess, "Goddess", "Pray");
  Hero().SetGold(kGoddessStart - 1);
  eventtest::Provide(root_->stageScript.Table(),
                     hgtools::UnrealTimeTableWriter().Label(CDoriTown::kTrumpLabel, eventroottest::CountRow(1)).Bytes());
  // The script has to be loaded before the prayer, which starts it by its label; the running count
  // of 1 below depends on that.
  root_->stageScript.Load("events.dat");
  StandAt(kAtAltar);
  SetRemain(12000);
  EXPECT_TRUE(town_->PrayForTime("", "Pray"));
  EXPECT_EQ(root_->stageScript.RunningCount(), 1);
  EXPECT_EQ(Hero().GetGold(), kGoddessStart - 1);  // the trump's script takes it
  EXPECT_NE(Log(1), std::vector<std::string>{"MoneyEmpty"});
  // Called by hand because the test script does not reach its end. This takes all the remaining
  // gold, adds it to what the goddess was given, and starts the time restore.
  root_->PayTrump();  // what the "DoriTrump" label's script ends with
  EXPECT_EQ(town_->TownState(), CDoriTown::kStartTimeRestore);
  EXPECT_EQ(Hero().GetGold(), 0);
  EXPECT_EQ(root_->goddessGoldGiven, kGoddessStart - 1);
  EXPECT_FALSE(Hero().HasTrump());
  Frames(kRestoreFrames + 2);
  // The goddess's entry is gone from the panel and does nothing but the refusal sound.
  EXPECT_EQ(town_->View(0).kind, CDoriTown::kEntryNone);
  EXPECT_STREQ(town_->View(0).label, "");
  EXPECT_STREQ(town_->View(0).priceText, "");
  // Enough gold for another prayer, so an unchanged amount shows that the entry is dead and not
  // that the hero is too poor.
  Hero().SetGold(1000);
  Use(0);
  EXPECT_EQ(Hero().GetGold(), 1000);
}

// The same shortage as with the trump, but with nothing to fall back on: the call returns false
// and the timer text gives way to the refusal.
TEST_F(TownTest, WithoutTrumpOrGoldTheGoddessSaysMoneyEmpty) {
  OneObject(CDoriTown::kEntryGoddess, "Goddess", "Pray");
  Hero().SetTrump(false);
  StandAt(kAtAltar);
  SetRemain(12000);
  EXPECT_FALSE(town_->PrayForTime("", "Pray"));
  EXPECT_EQ(Log(1), std::vector<std::string>{"MoneyEmpty"});
}

// The balance rows that make up the restore time are all 0 here, which would leave a total of 0 to
// divide by. The total is raised to 1, so the whole 18000 comes back at once.
TEST_F(TownTest, AZeroRestoreFrameTotalNeverDivides) {
  std::vector<tagCscvBallance> balance(36, roottest::BalanceRow("", 0.0f));
  balance[2] = roottest::BalanceRow("goddess", kGoddessStart, kGoddessStep);
  // The old table is freed and its pointer cleared before Balance installs the new one, so nothing
  // can reach the freed table in between.
  delete global_->doriBalance;  // the fixture's table, replaced
  global_->doriBalance = nullptr;
  Balance(balance);
  OneObject(CDoriTown::kEntryGoddess, "Goddess", "Pray");
  Hero().SetGold(kGoddessStart);
  StandAt(kAtAltar);
  SetRemain(12000);
  Use(0);
  EXPECT_EQ(town_->RestoreFrames(), 1);
  EXPECT_EQ(root_->QuestTimer().GetRemain(), 30000);
}

// Each stay costs 20 and refills the HP, but the visit count rises once for a town in a stage. A
// bit in the stage's save word remembers the visit.
TEST_F(TownTest, TheInnCountsATownOncePerStage) {
  root_->StartStage(BareMapSetting(4), 0, 0);
  ASSERT_NE(root_->StageSave(), nullptr);
  OneObject(CDoriTown::kEntryInn, "Inn", "20");
  // Town 0 is emptied, so a scene that took the wrong table would find no inn, and the stays below
  // would fail.
  SetTown(TownTableWriter{}, 0, "empty");
  TownTableWriter second;
  second.Setting("");
  TownTableWriter::SetEntry(second.Object(kStand, 0, kAltarX, 64), 0, CDoriTown::kEntryInn, "Inn", "20");
  SetTown(second, 2, "town02");
  root_->progressCounts[CDoriZemra::kInnVisits] = 0;
  // The entrance row 0 names the third town.
  hgtools::TableWriter entrances(sizeof(tagCscvFieldEvent));
  tagCscvFieldEvent entrance{};
  std::snprintf(entrance.text1, sizeof entrance.text1, "town02");
  entrances.AddRecord(entrance);
  // Ties the entrance to its town: row 0 carries the name "town02", and the scene looks that name
  // up among the loaded towns to arrive at index 2.
  CCscvTable& fev = root_->tables[CDoriZemra::kFieldEventSlot];
  fev.Storage().Assign(roottest::DictionaryOf({{"fev", entrances.Bytes()}}));
  ASSERT_TRUE(fev.LoadChecked("fev.dat", sizeof(tagCscvFieldEvent), "tagCscvFieldEvent"));

  Hero().SetGold(100);
  Hero().maxHp = 50;
  StandAt(kAtAltar, 0);
  ASSERT_EQ(town_->TownIndex(), 2);
  // The HP is lowered before each stay because the inn refuses a hero at full health. Two stays
  // take 2 * 20 from 100 and leave 60.
  for (int visit = 0; visit < 2; ++visit) {
    *Hero().GetHpPtr() = 1;
    Use(0);
    EXPECT_EQ(*Hero().GetHpPtr(), Hero().GetMaxHp());
  }
  EXPECT_EQ(Hero().GetGold(), 60);
  EXPECT_EQ(root_->progressCounts[CDoriZemra::kInnVisits], 1);
  // Bit 10 stands for the town at index 2 and is what keeps the second stay from being counted.
  EXPECT_EQ(root_->StageSave()->markWord & (1 << 10), 1 << 10);
  // At full HP the inn refuses and costs nothing.
  Use(0);
  EXPECT_EQ(Hero().GetGold(), 60);
  EXPECT_EQ(Log(1), std::vector<std::string>{"HpIsMax"});
}

TEST_F(TownTest, ShopViewsAndPurchases) {
  OneObject(CDoriTown::kEntryShop, "Herb", "", CDoriTown::kEntryShop, "Nothing");
  // Exactly the price of one herb, so the purchase is allowed at the boundary and leaves 0.
  Hero().SetGold(kHerbPrice);
  StandAt(kAtAltar);
  EXPECT_STREQ(town_->View(0).priceText, "10G");
  EXPECT_EQ(town_->View(0).priceLength, 3);
  EXPECT_EQ(town_->View(0).enabled, 1);
  EXPECT_STREQ(town_->View(1).label, "");  // no such item
  Use(0);
  EXPECT_EQ(Hero().GetGold(), 0);
  // The format takes the item's name and nothing else.
  EXPECT_EQ(Log(1), std::vector<std::string>{"Bought Herb for %d"});
  EXPECT_FALSE(town_->BuyItem("Nothing", ""));

  // Marks the herb as obtained directly. The panel picks this up on the next frame, when the price
  // gives way to "SOLD" and the entry is disabled.
  global_->eventFlags->Set(kItemObtainedFlagBase + kHerb, 1);
  Frame();
  EXPECT_STREQ(town_->View(0).priceText, "SOLD");
  EXPECT_EQ(town_->View(0).priceLength, 4);
  EXPECT_EQ(town_->View(0).enabled, 0);
}

// The refusal texts contain %n and %s after the item's name. They must come out as written, since
// the name is the sole argument and a further conversion would have nothing to read.
TEST_F(TownTest, RefusedPurchasesNameTheItemAndTakeNothingElseFromTheirTexts) {
  OneObject(CDoriTown::kEntryShop, "Herb", "", CDoriTown::kEntryShop, "Sword");
  // Gold for ten herbs, so a refusal cannot come from a lack of money, and 9 prices left at the
  // end proves a single payment.
  Hero().SetGold(10 * kHerbPrice);
  StandAt(kAtAltar);
  ASSERT_TRUE(town_->BuyItem("Herb", ""));
  // The hand holds a herb already; the sword is owned once its flag is set.
  EXPECT_FALSE(town_->BuyItem("Herb", ""));
  global_->eventFlags->Set(kItemObtainedFlagBase + kSword, 1);
  EXPECT_FALSE(town_->BuyItem("Sword", ""));
  EXPECT_EQ(Log(2), (std::vector<std::string>{"No room for Herb %n", "Sword is yours %s"}));
  EXPECT_EQ(Hero().GetGold(), 9 * kHerbPrice) << "only the first herb is paid for";
}

TEST_F(TownTest, LeavingRequestsTheFieldWithReasonTwo) {
  OneObject(CDoriTown::kEntryLeave, "Leave", "");
  StandAt(kAtAltar);
  // Stopped first, so the check below shows that leaving starts the timer again, whatever the
  // town's settings made of it.
  root_->QuestTimer().running = 0;
  Use(0);
  EXPECT_EQ(Layer(2).requestedSceneId, CDoriTown::kFieldSceneId);
  EXPECT_EQ(Layer(2).requestInt, CDoriTown::kFieldFromTown);
  EXPECT_EQ(root_->QuestTimer().running, 1);
}

// Without a field event table, entrance 3 leads to no town name. Init returns -1 but has already
// asked layer 2 for the field, so the player does not stay on an empty scene.
TEST_F(TownTest, AnEntranceNamingNoLoadedTownReturnsToTheField) {
  OneObject(CDoriTown::kEntryLeave, "Leave", "");
  Start(3);  // no field event table at all
  EXPECT_EQ(result_, -1);
  EXPECT_TRUE(town_->Refused());
  EXPECT_EQ(Layer(2).requestedSceneId, CDoriTown::kFieldSceneId);
  EXPECT_EQ(Layer(2).requestInt, CDoriTown::kFieldFromTown);
  // A refused scene may still be updated until the layer replaces it, so its update has to cope
  // without a town.
  Frames(3);  // idle, and safe
}

// The save fails in this setup. The busy flag has to be cleared on that path too, or the job would
// look as if it were still running.
TEST_F(TownTest, AFailedSaveIsReportedAndLeavesNoBusyFlag) {
  OneObject(CDoriTown::kEntrySave, "Save", "");
  StandAt(kAtAltar);
  Use(0);
  EXPECT_TRUE(town_->SaveFailed());
  EXPECT_FALSE(global_->IsSaveJobBusy());
}

TEST_F(TownTest, TheStatusEntryOpensTheHerosWindowForTheFirstStagesMarks) {
  // The factory is a global hook and the window is made through it, so it is set before the entry
  // is used and cleared at the end for the tests that follow.
  SetDoriStatusWindowFactory(&CDoriStatusWindow::Make);
  OneObject(CDoriTown::kEntryStatus, "Status", "");
  StandAt(kAtAltar);
  Use(0);
  auto* window = dynamic_cast<CDoriStatusWindow*>(Hero().statusWindow);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->Stage(), 0);
  EXPECT_EQ(root_->State().questState, CDoriZemra::kQuestStatusOpen);
  // The town itself stays in its main state; the open window is recorded in the root's quest
  // state.
  EXPECT_EQ(town_->TownState(), CDoriTown::kMain);
  Hero().CloseStatusWindow();
  SetDoriStatusWindowFactory(nullptr);
}

// Neither kind 0, the log entry nor the kind 12 may leave the town in some other state, from which
// the hero could not walk on.
TEST_F(TownTest, AnEntryOfNoKindStillRunsItsEventAndTheLogDoesNothing) {
  for (int32_t kind : {0, int32_t{CDoriTown::kEntryLog}, 12}) {
    SCOPED_TRACE(kind);
    OneObject(kind, "X", "");
    StandAt(kAtAltar);
    Use(0);
    EXPECT_EQ(town_->TownState(), CDoriTown::kMain);
  }
}

TEST_F(TownTest, WithoutARootTheTownDoesNothing) {
  // Takes the root out of its layer without freeing it, so a new town finds none. Init and Update
  // must then return 0 without using it.
  Layer(1).scene = nullptr;
  Layer(1).currentSceneId = 0;
  CDoriTown town;
  EXPECT_EQ(town.Init(-1, ""), 0);
  EXPECT_EQ(town.Update(), 0);
  EXPECT_EQ(town.Root(), nullptr);
  // Scene and id are put back together, so whatever follows in the fixture finds its root in place
  // again.
  Layer(1).scene = root_;
  Layer(1).currentSceneId = kDoriRootSceneId;
}

}  // namespace
}  // namespace towntest
