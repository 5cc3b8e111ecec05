// Tests of the versus scenes over a real session on the network bed: the online root, the matching scene and the error scene.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

#include "modes/dori/root/CDoriZemra.h"
#include "net/CGameNetWork.h"
#include "net/versus/CAdHocInitializer.h"
#include "net/versus/CDoriAdhocError.h"
#include "platform/input/LogicalKeys.h"
#include "runtime/scene/SceneFactory.h"
#include "runtime/text/CFontDevice.h"
#include "runtime/ui/system/OperateExpl.h"
#include "tests/net/VersusScenesKit.h"
#include "tools/writers/CommonPacketWriter.h"

namespace sessiontest {
namespace {

// ---- The root online ----

TEST_F(VersusScenesTest, TheOnlineRootTakesItsSlotAndGivesTheMembersPresentTheirHeroes) {
  // The rank text gets a wording of its own, so the tag read back later can only have come from
  // this table entry.
  GiveTexts({{CFontDevice::kRankNameText, "RankText"}});
  CFontDevice& font = *global_->fontDevice;
  // Set before the root exists, because the root keeps the tag it finds in savedPlayerName and
  // puts it back when it goes.
  ASSERT_TRUE(font.SetTagName(CFontDevice::kRankName, "Mine"));
  ASSERT_TRUE(StartAsOwner());
  ASSERT_NE(PeerEnters(2), nullptr);
  ASSERT_NE(PeerEnters(3), nullptr);
  // A member whose persona carries the black star.
  std::snprintf(Session().Record(2)->PlayerInfo().name, sizeof Session().Record(2)->PlayerInfo().name,
                "\x81\x9A" "Star\x81\x9A");
  // No record holds a hero yet, so each hero found below was made by seating the root.
  for (int slot = 0; slot < 3; ++slot) ASSERT_EQ(Session().Record(slot)->PlayerInfo().hero, nullptr) << slot;

  CDoriZemra& root = SeatOnlineRoot();
  CCharDori* own = root.State().ownHero;
  ASSERT_NE(own, nullptr);
  EXPECT_EQ(own->playerIndex, Session().LocalSlot());
  // The stage's reset marks this machine's player by the root's own number.
  EXPECT_EQ(root.State().playerNumber, Session().LocalSlot());
  EXPECT_EQ(own->drawOrder, Session().LocalSlot());
  EXPECT_STREQ(own->name, Session().GetMyPlayerInfo()->PlayerInfo().name);
  EXPECT_EQ(Session().GetMyPlayerInfo()->PlayerInfo().hero, own);
  EXPECT_EQ(own->shown, 0);
  // Both stars of the third player's name are expected changed, the one in front and the one at
  // the end, so a replacement that stopped after the first would fail.
  struct Member {
    int slot;
    const char* name;
  } members[] = {{1, "Peer2"}, {2, "\x81\x99" "Star\x81\x99"}};
  for (const Member& member : members) {
    SCOPED_TRACE(member.slot);
    CCharDori* hero = Session().Record(member.slot)->PlayerInfo().hero;
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(hero->playerIndex, member.slot);
    // The draw order follows this machine's player and not the member's own slot, so members 1 and
    // 2 are expected to share one value.
    EXPECT_EQ(hero->drawOrder, own->playerIndex);
    EXPECT_EQ(hero->sceneId, CCharDori::kFieldSceneId);
    EXPECT_EQ(hero->shown, 0);
    EXPECT_STREQ(hero->name, member.name);
    // Counted rather than searched for, so a hero seated in two places fails just as a missing one
    // does.
    int held = 0;
    for (CCharDori* each : root.playerHeroes) held += each == hero ? 1 : 0;
    EXPECT_EQ(held, 1);
  }
  // A member who comes later gets one hero from the session, no second one.
  ASSERT_NE(PeerEnters(4), nullptr);
  // No frame runs between the entry and this check: the hero has to be there by the time
  // PeerEnters returns.
  CCharDori* late = Session().Record(3)->PlayerInfo().hero;
  ASSERT_NE(late, nullptr);
  // With four members in, each place must hold a hero and no two places the same one. A second
  // hero made for the late member, or one put over another's place, would show here.
  for (int i = 0; i < CDoriZemra::kPlayerSlots; ++i) {
    for (int k = 0; k < i; ++k) EXPECT_NE(root.playerHeroes[i], root.playerHeroes[k]) << i << " " << k;
    EXPECT_NE(root.playerHeroes[i], nullptr) << i;
  }

  ASSERT_NE(root.buttonGuide, nullptr);
  EXPECT_FLOAT_EQ(root.buttonGuide->Depth(), 5000.0f);
  EXPECT_EQ(root.buttonGuide->GetKind(), OperateExpl::kNone);
  // Online the rank text stands for this machine's player; the own name comes back as the root goes.
  EXPECT_STREQ(font.GetTagName(CFontDevice::kRankName), "RankText");
  EXPECT_STREQ(root.savedPlayerName, "Mine");
  // Exit is called by hand while the object still lives, so that the released guide can be
  // checked. The name tag is checked only after the delete.
  root.Exit();
  EXPECT_EQ(root.buttonGuide, nullptr);
  // The layer lets go of the root before the delete, and root_ is cleared after it, so neither the
  // layer nor TearDown touches the deleted root. The local reference root is dead from here on
  // too.
  Layer(1).scene = nullptr;
  delete root_;
  root_ = nullptr;
  EXPECT_STREQ(font.GetTagName(CFontDevice::kRankName), "Mine");
}

// ---- The matching scene ----

TEST_F(VersusScenesTest, TheHostPreparesAndStartsTheRootOverThreeFrames) {
  scene_ = std::make_unique<CAdHocInitializer>();
  scene_->Init(0, "");
  auto& matching = Scene_<CAdHocInitializer>();
  // The bound turns a match that never comes into a failed assertion instead of a hang. No peer
  // owns a lobby here, so the scene ends up as host.
  for (int i = 0; i < 64 && matching.CurrentState() == CAdHocInitializer::kMatching; ++i) Step();
  ASSERT_EQ(matching.CurrentState(), CAdHocInitializer::kHost);
  // From here only the scene's frames run, without the network. Each one moves a single state on:
  // host to ready, ready to start, start to done. The root is requested in the last of them.
  Frame();
  EXPECT_EQ(matching.CurrentState(), CAdHocInitializer::kReady);
  EXPECT_EQ(Session().GetMyPlayerInfo()->Semantics(), CGameNetPlayer::kPrepared);
  Frame();
  EXPECT_EQ(matching.CurrentState(), CAdHocInitializer::kStart);
  EXPECT_EQ(Requests(1).requestedSceneId, 0);
  Frame();
  EXPECT_EQ(matching.CurrentState(), CAdHocInitializer::kDone);
  EXPECT_EQ(Requests(1).requestedSceneId, kSceneDoriZemra);
}

TEST_F(VersusScenesTest, CancelInTheFrameTheLobbyBecomesReadyStillLeaves) {
  scene_ = std::make_unique<CAdHocInitializer>();
  scene_->Init(0, "");
  // Only the network runs here, so the slot arrives without the scene seeing it. The scene's first
  // frame is then the one inside Press, where the ready lobby and the cancel key meet.
  for (int i = 0; i < 64 && Session().LocalSlot() == kNoSlot; ++i) bed_.Frame();
  ASSERT_NE(Session().LocalSlot(), kNoSlot);
  Press(logical_key::kCancel);
  EXPECT_EQ(Scene_<CAdHocInitializer>().CurrentState(), CAdHocInitializer::kDone);
  EXPECT_EQ(Requests(1).requestedSceneId, 10);
  EXPECT_EQ(Requests(1).requestInt, 7);
  // The request for the title is made at once, but the lobby gets some network frames to shut down
  // before it is checked.
  bed_.Pump(8);
  EXPECT_FALSE(Session().Lobby().IsRunning());
}

TEST_F(VersusScenesTest, WhileMatchingOnlyTheMatchingLineShowsWithoutTheDeveloperTools) {
  scene_ = std::make_unique<CAdHocInitializer>();
  scene_->Init(0, "");
  auto& matching = Scene_<CAdHocInitializer>();
  for (int i = 0; i < 64 && matching.CurrentState() == CAdHocInitializer::kMatching; ++i) Step();
  ASSERT_EQ(matching.CurrentState(), CAdHocInitializer::kHost);
  char lines[CAdHocInitializer::kMaxLines][CAdHocInitializer::kLineBytes];
  int y[CAdHocInitializer::kMaxLines];
  // With the lobby view enabled the screen may hold more lines, so the count and the text are
  // checked only without it. The line still reads the same in the host state.
  if (!CAdHocInitializer::LobbyViewEnabled()) {
    ASSERT_EQ(matching.DescribeScreen(lines, y), 1);
    EXPECT_STREQ(lines[0], "Now matching...");
  }
}

// The matching scene joining peer 2's lobby as a guest.
class MatchingAsGuestTest : public VersusScenesTest {
 protected:
  // The scene runs until its slot request reached the owner; the request's query id.
  uint32_t StartMatching() {
    // The lobby has to exist before Init, or the scene would find none to join and become a host.
    // The scene is made before the wait, so that the wait steps it along with the network.
    PeerTwoOwnsTheLobby();
    scene_ = std::make_unique<CAdHocInitializer>();
    scene_->Init(0, "");
    return SlotRequestReachesTheOwner();
  }
  // The owner seats this machine while still setting up; the scene then waits for it.
  void SeatedAndWaiting(uint32_t query) {
    // Started is short of prepared, which is what stops the scene in its waiting state once it has
    // the slot.
    OwnerSeatsThisMachine(query, CGameNetPlayer::kStarted);
    for (int i = 0; i < 8 && Matching().CurrentState() == CAdHocInitializer::kMatching; ++i) Step();
    ASSERT_EQ(Matching().CurrentState(), CAdHocInitializer::kGuestWaiting);
  }
  // Valid only after StartMatching has made the scene.
  CAdHocInitializer& Matching() { return Scene_<CAdHocInitializer>(); }
};

TEST_F(MatchingAsGuestTest, AGuestWaitsUntilTheOwnerIsPreparedThenStartsTheRoot) {
  const uint32_t query = StartMatching();
  ASSERT_NE(query, 0u);
  SeatedAndWaiting(query);
  // A fatal assertion in a helper leaves only that helper, so the test has to stop by itself.
  if (HasFatalFailure()) return;
  auto& matching = Matching();
  ASSERT_NE(Session().GetHostInfo(), nullptr);
  EXPECT_EQ(Session().GetHostInfo()->Semantics(), CGameNetPlayer::kStarted);
  // An owner still setting up holds the guest, however long it takes.
  for (int i = 0; i < 20; ++i) {
    // The heartbeat is repeated in rounds 0, 5, 10 and 15 of the 20, so the owner keeps being
    // heard while its state stays the same.
    if (i % 5 == 0) OwnerIs(CGameNetPlayer::kStarted);
    Step();
  }
  EXPECT_EQ(matching.CurrentState(), CAdHocInitializer::kGuestWaiting);
  EXPECT_NE(Session().GetMyPlayerInfo()->Semantics(), CGameNetPlayer::kPrepared);
  EXPECT_EQ(Requests(1).requestedSceneId, 0);

  OwnerIs(CGameNetPlayer::kPrepared);
  // One frame after the owner's news the guest marks itself prepared. The two frames after it pass
  // through start to done, as on the host.
  Step();
  EXPECT_EQ(matching.CurrentState(), CAdHocInitializer::kReady);
  EXPECT_EQ(Session().GetMyPlayerInfo()->Semantics(), CGameNetPlayer::kPrepared);
  Step();
  Step();
  EXPECT_EQ(matching.CurrentState(), CAdHocInitializer::kDone);
  EXPECT_EQ(Requests(1).requestedSceneId, kSceneDoriZemra);
}

// One way for the lobby to fail, with the log line expected from it; the name becomes part of the
// test's name.
struct LobbyFailure {
  const char* name;
  bool seated;  // the guest has its slot and waits for the owner
  const char* line;
};

class LobbyFailureTest : public MatchingAsGuestTest, public testing::WithParamInterface<LobbyFailure> {};

TEST_P(LobbyFailureTest, ALobbyThatFailsToStartLeadsToTheErrorScene) {
  const LobbyFailure& c = GetParam();
  const uint32_t query = StartMatching();
  ASSERT_NE(query, 0u);
  auto& matching = Matching();
  // A seated guest fails through the lobby's own alert. One still matching has sent its slot
  // request and gets a refusal from the owner instead of a slot.
  if (c.seated) {
    SeatedAndWaiting(query);
    if (HasFatalFailure()) return;
    Session().Lobby().SetAlert();
  } else {
    OwnerSends(hgtools::WriteJoinNgPacket(lobby_.ConvertToUint64(), -1), 0);
  }
  for (int i = 0; i < 16 && matching.CurrentState() != CAdHocInitializer::kDone; ++i) Step();
  EXPECT_EQ(matching.CurrentState(), CAdHocInitializer::kDone);
  // Exactly one line, so a failure reported again on a later frame would be caught.
  EXPECT_EQ(Logged(c.line), 1u);
  EXPECT_EQ(Requests(1).requestedSceneId, CAdHocInitializer::kErrorSceneId);
  // The layers above are asked to empty themselves, so nothing of theirs stays over the error
  // scene.
  for (int layer : {2, 3, 4}) EXPECT_EQ(Requests(layer).requestedSceneId, kSceneEmpty) << layer;
}

// The names must be unique and made of letters and digits, since the test framework builds the
// test names from them.
INSTANTIATE_TEST_SUITE_P(Matching, LobbyFailureTest,
                         testing::Values(LobbyFailure{"OwnerRefusesWhileMatching", false, "*** Matching Failure"},
                                         LobbyFailure{"LobbyGivesUpWhileWaiting", true, "*** Matching Setup Failure"}),
                         [](const testing::TestParamInfo<LobbyFailure>& info) { return info.param.name; });

// ---- The error scene ----

TEST_F(VersusScenesTest, TheErrorSceneLeavesShowsTheMessageAndReturnsToTheTitle) {
  // A running session comes first, so that the last check shows the error scene ended it.
  ASSERT_TRUE(StartAsOwner());
  scene_ = std::make_unique<CDoriAdhocError>();
  scene_->Init(0, "");
  EXPECT_EQ(Requests(4).requestedSceneId, 108);
  EXPECT_EQ(Requests(4).requestInt, CDoriAdhocError::kMessage);
  Step();
  EXPECT_FALSE(Scene_<CDoriAdhocError>().Finished()) << "waits for the message box";
  // The test plays the message box's part: the cleared request on layer 4 is what the scene takes
  // for a closed box.
  Requests(4).requestedSceneId = 0;
  Step();
  EXPECT_TRUE(Scene_<CDoriAdhocError>().Finished());
  EXPECT_EQ(Requests(1).requestedSceneId, 10);
  EXPECT_EQ(Requests(1).requestInt, 7);
  bed_.Pump(8);
  EXPECT_FALSE(Session().Lobby().IsRunning());
}

}  // namespace
}  // namespace sessiontest
