// The Steam services in the running game: the hooks that let the start menu, the modes and the hero reach rich presence and the achievement writer, and the achievement and logged-on scenes on their layers.
#include <gtest/gtest.h>

#include <string>

#include "compat/steam/SteamApi.h"
#include "runtime/data/CCscvTable.h"
#include "runtime/scene/SceneFactory.h"
#include "runtime/services/Achievements.h"
#include "runtime/services/EmbeddedAutoSave.h"
#include "runtime/services/RichPresence.h"
#include "steam/AutoSaveFile.h"
#include "steam/CSteamAchieveWrite.h"
#include "steam/RichPresenceStatus.h"
#include "tests/frontend/TitleFixture.h"
#include "world/chars/CCharDori.h"
#include "world/chars/CharRecords.h"

namespace {

namespace steam = compat::steam;

constexpr int kStartMenu = 7;
constexpr int kMessageBox = 108;
constexpr int kAchievementList = 79;
constexpr int kLoggedOnNotice = 105;

class SteamServicesGameTest : public hgtest::TitleFixture {
 protected:
  // Reads the status back through the friends interface under the user's own ID, as a friend would
  // see it.
  static std::string Status() {
    return steam::SteamFriends()->GetFriendRichPresence(steam::SteamUser()->GetSteamID(), kPresenceKey);
  }
  // True only when the name is known and the achievement is unlocked; an unknown name also reads
  // as false.
  static bool Stored(const char* name) {
    bool achieved = false;
    return steam::SteamUserStats()->GetAchievement(name, &achieved) && achieved;
  }
  int Current(int layer) { return game_->Layers()[layer].currentSceneId; }
};

TEST_F(SteamServicesGameTest, TheStartMenuTellsFriendsThePlayerIsChoosing) {
  ASSERT_TRUE(RunUntilHostRuns());
  ASSERT_EQ(Status(), "");
  RequestHost(kStartMenu);
  ASSERT_TRUE(RunUntil([&] { return Current(2) == kStartMenu; }));
  EXPECT_EQ(Status(), "Choosing a game mode in Hourglass Quest.");
  // presenceText holds the status before the current one, so it is empty after the first change
  // and holds the menu text after the second.
  EXPECT_STREQ(game_->State()->presenceText, "") << "the status it replaced";

  SetPresenceRow(kPresenceQuest, 7);
  EXPECT_EQ(Status(), "Playing Hourglass Quest, quest 07.");
  EXPECT_STREQ(game_->State()->presenceText, "Choosing a game mode in Hourglass Quest.");
}

TEST_F(SteamServicesGameTest, UnlocksFromTheGameAreWrittenByTheFrame) {
  ASSERT_NE(CSteamAchieveWrite::Instance(), nullptr);
  game_->Frame();  // the stats answer
  EXPECT_STREQ(CSteamAchieveWrite::Instance()->Record(0)->name, "Achievement 1");
  EXPECT_EQ(UnlockAchievement(21), 0);
  EXPECT_EQ(UnlockAchievement(35), 1);
  // Unlocking only queues the achievement. The write happens in the next Frame, so nothing is
  // stored yet.
  EXPECT_FALSE(Stored("ACHIEVEMENT_21"));
  game_->Frame();
  EXPECT_TRUE(Stored("ACHIEVEMENT_21"));

  // The hero equipping the crest.
  CCscvTable items;
  ASSERT_TRUE(items.LoadChecked("Item.dat", sizeof(DoriItemRow), "tagCscvItemTable"));
  CCharDoriPlayer hero(&items, 0);
  // Equipping item 234 queues achievement 16 through the same writer, and the following frame
  // stores it.
  EXPECT_TRUE(hero.EquipItem(234));
  EXPECT_TRUE(CSteamAchieveWrite::Instance()->IsQueued(16));
  game_->Frame();
  EXPECT_TRUE(Stored("ACHIEVEMENT_16"));
}

TEST_F(SteamServicesGameTest, TheAchievementListAndTheNoticeEndTheirLayers) {
  ASSERT_TRUE(RunUntilHostRuns());
  for (int scene : {kAchievementList, kLoggedOnNotice}) {
    SCOPED_TRACE(scene);
    // The message box is put on layer 4 first, so that the scene on layer 3 has a layer above it
    // to end. Within ten frames both must be empty, while the title control on layer 1 keeps
    // running.
    Layer(4).SetNextSeq(0, kMessageBox, "");
    ASSERT_TRUE(RunUntil([&] { return Current(4) == kMessageBox; }));
    Layer(3).SetNextSeq(2, scene, "");
    ASSERT_TRUE(RunUntil([&] { return Current(3) == scene; }));
    ASSERT_TRUE(RunUntil([&] { return Current(3) == kSceneEmpty && Current(4) == kSceneEmpty; }, 10));
    EXPECT_EQ(Current(1), kSceneTitleControl) << "layers below stay";
  }
}

TEST_F(SteamServicesGameTest, PagesCanRunTheAutosaveInsideThemselves) {
  std::unique_ptr<CSeqMimicry> dialog = MakeEmbeddedAutoSave();
  // The maker returns the general scene type; the cast shows that the Steam autosave has been
  // hooked in behind it.
  ASSERT_NE(dynamic_cast<AutoSaveFile*>(dialog.get()), nullptr);
}

}  // namespace
