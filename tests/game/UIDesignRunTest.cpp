// The sample designs in the running game: the design list loads at start-up, a design scene opens its design, the fade layer runs it each frame, and the decide key steps it until it closes.
#include <gtest/gtest.h>

#include "runtime/Global.h"
#include "runtime/anim/CAnimeSlot.h"
#include "runtime/draw/CDrawTex.h"
#include "runtime/scene/CSeqManagerMeta.h"
#include "runtime/scene/SceneFactory.h"
#include "runtime/ui/design/CUIAnime.h"
#include "runtime/ui/design/CUIDesignBase.h"
#include "runtime/ui/design/CUIManager.h"
#include "runtime/ui/design/CUITex.h"
#include "runtime/ui/design/CUIWindow.h"
#include "runtime/ui/design/UIByName.h"
#include "runtime/ui/design/UIDesignList.h"
#include "tests/game/FreeSceneIds.h"
#include "tests/support/HeadlessGame.h"

namespace {

using gametest::kSandboxSceneId;  // stands in for the design scenes of the modes

class SampleDesignHost : public CUIDesignBase {
 public:
  SampleDesignHost() { SetNextScene(kSceneEmpty, 0, nullptr); }
};

class UIDesignRunTest : public ::testing::TestWithParam<bool> {
 protected:
  ~UIDesignRunTest() override { UnregisterSceneClass(kSandboxSceneId); }
};

TEST_P(UIDesignRunTest, TheSampleDesignOpensRunsStepsAndCloses) {
  const bool classic = GetParam();
  hgtest::HeadlessOptions options;
  options.renderer = compat::d3d9::RendererKind::None;
  if (classic) options.stats["GameTaste"] = 1;
  hgtest::HeadlessGame game(options);
  ASSERT_TRUE(game.Start());
  // After start-up, so the game's own class for the id does not take it back.
  ASSERT_TRUE(RegisterSceneClass<SampleDesignHost>(kSandboxSceneId));
  // Without the title host behind it, which reloads the common textures and draws its backdrop.
  game.State()->seqManager->Layer(1).SetNextSeq(0, kSceneEmpty, "");
  game.Frame();
  // The sample, the music player, the gallery, the staff roll, the hero quest
  // and the evil-lord root's, world map's and results', battle's, summons' and
  // event script's tables, the knight battle's and its event script's, and the versus scenes'.
  ASSERT_EQ(UIDesignList::Count(), 17);
  EXPECT_EQ(UIDesignList::Manager(0)->RootCount(), 2);
  EXPECT_EQ(game.LogCount("refused"), 0u);

  game.State()->seqManager->Layer(2).SetNextSeq(1, kSandboxSceneId, "SampleDesign");
  game.Frames(3);
  auto* host = dynamic_cast<SampleDesignHost*>(game.State()->seqManager->SceneOf(2));
  ASSERT_NE(host, nullptr);
  CBaseUI* root = FindUIWindow("SampleDesign");
  ASSERT_NE(root, nullptr);
  int message = 0;
  ASSERT_TRUE(UIDesignList::Manager(0)->GetInstanceState(0, &message, nullptr, nullptr));
  EXPECT_EQ(message, kUIMessageRunning) << "the fade layer ran the design";

  // Every picture of the design resolves in this look.
  for (const char* name : {"Icon", "Cursor"}) {
    auto* tex = static_cast<CUITex*>(FindUIChild("SampleDesign", name));
    ASSERT_NE(tex, nullptr) << name;
    EXPECT_NE(tex->TextureId(), -1) << name;
  }
  auto* spinner = static_cast<CUIAnime*>(FindUIChild("SampleDesign", "Spinner"));
  ASSERT_NE(spinner, nullptr);
  ASSERT_NE(spinner->Slot(), nullptr) << "UI_Loop plays from the common animations";
  EXPECT_NE(spinner->Drawable()->packet.textureId, -1);
  EXPECT_GT(spinner->Slot()->GetFlags() & CAnimeSlot::kPlaying, 0u);
  EXPECT_TRUE(IsUIWindowClosed("SampleSelfParented"));
  EXPECT_NE(OpenUIWindow("MusicPlayer_Control", true), nullptr);
  // The overlay switch shows and hides the player's frame through its design.
  auto* frame = static_cast<CUIWindow*>(FindUIChild("MusicPlayer_Control", "PlayerFrame"));
  ASSERT_NE(frame, nullptr);
  game.State()->SetMusicPlayerDraw(false);
  EXPECT_FALSE(frame->Visible());
  game.State()->SetMusicPlayerDraw(true);
  EXPECT_TRUE(frame->Visible());
  game.State()->SetMusicPlayerDraw(false);

  // Decide fires Step00, then Step01 closes every design and the scene moves on.
  for (int press = 0; press < 2; ++press) {
    game.Input().SetKey('C', true);
    game.Frame();
    game.Input().SetKey('C', false);
    game.Frame();
  }
  EXPECT_EQ(host->StepCounter(), 2);
  game.Frames(2);
  EXPECT_TRUE(IsUIWindowClosed("SampleDesign"));
  EXPECT_TRUE(IsUIWindowClosed("MusicPlayer_Control"));
  EXPECT_EQ(game.State()->seqManager->SceneOf(2), nullptr) << "the host asked for an empty layer";
}

INSTANTIATE_TEST_SUITE_P(BothLooks, UIDesignRunTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Classic" : "New"; });

}  // namespace
