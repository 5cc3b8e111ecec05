// The world map of a returning player on the sample data: the map picture loaded, the hero on stage 0's place, and the frame as stored.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "compat/d3d9/Device.h"
#include "modes/dori/map/CDoriNewStageSelect.h"
#include "modes/dori/menu/StageBaseInfo.h"
#include "platform/graphics/GraphicsFunctions.h"
#include "runtime/scene/CPostSeq.h"
#include "runtime/save/SaveData.h"
#include "runtime/scene/CSeqManagerMeta.h"
#include "runtime/text/CFontDevice.h"
#include "runtime/text/TextSlot.h"
#include "tests/game/HeroQuestRun.h"
#include "tests/support/StoredPicture.h"

namespace {

constexpr const char* kWorldMapPicture = "tests/data/world_map_frame.png";
// The information box's best-time text, and the colour of a missing glyph.
constexpr int kInfoTimeSlot = 5;
constexpr uint32_t kMissingGlyph = 0xFFFF00FFu;

class WorldMapOnScreen : public heroquestrun::HeroQuestRunTest {
 protected:
  // The map of a returning player once its fade is over and the box has
  // changed sides; null when it never came.
  static CDoriNewStageSelect* MapAtRest(hgtest::HeadlessGame& game) {
    const auto map = [&] { return dynamic_cast<CDoriNewStageSelect*>(game.State()->seqManager->SceneOf(2)); };
    const bool atRest = game.RunUntil(
        [&] { return map() != nullptr && !CPostSeq::FadeRunning() && map()->Info()->AtRest() && map()->Info()->rightSide; },
        600);
    return atRest ? map() : nullptr;
  }
};

TEST_F(WorldMapOnScreen, AReturningPlayerStandsOnStageZeroOfTheSampleMap) {
  hgtest::HeadlessGame game(DrawnOptions(compat::d3d9::RendererKind::OpenGL));
  std::unique_ptr<hgtest::SceneRecorder> recorder;
  ASSERT_TRUE(StartQuest(game, recorder, {}));
  CDoriNewStageSelect* map = MapAtRest(game);
  ASSERT_NE(map, nullptr);
  CDoriNewStageSelect& shown = *map;
  EXPECT_EQ(shown.Cursor(), 0);
  EXPECT_EQ(shown.Walker().x, 144.0f) << "stage 0's place \"40_60_0\"";
  EXPECT_EQ(shown.Walker().y, 224.0f);
  EXPECT_EQ(shown.GetRouteMask(), 2u) << "stage 0 leads right";
  EXPECT_EQ(shown.MoveTarget(1), -1) << "to stage 1, which the player has not opened";
  compat::d3d9::SurfaceDesc desc{};
  ASSERT_TRUE(GetTextureDesc(CDoriNewStageSelect::kMapTextureSlot, &desc)) << "the sample's map picture";
  EXPECT_EQ(desc.width, 256u);

  // Stage 0 has no best time yet: the time shows bars the glyph pages hold,
  // none of them the magenta picture of a missing glyph.
  const SaveData& save = *game.SaveBlock();
  ASSERT_EQ(save.bestRecords[save.hard_mode != 0 ? 1 : 0][0].set, 0);
  const TextSlot& time = game.State()->fontDevice->Slot(kInfoTimeSlot);
  EXPECT_GE(time.glyphCount, 8);
  for (int cell = 0; cell < time.glyphCount; ++cell) EXPECT_NE(time.cells[cell].colour, kMissingGlyph) << cell;

  compat::image::Image picture;
  ASSERT_TRUE(game.PixelDevice().Direct3DDevice()->CaptureBackBuffer(picture));
  hgtest::ExpectNearStoredPicture(picture, kWorldMapPicture, 20000);
  recorder.reset();
  game.Shutdown();
}

// The map drawn by the software renderer is the OpenGL one, its top rows too.
TEST_F(WorldMapOnScreen, TheSoftwareRendererDrawsTheMapAsOpenGLDoes) {
  compat::image::Image frames[2];
  const compat::d3d9::RendererKind kinds[2] = {compat::d3d9::RendererKind::OpenGL,
                                               compat::d3d9::RendererKind::Software};
  for (int i = 0; i < 2; ++i) {
    hgtest::HeadlessGame game(DrawnOptions(kinds[i]));
    std::unique_ptr<hgtest::SceneRecorder> recorder;
    ASSERT_TRUE(StartQuest(game, recorder, {}));
    ASSERT_NE(MapAtRest(game), nullptr);
    ASSERT_TRUE(game.PixelDevice().Direct3DDevice()->CaptureBackBuffer(frames[i]));
    recorder.reset();
    game.Shutdown();
  }
  ASSERT_EQ(frames[0].width, frames[1].width);
  ASSERT_EQ(frames[0].height, frames[1].height);
  const auto channel = [](uint32_t pixel, int shift) { return static_cast<int>(pixel >> shift & 0xFF); };
  for (uint32_t y = 0; y < 16; ++y) {
    long off = 0;
    for (uint32_t x = 0; x < frames[0].width; ++x) {
      const uint32_t a = frames[0].pixels[y * frames[0].width + x];
      const uint32_t b = frames[1].pixels[y * frames[1].width + x];
      int worst = 0;
      for (int shift : {0, 8, 16}) worst = std::max(worst, std::abs(channel(a, shift) - channel(b, shift)));
      if (worst > 48) ++off;
    }
    EXPECT_LT(off, 16) << "row " << y;
  }
  long off = 0;
  for (size_t i = 0; i < frames[0].pixels.size(); ++i) {
    int worst = 0;
    for (int shift : {0, 8, 16}) {
      worst = std::max(worst, std::abs(channel(frames[0].pixels[i], shift) - channel(frames[1].pixels[i], shift)));
    }
    if (worst > 48) ++off;
  }
  EXPECT_LT(off, static_cast<long>(frames[0].pixels.size() / 200)) << "the map lies where OpenGL puts it";
}

}  // namespace
