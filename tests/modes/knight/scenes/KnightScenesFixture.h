// The knight small scenes' test fixture: the evil-lord root fixture's input and layers, the knight tables and designs, and a knight root seated in layer 1.
#pragma once

#include <vector>

#include "modes/knight/root/CKnightZemra.h"
#include "runtime/Global.h"
#include "runtime/data/CCscvTable.h"
#include "runtime/draw/CDrawMgr.h"
#include "runtime/ui/design/UIByName.h"
#include "runtime/ui/design/UIDesignList.h"
#include "tests/modes/evillord/root/SatanRootFixture.h"
#include "tools/sample/SampleKnight.h"
#include "tools/sample/SampleTree.h"
#include "tools/writers/KnightMapSettingWriter.h"
#include "tools/writers/UIDesignWriter.h"

namespace knightscenestest {

class KnightScenesFixture : public satanroottest::SatanRootFixture {
 protected:
  static std::vector<uint8_t> Stages(int count) {
    hgtools::KnightMapSettingWriter stages;
    for (int i = 0; i < count; ++i) stages.Add(i, "stage", "field.kmp");
    return stages.Bytes();
  }
  // The sample knight balance, stages, string list and scene designs.
  void KnightTables() {
    GlobalTables({{"KnightBallance", hgtools::SampleKnightBalance(false)},
                  {"KnightMapsetting", Stages(2)},
                  {"LIST_UI_DESIGN", hgtools::UIDesignListWriter().Add(hgtools::kSampleKnightSceneDesignFile).Bytes()},
                  {"UI_KnightScenes", hgtools::SampleKnightSceneDesigns()}});
    if (global_->knightBalance == nullptr) global_->knightBalance = new CCscvTable();
    global_->knightBalance->Release();
    ASSERT_TRUE(global_->knightBalance->LoadChecked("KnightBallance.dat", 64, "KNIGHT_BALLANCE"));
    global_->LoadUIDesignList();
    ForceCloseAllUIWindows();
    UpdateUIManagers();
  }

  // The knight root made and started in layer 1 with its tables (the layers delete it).
  CKnightZemra* SeatKnightRoot(int layer2SceneId) {
    AddLayers();
    auto* root = new CKnightZemra();
    Layer(1).scene = root;
    Layer(1).currentSceneId = CKnightZemra::kSceneId;
    root->Init(0, "");
    root->Update();  // asks for the loading scene
    Layer(2).currentSceneId = layer2SceneId;
    root->Update();  // the tables, then the first sub-scene
    ClearRequests();
    return root;
  }

  // A scene owned by layer 2, started with this request.
  template <typename Scene>
  Scene* SeatScene(int requestInt, const char* requestText) {
    auto* scene = new Scene();
    Layer(2).scene = scene;
    Layer(2).currentSceneId = Scene::kSceneId;
    scene->Init(requestInt, requestText);
    StopFade();
    scene_ = scene;
    return scene;
  }

  // One frame: input, the scene, then the designs as the fade layer runs them.
  void Frame() override {
    ReadInput();
    if (scene_ != nullptr) scene_->Update();
    global_->drawMgr->Flush();
    UpdateUIManagers();
  }

  void ClearRequests() {
    for (int layer = 1; layer <= 4; ++layer) Layer(layer).requestedSceneId = 0;
  }

  CSeqSkeleton* scene_ = nullptr;
};

}  // namespace knightscenestest
