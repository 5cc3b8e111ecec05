// The battle packet handlers in a session: the killer's count of a defeat on every machine, the own-packet rule and the checks before anything is queued.
#include <gtest/gtest.h>

#include "modes/dori/battle/CDoriBattle.h"
#include "modes/dori/battle/DoriOnlineBattle.h"
#include "modes/dori/root/CDoriZemra.h"
#include "net/versus/VersusBattlePackets.h"
#include "runtime/scene/CSeqManagerMeta.h"
#include "runtime/scene/SceneRequests.h"
#include "tests/modes/dori/root/RootFixture.h"
#include "tests/net/SessionKit.h"
#include "tools/writers/GamePacketWriter.h"

namespace sessiontest {
namespace {

class VersusBattlePacketsTest : public roottest::RootFixture, public SessionKit {
 protected:
  void SetUp() override { BeginSession(); }
  void TearDown() override { EndSession(); }
};

TEST_F(VersusBattlePacketsTest, ADefeatRaisesTheKillersCountInAnySceneAndAnOwnOneIsNotQueued) {
  CDoriZemra* root = SeatRoot(kDoriFieldSceneId);
  root->State().online = true;
  ASSERT_TRUE(StartAsOwner());
  ASSERT_NE(PeerEnters(2), nullptr);
  ASSERT_NE(PeerEnters(3), nullptr);
  CGameNetPlayer::Info& one = Session().Record(1)->PlayerInfo();
  ASSERT_NE(one.hero, nullptr);
  const int killer = one.hero->playerIndex;
  const auto lose = hgtools::WriteLose(static_cast<uint8_t>(killer));
  // In the field: counted, nothing to queue to.
  PakePro_BattleLose(lose, 2, nullptr, root);
  EXPECT_EQ(one.killCount, 1);

  auto* battle = new CDoriBattle();
  ASSERT_NE(battle->Online(), nullptr);
  scenes::Layers()->Layer(2).scene = battle;
  scenes::Layers()->Layer(2).currentSceneId = kDoriBattleSceneId;
  PakePro_BattleLose(lose, 2, nullptr, root);
  EXPECT_EQ(one.killCount, 2);
  EXPECT_EQ(battle->Online()->QueuedEvents(), 1u);
  // This machine's own defeat (player 0 here) counts but is not queued.
  PakePro_BattleLose(lose, 0, nullptr, root);
  EXPECT_EQ(one.killCount, 3);
  EXPECT_EQ(battle->Online()->QueuedEvents(), 1u);
  // A killer neither a player nor nobody counts for no record.
  PakePro_BattleLose(hgtools::WriteLose(7), 2, nullptr, root);
  PakePro_BattleLose(hgtools::WriteLose(100), 2, nullptr, root);
  EXPECT_EQ(one.killCount, 3);
  EXPECT_EQ(battle->Online()->QueuedEvents(), 2u);
}

TEST_F(VersusBattlePacketsTest, EveryHandlerChecksSizeTypeAndSenderAndHonoursTheOwnRule) {
  CDoriZemra* root = SeatRoot(kDoriBattleSceneId);
  root->State().online = true;
  ASSERT_TRUE(StartAsOwner());
  auto* battle = new CDoriBattle();
  scenes::Layers()->Layer(2).scene = battle;
  DoriOnlineBattle& online = *battle->Online();
  struct Case {
    hgtools::GamePacketBytes packet;
    int sender;
    bool queued;
  };
  const Case cases[] = {
      {hgtools::WriteHeartbeat(1, 5, 6), 1, true},
      {hgtools::WriteHeartbeat(1, 5, 6), 0, false},  // own
      {hgtools::WriteHeartbeat(1, 5, 6), 4, false},  // no player
      {hgtools::WritePreResult(1, 5, 0), 0, true},   // own, acted on
      {hgtools::WriteTimeOut(), 0, true},
      {hgtools::WriteTimeOut(), 2, false},  // only this machine times itself out
      {hgtools::WriteTreasure(0, 1), 3, true},
  };
  size_t expected = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.packet[9]) * 10 + c.sender);
    VersusBattleHandler handler = VersusBattleHandlerOf(c.packet[9]);
    ASSERT_NE(handler, nullptr);
    handler(c.packet, c.sender, nullptr, root);
    expected += c.queued ? 1 : 0;
    EXPECT_EQ(online.QueuedEvents(), expected);
  }
  // A short packet and one of another type are dropped by every handler.
  const auto beat = hgtools::WriteHeartbeat(1, 5, 6);
  PakePro_PermissionFight_Y24(std::span<const uint8_t>(beat.data(), 23), 1, nullptr, root);
  PakePro_BattleAction(beat, 1, nullptr, root);
  PakePro_BattleAction(beat, 1, nullptr, nullptr);
  EXPECT_EQ(online.QueuedEvents(), expected);
  EXPECT_EQ(VersusBattleHandlerOf(36), nullptr);
}

TEST_F(VersusBattlePacketsTest, HeroInformationInTheFieldGoesToTheHerosCommands) {
  CDoriZemra* root = SeatRoot(kDoriFieldSceneId);
  root->State().online = true;
  ASSERT_TRUE(StartAsOwner());
  PakePro_BattleDoriInfo(hgtools::WriteHeroInfo(0, 1, 2, 3), 1, nullptr, root);
  EXPECT_EQ(root->State().ownHero->NetCommandCount(), 1);
  DoriNetCommand command;
  ASSERT_TRUE(root->State().ownHero->PopNetCommand(&command));
  const NetEventEntry event = EventOf(command);
  EXPECT_EQ(event.sender, 1);
  EXPECT_EQ(event.packet[9], ADHOC_DORI_BATTLE_HEROINFO);
  EXPECT_EQ(event.packet[13], 3);
}

}  // namespace
}  // namespace sessiontest
