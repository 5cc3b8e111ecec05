// The online session's menu: its four entries and equipment page, its close on request with or without a child running, the overlay that takes its input, and the root that opens and deletes it.
#include "modes/dori/menu/GameMultiPauseMenu.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>

#include "compat/input/ScriptedInput.h"
#include "modes/dori/menu/GamePauseEquip.h"
#include "modes/dori/root/CDoriZemra.h"
#include "platform/input/CWin32Input.h"
#include "runtime/scene/CSeqMimicry.h"
#include "runtime/services/EmbeddedScenes.h"
#include "tests/modes/dori/DefaultKeys.h"
#include "tests/modes/dori/root/RootFixture.h"

namespace {

using testkeys::kCancelKey;
using testkeys::kDecideKey;
using testkeys::kDownKey;

// A child page that never finishes by itself.
struct EndlessPage : CSeqMimicry {
  int Update() override { return 0; }
  // Only the menu can end this page, so a child that is gone after a close request was ended by
  // that request.
  bool IsFinished() override { return false; }
};

// The menu is updated directly, with scripted keys fed through the shared input object; only the
// last test goes through the quest root, which owns the menu there.
class GameMultiPauseMenuTest : public roottest::RootFixture {
 protected:
  GameMultiPauseMenuTest() {
    // Layer 3 holds 1 while nothing lies over the play; the overlay test puts 105 there to take
    // the menu's input away.
    AddLayers({{1, 15}, {2, 32}, {3, 1}});
    CWin32Input::Instance().ResetKeyLayout();
    CWin32Input::Instance().Reset();
  }
  ~GameMultiPauseMenuTest() override {
    compat::input::Scripted().ReleaseAllKeys();
    // The input object outlives the test, so it has to read the released keys once, or the next
    // test could begin with a key still down.
    CWin32Input::Instance().Update();
    SetEmbeddedSceneFactory(nullptr);
  }
  // The listed keys replace those of the frame before, so a second press of the same key needs a
  // frame without it in between. Returns true while the menu runs and false once it has ended.
  static bool Frame(GameMultiPauseMenu& menu, std::initializer_list<int> held = {}) {
    compat::input::ScriptedInput& keys = compat::input::Scripted();
    keys.ReleaseAllKeys();
    for (int key : held) keys.SetKey(key, true);
    CWin32Input::Instance().Update();
    return menu.Update();
  }
  static void OpenAtRest(GameMultiPauseMenu& menu) {
    menu.Open(7);
    for (int update = 0; update < 9; ++update) Frame(menu);
    ASSERT_EQ(menu.slideState, SlideInfoBase::kOpen);
  }
  static void MoveTo(GameMultiPauseMenu& menu, StageSystemMenu::Entry entry) {
    // Eight tries are twice the four rows: an entry the menu lacks fails at the assertion below
    // instead of looping forever.
    for (int tries = 0; tries < 8 && menu.EntryAt(menu.Cursor()) != entry; ++tries) {
      Frame(menu, {kDownKey});
      Frame(menu);
    }
    ASSERT_EQ(menu.EntryAt(menu.Cursor()), entry);
  }
  CSeqManager& Layer(int index) { return global_->seqManager->Layer(index); }
};

TEST_F(GameMultiPauseMenuTest, OpensWithCloseOptionsLeaderboardsAndTitleBesideTheEquipment) {
  GameMultiPauseMenu menu;
  OpenAtRest(menu);
  ASSERT_EQ(menu.EntryCount(), 4);
  // Codes are not row numbers: row 3 holds code 5, so rows are matched through EntryAt.
  const int32_t codes[] = {0, 2, 3, 5};
  for (int row = 0; row < 4; ++row) EXPECT_EQ(menu.EntryAt(row), codes[row]);
  ASSERT_NE(menu.EquipPage(), nullptr);
  EXPECT_TRUE(menu.EquipPage()->shown);
  EXPECT_EQ(global_->bgmPause, 1);
  menu.Draw();
  // Cancel closes it, the page going with it.
  Frame(menu, {kCancelKey});
  EXPECT_EQ(menu.slideState, SlideInfoBase::kClosing);
  // The music resumes as soon as the closing slide starts, not when the menu has ended.
  EXPECT_EQ(global_->bgmPause, 0);
  int updates = 0;
  while (updates < 20 && Frame(menu)) ++updates;
  EXPECT_LT(updates, 20);
}

TEST_F(GameMultiPauseMenuTest, ACloseRequestEndsItWithOrWithoutAChild) {
  {
    GameMultiPauseMenu menu;
    OpenAtRest(menu);
    menu.RequestClose();
    // A requested close ends the menu in the very next update, without the slide that cancel
    // brings.
    EXPECT_FALSE(Frame(menu));
  }
  // The factory ignores the scene id, so options and leaderboards both get an endless child.
  SetEmbeddedSceneFactory([](int) -> std::unique_ptr<CSeqMimicry> { return std::make_unique<EndlessPage>(); });
  for (StageSystemMenu::Entry entry : {StageSystemMenu::kOptions, StageSystemMenu::kLeaderboards}) {
    SCOPED_TRACE(entry);
    GameMultiPauseMenu menu;
    OpenAtRest(menu);
    MoveTo(menu, entry);
    Frame(menu, {kDecideKey});
    EXPECT_TRUE(menu.OptionsRunning() || menu.LeaderboardsRunning());
    EXPECT_TRUE(Frame(menu));
    menu.RequestClose();
    // The same update ends both the child and the menu.
    EXPECT_FALSE(Frame(menu));
    EXPECT_FALSE(menu.OptionsRunning() || menu.LeaderboardsRunning());
  }
}

TEST_F(GameMultiPauseMenuTest, AnotherSceneOverThePlayTakesItsInput) {
  GameMultiPauseMenu menu;
  OpenAtRest(menu);
  AddLayers({{1, 15}, {2, 32}, {3, 105}});
  Frame(menu, {kCancelKey});
  EXPECT_EQ(menu.slideState, SlideInfoBase::kOpen);
  AddLayers({{1, 15}, {2, 32}, {3, 1}});
  // A frame with no key held lets go of the ignored cancel, so the next one is a new press.
  Frame(menu);
  Frame(menu, {kCancelKey});
  EXPECT_EQ(menu.slideState, SlideInfoBase::kClosing);
}

// The root opens it on the player's request and deletes it once it has ended;
// the end of the session's game asks it to close.
TEST_F(GameMultiPauseMenuTest, TheRootOpensItAndDeletesItOnceItEnds) {
  global_->netPlay = 1;
  CDoriZemra& root = MakeRoot();
  root.State().online = true;
  root.onlinePauseRequest = 1;
  root.OpenOnlinePauseMenu();
  ASSERT_NE(root.onlinePauseMenu, nullptr);
  // Opening uses up the request, so one request opens one menu.
  EXPECT_EQ(root.onlinePauseRequest, 0);
  EXPECT_EQ(root.onlinePauseMenu->EntryCount(), 4);
  root.Update();
  ASSERT_NE(root.onlinePauseMenu, nullptr);
  root.onlinePauseCloseRequest = 1;
  // A single root update passes the request on, sees the menu end, deletes it and clears the
  // request; a pointer to the menu must not be kept across it.
  root.Update();
  EXPECT_EQ(root.onlinePauseMenu, nullptr);
  EXPECT_EQ(root.onlinePauseCloseRequest, 0);
  global_->netPlay = 0;
}

}  // namespace
