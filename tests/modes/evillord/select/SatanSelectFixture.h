// The running game on the sample data with an evil-lord root seated on layer 1 over stage rows the test writes, for the stage select's and the results' tests.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "modes/evillord/root/CSatanZemra.h"
#include "runtime/scene/CPostSeq.h"
#include "runtime/Global.h"
#include "runtime/data/CCscvTable.h"
#include "runtime/save/SaveData.h"
#include "runtime/scene/CSeqManagerMeta.h"
#include "runtime/services/Achievements.h"
#include "tests/support/InGameFixture.h"
#include "tools/writers/ContainerWriter.h"
#include "tools/writers/RecordTableWriter.h"

namespace satanselecttest {

// A stage row: its number, map point, neighbour list, open list and rank thresholds.
inline SATAN_MAPSETTING StageRow(int32_t stage, int32_t x, int32_t y, const char* neighbours = "",
                                 const char* openList = "", int32_t honourBit = -1) {
  SATAN_MAPSETTING row{};
  row.stage = stage;
  std::snprintf(row.title, sizeof row.title, "Stage %d", stage);
  row.scenario = stage + 1;
  std::snprintf(row.description, sizeof row.description, "First line %d\nSecond line\nThird line", stage);
  row.pointX = x;
  row.pointY = y;
  std::snprintf(row.neighbours, sizeof row.neighbours, "%s", neighbours);
  std::snprintf(row.openList, sizeof row.openList, "%s", openList);
  row.honourBit = honourBit;
  const int32_t thresholds[4] = {10, 20, 30, 40};
  std::memcpy(row.rankSeconds, thresholds, sizeof thresholds);
  return row;
}

inline std::vector<int>& UnlockedAchievements() {
  static std::vector<int> ids;
  return ids;
}
inline int RecordAchievement(int id) {
  UnlockedAchievements().push_back(id);
  return 0;
}

class SatanSelectFixture : public hgtest::InGameFixture {
 protected:
  static constexpr int kCancelVk = 'X';
  static constexpr int kUpVk = 38;
  static constexpr int kDownVk = 40;
  static constexpr int kLeftVk = 37;
  static constexpr int kRightVk = 39;

  void SetUp() override {
    UnlockedAchievements().clear();
    InGameFixture::SetUp();
    SetAchievementUnlocker(&RecordAchievement);
    for (int layer = 1; layer <= 4; ++layer) Layer(layer).SetNextSeq(0, 1, "");
    game_->Frames(2);
  }
  void TearDown() override {
    SetAchievementUnlocker(nullptr);
    for (int vk : {kCancelVk, kUpVk, kDownVk, kLeftVk, kRightVk}) game_->Input().SetKey(vk, false);
    InGameFixture::TearDown();
  }

  SaveData& Save() { return game_->State()->Progress(); }

  // A root on layer 1 (the layers delete it) holding the rows as its stage
  // table, on the row `current` (none for -1).
  CSatanZemra& SeatRoot(const std::vector<SATAN_MAPSETTING>& rows, int current = -1) {
    CSeqManager& layer = Layer(1);
    delete layer.scene;
    auto* root = new CSatanZemra();
    // Past its start-up: the root would otherwise load the mode and ask for its first scene.
    root->startStep = CSatanZemra::kIdle;
    layer.scene = root;
    layer.currentSceneId = CSatanZemra::kSceneId;
    root->tables = std::make_unique<CCscvTable[]>(CSatanZemra::kTableCount);
    if (!rows.empty()) {
      hgtools::RecordTableWriter<SATAN_MAPSETTING> writer;
      for (const SATAN_MAPSETTING& row : rows) writer.AddRow(row);
      CCscvTable& table = root->tables[CSatanZemra::kStageTable];
      table.Storage().Assign(hgtools::ContainerWriter().Add("SatanMapsetting", "", writer.Bytes()).Bytes());
      EXPECT_TRUE(table.LoadChecked("SatanMapsetting.dat", SATAN_MAPSETTING::kRecordSize, SATAN_MAPSETTING::kStructTag));
    }
    if (current >= 0) root->currentStage = reinterpret_cast<const SATAN_MAPSETTING*>(
        root->tables[CSatanZemra::kStageTable].GetData(static_cast<uint32_t>(current)));
    root_ = root;
    return *root;
  }
  // Requests the scene on layer 2 and runs until it is there.
  template <class Scene>
  Scene* Enter(int sceneId) {
    Layer(2).SetNextSeq(0, sceneId, "");
    Scene* scene = nullptr;
    RunUntil([&] { return (scene = SceneOn<Scene>(2)) != nullptr; });
    // The scenes take keys once the root's fade from black is over.
    RunUntil([&] { return !CPostSeq::FadeRunning(); });
    game_->Frames(3);
    return scene;
  }
  // A key held for one frame and let go on the next.
  void Press(int vk) {
    game_->Input().SetKey(vk, true);
    game_->Frame();
    game_->Input().SetKey(vk, false);
    game_->Frame();
  }
  // Frames until layer holds a request for sceneId (or is running it).
  bool RunUntilRequested(int layer, int sceneId, int limit = kFrameLimit) {
    return RunUntil([&] { return Layer(layer).requestedSceneId == sceneId || Layer(layer).currentSceneId == sceneId; },
                    limit);
  }

  CSatanZemra* root_ = nullptr;
};

}  // namespace satanselecttest
