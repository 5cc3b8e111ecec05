// Sample stage list "mapsetting.dat": the hero stages 0-60, the two courses and the ten versus maps, with names, start texts and the tables each stage plays on.
#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

#include "tools/sample/SampleTree.h"
#include "runtime/save/SaveData.h"
#include "tools/writers/MapSettingWriter.h"
#include "tools/writers/TextField.h"

namespace hgtools {
namespace {

constexpr int32_t kFirstVersusMap = 150;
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

// The stage's tables and its start tile.
void PlaceStage(tagCscvMapSetting& record) {
  NameSampleStageTables(record);
  int x = 0;
  int y = 0;
  SampleStageStart(record.id, &x, &y);
  SetStartText(record, x, y);
}

std::vector<uint8_t> StageList() {
  MapSettingWriter stages;
  for (int32_t id = 0; id < SaveData::kHeroStages; ++id) {
    char name[64];
    std::snprintf(name, sizeof name, "%s %02d", kRegions[id % std::size(kRegions)], id + 1);
    tagCscvMapSetting& record = stages.Add(id, name, id);
    // The quest runs through the first stages; every other stage stands alone.
    record.nextStageA = SampleNextStage(id);
    SetSampleMapPlace(record);
    PlaceStage(record);
  }
  PlaceStage(stages.Add(100, "Long Journey", SaveData::kHeroStages));
  PlaceStage(stages.Add(101, "Short Journey", SaveData::kHeroStages + 1));
  for (int32_t map = 0; map < static_cast<int32_t>(std::size(kMaps)); ++map) {
    tagCscvMapSetting& record = stages.Add(kFirstVersusMap + map, kMaps[map], map);
    NameSampleStageTables(record);
    if (record.id == kSampleVersusRaceStage) {
      std::string text;
      for (const std::string& line : SampleVersusRaceStartText()) text += line + "\n";
      SetText(record.startText, text);
      continue;
    }
    MapSettingWriter::SetStartText(
        record, {"posX=2", "posY=2", "pos2X=12", "pos2Y=2", "pos3X=2", "pos3Y=10", "pos4X=12", "pos4Y=10", "time=180"});
  }
  return stages.Bytes();
}

}  // namespace

std::vector<int32_t> SampleStageIds() {
  std::vector<int32_t> ids;
  for (int32_t id = 0; id < SaveData::kHeroStages; ++id) ids.push_back(id);
  ids.push_back(100);
  ids.push_back(101);
  for (int32_t map = 0; map < static_cast<int32_t>(std::size(kMaps)); ++map) ids.push_back(kFirstVersusMap + map);
  return ids;
}

void BuildSampleStages(SampleTree& tree) { tree.AddGlobalTable(tagCscvMapSetting::kFileName, StageList()); }

}  // namespace hgtools
