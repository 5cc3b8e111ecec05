// The trap-making night: the budget and the cost, the refused and the forced choices, sleep's bonuses, the building knocks, cancel and the skipped first night.
#include <cstring>

#include "runtime/draw/CDrawTex.h"
#include "runtime/ui/design/CUIFont.h"
#include "runtime/ui/design/CUITex.h"

#include "tests/modes/knight/trapmake/TrapMakeFixture.h"

namespace {

using trapmaketest::kRequestInt;
using trapmaketest::TrapMakeFixture;
using trapmaketest::TrapNight;
// Plays the trap-making scene frame by frame and checks what it leaves in the knight root: tool
// names, icons, count and the two bonuses. A TrapNight goes to Start, RunTo steps to the input
// state, and Press holds keys for one frame and releases them, so that the next press counts as a
// new one. Most numbers follow from one sum: a tool costs the budget minus the guts, and the share
// of the budget left at sleep scales the bonuses. Start plants an old tool, a count of 3 and
// bonuses of 99, so a zero seen later proves a reset.
constexpr int kTrapLeftKey = logical_key::kLeft;
constexpr int kTrapRightKey = logical_key::kRight;
constexpr int kTrapDecideKey = logical_key::kDecide;
constexpr int kTrapCancelKey = logical_key::kCancel;

class KnightTrapMakeTest : public TrapMakeFixture {};

// The default night has guts 0, so a tool costs 100 - 0 = 100 and the first one uses up the whole
// budget.
TEST_F(KnightTrapMakeTest, NoGutsMakesExactlyOneToolAndSleepGivesNoBonus) {
  Start(TrapNight{});
  // No frame has run yet, so Init itself must have cleared the planted name "old" and the count of
  // 3.
  EXPECT_EQ(root_->toolCount, 0) << "the last night's tools are cleared";
  EXPECT_STREQ(root_->toolNames[0], "");
  RunTo(CKnightTrapMake::kStateInput);
  EXPECT_EQ(scene_->Cost(), 100);
  Press({kTrapDecideKey});
  EXPECT_EQ(scene_->MadeCount(), 1);
  EXPECT_EQ(scene_->TimeLeft(), 0);
  EXPECT_EQ(scene_->Cursor(), CKnightTrapMake::kSleepEntry) << "no time for a second tool";
  EXPECT_STREQ(root_->toolNames[0], "tool0");
  EXPECT_EQ(root_->toolIcons[0], 0);
  EXPECT_EQ(root_->toolCount, 1);
  EXPECT_STREQ(scene_->GuideLine(0), "Sleep");
  // The cursor has already jumped to sleep, so the key that made the tool now ends the night.
  Press({kTrapDecideKey});
  EXPECT_EQ(scene_->NextScene(), CKnightTrapMake::kBattleSceneId);
  EXPECT_EQ(root_->trapBonusA, 0);
  EXPECT_EQ(root_->trapBonusB, 0);
}

TEST_F(KnightTrapMakeTest, TheRemainderBecomesTheBonusesAtSleep) {
  TrapNight night;
  // The 30 left cannot pay another 70, so the cursor is moved to sleep with time still unspent.
  night.guts = 30;  // cost 70, one tool leaves 30 of 100
  Start(night);
  RunTo(CKnightTrapMake::kStateInput);
  Press({kTrapDecideKey});
  EXPECT_EQ(scene_->TimeLeft(), 30);
  EXPECT_EQ(scene_->Cursor(), CKnightTrapMake::kSleepEntry);
  Press({kTrapDecideKey});
  // The share is 30 / 100 = 0.3. The base values are the second field of the Vitality row and the
  // fourth of the Stamina row in Start.
  EXPECT_EQ(root_->trapBonusA, 15);  // Vitality 50 x 0.3
  EXPECT_EQ(root_->trapBonusB, 6);   // Stamina 20 x 0.3
}

TEST_F(KnightTrapMakeTest, ALockedToolIsRefusedAndChangesNothing) {
  TrapNight night;
  night.guts = 50;
  // Entries count from 1, so levels[1] belongs to entry 2. A cost of 50 against 100 left rules out
  // time as the reason for the refusal.
  night.levels[1] = 0;
  Start(night);
  RunTo(CKnightTrapMake::kStateInput);
  Press({kTrapRightKey});
  EXPECT_EQ(scene_->Cursor(), 2);
  EXPECT_STREQ(scene_->GuideLine(0), "Build a fence");
  Press({kTrapDecideKey});
  EXPECT_EQ(scene_->LastSound(), CKnightTrapMake::kSoundRefused);
  EXPECT_EQ(scene_->MadeCount(), 0);
  EXPECT_EQ(scene_->TimeLeft(), 100);
  EXPECT_EQ(scene_->Cursor(), 2);
}

// The entries form a ring from 1 to kSleepEntry: left from 1 lands on sleep, and right from sleep
// returns to 1.
TEST_F(KnightTrapMakeTest, TheCursorWrapsAndAMissingGuideShowsNoLines) {
  Start(TrapNight{});
  RunTo(CKnightTrapMake::kStateInput);
  EXPECT_STREQ(scene_->GuideLine(1), "to lure the enemy.");
  Press({kTrapLeftKey});
  EXPECT_EQ(scene_->Cursor(), CKnightTrapMake::kSleepEntry);
  EXPECT_EQ(scene_->LastSound(), CKnightTrapMake::kSoundMove);
  Press({kTrapRightKey});
  EXPECT_EQ(scene_->Cursor(), 1);
  // Two steps from 1 reach entry 3, for which Start writes no guide row. The lookup must then give
  // null and not keep the lines of the entry before.
  for (int i = 0; i < 2; ++i) Press({kTrapRightKey});
  EXPECT_EQ(scene_->Cursor(), 3);
  EXPECT_EQ(scene_->GuideLine(0), nullptr) << "the list has no meat guide";
}

// Five tools at 10 each leave 50, enough for five more, so it is the tool limit and not the time
// that pins the cursor.
TEST_F(KnightTrapMakeTest, AfterTheFifthToolTheCursorStaysOnSleep) {
  TrapNight night;
  night.guts = 90;  // cost 10
  Start(night);
  RunTo(CKnightTrapMake::kStateInput);
  for (int tool = 0; tool < CKnightTrapMake::kTools; ++tool) {
    Press({kTrapDecideKey});
    // While another tool can be made, decide leaves the cursor in place and this press picks the
    // next entry. After the fifth tool the same press must not move it off sleep.
    Press({kTrapRightKey});
  }
  EXPECT_EQ(scene_->MadeCount(), 5);
  EXPECT_EQ(scene_->TimeLeft(), 50);
  // Slot 4 was filled by entry 5. The icon stored is the tool's index, 4, and not its texture
  // number, which would be 24.
  EXPECT_EQ(root_->toolIcons[4], 4);
  EXPECT_STREQ(root_->toolNames[4], "tool4");
  for (const int key : {kTrapLeftKey, kTrapRightKey}) {
    Press({key});
    EXPECT_EQ(scene_->Cursor(), CKnightTrapMake::kSleepEntry);
  }
}

// One tool is made first, so that there is something to build and the missing knocks are due to
// the cancel.
TEST_F(KnightTrapMakeTest, CancelGoesBackWithoutTheBuildingSound) {
  Start(TrapNight{});
  RunTo(CKnightTrapMake::kStateInput);
  Press({kTrapDecideKey});
  Press({kTrapDecideKey, kTrapCancelKey});  // cancel is read last and wins
  EXPECT_EQ(scene_->NextScene(), CKnightTrapMake::kStageSelectSceneId);
  RunToRequest();
  EXPECT_EQ(Layer(2).requestedSceneId, CKnightTrapMake::kStageSelectSceneId);
  EXPECT_EQ(Layer(2).requestInt, kRequestInt);
  EXPECT_EQ(scene_->BuildKnocks(), 0);
  EXPECT_STREQ(root_->toolNames[0], "tool0") << "the list stays as it was filled";
  scene_->Exit();
  // Leaving the scene must not empty the list; the clearing is done by Init when a night starts.
  EXPECT_EQ(root_->toolCount, 1);
}

TEST_F(KnightTrapMakeTest, ToolsAreBuiltWithThreeKnocksBeforeTheBattle) {
  Start(TrapNight{});
  RunTo(CKnightTrapMake::kStateInput);
  Press({kTrapDecideKey});
  Press({kTrapDecideKey});
  RunTo(CKnightTrapMake::kStateGoNext);
  EXPECT_EQ(scene_->BuildKnocks(), 1) << "the first knock on the frame the dark falls";
  // Counted from the frame of the first knock, the request waits kBuildSoundFrames, which leaves
  // room for the other two knocks before the scene changes.
  const int frames = RunToRequest();
  EXPECT_EQ(scene_->BuildKnocks(), 3);
  EXPECT_EQ(frames, CKnightTrapMake::kBuildSoundFrames);
  EXPECT_EQ(Layer(2).requestedSceneId, CKnightTrapMake::kBattleSceneId);
  EXPECT_EQ(Layer(2).requestInt, kRequestInt);
}

TEST_F(KnightTrapMakeTest, SleepingWithoutToolsGoesStraightToTheBattle) {
  Start(TrapNight{});
  RunTo(CKnightTrapMake::kStateInput);
  // Left from entry 1 wraps to sleep with nothing made, so the share is 100 / 100 and the bonuses
  // are the full 50 and 20.
  Press({kTrapLeftKey});
  Press({kTrapDecideKey});
  EXPECT_EQ(root_->trapBonusA, 50);
  EXPECT_EQ(root_->trapBonusB, 20);
  RunTo(CKnightTrapMake::kStateIdle);
  EXPECT_EQ(scene_->BuildKnocks(), 0);
  EXPECT_EQ(Layer(2).requestedSceneId, CKnightTrapMake::kBattleSceneId);
}

// Init decides this alone: no frame runs, yet the battle is already requested. The tools and
// bonuses of an earlier night must go here too, or they would be carried into this battle.
TEST_F(KnightTrapMakeTest, TheUnclearedFirstStageSkipsTheNight) {
  TrapNight night;
  night.stage = 0;
  night.firstStageCleared = false;
  Start(night);
  EXPECT_TRUE(scene_->Skipping());
  EXPECT_EQ(Layer(2).requestedSceneId, CKnightTrapMake::kBattleSceneId);
  EXPECT_EQ(Layer(2).requestInt, kRequestInt);
  EXPECT_EQ(root_->toolCount, 0);
  EXPECT_EQ(root_->trapBonusA, 0);
  EXPECT_EQ(root_->trapBonusB, 0);
  EXPECT_EQ(scene_->GetState(), CKnightTrapMake::kStateIdle);
}

// The stage number is 0 as in the skipped night; only the saved state differs, so the number alone
// must not skip it.
TEST_F(KnightTrapMakeTest, AClearedFirstStageHasItsNight) {
  TrapNight night;
  night.stage = 0;
  Start(night);
  EXPECT_FALSE(scene_->Skipping());
  EXPECT_EQ(scene_->GetState(), CKnightTrapMake::kStateFadeIn);
}

// The cost would be 0 - 40 = -40, and a tool at that price would give time back, so it stops at 0.
// The share at sleep would be 0 / 0 and has to count as nothing.
TEST_F(KnightTrapMakeTest, NoBudgetNeverDividesAndGutsNeverAddTime) {
  TrapNight night;
  night.budget = 0.0f;
  night.guts = 40;
  Start(night);
  EXPECT_EQ(scene_->Cost(), 0) << "guts past the budget make tools free, not time";
  RunTo(CKnightTrapMake::kStateInput);
  EXPECT_EQ(scene_->Cursor(), CKnightTrapMake::kNoCursor);
  // Called directly, as there is no cursor here to put on sleep.
  scene_->ConvertRestTime();
  EXPECT_EQ(root_->trapBonusA, 0);
  EXPECT_EQ(root_->trapBonusB, 0);
}

TEST_F(KnightTrapMakeTest, AGuideTooLongForItsBufferIsCut) {
  TrapNight night;
  // The newline sits at index 200, after the last character the buffer keeps, so the split finds
  // no second line.
  night.scarecrowGuide = std::string(200, 'a') + "\nsecond";
  Start(night);
  RunTo(CKnightTrapMake::kStateInput);
  ASSERT_NE(scene_->GuideLine(0), nullptr);
  EXPECT_EQ(std::strlen(scene_->GuideLine(0)), static_cast<size_t>(CKnightTrapMake::kGuideSize - 1));
  EXPECT_EQ(scene_->GuideLine(1), nullptr) << "the rest lay past the buffer";
}

TEST_F(KnightTrapMakeTest, TheDesignShowsTheToolsTheCursorAndTheLevels) {
  TrapNight night;
  // The first tool is locked but still under the cursor, so the highlight and the faint picture
  // are checked on the same entry.
  night.levels[0] = 0;
  Start(night);
  RunTo(CKnightTrapMake::kStateInput);
  // Gives the icon time to finish growing, as the size below is the final one and not a step on
  // the way.
  for (int i = 0; i < 12; ++i) Frame();
  auto* frame = dynamic_cast<CUITex*>(FindUIChild(CKnightTrapMake::kDesign, "IconBase"));
  auto* icon = dynamic_cast<CUITex*>(FindUIChild(CKnightTrapMake::kDesign, "Icon"));
  auto* level = dynamic_cast<CUIFont*>(FindUIChild(CKnightTrapMake::kDesign, "Font"));
  ASSERT_TRUE(frame != nullptr && frame->Drawable() != nullptr);
  ASSERT_TRUE(icon != nullptr && icon->Drawable() != nullptr);
  ASSERT_NE(level, nullptr);
  EXPECT_EQ(frame->Drawable()->packet.colour[0], 0xFFFF0000u) << "entry 1 is under the cursor";
  const DrawPacket& picture = icon->Drawable()->packet;
  EXPECT_EQ(picture.textureId, 20) << "the first tool's unit picture";
  EXPECT_FLOAT_EQ(picture.srcV, 64.0f);
  EXPECT_EQ(picture.colour[0], 0x80FFFFFFu) << "a tool not yet available is faint";
  EXPECT_FLOAT_EQ(picture.scaleX, 1.5f) << "the chosen icon grows to its largest";
  EXPECT_NE(std::string(level->Text()).find('0'), std::string::npos);
  Press({kTrapRightKey});
  for (int i = 0; i < 12; ++i) Frame();
  EXPECT_EQ(frame->Drawable()->packet.colour[0], 0x80000000u);
  EXPECT_FLOAT_EQ(icon->Drawable()->packet.scaleX, 1.0f) << "and shrinks back once left";
}

}  // namespace
