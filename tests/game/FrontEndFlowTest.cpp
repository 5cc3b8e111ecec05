// The running game on the sample data from start-up through the logo movie, the splash and controls pages, the title and its cloud save to the start menu, the mode select and the hero root, pressing decide only from the title on.
#include <gtest/gtest.h>

#include <vector>

#include "compat/d3d9/Device.h"
#include "compat/image/ImageCodec.h"
#include "compat/steam/SteamApi.h"
#include "compat/win32/FileRead.h"
#include "compat/win32/Random.h"
#include "frontend/CTitle.h"
#include "runtime/Global.h"
#include "runtime/scene/CSeqManagerMeta.h"
#include "runtime/scene/SceneFactory.h"
#include "tests/modes/dori/DefaultKeys.h"
#include "tests/support/HeadlessGame.h"
#include "tests/support/SceneRecorder.h"
#include "tests/support/StoredPicture.h"

namespace {

constexpr const char* kTitlePromptPicture = "tests/data/title_prompt.png";
using testkeys::kDecideKey;

// The scenes a layer was given, in order, leaving out the empty scene.
std::vector<int> ScenesOf(const std::vector<hgtest::SceneCreation>& creations, int layer) {
  std::vector<int> ids;
  for (const hgtest::SceneCreation& creation : creations) {
    if (creation.layer == layer && creation.sceneId != kSceneEmpty) ids.push_back(creation.sceneId);
  }
  return ids;
}

class FrontEndFlowTest : public ::testing::Test {
 protected:
  FrontEndFlowTest() : previousReads_(compat::GetOverlappedMode()) {
    // The packs arrive in the frame they are asked for, so frame counts do not
    // depend on the machine.
    compat::SetOverlappedMode(compat::OverlappedMode::Synchronous);
  }
  ~FrontEndFlowTest() override { compat::SetOverlappedMode(previousReads_); }

 private:
  compat::OverlappedMode previousReads_;
};

TEST_F(FrontEndFlowTest, FromStartUpThroughTheTitleToTheHeroRoot) {
  hgtest::HeadlessGame game(hgtest::HeadlessOptions{.renderer = compat::d3d9::RendererKind::OpenGL});
  ASSERT_TRUE(game.Start());
  compat::srand(1);
  hgtest::SceneRecorder recorder(*game.State()->seqManager);
  auto layerScene = [&](int layer) { return game.State()->seqManager->SceneOf(layer); };

  // No key until the title waits for one.
  int frames = 0;
  auto title = [&] { return dynamic_cast<CTitle*>(layerScene(2)); };
  while (!(title() != nullptr && title()->CurrentState() == CTitle::kKeyWait) && frames < 3000) {
    ASSERT_TRUE(game.Frame());
    ++frames;
  }
  ASSERT_NE(title(), nullptr) << "the boot sequence ends at the title";
  // The prompt blinks 60 frames of every 80: a frame where it shows.
  while (game.State()->seqManager->SceneOf(2)->frameCount % 80 >= 40) game.Frame();
  game.Frames(8);
  compat::image::Image picture;
  ASSERT_TRUE(game.PixelDevice().Direct3DDevice()->CaptureBackBuffer(picture));
  hgtest::ExpectNearStoredPicture(picture, kTitlePromptPicture, 20000);

  // From here decide is pressed for one frame every twenty until the hero root runs.
  for (frames = 0; game.Layers()[1].currentSceneId != kSceneDoriZemra && frames < 3000; ++frames) {
    game.Input().SetKey(kDecideKey, frames % 20 == 0);
    ASSERT_TRUE(game.Frame());
  }
  game.Input().SetKey(kDecideKey, false);
  game.Frames(2);
  ASSERT_EQ(game.Layers()[1].currentSceneId, kSceneDoriZemra);

  const std::vector<hgtest::SceneCreation>& made = recorder.Creations();
  // The title's dispatcher finds no cloud save and creates one: the saving
  // page, then the saved page the player acknowledges.
  EXPECT_EQ(ScenesOf(made, 3), (std::vector<int>{99}));
  EXPECT_EQ(ScenesOf(made, 4), (std::vector<int>{85, 108, 108}));
  EXPECT_TRUE(compat::steam::SteamRemoteStorage()->FileExists("QDVSAVEDATA"));
  EXPECT_EQ(ScenesOf(made, 2), (std::vector<int>{5, 6, 81, 7, 8, 81}));
  EXPECT_EQ(ScenesOf(made, 1), (std::vector<int>{kSceneTitleControl, kSceneDoriZemra}));
  EXPECT_EQ(game.LogCount("refused"), 0u);
}

}  // namespace
