// Matchings when Steam refuses their requests at once, a join that never ends, and a query with nobody to go to.
#include <gtest/gtest.h>

#include "net/SteamNetLobby.h"
#include "net/SteamNetMatchingAuto.h"
#include "net/SteamNetMatchingAutoGuest.h"
#include "net/SteamNetMatchingHost.h"
#include "net/SteamNetQuery.h"
#include "tests/net/NetTestKit.h"
#include "tests/support/NetTestBed.h"

namespace {

// Without a hub the stand-in gives no call handle to any lobby request.
class RefusedMatching : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(bed.Net().IsRunning()); }
  // Some tests never join this lobby, so Leave must also be harmless on an unused one.
  void TearDown() override {
    lobby.Leave();
    bed.Pump();
    EXPECT_TRUE(lobby.IsStopped());
  }

  hgtest::NetTestBed bed{nettest::WithoutHub()};
  SteamNetLobby lobby;
};

TEST_F(RefusedMatching, AHostWhoseCreationFailsFailsTheJoinAtOnce) {
  SteamNetMatchingHost host;
  ASSERT_TRUE(lobby.Join(&host));
  bed.Frame();
  EXPECT_TRUE(host.IsFailed());
  // A host does not try again, unlike the two matchings in the next test.
  EXPECT_EQ(host.RetryCount(), 0);
  EXPECT_EQ(lobby.Phase(), ruk::kPhaseRecovering);
  EXPECT_EQ(bed.Log().Count("ISteamMatchmaking::CreateLobby() failed"), 1u);
}

TEST_F(RefusedMatching, RefusalsAreTakenOnePerPollAndRetriesAreCapped) {
  SteamNetMatchingAutoGuest guest;
  SteamNetMatchingAuto automatic;
  // The casts give both pointers one type, which the braced list needs.
  for (SteamNetMatching* matching : {static_cast<SteamNetMatching*>(&guest), static_cast<SteamNetMatching*>(&automatic)}) {
    SCOPED_TRACE(matching->Name());
    SteamNetLobby joining;
    ASSERT_TRUE(joining.Join(matching));
    bed.Frame();
    // The first refusal was taken in the poll that made the request; its
    // retry was refused too and waits for the next poll.
    EXPECT_EQ(matching->RetryCount(), 1);
    EXPECT_TRUE(matching->HasDeferredRefusal());
    EXPECT_FALSE(matching->IsFailed());
    // A poll takes one refusal and so adds one retry; 20 retries fit well within 40 frames, and
    // the bound ends the loop if the matching never fails.
    for (int i = 0; i < 2 * SteamNetMatching::kMaxRetries && !matching->IsFailed(); ++i) bed.Frame();
    EXPECT_TRUE(matching->IsFailed());
    EXPECT_EQ(matching->RetryCount(), SteamNetMatching::kMaxRetries);
    EXPECT_EQ(bed.Log().Count("gave up after 20 retries"), 1u);
    EXPECT_EQ(joining.Phase(), ruk::kPhaseRecovering);
    joining.Leave();
    bed.Pump();
    EXPECT_TRUE(joining.IsStopped());
    // Each round expects a single line about giving up, so the first round's line must not remain.
    bed.Log().Clear();
  }
}

TEST_F(RefusedMatching, LeavingAMatchingThatNeverEnteredDoesNothing) {
  SteamNetMatchingAuto matching;
  // Removes the lines from starting the net, so what follows shows the effect of Leave alone.
  bed.Log().Clear();
  matching.Leave();
  EXPECT_TRUE(bed.Log().Lines().empty());
  EXPECT_FALSE(matching.IsEntered());
  EXPECT_FALSE(matching.IsFailed());
}

TEST_F(RefusedMatching, AGuestsMatchingNeitherDisablesJoiningNorWritesLobbyData) {
  nettest::SilentMatching matching;
  ASSERT_TRUE(lobby.Join(&matching));
  bed.Frame();
  // Entered without a known owner, so the local user does not count as the owner.
  nettest::EnterByHand(matching);
  bed.Log().Clear();
  // Ignored without a log line, while SetMeta below does report its refusal.
  matching.DisableJoin();
  EXPECT_TRUE(matching.IsJoinEnabled());
  EXPECT_TRUE(bed.Log().Lines().empty());
  lobby.SetMeta("2");
  EXPECT_EQ(bed.Log().Count("SetMeta() owner only"), 1u);
}

TEST_F(RefusedMatching, AJoinThatEntersNoLobbyTimesOutAfterMoreThanTwentySeconds) {
  nettest::SilentMatching matching;
  ASSERT_TRUE(lobby.Join(&matching));
  bed.Frame();
  // Exactly 20000 ms is still in time; the timeout needs one millisecond more.
  bed.Clock().Advance(20000);
  bed.Frame();
  EXPECT_EQ(lobby.Phase(), ruk::kPhaseInitializing);
  EXPECT_EQ(bed.Log().Count("Join timeout"), 0u);
  bed.Clock().Advance(1);
  bed.Frame();
  EXPECT_EQ(bed.Log().Count("Join timeout"), 1u);
  EXPECT_EQ(lobby.Phase(), ruk::kPhaseRecovering);
  EXPECT_EQ(bed.Net().FindLobby(CSteamID()), nullptr);  // no ID yet, so no packet finds it
  // The lobby is still registered and can be reached by index, though not by id.
  EXPECT_EQ(bed.Net().LobbyAt(0), &lobby);
}

TEST_F(RefusedMatching, JoinOnAJoinedLobbyIsRefused) {
  nettest::SilentMatching matching, second;
  ASSERT_TRUE(lobby.Join(&matching));
  EXPECT_FALSE(lobby.Join(&second));
  // The refused call must not replace the first matching or register the lobby twice.
  EXPECT_EQ(lobby.Matching(), &matching);
  EXPECT_EQ(bed.Net().LobbyCount(), 1);
}

TEST_F(RefusedMatching, AQueryToAnOwnerNotYetKnownFailsAtItsFirstPoll) {
  nettest::SilentMatching matching;
  ASSERT_TRUE(lobby.Join(&matching));
  bed.Frame();
  nettest::EnterByHand(matching);
  // The unset owner id is the point of this test: the query is addressed to the owner and has no
  // one to send to.
  ASSERT_EQ(lobby.GetOwnerID(), CSteamID());
  SteamNetQuery query(nettest::kLobbyId);
  query.SetToOwner(true);
  query.SetProtocol(3);
  // The request is accepted with a nonzero id; the failure shows at the first poll, not here.
  ASSERT_NE(bed.Net().Queries().Request(&query), 0u);
  bed.Frame();
  EXPECT_EQ(bed.Log().Count("query failed"), 1u);
  EXPECT_EQ(query.Phase(), ruk::kPhaseRecovering);
  bed.Pump();
  // After recovering, the query returns to idle, and having no reply is what tells it from a
  // successful one.
  EXPECT_EQ(query.Phase(), ruk::kPhaseIdle);
  EXPECT_FALSE(query.Replied());
}

}  // namespace
