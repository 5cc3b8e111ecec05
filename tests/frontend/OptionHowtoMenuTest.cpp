// The how-to page as scene 91 and embedded: the first picture sliding in, paging both ways and its ends, keys during a slide, leaving, and the pictures given back.
#include "frontend/OptionHowtoMenu.h"

#include <gtest/gtest.h>

#include "tests/frontend/OptionPageFixture.h"

namespace {

using pagetest::PageFixture;
using pagetest::kLeftKey;
using pagetest::kPageLayer;
using pagetest::kRightKey;
using menutest::kCancelKey;
using menutest::kDecideKey;
using menutest::kSilence;

constexpr int kSlot = OptionPicturePage::kHowtoSlot;
constexpr int32_t kPage0 = MakeSubTextureId(kSlot, 0);
constexpr int32_t kPage1 = MakeSubTextureId(kSlot, 1);
// The sample pages are 960 x 544: centred at (160, 88).
constexpr float kCentreX = 160.0f;
constexpr float kCentreY = 88.0f;

class HowtoTest : public PageFixture, public ::testing::WithParamInterface<bool> {
 protected:
  bool Embedded() const { return GetParam(); }
  OptionHowtoMenu* Page() { return Shown<OptionHowtoMenu>(); }
  // Open, with the first page slid in and shown.
  void OpenShowing() {
    Open(OptionHowtoMenu::kSceneId, Embedded());
    ASSERT_NE(Page(), nullptr);
    Steps(OptionHowtoMenu::kSlideFrames);
    ASSERT_EQ(Page()->CurrentState(), OptionHowtoMenu::kShowing);
    ASSERT_EQ(Page()->Page(), 0);
  }
  void ToSecondPage() {
    EXPECT_EQ(Tap(kRightKey), kSilence);
    Steps(OptionHowtoMenu::kSlideFrames - 1);
    ASSERT_EQ(Page()->CurrentState(), OptionHowtoMenu::kShowing);
    ASSERT_EQ(Page()->Page(), 1);
  }
};

TEST_P(HowtoTest, TheFirstPageSlidesInFromTheRight) {
  Open(OptionHowtoMenu::kSceneId, Embedded());
  ASSERT_NE(Page(), nullptr);
  EXPECT_EQ(Page()->CurrentState(), OptionHowtoMenu::kSlidingOn);
  EXPECT_EQ(Page()->Page(), -1);
  EXPECT_EQ(Page()->NextId(), 1);
  // x = 1280 + (160 - 1280) x slide / 15, nothing shown beside it yet.
  const struct {
    int slide;
    float x;
  } kSteps[] = {{1, 1206.0f}, {8, 683.0f}, {15, 160.0f}};
  int slide = 0;
  for (const auto& step : kSteps) {
    while (slide < step.slide) Step(), ++slide;
    EXPECT_EQ(Page()->Slide(), step.slide);
    EXPECT_FLOAT_EQ(DrawnX(kPage0), step.x) << "slide " << step.slide;
    EXPECT_TRUE(DrawnWith(kPage1).empty());
  }
  const std::vector<DrawPacket> drawn = DrawnWith(kPage0);
  ASSERT_EQ(drawn.size(), 1u);
  EXPECT_FLOAT_EQ(drawn[0].y, kCentreY);
  EXPECT_FLOAT_EQ(drawn[0].width, 960.0f);
  EXPECT_FLOAT_EQ(drawn[0].srcH, 544.0f);
  EXPECT_FLOAT_EQ(drawn[0].depth, OptionHowtoMenu::kPageDepth);
  EXPECT_EQ(drawn[0].colour[0], 0xFFFFFFFFu);
  // The dimmer covers the screen under the page.
  int dimmers = 0;
  for (const DrawPacket& packet : DrawnWith(DrawPacket::kNoTexture)) {
    if (packet.depth != OptionHowtoMenu::kDimmerDepth) continue;
    ++dimmers;
    EXPECT_FLOAT_EQ(packet.x + packet.width, 1280.0f);
    EXPECT_FLOAT_EQ(packet.y + packet.height, 720.0f);
    EXPECT_EQ(packet.colour[3], OptionHowtoMenu::kDimmerColour);
  }
  EXPECT_EQ(dimmers, 1);

  Step();
  EXPECT_EQ(Page()->CurrentState(), OptionHowtoMenu::kShowing);
  EXPECT_EQ(Page()->Page(), 0);
  EXPECT_FLOAT_EQ(DrawnX(kPage0), kCentreX);
  EXPECT_NE(Page()->Guide(), nullptr);
  EXPECT_EQ(Page()->Guide()->GetKind(), OptionHowtoMenu::kGuideKind);
}

TEST_P(HowtoTest, RightSlidesTheNextPageInAndLeftTheOneBefore) {
  OpenShowing();
  // Next: the shown page leaves to the left, x = 160 + (-960 - 160) x slide / 15.
  EXPECT_EQ(Step(kRightKey), kSilence);
  EXPECT_EQ(Page()->CurrentState(), OptionHowtoMenu::kSlidingOn);
  EXPECT_EQ(Page()->Slide(), 0);
  Steps(8);
  EXPECT_EQ(Page()->Slide(), 8);
  EXPECT_FLOAT_EQ(DrawnX(kPage0), -437.0f);
  EXPECT_FLOAT_EQ(DrawnX(kPage1), 683.0f);
  Steps(8);
  EXPECT_EQ(Page()->Page(), 1);
  EXPECT_FLOAT_EQ(DrawnX(kPage1), kCentreX);
  EXPECT_TRUE(DrawnWith(kPage0).empty());
  // The page that left gave its picture back.
  EXPECT_FALSE(Built(kSlot, 0));
  EXPECT_TRUE(Built(kSlot, 1));

  // Back: the shown page leaves to the right, the one before comes from the left.
  Step(kLeftKey);
  EXPECT_EQ(Page()->CurrentState(), OptionHowtoMenu::kSlidingBack);
  Steps(8);
  // x = 160 + (1280 - 160) x 8 / 15 and -960 + (160 + 960) x 8 / 15.
  EXPECT_FLOAT_EQ(DrawnX(kPage1), 757.0f);
  EXPECT_FLOAT_EQ(DrawnX(kPage0), -363.0f);
  Steps(8);
  EXPECT_EQ(Page()->Page(), 0);
  EXPECT_FLOAT_EQ(DrawnX(kPage0), kCentreX);
  EXPECT_FALSE(Built(kSlot, 1));
}

TEST_P(HowtoTest, PagingPastEitherEndAndKeysDuringASlideDoNothing) {
  OpenShowing();
  EXPECT_EQ(Tap(kLeftKey), kSilence);
  EXPECT_EQ(Page()->CurrentState(), OptionHowtoMenu::kShowing);
  EXPECT_EQ(Page()->Page(), 0);

  EXPECT_EQ(Tap(kRightKey), kSilence);
  ASSERT_EQ(Page()->CurrentState(), OptionHowtoMenu::kSlidingOn);
  // Left, Right and cancel while sliding are not taken.
  Tap(kLeftKey);
  Tap(kCancelKey);
  Tap(kRightKey);
  Steps(OptionHowtoMenu::kSlideFrames - 7);
  ASSERT_EQ(Page()->CurrentState(), OptionHowtoMenu::kShowing);
  EXPECT_EQ(Page()->Page(), 1);
  EXPECT_EQ(Page()->NextId(), 1);

  EXPECT_EQ(Tap(kRightKey), kSilence);
  EXPECT_EQ(Page()->CurrentState(), OptionHowtoMenu::kShowing);
  EXPECT_EQ(Page()->Page(), 1);
  // Decide means nothing here.
  EXPECT_EQ(Tap(kDecideKey), kSilence);
  EXPECT_EQ(Page()->CurrentState(), OptionHowtoMenu::kShowing);
}

TEST_P(HowtoTest, CancelLeavesAndGivesEveryPictureBack) {
  OpenShowing();
  ToSecondPage();
  const int drawables = LivePageDrawables();
  EXPECT_EQ(drawables, 3);
  EXPECT_EQ(Step(kCancelKey), CSoundMgr::kCancel);
  if (Embedded()) {
    // The host ended the page at once; no scene was asked for.
    EXPECT_EQ(Page(), nullptr);
    EXPECT_TRUE(Host()->ended);
    EXPECT_EQ(Requested(kPageLayer), 0);
    EXPECT_EQ(Requested(4), 0);
  } else {
    // As a scene it asks for the options menu from the next frame on.
    ASSERT_NE(Page(), nullptr);
    EXPECT_TRUE(Page()->IsFinished());
    EXPECT_EQ(Page()->NextId(), EmbeddablePage::kOptionsScene);
    EXPECT_EQ(Requested(kPageLayer), 0);
    Step();
    EXPECT_EQ(Requested(kPageLayer), EmbeddablePage::kOptionsScene);
    EXPECT_EQ(Requested(4), kSceneEmpty);
    Step();
    EXPECT_EQ(SceneOn(kPageLayer), EmbeddablePage::kOptionsScene);
  }
  EXPECT_EQ(LivePageDrawables(), 0);
  EXPECT_FALSE(Built(kSlot, 0));
  EXPECT_FALSE(Built(kSlot, 1));

  // Opened again, it builds its pictures again.
  Open(OptionHowtoMenu::kSceneId, Embedded());
  EXPECT_TRUE(Built(kSlot, 0));
  EXPECT_EQ(LivePageDrawables(), drawables);
}

INSTANTIATE_TEST_SUITE_P(AsSceneAndEmbedded, HowtoTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Embedded" : "Scene"; });

TEST_F(PageFixture, AHowtoPageWithoutItsPicturesStillPagesAndLeaves) {
  graphics_.ReleaseSlotTextures(OptionPicturePage::kHowtoSlot);
  Open(OptionHowtoMenu::kSceneId, false);
  OptionHowtoMenu* page = Shown<OptionHowtoMenu>();
  ASSERT_NE(page, nullptr);
  Steps(OptionHowtoMenu::kSlideFrames);
  EXPECT_EQ(page->CurrentState(), OptionHowtoMenu::kShowing);
  EXPECT_TRUE(DrawnWith(kPage0).empty());
  Tap(kCancelKey);
  EXPECT_EQ(Requested(kPageLayer), EmbeddablePage::kOptionsScene);
}

}  // namespace
