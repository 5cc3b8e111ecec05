// Tests of the quest root's draw helpers: the remaining-time tint, the shadowed parts and the root's notices.
#include <gtest/gtest.h>

#include "modes/dori/CDoriStatusWindow.h"
#include "modes/dori/root/CDoriZemra.h"
#include "modes/dori/root/TimeColor.h"
#include "runtime/Global.h"
#include "tests/modes/dori/DoriTestSupport.h"
#include "world/chars/CCharDori.h"

namespace {

class DrawTest : public doritest::DoriFixture {};

TEST_F(DrawTest, TheTimeTintRunsFromWhiteThroughOrangeToTheDarkEnd) {
  struct Case {
    int32_t ms;
    int variant;
    uint32_t colour;
  };
  // Red stays full down to 5000 ms while green falls from 255 over 191 to 127 and blue from 255
  // over 127 to its floor. The floor is 32 for the strong tint and 200 for the pale one, which
  // lifts the pale green at 5000 ms too. Below 8 ms both variants turn plain red, negative times
  // included.
  const Case cases[] = {
      {20000, kTimeColorStrong, 0xFFFFFFFFu}, {15001, kTimeColorPale, 0xFFFFFFFFu},
      {15000, kTimeColorStrong, 0xFFFFFFFFu}, {15000, kTimeColorPale, 0xFFFFFFFFu},
      {10000, kTimeColorStrong, 0xFFFFBF7Fu},  // half way: v = 127.5
      {5000, kTimeColorStrong, 0xFFFF7F20u},   // blue 1 lifted to the floor
      {5000, kTimeColorPale, 0xFFFFC8C8u},     {8, kTimeColorStrong, 0xFF802080u},
      {8, kTimeColorPale, 0xFFC8C8C8u},        {7, kTimeColorStrong, 0xFFFF0000u},
      {0, kTimeColorStrong, 0xFFFF0000u},      {-50, kTimeColorPale, 0xFFFF0000u},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GetTimeColor(c.ms, c.variant), c.colour) << c.ms << " variant " << c.variant;
  }
  // Online the time is not tinted: even 0 ms, plain red a moment ago, comes out white.
  global_->netPlay = 1;
  EXPECT_EQ(GetTimeColor(0, kTimeColorStrong), 0xFFFFFFFFu);
  global_->netPlay = 0;
}

TEST_F(DrawTest, ShadowedPartsAdvanceByTheirWidthAndMark) {
  float x = 100.0f;
  // The position is passed by reference and moved on by each call, so three large parts without a
  // mark end at 100 + 3 * 140 = 520.
  for (int i = 0; i < 3; ++i) DrawShadowedNumber(5, true, x, 20.0f, false, 255);
  EXPECT_EQ(x, 100.0f + 3 * 140.0f);
  x = 0.0f;
  DrawShadowedNumber(5, false, x, 20.0f, true, 128);
  // The small part is 40 wide and its mark adds 28.
  EXPECT_EQ(x, 40.0f + 28.0f);
}

TEST_F(DrawTest, TheResumeNoticeLastsItsCountdownAndAnIdleScriptClearsTheSkip) {
  CDoriZemra root;
  root.resumeCountdown = CDoriZemra::kResumeFrames;
  root.State().skipCounter = 12;
  root.skipping = 1;
  int frames = 0;
  // The bound of 1000 frames ends the loop if the countdown never falls, so the test fails instead
  // of hanging.
  while (root.resumeCountdown > 0 && frames < 1000) {
    root.Draw();
    ++frames;
  }
  EXPECT_EQ(frames, CDoriZemra::kResumeFrames);
  EXPECT_EQ(root.State().skipCounter, 0);
  EXPECT_EQ(root.skipping, 0);
}

TEST_F(DrawTest, TheHerosStatusWindowIsDrawnOnlyInTheStatusStates) {
  LoadItems({doritest::Item(0, 2, 0)});
  CDoriZemra root;
  CCharDoriPlayer hero(&items_, 0);
  root.State().ownHero = &hero;
  CDoriStatusWindow window;
  window.Open(&hero, 0, &items_);
  hero.statusWindow = &window;
  // Packets are counted as a difference, so those queued by earlier draws do not matter.
  const auto packetsIn = [&](int32_t state) {
    root.State().questState = state;
    const int before = global_->drawMgr->PacketCount();
    root.Draw();
    return global_->drawMgr->PacketCount() - before;
  };
  // The playing state gives the baseline, since the root may draw other things too. The status
  // states have to add packets on top of it.
  const int playing = packetsIn(CDoriZemra::kQuestPlaying);
  for (int32_t state : {CDoriZemra::kQuestStatusOpen, CDoriZemra::kQuestStatus, CDoriZemra::kQuestStatusClose}) {
    EXPECT_GT(packetsIn(state), playing) << state;
  }
  // Locals are destroyed in reverse order, first the window, then the hero and last the root. Both
  // pointers are cleared so that neither destructor meets an object that is already gone.
  hero.statusWindow = nullptr;
  root.State().ownHero = nullptr;
}

}  // namespace
