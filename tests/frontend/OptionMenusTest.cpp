// The options menu, the sound options and the key configuration: rows, volumes, the autosave after a change, key capture, and each page as a scene and embedded.
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>

#include "frontend/CKeyConfigMenu.h"
#include "frontend/COptionMenu.h"
#include "frontend/OptionSyntMenu.h"
#include "runtime/services/EmbeddedAutoSave.h"
#include "runtime/services/GlobalServices.h"
#include "runtime/ui/system/OperateExpl.h"
#include "tests/frontend/MenuTestSupport.h"

namespace {

using menutest::MakeMenuScene;
using menutest::MenuFixture;
using menutest::kCancelKey;
using menutest::kDecideKey;
using menutest::kDownKey;
using menutest::kLeftKey;
using menutest::kRightKey;
using menutest::kSilence;
using menutest::kUpKey;

// With this scene on layer 1 the options menu gets its sixth row, the one that leaves.
constexpr int kHeroRoot = 15;

// An autosave dialog that finishes on its third update.
class FakeAutoSave : public CSeqMimicry {
 public:
  static constexpr int kFrames = 3;
  // Both counters outlive the dialogs they count, so the fixture sets them back to 0 for each
  // test, and a test that loops over cases must reset them itself.
  static inline int made = 0;
  static inline int exited = 0;

  int Update() override {
    ++frames_;
    return 0;
  }
  int Exit() override {
    ++exited;
    return 0;
  }
  bool IsFinished() override { return frames_ >= kFrames; }

 private:
  int frames_ = 0;
};

// Counts at creation, so a test can tell that a save was started even before the dialog has run a
// frame.
std::unique_ptr<CSeqMimicry> MakeFakeAutoSave() {
  ++FakeAutoSave::made;
  return std::make_unique<FakeAutoSave>();
}

// The option scenes themselves, the fade layer, quiet scenes for the rest.
CSeqSkeleton* MakeOptionScene(int sceneId, int layer) {
  // Built without an argument, these pages run as scenes that make requests of the layers;
  // OpenEmbedded passes 1 for the embedded form.
  switch (sceneId) {
    case OptionSyntMenu::kSceneId: return new OptionSyntMenu();
    case COptionMenu::kSceneId: return new COptionMenu();
    case CKeyConfigMenu::kSceneId: return new CKeyConfigMenu();
    default: return MakeMenuScene(sceneId, layer);
  }
}

class OptionMenusTest : public MenuFixture {
 protected:
  OptionMenusTest() {
    // The factory has to be in place before the update below, which builds the scene requested for
    // layer 5.
    Layers().SetFactory(&MakeOptionScene);
    Layers().Layer(5).SetNextSeq(0, kScenePost, "");
    Layers().Update();
    SetEmbeddedAutoSaveFactory(&MakeFakeAutoSave);
    FakeAutoSave::made = 0;
    FakeAutoSave::exited = 0;
    // Both volumes start at 5, the top of their range, so a test can lower them but a step up
    // changes nothing.
    global_->SetBGMVolume(5);
    global_->SetSEVolume(5);
  }
  // The autosave factory is set outside this fixture's own members, so it is taken back here and
  // cannot reach into later tests.
  ~OptionMenusTest() override { SetEmbeddedAutoSaveFactory(nullptr); }

  // One frame with these keys held, through the layers and an embedded page when given.
  void FrameWith(std::initializer_list<int> held, CSeqSkeleton* page = nullptr) {
    compat::input::ScriptedInput& keys = compat::input::Scripted();
    // Keys not listed in this call count as released, while a key listed in two calls running
    // stays held and is no new press.
    keys.ReleaseAllKeys();
    for (int key : held) keys.SetKey(key, true);
    // The input is polled before anything reads it, so layers and page see this frame's keys. An
    // embedded page is on no layer, which is why it needs its own update.
    CWin32Input::Instance().Update();
    Layers().Update();
    if (page != nullptr) page->Update();
  }
  // Pressed for one frame and released in the next.
  void Tap(int key, CSeqSkeleton* page) {
    FrameWith({key}, page);
    // Without the released frame a second Tap of the same key would read as one long hold. A Tap
    // therefore costs two frames, which matters where frames are counted.
    FrameWith({}, page);
  }
  void Idle(int frames, CSeqSkeleton* page) {
    for (int i = 0; i < frames; ++i) FrameWith({}, page);
  }
  // An embedded page made, initialised and opened.
  template <class Page>
  std::unique_ptr<Page> OpenEmbedded() {
    auto page = std::make_unique<Page>(1);
    page->Init(0, "");
    // A page takes no keys until its window has opened; after these frames it is ready for the
    // first one.
    Idle(EmbeddablePage::kOpenFrames, page.get());
    return page;
  }
};

TEST_F(OptionMenusTest, OutsideTheHeroQuestTheMenuHasFiveRowsAndWraps) {
  auto menu = OpenEmbedded<OptionSyntMenu>();
  EXPECT_EQ(menu->Rows(), 5);
  // Each row is 48 high, so five rows make 240; going up from row 0 lands on row 4, and down from
  // there on row 0 again.
  EXPECT_EQ(menu->Height(), 5 * 48);
  EXPECT_EQ(menu->CurrentState(), OptionSyntMenu::kChoosing);
  Tap(kUpKey, menu.get());
  EXPECT_EQ(menu->Cursor(), 4);
  Tap(kDownKey, menu.get());
  EXPECT_EQ(menu->Cursor(), 0);
}

TEST_F(OptionMenusTest, InTheHeroQuestTheLeaveRowEndsWithResultOne) {
  // The root scene must be on its layer before the menu is opened, since the row count is checked
  // straight after.
  Layers().Layer(1).SetNextSeq(0, kHeroRoot, "");
  Layers().Update();
  auto menu = OpenEmbedded<OptionSyntMenu>();
  ASSERT_EQ(menu->Rows(), 6);
  Tap(kUpKey, menu.get());
  ASSERT_EQ(menu->Cursor(), OptionSyntMenu::kLeave);
  FrameWith({kDecideKey}, menu.get());
  EXPECT_EQ(menu->CurrentState(), OptionSyntMenu::kClosing);
  // Update is called directly because FrameWith drops its return value. The result stays 0 while
  // the window closes, turns to kLeft on update number kOpenFrames and keeps that value on later
  // calls.
  for (int i = 0; i < EmbeddablePage::kOpenFrames - 1; ++i) {
    EXPECT_FALSE(menu->IsFinished());
    EXPECT_EQ(menu->Update(), 0);
  }
  EXPECT_EQ(menu->Update(), OptionSyntMenu::kLeft);
  EXPECT_TRUE(menu->IsFinished());
  EXPECT_EQ(menu->Update(), OptionSyntMenu::kLeft);
  // Embedded, it asks nothing of the layers.
  EXPECT_EQ(Requested(3), 0);
  EXPECT_EQ(menu->Exit(), 0);
}

TEST_F(OptionMenusTest, DecideActsOnTheRowTheCursorMovedToInTheSameFrame) {
  auto menu = OpenEmbedded<OptionSyntMenu>();
  // The cursor moves before decide is read: from row 0 it goes to row 1, so scene 92 is chosen and
  // not row 0's 91.
  FrameWith({kDownKey, kDecideKey}, menu.get());
  EXPECT_EQ(menu->Cursor(), OptionSyntMenu::kControls);
  EXPECT_EQ(menu->NextId(), 92);
  EXPECT_EQ(menu->CurrentState(), OptionSyntMenu::kClosingToPage);
}

TEST_F(OptionMenusTest, EachRowOpensItsPageInsideTheWindowAndTheWindowComesBack) {
  struct Case {
    int row;
    int sceneId;
  };
  // A new menu is made for each case, so the cursor starts at row 0 and moves down to the row
  // wanted.
  for (const Case& c : {Case{0, 91}, Case{1, 92}, Case{2, 94}, Case{3, 11}, Case{4, 93}}) {
    SCOPED_TRACE(c.sceneId);
    auto menu = OpenEmbedded<OptionSyntMenu>();
    while (menu->Cursor() != c.row) Tap(kDownKey, menu.get());
    FrameWith({kDecideKey}, menu.get());
    // The menu's own window closes first; only then is the page created, with the window left at
    // frame 0.
    Idle(EmbeddablePage::kOpenFrames, menu.get());
    ASSERT_EQ(menu->CurrentState(), OptionSyntMenu::kPageRunning);
    ASSERT_NE(menu->Page(), nullptr);
    EXPECT_EQ(menu->Frame(), 0);
    menu->Draw();
    menu->Exit();
  }
}

TEST_F(OptionMenusTest, CancelAsASceneEmptiesLayersThreeAndFour) {
  Layers().Layer(3).SetNextSeq(0, OptionSyntMenu::kSceneId, "");
  FrameWith({});
  ASSERT_EQ(SceneOn(3), OptionSyntMenu::kSceneId);
  Idle(EmbeddablePage::kOpenFrames, nullptr);
  FrameWith({kCancelKey});
  // The closing takes kOpenFrames frames after the cancel, so one frame short of that the menu
  // still holds its layer.
  Idle(EmbeddablePage::kOpenFrames - 1, nullptr);
  EXPECT_EQ(SceneOn(3), OptionSyntMenu::kSceneId);
  FrameWith({});
  EXPECT_EQ(Requested(3), kSceneEmpty);
  EXPECT_EQ(Requested(4), kSceneEmpty);
}

// The volume steps of a visit to the sound page and whether leaving saves.
TEST_F(OptionMenusTest, LeavingTheSoundPageSavesOnlyAChangedVolume) {
  struct Case {
    const char* name;
    std::initializer_list<int> keys;
    int bgm;
    bool saves;
  };
  // What counts is the volume on leaving against the one on entry, not whether keys were pressed:
  // 5 to 4 to 5 saves nothing, 5 to 3 does.
  const Case cases[] = {
      {"untouched", {}, 5, false},
      {"5 to 4 to 5", {kLeftKey, kRightKey}, 5, false},
      {"5 to 3", {kLeftKey, kLeftKey}, 3, true},
      {"right at 5", {kRightKey}, 5, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Volume and counter carry over from the case before; the third case leaves the volume at 3,
    // which would spoil the fourth.
    global_->SetBGMVolume(5);
    FakeAutoSave::made = 0;
    auto page = OpenEmbedded<COptionMenu>();
    for (int key : c.keys) Tap(key, page.get());
    EXPECT_EQ(GetBGMVolume(), c.bgm);
    FrameWith({kCancelKey}, page.get());
    EXPECT_EQ(FakeAutoSave::made, c.saves ? 1 : 0);
    EXPECT_EQ(page->IsSaving(), c.saves);
    EXPECT_EQ(page->IsNestedOpen(), c.saves);
    // A changed volume holds the page open until the dialog has had its three updates. An
    // unchanged one starts the closing in the cancel frame itself, so no frames are run here.
    Idle(c.saves ? FakeAutoSave::kFrames : 0, page.get());
    EXPECT_FALSE(page->IsSaving());
    EXPECT_EQ(page->CurrentState(), COptionMenu::kClosing);
    Idle(EmbeddablePage::kOpenFrames, page.get());
    EXPECT_TRUE(page->IsFinished());
    page->Exit();
  }
}

TEST_F(OptionMenusTest, VolumeKeysAtTheEndsAreSilentAndTheResetRowRestoresBoth) {
  global_->SetBGMVolume(0);
  auto page = OpenEmbedded<COptionMenu>();
  EXPECT_EQ(page->BgmAtEntry(), 0);
  FrameWith({kLeftKey}, page.get());
  EXPECT_EQ(effects_.Heard(), kSilence);
  EXPECT_EQ(GetBGMVolume(), 0);
  FrameWith({}, page.get());
  Tap(kDownKey, page.get());
  // The result is dropped on purpose: the sound of moving the cursor must not count in the next
  // check.
  effects_.Heard();
  FrameWith({kRightKey}, page.get());
  EXPECT_EQ(effects_.Heard(), kSilence);
  EXPECT_EQ(GetSEVolume(), 5);
  FrameWith({}, page.get());
  Tap(kDownKey, page.get());
  ASSERT_EQ(page->Cursor(), COptionMenu::kResetRow);
  EXPECT_EQ(page->Guide()->GetKind(), COptionMenu::kResetGuideKind);
  effects_.Heard();
  FrameWith({kDecideKey}, page.get());
  EXPECT_EQ(effects_.Heard(), CSoundMgr::kDecide);
  EXPECT_EQ(GetBGMVolume(), 5);
  EXPECT_EQ(GetSEVolume(), 5);
  // Back at the volumes of its opening, nothing is saved.
  global_->SetBGMVolume(0);
  // The page opened with the music at 0 and the reset row made it 5, which would count as a
  // change; putting it back to 0 matches the entry value again.
  FrameWith({}, page.get());
  FrameWith({kCancelKey}, page.get());
  EXPECT_EQ(FakeAutoSave::made, 0);
  page->Exit();
}

TEST_F(OptionMenusTest, TheMenuReportsItsSoundPageSavingAndReopensOnTheSameRow) {
  auto menu = OpenEmbedded<OptionSyntMenu>();
  while (menu->Cursor() != OptionSyntMenu::kSound) Tap(kDownKey, menu.get());
  FrameWith({kDecideKey}, menu.get());
  // The first kOpenFrames close the menu's window and the second open the sound page, which takes
  // keys only after that.
  Idle(EmbeddablePage::kOpenFrames + EmbeddablePage::kOpenFrames, menu.get());
  ASSERT_EQ(menu->CurrentState(), OptionSyntMenu::kPageRunning);
  Tap(kLeftKey, menu.get());
  Tap(kLeftKey, menu.get());
  FrameWith({kCancelKey}, menu.get());
  // The menu has no save of its own here; it passes on the state of the page it runs, so an owner
  // need only ask the menu.
  EXPECT_TRUE(menu->IsSaving());
  // Three frames for the dialog, then the page's closing; the menu has deleted the page by the end
  // of them, and the dialog's Exit has run once.
  Idle(FakeAutoSave::kFrames + EmbeddablePage::kOpenFrames, menu.get());
  EXPECT_FALSE(menu->IsSaving());
  EXPECT_EQ(menu->Page(), nullptr);
  EXPECT_EQ(FakeAutoSave::exited, 1);
  Idle(EmbeddablePage::kOpenFrames, menu.get());
  EXPECT_EQ(menu->CurrentState(), OptionSyntMenu::kChoosing);
  EXPECT_EQ(menu->Cursor(), OptionSyntMenu::kSound);
  EXPECT_EQ(GetBGMVolume(), 3);
  menu->Exit();
}

TEST_F(OptionMenusTest, TheSoundPageAsASceneGoesBackToTheOptionsMenu) {
  Layers().Layer(3).SetNextSeq(0, COptionMenu::kSceneId, "");
  // The extra frame is the one in which the layer builds the scene. The volume is then left alone,
  // so cancel goes straight to closing without a save.
  Idle(1 + EmbeddablePage::kOpenFrames, nullptr);
  FrameWith({kCancelKey});
  Idle(EmbeddablePage::kOpenFrames, nullptr);
  EXPECT_EQ(Requested(3), OptionSyntMenu::kSceneId);
  EXPECT_EQ(Requested(4), kSceneEmpty);
}

class KeyConfigTest : public OptionMenusTest {
 protected:
  // The page is opened here and not in a constructor, so the base fixture's factories and volumes
  // are already set.
  void SetUp() override { page_ = OpenEmbedded<CKeyConfigMenu>(); }
  void TearDown() override { page_->Exit(); }
  static uint8_t KeyOf(int function) {
    uint8_t key = 0;
    int32_t pad = 0;
    CWin32Input::Instance().GetKeyAssignment(function, &key, &pad);
    return key;
  }
  void MoveTo(int row) {
    while (page_->Cursor() != row) Tap(kDownKey, page_.get());
  }
  std::unique_ptr<CKeyConfigMenu> page_;
};

TEST_F(KeyConfigTest, HoldingXOnTheDecideRowSwapsDecideAndCancel) {
  MoveTo(1);
  FrameWith({kCancelKey}, page_.get());
  // On this page X is captured like other keys instead of cancelling. It already belonged to
  // function 1, which gets function 0's former C in exchange, so neither function loses its key.
  EXPECT_EQ(KeyOf(0), 'X');
  EXPECT_EQ(KeyOf(1), 'C');
  FrameWith({}, page_.get());
  // The page is left out of this frame, so only the input itself is tested: after the released
  // frame X is a new press, and it now drives state 5 and no longer state 6.
  FrameWith({'X'});
  EXPECT_EQ(CWin32Input::Instance().GetKeyState(5), kKeyPressed);
  EXPECT_EQ(CWin32Input::Instance().GetKeyState(6), kKeyUp);
  page_->SetRowTexts(1);
}

TEST_F(KeyConfigTest, ArrowsOverTheRowsAndKeysOnTheSpaceAndEnterRowsChangeNothing) {
  uint8_t before[12];
  for (int function = 0; function < 12; ++function) before[function] = KeyOf(function);
  // As many presses as there are rows bring the cursor round once, with Down held on each row in
  // turn and never captured as its key.
  for (int row = 0; row < CKeyConfigMenu::kRows; ++row) Tap(kDownKey, page_.get());
  MoveTo(9);
  FrameWith({'K'}, page_.get());
  MoveTo(10);
  FrameWith({'K'}, page_.get());
  for (int function = 0; function < 12; ++function) EXPECT_EQ(KeyOf(function), before[function]) << function;
  // 13 and 32 are the Windows key codes of Enter and Space.
  EXPECT_EQ(KeyOf(7), 13);
  EXPECT_EQ(KeyOf(6), 32);
}

TEST_F(KeyConfigTest, TheDefaultsRowRestoresTheLayoutAndTheFirstRowSaves) {
  MoveTo(5);
  // Row 5 edits function 4: the row above the first key row is the finish row, so a key row's
  // number is one more than its function's.
  FrameWith({'7'}, page_.get());
  EXPECT_EQ(KeyOf(4), '7');
  MoveTo(CKeyConfigMenu::kDefaultsRow);
  FrameWith({kDecideKey}, page_.get());
  EXPECT_EQ(KeyOf(4), 'A');
  FrameWith({}, page_.get());
  Tap(kDownKey, page_.get());
  ASSERT_EQ(page_->Cursor(), CKeyConfigMenu::kFinishRow);
  // Cancel does not leave from the finish row; only decide does, and it goes through the autosave
  // first.
  FrameWith({kCancelKey}, page_.get());
  EXPECT_EQ(page_->CurrentState(), CKeyConfigMenu::kEditing);
  FrameWith({kDecideKey}, page_.get());
  EXPECT_EQ(page_->CurrentState(), CKeyConfigMenu::kSaving);
  EXPECT_TRUE(page_->IsSaving());
  Idle(FakeAutoSave::kFrames + EmbeddablePage::kOpenFrames, page_.get());
  EXPECT_TRUE(page_->IsFinished());
}

TEST_F(KeyConfigTest, LeftOrRightFlipsTheControllerGlyphs) {
  EXPECT_EQ(global_->Progress().controllerType, 0);
  FrameWith({kLeftKey}, page_.get());
  // There are two glyph sets, so either arrow switches to the other one: Left makes 0 into 1 and
  // Right makes 1 into 0.
  EXPECT_EQ(global_->Progress().controllerType, 1);
  FrameWith({}, page_.get());
  FrameWith({kRightKey}, page_.get());
  EXPECT_EQ(global_->Progress().controllerType, 0);
}

}  // namespace
