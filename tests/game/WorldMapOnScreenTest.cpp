// The world map of a returning player on the sample data: the map picture loaded, the hero on stage 0's place, and the frame as stored.
#include <gtest/gtest.h>

#include <memory>

#include "compat/d3d9/Device.h"
#include "modes/dori/map/CDoriNewStageSelect.h"
#include "modes/dori/menu/StageBaseInfo.h"
#include "platform/graphics/GraphicsFunctions.h"
#include "runtime/scene/CPostSeq.h"
#include "runtime/scene/CSeqManagerMeta.h"
#include "tests/game/HeroQuestRun.h"
#include "tests/support/StoredPicture.h"

namespace {

constexpr const char* kGoldenFile = "tests/data/world_map_frame.png";

class WorldMapOnScreen : public heroquestrun::HeroQuestRunTest {};

TEST_F(WorldMapOnScreen, AReturningPlayerStandsOnStageZeroOfTheSampleMap) {
  hgtest::HeadlessGame game(DrawnOptions(compat::d3d9::RendererKind::OpenGL));
  std::unique_ptr<hgtest::SceneRecorder> recorder;
  ASSERT_TRUE(StartQuest(game, recorder, {}));
  const auto map = [&] { return dynamic_cast<CDoriNewStageSelect*>(game.State()->seqManager->SceneOf(2)); };
  // The box has changed sides once the map's fade is over.
  ASSERT_TRUE(game.RunUntil(
      [&] { return map() != nullptr && !CPostSeq::FadeRunning() && map()->Info()->AtRest() && map()->Info()->rightSide; },
      600));
  CDoriNewStageSelect& shown = *map();
  EXPECT_EQ(shown.Cursor(), 0);
  EXPECT_EQ(shown.Walker().x, 144.0f) << "stage 0's place \"40_60_0\"";
  EXPECT_EQ(shown.Walker().y, 224.0f);
  EXPECT_EQ(shown.GetRouteMask(), 2u) << "stage 0 leads right";
  EXPECT_EQ(shown.MoveTarget(1), -1) << "to stage 1, which the player has not opened";
  compat::d3d9::SurfaceDesc desc{};
  ASSERT_TRUE(GetTextureDesc(CDoriNewStageSelect::kMapTextureSlot, &desc)) << "the sample's map picture";
  EXPECT_EQ(desc.width, 256u);

  compat::image::Image picture;
  ASSERT_TRUE(game.PixelDevice().Direct3DDevice()->CaptureBackBuffer(picture));
  hgtest::ExpectNearStoredPicture(picture, kGoldenFile, 20000);
  recorder.reset();
  game.Shutdown();
}

}  // namespace
