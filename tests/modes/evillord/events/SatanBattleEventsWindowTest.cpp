// Tests of the evil-lord event windows and images: set-up, messages and their reveal, image fades and moves, the panel and the choice window.
#include <gtest/gtest.h>

#include "runtime/draw/CDrawTex.h"
#include "runtime/ui/design/CUIFont.h"
#include "runtime/ui/design/CUIManager.h"
#include "runtime/ui/design/CUITex.h"
#include "runtime/ui/design/CUIWindow.h"
#include "runtime/ui/design/UIByName.h"
#include "tests/modes/evillord/events/SatanEventsFixture.h"

namespace {

// The constructor opens the designs, so a test starts with the windows and images set up and
// hidden. Most steps go through Run, whose first number picks the command and whose second picks
// the action or the image; the results are read back from the UI nodes.
class SatanBattleEventsWindowTest : public satanevents::SatanEventsTest {
 protected:
  SatanBattleEventsWindowTest() { OpenDesigns(); }

  CUITex* Image(int n) {
    char name[16];
    // The number is padded to two digits, so image 2 is looked up as UIImage02. The result is null
    // when the child is missing or is of another class.
    std::snprintf(name, sizeof name, "UIImage%02d", n);
    return dynamic_cast<CUITex*>(CBaseUI::FindChild(FindUIWindow("UIImage_Offset"), name));
  }
  CUIWindow* Window(int n) {
    char name[16];
    std::snprintf(name, sizeof name, "UIWindow%02d", n);
    return dynamic_cast<CUIWindow*>(CBaseUI::FindChild(FindUIWindow("UIWindow_Offset"), name));
  }
  // Reads the first of the packet's corner colours. The image must exist, as the pointer is not
  // checked.
  uint32_t Colour(int n) { return Image(n)->Drawable()->packet.colour[0]; }
  // Whether the open design of that root node is shown.
  static bool Shown(const CBaseUI* root) {
    // The active state is kept in the manager's instance and not in the node, so the instance is
    // found by comparing root records. Empty places are skipped, and a root that is not open
    // counts as not shown.
    CUIManager* manager = root->Manager();
    for (int i = 0; i < manager->RootCount(); ++i) {
      const UIInstance* instance = manager->Instance(i);
      if (instance != nullptr && instance->root == root->Record()) return instance->active != 0;
    }
    return false;
  }
};

TEST_F(SatanBattleEventsWindowTest, SetUpHidesEveryWindowAndImage) {
  ASSERT_NE(Window(2), nullptr);
  EXPECT_FALSE(Window(1)->Visible());
  EXPECT_FALSE(Window(2)->Visible());
  for (int n = 1; n <= 11; ++n) {
    ASSERT_NE(Image(n), nullptr);
    EXPECT_FALSE(Image(n)->IsActive()) << n;
  }
  EXPECT_EQ(battle_->events.windowOpen, 0);
}

TEST_F(SatanBattleEventsWindowTest, AMessageFillsTheLinesAndRevealsTheLaterOnesAfterThoseAbove) {
  // Command 6 with parameter 3 opens a window from its number, its rectangle as x_y_width_height
  // and its style.
  Run(6, 3, "1", "100_500_800_150", "2");
  EXPECT_TRUE(Window(1)->Visible());
  EXPECT_FLOAT_EQ(Window(1)->GetPosition().x, 100.0f);
  EXPECT_EQ(Window(1)->Record()->workNum, 2) << "the window's style";
  // Command 0 with parameter 5 puts the texts after the window number into the lines from the top
  // down.
  Run(0, 5, "1", "Dark Lord", "We march tonight.", "Go");
  auto* line1 = dynamic_cast<CUIFont*>(CBaseUI::FindChild(Window(1), "font1"));
  auto* line2 = dynamic_cast<CUIFont*>(CBaseUI::FindChild(Window(1), "font2"));
  auto* line3 = dynamic_cast<CUIFont*>(CBaseUI::FindChild(Window(1), "font3"));
  ASSERT_NE(line3, nullptr);
  EXPECT_STREQ(line2->Text(), "We march tonight.");
  EXPECT_EQ(line1->slot, 6);
  EXPECT_EQ(line3->slot, 8);
  EXPECT_FLOAT_EQ(line1->layout0, 0.0f);
  EXPECT_FLOAT_EQ(line2->layout0, 2.0f);
  // The wait of a line is the byte count of the lines above it divided by 4, without the remainder
  // and stored as a negative number: 9 / 4 gives 2, and (9 + 17) / 4 gives 6.
  EXPECT_EQ(line2->layout1, -2);  // a quarter of 9 bytes
  EXPECT_EQ(line3->layout1, -6);  // a quarter of 9 + 17 bytes

  // The same message is sent again because the reveal values are written when the lines are
  // filled; skipping turns them into 0 at that moment.
  battle_->events.skipOn = 1;
  Run(0, 5, "1", "Dark Lord", "We march tonight.", "Go");
  EXPECT_FLOAT_EQ(line2->layout0, 0.0f) << "skipping shows the lines whole";
  EXPECT_EQ(line3->layout1, 0);

  Run(6, 3, "1", "0_0_10_3", "0");
  EXPECT_STREQ(line2->Text(), "") << "opening the window empties its lines";
  Run(6, 4, "1");
  EXPECT_FALSE(Window(1)->Visible());
}

// The numbers lie just beyond both ends of the range and below zero. They go through the three
// image commands: 7 shows an image, 12 fades its colour and 15 moves it.
TEST_F(SatanBattleEventsWindowTest, ImageCommandsIgnoreNumbersOutsideOneToEleven) {
  for (const int32_t n : {0, 12, -1}) {
    Run(7, n, "", "1_2_3", "0_0_8_8", "0_0_8_8");
    Run(12, n, "0_0_0_0", "0");
    Run(15, n, "5_5", "0");
  }
  for (int n = 1; n <= 11; ++n) EXPECT_FALSE(Image(n)->IsActive());
  Run(7, 11, "", "1_2_3", "4_5_8_9", "0_0_16_16");
  EXPECT_TRUE(Image(11)->IsActive());
  // The second text is the position with its depth as third part, and the third text is the target
  // rectangle, whose third part is the width of 8.
  EXPECT_FLOAT_EQ(Image(11)->GetDrawPosition().z, 3.0f);
  EXPECT_FLOAT_EQ(Image(11)->Dest().width, 8.0f);
}

TEST_F(SatanBattleEventsWindowTest, AColourFadeStepsEachChannelAndNoFramesSetsItAtOnce) {
  Run(7, 2, "", "0_0_0", "0_0_8_8", "0_0_8_8");
  // A known starting colour makes the result independent of the design.
  Image(2)->Drawable()->packet.SetColour(0xFF000000u);
  Run(12, 2, "100_50_0_255", "0");
  // The text gives red, green, blue and alpha, while the packet keeps alpha at the top: 100, 50, 0
  // and 255 become FF 64 32 00.
  EXPECT_EQ(Colour(2), 0xFF643200u);
  Run(12, 2, "0_250_10_55", "10");  // alpha 255 -> 55, red 100 -> 0, green 50 -> 250, blue 0 -> 10
  EXPECT_EQ(Image(2)->Record()->workNum, 10);
  // Over ten frames the steps are alpha -20, red -10, green +20 and blue +1, which ends at 55, 0,
  // 250 and 10, or 37 00 FA 0A. workNum holds the frames left, and at 0 a further update must
  // leave the colour alone.
  for (int i = 0; i < 10; ++i) battle_->UpdateImageAnims();
  EXPECT_EQ(Colour(2), 0x3700FA0Au);
  battle_->UpdateImageAnims();
  EXPECT_EQ(Colour(2), 0x3700FA0Au) << "the fade has ended";
  EXPECT_EQ(Image(2)->Record()->workNum, 0);
}

TEST_F(SatanBattleEventsWindowTest, AMoveStepsTowardsTheTargetAndJumpsThereWhenSkippingOrWithoutFrames) {
  Run(7, 3, "", "10_20_5", "0_0_8_8", "0_0_8_8");
  // From (10, 20) to (50, 60) in 4 frames is 10 pixels per frame on both axes, so one update leads
  // to (20, 30). The 9 in the text is not taken as a depth.
  Run(15, 3, "50_60_9", "4");
  battle_->UpdateImageAnims();
  EXPECT_FLOAT_EQ(Image(3)->GetDrawPosition().x, 20.0f);
  EXPECT_FLOAT_EQ(Image(3)->GetDrawPosition().y, 30.0f);
  // Three updates would reach the target; the two extra ones show that the image does not run past
  // it.
  for (int i = 0; i < 5; ++i) battle_->UpdateImageAnims();
  EXPECT_FLOAT_EQ(Image(3)->GetDrawPosition().x, 50.0f);
  EXPECT_FLOAT_EQ(Image(3)->GetDrawPosition().z, 5.0f) << "moves keep the depth";

  Run(15, 3, "0_0", "0");
  EXPECT_FLOAT_EQ(Image(3)->GetDrawPosition().x, 0.0f) << "no frames: there at once";
  Run(15, 3, "100_0", "10");
  battle_->UpdateImageAnims();
  // The move has begun and has nine frames left, so the jump to 100 comes from the skip alone.
  battle_->events.skipOn = 1;
  battle_->UpdateImageAnims();
  EXPECT_FLOAT_EQ(Image(3)->GetDrawPosition().x, 100.0f) << "skipping finishes a move";
  // With skipping still on, a new move of 30 frames ends inside the command itself, before an
  // update.
  Run(15, 3, "7_8", "30");
  EXPECT_FLOAT_EQ(Image(3)->GetDrawPosition().y, 8.0f);
}

TEST_F(SatanBattleEventsWindowTest, ThePanelIsImageElevenPlacedSizedAndColouredAndResetWhenOff) {
  Run(24, 3, "16_32_200_100", "40", "255_0_0_128");
  CUITex* panel = Image(11);
  EXPECT_TRUE(panel->IsActive());
  EXPECT_FLOAT_EQ(panel->GetDrawPosition().x, 16.0f);
  EXPECT_FLOAT_EQ(panel->GetDrawPosition().z, 40.0f);
  EXPECT_FLOAT_EQ(panel->Dest().height, 100.0f);
  // The last corner is read, so a colour given to the first corner alone would not pass. The
  // text's alpha of 128 is the 80 at the top.
  EXPECT_EQ(panel->Drawable()->packet.colour[3], 0x80FF0000u);
  Run(24, 4);
  EXPECT_FALSE(panel->IsActive());
  EXPECT_FLOAT_EQ(panel->Dest().height, 128.0f) << "back as the design has it";
}

TEST_F(SatanBattleEventsWindowTest, TheChoiceStartsTheLabelOfTheAnswerAndCloses) {
  // The two labels set different flags, so the flags tell which answer was started.
  LoadScript(*root_->stageUtt, hgtools::UnrealTimeTableWriter()
                                   .Label("Accept", satanevents::FlagScriptRow(1))
                                   .Label("Refuse", satanevents::FlagScriptRow(2)));
  // Skipping is on before the question so that the test can see the choice window turn it off.
  battle_->events.skipOn = 1;
  Run(21, 0, "Accept", "Refuse");
  CBaseUI* root = FindUIWindow("UIISelectWindow");
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(battle_->events.windowOpen, 1);
  EXPECT_EQ(battle_->events.skipOn, 0);
  EXPECT_TRUE(battle_->IsEventRunning());

  // Calls the window's handler directly with one set of keys, so the steps do not depend on the UI
  // manager's own update.
  const auto step = [&](std::initializer_list<int> keys) {
    PressOnly(keys);
    return CSatanBattle::OnSelectWindow(kUIMessageRunning, 0, battle_.get(), root);
  };
  step({testkeys::kDecideKey});
  EXPECT_EQ(battle_->events.windowOpen, 1) << "decide with no answer chosen does nothing";
  step({testkeys::kDownKey});
  EXPECT_EQ(battle_->events.choice, 1);
  // A step without keys lets go of the down key before decide is pressed.
  step({});
  step({testkeys::kDecideKey});
  EXPECT_EQ(battle_->events.windowOpen, 0);
  // Closing the window just starts the label in the stage script. Its row runs in the next frame,
  // which is why the flags are looked at after Frame.
  EXPECT_EQ(root_->stageUtt->RunningCount(), 1);
  Frame();
  EXPECT_TRUE(Flag(2));
  EXPECT_FALSE(Flag(1));
}

TEST_F(SatanBattleEventsWindowTest, AChoiceWindowWithoutItsAnswersAsksNothing) {
  FreeCscvDictionary();
  hgtools::UIDesignTableWriter table;
  table.AddRoot("UIISelectWindow");
  // The window has a single child, which is not enough for its two answers. An open question
  // counts as a running event, so windowOpen must stay 0 when nobody could answer.
  table.AddChild("UIISelectWindow", "Yes", kUIKindFont);
  hgtools::ContainerWriter dictionary;
  dictionary.Add("LIST_UI_DESIGN", "", hgtools::UIDesignListWriter().Add("UI_Broken.dat").Bytes());
  dictionary.Add("UI_Broken", "", table.Bytes());
  GlobalCscv().Assign(dictionary.Bytes());
  global_->LoadUIDesignList();
  Run(21, 0, "Accept", "Refuse");
  EXPECT_EQ(battle_->events.windowOpen, 0) << "the battle would wait for good";
}

TEST_F(SatanBattleEventsWindowTest, AStopRowShowsTheCursorUntilDecide) {
  hgtools::TimedRow stop = satanevents::FlagRow(1);
  stop.stopType = 1;
  LoadTimes(hgtools::RealTimeTableWriter().Row(30000, stop));
  CBaseUI* cursor = FindUIWindow("SatanCursorAnime");
  ASSERT_NE(cursor, nullptr);
  EXPECT_FALSE(Shown(cursor));
  Frame();
  Frame();
  EXPECT_TRUE(Shown(cursor));
  // One press of decide must both hide the cursor and clear the runner's stopped bit, in the same
  // frame.
  Frame({testkeys::kDecideKey});
  EXPECT_FALSE(Shown(cursor));
  EXPECT_FALSE(Stopped());
}

}  // namespace
