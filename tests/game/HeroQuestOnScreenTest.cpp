// What a player of the hero quest sees, played by keys and drawn with OpenGL: the hero where it stands on the world map, the field, in a town and in the caravan, the open pause menu and the status window over the map; then the stage the caravan leads to is cleared by its own script.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "compat/d3d9/Device.h"
#include "compat/image/ImageCodec.h"
#include "compat/input/VirtualKeys.h"
#include "modes/dori/caravan/CDoriCaravan.h"
#include "modes/dori/menu/GamePauseMenu.h"
#include "modes/dori/result/CDoriStats.h"
#include "platform/graphics/CWin32Graphics.h"
#include "tests/game/HeroQuestPlayer.h"
#include "tests/support/StoredPicture.h"

namespace {

using heroquestrun::HeroQuestPlayer;
using compat::image::Image;

// A rectangle of the screen, in pixels, right and bottom excluded.
struct Box {
  int left = 0, top = 0, right = 0, bottom = 0;
  bool Empty() const { return right <= left || bottom <= top; }
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
};

int ChannelDistance(uint32_t a, uint32_t b) {
  int worst = 0;
  for (int shift : {16, 8, 0}) worst = std::max(worst, std::abs(int(a >> shift & 0xFF) - int(b >> shift & 0xFF)));
  return worst;
}

// The screen below the HUD's top rows, whose clock and minimap change from frame to frame.
constexpr Box kBelowHud{0, 112, 1280, 720};

// Where two frames differ clearly inside `within` (shadows and tints aside): what one drew that the other did not.
Box Changed(const Image& a, const Image& b, const Box& within = kBelowHud, int threshold = 64) {
  Box box{within.right, within.bottom, within.left, within.top};
  for (uint32_t y = uint32_t(within.top); y < uint32_t(within.bottom) && y < a.height; ++y) {
    for (uint32_t x = uint32_t(within.left); x < uint32_t(within.right) && x < a.width; ++x) {
      if (ChannelDistance(a.At(x, y), b.At(x, y)) <= threshold) continue;
      box.left = std::min(box.left, int(x));
      box.top = std::min(box.top, int(y));
      box.right = std::max(box.right, int(x) + 1);
      box.bottom = std::max(box.bottom, int(y) + 1);
    }
  }
  return box;
}

// The part of `drawn` inside box that differs clearly from `bare`, the rest
// black: what was drawn there, without the scene behind it.
Image Isolated(const Image& drawn, const Image& bare, const Box& box, int threshold = 64) {
  Image out;
  out.width = uint32_t(box.Width());
  out.height = uint32_t(box.Height());
  out.pixels.assign(size_t(out.width) * out.height, 0xFF000000u);
  for (int y = box.top; y < box.bottom; ++y) {
    for (int x = box.left; x < box.right; ++x) {
      if (x < 0 || y < 0 || x >= int(drawn.width) || y >= int(drawn.height)) continue;
      const uint32_t pixel = drawn.At(uint32_t(x), uint32_t(y));
      if (ChannelDistance(pixel, bare.At(uint32_t(x), uint32_t(y))) > threshold) {
        out.pixels[size_t(y - box.top) * out.width + size_t(x - box.left)] = pixel | 0xFF000000u;
      }
    }
  }
  return out;
}

Image Crop(const Image& picture, const Box& box) {
  Image out;
  out.width = uint32_t(box.Width());
  out.height = uint32_t(box.Height());
  out.pixels.resize(size_t(out.width) * out.height);
  for (int y = 0; y < box.Height(); ++y) {
    for (int x = 0; x < box.Width(); ++x) {
      out.pixels[size_t(y) * out.width + size_t(x)] = picture.At(uint32_t(box.left + x), uint32_t(box.top + y));
    }
  }
  return out;
}

class HeroQuestOnScreen : public HeroQuestPlayer {
 protected:
  // Drawn with OpenGL only for the frames looked at; the rest skip their pixels.
  static hgtest::HeadlessOptions DrawnRun() {
    hgtest::HeadlessOptions options = DrawnOptions(compat::d3d9::RendererKind::OpenGL);
    options.skipPixels = true;
    return options;
  }
  HeroQuestOnScreen() : HeroQuestPlayer(DrawnRun()) {}

  // The next frame, drawn, as a picture (also written where HOURGLASS_PICTURES asks, to be looked at).
  Image Shot(const char* name) {
    game_.SkipPixels(false);
    game_.Frames(1);
    Image picture;
    EXPECT_TRUE(game_.PixelDevice().Direct3DDevice()->CaptureBackBuffer(picture));
    game_.SkipPixels(true);
    if (const char* folder = std::getenv("HOURGLASS_PICTURES")) {
      compat::image::WritePng(std::string(folder) + "/" + name + ".png", picture);
    }
    return picture;
  }

  // The frame with the hero, the frame without it (inactive heroes are not
  // drawn), and where they differ: where the hero stands on screen.
  struct HeroShot {
    Image with, without;
    Box hero;
  };
  HeroShot ShootHero(const char* name) {
    HeroShot shot;
    shot.with = Shot(name);
    Hero().SetActive(false);
    shot.without = Shot((std::string(name) + "_bare").c_str());
    Hero().SetActive(true);
    shot.hero = Changed(shot.with, shot.without);
    return shot;
  }
  // The hero alone, in a box of the given size centred on where it was drawn, against its stored picture.
  static void ExpectStoredHero(const HeroShot& shot, const char* golden) {
    ASSERT_FALSE(shot.hero.Empty()) << "the hero is drawn";
    const int cx = (shot.hero.left + shot.hero.right) / 2;
    const int cy = (shot.hero.top + shot.hero.bottom) / 2;
    const Box around{cx - 96, cy - 112, cx + 96, cy + 112};
    hgtest::ExpectNearStoredPicture(Isolated(shot.with, shot.without, around), golden, 500);
  }
};

TEST_F(HeroQuestOnScreen, TheHeroMenusAndStatusWindowShowWhereTheyBelongAndTheCaravansStageClears) {
  ToWorldMap();
  if (HasFatalFailure()) return;

  // ---- The world map: the hero stands on its stage, above the walker point ----
  ASSERT_TRUE(game_.RunUntil([&] { return MapTakesKeys() && Map()->Info()->AtRest(); }, 600));
  {
    const HeroShot shot = ShootHero("map_hero");
    const float walkerX = Map()->Walker().x - Map()->Camera().x;
    const float walkerY = Map()->Walker().y - Map()->Camera().y;
    ASSERT_FALSE(shot.hero.Empty());
    // Centred over the stage's 32-pixel icon, whose top left is the walker
    // point, and standing on it: the feet near the point, the figure above.
    EXPECT_NEAR((shot.hero.left + shot.hero.right) / 2.0f, walkerX + 16.0f, 16.0f);
    EXPECT_GE(shot.hero.bottom, walkerY - 40.0f) << "the feet reach down to the stage";
    EXPECT_LE(shot.hero.bottom, walkerY + 48.0f);
    EXPECT_LT(shot.hero.top, walkerY - 32.0f) << "the figure stands above it";
    ExpectStoredHero(shot, "tests/data/hero_screen_map.png");
  }

  // ---- The status window from the ready panel, over the map ----
  OpenReadyPanel();
  if (HasFatalFailure()) return;
  const Image mapOnly = Shot("map_panel");
  MoveToRow(ReadyStage::kStatusRow);
  if (HasFatalFailure()) return;
  Tap(kDecide);
  ASSERT_TRUE(game_.RunUntil([&] { return Hero().statusWindow != nullptr; }, 60)) << "the panel gives way to it";
  game_.Frames(20);
  {
    const Image status = Shot("map_status");
    // The map is dimmed outside the window's frame, not drawn over the dimming.
    long dimmed = 0, looked = 0;
    for (uint32_t y = 20; y < 140; y += 4) {
      for (uint32_t x = 20; x < 1260; x += 8) {
        const uint32_t before = mapOnly.At(x, y);
        if ((before & 0x00FFFFFFu) == 0) continue;
        ++looked;
        const uint32_t after = status.At(x, y);
        bool darker = true;
        for (int shift : {16, 8, 0}) {
          const int b = int(before >> shift & 0xFF);
          const int a = int(after >> shift & 0xFF);
          if (b > 40 && a > b * 3 / 4) darker = false;
        }
        if (darker) ++dimmed;
      }
    }
    ASSERT_GT(looked, 1000);
    EXPECT_GT(dimmed, looked * 9 / 10) << "the status window's dimming lies over the map";
    // The worn parts' icons and frames lie inside the window's frame, over it.
    const Box window{64, 376, 64 + 1152, 376 + 256};
    const Box drawn = Changed(status, mapOnly);
    EXPECT_LE(drawn.left, window.left + 8);
    EXPECT_GE(drawn.right, window.right - 8);
    hgtest::ExpectNearStoredPicture(status, "tests/data/hero_screen_status_over_map.png", 20000);
  }
  Tap(kCancel);
  Tap(kCancel);
  ASSERT_TRUE(game_.RunUntil([&] { return Hero().statusWindow == nullptr; }, 60));

  // ---- The field ----
  StartStageFromMap(0);
  if (HasFatalFailure()) return;
  ASSERT_TRUE(RunPressing([&] { return Playing(); }, 3000, 30)) << "the opening talk goes on with decide";
  game_.Frames(30);
  {
    const HeroShot shot = ShootHero("field_hero");
    ASSERT_FALSE(shot.hero.Empty());
    EXPECT_GT(shot.hero.Width(), 32);
    EXPECT_GT(shot.hero.Height(), 48);
    ExpectStoredHero(shot, "tests/data/hero_screen_field.png");
    // Alt+Enter resets the device, whose render targets come back empty: the
    // hero's field and battle pictures are composed into them again, and the
    // hero stays drawn where it was.
    game_.PressAltEnter();
    game_.Frames(3);
    EXPECT_FALSE(CWin32Graphics::Instance()->IsTargetFresh(0, true));
    EXPECT_FALSE(CWin32Graphics::Instance()->IsTargetFresh(0, false)) << "the battle picture was composed again too";
    const HeroShot again = ShootHero("field_hero_after_reset");
    EXPECT_EQ(again.hero.left, shot.hero.left);
    EXPECT_EQ(again.hero.top, shot.hero.top);
    EXPECT_EQ(again.hero.Width(), shot.hero.Width());
    EXPECT_EQ(again.hero.Height(), shot.hero.Height());
    game_.PressAltEnter();
    game_.Frames(3);
  }

  // ---- The pause menu ----
  const Image playing = Shot("field_playing");
  Tap(compat::input::kVkReturn);
  GamePauseMenu* menu = Root().pauseMenu;
  ASSERT_NE(menu, nullptr);
  ASSERT_TRUE(game_.RunUntil([&] { return menu->slideState == SlideInfoBase::kOpen; }, 30));
  {
    const Image paused = Shot("pause_menu");
    // The menu's window fills the middle of the screen over the field.
    const Box middle{480, 160, 800, 560};
    long covered = 0;
    for (int y = middle.top; y < middle.bottom; ++y) {
      for (int x = middle.left; x < middle.right; ++x) {
        if (ChannelDistance(paused.At(uint32_t(x), uint32_t(y)), playing.At(uint32_t(x), uint32_t(y))) > 32) ++covered;
      }
    }
    EXPECT_GT(covered, long(middle.Width()) * middle.Height() / 2) << "the open menu is drawn";
    hgtest::ExpectNearStoredPicture(Crop(paused, {400, 90, 880, 580}), "tests/data/hero_screen_pause_menu.png", 2000);
  }
  Tap(kCancel);
  ASSERT_TRUE(game_.RunUntil([&] { return Root().pauseMenu == nullptr && Playing(); }, 120)) << "cancel closes it";

  // ---- The town ----
  ASSERT_TRUE(RunPressing([&] { return Town() != nullptr; }, 3000, 30, {compat::input::kVkRight}))
      << "the path leads into the town";
  ASSERT_TRUE(game_.RunUntil([&] { return Town()->TownState() == CDoriTown::kMain; }, 600));
  game_.Frames(10);
  {
    const HeroShot shot = ShootHero("town_hero");
    ASSERT_FALSE(shot.hero.Empty());
    // The hero walked in from the left edge and stands on the street.
    EXPECT_LT(shot.hero.left, 400);
    EXPECT_GT(shot.hero.bottom, 300);
    ExpectStoredHero(shot, "tests/data/hero_screen_town.png");
  }
  LeaveTownAt(1);
  if (HasFatalFailure()) return;

  // ---- The clear, the result and the caravan ----
  ASSERT_TRUE(game_.RunUntil([&] { return SceneOn(2) == kDoriFieldSceneId && Playing(); }, 300));
  game_.Frames(30);
  Walk(compat::input::kVkRight, [&] { return Hero().GetNode()->x >= 12.0f * kTile; });
  ASSERT_TRUE(RunPressing([&] { return Root().questCleared != 0; }, 1200, 30, {compat::input::kVkDown}));
  StaffRollToResult();
  if (HasFatalFailure()) return;
  ASSERT_TRUE(RunPressing([&] { return SceneOn(2) == CDoriZemra::kCaravanSceneId; }, 3000, 20))
      << "decide on the result moves on; the stats save and lead to the caravan";
  const auto caravan = [&] { return SubScene<CDoriCaravan>(); };
  ASSERT_TRUE(RunPressing([&] { return caravan() != nullptr && caravan()->phase == CDoriCaravan::kTown; }, 3000, 2))
      << "decide skips the arrival";
  game_.Frames(20);
  {
    const HeroShot shot = ShootHero("caravan_hero");
    ASSERT_FALSE(shot.hero.Empty());
    EXPECT_GT(shot.hero.bottom, 300);
    ExpectStoredHero(shot, "tests/data/hero_screen_caravan.png");
  }

  // ---- The next stage, through the caravan: its own script clears it ----
  ASSERT_TRUE(RunPressing([&] { return SceneOn(2) == kDoriFieldSceneId; }, 3000, 2, {compat::input::kVkRight}))
      << "the caravan's leave entry leads to the next stage's field";
  EXPECT_EQ(Root().CurrentStage(), 1);
  EXPECT_GT(Root().stageScript.RowCount(), 0) << "the stage's script was loaded and kept";
  ASSERT_TRUE(RunPressing([&] { return Playing(); }, 3000, 30)) << "the opening talk goes on with decide";
  // Stage 1: right along row 4 from (5, 4) to column 13, up to the clear tile (13, 2).
  Walk(compat::input::kVkRight, [&] { return Hero().GetNode()->x >= 12.0f * kTile; });
  ASSERT_TRUE(RunPressing([&] { return Root().questCleared != 0; }, 1200, 30, {compat::input::kVkUp}))
      << "the clear tile's label ends the stage";
}

}  // namespace
