// The press-start title on the running game: the fresh state it makes, its fades and key wait, the overlay wait and the way on to the start menu.
#include <gtest/gtest.h>

#include <vector>

#include "compat/d3d9/Device.h"
#include "compat/image/ImageCodec.h"
#include "frontend/CTitle.h"
#include "platform/input/CWin32Input.h"
#include "platform/input/KeyTable.h"
#include "runtime/FrontEndValues.h"
#include "runtime/save/SaveData.h"
#include "runtime/scene/CPostSeq.h"
#include "runtime/scene/SceneFactory.h"
#include "runtime/text/CFontDevice.h"
#include "steam/CSteamAchieveWrite.h"
#include "tests/frontend/ColourNear.h"
#include "tests/frontend/TitleFixture.h"

namespace {

using colourtest::Near;

constexpr int kTitleScene = 6;
constexpr int kOverlayScene = 105;
constexpr int kSaveDialogScene = 99;

class CTitleTest : public hgtest::TitleFixture {
 protected:
  void SetUp() override {
    TitleFixture::SetUp();
    ASSERT_TRUE(RunUntilHostRuns());
    g_modeDataLoadedOnce = false;
    // The title's own steps: its save dialog closes at once here (the dialog
    // is tested with the Steam services).
    UnregisterSceneClass(kSaveDialogScene);
    SetSceneStandIn(kSaveDialogScene, kSceneEmpty);
  }
  void TearDown() override {
    g_modeDataLoadedOnce = false;
    TitleFixture::TearDown();
  }

  CTitle* Title() { return dynamic_cast<CTitle*>(Layers().SceneOf(2)); }
  // The host starts the title as the boot sequence would.
  void EnterTitle() {
    RequestHost(kTitleScene);
    ASSERT_TRUE(RunUntil([&] { return Title() != nullptr; }));
  }
  // The title's state after each frame until it has asked for the next scene
  // on layer 2 (its last state then repeats).
  std::vector<int> StatesUntilLeaving(int limit = 600) {
    std::vector<int> states;
    while (Title() != nullptr && static_cast<int>(states.size()) < limit) {
      if (!game_->Frame()) break;
      if (Title() != nullptr) states.push_back(Title()->CurrentState());
      if (Layer(2).requestedSceneId != 0) break;
    }
    return states;
  }
  static int FirstFrameIn(const std::vector<int>& states, int state) {
    for (size_t i = 0; i < states.size(); ++i) {
      if (states[i] == state) return static_cast<int>(i);
    }
    return -1;
  }
};

TEST_F(CTitleTest, EnteringTheTitleStartsAFreshGame) {
  SaveData& save = game_->State()->Progress();
  save.hard_mode = 1;
  save.doriClearCnt = 7;
  save.keyCodes[0] = 'Q';
  KeyTable()[5].key = 'M';
  g_loadedMode = kLoadedPrincess;
  CSteamAchieveWrite* writer = CSteamAchieveWrite::Instance();
  ASSERT_NE(writer, nullptr);
  EXPECT_EQ(writer->Unlock(21), 0);
  EXPECT_EQ(writer->Unlock(25), 0);
  ASSERT_EQ(writer->QueuedCount(), 2);

  EnterTitle();
  EXPECT_EQ(save.hard_mode, 0);
  EXPECT_EQ(save.doriClearCnt, 0);
  EXPECT_EQ(save.bgmVolume, 5);
  EXPECT_EQ(save.seVolume, 5);
  EXPECT_EQ(writer->QueuedCount(), 0) << "pending unlocks are written, not dropped";
  EXPECT_EQ(writer->Record(21)->achieved, 1);
  EXPECT_EQ(writer->Record(25)->achieved, 1);
  EXPECT_EQ(g_loadedMode, kLoadedNone);
  EXPECT_STREQ(game_->State()->bgmName, "BGM_TITLE");
  EXPECT_STRNE(game_->State()->fontDevice->GetTagName(CFontDevice::kHeroName), "");

  // The default keys and pad layout, in the key table and in the save block.
  CWin32Input& input = CWin32Input::Instance();
  for (int row = 0; row < kLogicalKeyCount; ++row) EXPECT_EQ(KeyTable()[row].key, DefaultKeyTable()[row].key);
  const uint8_t keyOfFunction[12] = {'C', 'X', 'Z', 'S', 'A', 'D', ' ', 13, 'O', 'P', 'Q', 'E'};
  for (int function = 0; function < SaveData::kAssignmentSlots; ++function) {
    EXPECT_EQ(save.keyCodes[function], keyOfFunction[function]) << function;
    EXPECT_EQ(save.padButtons[function], input.PadSlot(function)) << function;
  }
  EXPECT_TRUE(CPostSeq::FadeRunning()) << "the title fades in from black";
}

TEST_F(CTitleTest, ANewHostOnLayerOneIsTheOneTheTitleDrawsWith) {
  EnterTitle();
  ASSERT_TRUE(RunUntil([&] { return Title()->LogoShown(); }));
  // The old host is deleted under the title, which keeps drawing its logo
  // (the sanitizer build catches a drawing through the deleted one).
  Layer(1).SetNextSeq(6, kSceneTitleControl, "");
  game_->Frames(3);
  ASSERT_NE(Title(), nullptr);
}

TEST_F(CTitleTest, KeysCountFromTheSixthKeyWaitUpdateAfterBothFades) {
  EnterTitle();
  // A key held all along: the fades and five key-wait updates pass it by.
  game_->Input().SetKey('S', true);
  const std::vector<int> states = StatesUntilLeaving();
  const int black = FirstFrameIn(states, CTitle::kStartKeyWait);
  const int waiting = FirstFrameIn(states, CTitle::kKeyWait);
  const int pressed = FirstFrameIn(states, CTitle::kKeyPressed);
  ASSERT_GE(black, 0);
  // 180 frames of fade (frame rate x 181 / 60 at 60 frames per second).
  EXPECT_GE(black, 180);
  EXPECT_LE(black, 182);
  EXPECT_GE(waiting - black, 30) << "the white fade runs before the key wait";
  EXPECT_EQ(pressed - waiting, 5);
  EXPECT_EQ(states[static_cast<size_t>(pressed) + 1], CTitle::kOpenDialog);
  EXPECT_EQ(states[static_cast<size_t>(pressed) + 2], CTitle::kDialogOpen);
  EXPECT_TRUE(Title()->LogoShown());
  // The save dialog stands in as the empty scene here, so it has closed at once.
  EXPECT_EQ(Layer(2).requestedSceneId, 81);
  EXPECT_EQ(Layer(2).requestInt, 7);
  EXPECT_EQ(Layer(3).requestedSceneId, kSceneEmpty);
  EXPECT_EQ(Layer(4).requestedSceneId, kSceneEmpty);
}

TEST_F(CTitleTest, AnOverlayAtTheKeyWaitOpensTheDialogOnceItCloses) {
  EnterTitle();
  ASSERT_TRUE(RunUntil([&] { return Title()->CurrentState() == CTitle::kStartKeyWait; }));
  // An overlay such as the log-on notice stands on layer 3.
  Layer(3).currentSceneId = kOverlayScene;
  ASSERT_TRUE(RunUntil([&] { return Title()->CurrentState() == CTitle::kOverlayWait; }, 60));
  for (int i = 0; i < 30; ++i) {
    game_->Frame();
    ASSERT_EQ(Title()->CurrentState(), CTitle::kOverlayWait);
  }
  Layer(3).currentSceneId = kSceneEmpty;
  game_->Frame();
  EXPECT_EQ(Title()->CurrentState(), CTitle::kKeyPressed) << "no key needed";
  StatesUntilLeaving();
  EXPECT_EQ(Layer(2).requestedSceneId, 81);
}

TEST_F(CTitleTest, OnceTheHeroDataWereLoadedTheStartMenuFollowsDirectly) {
  g_modeDataLoadedOnce = true;
  EnterTitle();
  game_->Input().SetKey(13, true);
  StatesUntilLeaving();
  EXPECT_EQ(Layer(2).requestedSceneId, 7);
  EXPECT_EQ(Layer(2).requestInt, 0);
  game_->Input().SetKey(13, false);
}

}  // namespace

namespace {

class CTitleOnScreenTest : public CTitleTest, public ::testing::WithParamInterface<bool> {
 protected:
  hgtest::HeadlessOptions Options() override {
    hgtest::HeadlessOptions options;
    options.stats["GameTaste"] = GetParam() ? 1 : 0;
    return options;
  }
};

// The look's own title pack reaches the screen: its logo plate and its clouds.
TEST_P(CTitleOnScreenTest, TheTitleShowsItsLogoUnderTheClouds) {
  const bool classic = GetParam();
  EnterTitle();
  // Every fade ends at once: drawn frames are costly.
  ASSERT_TRUE(RunUntil([&] {
    if (CPostSeq::FadeRunning()) CPostSeq::SetFade(0, CPostSeq::kFadeIn, CPostSeq::Current(), 0);
    return Title()->CurrentState() == CTitle::kKeyWait;
  }));
  game_->Frames(3);
  compat::image::Image picture;
  ASSERT_TRUE(game_->PixelDevice().Direct3DDevice()->CaptureBackBuffer(picture));
  struct Probe {
    uint32_t x, y;
    uint32_t standard, classic;
  };
  const Probe probes[] = {
      {1100, 350, 0x1E3A6Eu, 0x503018u},  // the logo's plate, doubled from the 512-pixel picture
      {640, 40, 0xF4F8FFu, 0xF8F0FFu},    // the cloud strip across the top
  };
  for (const Probe& probe : probes) {
    const uint32_t pixel = picture.At(probe.x, probe.y);
    EXPECT_TRUE(Near(pixel, classic ? probe.classic : probe.standard, 4))
        << probe.x << "," << probe.y << ": " << std::hex << pixel;
  }
}

INSTANTIATE_TEST_SUITE_P(Looks, CTitleOnScreenTest, ::testing::Values(false, true));

}  // namespace
