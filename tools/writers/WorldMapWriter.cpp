// The world-map grid of every stage and the save that opens it.
#include "tools/writers/WorldMapWriter.h"

#include <cstdio>
#include <string>

#include "runtime/save/SaveData.h"
#include "tools/writers/MapSettingWriter.h"

namespace hgtools {
namespace {

// Builds two matching fixtures for the hero stages: a stage list laid out ten to a row with route
// tokens between neighbours, and save records that open the stages and mark some of them cleared.
// Both loop over the same stage count, so a listed stage id is also the index of its save record.
constexpr int32_t kColumns = 10;

bool OnGrid(int32_t stage) { return stage >= 0 && stage < SaveData::kHeroStages; }

}  // namespace

std::vector<uint8_t> WorldMapGridStages() {
  MapSettingWriter stages;
  for (int32_t id = 0; id < SaveData::kHeroStages; ++id) {
    char name[32];
    std::snprintf(name, sizeof name, "Stage %02d", id + 1);
    tagCscvMapSetting& record = stages.Add(id, name, id);
    // Stage 23 falls in column 3 of row 2, so its position becomes "180_200_0".
    const int32_t column = id % kColumns;
    // Half-scale units: columns 100 apart from 30, rows 80 apart from 40.
    std::snprintf(record.mapPosition, sizeof record.mapPosition, "%d_%d_0", 30 + column * 50, 40 + id / kColumns * 80);
    const int32_t up = id - kColumns;
    const int32_t down = id + kColumns;
    // The edge test keeps a row from joining the next one: without it stage 9 would route right to
    // stage 10.
    const int32_t right = column + 1 < kColumns ? id + 1 : -1;
    const int32_t left = column > 0 ? id - 1 : -1;
    std::string routes;
    const auto token = [&](char letter, int32_t to) {
      if (!OnGrid(to)) return;
      if (!routes.empty()) routes += '|';
      routes += letter;
      routes += '_';
      routes += std::to_string(to);
    };
    token('u', up);
    token('r', right);
    token('d', down);
    token('l', left);
    std::snprintf(record.routes, sizeof record.routes, "%s", routes.c_str());
    record.nextStageA = OnGrid(right) ? right : tagCscvMapSetting::kNoStage;
    record.nextStageB = OnGrid(down) ? down : tagCscvMapSetting::kNoStage;
  }
  return stages.Bytes();
}

void OpenWorldMap(SaveData& save, int clearedEvery, int32_t cursor) {
  save.worldMapCursor = cursor;
  for (int32_t stage = 0; stage < SaveData::kHeroStages; ++stage) {
    StageRecord& record = save.stages[stage];
    record.equipmentMarker = -1;
    record.routes = 3;
    // Zero or less clears nothing and also keeps the remainder from dividing by zero; with 3,
    // stages 0, 3, 6 and so on are cleared.
    if (clearedEvery <= 0 || stage % clearedEvery != 0) continue;
    record.normalClear = -1;
    record.bestGrade[0] = static_cast<int16_t>(stage % 5);
    record.conditionBits[0] = 3;
    record.itemCompletion = 3;
    record.specialCompletion = 1;
    if (stage < SaveData::kBestRecords) {
      save.bestRecords[0][stage].set = 1;
      save.bestRecords[0][stage].bestTime = 6543 + stage;
    }
  }
}

}  // namespace hgtools
