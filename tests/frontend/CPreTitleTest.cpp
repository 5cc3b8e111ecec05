// The boot sequence in the running game: logo movie, language splash, controller picture and the title, with their durations, skipping keys and the play count.
#include "frontend/CPreTitle.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "compat/image/ImageCodec.h"
#include "compat/win32/FileRead.h"
#include "compat/steam/SteamApi.h"
#include "compat/steam/SteamFaults.h"
#include "frontend/CTitleControl.h"
#include "frontend/MoviePersonal.h"
#include "frontend/WarningMessage.h"
#include "runtime/FrontEndValues.h"
#include "runtime/Global.h"
#include "runtime/scene/CSeqManagerMeta.h"
#include "runtime/scene/SceneFactory.h"
#include "tests/frontend/ColourNear.h"
#include "tests/support/HeadlessGame.h"

namespace {

using colourtest::Near;

using hgtest::HeadlessGame;
using hgtest::HeadlessOptions;

constexpr int kBootLayer = 2;
constexpr int kAnyKey = 'K';

HeadlessOptions Options() {
  HeadlessOptions options;
  options.pixels = false;
  return options;
}

CPreTitle* Boot(HeadlessGame& game) {
  return dynamic_cast<CPreTitle*>(game.State()->seqManager->SceneOf(kBootLayer));
}

// The boot as the running game reaches it: the title host starts it once its
// packs are in; without a title host the test asks for it itself.
CPreTitle* StartBoot(HeadlessGame& game) {
  if (!game.Start()) return nullptr;
  game.Frames(2);
  if (!game.Layers()[1].hasScene) game.State()->seqManager->Layer(kBootLayer).SetNextSeq(0, CPreTitle::kSceneId, "");
  for (int frame = 0; frame < 600 && Boot(game) == nullptr; ++frame) game.Frame();
  return Boot(game);
}

// What the boot showed, frame by frame.
struct BootTrace {
  int movieFrames = 0;    // frames with the movie scene on layer 4
  int splashShown = -1;   // frames a page was shown before it began to fade out
  int controllerShown = -1;
  int framesToTitle = -1;
};

enum class PageKind { kNone, kSplash, kController };

PageKind KindOf(const CScreenFill* page) {
  if (dynamic_cast<const CControllerSplash*>(page) != nullptr) return PageKind::kSplash;
  if (dynamic_cast<const CControllerTexture*>(page) != nullptr) return PageKind::kController;
  return PageKind::kNone;
}

// Runs the boot to the title (at most 2000 frames); keys(kind, count) says
// whether a key is held in the frame after a page has shown count frames.
BootTrace RunBoot(HeadlessGame& game, const std::function<bool(PageKind, int)>& keys = {}) {
  BootTrace trace;
  for (int frame = 1; frame <= 2000; ++frame) {
    CPreTitle* boot = Boot(game);
    if (boot == nullptr) {
      trace.framesToTitle = frame;
      break;
    }
    const CScreenFill* page = boot->Page();
    const PageKind kind = KindOf(page);
    const bool held = keys && page != nullptr && page->state == CScreenFill::kShowing && keys(kind, page->count);
    game.Input().ReleaseAllKeys();
    if (held) game.Input().SetKey(kAnyKey, true);
    game.Frame();
    if (game.Layers()[MoviePersonal::kTopLayer].currentSceneId == MoviePersonal::kSceneId) ++trace.movieFrames;
    boot = Boot(game);
    if (boot == nullptr || boot->Page() != page || page == nullptr) continue;
    if (page->state == CScreenFill::kFadingOut) {
      int& shown = kind == PageKind::kSplash ? trace.splashShown : trace.controllerShown;
      if (shown < 0) shown = page->count;
    }
  }
  game.Input().ReleaseAllKeys();
  return trace;
}

int32_t PlayCount() {
  int32_t value = -1;
  compat::steam::SteamUserStats()->GetStat("TotalPlayNum", &value);
  return value;
}

// The title host's pack reads finish as they start, so the boot begins in a
// known frame whatever the machine's speed.
class BootSequence : public ::testing::Test {
 protected:
  BootSequence() : previousReads_(compat::GetOverlappedMode()) {
    compat::SetOverlappedMode(compat::OverlappedMode::Synchronous);
  }
  ~BootSequence() override { compat::SetOverlappedMode(previousReads_); }

  compat::OverlappedMode previousReads_;
};

TEST_F(BootSequence, MovieSplashAndControllerPageThenTheTitle) {
  HeadlessOptions options = Options();
  options.stats["TotalPlayNum"] = 7;
  HeadlessGame game(options);
  CPreTitle* boot = StartBoot(game);
  ASSERT_NE(boot, nullptr);
  EXPECT_EQ(boot->CurrentState(), CPreTitle::kWaitMovie);
  // The game's own start reached the boot through the title host, which now hides its backdrop.
  const auto* host = dynamic_cast<CTitleControl*>(game.State()->seqManager->SceneOf(1));
  ASSERT_NE(host, nullptr);
  EXPECT_FALSE(host->mapShown);
  EXPECT_FALSE(host->cloudsShown);
  EXPECT_EQ(game.Layers()[4].requestedSceneId, MoviePersonal::kSceneId);
  EXPECT_EQ(game.Layers()[4].requestText, CPreTitle::kLogoMovie);

  const BootTrace trace = RunBoot(game);
  // The sample movie lasts a second.
  EXPECT_GE(trace.movieFrames, 55);
  EXPECT_LE(trace.movieFrames, 70);
  EXPECT_EQ(trace.splashShown, 4 * 60);
  EXPECT_EQ(trace.controllerShown, 5 * 60);
  ASSERT_GT(trace.framesToTitle, 0);
  EXPECT_EQ(game.Layers()[kBootLayer].currentSceneId, CPreTitle::kTitleSceneId);
  EXPECT_EQ(game.Layers()[3].currentSceneId, kSceneEmpty);
  EXPECT_EQ(game.Layers()[4].currentSceneId, kSceneEmpty);
  // Played once: the count is 1 whatever it was, and stored.
  EXPECT_EQ(PlayCount(), 1);
  game.Shutdown();
}

TEST_F(BootSequence, TheControllerPageStaysTenSecondsWhenThePlayCountCannotBeRead) {
  HeadlessOptions options = Options();
  options.steam.faults["GetStat"] = compat::steam::Fault{compat::steam::FaultKind::Fail};
  HeadlessGame game(options);
  ASSERT_NE(StartBoot(game), nullptr);
  const BootTrace trace = RunBoot(game);
  EXPECT_EQ(trace.splashShown, 4 * 60);
  EXPECT_EQ(trace.controllerShown, 10 * 60);
  compat::steam::ClearFaults();
  EXPECT_EQ(PlayCount(), 1);
  game.Shutdown();
}

TEST_F(BootSequence, PagesAreSkippedByAKeyOnlyAfterTheirWait) {
  HeadlessGame game(Options());
  ASSERT_NE(StartBoot(game), nullptr);
  // A key in the first half second of the splash and in the first three
  // seconds of the controller page is ignored; the next press skips.
  const BootTrace trace = RunBoot(game, [](PageKind kind, int count) {
    if (kind == PageKind::kSplash) return count == 10 || count == 29 || count >= 30;
    if (kind == PageKind::kController) return count == 100 || count == 179 || count >= 180;
    return false;
  });
  EXPECT_EQ(trace.splashShown, 30);
  EXPECT_EQ(trace.controllerShown, 180);
  EXPECT_EQ(game.Layers()[kBootLayer].currentSceneId, CPreTitle::kTitleSceneId);
  game.Shutdown();
}

// The sample splash of each language has a colour of its own and a lighter
// band at sixth n of its 640 pixels; the classic look's copy is tinted.
TEST_F(BootSequence, TheSplashShowsTheLanguagesPackOfTheLook) {
  struct Case {
    int32_t taste;
    const char* language;
    uint32_t colour;
    int bandLeft;  // on screen: the picture is centred, from x 320
  } cases[] = {{0, "english", 0x305070u, 320}, {1, "german", 0x6C6E70u ^ 0xF000F0u, 320 + 3 * 106}};
  for (const Case& c : cases) {
    HeadlessOptions options;
    options.stats["GameTaste"] = c.taste;
    options.steam.language = c.language;
    HeadlessGame game(options);
    CPreTitle* boot = StartBoot(game);
    ASSERT_NE(boot, nullptr);
    for (int frame = 0; frame < 300; ++frame) {
      const CScreenFill* page = Boot(game)->Page();
      if (page != nullptr && page->state == CScreenFill::kShowing && page->count > 2) break;
      game.Frame();
    }
    ASSERT_NE(Boot(game)->Page(), nullptr);
    EXPECT_STREQ(Boot(game)->Page()->pageName, CControllerSplash::PackPath(c.taste == 0 ? 0 : 3));
    compat::image::Image picture;
    ASSERT_TRUE(game.PixelDevice().Direct3DDevice()->CaptureBackBuffer(picture));
    const uint32_t plain = picture.At(c.bandLeft == 320 ? 900 : 400, 360) & 0xFFFFFFu;
    const uint32_t band = picture.At(c.bandLeft + 50, 360) & 0xFFFFFFu;
    EXPECT_TRUE(Near(plain, c.colour)) << c.language << ": " << std::hex << plain;
    EXPECT_TRUE(Near(band, c.colour ^ 0x606060u)) << c.language << ": " << std::hex << band;
    // Around the picture, the white backdrop.
    EXPECT_TRUE(Near(picture.At(100, 100) & 0xFFFFFFu, 0xFFFFFFu)) << c.language;
    game.Shutdown();
  }
}

TEST(MovieScene, AnEmptyNameEmptiesItsLayerAndThoseAboveItNextFrame) {
  HeadlessGame game(Options());
  ASSERT_TRUE(game.Start());
  CSeqManagerMeta& layers = *game.State()->seqManager;
  layers.Layer(4).SetNextSeq(4, WarningMessage::kSceneId, "");
  game.Frame();
  ASSERT_EQ(game.Layers()[4].currentSceneId, WarningMessage::kSceneId);
  layers.Layer(3).SetNextSeq(0, MoviePersonal::kSceneId, "");
  game.Frame();
  // Layers are made bottom first, so the page above goes in the same frame.
  EXPECT_EQ(game.Layers()[3].currentSceneId, MoviePersonal::kSceneId);
  EXPECT_EQ(game.Layers()[4].currentSceneId, kSceneEmpty);
  EXPECT_EQ(game.Layers()[2].requestedSceneId, 0);
  game.Frame();
  EXPECT_EQ(game.Layers()[3].currentSceneId, kSceneEmpty);
  EXPECT_EQ(game.Layers()[4].currentSceneId, kSceneEmpty);
  game.Shutdown();
}

TEST(MessageBoxInTheGame, AnsweredByItsKeyAndLeftByItsLayer) {
  HeadlessGame game(Options());
  ASSERT_TRUE(game.Start());
  game.State()->seqManager->Layer(4).SetNextSeq(33, WarningMessage::kSceneId, "");
  g_messageAnswer = -1;
  int framesOpen = 0;
  for (int frame = 1; frame <= 40 && (frame == 1 || game.Layers()[4].currentSceneId == WarningMessage::kSceneId);
       ++frame) {
    game.Input().ReleaseAllKeys();
    if (frame == WarningMessage::kOpenFrames) game.Input().SetKey('C', true);  // the box's eighth update
    game.Frame();
    ++framesOpen;
  }
  game.Input().ReleaseAllKeys();
  EXPECT_EQ(g_messageAnswer, WarningMessage::kAnswerDecide);
  EXPECT_EQ(game.Layers()[4].currentSceneId, kSceneEmpty);
  // Eight frames to open, eight to close, and the frame in which the layer changes.
  EXPECT_EQ(framesOpen, 8 + 8 + 1);
  game.Shutdown();
}

}  // namespace
