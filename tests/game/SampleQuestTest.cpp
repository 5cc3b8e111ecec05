// The sample hero quest walked the way the game walks it: every stage the stage list, the world map or the caravan leads to has its files and a clear the hero can reach, and the quest runs from stage 0 to the total result.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "modes/dori/DoriResultList.h"
#include "modes/dori/map/WorldMapRoutes.h"
#include "modes/dori/root/DoriRootRecords.h"
#include "modes/dori/root/EventListRecord.h"
#include "runtime/data/CCscvTable.h"
#include "runtime/data/CscvDictionary.h"
#include "runtime/events/CRealTimeTable.h"
#include "runtime/events/CUnrealTimeTable.h"
#include "runtime/sound/SoundRows.h"
#include "runtime/tables/MapSetting.h"
#include "runtime/tables/SettingList.h"
#include "runtime/tables/StringList.h"
#include "tests/support/SampleData.h"
#include "tests/support/TableRows.h"
#include "tools/sample/SampleTree.h"

namespace {

using hgtools::SampleTree;

using hgtest::SampleTreeInMemory;

// Event commands and field-event kinds the walk follows.
constexpr int32_t kCmdMessage = 0;
constexpr int32_t kMessageLog = 0;
constexpr int32_t kMessageTalk = 5;
constexpr int32_t kCmdPicture = 7;
constexpr int32_t kCmdStartLabel = 13;
constexpr int32_t kCmdQuestEnd = 25;
constexpr int32_t kQuestClear = 0;
constexpr int32_t kFieldMessage = 0;
constexpr int32_t kFieldTown = 1;
constexpr int32_t kFieldTimeLoss = 5;
constexpr int32_t kFieldTimeGain = 6;
constexpr int32_t kEntryTalk = 2;
constexpr int32_t kEntryGoddess = 4;
constexpr int32_t kEntryLeave = 5;
constexpr int32_t kEndOfCourse = 100;
constexpr int32_t kTotalResultRow = 999;
constexpr int kQuestLength = 6;
constexpr int32_t kFirstGuestStage = 58;
// A versus race: the goal row of player n needs the mark of player n's
// machine and sets the race's end, whose reservation starts the result.
constexpr int32_t kFirstPlayerMarkFlag = 193;
constexpr int32_t kRaceEndedFlag = 99;
constexpr int32_t kCmdQuestControl = 22;
constexpr int32_t kOnlineClear = 4;

std::vector<std::string> Split(const char* text) {
  std::vector<std::string> parts;
  std::string part;
  for (const char* c = text; *c != '\0'; ++c) {
    if (*c == '|') {
      if (!part.empty()) parts.push_back(part);
      part.clear();
    } else {
      part += *c;
    }
  }
  if (!part.empty()) parts.push_back(part);
  return parts;
}

// The value of "key=" in a stage's start text, or fallback.
int StartValue(const char* text, const char* key, int fallback) {
  const char* found = std::strstr(text, key);
  return found != nullptr ? std::atoi(found + std::strlen(key)) : fallback;
}

template <typename Row>
std::vector<Row> Rows(const char* name) {
  return hgtest::TableRows<Row>(name);
}

// A field map file: six layers of width x height bytes.
struct FieldMap {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> bytes;
  uint8_t At(int layer, int x, int y) const {
    return bytes[4 + static_cast<size_t>(layer * height + y) * width + x];
  }
  bool Passable(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return false;
    const uint8_t collision = At(2, x, y);
    constexpr uint32_t kPassableMask = 0x51FC;
    return collision == 0 || (collision < 16 && ((kPassableMask >> collision) & 1) != 0);
  }
};

bool ReadMap(const std::string& name, FieldMap& map) {
  const std::vector<uint8_t>* bytes = SampleTreeInMemory().Find("res/mapdata/yushaMap/" + name);
  if (bytes == nullptr || bytes->size() < 4) return false;
  map.width = (*bytes)[0] | (*bytes)[1] << 8;
  map.height = (*bytes)[2] | (*bytes)[3] << 8;
  map.bytes = *bytes;
  return bytes->size() == 4 + static_cast<size_t>(map.width) * map.height * 6;
}

// The layer-0 tiles the hero can walk onto from the start tile.
std::set<uint8_t> ReachableTiles(const FieldMap& map, int x, int y) {
  std::set<uint8_t> tiles;
  if (!map.Passable(x, y)) return tiles;
  std::vector<bool> seen(static_cast<size_t>(map.width) * map.height, false);
  std::deque<std::pair<int, int>> open{{x, y}};
  seen[static_cast<size_t>(y) * map.width + x] = true;
  while (!open.empty()) {
    auto [cx, cy] = open.front();
    open.pop_front();
    tiles.insert(map.At(0, cx, cy));
    for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
      const int nx = cx + dx;
      const int ny = cy + dy;
      if (!map.Passable(nx, ny) || seen[static_cast<size_t>(ny) * map.width + nx]) continue;
      seen[static_cast<size_t>(ny) * map.width + nx] = true;
      open.emplace_back(nx, ny);
    }
  }
  return tiles;
}

// Whether a label of the script runs the command among its rows.
bool LabelRuns(const std::vector<UNREALTIME_TBL>& script, const std::string& label, int32_t kind, int32_t sub) {
  for (size_t i = 0; i < script.size(); ++i) {
    if (!script[i].IsLabel() || label != std::string(script[i].name, strnlen(script[i].name, sizeof script[i].name))) {
      continue;
    }
    const uint8_t owner = script[i].labelId;
    for (size_t j = i; j < script.size() && script[j].ownerLabel == owner; ++j) {
      if (script[j].kind == kind && script[j].sub == sub) return true;
    }
  }
  return false;
}

// Whether a label of the script runs the quest clear among its rows.
bool LabelClears(const std::vector<UNREALTIME_TBL>& script, const std::string& label) {
  return LabelRuns(script, label, kCmdQuestEnd, kQuestClear);
}

// The string list's names, over every sub-table.
std::set<std::string> StringNames() {
  std::set<std::string> names;
  SettingList* list = nullptr;
  LoadSettingList("List_StringList.dat", list, StringList::kRecordSize);
  for (int n = 0; list != nullptr && n < list->count; ++n) {
    for (int i = 0; i < StringList::RowCount(list, n); ++i) names.insert(StringList::RowAt(list, n, i)->name);
  }
  FreeSettingList(list);
  return names;
}

class SampleQuestTest : public ::testing::Test {
 protected:
  void SetUp() override { GlobalCscv().Assign(*SampleTreeInMemory().Find("res/cscv/cscv_eng.dct")); }
  void TearDown() override {
    FreeStageCscv();
    FreeCscvDictionary();
  }

  static std::vector<tagCscvMapSetting> Stages() {
    CCscvTable table;
    std::vector<tagCscvMapSetting> stages;
    if (!LoadMapSettings(table)) return stages;
    for (uint32_t i = 0; i < table.GetNum(); ++i) {
      tagCscvMapSetting row;
      std::memcpy(&row, table.GetData(i), sizeof row);
      stages.push_back(row);
    }
    return stages;
  }

  // Everything a stage opens when it starts, in every language, and a clear
  // its hero can reach on the field or that its time table starts.
  static void CheckStage(const tagCscvMapSetting& stage, const std::set<std::string>& strings) {
    SCOPED_TRACE("stage " + std::to_string(stage.id));
    for (const char* language : SampleTree::kLanguages) {
      char path[64];
      std::snprintf(path, sizeof path, "res/cscv/cscv_%s_s%03d.dct", language, static_cast<int>(stage.id));
      EXPECT_NE(SampleTreeInMemory().Find(path), nullptr) << path;
    }
    // In the classic look the guest heroes' stages come from their modes' folders.
    constexpr const char* kGuestFolders[] = {"cscv_satan", "cscv_princess", "cscv_knight"};
    if (stage.id >= kFirstGuestStage && stage.id < kFirstGuestStage + 3) {
      char path[96];
      std::snprintf(path, sizeof path, "res/%s/cscv_eng_s%03d.dct", kGuestFolders[stage.id - kFirstGuestStage],
                    static_cast<int>(stage.id));
      EXPECT_NE(SampleTreeInMemory().Find(path), nullptr) << path;
    }
    char path[64];
    std::snprintf(path, sizeof path, "res/cscv/cscv_eng_s%03d.dct", static_cast<int>(stage.id));
    const std::vector<uint8_t>* dictionary = SampleTreeInMemory().Find(path);
    ASSERT_NE(dictionary, nullptr) << path;
    StageCscv().Assign(*dictionary);

    const auto timeTable = Rows<tagCscvRTTLabel>(stage.timeTable);
    const auto script = Rows<UNREALTIME_TBL>(stage.eventScript);
    const auto fieldEvents = Rows<tagCscvFieldEvent>(stage.fieldEvents);
    const auto eventList = Rows<tagCscvEventList>(stage.eventList);
    EXPECT_FALSE(timeTable.empty()) << stage.timeTable;
    EXPECT_FALSE(script.empty()) << stage.eventScript;
    EXPECT_FALSE(fieldEvents.empty()) << stage.fieldEvents;
    EXPECT_FALSE(Rows<tagCscvEventList>(stage.eventList).empty()) << stage.eventList;
    EXPECT_FALSE((Rows<std::array<uint8_t, DoriStageTableSize::kEncounters>>(stage.encounters).empty()))
        << stage.encounters;
    EXPECT_FALSE((Rows<std::array<uint8_t, DoriStageTableSize::kMonsterTeams>>(stage.monsterTeams).empty()))
        << stage.monsterTeams;

    std::vector<std::string> towns = Split(stage.towns);
    EXPECT_FALSE(towns.empty());
    for (const std::string& town : towns) CheckTown(town, strings, false);
    CheckTown(stage.caravanTown, strings, true);

    // The names the stage's talks and messages show are string-list rows.
    auto named = [&](const char* name, const char* where) {
      if (name[0] != '\0') {
        EXPECT_TRUE(strings.contains(name)) << where << " names \"" << name << "\"";
      }
    };
    for (const auto& row : timeTable) {
      if (row.commandType == kCmdMessage) named(row.text[0], stage.timeTable);
    }
    for (const auto& row : script) {
      if (row.kind == kCmdMessage && row.sub == kMessageLog) named(row.text[0], stage.eventScript);
      if (row.kind == kCmdMessage && row.sub == kMessageTalk) {
        for (int t = 1; t < UNREALTIME_TBL::kTexts; ++t) named(row.text[t], stage.eventScript);
      }
    }
    // The pictures its script shows come from the event folder; its music is a row of the music list.
    for (const auto& row : script) {
      if (row.kind == kCmdPicture && row.text[0][0] != '\0') {
        const std::string picture = std::string("res/texture/yushaTex/Event/") + row.text[0];
        EXPECT_NE(SampleTreeInMemory().Find(picture), nullptr) << picture;
      }
    }
    bool music = false;
    for (const auto& row : Rows<tagCscvBGMList>("BGM_List.dat")) {
      music |= std::string_view(row.name, strnlen(row.name, sizeof row.name)) == stage.music;
    }
    EXPECT_TRUE(music) << "music " << stage.music;
    for (const auto& row : fieldEvents) {
      if (row.kind == kFieldMessage) named(row.text1, stage.fieldEvents);
      if (row.kind == kFieldTimeLoss || row.kind == kFieldTimeGain) named(row.text2, stage.fieldEvents);
    }

    const std::vector<std::string> maps = Split(stage.mapLayers);
    ASSERT_FALSE(maps.empty());
    FieldMap map;
    for (const std::string& name : maps) EXPECT_TRUE(ReadMap(name, map)) << name;
    ASSERT_TRUE(ReadMap(maps[0], map)) << maps[0];
    const int startX = StartValue(stage.startText, "posX=", -1);
    const int startY = StartValue(stage.startText, "posY=", -1);
    ASSERT_TRUE(map.Passable(startX, startY)) << "start tile " << startX << "," << startY;
    const std::set<uint8_t> reached = ReachableTiles(map, startX, startY);

    bool clears = false;
    for (const auto& row : timeTable) {
      if (row.commandType == kCmdStartLabel && LabelClears(script, row.text[0])) clears = true;
    }
    for (const auto& event : fieldEvents) {
      if (event.requiredFlag != -1 || !reached.contains(static_cast<uint8_t>(event.tile))) continue;
      if (event.kind == kFieldTown) {
        EXPECT_NE(std::find(towns.begin(), towns.end(), event.text1), towns.end()) << "town " << event.text1;
      }
      for (const auto& action : eventList) {
        if (action.id == event.action && action.type == tagCscvEventList::kLabel && LabelClears(script, action.text1)) {
          clears = true;
        }
      }
    }
    for (const auto& event : fieldEvents) {
      const bool playerGoal =
          event.requiredFlag >= kFirstPlayerMarkFlag && event.requiredFlag < kFirstPlayerMarkFlag + 4;
      if (!playerGoal || event.setFlag != kRaceEndedFlag || !reached.contains(static_cast<uint8_t>(event.tile))) {
        continue;
      }
      for (const auto& action : eventList) {
        if (action.id == tagCscvEventList::kAtLoad && action.type == tagCscvEventList::kReserve &&
            static_cast<int32_t>(action.value[1]) == kRaceEndedFlag &&
            LabelRuns(script, action.text1, kCmdQuestControl, kOnlineClear)) {
          clears = true;
        }
      }
    }
    EXPECT_TRUE(clears) << "no clear the hero can reach";
  }

  // A town table: loaded at its size, its objects standing in zones a hero
  // walking 72 pixels a step cannot pass, their talks naming string-list rows.
  static void CheckTown(const std::string& name, const std::set<std::string>& strings, bool caravan) {
    const auto rows = Rows<tagCscvTownTable>(name.c_str());
    ASSERT_FALSE(rows.empty()) << name;
    bool leaves = false;
    for (const auto& row : rows) {
      if (row.kind == 1 || row.kind == 3) {
        EXPECT_GE(row.width, 72) << name << " object at " << row.x;
      }
      for (const auto& entry : row.entries) {
        if (entry.kind == kEntryTalk || entry.kind == kEntryGoddess) {
          EXPECT_TRUE(strings.contains(entry.argument)) << name << " names \"" << entry.argument << "\"";
        }
        if (entry.kind == kEntryLeave) leaves = !caravan || std::string_view(entry.argument) == "NEXT_STAGE";
      }
    }
    EXPECT_TRUE(leaves) << name << " has no way out";
  }
};

TEST_F(SampleQuestTest, EveryStageOfTheStageListHasItsFilesAndAClearItsHeroCanReach) {
  const auto stages = Stages();
  ASSERT_FALSE(stages.empty());
  const std::set<std::string> strings = StringNames();
  for (const tagCscvMapSetting& stage : stages) CheckStage(stage, strings);
}

// The world map reads row i as stage i; every route leads to a stage on the
// map, and each stage's next stage is a hop away.
TEST_F(SampleQuestTest, TheWorldMapsRoutesJoinEachStageToTheNext) {
  const auto stages = Stages();
  ASSERT_GE(stages.size(), static_cast<size_t>(worldmap::kStageCount));
  for (int32_t id = 0; id < worldmap::kStageCount; ++id) {
    const tagCscvMapSetting& stage = stages[static_cast<size_t>(id)];
    ASSERT_EQ(stage.id, id);
    std::set<int32_t> targets;
    for (char letter : worldmap::kLetters) {
      const int32_t target = worldmap::RouteTarget(stage.routes, letter);
      if (target < 0) continue;
      EXPECT_TRUE(worldmap::IsStage(target)) << "stage " << id << " route " << letter;
      targets.insert(target);
    }
    if (worldmap::IsStage(stage.nextStageA)) {
      EXPECT_TRUE(targets.contains(stage.nextStageA)) << "stage " << id << " has no route to " << stage.nextStageA;
    }
  }
}

// From stage 0 the next stages lead through at least six stages to the
// total result, each with a caravan that goes on; the total result has its row.
TEST_F(SampleQuestTest, TheQuestRunsFromTheFirstStageToTheTotalResult) {
  const auto stages = Stages();
  std::map<int32_t, const tagCscvMapSetting*> byId;
  for (const auto& stage : stages) byId[stage.id] = &stage;
  std::vector<int32_t> run;
  int32_t id = 0;
  while (id != kEndOfCourse && byId.contains(id) && run.size() <= stages.size()) {
    run.push_back(id);
    id = byId[id]->nextStageA;
  }
  EXPECT_EQ(id, kEndOfCourse) << "the quest stops after stage " << run.back();
  EXPECT_GE(run.size(), static_cast<size_t>(kQuestLength));
  EXPECT_TRUE(byId.contains(kEndOfCourse)) << "the course the total result follows";

  bool totalRow = false;
  for (const auto& row : Rows<tagCscvResultList>(tagCscvResultList::kFileName)) totalRow |= row.stageId == kTotalResultRow;
  EXPECT_TRUE(totalRow);
}

}  // namespace
