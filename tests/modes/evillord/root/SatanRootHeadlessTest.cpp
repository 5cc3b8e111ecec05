// The evil-lord root in the whole game on the sample data: from layer 1 through its loading scene to naming or the stage select.
#include <gtest/gtest.h>

#include "modes/evillord/root/CSatanZemra.h"
#include "runtime/Global.h"
#include "runtime/save/SaveData.h"
#include "runtime/scene/CSeqManagerMeta.h"
#include "tests/support/HeadlessGame.h"

namespace {

// Starts the whole game without a renderer once per case, puts the root into layer 1 through an
// ordinary scene request, and follows layer 2 into the loading scene and out again. The
// satanPlayed value has to be written before that request, since it decides which scene follows
// the loading scene.
TEST(SatanRootHeadlessTest, TheFirstSubSceneIsAskedForOnTheFrameTheLoadingSceneLeaves) {
  struct Case {
    uint16_t played;
    int firstScene;
  } cases[] = {{0, CSatanZemra::kNamingSceneId}, {1, CSatanZemra::kStageSelectSceneId}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.played);
    hgtest::HeadlessOptions options;
    options.renderer = compat::d3d9::RendererKind::None;
    options.stats["GameTaste"] = 1;
    hgtest::HeadlessGame game(options);
    ASSERT_TRUE(game.Start());
    game.State()->Progress().satanPlayed = c.played;
    game.State()->seqManager->Layer(1).SetNextSeq(0, CSatanZemra::kSceneId, "");
    ASSERT_TRUE(game.RunUntil([&] { return game.Layers()[2].currentSceneId == CSatanZemra::kLoadingSceneId; }, 30));
    EXPECT_EQ(game.Layers()[1].currentSceneId, CSatanZemra::kSceneId);
    ASSERT_TRUE(game.RunUntil([&] { return game.Layers()[2].currentSceneId != CSatanZemra::kLoadingSceneId; }, 600));
    // The request is read as soon as the loading scene is gone, before a further frame can take it
    // up. In the naming case the extra Frame below then turns this request into layer 2's current
    // scene.
    EXPECT_EQ(game.Layers()[2].requestedSceneId, c.firstScene) << "on the frame the loading scene has left";
    if (c.firstScene == CSatanZemra::kNamingSceneId) {
      game.Frame();
      EXPECT_EQ(game.Layers()[2].currentSceneId, CSatanZemra::kNamingSceneId);
      EXPECT_NE(CSatanZemra::Running(), nullptr);
    }
  }
}

}  // namespace
