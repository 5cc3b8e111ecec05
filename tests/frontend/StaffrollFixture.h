// Fixture of the staff roll and credits tests: the sample roll designs, a staff table of a chosen length, the result list, a hero root on layer 1 and frames stepped with scripted keys.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/CStaffroll.h"
#include "modes/dori/root/CDoriZemra.h"
#include "runtime/tables/MapSetting.h"
#include "tests/runtime/ui/design/DesignFixture.h"
#include "tools/sample/SampleTree.h"
#include "tools/writers/MapSettingWriter.h"
#include "tools/writers/ResultListWriter.h"
#include "tools/writers/StaffrollWriter.h"
#include "world/chars/DoriPorts.h"

namespace stafftest {

constexpr int kDecideVk = 'C';

// Opens the protected hooks the tests drive directly.
class OpenRoll : public CStaffroll {
 public:
  using CStaffroll::CStaffroll;
  using CStaffroll::RequestNextScene;
};

class StaffrollFixture : public designtest::DesignTest {
 protected:
  // Stages 0 to 4 play in the order values 0, 1, 2, 2, 3; stage 58 is the
  // evil lord's, whose first rank limit is seven minutes.
  static constexpr int32_t kStageOrder[] = {0, 1, 2, 2, 3};
  static constexpr int32_t kEvilLordLimit = 420000;

  // The tables, loaded with a staff table of rows lines.
  void LoadTables(int rows) {
    AddRawTable("UI_Staffroll.dat", hgtools::SampleStaffrollDesigns());
    list_.Add("UI_Staffroll.dat");
    hgtools::StaffrollWriter staff;
    for (int i = 0; i < rows; ++i) staff.Add("line " + std::to_string(i));
    AddRawTable(tagStaffroll::kFileName, staff.Bytes());
    hgtools::ResultListWriter results;
    results.Add(0, {60000, 120000, 180000, 240000, 300000});
    results.Add(58, {kEvilLordLimit, -1, -1, -1, -1});
    AddRawTable(tagCscvResultList::kFileName, results.Bytes());
    hgtools::MapSettingWriter stages;
    for (int32_t id = 0; id < 5; ++id) stages.Add(id, "stage", kStageOrder[id]).nextStageA = id + 1;
    AddRawTable(tagCscvMapSetting::kFileName, stages.Bytes());
    Load();
    global_->eventFlags = new FlagSet();
  }

  // The hero root as layer 1's scene, with its stage list.
  CDoriZemra* AddRoot() {
    root_ = new CDoriZemra();
    global_->seqManager->layers[1]->scene = root_;
    global_->seqManager->layers[1]->currentSceneId = kDoriRootSceneId;
    LoadMapSettings(root_->StageTable());
    return root_;
  }

  // The root's current stage: the stage list's record of that id, or a
  // record of that id alone with no stage after it.
  void SelectStage(int32_t id) {
    tagCscvMapSetting record = BareMapSetting(id);
    for (uint32_t i = 0; i < MapSettingCount(&root_->StageTable()); ++i) {
      if (MapSettingAt(&root_->StageTable(), i)->id == id) record = *MapSettingAt(&root_->StageTable(), i);
    }
    root_->stageRecord = record;
  }

  // The scene as layer 2's (or the page's own) scene, started.
  template <class Scene = OpenRoll>
  Scene* Start(uint8_t embedded = 0, int layer = 2) {
    auto* scene = new Scene(embedded);
    global_->seqManager->layers[layer]->scene = scene;
    global_->seqManager->layers[layer]->currentSceneId = layer == 2 ? CStaffroll::kSceneId : 93;
    scene_ = scene;
    scene->Init(0, "");
    return scene;
  }

  // Frames: the keys, the scene's update, then the frame's close on the fade layer.
  void Frames(int count, bool decideDown = false) {
    for (int i = 0; i < count; ++i) {
      Key(kDecideVk, decideDown);
      ReadInput();
      ++scene_->frameCount;
      scene_->Update();
      fade_->Draw();
    }
  }
  // Decide pressed in a frame of its own, then let go.
  void PressDecide() {
    Frames(1, true);
    Frames(1);
  }
  CSeqManager& Layer(int layer) { return global_->seqManager->Layer(layer); }

  CDoriZemra* root_ = nullptr;
  CSeqSkeleton* scene_ = nullptr;
};

}  // namespace stafftest
