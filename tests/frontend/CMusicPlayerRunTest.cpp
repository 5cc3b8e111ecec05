// The music-player overlay in the running game on the sample data: opened hidden by the layer-0 host, shown through the game state, holding every key, playing and stopping tracks over the music.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "frontend/CAnteSeq.h"
#include "frontend/CMusicPlayer.h"
#include "platform/input/CWin32Input.h"
#include "platform/input/KeyTable.h"
#include "platform/sound/CDirectShowMp3.h"
#include "runtime/Global.h"
#include "runtime/scene/CPostSeq.h"
#include "runtime/scene/SceneFactory.h"
#include "runtime/sound/SoundRows.h"
#include "runtime/ui/design/CUIFont.h"
#include "runtime/ui/design/CUIOffset.h"
#include "runtime/ui/design/UIByName.h"
#include "tests/frontend/TitleFixture.h"
#include "tests/modes/dori/DefaultKeys.h"
#include "world/effect/EffectPool.h"

namespace {

using hgtest::TitleFixture;

constexpr int kProbeScene = 22;  // a developer scene nothing else binds
using testkeys::kDownKey;
using testkeys::kUpKey;

// Every logical key's state, as each update of a scene above layer 0 reads it.
class KeyProbe : public CSeqSkeleton {
 public:
  using States = std::array<int, kLogicalKeyCount>;
  int Update() override {
    States states{};
    for (int key = 0; key < kLogicalKeyCount; ++key) states[key] = CWin32Input::Instance().GetKeyState(key);
    seen.push_back(states);
    return 0;
  }
  static inline std::vector<States> seen;
};

bool AllUp(const KeyProbe::States& states) {
  for (int state : states) {
    if (state != kKeyUp) return false;
  }
  return true;
}

std::string Streaming() {
  const CDirectShowMp3* streamer = CurrentBGMStreamer();
  return streamer != nullptr && streamer->Row() != nullptr ? streamer->Row()->path : "";
}

class CMusicPlayerRunTest : public TitleFixture {
 protected:
  void SetUp() override {
    TitleFixture::SetUp();
    ASSERT_TRUE(RunUntilHostRuns());
    // The probe takes the boot sequence's place, and the player reads keys
    // only while no fade runs.
    ASSERT_TRUE(RegisterSceneClass<KeyProbe>(kProbeScene));
    Layer(2).SetNextSeq(0, kProbeScene, "");
    ASSERT_TRUE(RunUntil([] { return !CPostSeq::FadeRunning(); }));
    KeyProbe::seen.clear();
  }
  void TearDown() override {
    game_->Input().ReleaseAllKeys();
    UnregisterSceneClass(kProbeScene);
    KeyProbe::seen.clear();
    TitleFixture::TearDown();
  }

  CAnteSeq* Host0() { return dynamic_cast<CAnteSeq*>(Layers().SceneOf(0)); }
  CMusicPlayer& Player() { return *Host0()->Player(); }
  void Show(bool show) { game_->State()->SetMusicPlayerDraw(show); }
  // One frame with the key down, then one with it up.
  void Press(int key) {
    game_->Input().SetKey(key, true);
    game_->Frame();
    game_->Input().SetKey(key, false);
    game_->Frame();
  }
  bool PartShown(const char* design) {
    auto* root = dynamic_cast<CUIOffset*>(FindUIWindow(design));
    return root != nullptr && root->Gate() != 0;
  }
};

TEST_F(CMusicPlayerRunTest, TheHostOpensThePlayerHiddenOverEveryTrackOfTheList) {
  ASSERT_NE(Host0(), nullptr) << "layer 0 holds the host";
  EXPECT_EQ(Host0()->effectsOn, 1);
  EXPECT_EQ(Player().TrackCount(), 25);
  EXPECT_EQ(Player().Current(), -1);
  EXPECT_FALSE(IsUIWindowClosed(CMusicPlayer::kDesignName));
  for (const char* part : {CMusicPlayer::kPlayerDesign, CMusicPlayer::kListDesign}) {
    EXPECT_FALSE(IsUIWindowClosed(part)) << part;
    EXPECT_FALSE(PartShown(part)) << part << " starts hidden";
  }

  Show(true);
  game_->Frame();
  EXPECT_TRUE(PartShown(CMusicPlayer::kPlayerDesign));
  EXPECT_TRUE(PartShown(CMusicPlayer::kListDesign));
  // The list's rows carry the tracks' numbers and titles, the cursor's row marked.
  auto* first = static_cast<CUIFont*>(FindUIChild(CMusicPlayer::kListDesign, "font"));
  ASSERT_NE(first, nullptr);
  EXPECT_STREQ(first->Text(), "01\x81\x44Sample Track 1");
  EXPECT_EQ(first->colour, 0xFFFF9966u);
  // A row number outside the list's ten shows nothing, however large.
  for (int32_t row : {10, -1, INT32_MAX}) {
    first->Record()->workNum = row;
    game_->Frame();
    EXPECT_STREQ(first->Text(), "") << row;
  }

  Press('X');
  EXPECT_FALSE(game_->State()->GetMusicPlayerDraw()) << "cancel hides the overlay";
  EXPECT_FALSE(PartShown(CMusicPlayer::kPlayerDesign));
  EXPECT_FALSE(PartShown(CMusicPlayer::kListDesign));
}

TEST_F(CMusicPlayerRunTest, WhileShownNoOtherSceneSeesAKeyUntilCancelHidesIt) {
  Show(true);

  // Every key the player knows and a few it ignores, each held for a frame.
  for (int key : {int{'C'}, kDownKey, kUpKey, int{'Z'}, int{'S'}, int{'A'}, 37, 39}) {
    KeyProbe::seen.clear();
    game_->Input().SetKey(key, true);
    game_->Frame();
    game_->Frame();
    game_->Input().SetKey(key, false);
    game_->Frame();
    ASSERT_EQ(KeyProbe::seen.size(), 3u);
    for (const KeyProbe::States& states : KeyProbe::seen) EXPECT_TRUE(AllUp(states)) << "key " << key;
  }
  EXPECT_TRUE(game_->State()->GetMusicPlayerDraw());

  // The overlay's own update saw them: down then up left the cursor on the first track.
  EXPECT_EQ(Player().Cursor(), 0);
  game_->Input().SetKey(kDownKey, true);
  game_->Frame();
  game_->Input().SetKey(kDownKey, false);
  EXPECT_EQ(Player().Cursor(), 1);

  // Cancel hides the overlay in the host's update: the scenes after it in
  // that frame read the keys again, cancel among them.
  KeyProbe::seen.clear();
  game_->Input().SetKey('X', true);
  game_->Frame();
  ASSERT_EQ(KeyProbe::seen.size(), 1u);
  EXPECT_EQ(KeyProbe::seen[0][6], kKeyPressed);
  EXPECT_FALSE(game_->State()->GetMusicPlayerDraw());
  game_->Input().SetKey('X', false);
  game_->Input().SetKey('C', true);
  game_->Frame();
  EXPECT_EQ(KeyProbe::seen.back()[5], kKeyPressed);
}

TEST_F(CMusicPlayerRunTest, StoppingPlaysTheMusicFromBeforeTheFirstTrackAgain) {
  game_->State()->PlayBgm("BGM_TOWN");
  game_->Frame();
  const std::string town = Streaming();
  ASSERT_NE(town.find("bgm_4"), std::string::npos) << town;

  Show(true);
  Press('C');  // play, the selected button
  EXPECT_EQ(Player().Current(), 0);
  ASSERT_NE(Player().CurrentRow(), nullptr);
  EXPECT_STREQ(Player().CurrentRow()->name, "BGM_PLAY_01");
  EXPECT_NE(Streaming().find("bgm_play_1"), std::string::npos) << Streaming();
  auto* title = static_cast<CUIFont*>(FindUIChild(CMusicPlayer::kPlayerDesign, "font"));
  ASSERT_NE(title, nullptr);
  game_->Frame();
  EXPECT_STREQ(title->Text(), "A tone of 220 Hz") << "the playing row's second text";

  // Next (the button right of play) moves on without the cursor.
  Press(39);
  Press('C');
  EXPECT_EQ(Player().SelectedButton(), CMusicPlayer::kNext);
  EXPECT_EQ(Player().Current(), 1);
  EXPECT_EQ(Player().Cursor(), 0);
  EXPECT_NE(Streaming().find("bgm_play_2"), std::string::npos) << Streaming();

  // The tracks go on once the overlay is hidden; the stop key needs it shown.
  Press('X');
  EXPECT_NE(Streaming().find("bgm_play_2"), std::string::npos) << Streaming();
  Show(true);
  Press('Z');
  EXPECT_EQ(Player().Current(), -1);
  EXPECT_EQ(Player().CurrentRow(), nullptr);
  EXPECT_STREQ(game_->State()->jingleName, "");
  EXPECT_EQ(Streaming(), town);
  game_->Frame();
  EXPECT_STREQ(title->Text(), "") << "nothing plays";
}

TEST_F(CMusicPlayerRunTest, UpFromTheFirstTrackShowsTheLastTen) {
  Show(true);
  Press(kUpKey);
  EXPECT_EQ(Player().Cursor(), 24);
  EXPECT_EQ(Player().Top(), 15);
  game_->Frame();
  auto* first = static_cast<CUIFont*>(FindUIChild(CMusicPlayer::kListDesign, "font"));
  ASSERT_NE(first, nullptr);
  EXPECT_STREQ(first->Text(), "16\x81\x44Sample Track 16");
  EXPECT_EQ(first->colour, 0xFFFFFFFFu);
  Press(kDownKey);
  EXPECT_EQ(Player().Cursor(), 0);
  EXPECT_EQ(Player().Top(), 0);
}

// A design closing every window takes the overlay's with it: the keys must
// not stay with a player that can no longer be cancelled.
TEST_F(CMusicPlayerRunTest, ADesignClosingEveryWindowGivesTheKeysBack) {
  Show(true);
  game_->Frame();
  CloseAllUIWindows();
  game_->Frames(2);
  EXPECT_TRUE(IsUIWindowClosed(CMusicPlayer::kDesignName));
  EXPECT_FALSE(game_->State()->GetMusicPlayerDraw());
  EXPECT_EQ(CWin32Input::Instance().OwnerMask(), 0u);
  KeyProbe::seen.clear();
  game_->Input().SetKey('C', true);
  game_->Frame();
  ASSERT_FALSE(KeyProbe::seen.empty());
  EXPECT_EQ(KeyProbe::seen.back()[5], kKeyPressed);
}

TEST_F(CMusicPlayerRunTest, APauseThatClearsTheEffectSwitchFreezesEveryEffect) {
  // Smoke puff 5 fades by 10 a frame from 255.
  const int index = EffectEntry(1, 3, 200.0f, 200.0f, 0.0f, 5, 0, 0.0f, 0.0f);
  ASSERT_GE(index, 0);
  game_->Frames(2);
  EXPECT_EQ(EffectSlotAt(index).alpha, 235);
  Host0()->effectsOn = 0;
  game_->Frames(5);
  EXPECT_EQ(EffectSlotAt(index).alpha, 235) << "frozen";
  EXPECT_EQ(EffectSlotAt(index).active, 1);
  Host0()->effectsOn = 1;
  game_->Frame();
  EXPECT_EQ(EffectSlotAt(index).alpha, 225);
}

}  // namespace
