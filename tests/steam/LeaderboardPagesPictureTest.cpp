// A friends page of the leaderboards screen in the running game on the sample data, its time panel in focus, compared with a stored picture.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "compat/d3d9/Device.h"
#include "runtime/Global.h"
#include "runtime/scene/CSeqManagerMeta.h"
#include "steam/CLeaderboards.h"
#include "steam/FriendsLbWorkerSingleMode.h"
#include "tests/modes/dori/DefaultKeys.h"
#include "tests/steam/LeaderboardFixture.h"
#include "tests/support/HeadlessGame.h"
#include "tests/support/StoredPicture.h"
#include "tools/writers/AccountsFileWriter.h"
#include "tools/writers/LeaderboardFileWriter.h"

namespace {

using steamtest::SeededBoards;
constexpr const char* kFriendsPagePicture = "tests/data/leaderboard_friends_page.png";
using testkeys::kDecideKey;

// The parent folder is made first because a relative board path may name a folder that the new
// storage root lacks; binary mode keeps the bytes as the writers made them.
void WriteFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Stage 5: seven friends with clear times and levels, three with gold.
std::filesystem::path SeededStorage() {
  std::string pattern = (std::filesystem::temp_directory_path() / "hourglass-pages-XXXXXX").string();
  // mkdtemp replaces the six X characters in the string's own buffer, so the pattern must stay a
  // writable string. An empty path reports failure to the test, which asserts on it.
  if (mkdtemp(pattern.data()) == nullptr) return {};
  const std::filesystem::path root = pattern;
  hgtools::AccountsFileWriter accounts;
  std::vector<uint32_t> friends;
  for (uint32_t id = 20; id < 27; ++id) friends.push_back(id);
  accounts.Add(SeededBoards::kMe, "Me", friends);
  // One name for each id from 20 to 26; raising the id range without adding names would read past
  // this array.
  const char* names[] = {"Ayla", "Bram", "Cora", "Dov", "Esme", "Finn", "Gus"};
  for (uint32_t i = 0; i < friends.size(); ++i) accounts.Add(friends[i], names[i]);
  WriteFile(root / hgtools::AccountsFileWriter::RelativePath(), accounts.Bytes());
  hgtools::LeaderboardFileWriter times("ClearTimeRank_05");
  hgtools::LeaderboardFileWriter levels("LowestLevel_05");
  hgtools::LeaderboardFileWriter gold("HighestGold_05");
  for (uint32_t i = 0; i < friends.size(); ++i) {
    // Times run from 71230 to 98632 in steps of 4567. Levels run 12, 35, 58, 81, 104, 127, 150, so
    // the last three are above 99.
    times.Add(friends[i], static_cast<int32_t>(71230 + 4567 * i));
    levels.Add(friends[i], static_cast<int32_t>(12 + 23 * i));
    if (i < 3) gold.Add(friends[i], static_cast<int32_t>(1500 * (i + 1)));
  }
  for (const auto* board : {&times, &levels, &gold}) WriteFile(root / board->RelativePath(), board->Bytes());
  return root;
}

TEST(LeaderboardPagesPicture, AFocusedTimePanelMatchesItsStoredPicture) {
  const std::filesystem::path storage = SeededStorage();
  ASSERT_FALSE(storage.empty());
  {
    // The game lives in this inner block so that it is destroyed before its storage folder is
    // removed below.
    hgtest::HeadlessOptions options{.renderer = compat::d3d9::RendererKind::OpenGL};
    options.steam.storageRoot = storage.string();
    options.steam.accountId = SeededBoards::kMe;
    hgtest::HeadlessGame game(options);
    ASSERT_TRUE(game.Start());
    game.Frames(2);
    game.State()->seqManager->Layer(CLeaderboards::kLayer).SetNextSeq(5, CLeaderboards::kSceneId, "");
    FriendsLbWorkerSingleMode* page = nullptr;
    // The page is looked up again each frame, as it stays null until the scene and its worker
    // exist. The phase is read only once there is a page, and the loop gives up after 60 frames.
    for (int i = 0; i < 60 && (page == nullptr || page->GetPhase() != ILbWorker::kBrowsing); ++i) {
      game.Frame();
      auto* screen = dynamic_cast<CLeaderboards*>(game.State()->seqManager->SceneOf(CLeaderboards::kLayer));
      page = screen != nullptr ? dynamic_cast<FriendsLbWorkerSingleMode*>(screen->Worker()) : nullptr;
    }
    ASSERT_NE(page, nullptr);
    ASSERT_FALSE(page->IsEmpty());
    // The key is down for one frame and up for the next, which makes a single press. The cursor
    // starts on the first panel, so the focus lands on board 0.
    game.Input().SetKey(kDecideKey, true);
    game.Frame();
    game.Input().SetKey(kDecideKey, false);
    game.Frame();
    // Checked before the capture, so a press that was missed fails here and not as a puzzling
    // picture difference.
    ASSERT_EQ(page->GetFocus(), 0);
    compat::image::Image picture;
    ASSERT_TRUE(game.PixelDevice().Direct3DDevice()->CaptureBackBuffer(picture));
    ASSERT_EQ(picture.width, 1280u);
    hgtest::ExpectNearStoredPicture(picture, kFriendsPagePicture, 20000);
  }
  std::filesystem::remove_all(storage);
}

}  // namespace
