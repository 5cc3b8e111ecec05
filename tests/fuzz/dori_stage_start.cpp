// Fuzzes the hero quest's stage start: a stage list read from the input, each of its records started as a stage (by record and by id) and the quest reset on it.
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "compat/win32/Path.h"
#include "foundation/Core.h"
#include "modes/dori/root/CDoriZemra.h"
#include "runtime/Global.h"
#include "world/chars/CCharDori.h"
#include "runtime/progress/FlagSet.h"
#include "runtime/save/SaveData.h"
#include "runtime/tables/MapSetting.h"
#include "tests/fuzz/FuzzSeeds.h"
#include "tools/writers/ContainerWriter.h"
#include "tools/writers/EncounterTableWriter.h"
#include "tools/writers/EventListWriter.h"
#include "tools/writers/EventTableWriter.h"
#include "tools/writers/FieldEventWriter.h"
#include "tools/writers/FriendListWriter.h"
#include "tools/writers/ItemTableWriter.h"
#include "tools/writers/MapSettingWriter.h"
#include "tools/writers/ObjectTableWriter.h"
#include "tools/writers/TableWriter.h"
#include "tools/writers/TextField.h"
#include "tools/writers/TileMapWriter.h"
#include "tools/writers/TownTableWriter.h"

namespace {

// Stages whose dictionaries the scratch game folder holds: the plain ones,
// the three special stages, a course and a versus map.
constexpr int kStagesWithTables[] = {0, 1, 58, 59, 60, 100, 150};
// At most this many records of one input are started, so an input stays quick.
constexpr uint32_t kMaxStarts = 6;

// The mode's shared tables: the plain parts, a cure item and a ride, a
// monster, a companion, and common event tables.
hgtools::ContainerWriter SharedTables() {
  hgtools::ItemTableWriter items(256);
  items.Set(1, "Herb", 1).look = 30;
  items.Equipment(95, "Stick", 5, 0, 0, {0, 2, 0, 1, 0, 0, 0});
  items.Equipment(127, "Cap", 2, 0, 0, {0, 0, 1, 0, 0, 0, 0});
  items.Equipment(159, "Shirt", 3, 0, 0, {0, 0, 1, 1, 0, 0, 0});
  items.Equipment(191, "Shoes", 4, 0, 0, {0, 0, 0, 0, 1, 0, 0});
  items.Equipment(223, "Lid", 6, 0, 0, {0, 0, 1, 1, 0, 0, 1});
  items.Equipment(32, "Sword", 5, 1, 50, {0, 6, 0, 3, 0, 2, 0});
  items.Equipment(224, "Horse", 7, 1, 200, {0, 0, 0, 0, 4, 0, 0}).value = 0x51FC;
  hgtools::ObjectTableWriter objects;
  objects.Add(hgtools::ObjectTableWriter::Row(1, "Slime"));
  hgtools::FriendListWriter friends;
  friends.Add(32);
  hgtools::UnrealTimeTableWriter script;
  script.Label("EQP_ROLLBACK", {.kind = 0, .texts = {"rolled back", "", "", ""}});
  script.Label("Gold100", {.kind = 33, .sub = 7, .texts = {"1", "", "", ""}});
  hgtools::ContainerWriter tables;
  tables.Add("Item", "", items.Bytes());
  tables.Add("DoriObjectTbl", "", objects.Bytes());
  tables.Add("ActionPattern", "", hgtools::TableWriter(80).Bytes());
  tables.Add("FriendList", "", friends.Bytes());
  tables.Add("Common_Dori_rtt", "", hgtools::RealTimeTableWriter().Row(1000, {.commandType = 2}).Bytes());
  tables.Add("Common_Dori_urtt", "", script.Bytes());
  return tables;
}

// A stage dictionary with a table of every kind under a short name.
std::vector<uint8_t> StageTables() {
  hgtools::FieldEventWriter events;
  events.Add(1, 1, 1, "town").setFlag = 150;
  events.Add(2, 4, 1).action = 1;
  hgtools::EventListWriter actions;
  actions.Add(-1, 14, {0, 150, 0, 0}, "SEEN");
  actions.Add(-1, 2, {120, -1, 0, 0});
  actions.Add(-1, 4, {250, 0, 0, 0});
  actions.Add(1, 9, {}, "CLEAR");
  hgtools::EncounterTableWriter encounters;
  encounters.Add({0});
  hgtools::MonsterTeamWriter teams;
  teams.Add({1});
  hgtools::TownTableWriter town;
  town.Setting("timestop=1\n");
  hgtools::TownTableWriter::SetEntry(town.Object(1, 0, 100), 1, 1, "Herb");
  hgtools::UnrealTimeTableWriter script;
  script.Label("CLEAR", {.kind = 25});
  script.Label("SEEN", {.kind = 0, .texts = {"seen", "", "", ""}});
  hgtools::ContainerWriter dictionary;
  dictionary.Add("rtt", "", hgtools::RealTimeTableWriter().Row(30000, {.commandType = 2}).Row(0).Bytes());
  dictionary.Add("urtt", "", script.Bytes());
  dictionary.Add("fev", "", events.Bytes());
  dictionary.Add("evl", "", actions.Bytes());
  dictionary.Add("enc", "", encounters.Bytes());
  dictionary.Add("mon", "", teams.Bytes());
  dictionary.Add("town", "", town.Bytes());
  return dictionary.Bytes();
}

std::vector<uint8_t> FieldMap() {
  hgtools::TileMapWriter map(16, 12);
  map.Set(0, 5, 4, 1).Set(0, 9, 9, 2).Fill(1, 255);
  return map.Bytes();
}

void WriteFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                              static_cast<std::streamsize>(bytes.size()));
}

// The game folder the stage dictionaries and maps are read from.
void MakeGameFolder() {
  const std::filesystem::path root =
      std::filesystem::temp_directory_path() / ("hourglass-fuzz-stage-" + std::to_string(::getpid()));
  const std::vector<uint8_t> tables = StageTables();
  for (int stage : kStagesWithTables) {
    char name[32];
    std::snprintf(name, sizeof name, "cscv_eng_s%03d.dct", stage);
    WriteFile(root / "res" / "cscv" / name, tables);
  }
  WriteFile(root / "res" / "mapdata" / "yushaMap" / "field.smp", FieldMap());
  compat::SetGameRoot(root);
}

tagCscvMapSetting& TabledStage(hgtools::MapSettingWriter& list, int32_t id, int32_t number) {
  tagCscvMapSetting& record = list.Add(id, "Stage", number);
  hgtools::SetText(record.mapLayers, "field.smp|field.smp|missing.smp|field.smp|field.smp");
  hgtools::SetText(record.towns, "town|town|nothing");
  hgtools::SetText(record.timeTable, "rtt");
  hgtools::SetText(record.eventScript, "urtt");
  hgtools::SetText(record.fieldEvents, "fev");
  hgtools::SetText(record.eventList, "evl");
  hgtools::SetText(record.encounters, "enc");
  hgtools::SetText(record.monsterTeams, "mon");
  hgtools::SetText(record.caravanTown, "town");
  hgtools::SetText(record.music, "BGM_FIELD");
  return record;
}

fuzzseeds::Seeds MakeSeeds() {
  using hgtools::MapSettingWriter;
  fuzzseeds::Seeds seeds;
  {
    MapSettingWriter list;
    MapSettingWriter::SetStartText(TabledStage(list, 0, 0),
                                   {"posX=5", "posY=4", "time=30", "head=Cap", "handR=Sword", "ride=Horse",
                                    "exp=40", "gold=250"});
    MapSettingWriter::SetStartText(TabledStage(list, 1, 1), {"posX=2", "posY=9", "time=45", "handR=Nothing"});
    seeds.emplace_back("two_stages", list.Bytes());
  }
  {
    // Special stages, one twice: the quest's hero waits aside throughout.
    MapSettingWriter list;
    for (int32_t id : {58, 59, 58, 60}) MapSettingWriter::SetStartText(TabledStage(list, id, id), {"posX=1"});
    seeds.emplace_back("special", list.Bytes());
  }
  {
    MapSettingWriter list;
    MapSettingWriter::SetStartText(TabledStage(list, 150, 0),
                                   {"posX=2", "posY=2", "pos2X=12", "pos3Y=10", "pos4X=-3", "time=180"});
    MapSettingWriter::SetStartText(TabledStage(list, 100, 61), {"time=-5", "gold=-99999", "exp=2147483647"});
    seeds.emplace_back("course_and_map", list.Bytes());
  }
  seeds.emplace_back("empty", MapSettingWriter().Bytes());
  return seeds;
}

const hgtools::ContainerWriter& Shared() {
  static const hgtools::ContainerWriter tables = SharedTables();
  return tables;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzseeds::Initialize(MakeSeeds);
  MakeGameFolder();
  Global* global = Global::GetInstance();
  global->eventFlags = new FlagSet();
  return 0;
}

// The input is a "tagCscvMapSetting" table payload: the stage list the root
// loads with the shared tables when it is made.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  hgtools::ContainerWriter dictionary = Shared();
  dictionary.Add("mapsetting", "", std::span(data, size));
  GlobalCscv().Assign(dictionary.Bytes());
  Global* global = Global::GetInstance();
  global->Progress().Zero();
  global->eventFlags->Clear();

  uint32_t sum = 0;
  {
    CDoriZemra root;
    CCharDori* const quester = root.State().ownHero;
    // The input's first bytes as a record of their own, texts unended, as a
    // record that did not come through the list's loader would be.
    if (size >= sizeof(tagCscvMapSetting)) {
      tagCscvMapSetting raw;
      std::memcpy(&raw, data, sizeof raw);
      root.StartStage(raw, 0, 0);
    }
    CCscvTable& list = root.StageTable();
    const uint32_t count = MapSettingCount(&list);
    for (uint32_t i = 0; i < count && i < kMaxStarts; ++i) {
      // A copy, as the caravan hands its own record: its texts need not end.
      const tagCscvMapSetting record = *MapSettingAt(&list, i);
      root.StartStage(record, static_cast<int>(i & 1), 0);
      root.StartStageById(record.id, 1, 1);
      sum += static_cast<uint32_t>(root.stageRecord.number);
    }
    root.StartStageById(-1, 0, 0);
    root.ResetQuest();
    if (root.State().ownHero == nullptr) __builtin_trap();
    // Special stages put the quest's own hero aside, never another one.
    if (root.KeptHero() != nullptr && root.KeptHero() != quester) __builtin_trap();
  }
  FreeStageCscv();
  return sum == 0xFFFFFFFFu ? -1 : 0;
}
