// The sample hero stages hold together: every table a stage record names is in its stage dictionary at its record size, the field map leads from the start to the town and the clear tile, the rows say texts the string list has, and the labels the game starts exist.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "modes/dori/root/DoriRootRecords.h"
#include "runtime/data/CCscvTable.h"
#include "runtime/data/CscvDictionary.h"
#include "runtime/events/CRealTimeTable.h"
#include "runtime/events/CUnrealTimeTable.h"
#include "runtime/tables/MapSetting.h"
#include "runtime/tables/SettingList.h"
#include "runtime/tables/StringList.h"
#include "tests/support/SampleData.h"
#include "tests/support/TableRows.h"
#include "tools/sample/SampleTree.h"
#include "tools/writers/EncounterTableWriter.h"
#include "tools/writers/EventListWriter.h"
#include "tools/writers/LogCapture.h"
#include "tools/writers/TownTableWriter.h"
#include "world/chars/CharRecords.h"
#include "world/map/CMapChip.h"

namespace {

using hgtools::SampleTree;

using hgtest::SampleTreeInMemory;

// The tests walk the sample's stages 0 and 1 from the map setting list outwards: a stage's record
// names its tables and map, and these name labels, teams, items and texts that must exist
// elsewhere. The fixture supplies the global dictionary and the string list. A test that reads
// stage tables must first assign that stage's dictionary, which takes the place of the previous
// one. Rows then come as copies, while tables and scripts loaded directly hand out pointers into
// themselves.
std::string StageDictionaryPath(int stage) {
  char path[64];
  std::snprintf(path, sizeof path, "res/cscv/cscv_eng_s%03d.dct", stage);
  return path;
}

// The sample's global dictionary in place, and the string list loaded from it.
class SampleDoriStagesTest : public ::testing::Test {
 protected:
  // The dictionary comes first because the list is loaded out of it; the texts are hashed before
  // any test looks one up.
  void SetUp() override {
    GlobalCscv().Assign(*SampleTreeInMemory().Find("res/cscv/cscv_eng.dct"));
    LoadSettingList("List_StringList.dat", strings_, StringList::kRecordSize);
    StringList::Hash(strings_);
  }
  // The string list goes first, then the stage dictionary, then the global one. A test may thus
  // leave its last stage assigned.
  void TearDown() override {
    FreeSettingList(strings_);
    FreeStageCscv();
    FreeCscvDictionary();
  }

  bool HasText(const char* name) const { return StringList::FindText(strings_, name) != nullptr; }

  template <class Row>
  static std::vector<Row> Rows(const char* name) {
    return hgtest::TableRows<Row>(name);
  }

  // Every script label's name.
  static std::set<std::string> Labels(CUnrealTimeTable& script) {
    std::set<std::string> labels;
    for (int i = 0; i < script.LabelCount(); ++i) labels.insert(script.Row(script.LabelRow(i))->name);
    return labels;
  }

  // Owned by the fixture: SetUp fills it and TearDown frees it, so a text found in it must not
  // outlive the test.
  SettingList* strings_ = nullptr;
  // As a member it exists before SetUp runs. Tests that expect a count of 0 want their loading to
  // pass without a logged line.
  hgtools::LogCapture log_;
};

TEST_F(SampleDoriStagesTest, EveryTableAPlayableStageNamesIsInItsDictionaryAtItsRecordSize) {
  CCscvTable list;
  ASSERT_TRUE(LoadMapSettings(list));
  for (int id : {0, 1}) {
    SCOPED_TRACE(id);
    const tagCscvMapSetting* record = MapSettingAt(&list, static_cast<uint32_t>(id));
    ASSERT_NE(record, nullptr);
    // Stages are fetched by row index, so a record whose id differs from its row would lead to
    // another stage's tables.
    ASSERT_EQ(record->id, id) << "the world map takes row i as stage i";
    const std::vector<uint8_t>* dictionary = SampleTreeInMemory().Find(StageDictionaryPath(id));
    ASSERT_NE(dictionary, nullptr);
    // Must precede the loads below, which look the names up in the current stage's dictionary.
    StageCscv().Assign(*dictionary);

    struct Named {
      const char* name;
      uint32_t recordSize;
    };
    // Each name is paired with the record size its reader expects. A table present under the right
    // name but with another size fails as well.
    const Named tables[] = {
        {record->timeTable, sizeof(tagCscvRTTLabel)},
        {record->eventScript, sizeof(UNREALTIME_TBL)},
        {record->fieldEvents, tagCscvFieldEvent::kRecordSize},
        {record->eventList, DoriStageTableSize::kEventList},
        {record->encounters, DoriStageTableSize::kEncounters},
        {record->monsterTeams, DoriStageTableSize::kMonsterTeams},
        {record->towns, tagCscvTownTable::kRecordSize},
        {record->caravanTown, tagCscvTownTable::kRecordSize},
    };
    for (const Named& table : tables) {
      CCscvTable loaded;
      // These are expectations, not assertions, so one run lists all the bad tables of a stage.
      EXPECT_TRUE(loaded.LoadChecked(table.name, table.recordSize, "sample")) << table.name;
      EXPECT_GT(loaded.GetNum(), 0u) << table.name;
    }
    EXPECT_NE(SampleTreeInMemory().Find(std::string("res/mapdata/yushaMap/") + record->mapLayers), nullptr) << record->mapLayers;
    // For the other languages only the presence of the stage dictionary is checked; the table
    // checks above use the English one.
    for (const char* language : SampleTree::kLanguages) {
      char path[64];
      std::snprintf(path, sizeof path, "res/cscv/cscv_%s_s%03d.dct", language, id);
      EXPECT_NE(SampleTreeInMemory().Find(path), nullptr) << path;
    }
  }
  EXPECT_EQ(MapSettingAt(&list, 0)->nextStageA, 1);
  EXPECT_EQ(log_.Count(), 0u);
}

TEST_F(SampleDoriStagesTest, TheFieldLeadsFromTheStartToTheTownAndTheClearTile) {
  CCscvTable list;
  ASSERT_TRUE(LoadMapSettings(list));
  // These three are the layer numbers given to GetChip.
  constexpr int kEvents = 0;
  constexpr int kZone = 1;
  constexpr int kCollision = 2;
  for (int id : {0, 1}) {
    SCOPED_TRACE(id);
    const tagCscvMapSetting* record = MapSettingAt(&list, static_cast<uint32_t>(id));
    StageCscv().Assign(*SampleTreeInMemory().Find(StageDictionaryPath(id)));
    CMapChip map;
    ASSERT_TRUE(map.Read(*SampleTreeInMemory().Find(std::string("res/mapdata/yushaMap/") + record->mapLayers), "sample"));
    EXPECT_EQ(map.Width(), 16);
    EXPECT_EQ(map.Height(), 12);

    int startX = -1;
    int startY = -1;
    // Both numbers must be read: "posX=3\nposY=5" gives 3 and 5 and a result of 2. The newline in
    // the format matches any white space. The assertion keeps the map from being asked about the
    // -1 defaults.
    ASSERT_EQ(std::sscanf(record->startText, "posX=%d\nposY=%d", &startX, &startY), 2) << record->startText;
    EXPECT_EQ(map.GetChip(startX, startY, kCollision), 0) << "the hero starts on free ground";
    EXPECT_EQ(map.GetChip(startX, startY, kZone), 255) << "no battle on the start tile";

    // Each event tile of the map has its field event, and each field event its tile.
    const std::vector<tagCscvFieldEvent> events = Rows<tagCscvFieldEvent>(record->fieldEvents);
    // An assertion, because the first event is read by index further down.
    ASSERT_EQ(events.size(), id == 0 ? 13u : 2u) << "the first stage has its old key and a tile of every kind";
    for (const tagCscvFieldEvent& event : events) {
      // The whole map of 16 by 12 tiles is searched for each event. A count of 0 means an event
      // nobody can reach and a count of 2 means the tile was placed twice; both fail.
      int found = 0;
      for (int y = 0; y < map.Height(); ++y) {
        for (int x = 0; x < map.Width(); ++x) {
          if (map.GetChip(x, y, kEvents) != event.tile) continue;
          ++found;
          EXPECT_EQ(map.GetChip(x, y, kCollision), 0) << "tile " << event.tile << " can be walked onto";
        }
      }
      EXPECT_EQ(found, 1) << "tile " << event.tile;
      // A dungeon or the castle waits for the decide key; walking across enters neither.
      const bool entrance = event.kind == 2 || event.kind == 3;
      EXPECT_EQ(event.trigger, entrance ? tagCscvFieldEvent::kOnDecide : tagCscvFieldEvent::kOnArrival);
    }
    if (id == 0) {
      // Every kind of field event; 8 to 10 do what 4 does.
      std::set<int32_t> kinds;
      for (const tagCscvFieldEvent& event : events) kinds.insert(event.kind);
      // Leaving out 8 to 10 makes 12 kinds to find among the 13 events, so one event may repeat a
      // kind.
      for (int32_t kind = 0; kind <= 14; ++kind) {
        if (kind >= 8 && kind <= 10) continue;
        EXPECT_TRUE(kinds.contains(kind)) << "field event kind " << kind;
      }
    }
    EXPECT_STREQ(events[0].text1, record->towns) << "the entrance names the stage's town";

    // The clear tile's action starts a label of the stage script, and so
    // does every other action that names a label.
    CUnrealTimeTable script;
    // The script comes from the stage dictionary assigned at the top of the loop, so its labels
    // belong to this stage.
    script.Load(record->eventScript);
    const std::set<std::string> labels = Labels(script);
    for (const hgtools::EventListRow& action : Rows<hgtools::EventListRow>(record->eventList)) {
      // Only these two types use the first text as a label name; in rows of other types it is not
      // checked.
      if (action.type != hgtools::EventListRow::kLabel && action.type != hgtools::EventListRow::kReserve) continue;
      EXPECT_TRUE(labels.contains(action.text1)) << action.text1;
    }
    EXPECT_TRUE(labels.contains("CLEAR"));
    // The clear shows an event picture that is there, then ends the quest as cleared.
    bool picture = false;
    bool cleared = false;
    for (int l = 0; l < script.LabelCount(); ++l) {
      const UNREALTIME_TBL* label = script.Row(script.LabelRow(l));
      if (std::string(label->name) != "CLEAR") continue;
      for (int r = 0; r < script.RowCount(); ++r) {
        const UNREALTIME_TBL* row = script.Row(r);
        // Rows belong to a label through its id, not through their position, so the whole script
        // is scanned for them.
        if (row->ownerLabel != label->labelId) continue;
        if (row->kind == 7) {
          picture = true;
          EXPECT_NE(SampleTreeInMemory().Find(std::string("res/texture/yushaTex/Event/") + row->text[0]), nullptr) << row->text[0];
        }
        // Takes over whether a picture came before this row. A script that clears first and shows
        // its picture later leaves this false and fails.
        if (row->kind == 25 && row->sub == 0) cleared = picture;
      }
    }
    EXPECT_TRUE(cleared) << "a picture, then the clear";
    if (id == 0) {
      // The first stage's list holds a row of every action type.
      std::set<int32_t> types;
      for (const hgtools::EventListRow& action : Rows<hgtools::EventListRow>(record->eventList)) types.insert(action.type);
      // Counts through the type numbers from the first to the last, so a type without a row in
      // between is found too.
      for (int32_t type = hgtools::EventListRow::kMessage; type <= hgtools::EventListRow::kMinimap; ++type) {
        EXPECT_TRUE(types.contains(type)) << "action type " << type;
      }
    }
  }
}

// The chain runs from an encounter zone to its teams, and from a team to its objects. Rows gives
// an empty list for a missing table, so that the tables are present and filled is left to the test
// of the stage's tables.
TEST_F(SampleDoriStagesTest, EncountersMeetTeamsOfObjectsThatExist) {
  CCscvTable list;
  ASSERT_TRUE(LoadMapSettings(list));
  CCscvTable objectTable;
  ASSERT_TRUE(LoadObjectTable(&objectTable));
  int32_t objectCount = 0;
  const OBJECT_TBL* objects = ObjectRows(&objectTable, &objectCount);
  std::set<int32_t> objectIds;
  // Objects are named by id and not by row number, hence a set of ids.
  for (int32_t i = 0; i < objectCount; ++i) objectIds.insert(objects[i].id);
  for (int id : {0, 1}) {
    SCOPED_TRACE(id);
    const tagCscvMapSetting* record = MapSettingAt(&list, static_cast<uint32_t>(id));
    StageCscv().Assign(*SampleTreeInMemory().Find(StageDictionaryPath(id)));
    const auto teams = Rows<hgtools::MonsterTeamRow>(record->monsterTeams);
    for (const ENCOUNT_TBL& zone : Rows<ENCOUNT_TBL>(record->encounters)) {
      for (int32_t team : zone.teams) {
        // In a zone, -1 ends the list and later places are not looked at. In a team below, -1 is
        // just an empty place and the search goes on behind it.
        if (team == -1) break;
        // A team number is an index into the team rows: with 3 rows, 0 to 2 are allowed. Both
        // bounds are assertions because the next step indexes with it.
        ASSERT_GE(team, 0);
        ASSERT_LT(team, static_cast<int32_t>(teams.size()));
        for (int32_t object : teams[static_cast<size_t>(team)].objects) {
          if (object != -1) {
            EXPECT_TRUE(objectIds.contains(object)) << object;
          }
        }
      }
    }
  }
}

// A shop entry names its item by text, so each label is compared with the names of all item rows.
// Entries of other kinds are skipped.
TEST_F(SampleDoriStagesTest, TheTownsSellItemsOfTheItemTable) {
  constexpr int32_t kShop = 1;
  CCscvTable itemTable;
  ASSERT_TRUE(itemTable.LoadChecked("Item.dat", sizeof(tagCscvItemTable), "sample"));
  for (int id : {0, 1}) {
    // Needed before the town table is read; the item table was loaded once before the loop and
    // serves both stages.
    StageCscv().Assign(*SampleTreeInMemory().Find(StageDictionaryPath(id)));
    CCscvTable list;
    ASSERT_TRUE(LoadMapSettings(list));
    for (const auto& row : Rows<hgtools::TownTableRow>(MapSettingAt(&list, static_cast<uint32_t>(id))->towns)) {
      for (const auto& entry : row.entries) {
        if (entry.kind != kShop) continue;
        bool sold = false;
        for (uint32_t i = 0; i < itemTable.GetNum(); ++i) {
          sold |= std::strcmp(ItemRowOf(&itemTable, static_cast<int32_t>(i))->name, entry.label) == 0;
        }
        EXPECT_TRUE(sold) << entry.label;
      }
    }
  }
}

// Owning a companion's item brings it into every battle: that item is a flag
// item of its own, not one a town sells or a battle uses up.
TEST_F(SampleDoriStagesTest, EachCompanionComesWithAFlagItemOfItsOwn) {
  constexpr int32_t kFlagItem = 0;
  CCscvTable itemTable;
  ASSERT_TRUE(itemTable.LoadChecked("Item.dat", sizeof(tagCscvItemTable), "sample"));
  const std::vector<tagFriendTbl> friends = Rows<tagFriendTbl>("FriendList.dat");
  ASSERT_FALSE(friends.empty());
  for (const tagFriendTbl& row : friends) {
    // The companion's item is a row number in the item table.
    const DoriItemRow* item = ItemRowOf(&itemTable, row.item);
    ASSERT_NE(item, nullptr) << row.item;
    EXPECT_EQ(item->kind, kFlagItem) << item->name;
    EXPECT_NE(row.item, hgtools::kSampleItemHerb);
    bool named = false;
    // The item's look is an object id, so it is searched for among the ids instead of being used
    // as an index.
    for (const OBJECT_TBL& object : Rows<OBJECT_TBL>("DoriObjectTbl.dat")) named |= object.id == item->look;
    EXPECT_TRUE(named) << item->name << " names object row " << item->look;
  }
}

// Message rows name string-list texts; talks name theirs in texts 2 to 4.
TEST_F(SampleDoriStagesTest, EveryMessageAndTalkOfTheEventTablesIsInTheStringList) {
  constexpr int32_t kMessage = 0;
  constexpr int32_t kTalk = 5;
  // Both table types feed this check, each passing its own kind and sub-kind fields. Rows that are
  // not messages are ignored. For a talk the loop starts at index 1, so its first text is not
  // required in the string list.
  auto check = [&](int32_t kind, int32_t sub, const char* const texts[4], size_t textSize) {
    if (kind != kMessage) return;
    for (int t = sub == kTalk ? 1 : 0; t < 4; ++t) {
      // The text is a field of fixed size, and strnlen stops at its end even if no terminator
      // stands there.
      const std::string text(texts[t], strnlen(texts[t], textSize));
      if (!text.empty()) {
        EXPECT_TRUE(HasText(text.c_str())) << text;
      }
    }
  };
  std::vector<std::string> timeTables = {hgtools::kSampleCommonTimeTable};
  std::vector<std::string> scripts = {hgtools::kSampleCommonScript};
  CCscvTable list;
  ASSERT_TRUE(LoadMapSettings(list));
  for (int id : {0, 1}) {
    StageCscv().Assign(*SampleTreeInMemory().Find(StageDictionaryPath(id)));
    const tagCscvMapSetting* record = MapSettingAt(&list, static_cast<uint32_t>(id));
    for (const tagCscvRTTLabel& row : Rows<tagCscvRTTLabel>(record->timeTable)) {
      const char* texts[4] = {row.text[0], row.text[1], row.text[2], row.text[3]};
      check(row.commandType, row.parameter, texts, tagCscvRTTLabel::kTextSize);
    }
    for (const UNREALTIME_TBL& row : Rows<UNREALTIME_TBL>(record->eventScript)) {
      const char* texts[4] = {row.text[0], row.text[1], row.text[2], row.text[3]};
      check(row.kind, row.sub, texts, UNREALTIME_TBL::kTextSize);
    }
  }
  // The common tables are the same for both stages and are checked once, outside the loop.
  for (const tagCscvRTTLabel& row : Rows<tagCscvRTTLabel>(hgtools::kSampleCommonTimeTable)) {
    const char* texts[4] = {row.text[0], row.text[1], row.text[2], row.text[3]};
    check(row.commandType, row.parameter, texts, tagCscvRTTLabel::kTextSize);
  }
  for (const UNREALTIME_TBL& row : Rows<UNREALTIME_TBL>(hgtools::kSampleCommonScript)) {
    const char* texts[4] = {row.text[0], row.text[1], row.text[2], row.text[3]};
    check(row.kind, row.sub, texts, UNREALTIME_TBL::kTextSize);
  }
}

// The last row due when the countdown reaches zero must be a plain message at time 0 whose first
// text the string list has.
TEST_F(SampleDoriStagesTest, EachStageTimeTableLogsAMessageWhenTheTimeIsOut) {
  CCscvTable list;
  ASSERT_TRUE(LoadMapSettings(list));
  for (int id : {0, 1}) {
    StageCscv().Assign(*SampleTreeInMemory().Find(StageDictionaryPath(id)));
    CRealTimeTable table;
    // A table without rows stops the test here, before anything is fetched from it.
    ASSERT_GT(table.Load(MapSettingAt(&list, static_cast<uint32_t>(id))->timeTable), 0);
    // Counting down, everything is due at 0 ms; the 0-ms row comes last.
    const tagCscvRTTLabel* last = nullptr;
    while (const tagCscvRTTLabel* row = table.GetNext(0, false)) last = row;
    // The loop above ran until no due row was left, so this is the final one. It points into the
    // table and is only valid while that lives.
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->time, 0);
    EXPECT_EQ(last->commandType, 0);
    EXPECT_EQ(last->parameter, 0);
    EXPECT_TRUE(HasText(last->text[0])) << last->text[0];
  }
}

TEST_F(SampleDoriStagesTest, TheCommonScriptHoldsTheLabelsTheGameStarts) {
  CUnrealTimeTable script;
  script.Load(hgtools::kSampleCommonScript);
  const std::set<std::string> labels = Labels(script);
  // The script may hold further labels; only these are required.
  for (const char* label : {"DeadDori", "DeadNow", "EQP_ROLLBACK", "MIGURUMI_HAG", "SEA_MIGURUMI_HAG", "DoriTrump"}) {
    EXPECT_TRUE(labels.contains(label)) << label;
  }
  CCscvTable friends;
  EXPECT_TRUE(friends.LoadChecked(tagFriendTbl::kFileName, tagFriendTbl::kRecordSize, tagFriendTbl::kStructTag));
  EXPECT_EQ(log_.Count(), 0u);
}

// Texts the game formats with its values hold exactly the conversions it
// passes; the others hold none, since a stray one would be formatted.
TEST_F(SampleDoriStagesTest, TheHeroTextsCarryTheConversionsTheirCallersPass) {
  // The second member lists the conversion letters in order: "dd" stands for two numbers, and an
  // empty text for no conversion at all.
  struct Case {
    const char* name;
    const char* conversions;
  };
  const Case cases[] = {
      {"UseItem", "s"},   {"KillEnemy", "s"},   {"GetItem", "s"},     {"BuyItem", "s"},       {"GetReward", "dd"},
      {"TownIn", ""},     {"GetOn", ""},        {"CureItem", ""},     {"InvalidItem", ""},    {"NoItem", ""},
      {"ItemEmpty", ""},  {"LoseBattle", ""},   {"EscapeBattle", ""}, {"DungeonBattle", ""},  {"MoneyEmpty", ""},
      {"HpIsMax", ""},    {"CureHP", ""},       {"TimeIsMax", ""},    {"TimeLeap", ""},       {"FeelEasy", ""},
      {"FiledBattle", ""}, {"WinBattle", ""},   {"SatanCastleBattle", ""}, {"StageTimeUp", ""},
  };
  for (const Case& c : cases) {
    const char* text = StringList::FindText(strings_, c.name);
    // Asserted because the scan below starts at this pointer.
    ASSERT_NE(text, nullptr) << c.name;
    std::string conversions;
    // Collects the character after each percent sign and steps over both: "%d and %d" gives "dd".
    // A doubled percent sign counts as a conversion, and "%3d" gives "3", so only plain
    // conversions can match. A lone percent sign at the end stops the scan.
    for (const char* p = text; (p = std::strchr(p, '%')) != nullptr && p[1] != '\0'; p += 2) conversions += p[1];
    EXPECT_EQ(conversions, c.conversions) << c.name << ": " << text;
  }
}

}  // namespace
