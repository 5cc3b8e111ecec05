// The root's versus packets: each payload as the other players read it, who gets it, how reliably, and when nothing goes.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "modes/dori/battle/DoriBattlePackets.h"
#include "modes/dori/root/CDoriZemra.h"
#include "modes/dori/root/VersusSession.h"
#include "runtime/scene/CSeqManagerMeta.h"
#include "runtime/services/VersusLink.h"
#include "tests/modes/dori/root/RootFixture.h"
#include "world/chars/CCharDori.h"

namespace {

// One captured send. The packet is held by value, so it can be read after the sender's buffer is
// gone.
struct RootSent {
  GamePacket packet;
  int slot;
  bool reliable;
};

// A session of four slots whose answers the test sets.
class FakeVersusSession final : public VersusSession {
 public:
  // Slots start absent, with no hero and semantics 0; a test fills in just the ones it needs.
  bool present[kSlots] = {};
  CCharDori* heroes[kSlots] = {};
  int32_t semantics[kSlots] = {};
  int local = kNoSlot;
  int host = kNoSlot;
  bool ready = true;
  bool lost = false;

  // The range check comes first, so an answer for a slot outside the arrays is absent, 0 or null
  // and not a read past their end.
  bool SlotPresent(int slot) const override { return Valid(slot) && present[slot]; }
  int32_t Semantics(int slot) const override { return Valid(slot) ? semantics[slot] : 0; }
  CCharDori* SlotHero(int slot) const override { return Valid(slot) ? heroes[slot] : nullptr; }
  void SetSlotHero(int slot, CCharDori* hero) override {
    if (Valid(slot)) heroes[slot] = hero;
  }
  const char* SlotName(int) const override { return ""; }
  void RefreshSlotName(int) override {}
  bool SlotReady(int) const override { return false; }
  int LocalSlot() const override { return local; }
  void SetMySemantics(int32_t value) override {
    // Without a valid local slot there is no entry to write, so the value is dropped.
    if (Valid(local)) semantics[local] = value;
  }
  bool MySlotReady() const override { return ready; }
  // Both numbers start as kNoSlot and would compare equal, so without the first test a session
  // that has no owner would report this machine as the owner.
  bool IsHost() const override { return host != kNoSlot && host == local; }
  int HostSlot() const override { return host; }
  bool LostConnection() const override { return lost; }
  int PlayerCount() const override { return 0; }
  bool SendStartSync() override { return false; }

 private:
  static bool Valid(int slot) { return slot >= 0 && slot < kSlots; }
};

// Sets up an online root whose player sits in slot 0, with no owner chosen, and replaces the
// network link by one that appends to sent_. A test calls one of the root's senders and reads back
// the packet, the target slot and the reliability.
class OnlineSendersTest : public roottest::RootFixture {
 protected:
  OnlineSendersTest() {
    LoadItems({doritest::Item(0, 1, 0)});
    root_ = std::make_unique<CDoriZemra>();
    // Most senders return without sending while this is false, so it is part of the setup and the
    // offline test turns it off again.
    root_->State().online = true;
    session_.local = 0;
    session_.present[0] = true;
    SetVersusSession(&session_);
    VersusLink link;
    // The callback captures this fixture, which ties the installed link to the fixture's lifetime.
    link.send = [this](const uint8_t* packet, int slot, bool reliable) {
      sent_.push_back({GamePacket::From(packet), slot, reliable});
    };
    link.myPlayerNumber = [] { return 0; };
    SetVersusLink(std::move(link));
  }
  ~OnlineSendersTest() override {
    // The link holds a callback into this object and the session pointer aims at a member, so both
    // are taken out here, before the members are destroyed.
    SetVersusLink({});
    SetVersusSession(nullptr);
  }

  CCharDori& Hero() { return *root_->State().ownHero; }
  // A member's hero in the slot, with the slot's player number.
  CCharDori* Member(int slot) {
    // The slot doubles as the player number, and presence and hero are set together because the
    // senders look at both.
    CCharDori* hero = root_->addNewDori("member", slot);
    session_.present[slot] = true;
    session_.heroes[slot] = hero;
    return hero;
  }
  // Expects exactly one packet. The expectation does not stop the test, so an empty list yields a
  // blank record instead of a read past the vector. The reference points into sent_ and ends with
  // the next clear or send, which is why some tests copy the packet.
  const RootSent& Only() {
    EXPECT_EQ(sent_.size(), 1u);
    static const RootSent none{};
    return sent_.empty() ? none : sent_.back();
  }

  FakeVersusSession session_;
  std::vector<RootSent> sent_;
};

TEST_F(OnlineSendersTest, FlagControlSendsFlagsBelowAHundredReliablyToAll) {
  struct Case {
    int flag;
    bool on;
    bool sent;
    uint8_t operation;
  };
  // Operation 1 sets the flag and 2 clears it. 99 is the last number that goes out; 100 and -1 are
  // stopped on either side of the range.
  for (const Case& c : {Case{5, false, true, 2}, Case{5, true, true, 1}, Case{99, true, true, 1},
                        Case{100, true, false, 0}, Case{-1, true, false, 0}}) {
    SCOPED_TRACE(c.flag);
    sent_.clear();
    root_->SendFlagControl(c.flag, c.on);
    ASSERT_EQ(sent_.size(), c.sent ? 1u : 0u);
    if (!c.sent) continue;
    EXPECT_EQ(sent_[0].packet.Type(), 1);
    // The payload starts at byte 10, here the flag number followed by the operation.
    EXPECT_EQ(sent_[0].packet.U8(10), c.flag);
    EXPECT_EQ(sent_[0].packet.U8(11), c.operation);
    EXPECT_EQ(sent_[0].slot, kVersusAllSlots);
    EXPECT_TRUE(sent_[0].reliable);
  }
}

TEST_F(OnlineSendersTest, NothingGoesOutOfflineExceptTheInvincibilityNotice) {
  root_->State().online = false;
  const uint8_t involved[4] = {1, 1, 1, 1};
  root_->SendFlagControl(5, true);
  root_->SendTimeSync(kVersusAllSlots);
  root_->SendEquipment();
  root_->SendParamSync();
  root_->SendTimeBack();
  root_->SendFieldPosition(1, 0);
  root_->SendFieldMove(0, 1, 1, 64.0f, 0.0f, 8, 0, 0);
  root_->SendFieldHostile();
  root_->SendInToTheBattle();
  root_->RequestPermissionFight(7, false, 0, involved);
  root_->SendTownState(3, 1);
  EXPECT_TRUE(sent_.empty());
  // The notice needs no test of its own: without a session the send drops it.
  root_->SendFieldInvincible();
  // Nothing was sent by the calls above, so the single packet expected here has to be the notice.
  const RootSent& notice = Only();
  EXPECT_EQ(notice.packet.Type(), 18);
  EXPECT_EQ(notice.packet.S16(10), 180);
  EXPECT_FALSE(notice.reliable);
}

TEST_F(OnlineSendersTest, StatusCarriesTimeHpGoldInSixteenBitsAndLevel) {
  Hero().SetGold(70000);
  *Hero().GetHpPtr() = 33;
  Hero().level = 7;
  // 12345 is no multiple of ten, while the time in the packet must be one. It is therefore
  // compared with what the timer returns and not with the number set.
  root_->QuestTimer().SetRemain(12345);
  root_->SendParamSync();
  const RootSent& status = Only();
  EXPECT_EQ(status.packet.Type(), 12);
  EXPECT_EQ(status.packet.S32(10), root_->QuestTimer().GetRemain());
  EXPECT_EQ(status.packet.S32(10) % 10, 0);
  EXPECT_EQ(status.packet.S16(14), 33);
  // The gold is cut to its low sixteen bits: 70000 - 65536 = 4464, sent low byte first as 112 and
  // 17, since 17 * 256 + 112 = 4464.
  EXPECT_EQ(status.packet.U8(16) | (status.packet.U8(17) << 8), 70000 & 0xFFFF);
  EXPECT_EQ(status.packet.U8(18), 7);
  EXPECT_EQ(status.slot, kVersusAllSlots);
  EXPECT_FALSE(status.reliable);
}

TEST_F(OnlineSendersTest, ASlotNotReadySendsNeitherTimeNorStatus) {
  session_.ready = false;
  // The local slot is made the owner and the end flag is set, so the closing time would be due and
  // readiness is all that holds it back.
  session_.host = 0;
  global_->eventFlags->Set(99, 1);
  root_->SendTimeSync(kVersusAllSlots);
  root_->SendParamSync();
  root_->SendHostTimeOnFlag();
  EXPECT_TRUE(sent_.empty());
}

TEST_F(OnlineSendersTest, TimeSyncGoesFastToTheSlotAsked) {
  // The fraction is cut and not rounded: 4321.9 goes out as 4321.
  root_->QuestTimer().total = 4321.9f;
  // Slot 2 is not marked present and no owner is set, so this sender depends on neither; it sends
  // where it is told.
  root_->SendTimeSync(2);
  const RootSent& sync = Only();
  EXPECT_EQ(sync.packet.Type(), 2);
  EXPECT_EQ(sync.packet.S32(10), 4321);
  EXPECT_EQ(sync.slot, 2);
  EXPECT_FALSE(sync.reliable);
}

// The closing time goes reliably, behind the flag packets on their channel,
// and behind the end flag sent again by the owner: a guest's flag keeps no
// order with the owner's packets.
TEST_F(OnlineSendersTest, TheOwnersClosingTimeGoesReliablyOnceTheGameHasEnded) {
  // The first call has neither an owner nor flag 99, the second has the flag but an owner in
  // another slot. The third meets both conditions.
  root_->QuestTimer().total = 9000.0f;
  root_->SendHostTimeOnFlag();  // the game has not ended
  session_.host = 1;
  global_->eventFlags->Set(99, 1);
  root_->SendHostTimeOnFlag();  // another machine owns the lobby
  EXPECT_TRUE(sent_.empty());
  session_.host = 0;
  root_->SendHostTimeOnFlag();
  ASSERT_EQ(sent_.size(), 2u);
  const RootSent& flag = sent_[0];
  EXPECT_EQ(flag.packet.Type(), 1);
  EXPECT_EQ(flag.packet.U8(10), 99);
  EXPECT_EQ(flag.packet.U8(11), 1);
  EXPECT_TRUE(flag.reliable);
  const RootSent& sync = sent_[1];
  EXPECT_EQ(sync.packet.Type(), 2);
  EXPECT_EQ(sync.packet.S32(10), 9000);
  EXPECT_EQ(sync.slot, kVersusAllSlots);
  EXPECT_TRUE(sync.reliable);
}

TEST_F(OnlineSendersTest, EquipmentSendsTheSixPartsReliably) {
  root_->SendEquipment();
  const RootSent& equipment = Only();
  EXPECT_EQ(equipment.packet.Type(), 11);
  for (int part = 0; part < kPartCount; ++part) {
    // Six sixteen-bit values follow one another in part order, at bytes 10, 12 and so on up to 20.
    EXPECT_EQ(equipment.packet.S16(10 + 2 * part), Hero().GetEquipItem(part)) << part;
  }
  EXPECT_TRUE(equipment.reliable);
}

TEST_F(OnlineSendersTest, AStepIsAWholeTileFromSixtyTwoPixels) {
  struct Case {
    float pixels;
    uint8_t sign;
  };
  // The limit is a little under the tile of 64 pixels, and the same in both directions: 61.9
  // counts as no step and 62.0 as one.
  for (const Case& c : {Case{61.9f, 0}, Case{62.0f, 1}, Case{-61.9f, 0}, Case{-62.0f, 0xFF}, Case{0.0f, 0}}) {
    SCOPED_TRACE(c.pixels);
    sent_.clear();
    // The vertical distance is the negated horizontal one, so each case tests both axes with
    // opposite signs.
    root_->SendFieldMove(3, 4, 5, c.pixels, -c.pixels, 12, 1, 1);
    const RootSent& step = Only();
    EXPECT_EQ(step.packet.Type(), 16);
    EXPECT_EQ(step.packet.U8(13), c.sign);
    // The direction is a signed value in an unsigned byte: 1 turns into 0xFF, 0xFF is -1 and turns
    // into 1, and 0 stays 0.
    EXPECT_EQ(step.packet.U8(14), static_cast<uint8_t>(-static_cast<int8_t>(c.sign)));
  }
  // Refers into sent_, so it can be read only until the clear further down.
  const GamePacket& step = sent_.back().packet;
  EXPECT_EQ(step.U8(10), 3);
  EXPECT_EQ(step.U8(11), 4);
  EXPECT_EQ(step.U8(12), 5);
  EXPECT_EQ(step.U8(15), 12);
  EXPECT_EQ(step.U8(16), 1);
  // The attack byte needs the fights rule.
  EXPECT_EQ(step.U8(17), 0);
  sent_.clear();
  root_->fightsRule = 1;
  root_->SendFieldMove(3, 4, 5, 0.0f, 0.0f, 12, 0, 1);
  EXPECT_EQ(Only().packet.U8(17), 1);
}

TEST_F(OnlineSendersTest, PlacementCarriesTheTileAndTheValueOnlyUnderTheFightsRule) {
  // Position 202, 128 lies in tile 3, 2: 202 / 64 is 3 with 10 pixels over, and 128 / 64 is
  // exactly 2.
  Hero().SetPos(3.0f * 64.0f + 10.0f, 2.0f * 64.0f);
  Hero().safetyCount = 90;
  root_->SendFieldPosition(1, 1);
  // A copy, because sent_ is cleared before the second placement.
  const GamePacket placed = Only().packet;
  EXPECT_EQ(placed.Type(), 15);
  EXPECT_EQ(placed.U8(10), 1);
  EXPECT_EQ(placed.U8(12), 3);
  EXPECT_EQ(placed.U8(13), 2);
  // The value passed in was 1, but without the fights rule the byte stays 0; the same argument
  // gives 1 once the rule is on.
  EXPECT_EQ(placed.U8(14), 0);
  EXPECT_EQ(placed.S16(16), 90);
  sent_.clear();
  root_->fightsRule = 1;
  root_->SendFieldPosition(0, 1);
  EXPECT_EQ(Only().packet.U8(14), 1);
  // Hostility is told only under the rule.
  sent_.clear();
  root_->SendFieldHostile();
  EXPECT_EQ(Only().packet.Type(), 17);
  root_->fightsRule = 0;
  sent_.clear();
  root_->SendFieldHostile();
  EXPECT_TRUE(sent_.empty());
}

TEST_F(OnlineSendersTest, AFightRequestGoesToEachInvolvedMemberPresent) {
  Member(1);
  Member(2);
  Hero().hostile = 1;
  // Slots 0, 1 and 3 are named. Slot 0 is the sender, slot 3 is empty and slot 2 is present but
  // not named, so one packet remains, to slot 1.
  const uint8_t involved[4] = {1, 1, 0, 1};  // slot 3 holds nobody
  root_->RequestPermissionFight(200017, true, 5, involved);
  ASSERT_EQ(sent_.size(), 1u);
  EXPECT_EQ(sent_[0].slot, 1);
  EXPECT_FALSE(sent_[0].reliable);
  const DoriBattleEntry record = ReadFightRecord(sent_[0].packet.bytes + 10);
  EXPECT_EQ(sent_[0].packet.Type(), 20);
  EXPECT_EQ(record.battleId, 200017);
  EXPECT_EQ(record.kind, 3);
  EXPECT_EQ(record.monsterTeam, 5);
  EXPECT_EQ(record.participants, 0b0011);
  // The sender's own record takes the same set, bits 0 and 1 for itself and the one member asked,
  // so an absent player is not counted.
  EXPECT_EQ(Hero().battle.participants, 0b0011);
}

TEST_F(OnlineSendersTest, AYesJoinsTheAskersFightAndANobodyGetsNoAnswer) {
  // The asker has player number 2, which is bit 2 of the participants, 0b0100.
  CCharDori* asker = Member(2);
  asker->battle.battleId = 300001;
  asker->battle.monsterTeam = 4;
  asker->battle.participants = 0b0100;
  root_->SendPermissionFight(true, 2, 3);  // nobody plays number 3
  EXPECT_TRUE(sent_.empty());
  root_->SendPermissionFight(true, 2, 2);
  const RootSent& answer = Only();
  EXPECT_EQ(answer.packet.Type(), 21);
  EXPECT_EQ(answer.slot, 2);
  EXPECT_EQ(answer.packet.U8(10), 1);
  // The record starts one byte later than in a request, because byte 10 holds the yes or no.
  const DoriBattleEntry record = ReadFightRecord(answer.packet.bytes + 11);
  EXPECT_EQ(record.battleId, 300001);
  EXPECT_EQ(record.kind, 2);
  EXPECT_EQ(record.monsterTeam, 4);
  // The answering player 0 is added to the asker's set: 0b0100 with bit 0 gives 0b0101.
  EXPECT_EQ(record.participants, 0b0101);
  // A no leaves the own record as it is.
  sent_.clear();
  // An id unlike the asker's, so that taking over the asker's record by mistake would show.
  Hero().battle.battleId = 11;
  root_->SendPermissionFight(false, 0, 2);
  EXPECT_EQ(Only().packet.U8(10), 0);
  EXPECT_EQ(Hero().battle.battleId, 11);
}

TEST_F(OnlineSendersTest, TheBattleStartAnnouncesTheRecordWithTheRoleReliably) {
  // The record's own kind is 0 while the role is 2. The packet must carry 2, so the kind that goes
  // out comes from the role.
  Hero().battle = DoriBattleEntry{400002, 0, 6, 0b1001};
  Hero().role = 2;
  root_->SendInToTheBattle();
  const RootSent& into = Only();
  EXPECT_EQ(into.packet.Type(), 19);
  const DoriBattleEntry record = ReadFightRecord(into.packet.bytes + 10);
  EXPECT_EQ(record.battleId, 400002);
  EXPECT_EQ(record.kind, 2);
  EXPECT_EQ(record.monsterTeam, 6);
  EXPECT_EQ(record.participants, 0b1001);
  EXPECT_TRUE(into.reliable);
}

TEST_F(OnlineSendersTest, TimeBackAndTownWalkPayloads) {
  root_->goddessPrice = 1250;
  root_->SendTimeBack();
  // The price goes out in whole hundreds to fit one byte: 1250 / 100 is cut to 12.
  EXPECT_EQ(Only().packet.U8(10), 12);
  EXPECT_TRUE(Only().reliable);
  sent_.clear();
  Hero().SetPos(432.5f, 372.0f);
  root_->SendTownState(0x1F, 1);
  const GamePacket walk = Only().packet;
  EXPECT_EQ(walk.Type(), 22);
  EXPECT_EQ(walk.U8(10), 0x1F);
  EXPECT_EQ(walk.U8(11), 1);
  float x = 0.0f;
  // The position is a raw float inside a byte array, so its bytes are copied out and not read
  // through a cast pointer, which alignment and aliasing rules forbid.
  std::memcpy(&x, walk.bytes + 12, sizeof x);
  EXPECT_FLOAT_EQ(x, 432.5f);
}

// The watch: once a second each, status on the frames of the player's phase,
// the owner's time on its own; nothing while the sub-scene layer is empty.
TEST_F(OnlineSendersTest, TheWatchSendsStatusAndTheOwnersTimeOnTheirFrames) {
  // The layers must exist before the scene id of layer 2 can be set, and PreUpdate looks at that
  // layer before it sends.
  AddLayers();
  global_->seqManager->Layer(2).currentSceneId = 32;
  session_.local = 1;
  session_.present[1] = true;
  session_.host = 1;
  session_.semantics[1] = 7;
  Member(1);  // the local slot's record names player 1
  std::vector<int> statusFrames;
  std::vector<int> timeFrames;
  // 120 frames hold two rounds of 60, so the period shows as well as the phase: 20 and 80 for the
  // status, 50 and 110 for the time.
  for (int frame = 0; frame < 120; ++frame) {
    sent_.clear();
    root_->frameCount = frame;
    root_->PreUpdate();
    // Whatever is not a status is listed as a time, so a stray packet of another type also breaks
    // the expected frames.
    for (const RootSent& s : sent_) (s.packet.Type() == 12 ? statusFrames : timeFrames).push_back(frame);
  }
  EXPECT_EQ(statusFrames, (std::vector<int>{20, 80}));
  EXPECT_EQ(timeFrames, (std::vector<int>{50, 110}));
  global_->eventFlags->Set(99, 1);
  sent_.clear();
  // Frame 50 is one on which the time went out above; with flag 99 set it no longer does.
  root_->frameCount = 50;
  root_->PreUpdate();
  EXPECT_TRUE(sent_.empty());
  global_->seqManager->Layer(2).currentSceneId = 1;
  root_->frameCount = 20;
  root_->PreUpdate();
  EXPECT_TRUE(sent_.empty());
}

}  // namespace
