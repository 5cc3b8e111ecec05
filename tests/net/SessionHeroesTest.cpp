// A session while the hero mode's root runs: members who get a slot get a hero, and lose it when they go.
#include <gtest/gtest.h>

#include "modes/dori/root/CDoriZemra.h"
#include "net/SteamNetPlayer.h"
#include "runtime/services/VersusSessionEnd.h"
#include "tests/modes/dori/root/RootFixture.h"
#include "tests/net/SessionKit.h"

namespace sessiontest {
namespace {

class SessionHeroesTest : public roottest::RootFixture, public SessionKit {
 protected:
  void SetUp() override { BeginSession(); }
  void TearDown() override { EndSession(); }
};

TEST_F(SessionHeroesTest, AMemberWithASlotGetsAHeroUntilItLeaves) {
  LoadItems({doritest::Item(0, 1, 0)});
  CDoriZemra* root = SeatRoot(0);
  ASSERT_TRUE(StartAsOwner());
  compat::steam::HubClient* peer = PeerEnters(2);
  ASSERT_NE(peer, nullptr);
  CGameNetPlayer* record = Session().Record(1);
  CCharDori* hero = record->PlayerInfo().hero;
  ASSERT_NE(hero, nullptr);
  EXPECT_EQ(hero->playerIndex, 1);
  EXPECT_STREQ(record->PlayerInfo().name, "Peer2");
  // This machine's own record gets no member hero.
  EXPECT_EQ(Session().GetMyPlayerInfo()->PlayerInfo().hero, nullptr);
  int held = 0;
  for (CCharDori* each : root->playerHeroes) held += each == hero ? 1 : 0;
  EXPECT_EQ(held, 1);

  ASSERT_TRUE(peer->LeaveLobby(Session().CurrentLobbyID().GetAccountID()));
  bed_.Pump(8);
  EXPECT_EQ(record->PlayerInfo().hero, nullptr);
  EXPECT_FALSE(Session().IsSlotAssigned(1));
  for (CCharDori* each : root->playerHeroes) EXPECT_NE(each, hero);
}


// The root ends the session as it goes, while the members' heroes still stand:
// no slot record is left pointing at a hero the root deleted.
TEST_F(SessionHeroesTest, TheRootsEndEndsTheSessionBeforeItsHeroesGo) {
  LoadItems({doritest::Item(0, 1, 0)});
  SetVersusSessionEndHook(&CGameNetWork::Finalize);
  global_->netPlay = 1;
  CDoriZemra* root = SeatRoot(0);
  ASSERT_TRUE(StartAsOwner());
  ASSERT_NE(PeerEnters(2), nullptr);
  ASSERT_NE(Session().Record(1)->PlayerInfo().hero, nullptr);

  CSeqManager& layer = global_->seqManager->Layer(1);
  delete root;
  layer.scene = nullptr;
  EXPECT_EQ(CGameNetWork::Instance(), nullptr);
  SetVersusSessionEndHook(nullptr);
  global_->netPlay = 0;
}

}  // namespace
}  // namespace sessiontest
