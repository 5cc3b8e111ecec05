// The prototype mode menu and the install stubs: the cursor within its six items and its sounds, what each item's decide starts, the first frame, the save field, the texts by language and the cleared slots.
#include "devtools/proto/ProtoTopMenu.h"

#include <gtest/gtest.h>

#include "devtools/DevToolSceneClasses.h"
#include "devtools/proto/DlcFile.h"
#include "devtools/proto/ProtoStageSelect.h"
#include "platform/config/CWin32Config.h"
#include "runtime/services/ServiceWrappers.h"
#include "runtime/text/CFontDevice.h"
#include "tests/frontend/MenuTestSupport.h"
#include "tests/support/SceneBindings.h"
#include "tests/support/ScreenTexts.h"

namespace prototopmenutest {

using menutest::kDecideKey;
using menutest::kDownKey;
using menutest::kSilence;
using menutest::kUpKey;

// The layers make the game's scenes, the prototype family bound.
class PrototypeMenuTest : public menutest::MenuFixture {
 protected:
  // The bindings are dropped before the prototype classes register and again in the destructor, so
  // no test sees those of another.
  PrototypeMenuTest() {
    hgtest::ForgetSceneBindings();
    RegisterPrototypeSceneClasses();
    Layers().SetFactory(&CreateSeqObject);
    Layers().Layer(5).SetNextSeq(0, kScenePost, "");
    Layers().Update();
  }
  ~PrototypeMenuTest() override { hgtest::ForgetSceneBindings(); }

  // The menu on layer 1 past its first frame.
  ProtoTopMenu& OpenMenu() {
    Layers().Layer(1).SetNextSeq(0, ProtoTopMenu::kSceneId, "");
    // The first frame creates the menu and runs the step that reads no key; the second brings it
    // to kRunning, where the next key press counts.
    Frame();
    Frame();
    return *Menu();
  }
  // Null as soon as layer 1 holds no scene or one of another type, which the tests use to see
  // whether the menu has gone or stayed.
  ProtoTopMenu* Menu() { return dynamic_cast<ProtoTopMenu*>(Layers().SceneOf(1)); }
};

TEST_F(PrototypeMenuTest, TheCursorStopsAtBothEndsAndSoundsOnlyWhenItMoves) {
  ProtoTopMenu& menu = OpenMenu();
  ASSERT_EQ(menu.CurrentState(), ProtoTopMenu::kRunning);
  EXPECT_EQ(Press(kUpKey), kSilence) << "up on the first item";
  EXPECT_EQ(menu.Cursor(), 0);
  // Six items give the rows 0 to 5: five presses sound and move the cursor, and the sixth, on row
  // 5, is silent.
  for (int item = 1; item < ProtoTopMenu::kItems; ++item) {
    EXPECT_EQ(Press(kDownKey), CSoundMgr::kCursor);
    EXPECT_EQ(menu.Cursor(), item);
  }
  EXPECT_EQ(Press(kDownKey), kSilence) << "down on the last item";
  EXPECT_EQ(menu.Cursor(), ProtoTopMenu::kItems - 1);
  EXPECT_EQ(Press(kUpKey), CSoundMgr::kCursor);
  EXPECT_EQ(menu.Cursor(), ProtoTopMenu::kItems - 2);
}

TEST_F(PrototypeMenuTest, DecideSoundsOnEveryItemAndStartsOnlyTheHeroModeAndTheStubs) {
  const struct {
    int item;
    int scene;  // requested in layer 1; 0: none
  } cases[] = {{0, kSceneDoriZemra}, {1, 0}, {2, 0}, {3, 0}, {4, Install::kSceneId}, {5, UnInstall::kSceneId}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "item " << c.item);
    ProtoTopMenu& menu = OpenMenu();
    while (menu.Cursor() < c.item) Press(kDownKey);
    // A single frame carries the key, as a second one would let layer 1 take the request before it
    // can be read.
    EXPECT_EQ(Frame(kDecideKey), CSoundMgr::kDecide);
    // A request still waiting after the frame is the menu's own (the layers take theirs at the frame's start).
    EXPECT_EQ(Requested(1), c.scene);
    // Starting a scene also empties layers 2 to 4; an item that starts nothing must leave them
    // without a request.
    for (int layer : {2, 3, 4}) EXPECT_EQ(Requested(layer), c.scene != 0 ? kSceneEmpty : 0) << "layer " << layer;
    Frame();
    if (c.scene == 0) {
      EXPECT_EQ(Menu(), &menu) << "the menu stays";
    }
  }
}

TEST_F(PrototypeMenuTest, TheFirstFrameTakesNoKeyAndMarksTheHeroModePlayed) {
  // Cleared first, so the 1 below can only come from the menu's first frame.
  global_->Progress().doriPlayed = 0;
  Layers().Layer(1).SetNextSeq(0, ProtoTopMenu::kSceneId, "");
  // The cursor begins on item 0, so a decide read here would sound and request the hero mode.
  EXPECT_EQ(Frame(kDecideKey), kSilence);
  ASSERT_NE(Menu(), nullptr);
  EXPECT_EQ(global_->Progress().doriPlayed, 1);
  EXPECT_NE(Requested(1), kSceneDoriZemra);
  Frame();
  EXPECT_EQ(Menu()->CurrentState(), ProtoTopMenu::kRunning);
}

TEST_F(PrototypeMenuTest, AStubReturnsToTheMenuOnItsFirstFrame) {
  for (int stub : {Install::kSceneId, UnInstall::kSceneId}) {
    SCOPED_TRACE(testing::Message() << "scene " << stub);
    ProtoTopMenu& menu = OpenMenu();
    while (menu.Cursor() < (stub == Install::kSceneId ? 4 : 5)) Press(kDownKey);
    Frame(kDecideKey);
    // The stub is created in this frame and requests the menu in the same one, so it holds the
    // layer for just one frame.
    Frame();
    ASSERT_EQ(SceneOn(1), stub);
    EXPECT_EQ(Requested(1), ProtoTopMenu::kSceneId);
    for (int layer : {2, 3, 4}) EXPECT_EQ(Requested(layer), kSceneEmpty) << "layer " << layer;
    Frame();
    EXPECT_EQ(SceneOn(1), ProtoTopMenu::kSceneId);
    ASSERT_NE(Menu(), nullptr);
    EXPECT_EQ(Menu()->Cursor(), 0) << "a new menu";
  }
}

TEST_F(PrototypeMenuTest, ItemTextsFollowTheLanguageAndLeavingClearsTheSlots) {
  // The settings record goes back as it was, also when an assertion ends the test early.
  struct ConfigBack {
    // Set before the constructor's body runs, so it still sees whether a record existed; the
    // destructor then deletes only a record made here and otherwise sets the language back to 0.
    bool made = GetConfig() == nullptr;
    ConfigBack() {
      if (made) CreateConfig();
    }
    ~ConfigBack() {
      if (made) {
        DeleteConfig();
      } else if (GetConfig() != nullptr) {
        GetConfig()->languageIndex = 0;
      }
    }
  } configBack;
  GetConfig()->languageIndex = 0;
  EXPECT_STREQ(ProtoTopMenu::ItemText(0), "HEROZEMRA");
  EXPECT_STREQ(ProtoTopMenu::ItemText(4), "DLC INSTALL");
  GetConfig()->languageIndex = 1;
  EXPECT_STREQ(ProtoTopMenu::ItemText(1), "\x97\x45\x8E\xD2\x92\xCA\x90\x4D");
  EXPECT_STREQ(ProtoTopMenu::ItemText(3), "\x8E\xC0\x90\xD1");
  GetConfig()->languageIndex = 3;
  EXPECT_STREQ(ProtoTopMenu::ItemText(2), "Leaderboards") << "every language but Japanese reads the first texts";
  // The two indexes just outside the range 0 to kItems - 1 give an empty text, not a null pointer.
  for (int item : {-1, ProtoTopMenu::kItems}) EXPECT_STREQ(ProtoTopMenu::ItemText(item), "") << item;
  GetConfig()->languageIndex = 0;

  ProtoTopMenu& menu = OpenMenu();
  menu.Draw();
  EXPECT_NE(hgtest::SlotText(*global_->fontDevice, 1), "");
  // Slot 15 lies beyond the cleared range and shows that leaving does not wipe every slot; slot 0
  // gets a text so that its clearing can be seen.
  SetTextSlotF("kept", 0, 15, 0.0f, 0);
  SetTextSlotF("menu", 0, 0, 0.0f, 0);
  Layers().Layer(1).SetNextSeq(0, kSceneEmpty, "");
  Frame();
  ASSERT_EQ(Menu(), nullptr);
  for (int slot = 0; slot < ProtoTopMenu::kClearedSlots; ++slot) {
    EXPECT_EQ(hgtest::SlotText(*global_->fontDevice, slot), "") << "slot " << slot;
  }
  EXPECT_EQ(hgtest::SlotText(*global_->fontDevice, 15), "kept");
}

}  // namespace prototopmenutest
