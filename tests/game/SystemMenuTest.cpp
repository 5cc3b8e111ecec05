// The pop-up system menu in the running game on the sample data: opened by a host scene, moved and closed with scripted keys, and its open picture compared with a stored one.
#include <gtest/gtest.h>

#include <memory>

#include "compat/d3d9/Device.h"
#include "runtime/Global.h"
#include "runtime/scene/CSeqManagerMeta.h"
#include "runtime/scene/SceneFactory.h"
#include "runtime/ui/system/CGeneralSystemMenu.h"
#include "tests/game/FreeSceneIds.h"
#include "tests/modes/dori/DefaultKeys.h"
#include "tests/support/HeadlessGame.h"
#include "tests/support/StoredPicture.h"

namespace {

using gametest::kSandboxSceneId;  // hosts the menu here
constexpr int kHostLayer = 2;
using testkeys::kCancelKey;
using testkeys::kDecideKey;
using testkeys::kDownKey;
using testkeys::kUpKey;
constexpr const char* kSystemMenuPicture = "tests/data/system_menu_open.png";

// Opens the menu when it starts, runs and draws it each frame, and lets it go once it has closed.
class MenuHost : public CSeqSkeleton {
 public:
  static inline MenuHost* current = nullptr;

  MenuHost() { current = this; }
  ~MenuHost() override { current = nullptr; }

  int Init(int, const char*) override {
    menu = std::make_unique<CGeneralSystemMenu>();
    menu->Open();
    return 0;
  }
  int Update() override {
    if (menu != nullptr && !menu->Update()) {
      menu.reset();
      closed = true;
    }
    return 0;
  }
  int Draw() override {
    if (menu != nullptr) menu->Draw();
    return 0;
  }

  std::unique_ptr<CGeneralSystemMenu> menu;
  bool closed = false;
};

class SystemMenuGame : public ::testing::Test {
 protected:
  ~SystemMenuGame() override { UnregisterSceneClass(kSandboxSceneId); }

  // Starts the game and has the host open the menu; false when it does not show.
  bool StartWithMenu(hgtest::HeadlessGame& game) {
    if (!game.Start()) return false;
    // After start-up, so the game's own class for the id does not take it back.
    RegisterSceneClass<MenuHost>(kSandboxSceneId);
    game.Frame();
    // The front end's scenes go, so none of them takes the host's layer back.
    for (int layer = 1; layer <= 4; ++layer) game.State()->seqManager->Layer(layer).SetNextSeq(0, kSceneEmpty, "");
    game.Frame();
    game.State()->seqManager->Layer(kHostLayer).SetNextSeq(0, kSandboxSceneId, "");
    game.Frame();
    return MenuHost::current != nullptr && MenuHost::current->menu != nullptr;
  }
  // One frame with the key held, one with it released.
  static void Press(hgtest::HeadlessGame& game, int key) {
    game.Input().SetKey(key, true);
    game.Frame();
    game.Input().SetKey(key, false);
    game.Frame();
  }
  static void Wait(hgtest::HeadlessGame& game, int frames) { game.Frames(frames); }
};

TEST_F(SystemMenuGame, DownMovesTheCursorAndCancelCloses) {
  hgtest::HeadlessGame game(hgtest::HeadlessOptions{.renderer = compat::d3d9::RendererKind::None});
  ASSERT_TRUE(StartWithMenu(game));
  EXPECT_EQ(game.State()->bgmPause, 1) << "the game pauses";
  Wait(game, 8);
  ASSERT_TRUE(MenuHost::current->menu->IsOpen());
  EXPECT_EQ(MenuHost::current->menu->cursor, 0);
  Press(game, kDownKey);
  EXPECT_EQ(MenuHost::current->menu->cursor, 1);
  Press(game, kCancelKey);
  Wait(game, 8);
  EXPECT_TRUE(MenuHost::current->closed);
  EXPECT_EQ(game.State()->bgmPause, 0) << "and resumes";
}

TEST_F(SystemMenuGame, ResumeClosesTheMenu) {
  hgtest::HeadlessGame game(hgtest::HeadlessOptions{.renderer = compat::d3d9::RendererKind::None});
  ASSERT_TRUE(StartWithMenu(game));
  Wait(game, 8);
  Press(game, kUpKey);
  Press(game, kDownKey);  // back on row 0
  ASSERT_EQ(MenuHost::current->menu->cursor, 0);
  Press(game, kDecideKey);
  Wait(game, 8);
  EXPECT_TRUE(MenuHost::current->closed);
  EXPECT_EQ(game.State()->seqManager->Layer(3).currentSceneId, kSceneEmpty) << "no save scene";
}

TEST_F(SystemMenuGame, TheOpenMenuMatchesItsStoredPicture) {
  hgtest::HeadlessGame game(hgtest::HeadlessOptions{.renderer = compat::d3d9::RendererKind::OpenGL});
  ASSERT_TRUE(StartWithMenu(game));
  Wait(game, 9);
  ASSERT_TRUE(MenuHost::current->menu->IsOpen());
  Press(game, kDownKey);  // the save row chosen
  compat::image::Image picture;
  ASSERT_TRUE(game.PixelDevice().Direct3DDevice()->CaptureBackBuffer(picture));
  ASSERT_EQ(picture.width, 1280u);
  hgtest::ExpectNearStoredPicture(picture, kSystemMenuPicture, 1500);
}

}  // namespace
