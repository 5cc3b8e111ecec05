// The music player's track moves and texts over music lists of any length: shuffle without repeats, an empty list, the list window, the texts of titles from data.
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "compat/input/ScriptedInput.h"
#include "compat/win32/Random.h"
#include "frontend/CMusicPlayer.h"
#include "runtime/sound/SoundRows.h"
#include "tests/modes/dori/DefaultKeys.h"
#include "tests/runtime/services/ServicesTestSupport.h"

namespace {

using testkeys::kDecideKey;
using testkeys::kDownKey;
using testkeys::kUpKey;

std::vector<std::string> MusicNames(int tracks) {
  std::vector<std::string> names = {"BGM_TITLE"};
  for (int track = 1; track <= tracks; ++track) {
    char name[32];
    std::snprintf(name, sizeof name, "BGM_PLAY_%02d", track);
    names.emplace_back(name);
  }
  return names;
}

// A player over a music list holding "BGM_TITLE" and that many tracks; the title music plays.
class PlayerFixture : public servicestest::GlobalFixture {
 protected:
  explicit PlayerFixture(int tracks) : music_(*global_, MusicNames(tracks)) {
    global_->PlayBgm("BGM_TITLE");
    player_ = std::make_unique<CMusicPlayer>();
  }
  ~PlayerFixture() override {
    compat::input::Scripted().ReleaseAllKeys();
    CWin32Input::Instance().Update();
  }

  // One frame of the shown overlay's keys with that key held.
  void Key(int key) {
    compat::input::ScriptedInput& keys = compat::input::Scripted();
    keys.ReleaseAllKeys();
    keys.SetKey(key, true);
    CWin32Input::Instance().Update();
    player_->UpdateUI();
    keys.ReleaseAllKeys();
    CWin32Input::Instance().Update();
    player_->UpdateUI();
  }
  // Next pressed count times; every track played, the first one included.
  std::vector<int> Shuffled(int steps) {
    player_->Play();
    std::vector<int> played = {player_->Current()};
    for (int step = 0; step < steps; ++step) {
      player_->PlayNext();
      played.push_back(player_->Current());
    }
    return played;
  }
  std::string Playing() const { return servicestest::MusicSetup::Playing(); }

  servicestest::MusicSetup music_;
  std::unique_ptr<CMusicPlayer> player_;
};

class FewTracksShuffleTest : public PlayerFixture, public ::testing::WithParamInterface<int> {
 protected:
  FewTracksShuffleTest() : PlayerFixture(GetParam()) {}
};

// Too few tracks to skip the last twenty: every step still ends, on any
// track but the one just left whenever there is another.
TEST_P(FewTracksShuffleTest, EveryStepEndsOnAnotherTrack) {
  const int tracks = GetParam();
  ASSERT_EQ(player_->TrackCount(), tracks);
  player_->Command(CMusicPlayer::kShuffle);
  ASSERT_TRUE(player_->Shuffle());
  const std::vector<int> played = Shuffled(60);
  std::set<int> heard;
  for (size_t i = 0; i < played.size(); ++i) {
    ASSERT_GE(played[i], 0);
    ASSERT_LT(played[i], tracks);
    heard.insert(played[i]);
    if (i > 0 && tracks > 1) {
      EXPECT_NE(played[i], played[i - 1]) << "step " << i;
    }
  }
  if (tracks > 1) {
    EXPECT_GT(heard.size(), 1u);
  }
  ASSERT_NE(player_->CurrentRow(), nullptr);
  EXPECT_EQ(player_->CurrentRow(), CMusicPlayer::FindTrack(player_->Current() + 1)) << "the current track's row plays";
}

INSTANTIATE_TEST_SUITE_P(MusicPlayer, FewTracksShuffleTest, ::testing::Values(1, 2, 3, 20));

class ManyTracksShuffleTest : public PlayerFixture, public ::testing::WithParamInterface<int> {
 protected:
  ManyTracksShuffleTest() : PlayerFixture(GetParam()) {}
};

// Each step avoids the last twenty tracks left: any 21 tracks in a row differ.
TEST_P(ManyTracksShuffleTest, NoTrackRepeatsWithinTwentyOneSteps) {
  player_->Command(CMusicPlayer::kShuffle);
  for (uint32_t seed : {1u, 7u, 2024u}) {
    compat::srand(seed);
    const std::vector<int> played = Shuffled(80);
    for (size_t from = 0; from + 21 <= played.size(); ++from) {
      const std::set<int> window(played.begin() + static_cast<long>(from), played.begin() + static_cast<long>(from) + 21);
      EXPECT_EQ(window.size(), 21u) << "seed " << seed << " from step " << from;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(MusicPlayer, ManyTracksShuffleTest, ::testing::Values(21, 25));

class EmptyListTest : public PlayerFixture {
 protected:
  EmptyListTest() : PlayerFixture(0) {}
};

// Nothing to move over and nothing to play: the title music goes on.
TEST_F(EmptyListTest, ListMovesPlayNextAndPreviousDoNothing) {
  ASSERT_EQ(player_->TrackCount(), 0);
  const std::string title = Playing();
  global_->SetMusicPlayerDraw(true);
  for (int key : {kUpKey, kDownKey, kDecideKey}) Key(key);
  for (int button : {CMusicPlayer::kPlay, CMusicPlayer::kNext, CMusicPlayer::kShuffle, CMusicPlayer::kNext,
                     CMusicPlayer::kPrevious}) {
    player_->Command(button);
  }
  EXPECT_EQ(player_->Cursor(), 0);
  EXPECT_EQ(player_->Top(), 0);
  EXPECT_EQ(player_->Current(), -1);
  EXPECT_EQ(player_->CurrentRow(), nullptr);
  EXPECT_STREQ(global_->jingleName, "") << "no jingle holds the music";
  EXPECT_EQ(Playing(), title);
}

class TrackMovesTest : public PlayerFixture {
 protected:
  TrackMovesTest() : PlayerFixture(25) {}
};

TEST_F(TrackMovesTest, NextKeepsTheCursorPreviousTakesItAlong) {
  player_->PlayNext();
  EXPECT_EQ(player_->Current(), -1) << "next needs a track playing";

  player_->Play();
  player_->PlayNext();
  EXPECT_EQ(player_->Current(), 1);
  EXPECT_EQ(player_->Cursor(), 0);
  EXPECT_EQ(Playing().find("BGM_PLAY_02") != std::string::npos, true) << Playing();

  player_->PlayPrevious();
  player_->PlayPrevious();
  EXPECT_EQ(player_->Current(), 24) << "previous wraps to the last track";
  EXPECT_EQ(player_->Cursor(), 24);
  EXPECT_EQ(player_->Top(), 15) << "the window shows the cursor";
  EXPECT_NE(Playing().find("BGM_PLAY_25"), std::string::npos) << Playing();

  player_->PlayNext();
  EXPECT_EQ(player_->Current(), 0) << "next wraps to the first";
  EXPECT_EQ(player_->Cursor(), 24);
  EXPECT_EQ(player_->Top(), 15);

  player_->Stop();
  EXPECT_EQ(player_->Current(), -1);
  EXPECT_NE(Playing().find("BGM_TITLE"), std::string::npos) << Playing();
}

TEST_F(TrackMovesTest, TheKeysSelectButtonsAndTheirCommandsOnlyWhileShown) {
  Key(kDecideKey);
  Key(kDownKey);
  EXPECT_EQ(player_->Current(), -1) << "hidden, the player reads no key";
  EXPECT_EQ(player_->Cursor(), 0);

  global_->SetMusicPlayerDraw(true);
  Key(kDownKey);
  Key(kDownKey);
  EXPECT_EQ(player_->Cursor(), 2);
  Key(kDecideKey);
  EXPECT_EQ(player_->Current(), 2);
  // Left wraps from play to previous; right from previous back to play.
  Key(37);
  EXPECT_EQ(player_->SelectedButton(), CMusicPlayer::kPrevious);
  Key(37);
  Key(kDecideKey);
  EXPECT_TRUE(player_->Repeat()) << "the repeat lamp only shows";
  Key(kDecideKey);
  EXPECT_FALSE(player_->Lamp(CMusicPlayer::kRepeat));
  Key(39);
  Key(39);
  EXPECT_EQ(player_->SelectedButton(), CMusicPlayer::kPlay);
  EXPECT_EQ(CWin32Input::Instance().GrantMask(), 0u) << "the player's own reads end with its update";
}

// Titles and second texts come from data: they are copied as they stand and cut to the buffer.
TEST(MusicPlayerTexts, TitlesAreTextsNeverFormats) {
  tagCscvBGMList row{};
  std::strcpy(row.title, "%s%n%d title");
  std::memset(row.text, 'w', sizeof row.text - 1);
  char out[CMusicPlayer::kTextSize];

  EXPECT_EQ(CMusicPlayer::FormatListRow(out, sizeof out, 7, row), std::strlen("07\x81\x44%s%n%d title"));
  EXPECT_STREQ(out, "07\x81\x44%s%n%d title");
  CMusicPlayer::FormatInfo(out, sizeof out, 1, &row);
  EXPECT_STREQ(out, "\x81\xF4\x81\x40%s%n%d title");
  EXPECT_EQ(CMusicPlayer::FormatInfo(out, sizeof out, 0, &row), sizeof out - 1) << "a long second text is cut";
  EXPECT_EQ(std::strlen(out), sizeof out - 1);
  for (int32_t workNum : {2, 4, -1, INT_MAX}) {
    EXPECT_EQ(CMusicPlayer::FormatInfo(out, sizeof out, workNum, &row), 0u) << workNum;
  }
  EXPECT_EQ(CMusicPlayer::FormatInfo(out, sizeof out, 1, nullptr), 0u) << "nothing plays";
  EXPECT_STREQ(out, "");
}

}  // namespace
