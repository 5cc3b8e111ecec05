// The debug menu: its table, the cursor and its shortcuts, the three ways of starting a row and the hand-over, and its picture reached with F2 from the title.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "compat/d3d9/Device.h"
#include "compat/image/ImageCodec.h"
#include "compat/input/VirtualKeys.h"
#include "devtools/menu/CDebugMenu.h"
#include "devtools/menu/DebugSceneTable.h"
#include "runtime/Global.h"
#include "runtime/scene/CPostSeq.h"
#include "runtime/scene/CSeqManagerMeta.h"
#include "runtime/scene/SceneFactory.h"
#include "tests/devtools/console/DevToolsGame.h"
#include "tests/support/HeadlessGame.h"
#include "tests/support/StoredPicture.h"

namespace debugmenutest {

using devtoolsgame::DevToolsSetting;
using devtoolsgame::LayerScene;
using devtoolsgame::Press;
namespace vk = compat::input;

// Checks the debug menu in two ways: the scene table's lookup is called directly, and the rest
// runs inside a headless game. The fixture asks for the menu on layer 1, waits for the fade to
// end, then the tests press scripted keys and advance frames. Results are read from the menu's
// cursor and starting state and from the scene requests left on layers 1 to 4. Timing matters:
// requests are read right after the frame that makes them, so those tests hold a key for one frame
// themselves. The last test renders real pixels and compares them with the picture named here.
constexpr const char* kMenuPicture = "tests/data/debug_menu.png";
// The keyboard's keys of the menu's logical keys.
constexpr int kUpKey = vk::kVkUp;
constexpr int kDownKey = vk::kVkDown;
// Letter keys have their upper-case ASCII code as virtual key code, so a character literal serves
// here.
constexpr int kDecideKey = 'C';
constexpr int kStartKey = vk::kVkReturn;
constexpr int kLKey = 'A';
constexpr int kTriangleKey = 'S';
constexpr int kRKey = 'D';
constexpr int kSquareKey = 'Z';

// Lookup matches case and length exactly. A miss, an empty name and null all answer 0, which is
// also the row of E_SEQ_TITLE_CONTROL, so a 0 alone does not prove that a name was found.
TEST(DebugSceneTable, FindsRowsByTheirExactName) {
  struct Case {
    const char* name;
    int row;
  } cases[] = {{"E_SEQ_TITLE_CONTROL", 0},  {"E_SEQ_HEROZEMRA", 5},      {"E_SEQ_KNIGHTZEMRA", 8},
               {"E_SEQ_STEAM_FUNCTION", 15}, {"E_SEQ_MENU_DEBUG", 10},     {"e_seq_herozemra", 0},
               {"E_SEQ_HEROZEMRA ", 0},      {"", 0},                     {nullptr, 0}};
  for (const Case& c : cases) EXPECT_EQ(FindDebugSeqIndex(c.name), c.row) << (c.name ? c.name : "null");
  // Rows 4 and 9 being off and the total being 2 together prove that no other row is disabled.
  int disabled = 0;
  for (const DebugSceneEntry& entry : kDebugScenes) disabled += entry.enabled == 0 ? 1 : 0;
  EXPECT_EQ(kDebugScenes[4].enabled, 0);
  EXPECT_EQ(kDebugScenes[9].enabled, 0);
  EXPECT_EQ(disabled, 2);
}

class DebugMenuTest : public ::testing::Test {
 protected:
  // Puts the menu on layer 1 as a scene request, gives it one frame to be taken, then allows 60
  // frames for the fade to finish so that keys reach a settled menu. It returns void because the
  // fatal assertions need that.
  void StartMenu(hgtest::HeadlessGame& game) {
    ASSERT_TRUE(game.Start());
    game.State()->seqManager->Layer(1).SetNextSeq(0, CDebugMenu::kSceneId, "");
    game.Frame();
    ASSERT_TRUE(game.RunUntil([] { return !CPostSeq::FadeRunning(); }, 60));
    ASSERT_NE(Menu(game), nullptr);
  }
  // Null when layer 1 runs some other scene, so a non-null result also proves that the menu is up.
  static CDebugMenu* Menu(hgtest::HeadlessGame& game) {
    return dynamic_cast<CDebugMenu*>(game.State()->seqManager->SceneOf(1));
  }
  static const CSeqManager& Layer(hgtest::HeadlessGame& game, int layer) {
    return game.State()->seqManager->Layer(layer);
  }
  // A requested id of 0 means that nothing is pending on that layer.
  static bool NoRequests(hgtest::HeadlessGame& game) {
    for (int layer = 1; layer <= 4; ++layer) {
      if (Layer(game, layer).requestedSceneId != 0) return false;
    }
    return true;
  }
  // Some tests end with keys still down, and the princess test leaves the classic look on. Both
  // are reset here so that the next test starts from a known state.
  void TearDown() override {
    compat::input::Scripted().ReleaseAllKeys();
    SetLookFlag(false);
  }
};

TEST_F(DebugMenuTest, TheCursorWrapsAndTheShortcutsMoveIt) {
  hgtest::HeadlessGame game(hgtest::HeadlessOptions{.pixels = false});
  StartMenu(game);
  CDebugMenu* menu = Menu(game);
  Press(game, kUpKey);
  EXPECT_EQ(menu->Cursor(), 15) << "up on row 0";
  Press(game, kDownKey);
  EXPECT_EQ(menu->Cursor(), 0) << "down on row 15";
  struct Case {
    int key;
    int row;
  } shortcuts[] = {{kLKey, 5}, {kTriangleKey, 6}, {kRKey, 7}, {kSquareKey, 8}};
  for (const Case& c : shortcuts) {
    Press(game, c.key);
    EXPECT_EQ(menu->Cursor(), c.row) << c.key;
  }
  // Pressed together, the last shortcut read wins.
  game.Input().SetKey(kLKey, true);
  // Both keys go down before the same frame; two calls of Press would let the menu read them one
  // after the other.
  game.Input().SetKey(kSquareKey, true);
  game.Frame();
  EXPECT_EQ(menu->Cursor(), 8);
  EXPECT_FALSE(menu->Starting());
  EXPECT_TRUE(NoRequests(game));
}

TEST_F(DebugMenuTest, DecideOnAGreyRowDoesNothing) {
  hgtest::HeadlessGame game(hgtest::HeadlessOptions{.pixels = false});
  StartMenu(game);
  CDebugMenu* menu = Menu(game);
  // The two disabled rows of the table. The walk only goes down, so row 9 is reached from row 4
  // with five presses.
  for (int row : {4, 9}) {
    while (menu->Cursor() != row) Press(game, kDownKey);
    for (int key : {kDecideKey, kStartKey}) {
      Press(game, key);
      EXPECT_FALSE(menu->Starting()) << row;
      EXPECT_TRUE(NoRequests(game)) << row;
      // The same object is still on layer 1, so the refused press did not restart the menu either.
      EXPECT_EQ(Menu(game), menu) << row;
    }
  }
}

TEST_F(DebugMenuTest, TheTitleRowsStartAtOnce) {
  hgtest::HeadlessGame game(hgtest::HeadlessOptions{.pixels = false});
  StartMenu(game);
  Press(game, kDownKey);  // E_SEQ_TITLE, request 6
  // The key is held for a single frame instead of using Press, which would run two more frames
  // before the requests could be read.
  game.Input().SetKey(kDecideKey, true);
  game.Frame();
  EXPECT_EQ(Layer(game, 1).requestedSceneId, kSceneTitleControl);
  EXPECT_EQ(Layer(game, 1).requestInt, 6);
  for (int layer = 2; layer <= 4; ++layer) EXPECT_EQ(Layer(game, layer).requestedSceneId, kSceneEmpty) << layer;
}

// The princess row: mode 2, a fade to black, then its root in the classic
// look and the hero mode's root in the new one.
TEST_F(DebugMenuTest, APrincessStartWaitsForTheFadeAndTakesTheLooksRoot) {
  for (const bool classic : {false, true}) {
    SCOPED_TRACE(classic ? "classic look" : "new look");
    hgtest::HeadlessGame game(hgtest::HeadlessOptions{.pixels = false});
    StartMenu(game);
    // The look is set before the row is decided, since the expected root depends on it: 17 for the
    // classic look, kSceneDoriZemra for the new one.
    SetLookFlag(classic);
    CDebugMenu* menu = Menu(game);
    Press(game, kRKey);
    // The shortcut lands on row 7, and an unknown name would answer 0, so this also proves that
    // the name is in the table.
    ASSERT_EQ(menu->Cursor(), FindDebugSeqIndex("E_SEQ_PRINCESSZEMRA"));
    game.Input().SetKey(kDecideKey, true);
    game.Frame();
    game.Input().SetKey(kDecideKey, false);
    // The mode is already set in the frame of the press, while the scene request still waits for
    // the fade.
    EXPECT_EQ(game.State()->gameMode, Global::kModePrincess);
    EXPECT_TRUE(menu->Starting());
    EXPECT_TRUE(CPostSeq::FadeRunning());
    int frames = 0;
    // Stops on the first frame with a request, so the fade state checked below is the one at the
    // moment of the start; 60 frames bound the wait.
    while (Layer(game, 1).requestedSceneId == 0 && frames < 60) {
      game.Frame();
      ++frames;
    }
    EXPECT_FALSE(CPostSeq::FadeRunning()) << "started before the fade ended";
    EXPECT_GE(frames, 15);
    EXPECT_EQ(Layer(game, 1).requestedSceneId, classic ? 17 : kSceneDoriZemra);
    for (int layer = 2; layer <= 4; ++layer) EXPECT_EQ(Layer(game, layer).requestedSceneId, kSceneEmpty) << layer;
  }
}

// The other rows go through the loading scene on layer 2 and start only once it has left.
TEST_F(DebugMenuTest, TheMenuDebugRowStartsOnlyAfterTheLoadingSceneLeft) {
  hgtest::HeadlessGame game(hgtest::HeadlessOptions{.pixels = false});
  StartMenu(game);
  CDebugMenu* menu = Menu(game);
  while (menu->Cursor() != FindDebugSeqIndex("E_SEQ_MENU_DEBUG")) Press(game, kDownKey);
  game.Input().SetKey(kDecideKey, true);
  game.Frame();
  game.Input().SetKey(kDecideKey, false);
  EXPECT_EQ(Layer(game, 2).requestedSceneId, CDebugMenu::kLoadingSceneId);
  EXPECT_EQ(Layer(game, 1).requestedSceneId, 0);
  bool sawLoading = false;
  for (int frame = 0; frame < 600 && Layer(game, 1).requestedSceneId == 0; ++frame) {
    game.Frame();
    // Without this sample, the final check that layer 2 is not loading would also pass if the
    // loading scene had never run.
    if (LayerScene(game, 2) == CDebugMenu::kLoadingSceneId) sawLoading = true;
  }
  EXPECT_TRUE(sawLoading);
  EXPECT_EQ(Layer(game, 1).requestedSceneId, 20);
  EXPECT_NE(LayerScene(game, 2), CDebugMenu::kLoadingSceneId) << "requested while the loading scene still ran";
  // The loading scene left the screen black: the scene comes out of it.
  ASSERT_NE(CPostSeq::Current(), nullptr);
  EXPECT_EQ(CPostSeq::Current()->fadeType, CPostSeq::kFadeIn);
}

// Reached as a developer reaches it: F2 on the title, with the setting.
TEST_F(DebugMenuTest, F2OnTheTitleOpensTheMenuWhichMatchesItsStoredPicture) {
  // Declared before the game, so the setting is in place when the game starts and is restored only
  // after the game is destroyed.
  DevToolsSetting on(true);
  hgtest::HeadlessGame game(hgtest::HeadlessOptions{.renderer = compat::d3d9::RendererKind::OpenGL});
  ASSERT_TRUE(game.Start());
  ASSERT_TRUE(game.RunUntil([&game] { return LayerScene(game, 1) == kSceneTitleControl; }, 60));
  game.Frames(30);
  Press(game, vk::kVkF2);
  ASSERT_EQ(LayerScene(game, 1), CDebugMenu::kSceneId);
  ASSERT_TRUE(game.RunUntil([] { return !CPostSeq::FadeRunning(); }, 60));
  // Two steps down from row 0: the stored picture has to show the cursor on row 2.
  Press(game, kDownKey);
  Press(game, kDownKey);
  game.Frames(2);
  compat::image::Image picture;
  ASSERT_TRUE(game.PixelDevice().Direct3DDevice()->CaptureBackBuffer(picture));
  ASSERT_EQ(picture.width, 1280u);
  hgtest::ExpectNearStoredPicture(picture, kMenuPicture, 20000);
}

}  // namespace debugmenutest
