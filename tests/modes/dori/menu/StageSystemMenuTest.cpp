// The world map's system menu: opening and closing with the music, the save entry's dialog, the close keys, the overlay gate, its option and leaderboard children and the logged-on notice.
#include "modes/dori/menu/StageSystemMenu.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>

#include "compat/input/ScriptedInput.h"
#include "platform/input/CWin32Input.h"
#include "runtime/scene/CSeqMimicry.h"
#include "runtime/services/EmbeddedScenes.h"
#include "tests/modes/dori/DefaultKeys.h"
#include "tests/runtime/services/ServicesTestSupport.h"

namespace {

using testkeys::kCancelKey;
using testkeys::kDecideKey;
using testkeys::kDownKey;
using testkeys::kPauseKey;

// A child page that finishes after a few updates with the result it was given.
struct FakePage : CSeqMimicry {
  // The menu builds the page through the factory, so a test has no handle on the object. Its
  // orders and traces are therefore static: the result to report, the number of pages built and
  // the integer last given to Init. The fixture's constructor resets the last two, and
  // InstallFakePages sets the result.
  static inline int result = 0;
  static inline int made = 0;
  static inline int lastInit = -1;
  int updates = 0;
  int Init(int integer, const char*) override {
    lastInit = integer;
    return 0;
  }
  // The first two updates return 0 and the third returns the stored result, on the same update
  // that makes IsFinished true. A result of 0 therefore looks the same during and after the run,
  // and only IsFinished tells them apart.
  int Update() override { return ++updates >= 3 ? result : 0; }
  bool IsFinished() override { return updates >= 3; }
};

class StageSystemMenuTest : public servicestest::GlobalFixture {
 protected:
  StageSystemMenuTest() {
    AddDrawing();
    AddLayers({{1, 15}, {2, 31}});
    // The input object is a singleton shared with other tests, so both the key layout and the key
    // state are put back before a menu reads them.
    CWin32Input::Instance().ResetKeyLayout();
    CWin32Input::Instance().Reset();
    FakePage::made = 0;
    FakePage::lastInit = -1;
  }
  // Releasing the keys is followed by an input update so that the singleton also sees them up. The
  // page factory is global too; clearing it here lets the test without a factory run in any order.
  ~StageSystemMenuTest() override {
    compat::input::Scripted().ReleaseAllKeys();
    CWin32Input::Instance().Update();
    SetEmbeddedSceneFactory(nullptr);
  }
  static void InstallFakePages(int result) {
    // The lambda captures nothing, so the result travels through the static member. It can be set
    // here because a page reads it only when updated.
    FakePage::result = result;
    SetEmbeddedSceneFactory([](int) -> std::unique_ptr<CSeqMimicry> {
      ++FakePage::made;
      return std::make_unique<FakePage>();
    });
  }
  // One frame with these keys held (a key held on from the last frame is not pressed again).
  static bool Frame(StageSystemMenu& menu, std::initializer_list<int> held = {}) {
    compat::input::ScriptedInput& keys = compat::input::Scripted();
    // Releasing everything first makes the held list the full set of keys for this frame. The
    // input must update before the menu does, or the menu would read the last frame's keys.
    // Pressing one key twice needs an empty frame in between.
    keys.ReleaseAllKeys();
    for (int key : held) keys.SetKey(key, true);
    CWin32Input::Instance().Update();
    return menu.Update();
  }
  static void OpenAtRest(StageSystemMenu& menu, int32_t stage = 7) {
    menu.Open(stage);
    // Nine idle updates are enough for the slide to come to rest. The assertion ends only this
    // helper when it fails, so the calling test still runs on.
    for (int update = 0; update < 9; ++update) Frame(menu);
    ASSERT_EQ(menu.slideState, SlideInfoBase::kOpen);
  }
  // Moves the cursor down to the row of the entry and lets the key go.
  static void MoveTo(StageSystemMenu& menu, StageSystemMenu::Entry entry) {
    // The entry must be one the menu lists, because the loop ends only when the cursor stands on
    // it.
    while (menu.EntryAt(menu.Cursor()) != entry) {
      Frame(menu, {kDownKey});
      Frame(menu);
    }
  }
  // Updates until it reports closed; the updates it took.
  static int UpdatesUntilClosed(StageSystemMenu& menu) {
    // Counting starts at 1, so the value is the number of the update that first returned false.
    // The frame that pressed the close key came earlier and is not counted. A menu still open
    // after 20 updates gives -1.
    for (int update = 1; update <= 20; ++update) {
      if (!Frame(menu)) return update;
    }
    return -1;
  }
  CSeqManager& Layer(int index) { return global_->seqManager->Layer(index); }
};

TEST_F(StageSystemMenuTest, OpensWithItsFiveEntriesAndKeepsTheCursorForTheNextOpening) {
  StageSystemMenu menu;
  OpenAtRest(menu);
  EXPECT_EQ(global_->bgmPause, 1);
  ASSERT_EQ(menu.EntryCount(), 5);
  // Rows and entry codes differ from row 1 on, because code 1 is absent. Row 3 holds code 4, which
  // is why moving to the save entry leaves the cursor at 3.
  const int32_t codes[] = {0, 2, 3, 4, 5};
  for (int row = 0; row < 5; ++row) EXPECT_EQ(menu.EntryAt(row), codes[row]);
  ASSERT_NE(menu.Guide(), nullptr);
  MoveTo(menu, StageSystemMenu::kSave);
  EXPECT_EQ(menu.Cursor(), 3);
  // The music resumes on the frame of the key press, while the menu still needs nine more updates
  // to slide out.
  Frame(menu, {kCancelKey});
  EXPECT_EQ(global_->bgmPause, 0);
  EXPECT_EQ(UpdatesUntilClosed(menu), 9);
  // The same menu object is opened again, since the kept cursor lives in it; a new menu would
  // start at row 0.
  OpenAtRest(menu);
  EXPECT_EQ(menu.Cursor(), 3);
  menu.Draw();
}

TEST_F(StageSystemMenuTest, SaveRequestsTheSaveDialogInLayerThree) {
  StageSystemMenu menu;
  OpenAtRest(menu);
  MoveTo(menu, StageSystemMenu::kSave);
  // Asking for the dialog does not close the menu: the update still reports it open and the slide
  // state stays at rest beneath layer 3. Layer 4 is asked for the empty scene in the same step.
  EXPECT_TRUE(Frame(menu, {kDecideKey}));
  EXPECT_EQ(Layer(3).requestedSceneId, StageSystemMenu::kSaveSceneId);
  EXPECT_EQ(Layer(3).requestInt, 0);
  EXPECT_EQ(Layer(4).requestedSceneId, kSceneEmpty);
  EXPECT_EQ(menu.slideState, SlideInfoBase::kOpen);
}

TEST_F(StageSystemMenuTest, CancelThePauseKeyAndTheCloseEntryCloseIt) {
  // The decide key belongs in this list because a fresh menu has its cursor on row 0, the close
  // entry.
  for (int key : {kCancelKey, kPauseKey, kDecideKey}) {
    StageSystemMenu menu;
    OpenAtRest(menu);
    // The update that begins the closing still returns true. False comes with the ninth update
    // after it, and a further update keeps returning false.
    EXPECT_TRUE(Frame(menu, {key}));
    EXPECT_EQ(menu.slideState, SlideInfoBase::kClosing) << key;
    EXPECT_EQ(global_->bgmPause, 0) << key;
    EXPECT_EQ(UpdatesUntilClosed(menu), 9) << key;
    EXPECT_FALSE(menu.Update());
  }
}

TEST_F(StageSystemMenuTest, AFullScreenPageOrTheMessageBoxShutsItsInput) {
  // Each map covers one layer, first layer 3 and then layer 4, so either one alone has to shut the
  // input.
  for (const auto& shown : {std::map<int, int>{{3, 96}}, std::map<int, int>{{4, 108}}}) {
    StageSystemMenu menu;
    OpenAtRest(menu);
    AddLayers(shown);
    // The two keys test different things: down would move the cursor off row 0, and cancel would
    // start the slide out.
    Frame(menu, {kDownKey});
    Frame(menu, {kCancelKey});
    EXPECT_EQ(menu.Cursor(), 0);
    EXPECT_EQ(menu.slideState, SlideInfoBase::kOpen);
    AddLayers();
    // Cancel was still held from the covered frame. This empty frame lets it go, so the next one
    // counts as a new press.
    Frame(menu);
    Frame(menu, {kCancelKey});
    EXPECT_EQ(menu.slideState, SlideInfoBase::kClosing);
  }
}

TEST_F(StageSystemMenuTest, OptionsLeftThroughTheirLastRowCloseTheMenuOtherwiseItRests) {
  struct Case {
    int result;
    int32_t stateAfter;
  };
  for (const Case& c : {Case{1, SlideInfoBase::kClosing}, Case{0, SlideInfoBase::kOpen}}) {
    // The fake result must be in place before the page finishes, because the menu chooses between
    // closing and resting by it: 1 closes, 0 rests.
    InstallFakePages(c.result);
    StageSystemMenu menu;
    OpenAtRest(menu);
    MoveTo(menu, StageSystemMenu::kOptions);
    Frame(menu, {kDecideKey});
    EXPECT_EQ(menu.slideState, StageSystemMenu::kOptionsRunning);
    EXPECT_EQ(FakePage::lastInit, 0);
    Frame(menu, {kCancelKey});  // the child has the keys
    // After the decide frame the page survives two frames and is gone after the third. The cancel
    // pressed meanwhile does not reach the menu, or the case with result 0 would end closing.
    Frame(menu);
    EXPECT_NE(menu.Child(), nullptr);
    Frame(menu);
    EXPECT_EQ(menu.Child(), nullptr);
    EXPECT_EQ(menu.slideState, c.stateAfter) << c.result;
  }
}

TEST_F(StageSystemMenuTest, LeaderboardsWhileLoggedOffShowTheNoticeOnce) {
  InstallFakePages(0);
  StageSystemMenu menu;
  OpenAtRest(menu, 12);
  MoveTo(menu, StageSystemMenu::kLeaderboards);
  Frame(menu, {kDecideKey});
  // No page is built while logged off, although a factory is installed. The menu puts its request
  // for the notice in layer 3 instead.
  EXPECT_EQ(FakePage::made, 0);
  EXPECT_EQ(Layer(3).requestedSceneId, MenuChildScene::kLoggedOnNoticeScene);
  EXPECT_EQ(Layer(3).requestInt, MenuChildScene::kLoggedOnNoticeReason);
  EXPECT_TRUE(menu.NoticePending());
  // The request is wiped by hand so that a repeated one would show up on the next frame. The
  // pending mark falls and the layer stays untouched.
  Layer(3).requestedSceneId = 0;
  Frame(menu);
  EXPECT_FALSE(menu.NoticePending());
  EXPECT_EQ(Layer(3).requestedSceneId, 0);
  EXPECT_EQ(menu.slideState, SlideInfoBase::kOpen);
}

TEST_F(StageSystemMenuTest, BackToTheTitleAsksFirstAndTheQuestionHasTheKeys) {
  StageSystemMenu menu;
  OpenAtRest(menu);
  MoveTo(menu, StageSystemMenu::kBackToTitle);
  Frame(menu, {kDecideKey});
  ASSERT_TRUE(menu.QuestionOpen());
  // Idle frames let the decide key go and give the question time to open before it is answered.
  for (int update = 0; update < 9; ++update) Frame(menu);
  Frame(menu, {kCancelKey});
  EXPECT_EQ(menu.slideState, SlideInfoBase::kOpen);
  // The loop stops as soon as the question is gone, with nine frames as its limit. The cancel
  // answered the question alone: the menu is still at rest on row 4 and layer 1 was asked for
  // nothing.
  for (int update = 0; update < 9 && menu.QuestionOpen(); ++update) Frame(menu);
  EXPECT_FALSE(menu.QuestionOpen());
  EXPECT_EQ(menu.Cursor(), 4);
  EXPECT_EQ(menu.slideState, SlideInfoBase::kOpen);
  EXPECT_EQ(Layer(1).requestedSceneId, 0);
}

TEST_F(StageSystemMenuTest, WithoutAPageFactoryOptionsLeaveTheMenuAtRest) {
  StageSystemMenu menu;
  OpenAtRest(menu);
  MoveTo(menu, StageSystemMenu::kOptions);
  // With no factory there is nothing to build, so the menu must return to rest instead of staying
  // in the running state with a null child.
  Frame(menu, {kDecideKey});
  EXPECT_EQ(menu.slideState, SlideInfoBase::kOpen);
  EXPECT_EQ(menu.Child(), nullptr);
}

}  // namespace
