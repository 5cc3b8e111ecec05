// Tests of the lobby test scene over a real session: the mode choice, the host's player count, the lobby view with its members, a client's join, leaving, and the network module left running.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "devtools/online/COnlineTest.h"
#include "foundation/Module.h"
#include "net/CGameNetWork.h"
#include "net/SteamNet.h"
#include "net/SteamNetUtil.h"
#include "platform/input/LogicalKeys.h"
#include "tests/net/VersusScenesKit.h"

namespace onlinetestscenetest {

using logical_key::kCancel;
using logical_key::kDecide;
using logical_key::kDown;
using logical_key::kUp;

constexpr uint32_t kWhite = 0xffffffff;
// The colour of the line under the cursor. The lobby view has no such line, so all of its lines
// are expected in white.
constexpr uint32_t kChosen = 0xffff9966;

// High half first, then the low half, each padded to eight hex digits. That makes 17 characters
// and the ending zero, well within the 32 bytes.
std::string IdText(CSteamID id) {
  char text[32];
  std::snprintf(text, sizeof text, "%08x-%08x", SteamIdHigh(id), SteamIdLow(id));
  return text;
}

class OnlineTestSceneTest : public sessiontest::VersusScenesTest {
 protected:
  // The base fixture is set up before the scene is made. After Init the scene's network must be
  // the same object as the global instance, since the tests drive the scene but read the session.
  void SetUp() override {
    VersusScenesTest::SetUp();
    scene_ = std::make_unique<COnlineTest>();
    scene_->Init(0, "");
    ASSERT_NE(Test().Network(), nullptr);
    ASSERT_EQ(Test().Network(), CGameNetWork::Instance());
  }
  COnlineTest& Test() { return Scene_<COnlineTest>(); }
  // Press alone already lets the scene act on the key. The Step after it moves the scene past a
  // state that lasts one frame, so a caller finds it settled.
  void Keys(std::initializer_list<int> keys) {
    for (int key : keys) {
      Press(key);
      Step();
    }
  }
  // Reads the screen anew into lines_ and returns a pointer into it, or null when no line starts
  // at exactly this position. The next LineAt or TextAt replaces lines_, so use the pointer before
  // calling either again.
  const DebugTextLine* LineAt(int x, int y) {
    lines_ = Test().ScreenLines();
    for (const DebugTextLine& line : lines_) {
      if (line.x == x && line.y == y) return &line;
    }
    return nullptr;
  }
  // A missing line reads as empty text, so a failed comparison reports a difference instead of
  // following a null pointer.
  std::string TextAt(int x, int y) {
    const DebugTextLine* line = LineAt(x, y);
    return line != nullptr ? line->text : "";
  }
  // Frames until the lobby runs with the members, at most a bounded number.
  bool LobbyShows(int members) {
    // The state is looked at before each Step, so a lobby that already matches costs no frame.
    for (int i = 0; i < 64; ++i) {
      if (Session().Lobby().IsRunning() && Session().Lobby().GetMemberCount() == members) return true;
      Step();
    }
    return false;
  }
  // Hosts a lobby for 2 + choice players.
  void Host(int choice) {
    // The mode cursor must be on its first row, as it is after SetUp. The player count starts at
    // two, so choice 1 presses down once and gives 3. A failed assertion here only leaves Host,
    // which is why callers wrap it in ASSERT_NO_FATAL_FAILURE.
    Keys({kDecide});
    ASSERT_EQ(Test().CurrentState(), COnlineTest::kHostSettings);
    for (int i = 0; i < choice; ++i) Keys({kDown});
    Keys({kDecide});
    ASSERT_EQ(Test().CurrentState(), COnlineTest::kLobbyView);
  }

  // Owns the lines that LineAt points into.
  DebugTextLines lines_;
};

// The two rows are 16 apart and the mark stands 8 to the left of the chosen one. Up from row 0
// goes to row 1, and down from there returns to row 0.
TEST_F(OnlineTestSceneTest, TheModeChoiceWrapsAndMarksItsLine) {
  EXPECT_EQ(TextAt(64, 48), "MODE_HOST");
  EXPECT_EQ(LineAt(64, 48)->colour, kChosen);
  EXPECT_EQ(LineAt(64, 64)->colour, kWhite);
  EXPECT_EQ(TextAt(56, 48), ">");
  Keys({kUp});
  EXPECT_EQ(Test().Cursor(), 1);
  EXPECT_EQ(TextAt(56, 64), ">");
  EXPECT_EQ(LineAt(64, 64)->colour, kChosen);
  Keys({kDown});
  EXPECT_EQ(Test().Cursor(), 0);
}

TEST_F(OnlineTestSceneTest, InTheHostSettingsUpOnTwoPeopleSelectsFourPeople) {
  Keys({kDecide});
  ASSERT_EQ(Test().CurrentState(), COnlineTest::kHostSettings);
  EXPECT_EQ(TextAt(64, 48), "MODE_HOST");
  EXPECT_EQ(TextAt(88, 64), ">");
  Keys({kUp});
  // The row is 64 + 16 * cursor, so cursor 2 puts the mark and the chosen colour at 96.
  EXPECT_EQ(Test().Cursor(), 2);
  EXPECT_EQ(TextAt(96, 96), "4 people");
  EXPECT_EQ(LineAt(96, 96)->colour, kChosen);
  EXPECT_EQ(LineAt(96, 64)->colour, kWhite);
  EXPECT_EQ(TextAt(88, 96), ">");
  Keys({kDown});
  EXPECT_EQ(Test().Cursor(), 0);
  Keys({kCancel});
  EXPECT_EQ(Test().CurrentState(), COnlineTest::kChooseMode);
  EXPECT_EQ(Test().Cursor(), 0);
  EXPECT_FALSE(Session().Lobby().IsRunning()) << "cancel hosts nothing";
}

TEST_F(OnlineTestSceneTest, HostingSetsTheLimitAndListsTheMembersWithTheirNames) {
  ASSERT_NO_FATAL_FAILURE(Host(1));
  EXPECT_EQ(Session().Lobby().MaxMembers(), 3);
  EXPECT_EQ(Session().HostMatching().MaxMembers(), 3);
  EXPECT_EQ(Session().Lobby().Matching(), &Session().HostMatching());
  ASSERT_TRUE(LobbyShows(1));
  ASSERT_NE(PeerEnters(2), nullptr);
  ASSERT_TRUE(LobbyShows(2));
  EXPECT_EQ(TextAt(64, 64), "My SteamID: " + IdText(Me()));
  EXPECT_EQ(TextAt(64, 80), "LobbyID: " + IdText(Session().CurrentLobbyID()));
  EXPECT_EQ(TextAt(64, 96), "OwnerID: " + IdText(Me()));
  EXPECT_EQ(TextAt(64, 128), "[Members]");
  compat::steam::ISteamFriends* friends = compat::steam::SteamFriends();
  ASSERT_NE(friends, nullptr);
  for (int i = 1; i <= 2; ++i) {
    const CSteamID member = Session().Lobby().GetMemberByIndex(i - 1);
    const std::string name = friends->GetFriendPersonaName(member);
    EXPECT_FALSE(name.empty());
    // The shown number starts at 1 while GetMemberByIndex starts at 0. Member 1 stands at 144 and
    // member 2 at 160.
    EXPECT_EQ(TextAt(64, 144 + 16 * (i - 1)), std::to_string(i) + ": " + IdText(member) + " " + name);
  }
  // The last TextAt left the whole lobby view in lines_, so no new read is needed.
  for (const DebugTextLine& line : lines_) EXPECT_EQ(line.colour, kWhite) << line.text;
}

TEST_F(OnlineTestSceneTest, AClientJoinsAPeersLobbyAndCancelLeavesIt) {
  PeerTwoOwnsTheLobby();
  Keys({kDown});
  // Press is used without the Step of Keys, because that Step would already carry the scene from
  // kClientStart to kLobbyView.
  Press(kDecide);
  EXPECT_EQ(Test().CurrentState(), COnlineTest::kClientStart);
  EXPECT_EQ(TextAt(64, 48), "MODE_CLIENT");
  Step();
  ASSERT_EQ(Test().CurrentState(), COnlineTest::kLobbyView);
  EXPECT_EQ(Session().Lobby().Matching(), &Session().GuestMatching());
  EXPECT_EQ(TextAt(64, 80), "wait for join");
  for (int i = 0; i < 32 && !Session().GuestMatching().IsEntered(); ++i) Step();
  ASSERT_TRUE(Session().GuestMatching().IsEntered());
  EXPECT_EQ(Session().CurrentLobbyID(), lobby_);
  Keys({kCancel});
  EXPECT_EQ(Test().CurrentState(), COnlineTest::kChooseMode);
  // The scene is back at the mode choice at once, but the lobby may need more frames to stop, so
  // the wait is bounded.
  for (int i = 0; i < 64 && !Session().Lobby().IsStopped(); ++i) Step();
  EXPECT_TRUE(Session().Lobby().IsStopped());
}

TEST_F(OnlineTestSceneTest, TheSceneEndsItsSessionButNotTheNetworkModule) {
  ASSERT_NO_FATAL_FAILURE(Host(0));
  ASSERT_TRUE(LobbyShows(1));
  EXPECT_EQ(Session().Lobby().MaxMembers(), 2);
  // The scene object outlives its Exit, so its network pointer can still be asked for and must be
  // null.
  scene_->Exit();
  EXPECT_EQ(CGameNetWork::Instance(), nullptr);
  EXPECT_EQ(Test().Network(), nullptr);
  EXPECT_EQ(bed_.Net().Phase(), ruk::kPhaseRunning);
  EXPECT_TRUE(bed_.Net().IsRunning());
  EXPECT_FALSE(bed_.Net().HasRunningLobby());
}

TEST(OnlineTestPersonaName, NamesAreCutAtThirtyOneCharactersWithADotForWhatCannotBeShown) {
  struct Case {
    const char* utf8;
    std::string want;
  };
  // The long Latin name keeps 26 letters and five digits, 31 in all. A character of two or four
  // bytes that cannot be shown becomes one dot, not one per byte, and so does a tab, while a real
  // question mark stays.
  const Case cases[] = {
      {"Ayla", "Ayla"},
      {"", ""},
      {"abcdefghijklmnopqrstuvwxyz0123456789", "abcdefghijklmnopqrstuvwxyz01234"},
      // Characters, not bytes, are counted: 32 Japanese letters keep 31.
      {"\xE3\x81\x82\xE3\x81\x82\xE3\x81\x82\xE3\x81\x82\xE3\x81\x82\xE3\x81\x82\xE3\x81\x82\xE3\x81\x82"
       "\xE3\x81\x82\xE3\x81\x82\xE3\x81\x82\xE3\x81\x82\xE3\x81\x82\xE3\x81\x82\xE3\x81\x82\xE3\x81\x82"
       "\xE3\x81\x82\xE3\x81\x82\xE3\x81\x82\xE3\x81\x82\xE3\x81\x82\xE3\x81\x82\xE3\x81\x82\xE3\x81\x82"
       "\xE3\x81\x82\xE3\x81\x82\xE3\x81\x82\xE3\x81\x82\xE3\x81\x82\xE3\x81\x82\xE3\x81\x82\xE3\x81\x82",
       std::string(31 * 3, '\0')},
      {"x\xC4\x80y", "x.y"},
      {"x\xF0\x9F\x98\x80y", "x.y"},
      {"why?", "why?"},
      {"tab\there", "tab.here"},
  };
  for (const Case& c : cases) {
    std::string want = c.want;
    // A leading zero byte marks the case whose expected text is built here: 31 copies of the
    // three-byte letter.
    if (!want.empty() && want[0] == '\0') {
      want.clear();
      for (int i = 0; i < 31; ++i) want += "\xE3\x81\x82";
    }
    EXPECT_EQ(COnlineTest::ShownPersonaName(c.utf8), want) << c.utf8;
  }
  EXPECT_EQ(COnlineTest::ShownPersonaName(nullptr), "");
}

}  // namespace onlinetestscenetest
