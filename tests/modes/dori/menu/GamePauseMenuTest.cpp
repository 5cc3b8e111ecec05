// The pause menu: its rows and size, the rest on the ninth update, the held-key cursor, the music while open, the covering message box, the log page, the options child, the logged-on notice and the equipment page's slide.
#include "modes/dori/menu/GamePauseMenu.h"
#include "modes/dori/menu/MenuChildScene.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "compat/input/ScriptedInput.h"
#include "modes/dori/menu/GamePauseEquip.h"
#include "modes/dori/menu/GamePauseLog.h"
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
using testkeys::kUpKey;

using servicestest::MusicSetup;

// An embedded page that finishes when told, with the result it is given.
class FakeChild : public CSeqMimicry {
 public:
  // Static, because the menu creates the page through the factory and the tests still read these
  // values after the page has been destroyed.
  static inline int inits = 0;
  static inline int initInt = -1;
  static inline int exits = 0;
  static inline bool finish = false;
  static inline int result = 0;
  int Init(int integer, const char*) override {
    ++inits;
    initInt = integer;
    return 0;
  }
  int Update() override { return finish ? result : 0; }
  int Exit() override {
    ++exits;
    return 0;
  }
  bool IsFinished() override { return finish; }
};

// The scene id is ignored, so whatever embedded scene the menu asks for, it gets the fake page.
std::unique_ptr<CSeqMimicry> MakeFakeChild(int) { return std::make_unique<FakeChild>(); }

// Runs the real menu against scripted keys, with the fake page in place of each embedded scene.
// The menu sits in menu_, so that the destructor can end it before the things it uses are taken
// away.
class GamePauseMenuTest : public servicestest::GlobalFixture {
 protected:
  GamePauseMenuTest() {
    AddDrawing();
    AddLayers();
    CWin32Input::Instance().ResetKeyLayout();
    CWin32Input::Instance().Reset();
    // The statics outlive a test, so the counts and the finish flag start afresh here. A test that
    // finishes the page sets the result itself first.
    FakeChild::inits = FakeChild::exits = 0;
    FakeChild::finish = false;
    SetEmbeddedSceneFactory(&MakeFakeChild);
  }
  ~GamePauseMenuTest() override {
    // The menu goes first, while the factory is still set. The last input update after the keys
    // are released keeps a held key from reaching the next test.
    menu_.reset();
    SetEmbeddedSceneFactory(nullptr);
    compat::input::Scripted().ReleaseAllKeys();
    CWin32Input::Instance().Update();
  }

  GamePauseMenu& Open(bool otherMode = false) {
    // The new menu is constructed before the assignment destroys the previous one. A test that
    // depends on what the destructor does has to reset menu_ itself.
    menu_ = std::make_unique<GamePauseMenu>(otherMode);
    menu_->Open(12);
    return *menu_;
  }
  // One update with the keys held down.
  int Frame(std::initializer_list<int> held = {}) {
    compat::input::ScriptedInput& keys = compat::input::Scripted();
    // Releasing everything first means that only the listed keys are down. The input is then
    // updated before the menu, so the menu sees this frame's keys; the same key in successive
    // calls counts as held.
    keys.ReleaseAllKeys();
    for (int key : held) keys.SetKey(key, true);
    CWin32Input::Instance().Update();
    return menu_->Update();
  }
  // The second update has no keys, so pressing the same key again is a new press and not a hold.
  // Both results are dropped, so a test that needs the menu's answer calls Frame instead.
  void Press(int key) {
    Frame({key});
    Frame();
  }
  GamePauseMenu& OpenAtRest(bool otherMode = false) {
    Open(otherMode);
    for (int update = 0; update < 9; ++update) Frame();
    EXPECT_EQ(menu_->slideState, SlideInfoBase::kOpen);
    return *menu_;
  }
  // Steps down until the cursor is on the row, with no limit on the tries: the menu must be at
  // rest, take input and have that row. Decide stays down until the next Frame call lifts it.
  void DecideRow(int row) {
    while (menu_->cursor != row) Press(kDownKey);
    Frame({kDecideKey});
  }

  std::unique_ptr<GamePauseMenu> menu_;
};

TEST_F(GamePauseMenuTest, TheOtherModesLeaveOutTheWorldMapRowAndAreARowShorter) {
  struct Case {
    bool classic;
    bool otherMode;
    std::vector<int32_t> actions;
    int32_t width;
    int32_t height;
  };
  // Action 6 is the one the other mode drops, which takes 48 off the height: 450 to 402, and 418
  // to 370. The classic look is 32 smaller both ways, as in 366 to 334.
  const Case cases[] = {
      {false, false, {0, 2, 3, 4, 5, 6, 7}, 366, 450},
      {false, true, {0, 2, 3, 4, 5, 7}, 366, 402},
      {true, false, {0, 2, 3, 4, 5, 6, 7}, 334, 418},
      {true, true, {0, 2, 3, 4, 5, 7}, 334, 370},
  };
  for (const Case& c : cases) {
    // The look is chosen before the menu opens, because the expected size depends on it.
    SetLookFlag(c.classic);
    GamePauseMenu& menu = Open(c.otherMode);
    std::vector<int32_t> actions;
    for (int row = 0; row < menu.EntryCount(); ++row) actions.push_back(menu.EntryAt(row));
    EXPECT_EQ(actions, c.actions);
    EXPECT_EQ(menu.width, c.width);
    EXPECT_EQ(menu.height, c.height);
    EXPECT_EQ(menu.CentreX(), 640.0f);
    EXPECT_EQ(menu.Stage(), 12);
  }
  SetLookFlag(false);
}

TEST_F(GamePauseMenuTest, RestsOnTheNinthUpdateAndAHeldKeyMovesAtZeroTwentyOneTwentySevenAndThirtyThree) {
  Open();
  for (int update = 1; update <= 8; ++update) {
    EXPECT_EQ(Frame({kDownKey}), 0);
    ASSERT_EQ(menu_->slideState, SlideInfoBase::kOpening) << update;
  }
  // This update has no key, so the down key in the loop below starts as a new press. Had it stayed
  // down, the frame numbers would count from the earlier hold.
  Frame();
  ASSERT_EQ(menu_->slideState, SlideInfoBase::kOpen);
  EXPECT_EQ(menu_->cursor, 0) << "keys while it opens count for nothing";

  std::vector<int> moves;
  int32_t before = menu_->cursor;
  for (int frame = 0; frame < 36; ++frame) {
    Frame({kDownKey});
    if (menu_->cursor != before) moves.push_back(frame);
    before = menu_->cursor;
  }
  // The press itself moves the cursor, the first repeat comes 21 frames later and the next ones 6
  // frames apart. Four moves leave the cursor on row 4, so the single up that follows gives 3.
  EXPECT_EQ(moves, (std::vector<int>{0, 21, 27, 33}));
  Frame();
  Press(kUpKey);
  EXPECT_EQ(menu_->cursor, 3);
}

TEST_F(GamePauseMenuTest, TheMusicPlaysAtVolumeOneWhileTheMenuExists) {
  MusicSetup music(*global_, {"BGM_STAGE"});
  // Volume 4 drops to 1 while the menu is there, but a silent 0 stays 0 and is not raised to 1.
  for (int volume : {4, 0}) {
    global_->Progress().bgmVolume = static_cast<int16_t>(volume);
    global_->StopBgm();
    ASSERT_NE(global_->PlayBgm("BGM_STAGE"), nullptr);
    OpenAtRest();
    EXPECT_EQ(MusicSetup::StreamVolume(), volume == 0 ? 0 : 1);
    EXPECT_EQ(global_->bgmPause, 1);
    Press(kCancelKey);
    EXPECT_EQ(MusicSetup::StreamVolume(), volume == 0 ? 0 : 1) << "closing leaves it to the destructor";
    // Destroyed here by hand, since the restored volume and the cleared pause flag are checked
    // before the next pass opens another menu.
    menu_.reset();
    EXPECT_EQ(MusicSetup::StreamVolume(), volume);
    EXPECT_EQ(global_->bgmPause, 0);
  }
}

TEST_F(GamePauseMenuTest, WithTheMessageBoxShowingTheMenuTakesNoInput) {
  AddLayers({{4, 108}});
  OpenAtRest();
  for (int key : {kDownKey, kUpKey, kDecideKey, kCancelKey, kPauseKey}) Press(key);
  EXPECT_EQ(menu_->cursor, 0);
  EXPECT_EQ(menu_->slideState, SlideInfoBase::kOpen);
  EXPECT_EQ(menu_->Question(), nullptr);
  // Sets the layers up again without a scene on layer 4, which takes the box away while the menu
  // stays open.
  AddLayers();
  Press(kDownKey);
  EXPECT_EQ(menu_->cursor, 1) << "input comes back with the box gone";
}

TEST_F(GamePauseMenuTest, CancelOrThePauseKeyClosesTheMenuAndSlidesThePageOut) {
  for (int key : {kCancelKey, kPauseKey}) {
    OpenAtRest();
    ASSERT_TRUE(menu_->EquipPage()->shown);
    EXPECT_EQ(Frame({key}), 0);
    EXPECT_EQ(menu_->slideState, SlideInfoBase::kClosing);
    EXPECT_EQ(menu_->EquipPage()->slideState, SlideInfoBase::kClosing);
    // Counts the updates after the one that took the key: eight return 0 and the ninth ends the
    // loop with the count at 9. The limit of 20 stops the loop if the menu never closes.
    int updates = 1;
    while (Frame() == 0 && updates < 20) ++updates;
    EXPECT_EQ(updates, 9) << "1 on the ninth update after the one that began closing";
    EXPECT_FALSE(menu_->EquipPage()->shown);
  }
}

TEST_F(GamePauseMenuTest, TheLogPageReplacesTheMenuAndCancelOnItClosesOnlyThePage) {
  OpenAtRest();
  DecideRow(3);
  ASSERT_NE(menu_->LogPage(), nullptr);
  EXPECT_EQ(menu_->LogPage()->slideState, SlideInfoBase::kOpen) << "shown at once";
  EXPECT_EQ(menu_->EquipPage()->slideState, SlideInfoBase::kClosing);
  menu_->Draw();
  // Lifts the decide key that DecideRow left down before cancel is pressed on the page.
  Frame();
  Frame({kCancelKey});
  Frame();
  EXPECT_EQ(menu_->LogPage(), nullptr);
  EXPECT_EQ(menu_->slideState, SlideInfoBase::kOpen);
  EXPECT_EQ(menu_->EquipPage()->slideState, SlideInfoBase::kOpening) << "the page slides back in";
  EXPECT_EQ(menu_->cursor, 3);
}

TEST_F(GamePauseMenuTest, TheOptionsRunInsideTheMenuAndLeavingThemByTheirLastRowClosesItToo) {
  for (int result : {0, 1}) {
    OpenAtRest();
    DecideRow(1);
    ASSERT_EQ(menu_->slideState, GamePauseMenu::kOptionsRunning);
    ASSERT_NE(menu_->Child(), nullptr);
    EXPECT_EQ(FakeChild::initInt, 0);
    // Cancel would close the menu if the menu read it, so an unchanged state shows that the keys
    // go elsewhere.
    Press(kCancelKey);
    EXPECT_EQ(menu_->slideState, GamePauseMenu::kOptionsRunning) << "the options take the keys";
    FakeChild::result = result;
    FakeChild::finish = true;
    Frame();
    // The flag is shared by all fake pages; left set, it would end the next pass's page on its
    // first update.
    FakeChild::finish = false;
    EXPECT_EQ(menu_->Child(), nullptr);
    EXPECT_EQ(menu_->slideState, result == 1 ? SlideInfoBase::kClosing : SlideInfoBase::kOpen);
  }
  EXPECT_EQ(FakeChild::exits, 2);
}

TEST_F(GamePauseMenuTest, TheLeaderboardsWithoutASteamUserShowTheLoggedOnNotice) {
  OpenAtRest();
  DecideRow(2);
  EXPECT_EQ(menu_->Child(), nullptr);
  EXPECT_TRUE(menu_->NoticePending());
  EXPECT_EQ(global_->seqManager->Layer(3).requestedSceneId, MenuChildScene::kLoggedOnNoticeScene);
  EXPECT_EQ(global_->seqManager->Layer(3).requestInt, MenuChildScene::kLoggedOnNoticeReason);
  EXPECT_EQ(global_->seqManager->Layer(4).requestedSceneId, kSceneEmpty);
  // The notice is pending for one more update only: without a user the menu then drops the request
  // and opens no page.
  Frame();
  EXPECT_FALSE(menu_->NoticePending()) << "looked at once more, still without a user";
}

TEST_F(GamePauseMenuTest, TheEquipmentPageSlidesInFromTheRightEdge) {
  GamePauseEquip page;
  page.Reset();
  EXPECT_EQ(page.hero, nullptr) << "no quest root";
  EXPECT_EQ(page.rightX, 1280.0f);
  page.SlideIn();
  for (int update = 1; update <= 4; ++update) page.UpdateSlide();
  // Half way through the eight counts the right part is at 1280 - 198 = 1082 and the left part at
  // 192 - 320 = -128, still off screen.
  EXPECT_EQ(page.rightX, 1280.0f - 396.0f * 4.0f / 8.0f);
  EXPECT_EQ(page.leftX, 4.0f * 384.0f / 8.0f - 320.0f);
  // The ninth update sets the rest positions. The right part ends at 1280 - 396 = 884; the left
  // part's 96 is a position of its own, as the sliding formula gives 64 at count 8.
  for (int update = 5; update <= 9; ++update) page.UpdateSlide();
  EXPECT_TRUE(page.shown);
  EXPECT_EQ(page.rightX, 884.0f);
  EXPECT_EQ(page.leftX, 96.0f);
  page.Draw();
  page.SlideOut();
  for (int update = 1; update <= 9; ++update) page.UpdateSlide();
  EXPECT_FALSE(page.shown);
  EXPECT_EQ(page.rightX, 1280.0f);
}

}  // namespace
