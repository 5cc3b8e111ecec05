// Versus game packets through the dispatcher while the hero mode's root runs: the checks, the sender's scene, the own-packet rule and each handler's refusals.
#include <gtest/gtest.h>

#include <limits>

#include "modes/dori/root/CDoriZemra.h"
#include "net/VersusSend.h"
#include "net/versus/VersusPacketProc.h"
#include "net/versus/VersusSessionPackets.h"
#include "runtime/Global.h"
#include "runtime/scene/CSeqManagerMeta.h"
#include "runtime/scene/SceneRequests.h"
#include "runtime/util/cMovableNode.h"
#include "tests/modes/dori/root/RootFixture.h"
#include "tests/net/SessionKit.h"
#include "tools/writers/GamePacketWriter.h"

namespace sessiontest {
namespace {

using hgtools::GamePacketBytes;

class VersusPacketProcTest : public roottest::RootFixture, public SessionKit {
 protected:
  void SetUp() override {
    BeginSession();
    LoadItems({doritest::Item(0, 2, 0), doritest::Item(1, 3, 0)});
    root_ = SeatRoot(kDoriFieldSceneId);
    root_->State().online = true;
    ASSERT_TRUE(StartAsOwner());
    ASSERT_NE(PeerEnters(2), nullptr);
    peer_ = Session().Record(1)->PlayerInfo().hero;
    ASSERT_NE(peer_, nullptr);
    peer_->itemTable = &items_;
    Ready();
  }
  void TearDown() override { EndSession(); }

  void Ready(int32_t semantics = CGameNetPlayer::kRuleConfirmed) {
    Session().GetMyPlayerInfo()->SetSemantics(semantics);
  }
  // The packet as slot `slot` sent it from scene `scene` of this lobby.
  void Feed(int slot, const GamePacketBytes& packet, uint8_t scene = kDoriFieldSceneId) {
    sfPacketProc(slot, hgtools::Stamped(packet, Lobby(), scene).data());
  }
  bool Flag(int n) { return global_->eventFlags->Test(n); }
  CCharDori* Own() { return root_->State().ownHero; }

  CDoriZemra* root_ = nullptr;
  CCharDori* peer_ = nullptr;
};

TEST_F(VersusPacketProcTest, TheDispatcherChecksLobbyAndReadinessThenStoresTheSendersScene) {
  // Another lobby's packet: refused before anything is read.
  sfPacketProc(1, hgtools::Stamped(hgtools::WriteGamePacket(0), Lobby() + 1, 42).data());
  EXPECT_EQ(Logged("(sfPacketProc) packet's LobbyID mismatch"), 1u);
  EXPECT_NE(peer_->sceneId, 42);

  Ready(CGameNetPlayer::kPrepared);
  Feed(1, hgtools::WriteFlagControl(5, 1), 42);
  EXPECT_EQ(Logged("(sfPacketProc) my CGameNetPlayer is not ready"), 1u);
  EXPECT_FALSE(Flag(5));
  EXPECT_NE(peer_->sceneId, 42);

  Ready();
  // Types outside 1-49 only report the sender's scene.
  for (uint8_t type : {uint8_t{0}, uint8_t{50}, uint8_t{0xFF}}) {
    GamePacketBytes packet = hgtools::WriteGamePacket(type);
    packet[10] = 5;
    packet[11] = 1;
    Feed(1, packet, static_cast<uint8_t>(40 + type % 7));
    EXPECT_EQ(peer_->sceneId, 40 + type % 7);
    EXPECT_FALSE(Flag(5));
  }
  // A sender without a slot ends silently; a slot without a hero is named.
  Feed(4, hgtools::WriteFlagControl(5, 1), 33);
  Feed(2, hgtools::WriteFlagControl(5, 1), 33);
  EXPECT_EQ(Logged("(sfPacketProc) CCharDori is missing"), 1u);
  EXPECT_FALSE(Flag(5));
}

TEST_F(VersusPacketProcTest, OwnPacketsAreIgnoredOrActedOnByType) {
  // A flag from this machine is its own already.
  Feed(0, hgtools::WriteFlagControl(5, 1));
  EXPECT_FALSE(Flag(5));
  Feed(1, hgtools::WriteFlagControl(5, 1));
  EXPECT_TRUE(Flag(5));
  Feed(1, hgtools::WriteFlagControl(5, 3));
  EXPECT_TRUE(Flag(5));
  Feed(1, hgtools::WriteFlagControl(5, 2));
  EXPECT_FALSE(Flag(5));

  // Hostility marks the sender's own hero too.
  Own()->inBattle = 1;
  Feed(0, hgtools::WriteGamePacket(17));
  EXPECT_EQ(Own()->hostile, 1);
  EXPECT_EQ(Own()->inBattle, 0);

  // A goddess restore restarts this machine's timer when its own copy comes back.
  root_->goddessPrice = 100;
  root_->QuestTimer().elapsed = 5000.0f;
  root_->QuestTimer().shownRemaining = 123.0f;
  Feed(0, hgtools::WriteTimeBack(1));
  EXPECT_EQ(root_->QuestTimer().elapsed, 0.0f);
  EXPECT_EQ(root_->QuestTimer().previousShownRemaining, 123.0f);
  EXPECT_EQ(root_->QuestTimer().shownRemaining, static_cast<float>(root_->QuestTimer().limit));
}

// A player in another slot than 0 knows its own packets by its slot, not by player 0's.
TEST_F(VersusPacketProcTest, TheLocalPlayersOwnPacketsAreKnownByItsSlot) {
  Session().FreeAUID(0);
  Session().AssignAUID(3, Me());
  ASSERT_EQ(Session().LocalSlot(), 3);
  Own()->playerIndex = 3;
  Ready();
  EXPECT_EQ(GetMyNetDori(), 3);
  Feed(3, hgtools::WriteFlagControl(5, 1));
  EXPECT_FALSE(Flag(5));
  Feed(1, hgtools::WriteFlagControl(6, 1));
  EXPECT_TRUE(Flag(6));
}

TEST_F(VersusPacketProcTest, FlagsAreLimitedAndAWinIsOnlyAnnouncedByItsWinner) {
  struct Case {
    uint8_t flag;
    int slot;
    bool set;
  };
  const Case cases[] = {
      {99, 1, true},    // the versus' end
      {100, 1, false},  // never sent, refused
      {250, 1, false},
      {95, 1, false},  // player 0's win from player 1
      {96, 1, true},   // player 1's own win
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flag);
    Feed(c.slot, hgtools::WriteFlagControl(c.flag, 1));
    EXPECT_EQ(Flag(c.flag), c.set);
  }
  EXPECT_STREQ(CGameNetWork::WinnerGamerTag(), "Peer2");
}

TEST_F(VersusPacketProcTest, TimeSyncComesFromTheOwnerCappedAndItsEndCountsTheWin) {
  Feed(0, hgtools::WriteTimeSync(70000000));
  // An own copy leaves the owner's timer as it is.
  EXPECT_EQ(root_->QuestTimer().total, 0.0f);
  // A guest's time is refused.
  Feed(1, hgtools::WriteTimeSync(1234));
  EXPECT_EQ(root_->QuestTimer().total, 0.0f);
  EXPECT_GE(Logged("only the lobby owner sends"), 1u);

  // The owner's own copy after the versus' end finishes this machine and counts its win.
  global_->eventFlags->Set(kVersusEndedFlag, 1);
  global_->eventFlags->Set(kFirstWinnerFlag + 0, 1);
  Session().GetMyPlayerInfo()->SetSemantics(CGameNetPlayer::kRunning);
  global_->Progress().versusWinCount = 29;
  root_->restartRequest = 1;
  Feed(0, hgtools::WriteTimeSync(10));
  EXPECT_EQ(Session().GetMyPlayerInfo()->Semantics(), CGameNetPlayer::kFinished);
  EXPECT_EQ(global_->Progress().versusWinCount, 30);
  EXPECT_EQ(root_->restartRequest, 0);
  EXPECT_EQ(root_->onlinePauseCloseRequest, 1);
  // Only once: a finished player counts no more.
  Feed(0, hgtools::WriteTimeSync(10));
  EXPECT_EQ(global_->Progress().versusWinCount, 30);
}

TEST_F(VersusPacketProcTest, AGuestReadsTheOwnersTimeCapped) {
  // The peer owns nothing here, so this machine stands in for a guest by the owner's packet to itself.
  const GamePacketBytes sync = hgtools::WriteTimeSync(70000000);
  PakePro_Type02(sync, 0, Own(), root_);
  EXPECT_EQ(root_->QuestTimer().total, 0.0f);  // own
  root_->State().online = false;               // not own any more: the owner's time is read
  PakePro_Type02(sync, 0, Own(), root_);
  EXPECT_EQ(root_->QuestTimer().total, 60000000.0f);
  PakePro_Type02(hgtools::WriteTimeSync(-1), 0, Own(), root_);
  EXPECT_EQ(root_->QuestTimer().total, 60000000.0f);
}

TEST_F(VersusPacketProcTest, FieldPacketsRefuseBadDirectionsStepsAndTiles) {
  struct Case {
    GamePacketBytes packet;
    bool applied;
  };
  const Case cases[] = {
      {hgtools::WriteFieldPlace(0, 1, 3, 4, 0, 9), true},
      {hgtools::WriteFieldPlace(0, 4, 3, 4, 0, 9), false},
      {hgtools::WriteFieldPlace(0, 1, 3, 4, 0, -5), false},
      {hgtools::WriteFieldStep(2, 3, 4, 1, -1, 8, 0, 0, 9), true},
      {hgtools::WriteFieldStep(2, 3, 4, 2, 0, 8, 0, 0, 9), false},
      {hgtools::WriteFieldStep(2, -3, 4, 1, 0, 8, 0, 0, 9), false},
      {hgtools::WriteFieldStep(2, 0, 4, -1, 0, 8, 0, 0, 9), false},
      {hgtools::WriteFieldStep(-1, 3, 4, 1, 0, 8, 0, 0, 9), false},
      {hgtools::WriteFieldStep(2, 3, 4, 1, 0, -8, 0, 0, 9), false},
      {hgtools::WriteFieldInvincible(180), true},
      {hgtools::WriteFieldInvincible(-180), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::vector<int>(c.packet.begin() + 9, c.packet.begin() + 20)));
    peer_->safetyCount = 0;
    Feed(1, c.packet);
    EXPECT_EQ(peer_->safetyCount != 0, c.applied);
  }
  // The placement moved the hero's tile and node; the step outside the field sets the end tile.
  Feed(1, hgtools::WriteFieldPlace(0, 1, 3, 4, 0, 0));
  EXPECT_EQ(peer_->fieldTileX, 3);
  EXPECT_EQ(peer_->fieldTileY, 4);
  ASSERT_NE(peer_->GetNode(), nullptr);
  EXPECT_EQ(peer_->GetNode()->x, 3 * 64.0f);
  scenes::Layers()->Layer(2).currentSceneId = CDoriZemra::kTownSceneId;
  Feed(1, hgtools::WriteFieldStep(2, 3, 4, 1, -1, 8, 0, 0, 0));
  EXPECT_EQ(peer_->fieldTileX, 4);
  EXPECT_EQ(peer_->fieldTileY, 3);
}

TEST_F(VersusPacketProcTest, FightRecordsNameFourPlayersAndTownXIsANumber) {
  Feed(1, hgtools::WriteFightRecord(19, 7, 0, 3, 0x13));
  EXPECT_EQ(peer_->inBattle, 0);
  EXPECT_GE(Logged("a member mask naming no player"), 1u);
  Feed(1, hgtools::WriteFightRecord(19, 7, 0, 3, 0x03));
  EXPECT_EQ(peer_->inBattle, 1);
  EXPECT_EQ(peer_->battle.battleId, 7);
  EXPECT_EQ(peer_->battle.monsterTeam, 3);

  peer_->townArea = 0;
  Feed(1, hgtools::WriteTownWalk(5, 1, std::numeric_limits<float>::quiet_NaN()));
  Feed(1, hgtools::WriteTownWalk(5, 1, std::numeric_limits<float>::infinity()));
  EXPECT_EQ(peer_->townArea, 0);
  Feed(1, hgtools::WriteTownWalk(5, 1, 200.0f));
  EXPECT_EQ(peer_->townArea, 5);
}

TEST_F(VersusPacketProcTest, AJoinerIsTakenIntoTheBattleItAsksFor) {
  scenes::Layers()->Layer(2).currentSceneId = kDoriBattleSceneId;
  Own()->battle.battleId = 5;
  Own()->battle.participants = 0x01;
  // Another battle's joiner is refused; this one's is added.
  Feed(1, hgtools::WriteFightRecord(20, 6, 2, 0, 0x02));
  EXPECT_EQ(Own()->battle.participants, 0x01);
  Feed(1, hgtools::WriteFightRecord(20, 5, 2, 0, 0x02));
  EXPECT_EQ(Own()->battle.participants, 0x03);
  EXPECT_EQ(peer_->battle.battleId, 5);
  // An answer means something in the field only.
  Feed(1, hgtools::WriteFightAnswer(1, 9, 0, 0, 0x02));
  EXPECT_EQ(peer_->battle.battleId, 5);
}

TEST_F(VersusPacketProcTest, ParamSyncEquipmentAndNeverSentTypesAreChecked) {
  Feed(1, hgtools::WriteParamSync(1000, 40, 300, 7));
  EXPECT_EQ(peer_->level, 7);
  EXPECT_EQ(peer_->GetGold(), 300);
  for (uint8_t level : {uint8_t{0}, uint8_t{100}, uint8_t{255}}) {
    Feed(1, hgtools::WriteParamSync(1000, 40, 500, level));
    EXPECT_EQ(peer_->level, 7);
    EXPECT_EQ(peer_->GetGold(), 300);
  }

  const int16_t unknown[6] = {0, 1, -1, -1, -1, 900};
  const int32_t before = peer_->parts[0].item;
  Feed(1, hgtools::WriteEquipment(unknown));
  EXPECT_EQ(peer_->parts[0].item, before);
  EXPECT_GE(Logged("an unknown item"), 1u);
  const int16_t known[6] = {0, 1, -1, -1, -1, -1};
  Feed(1, hgtools::WriteEquipment(known));
  EXPECT_EQ(peer_->parts[0].item, 0);
  EXPECT_EQ(peer_->parts[1].item, 1);

  // A handicap and a suspension are never sent: a received one changes nothing.
  GamePacketBytes handicap = hgtools::WriteGamePacket(7);
  handicap[10] = 1;
  handicap[11] = 200;
  scenes::Layers()->Layer(2).currentSceneId = 42;
  const int32_t gold = Own()->GetGold();
  Feed(1, handicap);
  Feed(1, hgtools::WriteGamePacket(10));
  EXPECT_EQ(Own()->GetGold(), gold);
  EXPECT_NE(scenes::Layers()->Layer(1).requestedSceneId, kDoriRootSceneId);
  EXPECT_EQ(Logged("a type the game never sends"), 2u);

  // Owner-only resets from a guest are refused.
  Feed(1, hgtools::WriteGamePacket(39));
  Feed(1, hgtools::WriteGamePacket(36));
  EXPECT_EQ(Logged("only the lobby owner sends"), 2u);
}

}  // namespace
}  // namespace sessiontest
