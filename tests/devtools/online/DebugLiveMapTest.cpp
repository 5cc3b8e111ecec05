// Tests of the live map rule choice over a real session: the host's menu, the rule it sends and the stage it starts, a guest's wait, its cancel and its start from the fixed rule.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "devtools/online/CWin32DebugLiveMap.h"
#include "modes/dori/root/CDoriZemra.h"
#include "net/CGameNetWork.h"
#include "net/SteamNetGameRule.h"
#include "platform/input/LogicalKeys.h"
#include "runtime/save/SaveData.h"
#include "tests/net/VersusScenesKit.h"
#include "tools/writers/SessionPacketWriter.h"

namespace debuglivemaptest {

using logical_key::kCancel;
using logical_key::kDecide;
using logical_key::kDown;
using logical_key::kLeft;
using logical_key::kRight;
using logical_key::kUp;

// Drives the live map scene over a scripted online session and checks what it shows, sends and
// starts. The fixture seats an online root, builds the scene itself and steps it; tests then press
// logical keys or deliver a rule and read the screen lines, the progress data and the scene
// requests. Host, guest and slotless player share one path at the end: the scene starts the stage
// once SteamNetGameRule::Current() is fixed. The session must therefore be entered before the
// scene is opened, and a Step must follow the fixing of the rule before a start can be seen.
class DebugLiveMapTest : public sessiontest::VersusScenesTest {
 protected:
  // The live map over the online root, in layer 2 as the tests ask for it.
  CDoriZemra& OpenLiveMap() {
    CDoriZemra& root = SeatOnlineRoot(CWin32DebugLiveMap::kSceneId);
    scene_ = std::make_unique<CWin32DebugLiveMap>();
    scene_->Init(0, "");
    Step();
    return root;
  }
  CWin32DebugLiveMap& LiveMap() { return Scene_<CWin32DebugLiveMap>(); }
  void Steps(int n) {
    for (int i = 0; i < n; ++i) Step();
  }
  std::string LineAt(int x, int y) { return DebugLineAt(LiveMap().ScreenLines(), x, y); }
  // The stage number is 150 plus the map index, so map 2 starts stage 152 and map 7 stage 157. The
  // field goes to layer 2 while layers 3 and 4 are asked to be empty.
  void ExpectStarted(CDoriZemra& root, int map) {
    EXPECT_TRUE(LiveMap().Finished());
    EXPECT_EQ(root.CurrentStage(), 150 + map);
    EXPECT_EQ(Requests(2).requestedSceneId, CWin32DebugLiveMap::kFieldSceneId);
    EXPECT_EQ(Requests(2).requestInt, 0);
    for (int layer : {3, 4}) EXPECT_EQ(Requests(layer).requestedSceneId, kSceneEmpty) << layer;
  }
};

TEST_F(DebugLiveMapTest, TheHostSeesTheMenuWithTheFirstMap) {
  ASSERT_TRUE(StartAsOwner());
  OpenLiveMap();
  ASSERT_TRUE(CWin32DebugLiveMap::LocalIsHost());
  EXPECT_EQ(LineAt(16, 24), ">");
  EXPECT_EQ(LineAt(32, 24), "Map");
  // Index 0 shows as stage 150 and as map 01: the first number is 150 plus the index, the second
  // the index plus one.
  EXPECT_EQ(LineAt(128, 24), "[150] (Multi player map[01])");
  EXPECT_EQ(LineAt(32, 40), "Hametsu");
  EXPECT_EQ(LineAt(128, 40), "[NO]");
  EXPECT_EQ(LineAt(32, 56), "Start Position");
  EXPECT_EQ(LineAt(128, 56), "[0]");
  for (const DebugTextLine& line : LiveMap().ScreenLines()) EXPECT_EQ(line.colour, 0xff000000u) << line.text;
}

// Keys are pressed in order on a freshly opened menu. Rows are 0 for the map, 1 for Hametsu and 2
// for the start position. All three value texts are given, so a case also catches a key that
// changes a row it should leave alone.
struct MenuCase {
  const char* name;
  std::vector<int> keys;
  int row;
  const char* mapLine;
  const char* hametsuLine;
  const char* positionLine;
};

class DebugLiveMapMenuTest : public DebugLiveMapTest, public testing::WithParamInterface<MenuCase> {};

TEST_P(DebugLiveMapMenuTest, TheHostsKeysMoveTheRowAndChangeItsValue) {
  ASSERT_TRUE(StartAsOwner());
  OpenLiveMap();
  for (int key : GetParam().keys) {
    Press(key);
    Step();
  }
  EXPECT_EQ(LiveMap().MenuRow(), GetParam().row);
  // Rows are 16 apart from y 24, so row 2 has its marker at y 56.
  EXPECT_EQ(LineAt(16, 24 + 16 * GetParam().row), ">");
  EXPECT_EQ(LineAt(128, 24), GetParam().mapLine);
  EXPECT_EQ(LineAt(128, 40), GetParam().hametsuLine);
  EXPECT_EQ(LineAt(128, 56), GetParam().positionLine);
  EXPECT_FALSE(LiveMap().Finished());
}

// The cases cover both ends of each range: maps run 0 to 9, so left from 0 gives stage 159 and map
// 10; start positions run 0 to 3; rows wrap among three. Hametsu has two values, so left and right
// do the same. The case names become test names and must stay unique, with letters, digits and
// underscores only.
INSTANTIATE_TEST_SUITE_P(
    LiveMap, DebugLiveMapMenuTest,
    testing::Values(
        MenuCase{"LeftOnMapZeroGivesTheLastMap", {kLeft}, 0, "[159] (Multi player map[10])", "[NO]", "[0]"},
        MenuCase{"RightOnTheLastMapGivesTheFirst", {kLeft, kRight}, 0, "[150] (Multi player map[01])", "[NO]", "[0]"},
        MenuCase{"UpFromTheMapGivesTheStartPosition", {kUp}, 2, "[150] (Multi player map[01])", "[NO]", "[0]"},
        MenuCase{"DownFromTheStartPositionGivesTheMap", {kUp, kDown}, 0, "[150] (Multi player map[01])", "[NO]", "[0]"},
        MenuCase{"LeftAndRightToggleHametsu", {kDown, kLeft}, 1, "[150] (Multi player map[01])", "[YES]", "[0]"},
        MenuCase{"HametsuTogglesBack", {kDown, kRight, kLeft}, 1, "[150] (Multi player map[01])", "[NO]", "[0]"},
        MenuCase{"LeftOnStartPositionZeroGivesThree", {kUp, kLeft}, 2, "[150] (Multi player map[01])", "[NO]", "[3]"},
        MenuCase{"RightOnStartPositionThreeGivesZero", {kUp, kLeft, kRight}, 2, "[150] (Multi player map[01])", "[NO]",
                 "[0]"}),
    [](const testing::TestParamInfo<MenuCase>& info) { return info.param.name; });

TEST_F(DebugLiveMapTest, TheHostSendsTheRuleTakesItsSlotsStartAndStartsTheStage) {
  ASSERT_TRUE(StartAsOwner());
  CDoriZemra& root = OpenLiveMap();
  // Two rights take the map from 0 to 2, one right turns Hametsu on, and left on start position 0
  // wraps to 3.
  for (int key : {kRight, kRight, kDown, kRight, kDown, kLeft}) {
    Press(key);
    Step();
  }
  ASSERT_EQ(LiveMap().StartPosition(), 3);
  // Slot 0 differs from the chosen position 3, which makes the replacement after the decide
  // visible.
  ASSERT_EQ(Session().LocalSlot(), 0);
  Press(kDecide);
  EXPECT_EQ(LiveMap().StartPosition(), 0) << "the host's own choice gives way to its slot";
  EXPECT_EQ(SteamNetGameRule::Current().map, 2);
  EXPECT_EQ(SteamNetGameRule::Current().hametsu, 1);
  // The rule goes out and comes back fixed; the host starts from its point there, as everyone does.
  EXPECT_FALSE(LiveMap().Finished());
  // Waits at most 16 frames for the rule to come back fixed; the Step after it lets the scene act
  // on it.
  for (int i = 0; i < 16 && !SteamNetGameRule::Current().fixed; ++i) bed_.Frame();
  ASSERT_TRUE(SteamNetGameRule::Current().fixed);
  Step();
  EXPECT_EQ(LiveMap().StartPosition(), SteamNetGameRule::Current().startPositions[0]);
  // The Hametsu choice ends up in two places, the saved progress and the root's hard rule.
  EXPECT_EQ(global_->Progress().hard_mode, 1);
  EXPECT_EQ(root.hardRule, 1);
  ExpectStarted(root, 2);
  EXPECT_EQ(SteamNetGameRule::Current().map, 2);
  EXPECT_EQ(Logged("SteamNetGameRule::Set() map=2"), 1u);
  // Started once: later frames change nothing.
  Press(kDecide);
  // The count is still 1, so a decide after the start does not send a second rule.
  EXPECT_EQ(Logged("SteamNetGameRule::Set()"), 1u);
}

TEST_F(DebugLiveMapTest, AGuestWaitsAndCancellingBeforeTheRuleReturnsToTheStartMenu) {
  EnterAsGuest();
  // A fatal assertion inside the helper leaves only the helper, so the test has to stop itself
  // here.
  ASSERT_FALSE(HasFatalFailure());
  OpenLiveMap();
  // Set to 1 beforehand so that the 0 after the cancel is a real change.
  global_->Progress().hard_mode = 1;
  EXPECT_EQ(LineAt(24, 20), "Wait for decision from host");
  // The host's keys do nothing here.
  for (int key : {kLeft, kDown, kDecide}) {
    Press(key);
    Step();
  }
  EXPECT_FALSE(LiveMap().Finished());
  // On the host, the left key would have wrapped the map to 9.
  EXPECT_EQ(LiveMap().MapIndex(), 0);
  Press(kCancel);
  EXPECT_TRUE(LiveMap().Finished());
  EXPECT_EQ(global_->Progress().hard_mode, 0);
  EXPECT_EQ(Requests(1).requestedSceneId, 10);
  EXPECT_EQ(Requests(1).requestInt, 7);
  for (int layer : {2, 3, 4}) EXPECT_EQ(Requests(layer).requestedSceneId, kSceneEmpty) << layer;
}

TEST_F(DebugLiveMapTest, AGuestStartsFromTheFixedRuleWithItsSlotsStart) {
  EnterAsGuest();
  ASSERT_FALSE(HasFatalFailure());
  CDoriZemra& root = OpenLiveMap();
  // Without a fixed rule, further steps must not start anything.
  Steps(3);
  EXPECT_FALSE(LiveMap().Finished());
  // Seed 5: the sixth order of the start points, 0 3 2 1.
  OwnerSends(hgtools::WriteFixedRulePacket(lobby_.ConvertToUint64(), 0, 7, SteamNetGameRule::kFlagHametsu, 5),
             kSysChannel);
  ASSERT_TRUE(SteamNetGameRule::Current().fixed);
  Step();
  ASSERT_EQ(Session().LocalSlot(), 1);
  // The guest sits in slot 1, and entry 1 of the order 0 3 2 1 is 3.
  EXPECT_EQ(LiveMap().StartPosition(), SteamNetGameRule::Current().startPositions[1]);
  EXPECT_EQ(LiveMap().StartPosition(), 3);
  EXPECT_EQ(LiveMap().MapIndex(), 7);
  EXPECT_EQ(global_->Progress().hard_mode, 1);
  ExpectStarted(root, 7);
}

TEST_F(DebugLiveMapTest, APlayerWithoutASlotStartsWithoutAStartPosition) {
  PeerTwoOwnsTheLobby();
  CGameNetWork::Initialize();
  ASSERT_TRUE(Session().Lobby().Join(&Session().Matching()));
  // Up to 32 frames for the lobby entry to finish; being entered does not by itself give a slot,
  // as the next check shows.
  for (int i = 0; i < 32 && !Session().Matching().IsEntered(); ++i) bed_.Frame();
  ASSERT_EQ(Session().LocalSlot(), kNoSlot);
  CDoriZemra& root = OpenLiveMap();
  SteamNetGameRuleNotice& rule = SteamNetGameRule::Current();
  // Written straight into the shared rule instead of arriving as a packet; the fixed mark is what
  // lets the scene start.
  rule.fixed = 1;
  rule.map = 4;
  Step();
  // Having no slot does not block the start: the position stays 0, one line is logged and map 4
  // starts as stage 154.
  EXPECT_EQ(LiveMap().StartPosition(), 0);
  EXPECT_EQ(Logged("no player slot, no start position"), 1u);
  ExpectStarted(root, 4);
}

}  // namespace debuglivemaptest
