// The yes/no question: opening, the answer keys, closing on no or cancel, the fade after yes and its one action, the title request.
#include "modes/dori/menu/SelectYesNoMenu.h"

#include <gtest/gtest.h>

#include <initializer_list>

#include "compat/input/ScriptedInput.h"
#include "modes/dori/menu/BackMainMenu.h"
#include "platform/input/CWin32Input.h"
#include "runtime/scene/CPostSeq.h"
#include "runtime/save/SaveData.h"
#include "tests/modes/dori/DefaultKeys.h"
#include "tests/modes/dori/root/RootFixture.h"
#include "tests/runtime/services/ServicesTestSupport.h"

namespace {

using testkeys::kCancelKey;
using testkeys::kDecideKey;
using testkeys::kDownKey;
using testkeys::kUpKey;

// The smallest question that can be run: it counts its action, so the tests can tell an action
// that ran once from one that ran on each update or not at all.
class CountingQuestion : public SelectYesNoMenu {
 public:
  void Execute() override { ++executed; }
  int executed = 0;

 protected:
  int QuestionText() const override { return 258; }
};

// Each test builds its own question and passes it to the static helpers, so one test can run
// several questions in turn. The fixture holds only the drawing, the layers and the input, and
// leaves no key held behind.
class SelectYesNoMenuTest : public servicestest::GlobalFixture {
 protected:
  SelectYesNoMenuTest() {
    AddDrawing();
    AddLayers();
    CWin32Input::Instance().ResetKeyLayout();
    CWin32Input::Instance().Reset();
  }
  ~SelectYesNoMenuTest() override {
    compat::input::Scripted().ReleaseAllKeys();
    CWin32Input::Instance().Update();
  }

  // One update with the key down in this frame only.
  static bool Frame(SelectYesNoMenu& question, int key = 0) {
    compat::input::ScriptedInput& keys = compat::input::Scripted();
    keys.ReleaseAllKeys();
    if (key != 0) keys.SetKey(key, true);
    // Has to come between setting the keys and updating the question, or the question would read
    // the keys of the frame before.
    CWin32Input::Instance().Update();
    return question.Update();
  }
  static void Press(SelectYesNoMenu& question, std::initializer_list<int> keys) {
    for (int key : keys) {
      // A keyless update follows each key, so {up, up} is two presses and not one long hold.
      Frame(question, key);
      Frame(question);
    }
  }
  // A failed ASSERT in here leaves only this helper, and the calling test goes on with a question
  // that may not be at rest.
  static void OpenAtRest(SelectYesNoMenu& question) {
    question.Open();
    for (int update = 1; update <= 8; ++update) {
      // Up on odd updates and decide on even ones: if the opening took input, an answer would be
      // picked and then confirmed. The ninth update has no key, so the caller's first key is a new
      // press.
      ASSERT_TRUE(Frame(question, update % 2 == 0 ? kDecideKey : kUpKey));
      ASSERT_EQ(question.slideState, SlideInfoBase::kOpening) << update;
    }
    ASSERT_TRUE(Frame(question));
    ASSERT_EQ(question.slideState, SlideInfoBase::kOpen);
    ASSERT_EQ(question.answer, SelectYesNoMenu::kNoAnswer) << "keys during the opening count for nothing";
  }
};

TEST_F(SelectYesNoMenuTest, TheFirstUpPicksYesTheFirstDownNoAndEachLaterKeySwaps) {
  struct Case {
    std::initializer_list<int> keys;
    int32_t answer;
  };
  // The first key picks by its direction and a later one swaps whatever is picked, so {up, up}
  // goes to yes and then to no. Decide with nothing picked changes nothing.
  const Case cases[] = {
      {{kDecideKey}, SelectYesNoMenu::kNoAnswer},
      {{kUpKey}, SelectYesNoMenu::kYes},
      {{kDownKey}, SelectYesNoMenu::kNo},
      {{kUpKey, kUpKey}, SelectYesNoMenu::kNo},
      {{kDownKey, kDownKey}, SelectYesNoMenu::kYes},
      {{kDownKey, kUpKey}, SelectYesNoMenu::kYes},
  };
  for (const Case& c : cases) {
    // A new question for each case, because the rule depends on starting with no answer.
    CountingQuestion question;
    OpenAtRest(question);
    Press(question, c.keys);
    EXPECT_EQ(question.answer, c.answer);
    EXPECT_EQ(question.slideState, SlideInfoBase::kOpen) << "nothing is decided without a yes or a no";
    EXPECT_FALSE(question.confirmed);
  }
}

TEST_F(SelectYesNoMenuTest, NoOrCancelClosesOverEightUpdatesWithoutAnAction) {
  for (std::initializer_list<int> keys : {std::initializer_list<int>{kDownKey, kDecideKey}, {kCancelKey}}) {
    CountingQuestion question;
    OpenAtRest(question);
    // No keyless update goes between or after these keys, so the last one is the update that
    // begins the closing and the eight counted below all come after it.
    for (int key : keys) ASSERT_TRUE(Frame(question, key));
    ASSERT_EQ(question.slideState, SlideInfoBase::kClosing);
    for (int update = 1; update <= 8; ++update) ASSERT_TRUE(Frame(question)) << update;
    EXPECT_FALSE(Frame(question)) << "closed: the owner deletes it";
    EXPECT_EQ(question.executed, 0);
    EXPECT_FALSE(question.confirmed);
  }
}

TEST_F(SelectYesNoMenuTest, YesFadesToBlackThenActsOnceAndKeepsRunning) {
  CountingQuestion question;
  OpenAtRest(question);
  Press(question, {kUpKey});
  ASSERT_TRUE(Frame(question, kDecideKey));
  EXPECT_TRUE(question.confirmed);
  CPostSeq& fade = *FadeLayer();
  EXPECT_EQ(fade.fadeType, CPostSeq::kFadeOut);
  EXPECT_EQ(fade.targetColour, 0xFF000000u);

  // Cancel is pressed while the fade still runs, which shows both that the action waits and that
  // the confirmed answer can't be taken back.
  EXPECT_TRUE(Frame(question, kCancelKey));
  EXPECT_EQ(question.executed, 0) << "waits for the fade";
  EXPECT_EQ(question.slideState, SlideInfoBase::kOpen) << "no more input after yes";
  fade.fadeType = CPostSeq::kFadeNone;
  // Update keeps returning true after the action, so the owner is never told to delete a question
  // that was answered with yes.
  for (int update = 0; update < 5; ++update) EXPECT_TRUE(Frame(question));
  EXPECT_EQ(question.executed, 1) << "once, not on every later update";
}

TEST_F(SelectYesNoMenuTest, TheClosingWindowShrinksByFixedAmountsAndNeverBelowNothing) {
  CountingQuestion question;
  question.width = 600;
  question.height = 200;
  question.BeginClosing();
  // Setting the counter directly checks the size without running updates. Closing takes 60 off the
  // width and 20 off the height for each count, whatever the window's size: at 4 that is 240 and
  // 80.
  question.frameCounter = 4;
  EXPECT_EQ(question.DrawnQuestionWidth(), 600 - 240);
  EXPECT_EQ(question.DrawnQuestionHeight(), 200 - 80);
  question.width = 300;
  // Eight counts would take 480 from a width of 300, so the result is held at 0 instead of going
  // negative.
  question.frameCounter = 8;
  EXPECT_EQ(question.DrawnQuestionWidth(), 0);
  question.BeginOpening();
  question.frameCounter = 4;
  // Opening is in proportion to the size, unlike closing: 300 x 4 / 8 = 150.
  EXPECT_EQ(question.DrawnQuestionWidth(), 150);
  question.Draw();
}

TEST_F(SelectYesNoMenuTest, BackToTheTitleEmptiesTheQuestLayersAndAsksForTheTitle) {
  BackMainMenu question;
  // Called directly, without opening or a fade, as only the layer requests matter here.
  question.Execute();
  CSeqManagerMeta& layers = *global_->seqManager;
  EXPECT_EQ(layers.Layer(1).requestedSceneId, BackMainMenu::kTitleScene);
  EXPECT_EQ(layers.Layer(1).requestInt, BackMainMenu::kTitleReason);
  for (int layer = 2; layer <= 4; ++layer) EXPECT_EQ(layers.Layer(layer).requestedSceneId, kSceneEmpty) << layer;
}

class BackMainMenuRootTest : public roottest::RootFixture {};

TEST_F(BackMainMenuRootTest, OnTheWorldMapYesStoresTheEquipmentFirstAndInTheQuestItDoesNot) {
  struct Case {
    int subScene;
    int32_t stored;
  };
  // 5 is the item worn and -1 the value put in the save beforehand, so a -1 afterwards means that
  // nothing was stored.
  for (const Case c : {Case{CDoriZemra::kWorldMapSceneId, 5}, Case{kDoriFieldSceneId, -1}}) {
    CDoriZemra* root = SeatRoot(c.subScene);
    // Set again on each pass, since the world map pass leaves a 5 behind that would hide the
    // result of the second.
    global_->Progress().savedEquipment[0] = -1;
    root->State().ownHero->GetEquipRecord(0)->item = 5;
    BackMainMenu question;
    question.Open();
    // No update runs after this, so the equipment is stored on confirming and does not wait for
    // the fade or the action.
    question.Confirm();
    EXPECT_EQ(global_->Progress().savedEquipment[0], c.stored) << c.subScene;
    EXPECT_TRUE(question.confirmed);
    EXPECT_EQ(FadeLayer()->fadeType, CPostSeq::kFadeOut);
  }
}

}  // namespace
