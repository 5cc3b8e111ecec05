// Tests of the online battle with simulated members: the start and its wait, the leader's decision, the claims of treasures and break-throughs, the defeat by a hero and the checks every event passes.
#include <gtest/gtest.h>

#include <vector>

#include "modes/dori/battle/CDoriBattle.h"
#include "modes/dori/battle/DoriBattlePackets.h"
#include "modes/dori/battle/DoriOnlineBattle.h"
#include "modes/dori/root/CDoriZemra.h"
#include "runtime/services/VersusLink.h"
#include "tests/modes/dori/battle/BattleFixture.h"
#include "tools/writers/GamePacketWriter.h"

namespace {

using Online = DoriOnlineBattle;
constexpr int32_t kBattleId = 200017;

struct Sent {
  GamePacket packet;
  int slot;
  bool reliable;
};

class OnlineBattleTest : public battletest::BattleFixture {
 protected:
  OnlineBattleTest() {
    root_->State().online = true;
    VersusLink link;
    link.send = [this](const uint8_t* packet, int slot, bool reliable) {
      sent_.push_back({GamePacket::From(packet), slot, reliable});
    };
    link.myPlayerNumber = [this] { return me_; };
    SetVersusLink(std::move(link));
  }
  ~OnlineBattleTest() override { SetVersusLink({}); }

  CCharDori* Member(int player, int role = 0) {
    CCharDori* hero = root_->addNewDori("member", player);
    hero->role = role;
    hero->battle.battleId = kBattleId;
    hero->maxHp = 50;
    *hero->GetHpPtr() = 50;
    return hero;
  }
  // The own hero as player `me` with `role` in a battle of the mask's members against monster team 1.
  Online& StartOnline(int me, int role, uint8_t mask, int32_t battleId = kBattleId) {
    me_ = me;
    Hero().playerIndex = me;
    Hero().role = role;
    Hero().battle.battleId = battleId;
    Hero().battle.monsterTeam = 1;
    Hero().battle.participants = mask;
    for (CCharDori* hero : root_->playerHeroes) {
      if (hero != nullptr && hero != &Hero()) hero->battle.battleId = battleId;
    }
    Start(1);
    sent_.clear();
    return *battle_->Online();
  }
  void Feed(int sender, const hgtools::GamePacketBytes& bytes) { battle_->PushNetEvent(sender, bytes.data()); }
  // What the network layer does with a packet for the own player: it comes back as an event.
  void LoopBack() {
    for (const Sent& sent : std::vector<Sent>(sent_)) {
      if (sent.slot == me_) battle_->PushNetEvent(me_, sent.packet.bytes);
    }
  }
  std::vector<Sent> SentOfType(uint8_t type) const {
    std::vector<Sent> out;
    for (const Sent& sent : sent_) {
      if (sent.packet.Type() == type) out.push_back(sent);
    }
    return out;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) battle_->Update();
  }
  void DefeatMonsters() {
    for (int i = 1; i < CDoriBattle::kObjects; ++i) {
      BattleActor& actor = battle_->Actor(i);
      if (actor.inUse && actor.status[kStatSide] == 2) actor.state = kActorRemoved;
    }
  }

  int me_ = 0;
  std::vector<Sent> sent_;
};

TEST_F(OnlineBattleTest, AStartWithAMemberAnnouncesTheHeroAndWaitsForTheMember) {
  Member(1);
  Online& online = StartOnline(0, 0, 0b11);
  EXPECT_EQ(online.State(), Online::ADH_STS_SYNC_START);
  EXPECT_EQ(online.MemberRole(), 1);
  EXPECT_EQ(online.Countdown(), Online::kWaitFrames);
  EXPECT_EQ(online.LeaderOf(), 0);
  ASSERT_NE(online.ActorOf(1), nullptr);
  EXPECT_EQ(online.ActorOf(1)->status[kStatSide], 1);
  // The hero information went out in the Init: the test cleared it; a new start shows it.
  Start(1);
  const std::vector<Sent> info = SentOfType(ADHOC_DORI_BATTLE_HEROINFO);
  ASSERT_EQ(info.size(), 1u);
  EXPECT_EQ(info[0].slot, 1);
  EXPECT_FALSE(info[0].reliable);
  ASSERT_EQ(SentOfType(ADHOC_DORI_INTOTHEBATTLE).size(), 1u);
  EXPECT_EQ(SentOfType(ADHOC_DORI_INTOTHEBATTLE)[0].packet.S32(10), kBattleId);

  Online& again = *battle_->Online();
  Feed(1, hgtools::WriteHeroInfo(0, 20, 3, 44));
  Frames(1);
  EXPECT_EQ(again.State(), Online::ADH_STS_BATTLE);
  EXPECT_EQ(again.Countdown(), -1);
  EXPECT_EQ(again.ActorOf(1)->status[kStatHp], 44);
  EXPECT_FLOAT_EQ(again.ActorOf(1)->speed, 3.0f);
}

// Defeats go to the whole session: only a member's counts in this battle.
TEST_F(OnlineBattleTest, ADefeatInAnotherBattleLeavesThisOneAlone) {
  Member(1);
  Member(2);
  Online& online = StartOnline(0, 0, 0b11);
  Feed(1, hgtools::WriteHeroInfo(0, 20, 3, 44));
  Frames(1);
  ASSERT_EQ(online.State(), Online::ADH_STS_BATTLE);
  Feed(2, hgtools::WriteLose(100));
  Frames(1);
  EXPECT_EQ(online.DoneMask(), 0u);
  EXPECT_EQ(online.JoinedMask(), 0b11u);
  Feed(1, hgtools::WriteLose(100));
  Frames(1);
  EXPECT_EQ(online.DoneMask(), 0b10u);
  EXPECT_EQ(online.JoinedMask(), 0b1u);
}

TEST_F(OnlineBattleTest, AStartNobodyAnswersEndsAloneAfterTheWait) {
  Member(1);
  Online& online = StartOnline(0, 0, 0b11);
  Frames(Online::kWaitFrames - 1);
  EXPECT_TRUE(SentOfType(ADHOC_DORI_BATTLE_TIMEOUT).empty());
  Frames(1);
  const std::vector<Sent> timeouts = SentOfType(ADHOC_DORI_BATTLE_TIMEOUT);
  ASSERT_EQ(timeouts.size(), 1u);
  EXPECT_EQ(timeouts[0].slot, 0);  // only to itself
  LoopBack();
  Frames(1);
  EXPECT_EQ(online.State(), Online::ADH_STS_BATTLE_LONELYEND);
  EXPECT_EQ(online.ActorOf(1), nullptr);
  Frames(Online::kLonelyFrames - 2);
  EXPECT_EQ(battle_->Result(), CDoriBattle::kUndecided);
  Frames(1);
  EXPECT_EQ(battle_->Result(), CDoriBattle::kForced);
}

TEST_F(OnlineBattleTest, EqualWinTicksMakeNobodyTheWinnerAndBothEndForced) {
  Member(1);
  Online& online = StartOnline(0, 0, 0b11);
  Feed(1, hgtools::WriteHeroInfo(0, 20, 3, 44));
  Frames(3);
  ASSERT_EQ(online.State(), Online::ADH_STS_BATTLE);
  DefeatMonsters();
  sent_.clear();
  Frames(1);
  ASSERT_EQ(online.State(), Online::ADH_STS_SYNC_RESULT);
  const std::vector<Sent> claims = SentOfType(ADHOC_DORI_BATTLE_PRERESULT);
  ASSERT_EQ(claims.size(), 2u);  // to the member and to itself
  const uint32_t tick = claims[0].packet.U32(11);
  LoopBack();
  Feed(1, hgtools::WritePreResult(1, tick, 0));
  sent_.clear();
  Frames(1);
  const std::vector<Sent> results = SentOfType(ADHOC_DORI_BATTLE_RESULT);
  ASSERT_EQ(results.size(), 2u);
  for (const Sent& result : results) {
    EXPECT_EQ(result.packet.U8(10), 0);
    EXPECT_TRUE(result.reliable);
  }
  LoopBack();
  Frames(1);
  EXPECT_EQ(battle_->Result(), CDoriBattle::kForced);
}

TEST_F(OnlineBattleTest, TheLeaderDecidesTheEarliestClaimAndOnlyItsResultCounts) {
  struct Case {
    uint32_t memberTick;
    int ownResult;
  };
  // The member (player 0, the leader) claims at tick 5 against this machine's claim.
  for (const Case& c : {Case{5, 1}, Case{100000, 0}}) {
    SCOPED_TRACE(c.memberTick);
    Member(0);
    Online& online = StartOnline(1, 0, 0b11);
    Feed(0, hgtools::WriteHeroInfo(0, 20, 3, 44));
    Frames(2);
    DefeatMonsters();
    Frames(1);
    ASSERT_EQ(online.State(), Online::ADH_STS_SYNC_RESULT);
    // A result from a member that is not the leader is dropped.
    Feed(2, hgtools::WriteResult(1));
    Feed(1, hgtools::WriteResult(1));
    Frames(1);
    EXPECT_EQ(online.State(), Online::ADH_STS_SYNC_RESULT);
    // The leader's 1 goes to the earlier claim; a claim that loses gets 0 and ends forced.
    const bool ownWins = c.memberTick > static_cast<uint32_t>(online.Tick());
    Feed(0, hgtools::WriteResult(ownWins ? 1 : 0));
    Frames(2);
    EXPECT_EQ(battle_->Result(), ownWins ? CDoriBattle::kWon : CDoriBattle::kForced);
    battle_.reset();
    for (CCharDori*& hero : root_->playerHeroes) {
      if (hero != nullptr && hero != &Hero()) root_->removeDori(hero);
    }
  }
}

TEST_F(OnlineBattleTest, OnlyTheFirstTreasureClaimIsGrantedAndGrantsComeFromTheLeader) {
  Member(1);
  Member(2);
  Online& online = StartOnline(0, 0, 0b111);
  Feed(1, hgtools::WriteTreasure(0, 1));
  Feed(2, hgtools::WriteTreasure(0, 2));
  Frames(1);
  const std::vector<Sent> grants = SentOfType(ADHOC_DORI_BATTLE_TREASURE);
  ASSERT_EQ(grants.size(), 3u);  // members and self
  for (const Sent& grant : grants) {
    EXPECT_EQ(grant.packet.U8(10), 1);
    EXPECT_EQ(grant.packet.U8(11), 1);
  }
  LoopBack();
  Feed(2, hgtools::WriteTreasure(1, 2));  // not the leader's
  Frames(1);
  EXPECT_EQ(online.TreasureTaker(), 1);

  // The break-through grant goes to the claimant alone.
  sent_.clear();
  Feed(2, hgtools::WriteBreakThrough(0, 2));
  Feed(1, hgtools::WriteBreakThrough(0, 1));
  Frames(1);
  const std::vector<Sent> through = SentOfType(ADHOC_DORI_BREAKTHROUGH);
  ASSERT_EQ(through.size(), 1u);
  EXPECT_EQ(through[0].slot, 2);
  EXPECT_EQ(through[0].packet.U8(11), 2);
}

TEST_F(OnlineBattleTest, AJoinerStartsWhenTheLastMonsterOrTheCountCompletesTheList) {
  struct Case {
    bool countFirst;
  };
  for (const Case& c : {Case{true}, Case{false}}) {
    SCOPED_TRACE(c.countFirst);
    Member(0);
    Online& online = StartOnline(1, 2, 0b11);
    EXPECT_EQ(online.MemberRole(), 2);
    EXPECT_TRUE(online.LateJoiner());
    EXPECT_EQ(online.LeaderOf(), 0);
    Feed(0, hgtools::WriteHeroInfo(1, 20, 3, 44, 30, 0, 'A', 'B'));
    Feed(0, hgtools::WriteMonsterInfo(false, battletest::kSlimeId, 60, 1, 5, false, 0));
    if (c.countFirst) Feed(0, hgtools::WriteMonsterCount(2, 900));
    Feed(0, hgtools::WriteMonsterInfo(true, battletest::kSlimeId, 70, 5, 4, true, 700));
    if (!c.countFirst) Feed(0, hgtools::WriteMonsterCount(2, 900));
    Frames(1);
    EXPECT_EQ(online.State(), Online::ADH_STS_BATTLE);
    EXPECT_TRUE(online.MonstersComplete());
    // The completing packet's tick, then one fighting frame.
    EXPECT_EQ(online.Tick(), (c.countFirst ? 700 : 900) + 1);
    EXPECT_STREQ(battle_->Label(), "AB");
    battle_.reset();
    for (CCharDori*& hero : root_->playerHeroes) {
      if (hero != nullptr && hero != &Hero()) root_->removeDori(hero);
    }
  }
}

// A joiner guesses the leader until the last answer names it: the leader's
// monsters, arriving before the other members' answers, are still taken.
TEST_F(OnlineBattleTest, AJoinerTakesTheLeadersMonstersBeforeItKnowsWhoLeads) {
  Member(0);
  Member(1);
  Member(2);
  Online& online = StartOnline(3, 2, 0b1111);
  EXPECT_EQ(online.LeaderOf(), 0) << "its first guess";
  Feed(1, hgtools::WriteHeroInfo(1, 20, 3, 44, 30, 1, 'A', 'B'));
  Feed(1, hgtools::WriteMonsterInfo(true, battletest::kSlimeId, 60, 1, 5, false, 700));
  Feed(1, hgtools::WriteMonsterCount(1, 900));
  Frames(1);
  EXPECT_TRUE(online.MonstersComplete());
  EXPECT_EQ(online.State(), Online::ADH_STS_SYNC_START) << "two answers are still out";
  Feed(0, hgtools::WriteHeroInfo(1, 20, 3, 44, 30, 1));
  Feed(2, hgtools::WriteHeroInfo(1, 20, 3, 44, 30, 1));
  Frames(1);
  EXPECT_EQ(online.State(), Online::ADH_STS_BATTLE);
  EXPECT_EQ(online.LeaderOf(), 1);
}

TEST_F(OnlineBattleTest, AChallengeIsAnsweredAndTheLeaderSendsTheMonsters) {
  Member(2, 2);
  Online& online = StartOnline(0, 0, 0b1);
  EXPECT_EQ(online.State(), Online::ADH_STS_BATTLE);
  Feed(2, hgtools::WriteChallenge(10, 2, 30, 12));
  Feed(2, hgtools::WriteChallenge(10, 2, 30, 12));  // a repeat reuses the joiner's record
  Frames(1);
  EXPECT_EQ(online.JoinedMask(), 0b101u);
  ASSERT_NE(online.ActorOf(2), nullptr);
  int listed = 0;
  for (int i = 0; i < CDoriBattle::kListSize; ++i) listed += battle_->Listed(i) == online.ActorOf(2) ? 1 : 0;
  EXPECT_EQ(listed, 1);
  const std::vector<Sent> monsters = SentOfType(ADHOC_DORI_BATTLE_MONSTERINFO);
  const std::vector<Sent> counts = SentOfType(ADHOC_DORI_BATTLE_MONSTERCOUNT);
  ASSERT_EQ(monsters.size(), 4u);
  ASSERT_EQ(counts.size(), 2u);
  EXPECT_EQ(counts[0].packet.U8(10), 2);
  EXPECT_EQ(monsters[1].packet.U8(10), 1);  // the last of the list
  EXPECT_EQ(monsters[1].slot, 2);
}

TEST_F(OnlineBattleTest, AHeroKilledByAHeroLosesHalfItsLevels) {
  Member(1);
  Hero().expBase = 10;
  Hero().expStep = 5;
  Hero().expMax = 100000;
  Hero().SetExpForLevel(9);
  ASSERT_EQ(Hero().level, 10);
  Online& online = StartOnline(0, 1, 0b11);  // side 2 against the member on side 1
  Feed(1, hgtools::WriteHeroInfo(0, 20, 3, 44));
  Frames(2);
  ASSERT_EQ(online.State(), Online::ADH_STS_BATTLE);
  EXPECT_TRUE(online.SideMixed());
  BattleActor& hero = battle_->Hero();
  BattleActor* killer = online.ActorOf(1);
  ASSERT_NE(killer, nullptr);
  killer->status[kStatAtk] = 1000;
  hero.status[kStatHp] = 1;
  hero.x = killer->x;
  // A hero on side 2 is a boss to the other side: a blow without the leader's grant leaves 1 HP and asks for it.
  sent_.clear();
  battle_->ResolveAttack(*killer, hero);
  EXPECT_EQ(hero.status[kStatHp], 1);
  const std::vector<Sent> asked = SentOfType(ADHOC_DORI_BREAKTHROUGH);
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_EQ(asked[0].packet.U8(11), 1);
  Feed(0, hgtools::WriteBreakThrough(1, 1));
  Frames(1);
  ASSERT_EQ(online.Finisher(), 1);
  sent_.clear();
  hero.status[kStatHp] = 1;
  hero.x = killer->x;
  battle_->ResolveAttack(*killer, hero);
  ASSERT_EQ(hero.state, kActorDying);
  hero.x = 4000.0f;  // thrown off its back edge (the right one on side 2)
  Frames(1);
  EXPECT_EQ(battle_->Result(), CDoriBattle::kLost);
  EXPECT_EQ(Hero().level, 5);
  const std::vector<Sent> lose = SentOfType(ADHOC_DORI_BATTLE_LOSE);
  ASSERT_EQ(lose.size(), 1u);
  EXPECT_EQ(lose[0].slot, kVersusAllSlots);
  EXPECT_EQ(lose[0].packet.U8(10), 1);
}

TEST_F(OnlineBattleTest, BadEventsAreDroppedBeforeTheyAct) {
  Member(1);
  Online& online = StartOnline(0, 0, 0b11);
  // Senders outside 0-3 never reach the queue; a full queue takes no more.
  EXPECT_EQ(battle_->PushNetEvent(4, hgtools::WriteTimeOut().data()), -1);
  EXPECT_EQ(battle_->PushNetEvent(-1, hgtools::WriteTimeOut().data()), -1);
  // A start form with a bad form byte, a leader outside 0-3, a time-out from another machine.
  Feed(1, hgtools::WriteHeroInfo(7, 20, 3, 44));
  Feed(1, hgtools::WriteTimeOut());
  Feed(1, hgtools::WriteTreasure(0, 200));
  Feed(1, hgtools::WriteBreakThrough(3, 1));
  Frames(1);
  EXPECT_EQ(online.State(), Online::ADH_STS_SYNC_START);
  EXPECT_EQ(online.ReportedMask(), 0b1u);
  EXPECT_TRUE(SentOfType(ADHOC_DORI_BATTLE_TREASURE).empty());
  EXPECT_TRUE(SentOfType(ADHOC_DORI_BREAKTHROUGH).empty());
  for (size_t i = 0; i < Online::kQueueBound; ++i) EXPECT_EQ(battle_->PushNetEvent(1, hgtools::WriteAction(0).data()), 0);
  EXPECT_EQ(battle_->PushNetEvent(1, hgtools::WriteAction(0).data()), -1);
  EXPECT_EQ(online.QueuedEvents(), Online::kQueueBound);
}

TEST_F(OnlineBattleTest, OfflineBattlesTakeNoEvents) {
  root_->State().online = false;
  Start(1);
  EXPECT_EQ(battle_->Online(), nullptr);
  EXPECT_EQ(battle_->PushNetEvent(1, hgtools::WriteAction(0).data()), -1);
}

}  // namespace
