// The slot table of a session: assigning, freeing and handing out AUIDs, the owner's "Players" and the answers to slot requests.
#include <gtest/gtest.h>

#include "net/SteamNetPlayer.h"
#include "tests/net/SessionKit.h"

namespace sessiontest {
namespace {

using hgtools::PacketBytes;

// The numbers are user accounts, not slots: the owner holds slot 0, so user 2 entering first lands
// in slot 1.
const CSteamID kTwo = CSteamID::ForUser(2);
const CSteamID kThree = CSteamID::ForUser(3);
const CSteamID kFour = CSteamID::ForUser(4);

TEST_F(SessionTest, TheOwnerTakesSlotZeroAndAnEnteringMemberTheNext) {
  ASSERT_TRUE(StartAsOwner());
  EXPECT_EQ(Session().SlotOf(Me()), 0);
  EXPECT_EQ(Session().LocalSlot(), 0);
  EXPECT_EQ(Players(), "1");
  ASSERT_NE(PeerEnters(2), nullptr);
  EXPECT_EQ(Session().SlotOf(kTwo), 1);
  EXPECT_EQ(Players(), "2");
  // Entering fills the slot's record as well as the slot table: it gets its owner, the started
  // state and the member's name.
  CGameNetPlayer* record = Session().Record(1);
  ASSERT_NE(record->Owner(), nullptr);
  EXPECT_EQ(record->Owner()->MemberID(), kTwo);
  EXPECT_EQ(record->Semantics(), CGameNetPlayer::kStarted);
  EXPECT_STREQ(record->PlayerInfo().name, "Peer2");
}

TEST_F(SessionTest, AssigningLogsEachChangeAndPlayersFollows) {
  ASSERT_TRUE(StartAsOwner());
  bed_.Log().Clear();
  // The slot is chosen by hand and leaves slot 1 empty. "Players" counts held slots rather than
  // the highest one, so slots 0 and 2 give "2".
  Session().AssignAUID(2, kThree);
  bed_.Pump(2);
  EXPECT_EQ(Logged("* AUID 2 assigned to 01100001-00000003"), 1u);
  EXPECT_EQ(Players(), "2");

  // The holder again: nothing to log, nothing to write.
  bed_.Log().Clear();
  Session().AssignAUID(2, kThree);
  EXPECT_EQ(Logged("* AUID"), 0u);

  // A held slot is freed before it goes to someone else, so user 3 loses it and "is free" is
  // logged once here. The log is not cleared afterwards, which is why the later count of that line
  // reaches 2.
  Session().AssignAUID(2, kFour);
  EXPECT_EQ(Logged("* AUID 2 by 01100001-00000003 become invalid"), 1u);
  EXPECT_EQ(Session().SlotHolder(2), kFour);
  EXPECT_EQ(Session().SlotOf(kThree), kNoSlot);

  // An empty ID means freeing the slot. Slot 3 has no holder, so there is no change and no line.
  Session().AssignAUID(3, CSteamID());
  EXPECT_EQ(Logged("* AUID 3 is free"), 0u);
  Session().AssignAUID(2, CSteamID());
  bed_.Pump(2);
  EXPECT_EQ(Logged("* AUID 2 is free"), 2u);  // once inside the replacement, once now
  EXPECT_FALSE(Session().IsSlotAssigned(2));
  EXPECT_EQ(Players(), "1");

  // Freeing a slot directly lowers "Players" too.
  Session().AssignAUID(1, kTwo);
  bed_.Pump(2);
  EXPECT_EQ(Players(), "2");
  Session().FreeAUID(1);
  bed_.Pump(2);
  EXPECT_EQ(Players(), "1");
}

TEST_F(SessionTest, HandOutGivesTheLowestFreeSlotWhileJoiningIsOn) {
  ASSERT_TRUE(StartAsOwner());
  // Slot 2 is taken first so that the free slots have a gap: user 2 gets 1, user 4 must skip to 3,
  // and with all four held user 5 gets kNoSlot.
  Session().AssignAUID(2, kThree);
  EXPECT_EQ(Session().AllocateAUID(kTwo), 1);
  EXPECT_EQ(Session().AllocateAUID(kTwo), 1);  // already held
  EXPECT_EQ(Session().AllocateAUID(kFour), 3);
  EXPECT_EQ(Session().AllocateAUID(CSteamID::ForUser(5)), kNoSlot);
  // With slot 3 free again, the next refusal can only come from joining being off. A holder still
  // gets its own slot back, since nothing new is handed out.
  Session().FreeAUID(3);
  Session().Matching().DisableJoin();
  EXPECT_EQ(Session().AllocateAUID(CSteamID::ForUser(5)), kNoSlot);
  EXPECT_EQ(Session().AllocateAUID(kTwo), 1);
}

TEST_F(SessionTest, ASlotRequestIsAnsweredOnlyByTheOwnerAndOnlyForMembers) {
  ASSERT_TRUE(StartAsOwner());
  compat::steam::HubClient* peer = PeerEnters(2);
  ASSERT_NE(peer, nullptr);
  // Takes out what the peer received while entering, so that the later read holds only the answers
  // to the request.
  bed_.PeerPackets(*peer, 3);
  ToSysChannel(kTwo, hgtools::WriteInitDataPacket(Lobby(), 77));
  bed_.Pump(4);
  const auto answers = bed_.PeerPackets(*peer, 3);
  // The order counts: first the reply, which repeats the request's 77 and names slot 1, then the
  // whole table with an ID per slot and 0 for a free one.
  ASSERT_EQ(answers.size(), 2u);
  EXPECT_EQ(answers[0].bytes, hgtools::WriteInitDataReplyPacket(Lobby(), 77, 1));
  EXPECT_EQ(answers[1].bytes,
            hgtools::WriteAuidPacket(Lobby(), {Me().ConvertToUint64(), kTwo.ConvertToUint64(), 0, 0}));

  // A user outside the lobby gets nothing and no slot.
  bed_.Log().Clear();
  ToSysChannel(kThree, hgtools::WriteInitDataPacket(Lobby(), 78));
  EXPECT_EQ(Logged("OnDecode() sender is not a lobby member"), 1u);
  EXPECT_EQ(Session().SlotOf(kThree), kNoSlot);
}

TEST_F(SessionTest, AGuestDoesNotAnswerSlotRequests) {
  compat::steam::HubClient* owner = bed_.AddPeer(2);
  ASSERT_NE(owner, nullptr);
  const CSteamID lobby = PeerOwnsGameLobby(*owner);
  CGameNetWork::Initialize();
  ASSERT_TRUE(Session().Lobby().Join(&Session().Matching()));
  // Entering takes several frames. The limit of 32 ends the loop if it never succeeds, and the
  // next assertion then reports it.
  for (int i = 0; i < 32 && !Session().Matching().IsEntered(); ++i) bed_.Frame();
  ASSERT_EQ(Session().CurrentLobbyID(), lobby);
  compat::steam::HubClient* other = bed_.AddPeer(3);
  // User 3 really joins the lobby, so the request is refused because this machine is a guest and
  // not because the sender is a stranger.
  ASSERT_TRUE(bed_.PeerJoins(*other, lobby));
  bed_.Pump(4);
  bed_.Log().Clear();
  ToSysChannel(kThree, hgtools::WriteInitDataPacket(lobby.ConvertToUint64(), 5));
  EXPECT_EQ(Logged("OnDecode() not the lobby owner"), 1u);
  EXPECT_EQ(Session().SlotOf(kThree), kNoSlot);
}

TEST_F(SessionTest, AnotherMembersTableClaimsOneFreeSlotForItselfOnly) {
  ASSERT_TRUE(StartAsOwner());
  ASSERT_NE(PeerEnters(2), nullptr);
  ASSERT_NE(PeerEnters(3), nullptr);
  ASSERT_EQ(Session().SlotOf(kThree), 2);
  const uint64_t two = kTwo.ConvertToUint64();
  const uint64_t three = kThree.ConvertToUint64();
  // Member 3 names itself in every slot and member 2 in another: only its own slot stands.
  ToSysChannel(kThree, hgtools::WriteAuidPacket(Lobby(), {three, three, three, three}));
  EXPECT_EQ(Session().SlotHolder(0), Me());
  EXPECT_EQ(Session().SlotHolder(1), kTwo);
  EXPECT_EQ(Session().SlotHolder(2), kThree);
  EXPECT_FALSE(Session().IsSlotAssigned(3));
  // Here the sender names somebody else, user 2, in a slot that is already held. Neither is
  // accepted, so slot 0 stays with the owner.
  ToSysChannel(kThree, hgtools::WriteAuidPacket(Lobby(), {two, 0, 0, 0}));
  EXPECT_EQ(Session().SlotHolder(0), Me());

  // Without a slot here, it gets the first free slot it names, and only one.
  Session().FreeAUID(2);
  ToSysChannel(kThree, hgtools::WriteAuidPacket(Lobby(), {three, three, three, three}));
  // Slots 0 and 1 are held, so 2 is the first free slot that the table names. Slot 3 is free and
  // named too, but stays empty because the sender now has a slot.
  EXPECT_EQ(Session().SlotOf(kThree), 2);
  EXPECT_FALSE(Session().IsSlotAssigned(3));
}

TEST_F(SessionTest, HeartBeatDataCarriesTheLocalStateOnceASlotIsHeld) {
  CGameNetWork::Initialize();
  CGameNetPlayer record;
  ruk::BytesWriter data;
  // The session exists but this machine holds no slot yet, so nothing is written and the writer
  // can be used again below.
  record.OnSendHeartBeat(&data);
  EXPECT_EQ(data.Count(), 0);
  EXPECT_EQ(Logged("my AUID is not assigned on OnSendHeartBeat()"), 1u);
  CGameNetWork::Finalize();

  ASSERT_TRUE(StartAsOwner());
  CGameNetPlayer* mine = Session().GetMyPlayerInfo();
  ASSERT_NE(mine, nullptr);
  mine->SetSemantics(CGameNetPlayer::kInField);
  mine->SetHandicap(7);
  // The call goes through a loose record whose own values were never set. The bytes 5 and 7 are
  // the state and the handicap just given to the local player's record, in that order.
  record.OnSendHeartBeat(&data);
  ASSERT_EQ(data.Count(), 2);
  EXPECT_EQ(data[0], 5);
  EXPECT_EQ(data[1], 7);
}

}  // namespace
}  // namespace sessiontest
