// Tests of the quest root's event actions: rows run by id in order, and what each action type does to the hero, the flags, the maps and the script.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "modes/dori/ObtainDoriItem.h"
#include "modes/dori/root/CEventReserver.h"
#include "runtime/Global.h"
#include "runtime/scene/CSeqManagerMeta.h"
#include "runtime/util/cMovableNode.h"
#include "tests/modes/dori/root/EventTestSupport.h"
#include "tests/support/HeadlessGame.h"
#include "tools/writers/ContainerWriter.h"
#include "tools/writers/EventListWriter.h"
#include "tools/writers/TileMapWriter.h"
#include "world/chars/CCharDori.h"
#include "world/effect/EffectPool.h"
#include "world/effect/EffectSlot.h"
#include "world/map/CMapChip.h"

namespace {

using doritest::Item;
using hgtools::EventListWriter;
using Root = CDoriZemra;

// Stands for an authored value that is no number. It compares false with everything, so a plain
// range check written the wrong way round would let it through.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// The action tests run on the root of the event fixture. RunOne writes a list with a single row,
// loads it into the root's event list slot and runs it, and the test then looks at the hero,
// flags, map or log.
class EventActionsTest : public eventroottest::RootEventTest {
 protected:
  EventActionsTest() {
    // 0 a flag item, 1 a head piece, 2 a ride, 3 a key item, 4 and 5 hand items.
    Table(Root::kItemSlot).Storage().Assign(ItemTable({Item(0, 0, 0), Item(1, 2, 0), Item(2, 7, 0, 3),
                                                       Item(3, 8, 0), Item(4, 10, 0), Item(5, 1, 0)}));
    EXPECT_TRUE(Table(Root::kItemSlot).LoadChecked("Item.dat", sizeof(DoriItemRow), "tagCscvItemTable"));
    // The reserver is tied to the same stage script and flag set that the root uses, which the
    // reservation rows depend on.
    root_->eventReserver->Init(&root_->stageScript, global_->eventFlags);
  }
  static std::vector<uint8_t> ItemTable(const std::vector<DoriItemRow>& rows) {
    hgtools::TableWriter writer(sizeof(DoriItemRow));
    for (const DoriItemRow& row : rows) writer.AddRecord(row);
    return hgtools::ContainerWriter().Add("Item", "", writer.Bytes()).Bytes();
  }
  CCscvTable& Table(int slot) { return root_->tables[slot]; }
  void LoadList(const EventListWriter& list) {
    // Many tests load one list after another, so the table in the slot is released before new
    // bytes are assigned.
    Table(Root::kEventListSlot).Release();
    Table(Root::kEventListSlot).Storage().Assign(hgtools::ContainerWriter().Add("Events", "", list.Bytes()).Bytes());
    // ASSERT macros need a function that returns void, and a failure leaves only that function.
    // This is why the loading helpers return nothing.
    ASSERT_TRUE(Table(Root::kEventListSlot)
                    .LoadChecked("Events.dat", tagCscvEventList::kRecordSize, tagCscvEventList::kStructTag));
  }
  // The root's own actions (the recording root only records the event rows' calls).
  bool Run(int32_t id) { return root_->CDoriZemra::RunEventActions(id); }
  // One row of id 1, run at once.
  void RunOne(int32_t type, std::array<float, 4> values, const std::string& text1 = "", const std::string& text2 = "") {
    EventListWriter list;
    list.Add(1, type, values, text1, text2);
    LoadList(list);
    ASSERT_TRUE(Run(1));
  }
  CCharDori& Hero() { return *root_->State().ownHero; }
  bool Flag(int n) const { return global_->eventFlags->Test(n); }
  const char* NewestLog() { return root_->LogEntry(root_->NewestLogIndex()).text; }
  CMapChip& LoadMap() {
    CMapChip* map = root_->CurrentMap();
    EXPECT_NE(map, nullptr);
    // The map is 8 tiles wide and 6 high, with layer 2 filled with chip 7. The tile tests rely on
    // that 7 to see what was left untouched.
    EXPECT_TRUE(map->Read(hgtools::TileMapWriter(8, 6).Fill(2, 7).Bytes(), "test map"));
    return *map;
  }
};

TEST_F(EventActionsTest, RowsOfTheIdRunInTableOrderAndOtherIdsAreLeftAlone) {
  hgtools::UnrealTimeTableWriter script;
  // The label leads to one row, so a started script shows up as one running entry.
  script.Label("AFTER", eventroottest::CountRow());
  LoadScript(root_->stageScript, script);

  EventListWriter list;
  // A message row carries two texts, and each becomes a log line of its own.
  list.Add(7, tagCscvEventList::kMessage, {}, "first", "second");
  list.Add(8, tagCscvEventList::kMessage, {}, "other id");
  list.Add(7, tagCscvEventList::kLabel, {}, "AFTER");
  list.Add(7, tagCscvEventList::kMessage, {}, "third");
  LoadList(list);

  EXPECT_TRUE(Run(7));
  // Two lines come from the first row and one from the last. The row of id 8 between them adds
  // none.
  ASSERT_EQ(root_->NewestLogIndex(), 3);
  EXPECT_STREQ(root_->LogEntry(1).text, "first");
  EXPECT_EQ(root_->LogEntry(1).kind, 1);
  EXPECT_STREQ(root_->LogEntry(2).text, "second");
  EXPECT_STREQ(root_->LogEntry(3).text, "third");
  EXPECT_EQ(root_->stageScript.RunningCount(), 1);

  // An id without rows returns false, which tells the caller that nothing was run.
  EXPECT_FALSE(Run(9));
  EXPECT_EQ(root_->NewestLogIndex(), 3);
}

TEST_F(EventActionsTest, AListOfAnotherRecordSizeOrNoListHoldsNoActions) {
  // No list has been loaded at this point.
  EXPECT_FALSE(Run(-1));
  hgtools::TableWriter other(100);
  other.AddRecord(std::array<uint8_t, 100>{});
  Table(Root::kEventListSlot).Storage().Assign(hgtools::ContainerWriter().Add("Events", "", other.Bytes()).Bytes());
  // Load is used instead of LoadChecked to get a table of the wrong record size into the slot. The
  // root itself must then notice the size, since the zeroed record could otherwise pass for a row
  // of id 0.
  ASSERT_TRUE(Table(Root::kEventListSlot).Load("Events.dat"));
  EXPECT_FALSE(Run(0));
}

TEST_F(EventActionsTest, ByIdACharactersOwnEventListRunsElseTheStages) {
  EventListWriter stage;
  stage.Add(3, tagCscvEventList::kGold, {10});
  LoadList(stage);
  Hero().SetGold(0);

  CCscvTable own;
  EventListWriter ownList;
  ownList.Add(3, tagCscvEventList::kGold, {500});
  own.Storage().Assign(hgtools::ContainerWriter().Add("Own", "", ownList.Bytes()).Bytes());
  ASSERT_TRUE(own.Load("Own.dat"));
  root_->RunEventById(&own, 3);
  // Exactly 500 shows that the character's list replaced the stage's. Had both run, the gold would
  // be 510.
  EXPECT_EQ(Hero().GetGold(), 500);

  // An action table of the characters is no event list: the stage's answers.
  CCscvTable patterns;
  hgtools::TableWriter rows(80);
  rows.AddRecord(std::array<uint8_t, 80>{});
  patterns.Storage().Assign(hgtools::ContainerWriter().Add("Patterns", "", rows.Bytes()).Bytes());
  ASSERT_TRUE(patterns.Load("Patterns.dat"));
  root_->RunEventById(&patterns, 3);
  root_->RunEventById(nullptr, 3);
  // Both calls fall back to the stage's row and add 10 each: 500 + 10 + 10 = 520. A null table is
  // treated like a table of the wrong kind.
  EXPECT_EQ(Hero().GetGold(), 520);
}

TEST_F(EventActionsTest, HpGoldAndTheCurrentMapStayInTheirRanges) {
  // With a maximum of 130, the 50 percent row adds 65 to 10 and gives 75, and healing 1000 from
  // 100 stops at 130. Gold starts at 100 and is held between 0 and kGoldMax. Map numbers run from
  // 0 to 3, and any other leaves the current map as it was.
  struct Case {
    const char* what;
    int32_t type;
    float value;
    const char* text;
    int32_t hpBefore;
    int32_t hp;
    int32_t gold;
    int map;
  } cases[] = {
      {"damage to zero", tagCscvEventList::kHp, -500, "", 300, 0, 100, 0},
      {"a share of the maximum", tagCscvEventList::kHp, 50, "%", 10, 75, 100, 0},
      {"healing stops at the maximum", tagCscvEventList::kHp, 1000, "", 100, 130, 100, 0},
      {"no number heals nothing", tagCscvEventList::kHp, kNaN, "", 20, 20, 100, 0},
      {"gold", tagCscvEventList::kGold, 250, "", 20, 20, 350, 0},
      {"gold below zero", tagCscvEventList::kGold, -1e9f, "", 20, 20, 0, 0},
      {"gold above its cap", tagCscvEventList::kGold, 1e12f, "", 20, 20, CCharDori::kGoldMax, 0},
      {"the last map", tagCscvEventList::kCurrentMap, 3, "", 20, 20, 100, 3},
      {"no fifth map", tagCscvEventList::kCurrentMap, 4, "", 20, 20, 100, 0},
      {"no map before the first", tagCscvEventList::kCurrentMap, -1, "", 20, 20, 100, 0},
      {"type 10 does nothing", tagCscvEventList::kNothing, 50, "", 20, 20, 100, 0},
      {"nor does a type past 15", 16, 50, "", 20, 20, 100, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The hero and the root are shared by all cases, so health, gold and map are set again before
    // each row runs.
    Hero().maxHp = 130;
    *Hero().GetHpPtr() = c.hpBefore;
    Hero().SetGold(100);
    root_->State().currentMap = 0;
    RunOne(c.type, {c.value, 0, 0, 0}, c.text);
    EXPECT_EQ(*Hero().GetHpPtr(), c.hp);
    EXPECT_EQ(Hero().GetGold(), c.gold);
    EXPECT_EQ(root_->State().currentMap, c.map);
  }
}

TEST_F(EventActionsTest, FlagsOutsideTheSetAreIgnored) {
  // The first value names the flag to set and the second the flag to clear, with -1 for none. The
  // next row sets 5 and clears 719 again.
  RunOne(tagCscvEventList::kFlags, {719, -1, 0, 0});
  EXPECT_TRUE(Flag(719));
  RunOne(tagCscvEventList::kFlags, {5, 719, 0, 0});
  EXPECT_TRUE(Flag(5));
  EXPECT_FALSE(Flag(719));
  // Past the set, negative, huge: the set is left as it was.
  for (float bad : {720.0f, -2.0f, 3e9f}) {
    // The bad number is given for both setting and clearing. 3e9 does not even fit a 32-bit int,
    // so the range has to be checked before the value is converted.
    RunOne(tagCscvEventList::kFlags, {bad, bad, 0, 0});
    EXPECT_TRUE(Flag(5));
  }
}

TEST_F(EventActionsTest, ItemsAreGivenFreeAndTakenByKind) {
  // The first value is the item to give and the second the item to take, with -1 for none.
  // Equipment is put on at once, as the head part shows.
  RunOne(tagCscvEventList::kItems, {1, -1, 0, 0});
  EXPECT_TRUE(Flag(kItemObtainedFlagBase + 1));
  EXPECT_EQ(Hero().GetPart(kPartHead)->item, 1);
  RunOne(tagCscvEventList::kItems, {3, -1, 0, 0});
  RunOne(tagCscvEventList::kItems, {4, -1, 0, 0});
  ASSERT_NE(Hero().GetHeldItem(0), nullptr);
  EXPECT_EQ(Hero().GetHeldItem(0)->id, 4);

  // A hand item the hand does not hold is not taken; the one it holds is.
  RunOne(tagCscvEventList::kItems, {-1, 5, 0, 0});
  ASSERT_NE(Hero().GetHeldItem(0), nullptr);
  RunOne(tagCscvEventList::kItems, {-1, 4, 0, 0});
  EXPECT_EQ(Hero().GetHeldItem(0), nullptr);
  // A key item loses its flag; equipment keeps its own.
  RunOne(tagCscvEventList::kItems, {-1, 3, 0, 0});
  EXPECT_FALSE(Flag(kItemObtainedFlagBase + 3));
  RunOne(tagCscvEventList::kItems, {-1, 1, 0, 0});
  EXPECT_TRUE(Flag(kItemObtainedFlagBase + 1));

  // Indexes the table lacks give and take nothing.
  const FlagSet before = *global_->eventFlags;
  // The table has six rows, so index 6 is the first one past its end. 3e9 tests a value too large
  // for an int.
  RunOne(tagCscvEventList::kItems, {6, 6, 0, 0});
  RunOne(tagCscvEventList::kItems, {3e9f, 3e9f, 0, 0});
  // The whole flag set is compared byte by byte, so a stray change to any flag would show, not
  // just one to an item flag.
  EXPECT_EQ(std::memcmp(&before, global_->eventFlags, sizeof before), 0);
}

TEST_F(EventActionsTest, BuffsTakeTheirStatusByNameAndLastForeverWhenAsked) {
  // The first value is the amount and the second the duration. "ETERNITY" and an empty text both
  // give a duration of -1 in place of the authored 30, while a text that matches no buff status
  // falls back to status 0 and keeps the 50.
  struct Case {
    const char* text;
    float amount;
    float key;
    int status;
    int32_t duration;
  } cases[] = {
      {"ETERNITY", 5, 30, 0, -1},  // no status of that name: MAXHP, and no end
      {"", 6, 30, 0, -1},
      {"DEF", 7, 30, 2, 30},
      {"KIND", 8, 40, 8, 40},
      {"HP", 9, 50, 0, 50},  // the action program's name, not a buff's
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // The slots are emptied first, so the new buff is found in slot 0 in every case.
    Hero().ClearBuffs();
    RunOne(tagCscvEventList::kBuff, {c.amount, c.key, 0, 0}, c.text);
    const DoriBuff& buff = Hero().buffs[0];
    EXPECT_EQ(buff.active, 1);
    EXPECT_EQ(buff.duration, c.duration);
    EXPECT_EQ(buff.amounts[c.status], static_cast<int32_t>(c.amount));
  }
}

TEST_F(EventActionsTest, TilesChangeLastingOrShownAndKillOnlyAHeroStandingThereInTheField) {
  CMapChip& map = LoadMap();
  // The values are column, row, layer and chip. A kTile row writes the shown map and the working
  // copy, so the 9 survives the Restore.
  RunOne(tagCscvEventList::kTile, {1, 2, 2, 9});
  map.Restore(false);
  EXPECT_EQ(map.GetChip(1, 2, 2), 9);  // the working copy changed too
  // A kShownTile row leaves the working copy alone, so the Restore below brings the 9 back.
  RunOne(tagCscvEventList::kShownTile, {1, 2, 2, 4});
  EXPECT_EQ(map.GetChip(1, 2, 2), 4);
  map.Restore(false);
  EXPECT_EQ(map.GetChip(1, 2, 2), 9);

  // One value at a time leaves the map of 8 by 6 tiles: column -1 and 8, row 6, then layer 6 and
  // -1. The last row has no number in any of the three.
  for (std::array<float, 4> outside : {std::array<float, 4>{-1, 2, 2, 1}, {8, 0, 2, 1}, {0, 6, 2, 1},
                                       {0, 0, 6, 1}, {0, 0, -1, 1}, {kNaN, kNaN, kNaN, 1}}) {
    RunOne(tagCscvEventList::kTile, outside);
  }
  EXPECT_EQ(map.GetChip(0, 0, 2), 7);
  EXPECT_EQ(map.GetChip(7, 0, 2), 7);
  EXPECT_EQ(map.GetChip(0, 5, 2), 7);

  // Outside the field nobody dies.
  Hero().SetPos(3 * 64 + 10, 4 * 64 + 63);
  RunOne(tagCscvEventList::kTile, {3, 4, 2, 1}, "Dead", "fell");
  EXPECT_NE(root_->State().questState, Root::kQuestDeath);
  AddLayers({{2, kDoriFieldSceneId}});
  // The field is there now, but row 5 is the tile below the hero, so the change must not kill.
  RunOne(tagCscvEventList::kShownTile, {3, 5, 2, 1}, "Dead", "missed");
  EXPECT_NE(root_->State().questState, Root::kQuestDeath);
  // Now the field is present and the hero stands on the changed tile, so the quest goes to the
  // death state and the second text is logged.
  RunOne(tagCscvEventList::kShownTile, {3, 4, 2, 1}, "Dead", "fell");
  EXPECT_EQ(root_->State().questState, Root::kQuestDeath);
  EXPECT_STREQ(NewestLog(), "fell");
}

TEST_F(EventActionsTest, EffectsTakeEachHalfOfTheAuthoredScreenOnItsOwn) {
  // The text holds x, y and z. Each half of the 960 by 540 authored screen is scaled by 8/3 from
  // its own start: x 479 gives 479 * 8 / 3 = 1277.33, while x 480 starts the second half at 960
  // and x 600 gives 960 + 120 * 8 / 3 = 1280. The y value works the same way around 270, and z is
  // doubled.
  struct Case {
    const char* place;
    float x, y, z;
  } cases[] = {
      {"480_270_5", 960.0f, 540.0f, 10.0f},
      {"479_269_0", 1277.33f, 717.33f, 0.0f},
      {"600_300_1", 1280.0f, 620.0f, 2.0f},
      {"", 0.0f, 0.0f, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.place);
    // Clearing the pool makes the next effect take slot 0, where the test looks for it.
    EffectClearAll();
    RunOne(tagCscvEventList::kEffect, {0, 0.5f, kEffectTypeFirst, 0}, c.place);
    const EffectSlot& slot = EffectSlotAt(0);
    ASSERT_EQ(slot.active, 1);
    EXPECT_NEAR(slot.x, c.x, 0.01f);
    EXPECT_NEAR(slot.y, c.y, 0.01f);
    EXPECT_FLOAT_EQ(slot.z, c.z);
    EXPECT_EQ(slot.type, kEffectTypeFirst);
  }
  EffectClearAll();
}

TEST_F(EventActionsTest, TheScriptedStepWalksOneTileInTheFieldOnly) {
  LoadMap();
  Hero().SetPos(128, 128);
  // Starts from a known 0, so that the 1 after the step can only come from the step.
  root_->encounterCountdown = 0;
  RunOne(tagCscvEventList::kStep, {1, 0, 0, 0}, "pushed");
  EXPECT_FALSE(Hero().IsMoving());  // not in the field
  // Outside the field the whole row is skipped, its message included.
  EXPECT_EQ(root_->NewestLogIndex(), 0);

  AddLayers({{2, kDoriFieldSceneId}});
  RunOne(tagCscvEventList::kStep, {1, 0, 0, 0}, "pushed");
  EXPECT_EQ(Hero().GetDirection(), 1);
  EXPECT_TRUE(Hero().IsMoving());
  EXPECT_EQ(root_->encounterCountdown, 1);
  EXPECT_STREQ(NewestLog(), "pushed");  // the blank after it shows without a log line
  // One update a frame for kStepFrames frames must finish the step, one tile of 64 further right:
  // 128 + 64 = 192.
  for (int i = 0; i < Root::kStepFrames; ++i) Hero().GetNode()->Update();
  EXPECT_FALSE(Hero().IsMoving());
  EXPECT_FLOAT_EQ(Hero().GetPos().x, 192.0f);
  EXPECT_FLOAT_EQ(Hero().GetPos().y, 128.0f);

  // Another direction only turns the hero down.
  RunOne(tagCscvEventList::kStep, {7, 0, 0, 0});
  EXPECT_EQ(Hero().GetDirection(), 2);
  EXPECT_FALSE(Hero().IsMoving());
  // The countdown keeps the 1 from the earlier step, because turning without walking does not
  // count as a step.
  EXPECT_EQ(root_->encounterCountdown, 1);
}

TEST_F(EventActionsTest, RidesAreFoundByNameAndReservationsStayInTheirSlots) {
  // The numbers are the same as in the next row, so only the unknown name can be the reason that
  // no ride appears.
  RunOne(tagCscvEventList::kRide, {2, 3, 1, 0}, "no such ride");
  EXPECT_EQ(Hero().ride, nullptr);
  RunOne(tagCscvEventList::kRide, {2, 3, 1, 0}, "item2");
  ASSERT_NE(Hero().ride, nullptr);
  EXPECT_TRUE(Hero().riding);

  // The first value is the slot and the second the flag. Slot 31 is the last one, so this tests
  // the upper end of the range.
  RunOne(tagCscvEventList::kReserve, {31, 150, 0, 0}, "LATER");
  EXPECT_EQ(root_->eventReserver->At(31).used, 1);
  EXPECT_EQ(root_->eventReserver->At(31).flag, 150);
  for (float bad : {-1.0f, 32.0f, 3e9f}) RunOne(tagCscvEventList::kReserve, {bad, 151, 0, 0}, "BAD");
  // Slot 31 is left out because the valid row filled it. The other slots must still be unused
  // after the rows with slot numbers out of range.
  for (int i = 0; i < CEventReserver::kReservations - 1; ++i) EXPECT_EQ(root_->eventReserver->At(i).used, 0) << i;
}

// The sample's first stage, through the running game's root: its old key's
// action holds a row of every type.
TEST(EventActionsInGame, TheSampleOldKeyRunsItsActionsOnTheStartedStage) {
  compat::SetOverlappedMode(compat::OverlappedMode::Synchronous);
  hgtest::HeadlessGame game(hgtest::HeadlessOptions{.renderer = compat::d3d9::RendererKind::None});
  ASSERT_TRUE(game.Start());
  game.State()->seqManager->Layer(1).SetNextSeq(0, kDoriRootSceneId, "");
  // The scene asked for above is not there until the game has run on, so the root can only be
  // looked up after these frames.
  game.Frames(2);
  auto* root = dynamic_cast<CDoriZemra*>(DoriQuestRoot::Find());
  ASSERT_NE(root, nullptr);
  root->StartStageById(0, 0, 0);
  CCharDori* hero = root->State().ownHero;
  ASSERT_NE(hero, nullptr);
  // The hero's gold at the start is not set by the test, so the gain of 10 is measured against it.
  const int32_t gold = hero->GetGold();
  const FlagSet& flags = *game.State()->eventFlags;
  constexpr int kOldKeyAction = 2;
  constexpr int kOldKeyItem = 5;
  constexpr int kOldKeyFlag = 152;
  // The flag must be clear beforehand, or finding it set afterwards would prove nothing about the
  // actions.
  EXPECT_FALSE(flags.Test(kOldKeyFlag));

  EXPECT_TRUE(root->RunEventActions(kOldKeyAction));
  EXPECT_TRUE(flags.Test(kOldKeyFlag));
  EXPECT_TRUE(flags.Test(kItemObtainedFlagBase + kOldKeyItem));
  EXPECT_EQ(hero->GetGold(), gold + 10);
  EXPECT_NE(hero->ride, nullptr);
  EXPECT_EQ(root->eventReserver->At(1).flag, kOldKeyFlag);
  EXPECT_STREQ(root->LogEntry(root->NewestLogIndex()).text, "Somewhere a lock waits for it.");
  game.Shutdown();
  // The mode is not part of the game object, so it is put back for the tests that follow, once the
  // game has shut down.
  compat::SetOverlappedMode(compat::OverlappedMode::Worker);
}

}  // namespace
