// Tests of the quest root's tables: the five the mode shares, the stage's tables by the names in its record, the tile maps, the town rows, the total time table and the start position.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>

#include "modes/dori/root/FieldTokens.h"
#include "runtime/Global.h"
#include "tests/modes/dori/root/RootFixture.h"
#include "tools/writers/EventTableWriter.h"
#include "tools/writers/LogCapture.h"
#include "tools/writers/MapSettingWriter.h"
#include "tools/writers/ObjectTableWriter.h"
#include "tools/writers/ScratchGameFolder.h"
#include "tools/writers/TextField.h"
#include "tools/writers/TileMapWriter.h"
#include "world/chars/CCharFriend.h"

namespace {

using roottest::TableOf;

// Records of a size the readers do not know, for the refusal cases.
std::vector<uint8_t> RowsOfSize(uint32_t size, uint32_t count) {
  // The record size goes into the writer and the records are all zeroes, so only that size can
  // make a reader refuse the table. Given the size a reader expects, the same helper also builds
  // tables that load.
  hgtools::TableWriter writer(size);
  const std::vector<uint8_t> record(size, 0);
  for (uint32_t i = 0; i < count; ++i) writer.Add(record);
  return writer.Bytes();
}

tagFriendTbl Friend(int32_t item) {
  tagFriendTbl row{};
  row.item = item;
  return row;
}

// The loader is expected to overwrite savedKind with kind, so the garbage passed here must differ
// from kind. With equal values the town test would pass even if nothing were copied.
tagCscvTownTable Town(int32_t kind, int32_t garbage) {
  tagCscvTownTable row{};
  row.kind = kind;
  row.savedKind = garbage;
  return row;
}

class StageTablesTest : public roottest::RootFixture {
 protected:
  // The stage record the stage start copies: the named tables and texts.
  tagCscvMapSetting& Record() { return root_->stageRecord; }
  // The reference to an array of 32 fixes the field's length, so a field of another size does not
  // compile here. The town and map layer lists go through SetText directly.
  void Name(char (&field)[32], const char* name) { hgtools::SetText(field, name); }
};

TEST_F(StageTablesTest, TheSharedTablesLoadWithTheRootAndEachIsCheckedForItsRecordSize) {
  hgtools::MapSettingWriter stages;
  stages.Add(0, "first", 0);
  stages.Add(1, "second", 1);
  // The dictionary has to be filled before MakeRoot, because the root reads these tables while it
  // is being made.
  GlobalTables({{"DoriObjectTbl", TableOf<OBJECT_TBL>({hgtools::ObjectTableWriter::Row(7, "ally")})},
                {"Item", TableOf<DoriItemRow>({doritest::Item(0, 1, 0), doritest::Item(1, 8, 0, 7)})},
                {"ActionPattern", TableOf<ACTION_PATTERN>({ACTION_PATTERN{}})},
                {"FriendList", RowsOfSize(36, 2)},  // not the companion row's 40 bytes
                {"mapsetting", stages.Bytes()}});
  // The capture must be open before the root is made, since the mismatch line is logged during
  // that load.
  hgtools::LogCapture log;
  CDoriZemra& root = MakeRoot();
  EXPECT_EQ(root.Table(CDoriZemra::kObjectSlot)->GetNum(), 1u);
  EXPECT_EQ(root.Table(CDoriZemra::kItemSlot)->GetNum(), 2u);
  EXPECT_EQ(root.Table(CDoriZemra::kActionPatternSlot)->GetNum(), 1u);
  EXPECT_EQ(root.Table(CDoriZemra::kStageListSlot)->GetNum(), 2u);
  EXPECT_EQ(root.State().itemTable, root.Table(CDoriZemra::kItemSlot)) << "the characters read the root's items";
  // The companion list of another size is refused with its mismatch line: no companions.
  EXPECT_EQ(root.Table(CDoriZemra::kFriendSlot)->GetNum(), 0u);
  EXPECT_EQ(root.companionCount, 0);
  bool named = false;
  for (const std::string& line : log.Lines()) named |= line.find("tagFriendTbl") != std::string::npos;
  EXPECT_TRUE(named);
  EXPECT_EQ(root.Table(-1), nullptr);
  EXPECT_EQ(root.Table(CDoriZemra::kTableSlots), nullptr);

  // Reloading takes the tables as the dictionaries hold them now.
  GlobalTables({{"FriendList", TableOf<tagFriendTbl>({Friend(1)})}, {"Item", TableOf<DoriItemRow>({})}});
  // The companion slot goes from refused to one row and the item slot from two rows to none, so a
  // reload both fills and empties slots.
  root.ReloadTables();
  EXPECT_EQ(root.Table(CDoriZemra::kFriendSlot)->GetNum(), 1u);
  EXPECT_EQ(root.Table(CDoriZemra::kItemSlot)->GetNum(), 0u);
}

TEST_F(StageTablesTest, ACompanionIsSetUpOnlyWhenItsItemAndItsCharacterExist) {
  // Item 1's picture names character 7; item 2's names a character that is missing.
  GlobalTables({{"DoriObjectTbl", TableOf<OBJECT_TBL>({hgtools::ObjectTableWriter::Row(7, "ally")})},
                {"Item", TableOf<DoriItemRow>({doritest::Item(0, 1, 0), doritest::Item(1, 8, 0, 7),
                                              doritest::Item(2, 8, 0, 9)})},
                {"FriendList", TableOf<tagFriendTbl>({Friend(1), Friend(2), Friend(5)})}});
  CDoriZemra& root = MakeRoot();
  // The count is that of the list's rows, not of the companions that could be set up: three here,
  // although only the first gets a character. An index into GetFriendChar is thus the row's place
  // in the list, not its item number.
  ASSERT_EQ(root.companionCount, 3);
  ASSERT_NE(root.GetFriendChar(0), nullptr);
  EXPECT_STREQ(root.GetFriendChar(0)->GetName(), "ally");
  ASSERT_NE(root.GetFriendChar(0)->GetRow(), nullptr);
  EXPECT_EQ(root.GetFriendChar(0)->GetRow()->id, 7);
  // The lookup goes from the companion row to its item and from the item to a character id. Row 1
  // finds item 2 but no character 9, and row 2 already fails at item 5. Both still return an
  // object, so a caller has to check GetRow before using it.
  EXPECT_EQ(root.GetFriendChar(1)->GetRow(), nullptr) << "its character is missing";
  EXPECT_EQ(root.GetFriendChar(2)->GetRow(), nullptr) << "its item is missing";
  EXPECT_EQ(root.GetFriendChar(-1), nullptr);
  EXPECT_EQ(root.GetFriendChar(3), nullptr);
}

TEST_F(StageTablesTest, TheStagesTablesFollowTheNamesInItsRecordAndAnEmptyNameEmptiesTheSlot) {
  StageTables({{"fev_a", TableOf<tagCscvFieldEvent>({tagCscvFieldEvent{}, tagCscvFieldEvent{}})},
               {"evl_a", RowsOfSize(DoriStageTableSize::kEventList, 3)},
               {"enc_a", RowsOfSize(DoriStageTableSize::kEncounters, 4)},
               {"mon_a", RowsOfSize(DoriStageTableSize::kMonsterTeams, 5)}});
  CDoriZemra& root = MakeRoot();
  // Each entry ties a slot to the record field that names its table and to the method that loads
  // it. The row counts 2 to 5 all differ, so a loader filling from another's table would show.
  struct Slot {
    int slot;
    char (tagCscvMapSetting::*field)[32];
    const char* name;
    uint32_t rows;
    void (CDoriZemra::*load)();
  };
  const Slot slots[] = {
      {CDoriZemra::kFieldEventSlot, &tagCscvMapSetting::fieldEvents, "fev_a.dat", 2, &CDoriZemra::LoadFieldEventTable},
      {CDoriZemra::kEventListSlot, &tagCscvMapSetting::eventList, "evl_a.dat", 3, &CDoriZemra::LoadEventList},
      {CDoriZemra::kEncounterSlot, &tagCscvMapSetting::encounters, "enc_a.dat", 4, &CDoriZemra::LoadEncountTable},
      {CDoriZemra::kMonsterTeamSlot, &tagCscvMapSetting::monsterTeams, "mon_a.dat", 5,
       &CDoriZemra::LoadStageMonsterTeams},
  };
  for (const Slot& s : slots) {
    SCOPED_TRACE(s.name);
    // The name carries ".dat" while the dictionary entry does not, and "fev_full" further down is
    // found without it, so both spellings reach the table.
    Name(Record().*s.field, s.name);
    (root.*s.load)();
    EXPECT_EQ(root.Table(s.slot)->GetNum(), s.rows);
    // The next stage names none (or one that is missing): nothing of this stage stays.
    Name(Record().*s.field, "");
    (root.*s.load)();
    EXPECT_EQ(root.Table(s.slot)->GetNum(), 0u);
    // The slot is filled again first. It is empty after the step before, so a missing name tested
    // straight away would prove nothing about dropping old rows.
    Name(Record().*s.field, s.name);
    (root.*s.load)();
    Name(Record().*s.field, "missing");
    (root.*s.load)();
    EXPECT_EQ(root.Table(s.slot)->GetNum(), 0u);
  }
  // Field event texts filling their whole fields are ended inside them.
  tagCscvFieldEvent unended{};
  // Both texts are filled to the last byte with no terminator, so reading them as strings before
  // the loader has ended them would run on into whatever follows.
  std::memset(unended.text1, 'a', sizeof unended.text1);
  std::memset(unended.text2, 'b', sizeof unended.text2);
  unended.action = 0x63636363;
  StageTables({{"fev_full", TableOf<tagCscvFieldEvent>({unended})}});
  Name(Record().fieldEvents, "fev_full");
  root.LoadFieldEventTable();
  const auto* row = reinterpret_cast<const tagCscvFieldEvent*>(root.Table(CDoriZemra::kFieldEventSlot)->GetData(0));
  ASSERT_NE(row, nullptr);
  // The loader gives up the last character for the terminator, so the length is one less than the
  // field. The value in action must come through unchanged, which shows that the ending is written
  // inside the texts.
  EXPECT_EQ(std::strlen(row->text1), sizeof row->text1 - 1);
  EXPECT_EQ(std::strlen(row->text2), sizeof row->text2 - 1);
  EXPECT_EQ(row->action, 0x63636363);

  // A table of another record size is refused whole.
  StageTables({{"enc_a", RowsOfSize(DoriStageTableSize::kEncounters, 4)},
               {"enc_bad", RowsOfSize(DoriStageTableSize::kEncounters + 4, 4)}});
  // Four good rows are loaded first, so the zero after the refused table shows that a refusal also
  // clears what the slot held.
  Name(Record().encounters, "enc_a");
  root.LoadEncountTable();
  ASSERT_EQ(root.Table(CDoriZemra::kEncounterSlot)->GetNum(), 4u);
  Name(Record().encounters, "enc_bad");
  root.LoadEncountTable();
  EXPECT_EQ(root.Table(CDoriZemra::kEncounterSlot)->GetNum(), 0u);
}

TEST_F(StageTablesTest, TownRowsKeepTheirKindAtTheirEndAndSlotsPastTheListStayAsTheyWere) {
  StageTables({{"town_a", TableOf<tagCscvTownTable>({Town(3, 99), Town(-1, 0), Town(7, -5)})},
               {"town_b", TableOf<tagCscvTownTable>({Town(1, 1234)})},
               {"town_c", TableOf<tagCscvTownTable>({Town(4, 0), Town(5, 0)})},
               {"town_bad", RowsOfSize(780, 2)}});
  CDoriZemra& root = MakeRoot();
  // Names are separated by "|" and a name's place in the list is its slot: town_a goes to slot 0,
  // town_b to 1 and town_c to 2.
  hgtools::SetText(Record().towns, "town_a|town_b|town_c");
  root.LoadTownTables();
  for (int i = 0; i < 3; ++i) {
    CCscvTable* town = root.TownTable(i);
    ASSERT_GT(town->GetNum(), 0u) << i;
    for (uint32_t row = 0; row < town->GetNum(); ++row) {
      const auto* record = reinterpret_cast<const tagCscvTownTable*>(town->GetData(row));
      EXPECT_EQ(record->savedKind, record->kind) << "town " << i << " row " << row;
    }
  }
  EXPECT_EQ(root.TownTable(3)->GetNum(), 0u);

  // A shorter list leaves the slots past it; a town of another size is refused.
  hgtools::SetText(Record().towns, "town_bad|town_b");
  root.LoadTownTables();
  // Slot 0 held three rows of town_a and ends empty because its new table is refused. Slot 2 is
  // not named this time and keeps the two rows of town_c.
  EXPECT_EQ(root.TownTable(0)->GetNum(), 0u);
  EXPECT_EQ(root.TownTable(1)->GetNum(), 1u);
  EXPECT_EQ(root.TownTable(2)->GetNum(), 2u);
  EXPECT_EQ(root.TownTable(-1), nullptr);
  EXPECT_EQ(root.TownTable(CDoriZemra::kTownSlots), nullptr);

  // Sixteen slots at most: a seventeenth name is not loaded anywhere.
  std::string many;
  // town_c has two rows and town_b one, so if the seventeenth name replaced the table of some
  // slot, that slot would count one row instead of two.
  for (int i = 0; i < 17; ++i) many += i < 16 ? "town_c|" : "town_b";
  hgtools::SetText(Record().towns, many);
  root.LoadTownTables();
  for (int i = 0; i < CDoriZemra::kTownSlots; ++i) EXPECT_EQ(root.TownTable(i)->GetNum(), 2u) << i;
}

TEST_F(StageTablesTest, MapLayersLoadUpToFourAndMapsPastTheListKeepTheirContents) {
  hgtools::ScratchGameFolder folder;
  // File m0 is one tile wide, m1 two, and so on up to five for m4, so a map's width tells which
  // file it was loaded from.
  for (int i = 0; i < 5; ++i) {
    folder.Write("res/mapdata/yushaMap/m" + std::to_string(i) + ".smp",
                 hgtools::TileMapWriter(static_cast<uint16_t>(i + 1), 2).Bytes());
  }
  CDoriZemra& root = MakeRoot();
  hgtools::SetText(Record().mapLayers, "m0.smp|m1.smp|m2.smp|m3.smp|m4.smp");
  root.LoadStageMapLayers();
  for (int i = 0; i < CDoriZemra::kMapCount; ++i) {
    EXPECT_EQ(root.State().maps[i]->Extent().tilesWide, i + 1) << i;
    EXPECT_EQ(root.State().maps[i]->Extent().tileWidth, 64) << i;
  }

  // Two names: maps 2 and 3 keep the last stage's; a missing file leaves its map empty.
  hgtools::SetText(Record().mapLayers, "m4.smp|missing.smp");
  root.LoadStageMapLayers();
  // Map 0 now has the width of m4, while maps 2 and 3 still show 3 and 4 from m2 and m3 of the
  // first load.
  EXPECT_EQ(root.State().maps[0]->Extent().tilesWide, 5);
  EXPECT_EQ(root.State().maps[1]->Extent().tilesWide, 0);
  EXPECT_EQ(root.State().maps[2]->Extent().tilesWide, 3);
  EXPECT_EQ(root.State().maps[3]->Extent().tilesWide, 4);
}

TEST_F(StageTablesTest, EachPlayersStartTileComesFromItsOwnKeysAtTheStartOfALine) {
  CDoriZemra& root = MakeRoot();
  hgtools::MapSettingWriter::SetStartText(
      Record(), {"posX=3", "posY=4", "pos2X=5", "pos2Y=-6", "pos3Y=7", " pos4X=8", "xpos4Y=9", "time=20", "pos4Y=10"});
  struct Case {
    // Players count from 0 but the keys from 1, and the first player's keys carry no number:
    // player 0 reads "posX=", player 1 "pos2X=". Values are tiles of 64 units, so player 1 starts
    // at 320, -384.
    int player;
    float x, y;  // from a saved position of (1, 2)
  } cases[] = {
      {0, 3 * 64.0f, 4 * 64.0f},
      {1, 5 * 64.0f, -6 * 64.0f},
      {2, 1.0f, 7 * 64.0f},   // no "pos3X=": x stays
      {3, 1.0f, 10 * 64.0f},  // keys count only at the start of a line
      {4, 1.0f, 2.0f},        // no such player
      {-1, 1.0f, 2.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.player);
    // The position is set again for each case, because an axis without a key keeps its value and
    // would otherwise show the player before.
    root.State().fieldX = 1.0f;
    root.State().fieldY = 2.0f;
    root.startPos[0] = root.startPos[1] = -1.0f;
    root.SetStartPosition(c.player);
    EXPECT_EQ(root.State().fieldX, c.x);
    EXPECT_EQ(root.State().fieldY, c.y);
    if (c.player >= 0 && c.player < CDoriZemra::kPlayerSlots) {
      // startPos takes the resulting position, including an axis that had no key: player 2 gets 1
      // and 448 here, not the -1 set above.
      EXPECT_EQ(root.startPos[0], c.x);
      EXPECT_EQ(root.startPos[1], c.y);
    }
  }

  // A text filling its whole field, unended, is read to its end and no further.
  std::memset(Record().startText, 'x', sizeof Record().startText);
  // The seven bytes are the newline and "posX=9" without a terminator, so the field stays unended
  // and the key still begins a line. The digit is the field's very last byte.
  std::memcpy(Record().startText + sizeof Record().startText - 7, "\nposX=9", 7);
  root.SetStartPosition(0);
  EXPECT_EQ(root.State().fieldX, 9 * 64.0f);
}

TEST(FieldTokensTest, KeyValuesAreReadOnlyAtTheStartOfATokenAndHeldWithinInt32) {
  struct Case {
    const char* token;
    bool found;
    int32_t value;
  } cases[] = {
      {"posX=12", true, 12},           {"posX=-3", true, -3},         {"posX=", true, 0},
      {"posX=7 tiles", true, 7},       {" posX=7", false, 0},         {"posY=7", false, 0},
      {"posX=99999999999", true, INT32_MAX}, {"posX=-99999999999", true, INT32_MIN},
  };
  for (const Case& c : cases) {
    // Where the key does not match, the expected value is this 0, so the output must be left
    // alone. An empty value such as "posX=" also gives 0 but counts as found.
    int32_t value = 0;
    EXPECT_EQ(ReadKeyValue(c.token, "posX=", &value), c.found) << c.token;
    EXPECT_EQ(value, c.value) << c.token;
  }
  EXPECT_FALSE(ReadKeyValue(nullptr, "posX=", nullptr));

  char field[8] = {'a', '|', 'b', 'c', '|', '|', 'd', 'e'};  // no end inside
  FieldTokens<8> tokens(field, "|");
  // Neighbouring separators enclose an empty token, unlike with strtok, so later tokens keep their
  // places: "de" is token 3, not 2.
  ASSERT_EQ(tokens.Count(), 4);
  EXPECT_STREQ(tokens.Token(0), "a");
  EXPECT_STREQ(tokens.Token(1), "bc");
  EXPECT_STREQ(tokens.Token(2), "");
  EXPECT_STREQ(tokens.Token(3), "de");
  EXPECT_EQ(tokens.Token(4), nullptr);
  // An empty field has no tokens at all, not a single empty one.
  char empty[4] = {};
  EXPECT_EQ(FieldTokens<4>(empty, "|").Count(), 0);
}

TEST_F(StageTablesTest, TheTotalTimeTableIsLoadedOnlineByTheRule) {
  // Two rows against three let the row count tell which table was loaded. Rule 0 takes the Velk
  // table; 1 and 7 both take the Zemra one.
  hgtools::RealTimeTableWriter velk;
  velk.Row(0).Row(10);
  hgtools::RealTimeTableWriter zemra;
  zemra.Row(0).Row(10).Row(20);
  GlobalTables({{"Total_DoriVelk_rtt", velk.Bytes()}, {"Total_DoriZemra_rtt", zemra.Bytes()}});
  CDoriZemra& root = MakeRoot();
  root.LoadTotalTimeTable();
  EXPECT_EQ(root.totalTimeTable, nullptr) << "offline there is none";

  struct Case {
    int32_t rule;
    int rows;
  } cases[] = {{0, 2}, {1, 3}, {7, 3}};
  global_->netPlay = 1;
  root.State().online = true;
  for (const Case& c : cases) {
    root.totalTimeRule = c.rule;
    root.LoadTotalTimeTable();
    ASSERT_NE(root.totalTimeTable, nullptr);
    EXPECT_EQ(root.totalTimeTable->RowCount(), c.rows) << c.rule;
    EXPECT_EQ(root.totalTimeTable->Cursor(), 0);
  }
  // A root made offline is not online even when the session starts later.
  root.State().online = false;
  // The table left by the loop is dropped first, so the null afterwards means that this load made
  // none. netPlay is still 1 here, so the root's own online flag alone is enough to prevent it.
  root.totalTimeTable.reset();
  root.LoadTotalTimeTable();
  EXPECT_EQ(root.totalTimeTable, nullptr);
  global_->netPlay = 0;
}

}  // namespace
