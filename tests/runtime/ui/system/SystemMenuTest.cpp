// The pop-up system menu and its confirmation: music and pause, cursor and key repeat, the three rows, the way back to the title, the backdrop and the small layout.
#include "runtime/ui/system/CGeneralSystemMenu.h"

#include <gtest/gtest.h>

#include <memory>

#include "compat/input/ScriptedInput.h"
#include "runtime/services/ServiceWrappers.h"
#include "runtime/ui/system/CSelectMenu.h"
#include "runtime/ui/system/CSystemUI.h"
#include "runtime/ui/system/OperateExpl.h"
#include "runtime/ui/system/SystemMenu.h"
#include "tests/runtime/services/ServicesTestSupport.h"

namespace {

using servicestest::MusicSetup;

// Virtual keys of the default key table.
constexpr int kUpKey = 38;
constexpr int kDownKey = 40;
constexpr int kDecideKey = 'C';
constexpr int kCancelKey = 'X';

class SystemMenuTest : public servicestest::GlobalFixture {
 protected:
  SystemMenuTest() {
    AddDrawing();
    // The layers must exist before the tests run, because the menu's answers are read back as
    // scene requests on them.
    AddLayers();
    CWin32Input::Instance().ResetKeyLayout();
    CWin32Input::Instance().Reset();
    // The volume is set before the music starts, so the stream plays at 4, the level the tests
    // expect before opening and after closing.
    global_->Progress().bgmVolume = 4;
    global_->PlayBgm("BGM_STAGE");
  }
  // The menu goes first, while the globals its clean-up touches still exist, because the base
  // fixture is destroyed after this body. The input is updated once with no key down so that a
  // held key doesn't carry over into the next test, and the save selection goes back to -1 because
  // some tests leave it at another value.
  ~SystemMenuTest() override {
    menu_.reset();
    compat::input::Scripted().ReleaseAllKeys();
    CWin32Input::Instance().Update();
    SetSaveMenuSelection(-1);
  }

  // Also replaces a menu left from an earlier round. The new object is built before the assignment
  // destroys the old one, and Open comes last, so the old menu's clean-up can't undo the pause
  // that Open starts.
  void OpenMenu() {
    menu_ = std::make_unique<CGeneralSystemMenu>();
    menu_->Open();
  }
  // One frame with the given key held down; the menu's answer.
  bool Frame(int heldKey = 0) {
    compat::input::ScriptedInput& keys = compat::input::Scripted();
    // Releasing and setting happen before the input update, so a key passed in consecutive calls
    // counts as held without a gap, which the repeat test relies on.
    keys.ReleaseAllKeys();
    if (heldKey != 0) keys.SetKey(heldKey, true);
    // The input must be updated before the menu, or the menu would react to the keys of the
    // previous frame.
    CWin32Input::Instance().Update();
    return menu_->Update();
  }
  // A key pressed for one frame and released in the next.
  bool Press(int key) {
    // The answer of the first frame is dropped. A press costs two frames of any running animation,
    // and the empty second frame makes the next press of the same key count as new.
    Frame(key);
    return Frame();
  }
  // Frames until the menu reports itself closed; -1 when it stays open for 60.
  int FramesUntilClosed() {
    // The count includes the update that answers false, so 8 means seven open answers and then the
    // closed one. The bound keeps a menu that never closes from hanging the test.
    for (int frame = 1; frame <= 60; ++frame) {
      if (!Frame()) return frame;
    }
    return -1;
  }
  CSeqManager& Layer(int i) { return global_->seqManager->Layer(i); }

  // Members are initialised before the constructor body runs, so the track is already known when
  // PlayBgm asks for it there.
  MusicSetup music_{*global_, {"BGM_STAGE"}};
  std::unique_ptr<CGeneralSystemMenu> menu_;
};

TEST_F(SystemMenuTest, OpeningLowersTheMusicAndCancelRestoresIt) {
  ASSERT_EQ(MusicSetup::StreamVolume(), 4);
  OpenMenu();
  EXPECT_EQ(MusicSetup::StreamVolume(), 1);
  EXPECT_EQ(global_->bgmPause, 1);
  ASSERT_NE(menu_->Guide(), nullptr);
  EXPECT_EQ(menu_->Guide()->GetKind(), 23);

  Frame(kCancelKey);  // the very first frame, while it still grows
  // Volume and pause come back in the frame of the cancel itself, not when the window has finished
  // closing.
  EXPECT_EQ(MusicSetup::StreamVolume(), 4);
  EXPECT_EQ(global_->bgmPause, 0);
  EXPECT_EQ(menu_->state, CGeneralWindow::kClosing);
  // The cancel frame isn't counted. Closing takes its eight frames even though the menu had grown
  // for one frame at most.
  EXPECT_EQ(FramesUntilClosed(), 8);
}

TEST_F(SystemMenuTest, TheMenuGrowsOpenOverEightFrames) {
  OpenMenu();
  EXPECT_EQ(menu_->width, 0.0f);
  for (int frame = 1; frame < 8; ++frame) {
    Frame();
    EXPECT_EQ(menu_->state, CGeneralWindow::kOpening);
    // The growth is linear: after frame 4 the width is half of fullWidth.
    EXPECT_FLOAT_EQ(menu_->width, menu_->fullWidth * static_cast<float>(frame) / 8.0f);
  }
  Frame();
  EXPECT_TRUE(menu_->IsOpen());
  // An exact comparison, because the last step must land on the full width without a rounding
  // remainder.
  EXPECT_EQ(menu_->width, menu_->fullWidth);
  EXPECT_GE(menu_->fullWidth, 366.0f);
  EXPECT_EQ(menu_->fullHeight, 208.0f);
}

TEST_F(SystemMenuTest, CursorWrapsAndRepeatsWhileHeld) {
  OpenMenu();
  // The menu takes cursor keys while it still grows: these two presses use up the first four of
  // its eight opening frames.
  Press(kUpKey);
  EXPECT_EQ(menu_->cursor, 2) << "up from the first row";
  Press(kDownKey);
  EXPECT_EQ(menu_->cursor, 0) << "down from the last row";
  // Held down: a move on the first frame, the next on the 21st, then every 5.
  for (int frame = 1; frame <= 26; ++frame) Frame(kDownKey);
  EXPECT_EQ(menu_->cursor, 0) << "three moves over three rows";
  // One frame without the key restarts the repeat delay. The next 20 held frames then give a
  // single move, since the second would come on frame 21.
  Frame();
  for (int frame = 1; frame <= 20; ++frame) Frame(kDownKey);
  EXPECT_EQ(menu_->cursor, 1);
}

TEST_F(SystemMenuTest, ResumeClosesTheMenu) {
  OpenMenu();
  Frame(kDecideKey);
  EXPECT_EQ(menu_->state, CGeneralWindow::kClosing);
  EXPECT_EQ(FramesUntilClosed(), 8);
  EXPECT_EQ(Layer(3).requestedSceneId, 0) << "no scene asked for";
}

TEST_F(SystemMenuTest, SaveAsksForTheSaveMenuOrTheAutosave) {
  // The value 0 is the edge case: a negative selection leads to scene 96, while 0 already counts
  // as a selection and leads to 98 like 3 does.
  for (int selection : {-1, 0, 3}) {
    SCOPED_TRACE(selection);
    SetSaveMenuSelection(selection);
    OpenMenu();
    Press(kDownKey);
    Frame(kDecideKey);
    EXPECT_EQ(Layer(3).requestedSceneId, selection < 0 ? 96 : 98);
    // Layer 4 is asked for scene 1 in both cases, the same request the return to the title makes
    // on layers 2 to 4.
    EXPECT_EQ(Layer(4).requestedSceneId, 1);
    EXPECT_EQ(menu_->state, CGeneralWindow::kClosing);
  }
}

TEST_F(SystemMenuTest, NothingMovesWhileASaveSceneShows) {
  OpenMenu();
  SetSaveMenuSelection(-1);
  Press(kDownKey);
  Frame(kDecideKey);
  // Deciding has only left a request on the layer. The scene starts when the sequence manager
  // updates, which Frame doesn't do.
  global_->seqManager->Update();
  ASSERT_TRUE(IsSaveMenuOpen());
  EXPECT_EQ(FramesUntilClosed(), 8) << "it still shrinks closed";
  // The menu object outlives its closing, so its cursor can still be read and keys can still be
  // sent to it.
  const int cursor = menu_->cursor;
  Press(kDownKey);
  EXPECT_EQ(menu_->cursor, cursor);
}

TEST_F(SystemMenuTest, TheConfirmationIgnoresDecideUntilAnAnswerIsChosen) {
  OpenMenu();
  Press(kUpKey);  // row 2
  Frame(kDecideKey);
  ASSERT_NE(menu_->Confirmation(), nullptr);
  EXPECT_EQ(menu_->Confirmation()->cursor, CSelectMenu::kNoChoice);
  // Eight idle frames, as long as the menu's own opening or closing, pass before the decide key is
  // tried.
  for (int frame = 0; frame < 8; ++frame) Frame();
  // With no answer chosen the key must have no effect at all: the confirmation stays, no fade
  // starts and it isn't leaving.
  Press(kDecideKey);
  ASSERT_NE(menu_->Confirmation(), nullptr);
  EXPECT_EQ(FadeLayer()->fadeType, CPostSeq::kFadeNone);
  EXPECT_FALSE(menu_->Confirmation()->IsLeaving());

  Press(kDownKey);  // from no choice, down chooses no
  EXPECT_EQ(menu_->Confirmation()->cursor, CSelectMenu::kNo);
  Press(kDecideKey);
  for (int frame = 0; frame < 8; ++frame) Frame();
  EXPECT_EQ(menu_->Confirmation(), nullptr) << "no closes the confirmation";
  EXPECT_EQ(menu_->state, CGeneralWindow::kOpening) << "and the menu opens again";
  EXPECT_EQ(Layer(1).requestedSceneId, 0);
}

TEST_F(SystemMenuTest, YesFadesOutThenReturnsToTheTitle) {
  OpenMenu();
  Press(kUpKey);
  Frame(kDecideKey);
  for (int frame = 0; frame < 8; ++frame) Frame();
  Press(kUpKey);  // from no choice, up chooses yes
  ASSERT_EQ(menu_->Confirmation()->cursor, CSelectMenu::kYes);
  // A single frame instead of a full press, so the fade is looked at in the very frame of the
  // decision.
  Frame(kDecideKey);
  EXPECT_TRUE(menu_->Confirmation()->IsLeaving());
  EXPECT_EQ(FadeLayer()->fadeType, CPostSeq::kFadeOut);
  EXPECT_EQ(FadeLayer()->fadeLength, 16);

  int drawn = 0;
  // The fade advances in Draw, which the test calls by hand. The limit of 100 ends the loop if the
  // fade never finishes.
  while (FadeLayer()->fadeType != CPostSeq::kFadeNone && drawn < 100) {
    EXPECT_EQ(Layer(1).requestedSceneId, 0) << "not before the screen is black";
    FadeLayer()->Draw();
    ++drawn;
    // The up key stays held to show that input during the fade neither closes the menu nor
    // disturbs the return.
    EXPECT_TRUE(Frame(kUpKey));
  }
  // A fade of length 16 needs one draw more than its length before its type falls back to none.
  EXPECT_EQ(drawn, 17);
  Frame();
  EXPECT_EQ(Layer(1).requestedSceneId, 10);
  EXPECT_EQ(Layer(1).requestInt, 7);
  for (int layer : {2, 3, 4}) EXPECT_EQ(Layer(layer).requestedSceneId, 1) << layer;
}

TEST_F(SystemMenuTest, DeletingTheMenuClearsItsSlotsAndEndsThePause) {
  OpenMenu();
  for (int frame = 0; frame < 8; ++frame) Frame();
  // Proves that the slot was filled, so the zero widths after the deletion mean something.
  EXPECT_GT(GetTextSlotWidth(8), 0);
  menu_.reset();
  for (int slot : {8, 9, 10, 11}) EXPECT_EQ(GetTextSlotWidth(slot), 0) << slot;
  EXPECT_EQ(global_->bgmPause, 0);
  EXPECT_EQ(MusicSetup::StreamVolume(), 4);
}

TEST_F(SystemMenuTest, DrawsInTheLargeLayoutAndReturnsToTheSmallOne) {
  // The sprite set exists before the layout switch so that the switch can reach it. A new one
  // starts at the large size.
  global_->systemUI = new CSystemUI(global_->drawMgr);
  global_->SetSmallLayout();
  OpenMenu();
  for (int frame = 0; frame < 8; ++frame) Frame();
  menu_->Draw();
  EXPECT_GT(global_->drawMgr->PacketCount(), 0);
  // The layout is held in three places, the global flag, the sprite set and the font device, and
  // all three must be small again after the draw.
  EXPECT_EQ(global_->smallLayout, 1);
  EXPECT_TRUE(global_->systemUI->IsSmall());
  EXPECT_TRUE(global_->fontDevice->SmallMode());
}

TEST_F(SystemMenuTest, BackdropFollowsTheWindowAndTheLook) {
  OpenMenu();
  for (int frame = 0; frame < 4; ++frame) Frame();  // half open
  DrawMenuBackdrop(*menu_);
  ASSERT_EQ(global_->drawMgr->PacketCount(), 4);
  const DrawPacket& topLeft = global_->drawMgr->OrderedPacket(0);
  EXPECT_EQ(topLeft.depth, 3999.0f);
  EXPECT_EQ(topLeft.width, 640.0f);
  // The shift leaves the alpha byte, which falls from 63 in the first corner to 19 in the last one
  // at this half-open stage.
  EXPECT_EQ(topLeft.colour[0] >> 24, 63u);  // darkest in its corner
  EXPECT_EQ(topLeft.colour[3] >> 24, 19u);
  // Empties the packet list so that the next count covers the classic backdrop alone.
  global_->drawMgr->Flush();

  SetClassicLook(true);
  DrawMenuBackdrop(*menu_);
  ASSERT_EQ(global_->drawMgr->PacketCount(), 1);
  // The classic look is one even black sheet across the full width, with alpha 0x7F although the
  // window is still half open.
  EXPECT_EQ(global_->drawMgr->OrderedPacket(0).colour[0], 0x7F000000u);
  EXPECT_EQ(global_->drawMgr->OrderedPacket(0).width, 1280.0f);
}

TEST_F(SystemMenuTest, ReturnToTitleEmptiesTheModeLayers) {
  // Needs no open menu. It leaves the same requests as the yes answer and doesn't touch layer 5.
  RequestReturnToTitle();
  EXPECT_EQ(Layer(1).requestedSceneId, 10);
  EXPECT_EQ(Layer(1).requestInt, 7);
  for (int layer : {2, 3, 4}) EXPECT_EQ(Layer(layer).requestedSceneId, 1) << layer;
  EXPECT_EQ(Layer(5).requestedSceneId, 0);
}

}  // namespace
