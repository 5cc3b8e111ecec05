// Tests of the quest root's lifetime: what construction builds, what Init resets, the heroes by player slot, the releases of Exit and the destructor.
#include <gtest/gtest.h>

#include <algorithm>

#include "foundation/Heap.h"
#include "runtime/Global.h"
#include "runtime/save/SaveData.h"
#include "tests/modes/dori/root/RootFixture.h"
#include "tests/runtime/tables/TablesTestSupport.h"
#include "tools/writers/EventTableWriter.h"
#include "tools/writers/MapSettingWriter.h"
#include "world/chars/CCharDori.h"
#include "world/draw/CDrawDori.h"

namespace {

using roottest::BalanceRow;
using roottest::TableOf;

// Builds quest roots over small hand-written tables and checks what each step of a root's life
// leaves in its public fields. Tables the constructor reads must be in the global dictionary
// before MakeRoot, while the balance table has to stand before Init. MakeRoot destroys the
// fixture's previous root before building the next, so a loop gets a fresh root each time, yet the
// save record in global_ carries over and must be reset by the test. Fields are often given odd
// values first, so that a reset which never happened cannot pass for one that did.
class RootLifetimeTest : public roottest::RootFixture {};

// The constructor loads the common script and timeline by name, so both tables are written first.
// Their sizes, two labels and two rows, are checked further down to prove that these tables were
// the ones read.
TEST_F(RootLifetimeTest, ConstructionGivesTheQuestItsHeroScriptsAndStartingValues) {
  hgtools::UnrealTimeTableWriter script;
  script.Label("DeadDori").Row({.kind = 0}).Label("EQP_ROLLBACK").Row({.kind = 0});
  hgtools::RealTimeTableWriter timeline;
  timeline.Row(0).Row(5000);
  GlobalTables({{"Common_Dori_urtt", script.Bytes()}, {"Common_Dori_rtt", timeline.Bytes()}});
  CDoriZemra& root = MakeRoot();
  DoriRootState& state = root.State();

  // An assertion rather than an expectation, since the hero's name is read through this pointer
  // two lines on.
  ASSERT_NE(state.ownHero, nullptr);
  EXPECT_EQ(state.ownHero, root.playerHeroes[0]);
  EXPECT_STREQ(state.ownHero->GetName(), CDoriZemra::kHeroNameTag);
  EXPECT_EQ(root.playerHeroes[1], nullptr);
  EXPECT_EQ(root.savedHero, nullptr);

  // The characters reach the root's objects through its state.
  EXPECT_NE(state.tileFlash, nullptr);
  EXPECT_EQ(state.questTimer, &root.QuestTimer());
  EXPECT_EQ(state.events[CDoriZemra::kStageScript], &root.stageScript);
  EXPECT_EQ(state.events[CDoriZemra::kCommonScript], &root.commonScript);
  for (int i = 0; i < CDoriZemra::kMapCount; ++i) {
    ASSERT_NE(state.maps[i], nullptr);
    // Compares each map with those before it, so every pair is checked once and two entries
    // sharing one map would fail.
    for (int j = 0; j < i; ++j) EXPECT_NE(state.maps[i], state.maps[j]);
  }
  EXPECT_EQ(root.commonScript.LabelCount(), 2);
  EXPECT_TRUE(root.commonScript.Parallel()) << "both labels may run at once";
  EXPECT_TRUE(root.stageScript.Parallel());
  EXPECT_EQ(root.commonTimeTable.RowCount(), 2);
  EXPECT_EQ(root.imagePool.Count(), CDoriZemra::kEventPictures);

  EXPECT_FALSE(state.online);
  EXPECT_EQ(root.buttonGuide, nullptr);
  EXPECT_EQ(root.totalTimeTable, nullptr);
  EXPECT_NE(root.ghostMarker, nullptr);  // offline on normal difficulty
  EXPECT_EQ(root.skipAllowed, 1);
  EXPECT_EQ(root.timerAutoStart, 1);
  EXPECT_EQ(root.captionCountdown, -1);
  EXPECT_EQ(root.itemIconLastId, -1);
  EXPECT_EQ(root.selectCursor, -1);
  EXPECT_EQ(root.shownPictureCount, 0);
  EXPECT_TRUE(root.stageItems.IsEmpty());

  // Five flags stand set in every stage's record and in the common flags.
  const SaveData& save = global_->Progress();
  for (const FlagSet* flags : {&save.stages[0].eventFlags, &save.stages[60].eventFlags, &save.saveFlags}) {
    // Walks the whole flag range, so a stray flag fails as surely as a missing one. The standing
    // flags lie 32 apart, from 295 to 423.
    for (int flag = 0; flag < FlagSet::kFlags; ++flag) {
      const bool standing = flag == 295 || flag == 327 || flag == 359 || flag == 391 || flag == 423;
      EXPECT_EQ(flags->Test(flag), standing) << flag;
    }
  }
}

// The count comes from the stage's number in the list, not from its id or from how many stages are
// cleared. Save records are indexed by id: clearing ids 2 and 1 gives numbers 2 and 4, the larger
// is 4, and one beyond it is 5. With nothing cleared the result is 0.
TEST_F(RootLifetimeTest, StagesReachedIsOneBeyondTheFurthestClearedStageOfTheList) {
  hgtools::MapSettingWriter stages;
  stages.Add(0, "a", 0);
  stages.Add(1, "b", 4);
  stages.Add(2, "c", 2);
  GlobalTables({{"mapsetting", stages.Bytes()}});
  struct Case {
    std::vector<int> cleared;  // save records with a clear mark
    bool hard;                 // marked on hard difficulty instead
    int32_t reached;
  } cases[] = {
      {{}, false, 0}, {{0}, false, 1}, {{0, 2}, false, 3}, {{2, 1}, true, 5},
      {{3, 60}, false, 0},  // records past the stage list count for nothing
  };
  for (const Case& c : cases) {
    SaveData& save = global_->Progress();
    // Both marks are wiped in every record because the save outlives each root; otherwise one
    // case's clears would raise the next case's count.
    for (StageRecord& record : save.stages) record.normalClear = record.hardClear = 0;
    // The conditional picks which of the two fields to assign. Any clear on either difficulty
    // counts, as the hard-only case still reaches 5.
    for (int stage : c.cleared) (c.hard ? save.stages[stage].hardClear : save.stages[stage].normalClear) = -1;
    // The count is worked out during construction, so each case needs a new root.
    EXPECT_EQ(MakeRoot().stagesReached, c.reached);
  }
}

TEST_F(RootLifetimeTest, InitResetsTheQuestsPerStartValues) {
  // Init finds balance rows by position, not by name, so the table needs 27 rows to hold index 26.
  // The filler rows are zero and nameless.
  std::vector<tagCscvBallance> rows(27, BalanceRow("", 0.0f));
  rows[2] = BalanceRow("GoddessPrice", 300.0f, 50.0f);
  rows[26] = BalanceRow("Bounce", 240.0f, 1.5f, 0.25f);
  Balance(rows);
  CDoriZemra& root = MakeRoot();
  DoriRootState& state = root.State();
  // A quest already played leaves its marks everywhere.
  state.currentMap = 3;
  state.fieldX = state.fieldY = 99.0f;
  state.questState = 12;
  state.hud = 0;
  root.QuestTimer().running = 1;
  root.QuestTimer().elapsed = 4000.0f;
  root.QuestTimer().total = 9000.0f;
  // The limit is the one timer value here that Init must keep: the shown remaining time is derived
  // from it afterwards.
  root.QuestTimer().limit = 20005;
  root.questFlags = 0;
  root.savedFieldDir = 0;
  root.noEscape = 1;
  root.noCureItem = 0;
  root.captionCountdown = 7;
  root.camera.zoom = 3.0f;
  root.camera.x = 5.0f;
  root.cameraOverride[1] = 1;
  root.pictureColourSteps[10][3] = 8;
  root.sceneReportRequest = root.timeOverReportRequest = 1;
  root.AddMessage("old", 1);

  EXPECT_EQ(root.Init(1, ""), 0);
  EXPECT_EQ(state.currentMap, 0);
  EXPECT_EQ(state.fieldX, 0.0f);
  EXPECT_EQ(state.fieldY, 0.0f);
  EXPECT_EQ(state.questState, CDoriZemra::kQuestStartLoad);
  EXPECT_EQ(state.hud, 1);
  EXPECT_EQ(root.QuestTimer().running, 0);
  EXPECT_EQ(root.QuestTimer().elapsed, 0.0f);
  EXPECT_EQ(root.QuestTimer().total, 0.0f);
  EXPECT_EQ(root.QuestTimer().shownRemaining, 20010.0f) << "the limit, shown to 10 ms";
  // In two's complement -5 is ~4, so every bit is set except the one worth 4. The next check ties
  // that gap to kEventStop.
  EXPECT_EQ(root.questFlags, -5);
  EXPECT_FALSE(root.QuestFlagOn(CDoriZemra::kEventStop));
  EXPECT_EQ(root.savedFieldDir, 2);
  EXPECT_EQ(root.goddessPrice, 300);
  // The first two bounce values are converted on their way into the game state, 240 to 640 and 1.5
  // to 3, while the third is stored as it stands.
  EXPECT_EQ(global_->bounceWall[0], 640.0f);
  EXPECT_EQ(global_->bounceWall[1], 3.0f);
  EXPECT_EQ(global_->bounceWall[2], 0.25f);
  // The integer handed to Init ends up here, which is why the call above passes 1 and not 0.
  EXPECT_EQ(root.tutorialSelector, 1);
  EXPECT_EQ(root.noEscape, 0);
  EXPECT_EQ(root.noCureItem, 1);
  EXPECT_EQ(root.captionCountdown, -1);
  EXPECT_EQ(root.camera.zoom, 1.0f);
  EXPECT_EQ(root.camera.targetZoom, 1.0f);
  EXPECT_EQ(root.camera.x, 0.0f);
  EXPECT_EQ(root.cameraOverride[1], 0);
  EXPECT_EQ(root.pictureColourSteps[10][3], 0);
  EXPECT_EQ(root.sceneReportRequest, 0);
  EXPECT_EQ(root.timeOverReportRequest, 0);
  EXPECT_EQ(root.newestLogIndex, 0);
  EXPECT_STREQ(root.LogEntry(1).text, "") << "the log is emptied";
}

// The match is exact: a trailing space or another letter case fails it, a null text is accepted as
// no text, and the integer has no influence.
TEST_F(RootLifetimeTest, OnlyASuspendedSessionsTextStartsTheResumeNotice) {
  CDoriZemra& root = MakeRoot();
  struct Case {
    int integer;
    const char* text;
    int32_t countdown;
  } cases[] = {{0, "EXCOM:SUSPENDED", 180}, {7, "EXCOM:SUSPENDED", 180}, {0, "EXCOM:SUSPENDED ", 0},
               {0, "excom:suspended", 0},   {0, "", 0},                 {0, nullptr, 0}};
  for (const Case& c : cases) {
    // Differs from both possible results, so the cases without a notice prove that Init writes 0
    // instead of leaving the old countdown.
    root.resumeCountdown = 55;
    root.Init(c.integer, c.text);
    EXPECT_EQ(root.resumeCountdown, c.countdown) << (c.text != nullptr ? c.text : "(none)");
  }
}

TEST_F(RootLifetimeTest, BalanceRowsMissingFromTheTableReadAsZero) {
  Balance({BalanceRow("Encount", 12.0f), BalanceRow("x", 1.0f)});  // rows 2 and 26 are missing
  CDoriZemra& root = MakeRoot();
  // Non-zero values go in first, here and in the price below, so that the zeros must come from
  // Init.
  global_->SetBounceWall(1.0f, 1.0f, 1.0f);
  root.goddessPrice = 5;
  root.Init(0, "");
  EXPECT_EQ(root.goddessPrice, 0);
  EXPECT_EQ(global_->bounceWall[0], 0.0f);
  EXPECT_EQ(global_->bounceWall[1], 0.0f);
  EXPECT_EQ(global_->bounceWall[2], 0.0f);
}

// The steps build on each other. The guest stays in slot 2 after the loop, so the two members who
// join later get slots 1 and 3, and a third finds no room.
TEST_F(RootLifetimeTest, HeroesTakeFreePlayerSlotsOnly) {
  CDoriZemra& root = MakeRoot();
  CCharDori* own = root.State().ownHero;
  // A recognisable number on the own hero, looked for again on the joining member to show that it
  // was copied over.
  own->drawOrder = 2;
  struct Case {
    int slot;
    // Slots run from 0 to 3, so -1 and 4 are refused, as is 0, which the own hero holds. Slot 2
    // appears twice: the first call takes it, the second must then fail.
    bool made;
  } cases[] = {{-1, false}, {4, false}, {0, false}, {2, true}, {2, false}};
  for (const Case& c : cases) {
    CCharDori* hero = root.CreateDori("guest", c.slot);
    EXPECT_EQ(hero != nullptr, c.made) << c.slot;
    if (hero != nullptr) {
      EXPECT_EQ(root.playerHeroes[c.slot], hero);
      EXPECT_STREQ(hero->GetName(), "guest");
      // The drawer's owner number is the slot times four: 8 for slot 2.
      ASSERT_NE(hero->GetDrawDori(), nullptr);
      EXPECT_EQ(hero->GetDrawDori()->Owner(), CDrawDori::kHeroOwnerBase + 8u);
    }
  }
  EXPECT_EQ(root.playerHeroes[0], own) << "a taken slot keeps its hero";

  // Members who join fill the free slots in order; a name of a full 16 bytes needs no end.
  const char name[16] = {'M', 'e', 'm', 'b', 'e', 'r', 'N', 'a', 'm', 'e', 'S', 'i', 'x', 't', 'e', 'n'};
  CCharDori* first = root.addNewDori(name, 3);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(root.playerHeroes[1], first);
  // Fifteen of the sixteen characters survive, the last place going to the terminator.
  EXPECT_STREQ(first->GetName(), "MemberNameSixte") << "as much as a hero's name holds";
  EXPECT_EQ(first->playerIndex, 3);
  EXPECT_EQ(first->drawOrder, 2) << "it knows the own player's number";
  EXPECT_EQ(first->shown, 0);
  CCharDori* second = root.addNewDori("late", 1);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(root.playerHeroes[3], second);
  EXPECT_EQ(root.addNewDori("one too many", 0), nullptr);
  EXPECT_EQ(root.GetMyPlayerNumber(), 0);

  // A member who goes frees its slot for the next; the own hero is never a member's.
  ruk::Heap& heap = ruk::GetHeap();
  // Taken while the member still lives: an emptied slot alone would not show that its memory was
  // released. The pointer to that member must not be followed after the removal.
  const uint32_t held = heap.Count();
  root.removeDori(first);
  EXPECT_EQ(root.playerHeroes[1], nullptr);
  EXPECT_LT(heap.Count(), held);
  // Both calls must be ignored, for the own hero and for null alike.
  root.removeDori(own);
  root.removeDori(nullptr);
  EXPECT_EQ(root.playerHeroes[0], own);
  CCharDori* third = root.addNewDori("next", 2);
  EXPECT_EQ(root.playerHeroes[1], third);
}

TEST_F(RootLifetimeTest, TheRootLeavesNoHeapBlocksBehindWhateverHeroesItHolds) {
  // Loaded before any counting, so the item table's blocks belong to the baseline and do not look
  // like a leak.
  LoadItems({doritest::Item(0, 1, 0)});
  ruk::Heap& heap = ruk::GetHeap();
  struct Case {
    const char* what;
    void (*play)(CDoriZemra& root);
  } cases[] = {
      {"a plain quest", [](CDoriZemra&) {}},
      {"a special stage", [](CDoriZemra& root) { root.StartStageById(CDoriZemra::kPrincessStage, 0, 0); }},
      {"special stages in a row",
       [](CDoriZemra& root) {
         root.StartStageById(CDoriZemra::kEvilLordStage, 0, 0);
         root.StartStageById(CDoriZemra::kKnightStage, 0, 0);
       }},
      {"joined members", [](CDoriZemra& root) {
         root.addNewDori("a", 1);
         root.addNewDori("b", 2);
       }},
  };
  for (const Case& c : cases) {
    // No root exists at this point, because each pass resets its own before ending, so the count
    // must return to exactly this value.
    const uint32_t before = heap.Count();
    {
      // The reference dangles once the root is reset, so its scope closes straight after.
      CDoriZemra& root = MakeRoot();
      c.play(root);
      root_.reset();
    }
    EXPECT_EQ(heap.Count(), before) << c.what;
  }
}

TEST_F(RootLifetimeTest, QuestFlagsAreSetAndClearedByMask) {
  CDoriZemra& root = MakeRoot();
  root.questFlags = CDoriZemra::kQuestFlagsAtStart;
  EXPECT_FALSE(root.QuestFlagOn(CDoriZemra::kFieldActive));
  root.SetQuestFlags(CDoriZemra::kFieldActive | CDoriZemra::kPauseAllowed, true);
  // Comparing the whole value shows that setting a mask disturbs no other bit. It also shows that
  // the start value lacks nothing beyond kEventStop and the two flags just added.
  EXPECT_EQ(root.questFlags, ~CDoriZemra::kEventStop);
  root.SetQuestFlags(CDoriZemra::kQuestTimerOn, false);
  EXPECT_EQ(root.questFlags, ~(CDoriZemra::kEventStop | CDoriZemra::kQuestTimerOn));
  EXPECT_TRUE(root.QuestFlagOn(CDoriZemra::kFieldActive));
}

TEST_F(RootLifetimeTest, LeavingTheQuestFreesTheEventPicturesAndTheStageScript) {
  hgtools::UnrealTimeTableWriter script;
  script.Label("Talk").Row({.kind = 0});
  StageTables({{"stage_urtt", script.Bytes()}});
  CDoriZemra& root = MakeRoot();
  // Created after the root, so texture calls made during construction stay out of the recorded
  // list.
  tablestest::RecordingTextures textures;
  // Exit must free all four picture slots, 79 to 82, whatever this field holds, and put it back to
  // 0.
  root.eventPictureSlot = 3;
  root.Exit();
  const std::vector<std::string> expected = {"ReleaseSlot 79 names", "ReleaseSlot 80 names", "ReleaseSlot 81 names",
                                             "ReleaseSlot 82 names"};
  EXPECT_EQ(textures.calls, expected);
  EXPECT_EQ(root.eventPictureSlot, 0);

  root.stageScript.Load("stage_urtt.dat");
  // Proves that the load worked; without it, the zero expected after the release could come from a
  // script that was never loaded.
  ASSERT_EQ(root.stageScript.RowCount(), 2);
  root.ReleaseStageScript();
  EXPECT_EQ(root.stageScript.RowCount(), 0);
}

}  // namespace
