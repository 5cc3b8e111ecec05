// Tests of the field in an online session: the synchronised start, heroes meeting on a tile, the wait for a battle's answers, the markers and the packets the field sends.
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <string>
#include <vector>

#include "foundation/Core.h"
#include "modes/dori/field/CDoriField.h"
#include "modes/dori/root/CDoriZemra.h"
#include "modes/dori/root/VersusSession.h"
#include "platform/graphics/CWin32Graphics.h"
#include "runtime/draw/DrawPacket.h"
#include "runtime/services/VersusLink.h"
#include "runtime/util/cMovableNode.h"
#include "tests/modes/dori/field/FieldTestFixture.h"
#include "tests/support/LogRecorder.h"
#include "world/chars/CCharDori.h"

namespace {

using fieldtest::FieldTest;
using fieldtest::WalkingHero;

// The session as the field reads it: four slots whose states, heroes and
// owner the tests set, and a count of the start syncs asked for.
class FakeSession final : public VersusSession {
 public:
  // A slot outside 0..3 reads as absent, and the other slot queries likewise give a neutral value,
  // so a bad index does not reach the arrays.
  bool SlotPresent(int slot) const override { return InRange(slot) && present[slot]; }
  int32_t Semantics(int slot) const override { return InRange(slot) ? semantics[slot] : 0; }
  CCharDori* SlotHero(int slot) const override { return InRange(slot) ? heroes[slot] : nullptr; }
  // The field stores a hero it had to create through this call, which is how the start test finds
  // one in slot 3 afterwards.
  void SetSlotHero(int slot, CCharDori* hero) override {
    if (InRange(slot)) heroes[slot] = hero;
  }
  const char* SlotName(int slot) const override { return InRange(slot) ? "member" : ""; }
  void RefreshSlotName(int slot) override { refreshedNames += InRange(slot) ? 1 : 0; }
  bool SlotReady(int slot) const override { return SlotPresent(slot); }
  int LocalSlot() const override { return localSlot; }
  // Writes into the same array the tests read, so semantics[0] shows which state the field last
  // announced for this machine.
  void SetMySemantics(int32_t value) override {
    if (InRange(localSlot)) semantics[localSlot] = value;
  }
  bool MySlotReady() const override { return InRange(localSlot) && semantics[localSlot] >= 4; }
  bool IsHost() const override { return host; }
  // A guest's lobby is owned by player 1, so the root's watch finds its host.
  int HostSlot() const override { return host ? localSlot : 1; }
  bool LostConnection() const override { return false; }
  int PlayerCount() const override {
    int n = 0;
    for (bool p : present) n += p ? 1 : 0;
    return n;
  }
  // The attempt is counted before the result is given, so a failed encode still shows as one call
  // and a repeated try would show as two.
  bool SendStartSync() override {
    ++startSyncs;
    return startSyncEncodes;
  }

  static bool InRange(int slot) { return slot >= 0 && slot < kSlots; }

  bool present[kSlots] = {};
  int32_t semantics[kSlots] = {};
  CCharDori* heroes[kSlots] = {};
  int localSlot = 0;
  bool host = false;
  bool startSyncEncodes = true;
  int startSyncs = 0;
  int refreshedNames = 0;
};

// Holds a copy of the packet's bytes, because the link's callback gets just a pointer that need
// not stay valid after the call.
struct SentPacket {
  std::array<uint8_t, kGamePacketBytes> bytes{};
  int slot = 0;
  bool reliable = false;
};

// Player 0 (slot 0) is this machine; players 1 and 2 stand in slots 1 and 2.
class FieldOnlineTest : public FieldTest {
 protected:
  // The base fixture has already built the root, the own hero and the items. This adds the
  // session, the link and the logger around them, then seats two peers who are on the field while
  // the own slot is still loading.
  FieldOnlineTest() {
    SetVersusSession(&session_);
    // The callback captures this and stays registered globally, so the destructor has to clear the
    // link before sent_ goes away.
    SetVersusLink({[this](const uint8_t* packet, int slot, bool reliable) {
                     SentPacket sent;
                     std::copy(packet, packet + kGamePacketBytes, sent.bytes.begin());
                     sent.slot = slot;
                     sent.reliable = reliable;
                     sent_.push_back(sent);
                   },
                   [] { return 0; }});
    ruk::SetProcessLogger(&log_);
    root_->State().online = true;
    // No monster interrupts the meetings.
    root_->encounterInterval = root_->encounterCountdown = 1000;
    session_.present[0] = true;
    session_.semantics[0] = CDoriField::kMemberLoading;
    session_.heroes[0] = hero_;
    for (int player = 1; player <= 2; ++player) {
      CCharDori* peer = new WalkingHero(&items_, 0);
      // The root's previous hero for this player is deleted before its pointer is overwritten, or
      // it would leak. The session gets the same pointer as the root and does not delete it.
      delete root_->playerHeroes[player];
      root_->playerHeroes[player] = peer;
      peer->playerIndex = player;
      peer->present = 1;
      session_.heroes[player] = peer;
      session_.present[player] = true;
      session_.semantics[player] = CDoriField::kMemberOnField;
    }
  }
  // The logger, the link and the session are reached through global pointers to members of this
  // fixture. They are detached here because the members are destroyed next and the base fixture is
  // torn down after them.
  ~FieldOnlineTest() override {
    ruk::SetProcessLogger(nullptr);
    SetVersusLink({});
    SetVersusSession(nullptr);
  }

  CCharDori* Peer(int player) { return root_->playerHeroes[player]; }
  // The peer stands on the tile in the scene, under no safety time.
  void PutPeer(int player, int tileX, int tileY, int scene) {
    // The pixel position and the tile indices are set together, since the node and the hero hold
    // the place separately: tile (3, 4) is position (192, 256).
    CCharDori* peer = Peer(player);
    peer->sceneId = scene;
    peer->GetNode()->SetPos(static_cast<float>(tileX) * 64.0f, static_cast<float>(tileY) * 64.0f);
    peer->fieldTileX = tileX;
    peer->fieldTileY = tileY;
    peer->safetyCount = 0;
  }
  // The field walking online with the own hero standing on tile (2, 2).
  void WalkOnline() {
    EnterField(CDoriField::kFromTown, 128.0f, 128.0f);
    Frames(2);
    // A failed ASSERT leaves just this helper and the calling test goes on, so look here first
    // when a test that walks online fails in odd places.
    ASSERT_EQ(Field()->state, CDoriField::kWalking);
  }
  // Whether the root's senders put anything on the link; until they do, the
  // packet checks have nothing to look at.
  bool RootSends() {
    // Sends one packet as a probe. The list is emptied before it, so older packets do not count as
    // an answer, and after it, so the probe is not counted by the test.
    sent_.clear();
    root_->SendFieldInvincible();
    const bool sends = !sent_.empty();
    sent_.clear();
    return sends;
  }
  int SentOfType(int type) const {
    int n = 0;
    // Byte 9 of a packet is compared as its type; the tests below tell the kinds of packet apart
    // by it.
    for (const SentPacket& packet : sent_) n += packet.bytes[9] == type ? 1 : 0;
    return n;
  }

  FakeSession session_;
  std::vector<SentPacket> sent_;
  hgtest::LogRecorder log_;
};

// Follows a guest through the start: waiting until the members are on the field, standing by,
// waiting for the go, then walking. The own slot's semantics value moves along with the field's
// state.
TEST_F(FieldOnlineTest, MembersStandByThenStartTogetherAtTheAgreedTime) {
  session_.present[3] = true;  // a member whose hero is not there yet
  session_.semantics[3] = CDoriField::kMemberOnField;
  session_.semantics[1] = CDoriField::kMemberLoading;
  EnterField(CDoriField::kQuestStart, 192.0f, 64.0f);
  // Entering announces the own slot as on the field, although slot 1 is still loading and holds
  // the start back.
  EXPECT_EQ(Field()->state, CDoriField::kStartWaitFirst);
  EXPECT_EQ(session_.semantics[0], CDoriField::kMemberOnField);
  EXPECT_EQ(log_.Count("(Notice): CCharDori not found. try to add instantly."), 1u);
  ASSERT_NE(session_.heroes[3], nullptr);
  // Every hero at the start takes part, so it is drawn and listed.
  EXPECT_EQ(session_.heroes[3]->present, 1);
  EXPECT_EQ(hero_->present, 1);
  EXPECT_EQ(session_.refreshedNames, 1);
  // The hero created for slot 3 and the peer that already existed are both moved to the entry
  // place (192, 64), so the members begin on one tile.
  EXPECT_EQ(session_.heroes[3]->GetNode()->x, 192.0f);
  EXPECT_EQ(Peer(1)->GetNode()->y, 64.0f);
  // The quest's clock and the active flag stay off through the whole wait. Otherwise the members
  // who loaded faster would lose quest time.
  EXPECT_EQ(root_->QuestTimer().running, 0);
  EXPECT_FALSE(root_->QuestFlagOn(CDoriZemra::kFieldActive));

  Frames(3);  // a member still loading holds everyone back
  EXPECT_EQ(Field()->state, CDoriField::kStartWaitFirst);
  session_.semantics[1] = CDoriField::kMemberOnField;
  Frames(1);
  EXPECT_EQ(Field()->state, CDoriField::kStartConfirm);
  EXPECT_EQ(session_.semantics[0], CDoriField::kMemberStandingBy);
  EXPECT_EQ(log_.Count("(Info): (OK) CDoriField::UpdateWaitVSStandBy()"), 1u);
  Frames(1);  // only the owner waits for the others here
  EXPECT_EQ(Field()->state, CDoriField::kStartWaitLast);
  // A guest passes the confirm state in one frame without sending a start sync; that call belongs
  // to the owner.
  EXPECT_EQ(session_.startSyncs, 0);
  EXPECT_EQ(log_.Count("(OK) CDoriField::UpdateWaitVSConfirm()"), 1u);
  Frames(5);
  EXPECT_EQ(Field()->state, CDoriField::kStartWaitLast);
  EXPECT_EQ(root_->QuestTimer().running, 0);

  // The test sets the go itself in place of the session. The five frames before it show that the
  // field does not leave the last wait on its own.
  session_.semantics[0] = CDoriField::kMemberGo;
  Frames(1);
  EXPECT_EQ(log_.Count("(OK) CDoriField::UpdateWaitVSGetReady()"), 1u);
  EXPECT_EQ(root_->QuestTimer().running, 1);
  EXPECT_TRUE(root_->QuestFlagOn(CDoriZemra::kFieldActive));
  EXPECT_TRUE(root_->QuestFlagOn(CDoriZemra::kPauseAllowed));
  // The clock and the flags came on in the frame that saw the go; the field reaches the walking
  // state one frame later.
  Frames(1);
  EXPECT_EQ(Field()->state, CDoriField::kWalking);
}

TEST_F(FieldOnlineTest, TheOwnerSendsTheStartOnceEveryoneStandsByEvenWhenItCannotEncodeIt) {
  for (const bool encodes : {true, false}) {
    SCOPED_TRACE(encodes ? "encoded" : "not encoded");
    // Both rounds share one fixture, so the log and the sync counter are reset or the second round
    // would count the first one's entries.
    log_.Clear();
    session_.host = true;
    session_.startSyncEncodes = encodes;
    session_.startSyncs = 0;
    session_.semantics[1] = session_.semantics[2] = CDoriField::kMemberOnField;
    EnterField(CDoriField::kQuestStart, 128.0f, 128.0f);
    Frames(1);
    ASSERT_EQ(Field()->state, CDoriField::kStartConfirm);
    Frames(3);  // the others are still on the field, not standing by
    EXPECT_EQ(Field()->state, CDoriField::kStartConfirm);
    // Slot 1 now stands by. Slot 2 drops to a value below the on-field state and is left out of
    // the wait, so the start is not blocked by it.
    session_.semantics[1] = CDoriField::kMemberStandingBy;
    session_.semantics[2] = 1;  // outside the quest: does not hold the start
    Frames(1);
    // The owner moves on whether or not the sync could be encoded. A failure leaves one warning,
    // and the frames after it show that the send is not tried again.
    EXPECT_EQ(Field()->state, CDoriField::kStartWaitLast);
    EXPECT_EQ(session_.startSyncs, 1);
    EXPECT_EQ(log_.Count("(Warning): * SteamNetStartSync encode failed"), encodes ? 0u : 1u);
    Frames(2);
    EXPECT_EQ(session_.startSyncs, 1);
  }
}

TEST_F(FieldOnlineTest, HeroesOnOneTileMeetOnlyWhenOneIsHostileAndTheOtherUnguarded) {
  // The peer's safety time decides the last case: a hostile hero on the same tile gets no fight
  // while the other still has 120 left.
  struct Case {
    const char* name;
    bool hostile;
    int16_t peerSafety;
    bool fight;
  };
  const Case cases[] = {
      {"two peaceful heroes", false, 0, false},
      {"hostile, the other unguarded", true, 0, true},
      {"hostile, the other just back on the field", true, 120, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WalkOnline();
    PutPeer(1, 2, 2, CDoriField::kSceneId);
    PutPeer(2, 6, 6, CDoriField::kSceneId);  // elsewhere: never asked
    Peer(1)->safetyCount = c.peerSafety;
    hero_->hostile = c.hostile ? 1 : 0;
    // The frame counter goes up before the meeting is handled, so the battle id is 100000 plus
    // 4322 and not 4321.
    Field()->frameCount = 4321;
    Frames(1);
    CDoriField* field = Field();
    EXPECT_EQ(field->battleSyncKind, c.fight ? CDoriField::kSyncFight : 0);
    EXPECT_EQ(field->battlePending, c.fight ? 1 : 0);
    if (!c.fight) {
      Frames(3);
      EXPECT_EQ(Field()->state, CDoriField::kWalking);
      continue;
    }
    EXPECT_EQ(field->battleId, 100000 + 4322);
    // One bit per player: bits 0 and 1 are the two heroes on tile (2, 2), and bit 2 stays clear
    // because player 2 stands on (6, 6).
    EXPECT_EQ(field->involvedPlayers, 0b011);
    // The own player is involved but has no answer marked, so the wait has to end without an
    // answer from bit 0.
    EXPECT_EQ(field->acknowledgedPlayers, 0);
    // A fight between heroes has no monsters, which shows as -1 for both the team and the label.
    EXPECT_EQ(field->monsterTeam, -1);
    EXPECT_EQ(field->battleLabel, -1);
    EXPECT_EQ(field->state, CDoriField::kBattleSyncFirst);
    Frames(5);  // waiting for the answer
    EXPECT_EQ(Field()->state, CDoriField::kBattleSyncWait);
    // The scene does not change while an answer is missing: the battle is just pending and the
    // field stays on layer 2.
    EXPECT_EQ(Layer(2).currentSceneId, CDoriField::kSceneId);
    Field()->acknowledgedPlayers |= 1 << 1;  // the answer's handler marks the player
    Frames(2);
    EXPECT_EQ(Layer(2).currentSceneId, kDoriBattleSceneId);
    EXPECT_EQ(hero_->battle.participants, 0b011);
    // The battle's data is written to the heroes who take part, with the same id for both, while
    // the bystander's participants stay 0.
    EXPECT_EQ(Peer(1)->battle.participants, 0b011);
    EXPECT_EQ(Peer(1)->battle.battleId, 100000 + 4322);
    EXPECT_EQ(Peer(2)->battle.participants, 0);
  }
}

// Walks the joining path: the battle's id and team are taken over from the hero already fighting
// on the tile, while the terrain comes from the tile itself.
TEST_F(FieldOnlineTest, AHeroSteppingOntoAFightJoinsItUnlessItJoinedThatBattleAlready) {
  SetTile(2, 2, 2, 6);  // terrain 4
  for (const bool joinedBefore : {false, true}) {
    SCOPED_TRACE(joinedBefore ? "joined before" : "new battle");
    PutPeer(1, 8, 8, CDoriField::kSceneId);  // away while the field settles
    PutPeer(2, 8, 8, CDoriField::kSceneId);
    WalkOnline();
    // Placed after WalkOnline, so that the fight is met in the one frame run below and not while
    // the field is still settling.
    PutPeer(1, 2, 2, kDoriBattleSceneId);
    Peer(1)->battle.battleId = 300123;
    Peer(1)->battle.monsterTeam = 7;
    PutPeer(2, 2, 2, CDoriField::kSceneId);  // a peaceful bystander is not asked
    // The own hero's last battle id is what blocks a second entry: with 300123 remembered, the
    // same battle on the same tile is passed over.
    hero_->lastBattleId = joinedBefore ? 300123 : 0;
    Frames(1);
    CDoriField* field = Field();
    if (joinedBefore) {
      EXPECT_EQ(field->battleSyncKind, 0);
      EXPECT_EQ(field->battlePending, 0);
      EXPECT_EQ(hero_->lastBattleId, 300123);
      continue;
    }
    EXPECT_EQ(field->battleSyncKind, CDoriField::kSyncJoin);
    EXPECT_EQ(field->battleId, 300123);
    EXPECT_EQ(field->monsterTeam, 7);
    EXPECT_EQ(field->terrain, 4);
    EXPECT_EQ(field->involvedPlayers, 0b011);
    Field()->acknowledgedPlayers |= 1 << 1;
    Frames(3);
    EXPECT_EQ(Layer(2).currentSceneId, kDoriBattleSceneId);
    // The terrain sits in the high half and the team in the low half: 4 and 7 make 262151.
    EXPECT_EQ(Layer(2).requestInt, (4 << 16) | 7);
  }
}

TEST_F(FieldOnlineTest, AMissingAnswerGivesTheBattleUpAfterTheWaitAndANoAnswerAtOnce) {
  for (const bool saysNo : {false, true}) {
    SCOPED_TRACE(saysNo ? "no" : "no answer");
    WalkOnline();
    PutPeer(1, 2, 2, CDoriField::kSceneId);
    PutPeer(2, 2, 2, CDoriField::kSceneId);
    hero_->hostile = 1;
    Frames(2);  // the request, then the wait begins
    ASSERT_EQ(Field()->state, CDoriField::kBattleSyncWait);
    // Three heroes share the tile, so bits 0, 1 and 2 are set and two answers are needed.
    ASSERT_EQ(Field()->involvedPlayers, 0b111);
    Field()->acknowledgedPlayers |= 1 << 1;  // one of the two agrees
    if (saysNo) {
      // A refusal works through the countdown: at 0 the next frame gives the battle up, although
      // player 1 has agreed.
      Field()->battleSyncCountdown = 0;  // the other's "no"
      Frames(1);
    } else {
      // One answer of two does not end the wait early. The battle is still pending two frames
      // short of the full wait and is dropped within the next two.
      Frames(CDoriField::kBattleSyncFrames - 2);
      EXPECT_EQ(Field()->state, CDoriField::kBattleSyncWait);
      EXPECT_EQ(Field()->battlePending, 1);
      Frames(2);
    }
    EXPECT_EQ(Field()->battlePending, 0);
    EXPECT_EQ(Field()->battleSyncKind, 0);
    // Giving up returns the field to its entry state, and two more frames bring it back to walking
    // without a scene change.
    EXPECT_EQ(Field()->state, CDoriField::kEntry);
    hero_->hostile = 0;  // or the next step on the tile asks again
    Frames(2);
    EXPECT_EQ(Layer(2).currentSceneId, CDoriField::kSceneId);
    EXPECT_EQ(Field()->state, CDoriField::kWalking);
  }
}

TEST_F(FieldOnlineTest, AnAnswerFromAPlayerWhoLeftIsNotAwaited) {
  WalkOnline();
  PutPeer(1, 2, 2, CDoriField::kSceneId);
  PutPeer(2, 2, 2, CDoriField::kSceneId);
  hero_->hostile = 1;
  Frames(2);
  ASSERT_EQ(Field()->state, CDoriField::kBattleSyncWait);
  Field()->acknowledgedPlayers |= 1 << 1;
  // Player 2 leaves after the request, so its bit is among those involved but no answer can come.
  // The field stops waiting for it and the battle starts with bits 0 and 1.
  Peer(2)->present = 0;
  Frames(2);
  EXPECT_EQ(Layer(2).currentSceneId, kDoriBattleSceneId);
  EXPECT_EQ(hero_->battle.participants, 0b011);
}

TEST_F(FieldOnlineTest, OnlineStepsCountOnlyForAPeacefulUnguardedHero) {
  struct Case {
    bool hostile;
    int16_t safety;
    int counted;
  };
  for (const Case c : {Case{false, 0, 1}, Case{true, 0, 0}, Case{false, 50, 0}}) {
    SCOPED_TRACE(testing::Message() << c.hostile << " " << c.safety);
    WalkOnline();
    // The counter is set back for each case, so the expected value is 999 after a counted step and
    // 1000 otherwise.
    root_->encounterCountdown = 1000;
    hero_->hostile = c.hostile ? 1 : 0;
    hero_->safetyCount = c.safety;
    Step(fieldtest::kDown);
    Frames(1);
    EXPECT_EQ(root_->encounterCountdown, 1000 - c.counted);
  }
}

TEST_F(FieldOnlineTest, OtherPlayersInAnotherSceneShowTheirIconOnTheirTile) {
  WalkOnline();
  struct Case {
    int scene;
    uint8_t kind;
    float x, y;  // the icon's corner
  };
  // Player 1: odd, top row; in a battle the kind's low bit picks the side.
  const Case cases[] = {{CDoriZemra::kTownSceneId, 0, 3 * 64 + 32, 4 * 64 - 32},
                        {kDoriBattleSceneId, 1, 3 * 64 + 32, 4 * 64},
                        {kDoriBattleSceneId, 2, 3 * 64 - 32, 4 * 64}};
  for (const Case& c : cases) {
    PutPeer(1, 3, 4, c.scene);
    Peer(1)->battle.kind = c.kind;
    Peer(1)->shown = 1;
    // Empties the packet list first, or the icon of the case before would be counted again.
    global_->drawMgr->Flush();
    Field()->Draw();
    int icons = 0;
    for (int i = 0; i < global_->drawMgr->PacketCount(); ++i) {
      const DrawPacket& packet = global_->drawMgr->OrderedPacket(i);
      // The depth 51 and the width 64 together pick the marker out of the other packets the field
      // draws.
      if (packet.depth != 51.0f || packet.width != 64.0f) continue;
      ++icons;
      // Tile (3, 4) begins at (192, 256). In town the icon's corner is half a tile right and half
      // a tile up, at (224, 224); in battle it stays at height 256 and moves to 224 for kind 1 or
      // 160 for kind 2.
      EXPECT_EQ(packet.x, c.x);
      EXPECT_EQ(packet.y, c.y);
    }
    EXPECT_EQ(icons, 1);
  }
  Peer(1)->shown = 0;  // not yet drawn by its own scene: no marker
  global_->drawMgr->Flush();
  Field()->Draw();
  for (int i = 0; i < global_->drawMgr->PacketCount(); ++i) {
    EXPECT_NE(global_->drawMgr->OrderedPacket(i).depth, 51.0f);
  }
  global_->drawMgr->Flush();
}

// Every player's hero on the field is drawn from that player's figure target,
// the own hero too; a hero in another scene is left to that scene.
TEST_F(FieldOnlineTest, EachHeroOnTheFieldIsDrawnFromItsPlayersFigure) {
  WalkOnline();
  PutPeer(1, 3, 4, kDoriFieldSceneId);
  PutPeer(2, 5, 5, CDoriZemra::kTownSceneId);
  // Player 2 gets a drawer as well, although its hero is in town, so its absence from the picture
  // comes from the scene and not from a missing figure.
  for (int player = 0; player <= 2; ++player) {
    ASSERT_TRUE(CDoriZemra::SetupDrawerForPlayer(root_->playerHeroes[player], player));
    root_->playerHeroes[player]->present = 1;
  }
  global_->drawMgr->Flush();
  root_->Draw();
  std::map<int32_t, int> figures;
  for (int i = 0; i < global_->drawMgr->PacketCount(); ++i) {
    const DrawPacket& packet = global_->drawMgr->OrderedPacket(i);
    // The target ids fall as the player number rises, so the range runs from player 0 as its upper
    // end down past player 3.
    if (packet.textureId <= SmallTargetId(0) && packet.textureId >= SmallTargetId(3) - 1) ++figures[packet.textureId];
  }
  // Comparing the whole map also catches a hero drawn twice or a packet from player 2's target.
  EXPECT_EQ(figures, (std::map<int32_t, int>{{SmallTargetId(0), 1}, {SmallTargetId(1), 1}}));
  global_->drawMgr->Flush();
}

// ---- What goes out (through the root's senders) ----

TEST_F(FieldOnlineTest, EntriesAnnounceThePlaceAndReturnsTheSafetyTime) {
  if (!RootSends()) GTEST_SKIP() << "the root's senders put nothing on the link in this build";
  struct Case {
    int reason;
    int invincible;
  };
  const Case cases[] = {{CDoriField::kFromTown, 0}, {CDoriField::kBattleWon, 1}, {CDoriField::kBattleLost, 1},
                        {CDoriField::kRespawn, 1},  {CDoriField::kPlain, 1},     {CDoriField::kRetry, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reason);
    // Begins from the same entry in each case, then drops its packets so that just the entry under
    // test is counted.
    EnterField(CDoriField::kFromTown, 128.0f, 128.0f);
    sent_.clear();
    EnterField(c.reason, 128.0f, 128.0f);
    // Type 18 goes out once for a return from battle, a respawn and a plain entry; coming from
    // town or retrying sends none.
    EXPECT_EQ(SentOfType(18), c.invincible);
    int placements = 0;
    // The placement is a packet of type 15 whose byte 10 is 1. One is expected whatever the reason
    // for the entry.
    for (const SentPacket& packet : sent_) placements += packet.bytes[9] == 15 && packet.bytes[10] == 1 ? 1 : 0;
    EXPECT_EQ(placements, 1);
  }
}

// Under the rule of fights between players a step attacks only when the hero is hostile.
TEST_F(FieldOnlineTest, AStepAttacksOnlyWhileTheHeroIsHostile) {
  root_->fightsRule = 1;
  WalkOnline();
  for (uint8_t hostile : {0, 1}) {
    SCOPED_TRACE(hostile);
    hero_->hostile = hostile;
    sent_.clear();
    Step(fieldtest::kDown);
    // Takes the first packet of type 16. The check after it stops the test when there is none,
    // since the end iterator must not be read.
    const auto step = std::find_if(sent_.begin(), sent_.end(), [](const SentPacket& p) { return p.bytes[9] == 16; });
    ASSERT_NE(step, sent_.end());
    // Byte 17 of the step packet carries the attack: 0 in the peaceful round and 1 in the hostile
    // one.
    EXPECT_EQ(step->bytes[17], hostile);
  }
}

TEST_F(FieldOnlineTest, StepsGoOutAndTheFightRequestGoesToTheHeroesMet) {
  if (!RootSends()) GTEST_SKIP() << "the root's senders put nothing on the link in this build";
  WalkOnline();
  sent_.clear();
  Step(fieldtest::kDown);
  EXPECT_EQ(SentOfType(16), 1);
  // The step down took the own hero from (2, 2) to (2, 3), so player 1 is put there to be met and
  // player 2 far away.
  PutPeer(1, 2, 3, CDoriField::kSceneId);
  PutPeer(2, 7, 7, CDoriField::kSceneId);
  hero_->hostile = 1;
  // Drops the packets of the step, leaving just what the meeting sends in the next frame.
  sent_.clear();
  Frames(1);
  std::vector<int> asked;
  for (const SentPacket& packet : sent_) {
    if (packet.bytes[9] == 20) asked.push_back(packet.slot);
  }
  // Compares the full list of slots, so a request sent twice to player 1 would fail as much as one
  // sent to player 2.
  EXPECT_EQ(asked, std::vector<int>{1});
}

}  // namespace
