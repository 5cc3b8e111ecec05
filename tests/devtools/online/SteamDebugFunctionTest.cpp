// Tests of the Steam account test menu in a running game: the log-on check, the cursor, the language line, the delete dialog and the stats reset.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "compat/steam/SteamApi.h"
#include "devtools/online/CSteamDebugFunction.h"
#include "platform/input/LogicalKeys.h"
#include "tests/devtools/online/OnlineSceneKit.h"

namespace steamdebugfunctiontest {

using onlinescenekit::Headless;
using onlinescenekit::SceneGame;

constexpr int kLayer = 1;
constexpr const char* kAchievement = "ACHIEVEMENT_03";
constexpr const char* kStat = "TotalPlayNum";

class SteamDebugFunctionTest : public testing::Test {
 protected:
  // The log-on state must be in the options before the game is made, because SceneGame takes them
  // in its constructor and starts the game in its own Open.
  void Open(bool loggedOn = true) {
    hgtest::HeadlessOptions options = Headless();
    options.steam.loggedOn = loggedOn;
    game_ = std::make_unique<SceneGame>(options);
    ASSERT_TRUE(game_->Open(kLayer, CSteamDebugFunction::kSceneId));
    ASSERT_NE(Menu(), nullptr);
  }
  // Looks the scene up in the layer each time rather than keeping a pointer. The result is null
  // when the layer holds no scene of this type.
  CSteamDebugFunction* Menu() { return game_->SceneIn<CSteamDebugFunction>(kLayer); }
  void Press(int key) { game_->Press(key); }
  // The cursor moved down to the item.
  void GoTo(int item) {
    // Counts from the first item, so the cursor must still be at 0, as after Open. The check below
    // stops the test if a press was lost.
    for (int i = 0; i < item; ++i) Press(logical_key::kDown);
    ASSERT_EQ(Menu()->Cursor(), item);
  }
  // An achievement and a stat the user holds.
  static void GiveStatsAndAchievement() {
    compat::steam::ISteamUserStats* stats = compat::steam::SteamUserStats();
    ASSERT_NE(stats, nullptr);
    ASSERT_TRUE(stats->SetAchievement(kAchievement));
    ASSERT_TRUE(stats->SetStat(kStat, int32_t{42}));
  }
  static void ExpectStatsAndAchievement(bool kept) {
    compat::steam::ISteamUserStats* stats = compat::steam::SteamUserStats();
    ASSERT_NE(stats, nullptr);
    // Both values start out wrong: the flag as the opposite of what is expected, the number as -1,
    // which is neither 42 nor 0. A getter that reports success without writing therefore fails the
    // test.
    bool achieved = !kept;
    int32_t value = -1;
    ASSERT_TRUE(stats->GetAchievement(kAchievement, &achieved));
    ASSERT_TRUE(stats->GetStat(kStat, &value));
    EXPECT_EQ(achieved, kept);
    EXPECT_EQ(value, kept ? 42 : 0);
  }

  std::unique_ptr<SceneGame> game_;
};

TEST_F(SteamDebugFunctionTest, TheMenuShowsEveryItemTheLanguagesAndTheCursor) {
  Open();
  const DebugTextLines lines = Menu()->MenuLines();
  const char* items[] = {"Achievement Locked ALL", "Leaderboards Clear", "Language", "GhostDelete",
                         "Delete Remote SaveData", "Reset All Stats"};
  // Item i stands at 32 + 16 * i. Language is item 2, at 64, the same row as the two language
  // names and the arrow checked below.
  for (int i = 0; i < 6; ++i) EXPECT_EQ(DebugLineAt(lines, 64, 32 + 16 * i), items[i]) << i;
  // The sample game runs in English: shown and chosen alike.
  EXPECT_EQ(DebugLineAt(lines, 144, 64), "English(US)");
  EXPECT_EQ(DebugLineAt(lines, 224, 64), "->");
  EXPECT_EQ(DebugLineAt(lines, 256, 64), "English(US)");
  EXPECT_EQ(DebugLineAt(lines, 56, 32), ">");
  EXPECT_TRUE(Menu()->ScreenLines().empty()) << "no wait mark outside the dialog";
}

TEST_F(SteamDebugFunctionTest, LoggedOffTheMenuIgnoresEveryKey) {
  Open(false);
  GiveStatsAndAchievement();
  // Each key on two frames in a row, whatever the menu checks on either.
  for (int key : {logical_key::kDown, logical_key::kUp, logical_key::kRight, logical_key::kDecide}) {
    // A Press takes two frames and the Frame after it a third. With that odd number the second
    // press falls on the other frame of a pair, so a menu that reads keys every other frame is
    // still caught.
    for (int shift = 0; shift < 2; ++shift) {
      Press(key);
      game_->Game().Frame();
      EXPECT_EQ(Menu()->Cursor(), 0) << "key " << key;
      EXPECT_NE(Menu()->CurrentState(), CSteamDebugFunction::kWaitDialog);
    }
  }
  EXPECT_EQ(Menu()->ChosenLanguage(), 0);
  // The dialog would open in layer 3, so the menu's own state is not the only thing checked.
  EXPECT_NE(game_->Layers().Layer(3).currentSceneId, CSteamDebugFunction::kDeleteDialogSceneId);
  ExpectStatsAndAchievement(true);
}

struct CursorCase {
  // Becomes the end of the test's name, so it must be unique and hold only letters, digits or
  // underscores.
  const char* name;
  std::vector<int> keys;
  int cursor;
  int language;  // 0 English(US) ... 5 Spanish
};

class SteamDebugFunctionCursorTest : public SteamDebugFunctionTest, public testing::WithParamInterface<CursorCase> {};

// The chosen language and the game's language are separate: keys change the name at 256, while the
// one at 144 has to stay.
TEST_P(SteamDebugFunctionCursorTest, KeysMoveTheCursorAndTheChosenLanguage) {
  Open();
  for (int key : GetParam().keys) Press(key);
  EXPECT_EQ(Menu()->Cursor(), GetParam().cursor);
  EXPECT_EQ(Menu()->ChosenLanguage(), GetParam().language);
  EXPECT_EQ(DebugLineAt(Menu()->MenuLines(), 256, 64), CSteamDebugFunction::LanguageName(GetParam().language));
  EXPECT_EQ(DebugLineAt(Menu()->MenuLines(), 144, 64), "English(US)") << "the game's own language stays";
}

using logical_key::kDown;
using logical_key::kLeft;
using logical_key::kRight;
using logical_key::kUp;
// Two downs reach Language, item 2. Left there goes from 0 to 5 and right from 5 back to 0. In the
// last case the cursor is on item 1, where left and right must leave the language at 0.
INSTANTIATE_TEST_SUITE_P(
    Menu, SteamDebugFunctionCursorTest,
    testing::Values(CursorCase{"UpFromTheFirstItemWrapsToTheLast", {kUp}, 5, 0},
                    CursorCase{"DownFromTheLastItemWrapsToTheFirst", {kUp, kDown}, 0, 0},
                    CursorCase{"LeftOnEnglishGivesSpanish", {kDown, kDown, kLeft}, 2, 5},
                    CursorCase{"RightOnSpanishGivesEnglish", {kDown, kDown, kLeft, kRight}, 2, 0},
                    CursorCase{"RightTwiceGivesFrench", {kDown, kDown, kRight, kRight}, 2, 2},
                    CursorCase{"LeftAndRightElsewhereChangeNothing", {kDown, kLeft, kRight, kRight}, 1, 0}),
    [](const testing::TestParamInfo<CursorCase>& info) { return info.param.name; });

TEST_F(SteamDebugFunctionTest, ResetAllStatsClearsEveryStatAndAchievementAtOnce) {
  Open();
  GiveStatsAndAchievement();
  GoTo(CSteamDebugFunction::kResetStatsItem);
  // Moving onto the item must not clear anything; only the decide below does.
  ExpectStatsAndAchievement(true);
  Press(logical_key::kDecide);
  ExpectStatsAndAchievement(false);
  EXPECT_EQ(Menu()->CurrentState(), CSteamDebugFunction::kMenu) << "no question asked";
}

TEST_F(SteamDebugFunctionTest, TheOtherItemsDoNothing) {
  Open();
  GiveStatsAndAchievement();
  // Covers items 0 to 3. The last down leaves the cursor on item 4 without a decide, so the delete
  // dialog is not opened.
  for (int item = 0; item < 4; ++item) {
    SCOPED_TRACE(item);
    Press(logical_key::kDecide);
    EXPECT_EQ(Menu()->CurrentState(), CSteamDebugFunction::kMenu);
    Press(logical_key::kDown);
  }
  ExpectStatsAndAchievement(true);
}

TEST_F(SteamDebugFunctionTest, DeleteRemoteSaveDataOpensTheDialogAndWaitsUntilItCloses) {
  Open();
  GoTo(CSteamDebugFunction::kDeleteSaveItem);
  Press(logical_key::kDecide);
  EXPECT_EQ(Menu()->CurrentState(), CSteamDebugFunction::kWaitDialog);
  EXPECT_EQ(game_->Layers().Layer(3).currentSceneId, CSteamDebugFunction::kDeleteDialogSceneId);
  EXPECT_EQ(DebugLineAt(Menu()->ScreenLines(), 640, 340), "Wait");
  // The menu stays put while the dialog runs.
  for (int key : {logical_key::kUp, logical_key::kUp}) Press(key);
  EXPECT_EQ(Menu()->Cursor(), CSteamDebugFunction::kDeleteSaveItem);
  EXPECT_EQ(Menu()->CurrentState(), CSteamDebugFunction::kWaitDialog);
  // The dialog closes: its layer is emptied.
  game_->Layers().Layer(3).SetNextSeq(0, 1, "");
  // Gives the layer time to change its scene and the menu time to notice that the dialog is gone.
  game_->Game().Frames(3);
  EXPECT_EQ(Menu()->CurrentState(), CSteamDebugFunction::kMenu);
  // The cursor moving from 4 to 3 shows that keys are read again, beyond the state having changed
  // back.
  Press(logical_key::kUp);
  EXPECT_EQ(Menu()->Cursor(), CSteamDebugFunction::kDeleteSaveItem - 1);
}

}  // namespace steamdebugfunctiontest
