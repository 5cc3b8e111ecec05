// Tests of the princess opening: it plays "Opening" to the end before it picks the first stage and asks for the battle, and with no stage to play it sends the player back to the mode select instead.
#include "modes/princess/entry/CPrincessOpening.h"

#include <gtest/gtest.h>

#include "modes/princess/battle/CPrincessBattle.h"
#include "modes/princess/control/CPrincessCtrlSet.h"
#include "modes/princess/root/PrincessServices.h"
#include "tests/modes/princess/events/PrincessStoryFixture.h"
#include "tools/writers/LogCapture.h"

namespace {

// Plays the princess opening frame by frame on a common script whose one row sets this flag and
// then holds for the frames below. The flag shows that the last row has run, and the hold leaves a
// gap in which the scene must not have moved on yet. Only after it may the stage be picked and the
// next scene requested, and the two tests differ in whether a first stage exists.
constexpr int kOpenedFlag = 20;
constexpr int kHoldFrames = 6;

class CPrincessOpeningTest : public princessstorytest::PrincessStoryFixture {
 protected:
  static hgtools::UnrealTimeTableWriter OpeningScript() {
    hgtools::UnrealTimeTableWriter script;
    FlagLabel(script, CPrincessOpening::kLabel, kOpenedFlag, kHoldFrames);
    return script;
  }
};

TEST_F(CPrincessOpeningTest, TheScriptRunsToItsEndBeforeTheFirstStageIsPickedAndItsBattleAskedFor) {
  CPrincessZemra* root = Seat(Stages({{}, {}}), OpeningScript(), CPrincessOpening::kSceneId);
  // Whatever was current before, the opening starts the first stage.
  root->currentStage = root->StageRow(1);
  // Starting from stage 1 makes the later change to stage 0 visible.
  root->currentStageNumber = 1;
  CPrincessOpening opening;
  opening.Init(0, "");
  EXPECT_FALSE(opening.Scripts().Control().common.done) << "the label is in the common script";
  ClearRequests();
  // The loop stops on the frame that sets the flag, so the checks below fall inside the hold; ten
  // frames is only a limit for a script that never gets there.
  for (int frame = 0; frame < 10 && !TestPrincessFlag(kOpenedFlag); ++frame) hgtest::SceneFrame(opening);
  ASSERT_TRUE(TestPrincessFlag(kOpenedFlag)) << "its last row ran";
  EXPECT_EQ(Layer(2).requestedSceneId, 0) << "the script still waits after its last row";
  EXPECT_EQ(root->currentStage, root->StageRow(1));
  const int frames = RunUntilAsked(opening, 60);
  // The frame that set the flag is already spent and one more is allowed as slack, so 6 - 2 = 4 is
  // the least wait accepted.
  EXPECT_GE(frames, kHoldFrames - 2);
  ExpectLeftFor(CPrincessBattle::kSceneId);
  EXPECT_EQ(opening.Requests(), 1);
  EXPECT_EQ(root->currentStage, root->StageRow(0));
  EXPECT_EQ(root->currentStageNumber, 0u);
  ClearRequests();
  for (int frame = 0; frame < 3; ++frame) hgtest::SceneFrame(opening);
  EXPECT_EQ(Layer(2).requestedSceneId, 0) << "it asks once";
}

TEST_F(CPrincessOpeningTest, WithoutAStageToPlayTheOpeningSendsThePlayerBackToTheModeSelect) {
  // An empty list makes Seat leave the stage table out altogether, so even row 0 is null.
  CPrincessZemra* root = Seat({}, OpeningScript(), CPrincessOpening::kSceneId);
  ASSERT_EQ(root->StageRow(0), nullptr);
  CPrincessOpening opening;
  opening.Init(0, "");
  // Capturing starts after Init, so the single line counted at the end was logged during the
  // frames.
  hgtools::LogCapture log;
  ClearRequests();
  for (int frame = 0; frame < 60 && opening.Requests() == 0; ++frame) hgtest::SceneFrame(opening);
  ASSERT_EQ(opening.Requests(), 1);
  EXPECT_EQ(root->currentStage, nullptr);
  EXPECT_EQ(Layer(1).requestedSceneId, 10) << "the title host";
  EXPECT_EQ(Layer(1).requestInt, 8) << "with the mode select";
  for (int layer = 2; layer <= 4; ++layer) EXPECT_EQ(Layer(layer).requestedSceneId, princessstorytest::kSceneEmpty);
  EXPECT_EQ(log.Lines().size(), 1u) << "one line says why";
}

}  // namespace
