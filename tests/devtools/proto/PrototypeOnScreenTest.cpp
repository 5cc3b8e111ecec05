// The prototype menus played by keys in the running game on the sample data: the menu, an install stub's round trip, the hero mode started from it and the stage select over its root, with pictures to look at.
#include <gtest/gtest.h>

#include "devtools/proto/DlcFile.h"
#include "devtools/proto/ProtoStageSelect.h"
#include "devtools/proto/ProtoTopMenu.h"
#include "modes/dori/root/CDoriZemra.h"
#include "runtime/save/SaveData.h"
#include "runtime/scene/SceneRequests.h"
#include "runtime/tables/MapSetting.h"
#include "devtools/DevToolKeys.h"
#include "tests/devtools/viewer/ViewerPlay.h"

namespace prototypeonscreentest {

using namespace devtoolkeys;

class PrototypeOnScreen : public viewerplay::ViewerPlay {
 protected:
  PrototypeOnScreen() : ViewerPlay(true) {}

  // The game up with the prototype menu alone on layer 1, taking keys.
  ProtoTopMenu* OpenMenu() {
    if (!game_.Start()) return nullptr;
    for (int layer : {2, 3, 4}) game_.State()->seqManager->Layer(layer).SetNextSeq(0, kSceneEmpty, "");
    game_.State()->seqManager->Layer(1).SetNextSeq(0, ProtoTopMenu::kSceneId, "");
    game_.Frames(3);
    return Menu();
  }
  ProtoTopMenu* Menu() const { return dynamic_cast<ProtoTopMenu*>(game_.State()->seqManager->SceneOf(1)); }
  int SceneOn(int layer) const { return game_.Layers()[layer].currentSceneId; }
};

TEST_F(PrototypeOnScreen, TheMenuItsInstallRoundTripAndTheStageSelectOverTheHeroMode) {
  ProtoTopMenu* menu = OpenMenu();
  ASSERT_NE(menu, nullptr);
  ASSERT_EQ(menu->CurrentState(), ProtoTopMenu::kRunning);
  EXPECT_EQ(game_.SaveBlock()->doriPlayed, 1);
  for (int step = 0; step < ProtoTopMenu::kInstall; ++step) Tap(kDown);
  EXPECT_EQ(menu->Cursor(), ProtoTopMenu::kInstall);
  EXPECT_GT(Inked(Shot("prototype_menu")), 2000);

  // "DLC INSTALL": the stub holds layer 1 for one frame, then the menu is back.
  Hold({kDecide});
  game_.Frames(2);
  EXPECT_EQ(SceneOn(1), Install::kSceneId);
  Hold({kDecide}, false);
  game_.Frame();
  EXPECT_EQ(SceneOn(1), ProtoTopMenu::kSceneId);
  ASSERT_NE(Menu(), nullptr);
  game_.Frame();

  // The hero mode from item 0, then the stage select over its root.
  Tap(kDecide);
  ASSERT_TRUE(game_.RunUntil([&] { return CDoriZemra::Running() != nullptr; }, 10));
  CDoriZemra* root = CDoriZemra::Running();
  ASSERT_TRUE(game_.RunUntil([&] { return root->State().questState >= CDoriZemra::kQuestStageEntry; }, 600));
  ASSERT_GE(MapSettingCount(&root->StageTable()), 19u);
  game_.State()->seqManager->Layer(2).SetNextSeq(0, ProtoStageSelect::kSceneId, "");
  game_.Frames(2);
  auto* select = dynamic_cast<ProtoStageSelect*>(game_.State()->seqManager->SceneOf(2));
  ASSERT_NE(select, nullptr);
  EXPECT_EQ(select->Root(), root);
  Tap(kDown);
  // The root's load left the screen faded out; nothing in the select fades it in.
  scenes::FadeFromBlack(1);
  game_.Frames(3);
  EXPECT_GT(Inked(Shot("prototype_stage_select")), 1000);

  // Decide on the second item: stage 4 (index 3) in the field.
  Tap(kDecide);
  EXPECT_EQ(game_.SaveBlock()->worldMapCursor, 3);
  EXPECT_EQ(root->CurrentStage(), 3);
  ASSERT_TRUE(game_.RunUntil([&] { return SceneOn(2) == ProtoStageSelect::kFieldSceneId; }, 10));
}

}  // namespace prototypeonscreentest
