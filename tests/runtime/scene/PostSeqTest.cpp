// The fade layer: fade timing at 60 and 50 frames per second, the frame-closing order and the border bars.
#include "runtime/scene/CPostSeq.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "devtools/CWin32DebugSystem.h"
#include "runtime/GameContext.h"
#include "runtime/scene/DebugStep.h"
#include "runtime/scene/FrameDrawHooks.h"

namespace {

// Draws the fade layer into hooks that record each step and each untextured quad, then checks the
// alpha, order and position of what was drawn. SetFade starts a fade, each Draw shows the current
// colour and then moves it on, and the fade ends by jumping to its target colour. Quad has exact
// equality, so whole lists can be compared. The hooks reach the layer through the shared game
// context, which the fixture fills before each test and resets afterwards.
struct Quad {
  float x, y, width, height;
  uint32_t argb;
  bool operator==(const Quad&) const = default;
};

class RecordingHooks final : public FrameDrawHooks {
 public:
  void RunUIDesigns() override { steps.push_back("designs"); }
  void FlushDrawManager() override { steps.push_back("packets"); }
  void QueueUntexturedQuad(float x, float y, float width, float height, uint32_t argb) override {
    steps.push_back("quad");
    quads.push_back({x, y, width, height, argb});
  }
  void RunButtonGuide() override { steps.push_back("guide"); }
  void FlushQuads() override { steps.push_back("flush"); }

  std::vector<std::string> steps;
  std::vector<Quad> quads;
};

class PostSeqTest : public ::testing::Test {
 protected:
  PostSeqTest() { CurrentGameContext() = GameContext{.drawHooks = &hooks}; }
  // The context holds a pointer to this fixture's hooks, so it is reset before they are destroyed.
  ~PostSeqTest() override { CurrentGameContext() = GameContext{}; }

  // The fade quad's alpha drawn in one frame, or -1 when no fade quad was drawn.
  int DrawFrame() {
    hooks.quads.clear();
    fade.Draw();
    for (const Quad& q : hooks.quads) {
      // Only the fade covers exactly 1280 by 720 from the origin; border bars have other
      // rectangles and are passed over. The top byte of the colour is the alpha.
      if (q.x == 0 && q.y == 0 && q.width == 1280 && q.height == 720) return static_cast<int>(q.argb >> 24);
    }
    return -1;
  }

  RecordingHooks hooks;
  CPostSeq fade;
};

TEST_F(PostSeqTest, FadeFromBlackAtSixtyFramesPerSecond) {
  CPostSeq::SetFade(0xFF000000u, CPostSeq::kFadeIn, &fade, 15);
  EXPECT_EQ(fade.fadeLength, 16);
  // Fifteen requested frames give length 16, and -255 / 16 = -15.9375. The drawn alpha falls by 15
  // a frame, the fraction being dropped, so the 17th frame still shows 15 before the jump to 0.
  EXPECT_FLOAT_EQ(fade.alphaStep, -15.9375f);
  for (int frame = 0; frame < 17; ++frame) ASSERT_EQ(DrawFrame(), 255 - 15 * frame) << frame;
  EXPECT_EQ(fade.fadeType, CPostSeq::kFadeNone);
  EXPECT_EQ(fade.currentColour, 0x00000000u);
  EXPECT_EQ(DrawFrame(), -1);
}

TEST_F(PostSeqTest, FadeLengthScalesToFiftyFramesPerSecond) {
  CurrentGameContext().frameRate = 50;
  CPostSeq::SetFade(0xFF000000u, CPostSeq::kFadeIn, &fade, 15);
  EXPECT_EQ(fade.fadeLength, 13);
  int frames = 0;
  // The limit of 100 turns a fade that never ends into a failed check instead of an endless loop.
  while (fade.fadeType != CPostSeq::kFadeNone && frames < 100) {
    DrawFrame();
    ++frames;
  }
  EXPECT_EQ(frames, 14);
}

TEST_F(PostSeqTest, FadeToBlackStaysDrawn) {
  CPostSeq::SetFade(0xFF102030u, CPostSeq::kFadeOut, &fade, 3);
  EXPECT_EQ(DrawFrame(), -1);  // starts transparent
  // 255 / 4 = 63.75 is applied as 63 a frame.
  EXPECT_EQ(DrawFrame(), 63);
  EXPECT_EQ(DrawFrame(), 126);
  EXPECT_EQ(DrawFrame(), 189);
  EXPECT_EQ(DrawFrame(), 252);  // length 4: five frames drawn, the last step jumps to the target
  EXPECT_EQ(fade.fadeType, CPostSeq::kFadeNone);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(DrawFrame(), 255);
  EXPECT_EQ(fade.currentColour, 0xFF102030u);
}

TEST_F(PostSeqTest, ZeroFramesSetsTheColourAtOnce) {
  CPostSeq::SetFade(0xFF000000u, CPostSeq::kFadeIn, &fade, 15);
  // Replaces the fade that is still running. The colour is used as given, including its alpha of
  // 0x80, and stays there.
  CPostSeq::SetFade(0x80FFFFFFu, CPostSeq::kFadeIn, &fade, 0);
  EXPECT_EQ(fade.fadeType, CPostSeq::kFadeNone);
  EXPECT_EQ(DrawFrame(), 0x80);
  EXPECT_EQ(DrawFrame(), 0x80);
  CPostSeq::SetFade(0xFF000000u, CPostSeq::kFadeIn, &fade, -4);  // no negative length
  EXPECT_EQ(fade.fadeType, CPostSeq::kFadeNone);
  CPostSeq::SetFade(0xFF000000u, CPostSeq::kFadeIn, nullptr, 10);  // no fade layer: nothing
}

TEST_F(PostSeqTest, TransparentColourDrawsNothingEvenWhenHeld) {
  // Alpha 0 means no quad is queued at all, not an invisible one.
  CPostSeq::SetFade(0x00FF0000u, CPostSeq::kFadeHold, &fade, 5);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(DrawFrame(), -1);
}

TEST_F(PostSeqTest, ClosesTheFrameInOrder) {
  CPostSeq::SetFade(0xFF000000u, CPostSeq::kFadeHold, &fade, 5);
  fade.Draw();
  // The two quads are the held fade and the bottom bar. Both are queued before the button guide
  // runs, and the flush comes last.
  std::vector<std::string> expected = {"designs", "packets", "quad", "quad", "guide", "flush"};
  EXPECT_EQ(hooks.steps, expected);
}

TEST_F(PostSeqTest, WindowedDrawsOnlyTheBottomBar) {
  // A letterbox width is set, but without fullScreen it has no effect.
  CurrentGameContext().letterboxX = 100;
  fade.Draw();
  ASSERT_EQ(hooks.quads.size(), 1u);
  EXPECT_EQ(hooks.quads[0], (Quad{0, 720, 1280, 722, 0xFF000000u}));
}

TEST_F(PostSeqTest, FullScreenDrawsTheLetterboxBars) {
  GameContext& context = CurrentGameContext();
  context.fullScreen = true;
  context.letterboxX = 213.33f;
  context.letterboxY = 120.0f;
  fade.Draw();
  // The upper bar ends at y = 0 and the side bars touch x = 0 and x = 1280, so none of them covers
  // the picture. The bottom bar is the same one as in a window.
  std::vector<Quad> expected = {{0, -120, 1280, 120, 0xFF000000u},
                                {-213.33f, -32, 213.33f, 960 + 64, 0xFF000000u},
                                {1280, -32, 213.33f, 960 + 64, 0xFF000000u},
                                {0, 720, 1280, 722, 0xFF000000u}};
  EXPECT_EQ(hooks.quads, expected);
}

TEST_F(PostSeqTest, UpdateRunsTheDebugStep) {
  struct CountingStep final : DebugStep {
    void Update() override { ++calls; }
    int calls = 0;
  } step;
  // With no step registered, Update just passes over it, so only the second call is counted.
  fade.Update();
  SetDebugStep(&step);
  fade.Update();
  SetDebugStep(nullptr);
  EXPECT_EQ(step.calls, 1);
}

// The debug system registers itself when built and withdraws when destroyed, so no pointer to it
// is left behind after the inner block.
TEST_F(PostSeqTest, TheDebugSystemIsTheDebugStepWhileItLives) {
  {
    CWin32DebugSystem debug(std::make_unique<CWin32CheatSystem>());
    EXPECT_EQ(CurrentDebugStep(), &debug);
    EXPECT_EQ(debug.consoleOpen, 0);
    fade.Update();
  }
  EXPECT_EQ(CurrentDebugStep(), nullptr);
}

TEST(PostSeqWithoutHooks, DrawsThroughNoOps) {
  CurrentGameContext() = GameContext{};
  CPostSeq fade;
  CPostSeq::SetFade(0xFF000000u, CPostSeq::kFadeIn, &fade, 2);
  // Without hooks the fade still advances: two requested frames give length 3, which is finished
  // after four draws.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(fade.Draw(), 0);
  EXPECT_EQ(fade.fadeType, CPostSeq::kFadeNone);
}

}  // namespace
