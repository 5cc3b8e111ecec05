// The picture pages in the running game on the sample data: scenes 91 and 92 on layer 3 show the sample pictures and return to the options menu.
#include <gtest/gtest.h>

#include "compat/win32/FileRead.h"
#include "frontend/OptionControlMenu.h"
#include "frontend/OptionHowtoMenu.h"
#include "frontend/OptionPicturePage.h"
#include "platform/graphics/CWin32Graphics.h"
#include "platform/graphics/GraphicsFunctions.h"
#include "runtime/Global.h"
#include "runtime/draw/CDrawTex.h"
#include "runtime/scene/CSeqManagerMeta.h"
#include "runtime/scene/SceneFactory.h"
#include "tests/modes/dori/DefaultKeys.h"
#include "tests/support/HeadlessGame.h"
#include "tools/sample/SampleOptionPictures.h"

namespace {

using testkeys::kCancelKey;
using testkeys::kRightKey;

// Runs the picture pages in a headless game without a renderer and checks them by their state.
// SetUp starts the game and clears the layers below; each test then requests a page's scene on the
// overlay layer and steps frames until it should be showing. Shown fetches the page object,
// ExpectSamplePicture checks its picture, and a tapped cancel key must make the page request the
// options scene.
class OptionPagesInGame : public ::testing::Test {
 protected:
  OptionPagesInGame() : game_(hgtest::HeadlessOptions{.renderer = compat::d3d9::RendererKind::None}) {
    // Set before SetUp starts the game, so file reads finish as they are issued and the fixed
    // frame counts do not depend on a worker thread.
    compat::SetOverlappedMode(compat::OverlappedMode::Synchronous);
  }
  ~OptionPagesInGame() override { compat::SetOverlappedMode(compat::OverlappedMode::Worker); }

  // The game started with nothing under the overlay layer that reads keys.
  void SetUp() override {
    ASSERT_TRUE(game_.Start());
    game_.Frame();
    for (int layer : {1, 2}) Layers().Layer(layer).SetNextSeq(0, kSceneEmpty, "");
    game_.Frame();
  }
  CSeqManagerMeta& Layers() { return *game_.State()->seqManager; }
  template <class Page>
  Page* Shown() {
    // The cast gives null when the layer holds a scene of another type, so callers assert on it
    // first.
    return dynamic_cast<Page*>(Layers().SceneOf(EmbeddablePage::kOverlayLayer));
  }
  // One frame with the key down and one with it up, so a later tap counts as a new press.
  void Tap(int key) {
    game_.Input().SetKey(key, true);
    game_.Frame();
    game_.Input().SetKey(key, false);
    game_.Frame();
  }
  // Frames until the page has asked for the options menu; false when it never does.
  bool LeavesForTheOptions() {
    for (int i = 0; i < 80; ++i) {
      // Checked before stepping, so a request already made during Tap's two frames counts.
      if (game_.Layers()[EmbeddablePage::kOverlayLayer].requestedSceneId == EmbeddablePage::kOptionsScene) return true;
      game_.Frame();
    }
    return false;
  }
  static void ExpectSamplePicture(const CDrawTex* picture) {
    ASSERT_NE(picture, nullptr);
    EXPECT_NE(CWin32Graphics::Instance()->GetTexture(picture->packet.textureId), nullptr);
    EXPECT_FLOAT_EQ(picture->packet.width, static_cast<float>(hgtools::kOptionPictureWidth));
    EXPECT_FLOAT_EQ(picture->packet.height, static_cast<float>(hgtools::kOptionPictureHeight));
  }

  hgtest::HeadlessGame game_;
};

TEST_F(OptionPagesInGame, TheHowtoPagesShowBothSamplePagesAndReturnToTheOptions) {
  EXPECT_EQ(GetCatCount(OptionPicturePage::kHowtoSlot), OptionHowtoMenu::kPageCount);
  Layers().Layer(EmbeddablePage::kOverlayLayer).SetNextSeq(0, OptionHowtoMenu::kSceneId, "");
  // One frame for the layer to take up the request, the rest for the slide.
  game_.Frames(1 + OptionHowtoMenu::kSlideFrames);
  OptionHowtoMenu* page = Shown<OptionHowtoMenu>();
  ASSERT_NE(page, nullptr);
  ASSERT_EQ(page->CurrentState(), OptionHowtoMenu::kShowing);
  ExpectSamplePicture(page->Current());
  Tap(kRightKey);
  game_.Frames(OptionHowtoMenu::kSlideFrames);
  ASSERT_EQ(page->Page(), 1);
  // Both samples share one size, so only the texture id, sub-index 1 of the slot, tells the second
  // page from the first.
  EXPECT_EQ(page->Current()->packet.textureId, MakeSubTextureId(OptionPicturePage::kHowtoSlot, 1));
  ExpectSamplePicture(page->Current());
  Tap(kCancelKey);
  EXPECT_TRUE(LeavesForTheOptions());
}

TEST_F(OptionPagesInGame, TheControlsPageShowsTheSamplePictureAndReturnsToTheOptions) {
  EXPECT_GE(GetCatCount(OptionPicturePage::kControlsSlot), 1);
  Layers().Layer(EmbeddablePage::kOverlayLayer).SetNextSeq(0, OptionControlMenu::kSceneId, "");
  game_.Frames(40);
  OptionControlMenu* page = Shown<OptionControlMenu>();
  ASSERT_NE(page, nullptr);
  ASSERT_EQ(page->CurrentState(), OptionControlMenu::kShown);
  ExpectSamplePicture(page->Picture());
  Tap(kCancelKey);
  EXPECT_TRUE(LeavesForTheOptions());
}

}  // namespace
