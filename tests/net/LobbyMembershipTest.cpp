// A guest's lobby fed channel-0 packets by hand: the size and id checks, the round-trip smoothing that starts its clock, answers and silence.
#include <gtest/gtest.h>

#include <vector>

#include "net/SteamNetLobby.h"
#include "tests/net/NetTestKit.h"
#include "tests/support/NetTestBed.h"

namespace {

using nettest::Deliver;
using nettest::HeartBeat;
using nettest::kLobbyId;
using nettest::kOtherPeer;
using nettest::kPeer;

// A lobby entered as a guest (the owner is not known to it), waiting for its
// clock, with one other member whose heartbeats are recorded.
class GuestLobby : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(bed.Net().IsRunning());
    ASSERT_TRUE(lobby.Join(&matching));
    bed.Frame();
    nettest::EnterByHand(matching);
    bed.Frame();
    member = lobby.AddMember(kPeer);
    ASSERT_NE(member, nullptr);
    member->SetExtra(&extra);
    bed.Frame();
    ASSERT_EQ(member->Phase(), ruk::kPhaseRunning);
    ASSERT_EQ(lobby.Phase(), ruk::kPhaseInitializing);
  }
  void TearDown() override {
    lobby.Leave();
    bed.Pump();
    EXPECT_TRUE(lobby.IsStopped());
    EXPECT_EQ(bed.Net().LobbyCount(), 0);
  }

  // Two stable samples from the member start the guest's clock at the member's time plus half the round trip.
  void StartClock() {
    Deliver(kPeer, HeartBeat(5000, 0, 100));
    Deliver(kPeer, HeartBeat(5000, 0, 100));
    bed.Frame();
    ASSERT_TRUE(lobby.IsRunning());
  }

  hgtest::NetTestBed bed{nettest::WithoutHub()};
  nettest::SilentMatching matching;
  SteamNetLobby lobby;
  nettest::RecordingPlayerExtra extra;
  SteamNetPlayer* member = nullptr;
};

TEST_F(GuestLobby, ChannelZeroTakesPacketsByIdAndSize) {
  const std::vector<uint8_t> userData{9, 8};
  std::vector<uint8_t> cut = HeartBeat(700, 0, 0);
  cut.pop_back();
  std::vector<uint8_t> negativeId = HeartBeat(700, 0, 0);
  negativeId[0] = 0x85;
  std::vector<uint8_t> unknownId = HeartBeat(700, 0, 0);
  unknownId[0] = 6;
  struct Case {
    const char* name;
    std::vector<uint8_t> packet;
    bool reaches;
    size_t userBytes;
  };
  const Case cases[] = {
      {"28 bytes", cut, false, 0},
      {"29 bytes", HeartBeat(700, 0, 0), true, 0},
      {"31 bytes", HeartBeat(700, 0, 0, userData), true, 2},
      {"id 0x85", negativeId, false, 0},
      {"id 6", unknownId, false, 0},
      {"empty", {}, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    extra.received.clear();
    Deliver(kPeer, c.packet);
    ASSERT_EQ(extra.received.size(), c.reaches ? 1u : 0u);
    if (c.reaches) {
      EXPECT_EQ(extra.received[0].size(), c.userBytes);
    }
  }
  EXPECT_EQ(extra.received.size(), 0u);
  EXPECT_EQ(bed.Log().Count("size mismatch on sncp_recv_heartbeat() from 01100001-00000002"), 1u);
}

TEST_F(GuestLobby, HeartbeatsOfStrangersAndOtherLobbiesAreDropped) {
  Deliver(kOtherPeer, HeartBeat(700, 0, 100));
  Deliver(kPeer, hgtools::WriteHeartBeatPacket(compat::steam::LobbySteamID(8).ConvertToUint64(), 700, 0, 100));
  EXPECT_TRUE(extra.received.empty());
  EXPECT_EQ(member->RoundTrip(), 0u);
  EXPECT_EQ(bed.Log().Count("member 01100001-00000003 not found on sncp_recv_heartbeat()"), 1u);
  EXPECT_EQ(bed.Log().Count("lobby 01840000-00000008 not found on sncp_recv_heartbeat() from 01100001-00000002"), 1u);
}

TEST_F(GuestLobby, StableSamplesStartTheClockAtTheSendersTimePlusHalfTheRoundTrip) {
  const int sent = extra.sends;
  Deliver(kPeer, HeartBeat(5000, 0, 100));
  EXPECT_EQ(member->RoundTrip(), 100u);
  EXPECT_FALSE(lobby.SessionTimer().IsRunning());
  EXPECT_EQ(extra.sends, sent + 1);  // the first sample is answered
  Deliver(kPeer, HeartBeat(5000, 0, 100));
  EXPECT_TRUE(lobby.SessionTimer().IsRunning());
  EXPECT_EQ(lobby.GetSessionTime(), 5050);
  EXPECT_EQ(extra.sends, sent + 1);  // a passed-on sample is not answered
  bed.Frame();
  EXPECT_TRUE(lobby.IsRunning());
}

TEST_F(GuestLobby, AJumpOfTheEstimateNeitherStartsTheClockNorAnswers) {
  const int sent = extra.sends;
  Deliver(kPeer, HeartBeat(5000, 0, 100));
  Deliver(kPeer, HeartBeat(5000, 0, 200));
  EXPECT_EQ(member->RoundTrip(), 166u);
  EXPECT_FALSE(lobby.SessionTimer().IsRunning());
  EXPECT_EQ(extra.sends, sent + 1);
}

TEST_F(GuestLobby, MeasurementsOutsideTheRoundTripBoundsAreDropped) {
  struct Case {
    const char* name;
    uint64_t echo;
    int32_t sample;
    const char* line;
  };
  const Case cases[] = {
      {"sample over 5,000 ms", 0, 5001, "xfer time too long"},
      // The guest's clock stands at 0, so an echo of any later time would make the round trip negative.
      {"echo after now", 100, 0, "xfer time negative"},
      // A short measured trip (the echo wraps round to 100 ms before now) does
      // not vouch for a passed-on sample.
      {"echo with a huge sample", ~uint64_t{0} - 99, 1526726655, "xfer time too long"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    bed.Log().Clear();
    const int sent = extra.sends;
    Deliver(kPeer, HeartBeat(5000, c.echo, c.sample));
    EXPECT_EQ(member->RoundTrip(), 0u);
    EXPECT_EQ(extra.sends, sent);
    EXPECT_EQ(bed.Log().Count(c.line), 1u);
  }
  Deliver(kPeer, HeartBeat(5000, 0, 5000));
  EXPECT_EQ(member->RoundTrip(), 5000u);
}

TEST_F(GuestLobby, AGuestWithoutClockLeavesAnotherUnsynchronisedMemberUnanswered) {
  const int sent = extra.sends;
  Deliver(kPeer, HeartBeat(0, 0, 0));
  EXPECT_EQ(extra.sends, sent);
  // A member whose clock runs is answered, so that it can measure.
  Deliver(kPeer, HeartBeat(700, 0, 0));
  EXPECT_EQ(extra.sends, sent + 1);
  EXPECT_EQ(member->RoundTrip(), 0u);
}

TEST_F(GuestLobby, PeriodicHeartbeatsAreAtLeast300MsApart) {
  const int sent = extra.sends;
  bed.Advance(299);
  EXPECT_EQ(extra.sends, sent);
  bed.Advance(1);
  EXPECT_EQ(extra.sends, sent + 1);
  // An answer restarts the period.
  bed.Clock().Advance(200);
  Deliver(kPeer, HeartBeat(700, 0, 0));
  bed.Advance(299);
  EXPECT_EQ(extra.sends, sent + 2);
  bed.Advance(1);
  EXPECT_EQ(extra.sends, sent + 3);
}

TEST_F(GuestLobby, AMemberSilentForMoreThanTenSecondsIsReportedAndDropped) {
  StartClock();
  bed.Advance(10000);
  EXPECT_EQ(member->Phase(), ruk::kPhaseRunning);
  EXPECT_EQ(bed.Log().Count("may not be alive"), 0u);
  bed.Clock().Advance(1);
  bed.Frame();
  EXPECT_EQ(bed.Log().Count("SteamNetSendExpel(00000000-00000000,01840000-00000007,01100001-00000002)"), 1u);
  EXPECT_EQ(bed.Log().Count("01100001-00000002 may not be alive"), 1u);
  EXPECT_EQ(extra.lost, 1);
  bed.Pump();
  EXPECT_FALSE(lobby.IsMember(kPeer));
  EXPECT_TRUE(lobby.IsRunning());  // a guest goes on without the member
}

TEST_F(GuestLobby, AGuestTakesAnExpelOnlyFromTheOwner) {
  lobby.AddMember(kOtherPeer);
  Deliver(kPeer, hgtools::WriteExpelPacket(kLobbyId.ConvertToUint64(), kOtherPeer.ConvertToUint64()));
  EXPECT_FALSE(lobby.FindMember(kOtherPeer)->IsExpelled());
  EXPECT_EQ(bed.Log().Count("reporter 01100001-00000002 is not the owner on sncp_recv_expel()"), 1u);
}

TEST_F(GuestLobby, ALeaveRemovesItsSender) {
  Deliver(kPeer, hgtools::WriteLeavePacket(kLobbyId.ConvertToUint64()));
  EXPECT_EQ(bed.Log().Count("STEAMNET_COMMON_LEAVE recv: lid=01840000-00000007 mid=01100001-00000002"), 1u);
  bed.Frame();
  EXPECT_FALSE(lobby.IsMember(kPeer));
}

TEST_F(GuestLobby, AGuestGivesUpWhenItsClockDoesNotStartWithinTenSeconds) {
  bed.Clock().Advance(10000);
  bed.Frame();
  EXPECT_EQ(lobby.Phase(), ruk::kPhaseInitializing);
  bed.Clock().Advance(1);
  bed.Frame();
  EXPECT_EQ(bed.Log().Count("SessionTimer initialize timeout"), 1u);
  EXPECT_EQ(lobby.Phase(), ruk::kPhaseRecovering);
}

}  // namespace
