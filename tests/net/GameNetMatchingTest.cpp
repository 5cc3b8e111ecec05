// The versus matching over the hub: searches before creating a lobby of its own, and the random pick among found lobbies.
#include <gtest/gtest.h>

#include "compat/win32/Random.h"
#include "tests/net/SessionKit.h"

namespace sessiontest {
namespace {

TEST_F(SessionTest, FiveEmptySearchesThenALobbyOfItsOwn) {
  ASSERT_TRUE(StartAsOwner());
  EXPECT_EQ(Logged("Search()"), 5u);
  EXPECT_EQ(Logged("Create()"), 1u);
  EXPECT_EQ(Session().Matching().SearchCount(), 5);
  compat::steam::ISteamMatchmaking* matchmaking = compat::steam::SteamMatchmaking();
  const CSteamID lobby = Session().CurrentLobbyID();
  EXPECT_STREQ(matchmaking->GetLobbyData(lobby, "SteamNetMatchingRevision"), "0.71");
  EXPECT_STREQ(matchmaking->GetLobbyData(lobby, "SteamNetMatching"), "Default");
  EXPECT_STREQ(matchmaking->GetLobbyData(lobby, "SteamNetJoinEnable"), "1");
  EXPECT_EQ(Players(), "1");
}

TEST_F(SessionTest, OneOfTheFoundLobbiesIsPickedAtRandom) {
  CSteamID lobbies[3];
  for (uint32_t i = 0; i < 3; ++i) {
    compat::steam::HubClient* owner = bed_.AddPeer(2 + i);
    ASSERT_NE(owner, nullptr);
    lobbies[i] = PeerOwnsGameLobby(*owner);
  }
  // A full lobby is not searched for.
  compat::steam::HubClient* full = bed_.AddPeer(9);
  PeerOwnsGameLobby(*full, "4");
  // A seed whose pick is not the first lobby, so a pick that ignores the numbers shows.
  uint32_t seed = 1;
  int pick = 0;
  for (; pick == 0; ++seed) {
    compat::srand(seed);
    pick = compat::rand() % 3;
  }
  compat::srand(seed - 1);
  CGameNetWork::Initialize();
  ASSERT_TRUE(Session().Lobby().Join(&Session().Matching()));
  for (int i = 0; i < 32 && !Session().Matching().IsEntered(); ++i) bed_.Frame();
  EXPECT_EQ(Logged("Search()"), 1u);
  EXPECT_EQ(Logged("OnLobbyFound(OK) 3 Lobbies found"), 1u);
  ASSERT_TRUE(Session().Matching().IsEntered());
  EXPECT_EQ(Session().CurrentLobbyID(), compat::steam::SteamMatchmaking()->GetLobbyByIndex(pick));
  EXPECT_FALSE(Session().IsHost());
}

}  // namespace
}  // namespace sessiontest
