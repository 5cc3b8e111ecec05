// Tests of the quest root's own event commands: the timer, encounters, the hero, scene jumps, tiles, pictures, messages and the skip switch.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "compat/Log.h"

#include "modes/dori/root/EncounterRecords.h"
#include "runtime/scene/CSeqManager.h"
#include "runtime/scene/CSeqManagerMeta.h"
#include "runtime/data/CscvDictionary.h"
#include "runtime/draw/CDrawTex.h"
#include "runtime/ui/design/CUITex.h"
#include "runtime/ui/design/CUIWindow.h"
#include "runtime/ui/design/UIByName.h"
#include "runtime/util/StringUtil.h"
#include "tools/sample/SampleTree.h"
#include "tools/writers/ContainerWriter.h"
#include "tools/writers/UIDesignWriter.h"
#include "tests/modes/dori/root/EventTestSupport.h"
#include "tools/writers/TileMapWriter.h"
#include "world/chars/CCharDori.h"

namespace {

// The log's lines while it lives.
struct RecordedLog {
  // The sink captures this object's address, so each line logged while the object lives lands in
  // its own vector. The view is copied into a string because the text behind a string_view may be
  // gone once the call returns.
  RecordedLog() {
    compat::SetLogSink([this](std::string_view line) { lines.emplace_back(line); });
  }
  // An empty function replaces the sink, because the lambda would otherwise still point at this
  // object after its scope ends. It does not put back a sink that was set earlier, so two of these
  // must not be nested.
  ~RecordedLog() { compat::SetLogSink({}); }
  // A copy would leave the sink writing to the first object, and the copy's destructor would
  // switch the recording off for both.
  RecordedLog(const RecordedLog&) = delete;
  RecordedLog& operator=(const RecordedLog&) = delete;
  std::vector<std::string> lines;
};

// Adds an encounter table built in memory to the root fixture. The tests run one command through
// Run and then read the root's fields, so a value set just before Run is the starting point of
// that case.
class EventCommandsTest : public eventroottest::RootEventTest {
 protected:
  CGameTimer& Timer() { return root_->QuestTimer(); }
  // The encounter table of the rows given, each listing its teams (the rest -1).
  void LoadEncounters(const std::vector<std::vector<int32_t>>& rows) {
    // The writer and LoadChecked are given the same record size, so the bytes written match the
    // layout the table is read with.
    hgtools::TableWriter encounters(sizeof(ENCOUNT_TBL));
    for (const std::vector<int32_t>& teams : rows) {
      ENCOUNT_TBL row{};
      // Unused places must hold -1, since a zero would count as a listed team. A row given as {6}
      // becomes 6, -1, -1 and so on, {} becomes -1 throughout, and teams past kTeams are dropped.
      for (int i = 0; i < ENCOUNT_TBL::kTeams; ++i) row.teams[i] = i < static_cast<int>(teams.size()) ? teams[i] : -1;
      encounters.AddRecord(row);
    }
    eventtest::Provide(root_->tables[CDoriZemra::kEncounterSlot], encounters.Bytes());
    // A failed assertion leaves only this helper, not the test that called it.
    ASSERT_TRUE(
        root_->tables[CDoriZemra::kEncounterSlot].LoadChecked("events.dat", sizeof(ENCOUNT_TBL), "ENCOUNT_TBL"));
  }
};

// Kind 18 reads its amount by sub code: 9 sets the remaining time, 10 moves it by a signed amount,
// and 0 or 3 takes time when negative. With sub 0 a positive amount is not added but fills the
// timer: "1" at 12000 gives 30000.
TEST_F(EventCommandsTest, TimeCommandsSetGiveAndTakeTimeButNeverBelowNothing) {
  struct Case {
    int32_t sub;
    std::string amount;
    int remainingBefore;
    int remainingAfter;
  };
  const Case cases[] = {
      {9, "5000", 20000, 5000},     // set
      {9, "-100", 20000, 0},        // a set below nothing stops at nothing
      {10, "-2000", 20000, 18000},  // moved from the remaining time
      {10, "-40000", 20000, 0},
      {0, "-1000", 20000, 19000},   // taken
      {0, "-50000", 20000, 0},      // never more than is left
      {0, "1", 12000, 30000},       // any time given fills the timer
      {0, "0", 12000, 12000},
      {3, "-2147483648", 500, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "sub " << c.sub << " amount " << c.amount);
    // Each case sets its own starting time, so the rows of the table can be reordered freely.
    Timer().SetRemain(c.remainingBefore);
    Run(18, c.sub, c.amount);
    EXPECT_EQ(Timer().GetRemain(), c.remainingAfter);
  }
}

// A row that has run is consumed and would not run again by itself. The interval starts at 0, the
// two rows add 1 and 10 for 11, and only a restart of both tables can add another 11 for 22.
TEST_F(EventCommandsTest, TimeGivenStartsTheStageAndCommonTimeTablesOver) {
  LoadStageTimes(hgtools::RealTimeTableWriter().Row(30000, eventroottest::Count()));
  LoadTimes(root_->commonTimeTable, hgtools::RealTimeTableWriter().Row(30000, eventroottest::Count(10)));
  root_->RunEventTables();
  EXPECT_EQ(root_->encounterInterval, 11);
  Timer().SetRemain(5000);
  Run(18, 0, "2000");
  root_->RunEventTables();
  EXPECT_EQ(root_->encounterInterval, 22);  // both rows again
}

TEST_F(EventCommandsTest, TimerSwitchesKeepTheCountingStateForTheNextStart) {
  Timer().running = 1;
  // Stopping saves the running state in timerAutoStart before clearing it, and the next start
  // copies it back. That is why the start below runs the timer without being told "TRUE".
  Run(5, 4);
  EXPECT_FALSE(root_->QuestFlagOn(CDoriZemra::kQuestTimerOn));
  EXPECT_EQ(Timer().running, 0);
  EXPECT_EQ(root_->timerAutoStart, 1);
  // The second text decides countingTotal, separately from whether the timer runs.
  Run(5, 3, "", "FALSE");
  EXPECT_TRUE(root_->QuestFlagOn(CDoriZemra::kQuestTimerOn));
  EXPECT_EQ(Timer().running, 1);
  EXPECT_EQ(Timer().countingTotal, 0);

  Run(5, 4);  // stopped while stopped: the next start stays stopped until told "TRUE"
  Run(5, 4);
  Run(5, 3);
  EXPECT_EQ(Timer().running, 0);
  // The earlier "FALSE" does not last: after a start without a second text the field is 1 again.
  EXPECT_EQ(Timer().countingTotal, 1);
  Run(5, 3, "TRUE");
  EXPECT_EQ(Timer().running, 1);

  // Kind 17 switches running2 with the same sub codes, 4 for off and 3 for on.
  Run(17, 4);
  EXPECT_EQ(Timer().running2, 0);
  Run(17, 3);
  EXPECT_EQ(Timer().running2, 1);
}

TEST_F(EventCommandsTest, EncounterStepsAreAddedAndTakenDownToNothing) {
  struct Case {
    int32_t interval;
    int32_t sub;
    std::string steps;
    int32_t intervalAfter;
    int32_t countdownAfter;
  };
  // The countdown is reloaded from the new interval, not moved by the steps: 10 + 5 gives 15 for
  // both, and 10 - 11 stops at 0. In the last case sub 1 leaves the interval at 10, yet the
  // countdown still goes from 3 to 10.
  const Case cases[] = {
      {10, 7, "5", 15, 15}, {10, 8, "4", 6, 6}, {10, 8, "11", 0, 0}, {10, 8, "10", 0, 0}, {10, 1, "5", 10, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "sub " << c.sub << " steps " << c.steps);
    root_->encounterInterval = c.interval;
    // No case expects 3, so a countdown that was not reloaded would show.
    root_->encounterCountdown = 3;
    Run(33, c.sub, c.steps);
    EXPECT_EQ(root_->encounterInterval, c.intervalAfter);
    EXPECT_EQ(root_->encounterCountdown, c.countdownAfter);
  }
}

TEST_F(EventCommandsTest, HeroCommandsKeepHpInsideItsRangeAndTurnByName) {
  CCharDori* hero = root_->State().ownHero;
  ASSERT_NE(hero, nullptr);
  const int32_t max = hero->GetMaxHp();
  struct Case {
    int32_t before;
    std::string change;
    int32_t after;
  };
  // The last change would overflow a 32-bit sum with 5, so the clamp has to work without forming
  // that sum in 32 bits. The first case needs a maximum HP of at least 15.
  const Case cases[] = {{10, "5", 15}, {10, "-30", 0}, {max - 1, "100", max}, {5, "2147483647", max}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.change);
    *hero->GetHpPtr() = c.before;
    Run(35, 2, c.change);
    EXPECT_EQ(*hero->GetHpPtr(), c.after);
  }
  hero->SetDirection(0);
  Run(35, 4, "Left");
  EXPECT_EQ(hero->direction, 3);
  // An unknown name keeps the direction. It is tried while the hero faces 3, so a fall back to 0
  // would be noticed.
  Run(35, 4, "Sideways");
  EXPECT_EQ(hero->direction, 3);
  Run(35, 4, "Right");
  EXPECT_EQ(hero->direction, 1);
}

TEST_F(EventCommandsTest, ScriptedBattlesAndDungeonsRunOnLayerThreeOverAFrozenField) {
  AddLayers({{2, kDoriFieldSceneId}});
  LoadEncounters({{6}});  // one team: the pick is certain

  // The request text is put together from the row as second text, underscore, first text, two
  // slashes and label, while the request number stays 0.
  Run(20, 2, "12", "dungeon", "Boss");
  EXPECT_EQ(Layer(3).requestedSceneId, kDoriDungeonSceneId);
  EXPECT_EQ(Layer(3).requestInt, 0);
  EXPECT_STREQ(Layer(3).requestText, "dungeon_12//Boss");
  // Both bits must be off: the field below neither moves on nor is drawn while layer 3 holds the
  // scene.
  EXPECT_EQ(Layer(2).enableBits & (kSeqUpdate | kSeqDraw), 0u);

  Run(20, 1, "3", "0", "Won");
  EXPECT_EQ(Layer(3).requestedSceneId, kDoriBattleSceneId);
  // The picked team fills the low 16 bits and the row's first text the bits above: 6 + 65536 * 3 =
  // 196614. The label travels alone as the text.
  EXPECT_EQ(Layer(3).requestInt, 6 + 65536 * 3);
  EXPECT_STREQ(Layer(3).requestText, "Won");
}

TEST_F(EventCommandsTest, AScriptedBattleWithoutAMonsterTeamIsWonAtOnceAndTheFieldRuns) {
  AddLayers({{2, kDoriFieldSceneId}, {4, kDoriFieldSceneId}});
  // Row 0 offers two teams and row 1 none, so "2" below is the first number past the end of the
  // table.
  LoadEncounters({{6, 7}, {}});
  hgtools::UnrealTimeTableWriter script;
  script.Label("Won", eventroottest::CountRow());
  LoadScript(root_->stageScript, script);
  const char* const cases[] = {"1",            // a row listing no team
                               "2", "-4",      // no row of that number
                               "2147483647"};
  for (const char* encounter : cases) {
    SCOPED_TRACE(encounter);
    // Made anew for each encounter and before both calls, so the single line expected below is
    // counted over the direct pick and the command together.
    const RecordedLog log;
    EXPECT_EQ(root_->PickMonsterTeam(ParseInt32(encounter)), CDoriZemra::kNoMonsterTeam);
    Run(20, 1, "3", encounter, "Won");
    EXPECT_EQ(Layer(3).requestedSceneId, 0);
    EXPECT_EQ(Layer(4).requestedSceneId, 0);  // the message layer is left as it was
    EXPECT_EQ(Layer(2).enableBits & (kSeqUpdate | kSeqDraw), kSeqUpdate | kSeqDraw);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find(encounter), std::string::npos) << log.lines[0];
    // The battle's label starts as a won battle's would.
    EXPECT_EQ(root_->stageScript.RunningCount(), 1);
    // Without this the label started here would still be running in the next round, and its count
    // of 1 would prove nothing.
    root_->stageScript.StopAll();
  }

  // A row listing two teams picks one of them.
  const int32_t team = root_->PickMonsterTeam(0);
  EXPECT_TRUE(team == 6 || team == 7) << team;
}

TEST_F(EventCommandsTest, BackToTheFieldMovesTheHeroOnlyWhenNoPlaceIsShown) {
  AddLayers({{2, kDoriFieldSceneId}});
  root_->State().fieldX = 128.0f;
  Run(20, 0);  // an empty position on the field itself: nothing
  EXPECT_EQ(Layer(2).requestedSceneId, 0);
  EXPECT_EQ(root_->State().fieldX, 128.0f);
  Run(20, 0, "3_5");
  // Field tiles are 64 units wide: 3 * 64 = 192 and 5 * 64 = 320. The saved position and the
  // hero's own must move together.
  EXPECT_EQ(root_->State().fieldX, 192.0f);
  EXPECT_EQ(root_->State().fieldY, 320.0f);
  EXPECT_EQ(root_->State().ownHero->GetPos().x, 192.0f);
}

TEST_F(EventCommandsTest, LeavingATownByScriptAsksForTheFieldWithItsPosition) {
  // Layer 2 holds a scene other than the field, so the same command asks for a scene change and
  // passes the position on as text instead of moving the hero.
  AddLayers({{2, 33}});
  root_->encounterInterval = 9;
  Run(20, 0, "4_4");
  EXPECT_EQ(Layer(2).requestedSceneId, kDoriFieldSceneId);
  // The encounter interval goes along as the request number, and the countdown is reloaded from
  // it.
  EXPECT_EQ(Layer(2).requestInt, 9);
  EXPECT_STREQ(Layer(2).requestText, "4_4");
  EXPECT_EQ(root_->encounterCountdown, 9);
}

TEST_F(EventCommandsTest, TileCommandsStayInsideTheMapAndKillAHeroStandingThere) {
  CMapChip* map = root_->CurrentMap();
  ASSERT_NE(map, nullptr);
  // The map is 8 tiles wide and 6 high, with layer 2 filled with 7, so a written 9 stands out.
  ASSERT_TRUE(map->Read(hgtools::TileMapWriter(8, 6).Fill(2, 7).Bytes(), "test map"));
  struct Case {
    std::string place;
    bool written;
  };
  // A place reads as column_row_layer. Columns end at 7 and rows at 5, so 8 and 6 are the first
  // values refused. "3_3" is refused because it names no layer.
  const Case cases[] = {{"1_2_2", true}, {"-1_2_2", false}, {"1_-2_2", false}, {"8_0_2", false},
                        {"0_6_2", false}, {"0_0_6", false},  {"0_0_-1", false}, {"3_3", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.place);
    Run(3, 0, c.place, "9");
    EXPECT_EQ(map->GetChip(1, 2, 2), c.written ? 9 : 7);
    map->Restore(false);  // the shown copy returns to the working copy
    EXPECT_EQ(map->GetChip(1, 2, 2), 7);
  }
  EXPECT_EQ(map->GetChip(0, 0, 2), 7);

  // The hero's saved field position lies on the tile: death, and the tile's line logged.
  root_->State().fieldX = 64.0f * 1 + 10.0f;
  // The saved position is 74 by 128; divided by 64 that is column 1, row 2, the tile the command
  // below writes.
  root_->State().fieldY = 64.0f * 2;
  root_->State().questState = CDoriZemra::kQuestPlay;
  Run(3, 0, "1_2_2", "9", "Dead", "%s%n%s");
  EXPECT_EQ(root_->State().questState, 10);
  EXPECT_STREQ(root_->LogEntry(root_->NewestLogIndex()).text, "%s%n%s");  // copied, never a format
}

class EventWindowsTest : public eventroottest::RootWithDesignsTest {
 protected:
  // Null comes back both when no element has the number and when the element found is not a
  // window.
  CUIWindow* Window(int number) { return dynamic_cast<CUIWindow*>(root_->FindMessageWindow(number)); }
};

TEST_F(EventWindowsTest, MessageWindowsOpenByNumberWhereTheRowPlacesThemWithThePageMarkAtTheirCorner) {
  CUIWindow* window = Window(1);
  ASSERT_NE(window, nullptr);
  ASSERT_NE(root_->cursorDesignRoot, nullptr);
  // A value other than -1 shows that opening the window resets the countdown.
  root_->messageCountdown = 50;
  Run(6, DoriEventCommand::kOn, "1", "30_60_10_2", "7");
  EXPECT_TRUE(window->Visible());
  EXPECT_EQ(window->Record()->workNum, 7);
  EXPECT_EQ(root_->messageCountdown, -1);
  // Placed as the window places the row's cells itself.
  const Vec3 at = window->GetPosition();
  const float width = window->Width();
  // The placement was saved first; repeating it with the row's four numbers must change nothing.
  window->PlaceCells(30.0f, 60.0f, 10.0f, 2.0f);
  EXPECT_EQ(window->GetPosition().x, at.x);
  EXPECT_EQ(window->GetPosition().y, at.y);
  EXPECT_EQ(window->Width(), width);
  CBaseUI* mark = CBaseUI::FindChild(root_->cursorDesignRoot, "CursorPlace");
  ASSERT_NE(mark, nullptr);
  EXPECT_EQ(mark->GetDrawPosition().x, window->Width() + at.x - 48.0f);
  EXPECT_EQ(mark->GetDrawPosition().y, window->Height() + at.y - 32.0f);

  // The long talk window of 21 x 3 cells spans the wide screen instead.
  Run(6, DoriEventCommand::kOn, "1", "0_60_21_3");
  const Vec3 wide = window->GetPosition();
  const float wideWidth = window->Width();
  // Here the row's column 0 and width 21 are replaced by a fixed left edge and 25.5 cells, while
  // its 60 and height 3 are kept.
  window->PlaceCells(96.0f * CBaseUI::kLayoutScale, 60.0f, 25.5f, 3.0f);
  EXPECT_EQ(window->GetPosition().x, wide.x);
  EXPECT_EQ(window->Width(), wideWidth);
  EXPECT_GT(wideWidth, width);

  Run(6, DoriEventCommand::kOff, "1");
  EXPECT_FALSE(window->Visible());
  // Numbers without a window in the design change nothing.
  for (const char* number : {"0", "99", "-1"}) {
    Run(6, DoriEventCommand::kOn, number, "30_60_10_2");
    Run(6, DoriEventCommand::kOff, number);
  }
  EXPECT_FALSE(window->Visible());
}

TEST_F(EventWindowsTest, TheBigPictureTakesItsPlaceScaleAndColourFromTheRow) {
  auto* picture = dynamic_cast<CUITex*>(root_->FindPicture(11));
  ASSERT_NE(picture, nullptr);
  ASSERT_NE(picture->Drawable(), nullptr);
  // The place and size are divided by kLayoutScale, but the scale factor goes to the packet
  // unchanged.
  Run(24, DoriEventCommand::kOn, "30_60_90_45", "1.5", "16_32_48_128");
  EXPECT_TRUE(picture->IsActive());
  EXPECT_FLOAT_EQ(picture->GetDrawPosition().x, 30.0f / CBaseUI::kLayoutScale);
  EXPECT_FLOAT_EQ(picture->Dest().width, 90.0f / CBaseUI::kLayoutScale);
  const DrawPacket& packet = picture->Drawable()->packet;
  EXPECT_EQ(packet.scaleX, 1.5f);
  EXPECT_EQ(packet.scaleY, 1.5f);
  // The row lists alpha last but the packed colour holds it highest: 128, 16, 32, 48 become 80,
  // 10, 20, 30 in hex.
  for (uint32_t corner : packet.colour) EXPECT_EQ(corner, 0x80102030u);  // red, green, blue, alpha
  Run(24, DoriEventCommand::kOff);
  EXPECT_FALSE(picture->IsActive());
}

TEST_F(EventCommandsTest, PictureClearsTouchOnlyPicturesOneToEleven) {
  // The list holds 4, 12 and 4 again. Move frames are indexed by number minus one, so picture 4
  // uses entry 3.
  root_->shownPictureCount = 3;
  root_->shownPictures[0].number = 4;
  root_->shownPictures[1].number = 12;
  root_->shownPictures[2].number = 4;
  root_->pictureMoveFrames[3] = 8;
  // Number 12 is in the list, so the unchanged count shows that the range is checked before the
  // search.
  for (int32_t number : {0, 12, -5, 1000}) Run(10, number);
  EXPECT_EQ(root_->shownPictureCount, 3);

  Run(10, 4);
  // The entries behind the removed one move up, turning 4, 12, 4 into 12, 4.
  EXPECT_EQ(root_->shownPictureCount, 2);  // the first of them only
  EXPECT_EQ(root_->shownPictures[0].number, 12);
  EXPECT_EQ(root_->shownPictures[1].number, 4);
  EXPECT_EQ(root_->pictureMoveFrames[3], 0);

  // Only a non-null address is needed here. It does not point to a real texture, so nothing may
  // draw it before the command below clears it.
  auto* portrait = reinterpret_cast<CDrawTex*>(&root_->shownPictures[0]);
  root_->heroPortrait = portrait;
  root_->pictureMoveFrames[8] = 5;
  Run(10, 9);
  EXPECT_EQ(root_->heroPortrait, nullptr);
  EXPECT_EQ(root_->pictureMoveFrames[8], 5);  // number 9 is the portrait, not picture 9
  // No entry has this number, so the list stays as it is.
  root_->RemovePendingId(77);
  EXPECT_EQ(root_->shownPictureCount, 2);
}

TEST_F(EventCommandsTest, MessageTextsAreLoggedAsTheyStand) {
  Run(0, 0, "plain", "", "100%s done %n", "%d%%");
  // The empty second text takes no log entry, so the three others lie next to each other, ending
  // at the newest.
  const int newest = root_->NewestLogIndex();
  EXPECT_STREQ(root_->LogEntry(newest - 2).text, "plain");
  EXPECT_STREQ(root_->LogEntry(newest - 1).text, "100%s done %n");
  EXPECT_STREQ(root_->LogEntry(newest).text, "%d%%");

  // The talk window logs its lines even without a window of that number.
  Run(0, 5, "99", "%s speaker", "line %x", "");
  EXPECT_STREQ(root_->LogEntry(root_->NewestLogIndex() - 1).text, "%s speaker");
  EXPECT_STREQ(root_->LogEntry(root_->NewestLogIndex()).text, "line %x");
  EXPECT_EQ(root_->LogEntry(root_->NewestLogIndex()).kind, 3);

  // The caption: 80 frames, its text logged.
  Run(0, 6, "", "Chapter %s");
  EXPECT_EQ(root_->captionCountdown, CDoriZemra::kCaptionFrames);
  EXPECT_STREQ(root_->captionText, "Chapter %s");
  // With no text the caption is ended at once instead of being shown empty.
  Run(0, 6);
  EXPECT_EQ(root_->captionCountdown, -1);
}

TEST_F(EventCommandsTest, TheSkipSwitchTakesOnlySubCodeZero) {
  Run(37, 0, "Disable");
  EXPECT_EQ(root_->skipAllowed, 0);
  // The switch is off at this point, so an "Enable" that was wrongly obeyed would show.
  Run(37, 1, "Enable");
  EXPECT_EQ(root_->skipAllowed, 0);
  Run(37, 0, "Enable");
  EXPECT_EQ(root_->skipAllowed, 1);

  // Event mode sets both skipping and pageCountdown to 1, so the zeros below come from the
  // command.
  root_->SetEventMode(true);
  Run(37, 0, "Disable");  // ends the running skip too
  EXPECT_EQ(root_->skipping, 0);
  EXPECT_EQ(root_->pageCountdown, 0);
}

TEST_F(EventCommandsTest, OnAndOffSwitchesOfTheHudHeroAndEscape) {
  CCharDori* hero = root_->State().ownHero;
  struct Case {
    int32_t kind;
    int32_t sub;
    int expected;
  };
  const auto state = [&](int32_t kind) {
    switch (kind) {
      case 11: return hero->active ? 1 : 0;
      case 26: return int{root_->hudShown};
      default: return int{root_->noEscape};
    }
  };
  // The cases share state and must keep their order. Sub 3 switches on and 4 off; the others
  // expect what the case before them left, as {11, 5} finds the 1 set by {11, 3}.
  const Case cases[] = {{11, 4, 0}, {11, 3, 1}, {11, 5, 1}, {26, 3, 1}, {26, 4, 0}, {26, 2, 0},
                        {38, 3, 1}, {38, 9, 1}, {38, 4, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << c.kind << " sub " << c.sub);
    Run(c.kind, c.sub);
    EXPECT_EQ(state(c.kind), c.expected);
  }
}

}  // namespace
