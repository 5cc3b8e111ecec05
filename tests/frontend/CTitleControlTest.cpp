// The title host on the running game: its start-up frames, its request, the flyer, the map scroll and the sprites it lends the title menus.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "platform/graphics/CWin32Graphics.h"
#include "runtime/FrontEndValues.h"
#include "runtime/draw/CDrawMgr.h"
#include "runtime/scene/CPostSeq.h"
#include "runtime/scene/SceneFactory.h"
#include "tests/frontend/TitleFixture.h"
#include "tests/support/SceneRecorder.h"
#include "tools/writers/ScratchGameFolder.h"
#include "tools/writers/TileMapWriter.h"
#include "world/map/CMapChip.h"

namespace {

using hgtest::SceneCreation;
using hgtest::TitleFixture;

// The sheet's texture id with nothing in its upper 16 bits. The standard frame's cases put 1 or 2
// there to name a sub-texture.
constexpr int32_t kSheet = CTitleControl::kSheetTexture;

using CTitleControlTest = TitleFixture;

bool Created(const std::vector<SceneCreation>& creations, int layer, int sceneId) {
  for (const SceneCreation& creation : creations) {
    if (creation.layer == layer && creation.sceneId == sceneId) return true;
  }
  return false;
}

TEST_F(CTitleControlTest, StartsTheBootSequenceTheFrameAfterTheLoadFadeEnded) {
  g_loadedMode = kLoadedKnight;
  hgtest::SceneRecorder recorder(Layers());
  ASSERT_TRUE(game_->Frame());
  ASSERT_NE(Host(), nullptr) << "the host is made in the first frame";
  EXPECT_TRUE(CPostSeq::FadeRunning()) << "the load starts with a fade from black";

  int finished = -1;  // the frame in which the load was finished
  // Frame 0 ran above, so counting starts at 1. The limit ends the loop for a host that never gets
  // to kRunning, and the state checks after it then fail.
  for (int frame = 1; frame < kFrameLimit && Host()->CurrentState() != CTitleControl::kRunning; ++frame) {
    // Read before the frame, as the fade may end inside it. The frame that finishes the load must
    // already begin without a fade.
    const bool fadeBefore = CPostSeq::FadeRunning();
    ASSERT_TRUE(game_->Frame());
    if (Host()->CurrentState() == CTitleControl::kStartSubScene) {
      finished = frame;
      EXPECT_FALSE(fadeBefore) << "nothing is finished while the fade runs";
      EXPECT_EQ(Layer(2).requestedSceneId, 0) << "the sub-scene waits for the next frame";
    }
  }
  ASSERT_GE(finished, 0) << "state " << Host()->CurrentState() << " fade " << CPostSeq::FadeRunning();
  ASSERT_EQ(Host()->CurrentState(), CTitleControl::kRunning);
  EXPECT_EQ(g_loadedMode, kLoadedNone);
  ASSERT_NE(Host()->TitleMap(), nullptr);
  EXPECT_TRUE(Host()->TitleMap()->Loaded());

  // Layers 3 and 4 are emptied in the same request as the boot sequence's.
  EXPECT_EQ(Layer(2).requestedSceneId, 5);
  EXPECT_EQ(Layer(2).requestInt, 0);
  EXPECT_EQ(Layer(3).requestedSceneId, kSceneEmpty);
  EXPECT_EQ(Layer(4).requestedSceneId, kSceneEmpty);
  EXPECT_STREQ(game_->State()->bgmName, "") << "the boot sequence plays its own sounds";
  EXPECT_EQ(game_->State()->gameMode, 6);

  // The title packs are in: the logo, the sheet's sub-textures and the cloud strip.
  CWin32Graphics* graphics = CWin32Graphics::Instance();
  EXPECT_NE(graphics->GetTexture(CTitleControl::kLogoSlot), nullptr);
  EXPECT_NE(graphics->GetTexture(kSheet), nullptr);
  EXPECT_NE(graphics->GetTexture(graphics->GetCatId(CTitleControl::kSheetSlot, "cloud")), nullptr);
  EXPECT_EQ(game_->LogCount("Sky"), 0u);

  // A request is carried out by the next frame, so the recorder sees scene 5 on layer 2 only after
  // this one.
  game_->Frame();
  EXPECT_TRUE(Created(recorder.Creations(), 2, 5));
}

// requestInt is what the host is asked with; subScene and music are what must come of it. Request
// 0 leads to scene 5 without music, while 7 and 8 name their scene directly.
struct SubSceneCase {
  int requestInt;
  int subScene;
  const char* music;
};

class CTitleControlRequestTest : public TitleFixture, public ::testing::WithParamInterface<SubSceneCase> {};

TEST_P(CTitleControlRequestTest, TheRequestNamesTheSubSceneAndTheMusic) {
  const SubSceneCase& c = GetParam();
  ASSERT_TRUE(RunUntilHostRuns());
  // Both values start away from what the request must leave, so the checks for 0 and kLoadedNone
  // can't pass by themselves.
  game_->State()->netPlay = 1;
  g_loadedMode = kLoadedHero;
  RequestHost(c.requestInt);
  // This one frame already settles the music, netPlay and the sub-scene's id. Layer 2's request is
  // checked only after the host has loaded and runs again.
  ASSERT_TRUE(game_->Frame());
  EXPECT_STREQ(game_->State()->bgmName, c.music);
  EXPECT_EQ(game_->State()->netPlay, 0);
  EXPECT_EQ(Host()->SubScene(), c.subScene);
  ASSERT_TRUE(RunUntilHostRuns());
  EXPECT_EQ(Layer(2).requestedSceneId, c.subScene);
  EXPECT_EQ(g_loadedMode, kLoadedNone) << "every title load replaces the mode's packs";
}

INSTANTIATE_TEST_SUITE_P(Requests, CTitleControlRequestTest,
                         ::testing::Values(SubSceneCase{0, 5, ""}, SubSceneCase{7, 7, "BGM_TITLE"},
                                           SubSceneCase{8, 8, "BGM_TITLE"}));

// The 700 frames used here exceed the longest pause of 479, so a flyer that stays away that long
// is being held back and not just between two flights.
TEST_F(CTitleControlTest, TheFlyerStaysAwayWhileTheMapIsHiddenOrTheHeroLoads) {
  ASSERT_TRUE(RunUntilHostRuns());
  CTitleControl* host = Host();
  host->mapShown = true;
  ASSERT_TRUE(RunUntil([&] { return host->FlyerVisible(); }, 700));

  // A flight ends above the screen; the next starts 180 to 479 frames later.
  ASSERT_TRUE(RunUntil([&] { return !host->FlyerVisible(); }, 700));
  int hidden = 0;
  // Counts from the first hidden frame up to the one that shows the flyer again. The cap lies
  // above 479, so a flyer that never returns fails the upper check instead of looping forever.
  while (!host->FlyerVisible() && hidden < 600) {
    game_->Frame();
    ++hidden;
  }
  EXPECT_GE(hidden, 180);
  EXPECT_LE(hidden, 479);

  struct Blocker {
    const char* what;
    void (*block)(CSeqManager& layer2, CTitleControl*, bool on);
  };
  const Blocker blockers[] = {
      {"hidden map", [](CSeqManager&, CTitleControl* h, bool on) { h->mapShown = !on; }},
      // Layer 2's scene id as the hero loading scene leaves it while it runs.
      {"hero loading",
       [](CSeqManager& layer2, CTitleControl*, bool on) { layer2.currentSceneId = on ? 81 : kSceneEmpty; }},
  };
  // Each pass begins with the flyer in sight, from the count above or from the last check of the
  // pass before, so the blocker has to hide a flight under way.
  for (const Blocker& blocker : blockers) {
    SCOPED_TRACE(blocker.what);
    blocker.block(Layer(2), host, true);
    game_->Frame();
    EXPECT_FALSE(host->FlyerVisible());
    for (int i = 0; i < 700; ++i) {
      game_->Frame();
      ASSERT_FALSE(host->FlyerVisible()) << "frame " << i;
    }
    blocker.block(Layer(2), host, false);
    game_->Frame();
    // One frame is enough: lifting the blocker must not start a fresh pause of 180 frames or more.
    EXPECT_TRUE(host->FlyerVisible()) << "back in the first frame after";
  }
}

TEST_F(CTitleControlTest, TheMapScrollsUpAndWrapsWithinItsSpan) {
  ASSERT_TRUE(RunUntilHostRuns());
  // The boot sequence starts in this frame and hides the map as it begins.
  game_->Frame();
  CTitleControl* host = Host();
  host->mapShown = true;
  // A tile is 64 pixels and the view 768 high, so the span is the part of the map that sticks out:
  // 13 tiles would give 832 - 768 = 64.
  const float span = static_cast<float>(host->TitleMap()->Height()) * 64.0f - 768.0f;
  ASSERT_GT(span, 0.0f);
  float previous = host->ScrollY();
  bool wrapped = false;
  for (int i = 0; i < 40; ++i) {
    game_->Frame();
    const float now = host->ScrollY();
    EXPECT_GE(now, 0.0f);
    EXPECT_LE(now, span);
    // Scrolling up lowers ScrollY, so a rise from one frame to the next can only be the wrap. It
    // must come within the loop's 40 frames.
    if (now > previous) wrapped = true;
    previous = now;
  }
  EXPECT_TRUE(wrapped);
  float cameraX = -1.0f;
  float cameraY = -1.0f;
  CWin32Graphics::Instance()->GetCameraOffset(cameraX, cameraY);
  EXPECT_EQ(cameraY, host->ScrollY());

  // Leaving the title puts the renderer's perspective and camera back and
  // lets the host's seven sprites go.
  const int sprites = game_->State()->drawMgr->LiveDrawTexCount();
  // The empty scene replaces the host in the next frame, so host must not be used after it.
  Layer(1).SetNextSeq(0, kSceneEmpty, "");
  game_->Frame();
  CWin32Graphics::Instance()->GetCameraOffset(cameraX, cameraY);
  EXPECT_EQ(cameraY, 0.0f);
  EXPECT_EQ(CWin32Graphics::Instance()->GetTiltAmount(), 1.0f);
  EXPECT_EQ(game_->State()->drawMgr->LiveDrawTexCount(), sprites - 7);
}

// Maps of 12 tiles or fewer are no taller than the view: they stand still
// instead of wrapping by a span of 0 or less.
TEST_F(CTitleControlTest, AMapNoTallerThanTheViewDoesNotScroll) {
  ASSERT_TRUE(RunUntilHostRuns());
  // The spans are 64 - 768 = -704, 768 - 768 = 0 and 832 - 768 = 64, so only the height of 13 may
  // scroll.
  for (uint16_t height : {1, 12, 13}) {
    SCOPED_TRACE(height);
    // Only the map: the missing packs leave their textures as they were.
    hgtools::ScratchGameFolder folder;
    hgtools::TileMapWriter map(24, height);
    map.Fill(5, 1);
    // The file must be in place before the request, because the host reads the map while it loads.
    // The folder lives for one pass of the loop, so each height gets its own.
    folder.Write("res/mapdata/yushaMap/Title_map.smp", map.Bytes());
    RequestHost(7);
    ASSERT_TRUE(RunUntilHostRuns());
    ASSERT_EQ(Host()->TitleMap()->Height(), height);
    Host()->mapShown = true;
    const float span = height * 64.0f - 768.0f;
    const float start = Host()->ScrollY();
    bool moved = false;
    for (int i = 0; i < 20; ++i) {
      game_->Frame();
      // Stays true once set, so a wrap that lands on the starting value again can't hide the
      // movement.
      moved = moved || Host()->ScrollY() != start;
      if (span > 0.0f) {
        EXPECT_GE(Host()->ScrollY(), 0.0f);
        EXPECT_LE(Host()->ScrollY(), span);
      }
    }
    EXPECT_EQ(moved, span > 0.0f);
  }
}

// The packets this frame holds at a depth no other drawing uses.
std::vector<DrawPacket> PacketsAt(CDrawMgr& manager, float depth) {
  std::vector<DrawPacket> found;
  for (int i = 0; i < manager.PacketCount(); ++i) {
    const DrawPacket& packet = manager.OrderedPacket(i);
    if (packet.depth == depth) found.push_back(packet);
  }
  return found;
}

constexpr float kProbeDepth = 1234.0f;

TEST_F(CTitleControlTest, TheClassicFrameStretchesItsMiddleAndOpensFromItsCentre) {
  ASSERT_TRUE(RunUntilHostRuns());
  CDrawMgr& manager = *game_->State()->drawMgr;
  // The flag makes DrawMenuFrame take the classic frame. It is put back before the first ASSERT
  // below, which on failure would leave the test with the flag still set.
  SetLookFlag(true);
  // A middle narrower than 440 is widened to it.
  EXPECT_EQ(Host()->DrawMenuFrame(100.0f, 200.0f, kProbeDepth, 0.5f, 300.0f, true), 536.0f);
  SetLookFlag(false);
  const std::vector<DrawPacket> normal = PacketsAt(manager, kProbeDepth);
  const std::vector<DrawPacket> selected = PacketsAt(manager, kProbeDepth + 10.0f);
  ASSERT_EQ(normal.size(), 3u);
  ASSERT_EQ(selected.size(), 3u);
  const float x[] = {100.0f, 148.0f, 588.0f};
  const float width[] = {48.0f, 440.0f, 48.0f};
  // In the sheet the middle runs from 48 to 266, which is 218 wide and gets stretched to 440. The
  // selected picture lies 512 further right.
  const float normalU[] = {0.0f, 48.0f, 266.0f};
  const float selectedU[] = {512.0f, 560.0f, 778.0f};
  for (int i = 0; i < 3; ++i) {
    for (const auto& [packet, u] : {std::pair{normal[i], normalU[i]}, std::pair{selected[i], selectedU[i]}}) {
      EXPECT_EQ(packet.textureId, kSheet);
      EXPECT_EQ(packet.x, x[i]);
      EXPECT_EQ(packet.y, 216.0f) << "half open: 32 high, centred on the 64-pixel row";
      EXPECT_EQ(packet.width, width[i]);
      EXPECT_EQ(packet.height, 32.0f);
      EXPECT_EQ(packet.srcU, u);
      EXPECT_EQ(packet.srcV, 448.0f);
      EXPECT_EQ(packet.srcH, 64.0f);
    }
  }
  EXPECT_EQ(normal[1].srcW, 218.0f);
  EXPECT_EQ(Host()->DrawFrameClassic(0.0f, 0.0f, kProbeDepth + 50.0f, 1.0f, 600.0f, false), 696.0f);
}

struct StandardFrameCase {
  float t;
  bool selected;
  float x, y, width, height;
  int32_t texture;
};

TEST_F(CTitleControlTest, TheStandardFrameFliesInFromTheLeft) {
  ASSERT_TRUE(RunUntilHostRuns());
  CDrawMgr& manager = *game_->State()->drawMgr;
  SetLookFlag(false);
  // The closed case works out to a width of 640 + 512 = 1152, a height of 512 + 640 = 1152, x =
  // 100 - 1728 = -1628 and y = 200 - 256 = -56.
  const StandardFrameCase cases[] = {
      {1.0f, false, 100.0f, 200.0f, 640.0f, 512.0f, kSheet | 1 << 16},
      {1.0f, true, 100.0f, 200.0f, 640.0f, 512.0f, kSheet | 2 << 16},
      // Closed: 512 and 640 larger, one and a half widths to the left.
      {0.0f, false, 100.0f - 1152.0f * 1.5f, 200.0f - 256.0f, 1152.0f, 1152.0f, kSheet | 1 << 16},
  };
  float depth = kProbeDepth;
  for (const StandardFrameCase& c : cases) {
    SCOPED_TRACE(c.t);
    // Unlike the classic frame, this one returns the x it was drawn at and not a width.
    EXPECT_EQ(Host()->DrawMenuFrameDefault(100.0f, 200.0f, depth, c.t, c.selected), c.x);
    const std::vector<DrawPacket> drawn = PacketsAt(manager, depth);
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].textureId, c.texture);
    EXPECT_EQ(drawn[0].x, c.x);
    EXPECT_EQ(drawn[0].y, c.y);
    EXPECT_EQ(drawn[0].width, c.width);
    EXPECT_EQ(drawn[0].height, c.height);
    EXPECT_EQ(drawn[0].srcW, 640.0f);
    EXPECT_EQ(drawn[0].srcH, 512.0f);
    // No frame runs between the cases, so packets of earlier ones are still held. A new depth for
    // each keeps the count at one.
    depth += 1.0f;
  }
}

TEST_F(CTitleControlTest, TheInfoBoxAndTheLogoSitWhereTheMenusExpectThem) {
  ASSERT_TRUE(RunUntilHostRuns());
  CDrawMgr& manager = *game_->State()->drawMgr;
  Vec3 corner{1.0f, 1.0f, 1.0f};
  Host()->DrawInfoBox(&corner, 1.0f);
  Host()->DrawInfoBoxFull(&corner, 0.5f);
  EXPECT_FLOAT_EQ(corner.x, 595.2f);
  EXPECT_EQ(corner.y, 108.0f);
  EXPECT_EQ(corner.z, 0.0f);
  std::vector<float> heights;
  std::vector<uint32_t> colours;
  for (const DrawPacket& packet : PacketsAt(manager, 0.0f)) {
    // Other drawings may share depth 0, so the boxes are picked out as the untextured packets of
    // their width.
    if (packet.textureId != DrawPacket::kNoTexture || packet.width != 614.4f) continue;
    heights.push_back(packet.height);
    colours.push_back(packet.colour[0]);
  }
  EXPECT_EQ(heights, (std::vector<float>{384.0f, 504.0f}));
  // Alpha sits in the top byte over black. Half strength gives 159 x 0.5 = 79.5, cut to 79.
  EXPECT_EQ(colours, (std::vector<uint32_t>{159u << 24, 79u << 24}));

  // The 512-pixel sample logo is shown doubled, centred above the middle.
  Host()->DrawLogo();
  Host()->DrawBottomLine();
  const std::vector<DrawPacket> sprites = PacketsAt(manager, -180.0f);
  ASSERT_EQ(sprites.size(), 2u);
  // Both sprites lie at the same depth, so the texture and not the order tells them apart.
  const DrawPacket& logo = sprites[0].textureId == CTitleControl::kLogoSlot ? sprites[0] : sprites[1];
  const DrawPacket& line = sprites[0].textureId == CTitleControl::kLogoSlot ? sprites[1] : sprites[0];
  EXPECT_EQ(logo.width, 1024.0f);
  EXPECT_EQ(logo.height, 256.0f);
  EXPECT_EQ(logo.x, 128.0f);
  EXPECT_EQ(logo.y, 360.0f - 128.0f - 96.0f);
  EXPECT_EQ(logo.srcW, 512.0f);
  EXPECT_EQ(line.textureId, kSheet);
  EXPECT_EQ(line.x, (1280.0f - 512.0f) / 2.0f);
  EXPECT_EQ(line.y, 652.0f);
}

}  // namespace
