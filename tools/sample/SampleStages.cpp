// Sample stage list "mapsetting.dat": the hero stages 0-60, the two courses and the ten versus maps, with names and start texts; the playable stages name their tables.
#include <cstdio>
#include <iterator>
#include <string>

#include "tools/sample/SampleTree.h"
#include "tools/writers/MapSettingWriter.h"

namespace hgtools {
namespace {

constexpr int32_t kStages = 61;
constexpr const char* kRegions[] = {"Meadow", "Forest", "Desert", "Marsh", "Canyon", "Tundra", "Harbor", "Ruins"};
constexpr const char* kMaps[] = {"Crossroads", "Twin Bridges", "Old Fort",   "Sand Pit",  "Lake Shore",
                                 "Pine Maze",  "Windmill",     "Cliff Path", "Iron Mine", "Sky Tower"};

// Every stage starts the hero with the plain parts of the sample item table.
void SetStartText(tagCscvMapSetting& record, int x, int y) {
  const std::string posX = "posX=" + std::to_string(x);
  const std::string posY = "posY=" + std::to_string(y);
  MapSettingWriter::SetStartText(record, {posX, posY, "time=30", "head=Bandana", "body=Clothes", "foot=Sandals",
                                          "handR=WoodenStick", "handL=PotLid"});
}

std::vector<uint8_t> StageList() {
  MapSettingWriter stages;
  for (int32_t id = 0; id < kStages; ++id) {
    char name[64];
    std::snprintf(name, sizeof name, "%s %02d", kRegions[id % std::size(kRegions)], id + 1);
    tagCscvMapSetting& record = stages.Add(id, name, id);
    record.nextStageA = id + 1 < kStages ? id + 1 : tagCscvMapSetting::kNoStage;
    SetSampleMapPlace(record);
    NameSampleStageTables(record);
    int x = 4 + id % 5;
    int y = 4;
    SampleStageStart(id, &x, &y);
    SetStartText(record, x, y);
  }
  SetStartText(stages.Add(100, "Long Journey", kStages), 4, 4);
  SetStartText(stages.Add(101, "Short Journey", kStages + 1), 4, 4);
  for (int32_t map = 0; map < static_cast<int32_t>(std::size(kMaps)); ++map) {
    tagCscvMapSetting& record = stages.Add(150 + map, kMaps[map], map);
    MapSettingWriter::SetStartText(
        record, {"posX=2", "posY=2", "pos2X=12", "pos2Y=2", "pos3X=2", "pos3Y=10", "pos4X=12", "pos4Y=10", "time=180"});
  }
  return stages.Bytes();
}

}  // namespace

void BuildSampleStages(SampleTree& tree) { tree.AddGlobalTable(tagCscvMapSetting::kFileName, StageList()); }

}  // namespace hgtools
