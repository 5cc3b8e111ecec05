// Tests of the knight's event commands: the banner and its hold, the fresh span, the spell, flags, windows, pictures, the camera pan and the choice window.
#include <gtest/gtest.h>

#include "runtime/draw/CDrawTex.h"
#include "runtime/ui/design/CUIFont.h"
#include "runtime/ui/design/CUITex.h"
#include "runtime/ui/design/CUIWindow.h"
#include "runtime/ui/design/UIByName.h"
#include "tests/modes/knight/events/KnightEventsFixture.h"
#include "tools/writers/LogCapture.h"

namespace {

using hgtools::UnrealTimeTableWriter;
using knightevents::FlagScriptRow;

// Each test hands one command to the event state through Run, as a type, a parameter and texts,
// then reads the outcome from State(), the battle, its timer or the event flags. Nothing advances
// by itself here: a banner counts down only when the test calls KnightEvent_DrawHUD, a camera pan
// moves only through KnightEvent_PanCamera, and a picture through UpdateImageAnims. Tests that
// look at windows or pictures use the second fixture, which opens the designs first. Commands may
// also name a trigger, whose flag shows that it fired.
class KnightEventCommandTest : public knightevents::KnightEventsTest {};

TEST_F(KnightEventCommandTest, ABannerHoldsTheBattle80FramesAndAnEmptyOneClearsItWithoutHolding) {
  Run(0, 6, "", "The bridge");
  EXPECT_EQ(State()->bannerFrames, 80);
  EXPECT_EQ(battle_->wait, 80) << "the banner holds the whole battle";
  EXPECT_STREQ(State()->bannerText, "The bridge");

  // The hold of the first banner is cleared by hand, so that a wait of 0 after the second command
  // proves that the empty banner added none. Without this the old 80 would still stand.
  battle_->wait = 0;
  Run(0, 6, "", "");
  EXPECT_EQ(State()->bannerFrames, 0) << "an empty banner clears the one shown";
  EXPECT_EQ(battle_->wait, 0) << "and holds nothing";
}

TEST_F(KnightEventCommandTest, TheBannerCountsDownOnDrawnFramesButNotInThePauseMenu) {
  Run(0, 6, "", "Go");
  KnightEvent_DrawHUD(State());
  EXPECT_EQ(State()->bannerFrames, 79);
  for (int32_t paused : {CKnightBattle::kStatePauseOpen, CKnightBattle::kStatePause, CKnightBattle::kStatePauseClose}) {
    battle_->state = paused;
    KnightEvent_DrawHUD(State());
    EXPECT_EQ(State()->bannerFrames, 79) << paused;
  }
  battle_->state = CKnightBattle::kStatePlay;
  // 79 frames are left, so 100 draws go 21 past the end and show that the count does not fall
  // below 0.
  for (int i = 0; i < 100; ++i) KnightEvent_DrawHUD(State());
  EXPECT_EQ(State()->bannerFrames, 0) << "it stops at none";
}

TEST_F(KnightEventCommandTest, AFreshSpanGivesTheWholeLimitWhateverIsLeft) {
  for (int remaining : {29990, 12340, 10, 0}) {
    battle_->timer->SetRemain(remaining);
    // The text "-5000" must not count: every round ends at 30000, neither 5000 short of it nor
    // 5000 below what was left.
    Run(18, 0, "-5000");
    EXPECT_EQ(battle_->timer->GetRemain(), 30000) << remaining;
    EXPECT_EQ(static_cast<int>(battle_->timer->previousShownRemaining), remaining) << "the span before is kept";
  }
  // Only the state's pointer is cleared. The fixture still owns the battle, so its timer can be
  // read to see that the command left the 100 alone.
  State()->battle = nullptr;
  battle_->timer->SetRemain(100);
  Run(18, 0);
  EXPECT_EQ(battle_->timer->GetRemain(), 100) << "only with a battle";
}

TEST_F(KnightEventCommandTest, TheSpellCommandSetsTheContinueFlagOrCastsTheSpellAndStillFiresItsTrigger) {
  // The first value is the flag to set, the second the flag to clear. -1 clears none, so trigger 7
  // does no more than set flag 42.
  LoadTriggers({knightevents::TriggerRow(7, KNIGHT_EVENTLIST::kFlag, {42.0f, -1.0f, 0.0f, 0.0f})});
  battle_->state = CKnightBattle::kStatePlay;
  Run(22, 0);
  EXPECT_EQ(battle_->continueAfterSpell, 1);
  EXPECT_EQ(battle_->state, CKnightBattle::kStatePlay);
  Run(22, 1);
  EXPECT_EQ(battle_->state, CKnightBattle::kStateSpell);
  // Both results of the earlier commands are undone, so that a change made by parameter 2 would
  // show.
  battle_->state = CKnightBattle::kStatePlay;
  battle_->continueAfterSpell = 0;
  Run(22, 2, "", "", "", "", 7);
  EXPECT_EQ(battle_->state, CKnightBattle::kStatePlay) << "an unknown parameter does nothing";
  EXPECT_EQ(battle_->continueAfterSpell, 0);
  EXPECT_TRUE(Flag(42)) << "but its trigger fires";
}

TEST_F(KnightEventCommandTest, FlagCommandsKeepToTheBattlesFlags) {
  // The flag number travels as text, while the parameter picks the action: 3 sets it and 4 clears
  // it.
  Run(4, 3, "150");
  EXPECT_TRUE(Flag(150));
  Run(4, 4, "150");
  EXPECT_FALSE(Flag(150));
  Run(4, 3, "200");
  EXPECT_FALSE(Flag(200)) << "flags from 200 on are the hero quest's";
}

TEST_F(KnightEventCommandTest, TheRunSwitchStopsAndStartsTheActorsAndTheTimer) {
  // The stop comes first so that the start after it has something to restore. Both the actors and
  // the timer must follow the switch, or the battle time would run on while the units stand still.
  Run(5, 4);
  EXPECT_FALSE(State()->ActorsRun());
  EXPECT_EQ(battle_->timer->running, 0);
  Run(5, 3);
  EXPECT_TRUE(State()->ActorsRun());
  EXPECT_EQ(battle_->timer->running, 1);
  EXPECT_NE(State()->flags & KnightEventState::kEventsRun, 0u) << "the events always run";
}

// A separate fixture keeps the designs out of the tests above and below, one of which depends on
// the choice window not being found.
class KnightEventWindowTest : public knightevents::KnightEventsTest {
 protected:
  // The base constructor has already built the state and the root by now, which OpenDesigns needs
  // for its KnightEvent_InitWindows call.
  KnightEventWindowTest() { OpenDesigns(); }
};

TEST_F(KnightEventWindowTest, AWindowTakesStyleFiveWhenAskedAndTheOrdinaryStyleOtherwise) {
  // Only "5" is passed through; "3" gives 2 as well, so the text is not simply copied. Window 1 is
  // used again in each round, so the second round also proves that a style of 5 is put back to 2.
  const struct {
    const char* asked;
    int32_t style;
  } cases[] = {{"5", 5}, {"3", 2}, {"", 2}, {"0", 2}};
  for (const auto& c : cases) {
    Run(6, 3, "1", "100_150_300_100", c.asked);
    auto* window = dynamic_cast<CUIWindow*>(EventWindows::Window(1));
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->Visible());
    EXPECT_EQ(window->Record()->workNum, c.style) << c.asked;
  }
  // Hiding keeps the window in its slot: it is still found here and only its visibility changes.
  Run(6, 4, "1");
  EXPECT_FALSE(dynamic_cast<CUIWindow*>(EventWindows::Window(1))->Visible());
}

TEST_F(KnightEventWindowTest, AMessageShowsWholeWhileTheScriptsWaitsAreSkipped) {
  // LoadScript also points the state at stageUtt, the table whose waits are switched off further
  // down.
  LoadScript(UnrealTimeTableWriter().Label("Go", FlagScriptRow(1)));
  Run(0, 5, "1", "Sage", "Hold the gate.", "Now");
  auto* line2 = dynamic_cast<CUIFont*>(CBaseUI::FindChild(EventWindows::Window(1), "font2"));
  ASSERT_NE(line2, nullptr);
  EXPECT_STREQ(line2->Text(), "Hold the gate.");
  EXPECT_FLOAT_EQ(line2->layout0, 2.0f);
  // The delay is derived from the line above: "Sage" has 4 bytes, 4 / 4 = 1, held as -1.
  EXPECT_EQ(line2->layout1, -1) << "after a quarter of the four bytes above";
  root_->stageUtt->SetWaitsEnabled(false);
  // The same message is sent again, so the two layout values can only differ because of the waits.
  // line2 still points into window 1, which is used again.
  Run(0, 5, "1", "Sage", "Hold the gate.", "Now");
  EXPECT_FLOAT_EQ(line2->layout0, 0.0f);
  EXPECT_EQ(line2->layout1, 0);
  for (int p : {0, 1}) Run(0, p, "1", "log me");  // no message log in this mode: nothing to see, nothing to break
}

TEST_F(KnightEventWindowTest, PictureMovesCarryTheirDepthAndDoNotJumpWhileWaitsAreSkipped) {
  LoadScript(UnrealTimeTableWriter().Label("Go", FlagScriptRow(1)));
  Run(7, 3, "", "100_50_10", "0_0_32_32", "0_0_32_32");
  CUITex* image = EventWindows::Image(3);
  ASSERT_NE(image, nullptr);
  EXPECT_TRUE(image->IsActive());
  root_->stageUtt->SetWaitsEnabled(false);
  // From (100, 50, 10) to (200, 150, 30) in 10 frames makes steps of 10, 10 and 2. One update
  // therefore gives x = 110 and z = 12.
  Run(15, 3, "200_150_30", "10");
  KnightEvent_Windows(State()).UpdateImageAnims(false);
  EXPECT_FLOAT_EQ(image->GetDrawPosition().x, 110.0f) << "skipped waits do not make it jump";
  EXPECT_FLOAT_EQ(image->GetDrawPosition().z, 12.0f) << "the depth moves with it";
  // Nine more updates complete the ten frames and must land exactly on the target.
  for (int i = 0; i < 9; ++i) KnightEvent_Windows(State()).UpdateImageAnims(false);
  EXPECT_FLOAT_EQ(image->GetDrawPosition().y, 150.0f);
  EXPECT_FLOAT_EQ(image->GetDrawPosition().z, 30.0f);

  // With 0 frames the picture is placed by the command itself; no update is called before the
  // check.
  Run(15, 3, "0_0_5", "0");
  EXPECT_FLOAT_EQ(image->GetDrawPosition().x, 0.0f) << "no frames to move in: there at once";
  EXPECT_FLOAT_EQ(image->GetDrawPosition().z, 5.0f);

  // A move of 20 frames is left unfinished so that hiding the picture has something to end.
  Run(15, 3, "300_0_5", "20");
  Run(10, 3);
  EXPECT_FALSE(image->IsActive());
  // Pictures are numbered from 1 and the array from 0, so picture 3 is images[2].
  EXPECT_EQ(State()->images[2].framesLeft, 0) << "hiding a picture ends its move";
  Run(7, 12, "", "1_1_1");  // numbers beyond eleven name no picture
  // By the same count picture 0 would be index -1. No expectation follows: the test is that the
  // call returns without touching a picture.
  Run(15, 0, "1_1_1", "3");
}

TEST_F(KnightEventWindowTest, TheChoiceWindowAsksThroughTheBattlesCursorAndStartsTheAnswersLabel) {
  // Each label sets its own flag, so the flags tell which answer was started.
  LoadScript(UnrealTimeTableWriter().Label("Yes", FlagScriptRow(1)).Label("No", FlagScriptRow(2)));
  Run(21, 0, "Yes", "No");
  ASSERT_NE(FindUIWindow("UIISelectWindow_K"), nullptr);
  EXPECT_EQ(battle_->choiceOpen, 1);
  EXPECT_EQ(battle_->choice, -1);
  EXPECT_TRUE(KnightEvent_ScriptRunning(State())) << "an open choice holds the battle like a script";

  CBaseUI* window = FindUIWindow("UIISelectWindow_K");
  battle_->answer = -1;
  // The window's callback is called by hand. It asks the battle for the answer, and
  // AnsweringBattle returns the value set here: -1 means undecided, 1 the second label, "No".
  KnightEvent_OnSelectWindow(kUIMessageRunning, 0, battle_.get(), window);
  EXPECT_EQ(battle_->choiceOpen, 1) << "no answer yet";
  battle_->answer = 1;
  KnightEvent_OnSelectWindow(kUIMessageRunning, 0, battle_.get(), window);
  EXPECT_EQ(battle_->choiceOpen, 0);
  EXPECT_EQ(root_->stageUtt->RunningCount(), 1) << "the answer's label runs";
  // Answering only starts the label. Its row runs, and flag 2 is set, when the label pass is
  // called.
  KnightEvent_UpdateUTT(State());
  EXPECT_TRUE(Flag(2));
  EXPECT_FALSE(Flag(1));
}

TEST_F(KnightEventCommandTest, AChoiceWindowMissingFromTheDesignsIsNotAsked) {
  // The capture must exist before the command runs, or the logged line would be missed. This
  // fixture opens no designs, so the window cannot be found.
  hgtools::LogCapture log;
  Run(21, 0, "Yes", "No");
  EXPECT_EQ(battle_->choiceOpen, 0) << "with no window to answer in, the battle would wait for good";
  EXPECT_FALSE(KnightEvent_ScriptRunning(State()));
  EXPECT_GE(log.Count(), 1u);
}

TEST_F(KnightEventCommandTest, ACameraPanStepsFromTheCameraToItsTargetAndTheOffCommandResetsIt) {
  // The texts are the target tile, the zoom and the number of frames. Tile 10 lies at 10 * 32 =
  // 320 pixels.
  Run(8, 3, "10_5", "2", "4");
  ASSERT_EQ(State()->panOn, 1);
  EXPECT_EQ(State()->panFrames, 4);
  // This is read after the command, which has worked out the steps but not yet moved the camera.
  const float startX = State()->cameraX;
  EXPECT_FLOAT_EQ(State()->panTargetX, 320.0f) << "32 pixels a tile (no map to keep it in)";
  EXPECT_FLOAT_EQ(State()->panStepX, (320.0f - startX) / 4.0f);
  // The zoom goes from 1 to 2 in 4 frames, (2 - 1) / 4 = 0.25 a frame.
  EXPECT_FLOAT_EQ(State()->zoomStep, 0.25f);
  EXPECT_FLOAT_EQ(State()->viewHalfWidth, 240.0f);
  while (State()->panFrames > 0) KnightEvent_PanCamera(State());
  EXPECT_FLOAT_EQ(State()->cameraX, 320.0f);
  EXPECT_FLOAT_EQ(State()->zoom, 2.0f);

  Run(9, 3, "0_0", "0", "0");
  EXPECT_EQ(State()->panFrames, 1) << "0 frames count as one";
  // The camera stands at 320 and the target is 0, so the single frame has to cover 0 - 320 = -320.
  EXPECT_FLOAT_EQ(State()->panStepX, -320.0f) << "a pan under way goes on from where the camera is";

  Run(8, 4);
  EXPECT_EQ(State()->panOn, 0);
  EXPECT_FLOAT_EQ(State()->zoom, 1.0f);
  EXPECT_FLOAT_EQ(State()->viewHalfWidth, 0.0f);
  EXPECT_EQ(State()->panFrames, 0);
}

TEST_F(KnightEventCommandTest, ABattlePanRunsFromOnePointToAnotherAtAZoomOfOne) {
  // A zoom other than 1 is set first, so that the 1 checked below is seen to come from the pan.
  State()->zoom = 1.5f;
  // Both axes have 300 pixels to go in 30 frames, which makes 10 a frame.
  KnightEvent_StartPan(State(), 100.0f, 50.0f, 400.0f, 350.0f, 30);
  EXPECT_EQ(State()->panOn, 1);
  EXPECT_FLOAT_EQ(State()->cameraX, 100.0f);
  EXPECT_FLOAT_EQ(State()->panStepX, 10.0f);
  EXPECT_FLOAT_EQ(State()->panStepY, 10.0f);
  EXPECT_FLOAT_EQ(State()->zoom, 1.0f);
  EXPECT_FLOAT_EQ(State()->zoomStep, 0.0f);
  EXPECT_FLOAT_EQ(State()->viewHalfHeight, 135.0f);
  // The step is distance over frames, so a count of 0 has to be raised to 1 before the division.
  KnightEvent_StartPan(State(), 0.0f, 0.0f, 10.0f, 0.0f, 0);
  EXPECT_EQ(State()->panFrames, 1) << "a pan takes a frame at least";
}

TEST_F(KnightEventCommandTest, APanToTheKnightNeedsTheKnight) {
  Run(8, 3, "<KNIGHT_POS>", "1", "10");
  EXPECT_EQ(State()->panOn, 0) << "no knight, no pan";
  // The actor and its node live on the stack and are only lent to the knight through plain
  // pointers.
  ActionActor actor;
  cMovableNode node;
  node.x = 400.0f;
  node.y = 300.0f;
  actor.positionNode = &node;
  battle_->knight = std::make_unique<KnightCtrl>();
  battle_->knight->actor = &actor;
  Run(8, 3, "<KNIGHT_POS>", "1", "10");
  EXPECT_EQ(State()->panOn, 1);
  // The node's position is already in pixels and is taken as it is, unlike the tile numbers of the
  // ordinary pan.
  EXPECT_FLOAT_EQ(State()->panTargetX, 400.0f);
  EXPECT_FLOAT_EQ(State()->panTargetY, 300.0f);
  // The battle outlives this function and is freed by the fixture, so it must let go of the local
  // actor before that goes out of scope.
  battle_->knight->actor = nullptr;
}

TEST_F(KnightEventCommandTest, CommandsTheKnightDoesNotRunStillFireTheirTrigger) {
  LoadTriggers({knightevents::TriggerRow(3, KNIGHT_EVENTLIST::kFlag, {10.0f, -1.0f, 0.0f, 0.0f})});
  for (int type : {2, 3, 11, 14, 17, 19, 20, 24, 25, 26, 27, 28, 29, 30, 31, 33, -1}) {
    // The flag is cleared in each round, so that it proves the trigger fired for this very type
    // and is not left over from the one before.
    global_->eventFlags->Set(10, 0);
    Run(type, 3, "1_1_1", "5", "", "", 3);
    EXPECT_TRUE(Flag(10)) << type;
  }
}

}  // namespace
