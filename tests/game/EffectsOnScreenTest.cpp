// A scene with a tile map, a level-up banner and a burst of effects, drawn by the running game and compared with its stored picture.
#include <gtest/gtest.h>

#include "compat/d3d9/Device.h"
#include "compat/image/ImageCodec.h"
#include "compat/win32/Random.h"
#include "runtime/Global.h"
#include "runtime/scene/CSeqManagerMeta.h"
#include "runtime/scene/CSeqSkeleton.h"
#include "runtime/scene/SceneFactory.h"
#include "tests/game/FreeSceneIds.h"
#include "tests/support/HeadlessGame.h"
#include "tests/support/StoredPicture.h"
#include "world/effect/EffectPool.h"
#include "world/map/CMapChip.h"

namespace {

using gametest::kPrototypeMenuSceneId;
constexpr const char* kEffectsOnMapPicture = "tests/data/effects_on_map.png";

// Shows the sample title map and starts the effects once; the layer-0 host
// runs and draws them.
class EffectShowScene final : public CSeqSkeleton {
 public:
  int Init(int, const char*) override {
    map_.Init(CMapChip::kStyleLarge);
    map_.Load("res/mapdata/yushaMap/Title_map.smp", 64, 64, CMapChip::kHero, CMapChip::kCommonGroundSheet,
              CMapChip::kCommonObjectSheet);
    compat::srand(2024);
    EffectClearAll();
    EffectEntry(1, 3, 1100.0f, 200.0f, 0.0f, 102, 0, 0.0f, 12.0f);  // level 12 slides in from the right
    EffectEntry(1, 3, 400.0f, 450.0f, 0.0f, 9, 0, 0.0f, 0.0f);       // explosion
    EffectEntry(1, 3, 800.0f, 480.0f, 0.0f, 23, 0, 0.0f, 0.0f);      // shock ring
    EffectEntry(1, 3, 640.0f, 560.0f, 0.0f, 111, 0, 0.0f, 0.0f);     // flash burst
    EffectEntry(1, 3, 1000.0f, 520.0f, 0.0f, 128, 0, 0.0f, 0.0f);    // sparkle star
    EffectEntry(1, 3, 220.0f, 600.0f, 0.0f, 46, 0, 0.0f, 0.0f);      // marker
    return 0;
  }
  int Exit() override {
    EffectClearAll();
    return 0;
  }
  int Draw() override {
    map_.Draw(0xFFFFFFFFu, 0);
    return 0;
  }

 private:
  CMapChip map_;
};

TEST(EffectsOnScreen, AMapWithABannerAndABurstMatchesItsStoredPicture) {
  struct Forget {
    ~Forget() { UnregisterSceneClass(kPrototypeMenuSceneId); }
  } forget;
  hgtest::HeadlessGame game(hgtest::HeadlessOptions{.renderer = compat::d3d9::RendererKind::OpenGL});
  ASSERT_TRUE(game.Start());
  // After start-up, so the game's own class for the id does not take it back.
  ASSERT_TRUE(RegisterSceneClass<EffectShowScene>(kPrototypeMenuSceneId));
  // Without the title host behind it, which reloads the common textures and draws its backdrop.
  game.State()->seqManager->Layer(1).SetNextSeq(0, kSceneEmpty, "");
  game.Frame();
  game.State()->seqManager->Layer(3).SetNextSeq(0, kPrototypeMenuSceneId, "");
  game.Frames(12);
  ASSERT_NE(dynamic_cast<EffectShowScene*>(game.State()->seqManager->SceneOf(3)), nullptr);
  compat::image::Image picture;
  ASSERT_TRUE(game.PixelDevice().Direct3DDevice()->CaptureBackBuffer(picture));
  ASSERT_EQ(picture.width, 1280u);
  hgtest::ExpectNearStoredPicture(picture, kEffectsOnMapPicture, 20000);
}

}  // namespace
