// Tests of the evil-lord naming, retry and stage event scenes: the name and the save before the first battle, the way back without a stage, the retry's unchanged request and the stage event's hand-over.
#include "modes/evillord/naming/CSatanNaming.h"
#include "modes/evillord/retry/CSatanRetry.h"
#include "modes/evillord/stageevent/CSatanStageEvent.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "modes/evillord/root/SatanSceneFlow.h"
#include "platform/input/LogicalKeys.h"
#include "runtime/draw/CDrawTex.h"
#include "runtime/scene/SceneFactory.h"
#include "runtime/ui/system/CNameEntry.h"
#include "tests/modes/evillord/root/SatanRootFixture.h"

namespace {

using satanroottest::StageRow;
using satanroottest::StageTable;

// Drives the naming, retry and stage event scenes directly and reads what they ask of the layers.
// Frame reads input and updates the scene in scene_, which the test owns, unlike the root in layer
// 1. No manager acts on the requests, so the tests write the current scene ids, clear old requests
// and end fades themselves to move a scene through its states.
class SatanSmallScenesTest : public satanroottest::SatanRootFixture {
 protected:
  void Frame() override {
    ReadInput();
    scene_->Update();
  }
  CSatanNaming& StartNaming() {
    auto naming = std::make_unique<CSatanNaming>();
    // The reference stays valid after the move, because moving a unique_ptr hands over ownership
    // and leaves the scene where it is.
    CSatanNaming& scene = *naming;
    scene_ = std::move(naming);
    scene_->Init(0, "");
    StopFade();
    return scene;
  }
  // Ends the keyboard: the name as it stands, confirmed.
  void FinishName(CSatanNaming& naming) {
    Tap(logical_key::kPause);
    Tap(logical_key::kRight);
    // Unlike Tap, this runs no frame after the key is let go. The caller therefore sees the scene
    // just as the confirming frame left it, before a later update can move it on.
    Hold({logical_key::kDecide});
    Frame();
    Hold({logical_key::kDecide}, false);
    ASSERT_EQ(naming.Keyboard().GetMode(), CNameEntry::kFinished);
  }
  void ClearRequests() {
    // With every request back at 0, a later check can only see one made since.
    for (int layer = 1; layer <= 4; ++layer) Layer(layer).requestedSceneId = 0;
  }

  std::unique_ptr<CSeqSkeleton> scene_;
};

TEST_F(SatanSmallScenesTest, TheNameIsSavedThenTheFirstStageStartsOnceTheSaveDialogHasLeft) {
  // Starting from 0 and from 1, satanPlayed has to end at 1, so naming sets it and does not count
  // up.
  for (uint16_t played : {0, 1}) {
    GlobalTables({{"SatanMapsetting", StageTable({StageRow(4, "first"), StageRow(5, "second")})}});
    Save().satanPlayed = played;
    std::snprintf(Save().satanName, sizeof Save().satanName, "Maou");
    CSatanZemra* root = SeatRoot(CSatanNaming::kSceneId);
    CSatanNaming& naming = StartNaming();
    EXPECT_STREQ(naming.Keyboard().Name(), "Maou") << "the keyboard starts from the stored name";
    ASSERT_NE(naming.Picture(), nullptr);
    EXPECT_EQ(naming.Picture()->OwnerId(), CSatanZemra::kOwnerId);
    Tap(logical_key::kDecide);  // one more character from the grid
    const std::string name = naming.Keyboard().Name();
    // "Maou" has four characters, so a longer name shows that decide on the grid added to the
    // stored one.
    EXPECT_GT(name.size(), 4u);
    FinishName(naming);

    EXPECT_EQ(naming.GetState(), CSatanNaming::kSaving);
    EXPECT_EQ(Save().satanPlayed, 1);
    EXPECT_EQ(std::string(Save().satanName), name);
    // The first stage is the first row of the table, whatever its number; here row 0 carries stage
    // 4.
    EXPECT_EQ(root->currentStage, root->StageRow(0));
    EXPECT_EQ(Layer(3).requestedSceneId, satanflow::kAutoSaveSceneId);
    EXPECT_EQ(Layer(4).requestedSceneId, kSceneEmpty);
    EXPECT_EQ(Layer(2).requestedSceneId, 0) << "the battle waits for the save";

    ClearRequests();
    // The test now acts as the layer manager and shows the save dialog as running in layer 3. As
    // long as it is the current scene, naming has to stay in kSaving; the empty scene set below
    // releases it.
    Layer(3).currentSceneId = satanflow::kAutoSaveSceneId;
    Frames(3);
    EXPECT_EQ(naming.GetState(), CSatanNaming::kSaving) << "the save dialog holds everything back";
    Layer(3).currentSceneId = kSceneEmpty;
    Frame();
    EXPECT_EQ(naming.GetState(), CSatanNaming::kLeaving);
    Frame();
    EXPECT_EQ(Layer(2).requestedSceneId, 0) << "the fade to black comes first";
    // In kLeaving the scene asks for nothing until its fade is over. Ending the fade by hand lets
    // the next update make the request.
    StopFade();
    Frame();
    EXPECT_EQ(Layer(2).requestedSceneId, satanflow::kBattleSceneId);
    EXPECT_EQ(Layer(2).requestInt, 0);
    EXPECT_EQ(Layer(3).requestedSceneId, kSceneEmpty);
    EXPECT_EQ(Layer(1).requestedSceneId, 0);
    // The test owns this scene, so it calls Exit itself and lets go of it before the next round
    // builds another.
    scene_->Exit();
    scene_.reset();
  }
}

TEST_F(SatanSmallScenesTest, WithoutAStageNamingLeadsBackToTheModeSelect) {
  CSatanZemra* root = SeatRoot(CSatanNaming::kSceneId);
  // No table was put into the dictionary, so the root has no rows and naming has no first stage to
  // set.
  ASSERT_EQ(root->StageRowCount(), 0);
  CSatanNaming& naming = StartNaming();
  Tap(logical_key::kDecide);  // an empty name is not accepted
  FinishName(naming);
  EXPECT_EQ(root->currentStage, nullptr);
  Layer(3).currentSceneId = kSceneEmpty;
  Frame();
  StopFade();
  // Earlier frames have already made requests of their own, such as the one for the save dialog.
  // Clearing them makes sure that those checked below come from the last frame.
  ClearRequests();
  Frame();
  EXPECT_EQ(Layer(1).requestedSceneId, satanflow::kTitleHostSceneId);
  EXPECT_EQ(Layer(1).requestInt, satanflow::kModeSelectEntry);
  for (int layer = 2; layer <= 4; ++layer) EXPECT_EQ(Layer(layer).requestedSceneId, kSceneEmpty) << layer;
}

TEST_F(SatanSmallScenesTest, AStoredNameFillingItsFieldIsCutForTheKeyboard) {
  SeatRoot(CSatanNaming::kSceneId);
  std::memset(Save().satanName, 'A', sizeof Save().satanName);  // no end inside the field
  CSatanNaming& naming = StartNaming();
  // A length below the field's size means that the keyboard's copy was ended, although the stored
  // name has no terminator of its own.
  EXPECT_LT(std::strlen(naming.Keyboard().Name()), sizeof Save().satanName);
}

TEST_F(SatanSmallScenesTest, TheRetryStartsTheBattleWithItsOwnRequestEveryTime) {
  AddLayers();
  struct Case {
    int integer;
    std::string text;
    std::string passed;
  } cases[] = {{0, "", ""}, {3, "SatanStage_07", "SatanStage_07"}, {-1, std::string(255, 'n'), std::string(255, 'n')}};
  for (const Case& c : cases) {
    // Layer 2 still holds the request of the round before, so each new retry has to write the
    // scene, the number and the text again, even when an empty text follows a longer one.
    for (int use = 0; use < 3; ++use) {
      CSatanRetry retry;
      retry.requestInt = c.integer;
      std::snprintf(retry.requestText, sizeof retry.requestText, "%s", c.text.c_str());
      retry.Update();
      EXPECT_EQ(Layer(2).requestedSceneId, satanflow::kBattleSceneId);
      EXPECT_EQ(Layer(2).requestInt, c.integer);
      EXPECT_EQ(std::string(Layer(2).requestText), c.passed);
      EXPECT_EQ(Layer(3).requestedSceneId, kSceneEmpty);
      EXPECT_EQ(Layer(4).requestedSceneId, kSceneEmpty);
    }
  }
  CSatanRetry unended;
  std::memset(unended.requestText, 'x', sizeof unended.requestText);
  unended.Update();
  EXPECT_STREQ(Layer(2).requestText, "") << "a name without an end is not passed on";
}

TEST_F(SatanSmallScenesTest, TheStageEventHandsOverToTheStageSelectOnDecide) {
  AddLayers();
  scene_ = std::make_unique<CSatanStageEvent>();
  Frames(3);
  EXPECT_EQ(Layer(2).requestedSceneId, 0) << "nothing without decide";
  Hold({logical_key::kDecide});
  Frame();
  EXPECT_EQ(Layer(2).requestedSceneId, satanflow::kStageSelectSceneId) << "never the missing intermission scene";
  EXPECT_EQ(Layer(2).requestInt, 0);
  EXPECT_EQ(Layer(3).requestedSceneId, kSceneEmpty);
  // Decide is still held down at this point. A scene that looked at the held key and not at the
  // press would ask again in the next frame.
  Layer(2).requestedSceneId = 0;
  Frame();
  EXPECT_EQ(Layer(2).requestedSceneId, 0) << "only when decide goes down";
  EXPECT_EQ(scene_->Draw(), 0);
}

}  // namespace
