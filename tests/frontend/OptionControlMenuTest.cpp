// The controls page as scene 92 and embedded: the picture fading in over 32 frames, cancel taken only once it is shown, the fade out and leaving.
#include "frontend/OptionControlMenu.h"

#include <gtest/gtest.h>

#include "tests/frontend/OptionPageFixture.h"

namespace {

using pagetest::PageFixture;
using pagetest::kPageLayer;
using menutest::kCancelKey;
using menutest::kDecideKey;
using menutest::kSilence;

constexpr int32_t kPicture = MakeSubTextureId(OptionPicturePage::kControlsSlot, 0);
constexpr int kFadeFrames = 32;

// Each test below runs twice, with the parameter false for the page as a scene and true for the
// page inside the host, so the steps both share must hold frame for frame either way.
class ControlsTest : public PageFixture, public ::testing::WithParamInterface<bool> {
 protected:
  bool Embedded() const { return GetParam(); }
  OptionControlMenu* Page() { return Shown<OptionControlMenu>(); }
  // The colour the picture was drawn with last pass, 0 when it was not drawn.
  uint32_t DrawnColour() {
    const std::vector<DrawPacket> drawn = DrawnWith(kPicture);
    // Two or more packets also give 0, so a picture drawn twice in one pass fails the colour
    // checks.
    return drawn.size() == 1 ? drawn[0].colour[0] : 0;
  }
};

TEST_P(ControlsTest, ThePictureFadesInAndWaitsForCancel) {
  Open(OptionControlMenu::kSceneId, Embedded());
  ASSERT_NE(Page(), nullptr);
  EXPECT_EQ(Page()->CurrentState(), OptionControlMenu::kFadingIn);
  EXPECT_EQ(Page()->Guide().GetKind(), OptionControlMenu::kGuideKind);
  EXPECT_FLOAT_EQ(Page()->Guide().Depth(), OptionControlMenu::kGuideDepth);
  // Cancel during the fade-in is not taken.
  EXPECT_EQ(Step(kCancelKey), kSilence);
  // Alpha rises by 8 a frame: 8 after the first step and 31 x 8 = 248 after the 31st. The 32nd
  // would reach 256, so the shown picture stays at 255, the 0xFF in the top byte of its colour.
  EXPECT_EQ(Page()->Alpha(), 8);
  EXPECT_EQ(DrawnColour(), 0x08FFFFFFu);
  const std::vector<DrawPacket> drawn = DrawnWith(kPicture);
  ASSERT_EQ(drawn.size(), 1u);
  // Centred on the 1280 x 720 screen: (1280 - 960) / 2 = 160 and (720 - 544) / 2 = 88.
  EXPECT_FLOAT_EQ(drawn[0].x, 160.0f);
  EXPECT_FLOAT_EQ(drawn[0].y, 88.0f);
  EXPECT_FLOAT_EQ(drawn[0].width, 960.0f);
  EXPECT_FLOAT_EQ(drawn[0].height, 544.0f);
  EXPECT_FLOAT_EQ(drawn[0].depth, OptionControlMenu::kPictureDepth);

  Steps(kFadeFrames - 2);
  EXPECT_EQ(Page()->CurrentState(), OptionControlMenu::kFadingIn);
  EXPECT_EQ(Page()->Alpha(), 248);
  Step();
  EXPECT_EQ(Page()->CurrentState(), OptionControlMenu::kShown);
  EXPECT_EQ(DrawnColour(), 0xFFFFFFFFu);
  EXPECT_EQ(Page()->NextId(), 1);
  // Decide means nothing here.
  EXPECT_EQ(Tap(kDecideKey), kSilence);
  EXPECT_EQ(Page()->CurrentState(), OptionControlMenu::kShown);
}

TEST_P(ControlsTest, CancelFadesThePictureOutAndLeaves) {
  Open(OptionControlMenu::kSceneId, Embedded());
  Steps(kFadeFrames);
  ASSERT_EQ(Page()->CurrentState(), OptionControlMenu::kShown);
  EXPECT_EQ(LivePageDrawables(), 1);
  EXPECT_EQ(Step(kCancelKey), CSoundMgr::kCancel);
  EXPECT_EQ(Page()->CurrentState(), OptionControlMenu::kFadingOut);
  EXPECT_EQ(Page()->NextId(), EmbeddablePage::kOptionsScene);
  Steps(kFadeFrames - 1);
  ASSERT_EQ(Page()->CurrentState(), OptionControlMenu::kFadingOut);
  // The cancel frame takes nothing off yet; the 31 steps after it leave 255 - 31 x 8 = 7, and the
  // next one ends the fade.
  EXPECT_EQ(Page()->Alpha(), 7);
  EXPECT_EQ(DrawnColour(), 0x07FFFFFFu);
  Step();
  EXPECT_EQ(Requested(kPageLayer), 0);
  if (Embedded()) {
    // The host deletes the page in the same update that finishes it, so Page() is null from here
    // on and must not be dereferenced.
    EXPECT_EQ(Page(), nullptr);
    EXPECT_TRUE(Host()->ended);
    Steps(2);
    EXPECT_EQ(Requested(kPageLayer), 0);
    EXPECT_EQ(Requested(4), 0);
  } else {
    // As a scene the page stays on its layer, finished and drawing nothing. Its request goes out
    // one frame later, and the layer changes scene in the frame after that.
    EXPECT_TRUE(Page()->IsFinished());
    EXPECT_EQ(DrawnColour(), 0u);
    Step();
    EXPECT_EQ(Requested(kPageLayer), EmbeddablePage::kOptionsScene);
    EXPECT_EQ(Requested(4), kSceneEmpty);
    Step();
    EXPECT_EQ(SceneOn(kPageLayer), EmbeddablePage::kOptionsScene);
  }
  EXPECT_EQ(LivePageDrawables(), 0);
}

INSTANTIATE_TEST_SUITE_P(AsSceneAndEmbedded, ControlsTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Embedded" : "Scene"; });

}  // namespace
