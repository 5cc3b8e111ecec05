// The effect pool in the running game: the layer-0 host makes its drawables, advances every effect once a frame and submits it.
#include <gtest/gtest.h>

#include "platform/graphics/GraphicsFunctions.h"
#include "runtime/Global.h"
#include "runtime/draw/CDrawMgr.h"
#include "runtime/draw/CDrawTex.h"
#include "runtime/scene/CSeqManagerMeta.h"
#include "runtime/scene/SceneFactory.h"
#include "tests/support/HeadlessGame.h"
#include "world/effect/EffectPool.h"

namespace {

// The sheets and the named pictures the scripts draw are in the sample data.
TEST(EffectPoolRun, TheEffectPicturesAreLoaded) {
  hgtest::HeadlessGame game;
  ASSERT_TRUE(game.Start());
  // Without the title host behind it, which reloads the common textures and draws its backdrop.
  game.State()->seqManager->Layer(1).SetNextSeq(0, kSceneEmpty, "");
  game.Frame();
  for (int slot : {61, 70, 71, 72, 73}) EXPECT_TRUE(TextureExists(slot)) << slot;
  for (const char* name : {"countdown_3", "countdown_2", "countdown_1", "countdown_go", "levelup", "you_evil",
                           "newrecord"}) {
    EXPECT_NE(CWin32Graphics::Instance()->GetCatId(91, name), -1) << name;
  }
  compat::d3d9::SurfaceDesc desc;
  EXPECT_TRUE(GetTextureDesc(91 | 0x8000 | (5 << 16), &desc)) << "the digit 0 by its index";
  game.Shutdown();
}

TEST(EffectPoolRun, TheHostAdvancesEffectsOncePerFrame) {
  hgtest::HeadlessGame game;
  ASSERT_TRUE(game.Start());
  game.Frame();
  ASSERT_NE(EffectSlotAt(0).sprite, nullptr) << "the host made the pool's drawables";
  EXPECT_EQ(EffectSlotAt(kEffectSlotCount - 1).sprite->OwnerId(), kEffectOwnerId);

  // Smoke puff 5 fades by 10 a frame from 255.
  const int index = EffectEntry(1, 3, 200.0f, 200.0f, 0.0f, 5, 0, 0.0f, 0.0f);
  ASSERT_GE(index, 0);
  game.Frames(3);
  EXPECT_EQ(EffectSlotAt(index).alpha, 225);
  EXPECT_EQ(EffectSlotAt(index).sprite->packet.textureId, 70);
  game.Frames(30);
  EXPECT_EQ(EffectSlotAt(index).active, 0) << "it ends once faded";
  game.Shutdown();
}

}  // namespace
