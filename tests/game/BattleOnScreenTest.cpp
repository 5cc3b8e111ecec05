// A battle in the running game on the sample data builds and draws the sample's ground and sky.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "compat/win32/FileRead.h"
#include "modes/dori/battle/CDoriBattle.h"
#include "modes/dori/root/CDoriZemra.h"
#include "runtime/draw/CDrawMgr.h"
#include "runtime/draw/CDrawTex.h"
#include "platform/graphics/CWin32Graphics.h"
#include "runtime/FrontEndValues.h"
#include "runtime/Global.h"
#include "runtime/scene/CSeqManagerMeta.h"
#include "runtime/scene/SceneFactory.h"
#include "tests/support/DoriPlaceholderScenes.h"
#include "tests/support/HeadlessGame.h"
#include "tests/support/SampleData.h"
#include "tests/support/SceneBindings.h"

namespace {

// Plays the game by key presses into a battle, then checks that its ground and sky have textures
// and are queued for drawing. The fixture makes file reads synchronous and restores the former
// mode at the end. The test goes in a fixed order: a returning save, the mode entered by keys, the
// placeholder scenes, the root on layer 1, the field on layer 2 and the battle in its place. Each
// wait has a frame limit, so a stall fails the test instead of hanging it.
class BattleOnScreen : public ::testing::Test {
 protected:
  BattleOnScreen() : previousReads_(compat::GetOverlappedMode()) {
    compat::SetOverlappedMode(compat::OverlappedMode::Synchronous);
  }
  // Runs after the test body, so its local game is already gone. These globals outlive that game
  // and would carry its load state into the next test in the process.
  ~BattleOnScreen() override {
    g_loadedMode = kLoadedNone;
    g_modeDataLoadedOnce = false;
    hgtest::ForgetSceneBindings();
    compat::SetOverlappedMode(previousReads_);
  }

  compat::OverlappedMode previousReads_;
};

TEST_F(BattleOnScreen, ABattleOnTheSampleStageBuildsAndDrawsItsGroundAndItsSky) {
  hgtest::HeadlessOptions options;
  options.cloudSave = hgtest::SampleSave(hgtest::SampleSaveKind::Returning);
  hgtest::HeadlessGame game(options);
  ASSERT_TRUE(game.Start());
  int frame = 0;
  ASSERT_TRUE(game.RunUntil(
      [&] {
        // Held for one frame in twenty (frames 20, 40, 60), so the key is up again before each new
        // press.
        game.Input().SetKey('C', ++frame % 20 == 0);
        return game.SaveBlock()->doriPlayed != 0;
      },
      3000));
  hgtest::RegisterDoriPlaceholderScenes();
  game.State()->seqManager->Layer(1).SetNextSeq(0, kDoriRootSceneId, "");
  // Keeps counting in the same frame variable. The root is null until it runs, so that check comes
  // before its state is read.
  const auto onField = [&] {
    game.Input().SetKey('C', ++frame % 30 == 0);
    auto* root = dynamic_cast<CDoriZemra*>(DoriQuestRoot::Find());
    return root != nullptr && root->State().questState >= CDoriZemra::kQuestPlay &&
           game.Layers()[2].currentSceneId == kDoriFieldSceneId;
  };
  ASSERT_TRUE(game.RunUntil(onField, 2000)) << "stage 0's field";
  game.Input().SetKey('C', false);

  // Slime and bat (monster team 1) on terrain 0, as the field asks for them.
  game.State()->seqManager->Layer(2).SetNextSeq(1, kDoriBattleSceneId, "");
  ASSERT_TRUE(game.RunUntil([&] { return game.Layers()[2].currentSceneId == kDoriBattleSceneId; }, 60));
  // The battle stands still while the quest timer is off, past the fade from the field.
  auto* root = dynamic_cast<CDoriZemra*>(DoriQuestRoot::Find());
  ASSERT_NE(root, nullptr);
  root->questFlags &= ~CDoriZemra::kQuestTimerOn;
  game.Frames(120);
  auto* battle = dynamic_cast<CDoriBattle*>(game.State()->seqManager->Layer(2).scene);
  ASSERT_NE(battle, nullptr);
  EXPECT_EQ(battle->Terrain(), 0);
  ASSERT_NE(battle->GroundDrawable(), nullptr);
  ASSERT_NE(battle->SkyDrawable(0), nullptr);
  const int32_t ground = MakeSubTextureId(24, 0);
  const int32_t sky = MakeSubTextureId(CDoriZemra::kBackLayerSlot, 0);
  EXPECT_EQ(battle->GroundDrawable()->packet.textureId, ground);
  EXPECT_EQ(battle->SkyDrawable(0)->packet.textureId, sky);
  EXPECT_NE(CWin32Graphics::Instance()->GetTexture(ground), nullptr) << "terrain 0's ground of the sample, built";
  EXPECT_NE(CWin32Graphics::Instance()->GetTexture(sky), nullptr) << "sky picture 0 of the sample, built";

  // One draw pass: the ground in its tiles, the sky band in its three.
  CDrawMgr& draw = *game.State()->drawMgr;
  // Clears out what earlier frames queued, so the counts below see only the packets of this one
  // Draw call.
  draw.Flush();
  battle->Draw();
  int groundPackets = 0;
  int skyPackets = 0;
  for (int i = 0; i < draw.PacketCount(); ++i) {
    const DrawPacket& packet = draw.OrderedPacket(i);
    groundPackets += packet.textureId == ground ? 1 : 0;
    skyPackets += packet.textureId == sky ? 1 : 0;
  }
  EXPECT_EQ(groundPackets, 4);
  EXPECT_EQ(skyPackets, 3);
  // Optional: with the variable set, a whole further frame is run and saved as battle.png in that
  // folder.
  if (const char* folder = std::getenv("HOURGLASS_BATTLE_PICTURE")) {
    game.Frame();
    game.SaveBackBufferPng(std::string(folder) + "/battle.png");
  }
}

}  // namespace
