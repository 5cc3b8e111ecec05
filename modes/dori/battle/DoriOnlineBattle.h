// DoriOnlineBattle: a hero battle fought together with other players: the member bookkeeping, the leader, the queued events of the other machines and the online end states.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>

#include "modes/dori/battle/DoriBattlePackets.h"

class CCharDori;
class CDoriBattle;
struct BattleActor;

class DoriOnlineBattle {
 public:
  // The battle's online status.
  enum Status : int {
    ADH_STS_INIT = 0,
    ADH_STS_SYNC_START = 1,  // waiting for the members' heroes and, for a joiner, the monsters
    ADH_STS_BATTLE = 2,
    ADH_STS_SYNC_PRERESULT = 3,  // named, never entered
    ADH_STS_SYNC_RESULT = 4,     // a win was claimed; waiting for the outcome
    ADH_STS_BATTLE_END = 5,
    ADH_STS_BATTLE_FORCEDEND = 6,
    ADH_STS_BATTLE_LONELYEND = 7,
  };
  static constexpr int kPlayers = 4;
  static constexpr int kNobody = -1;
  static constexpr int kWaitFrames = 85;
  static constexpr int kLonelyFrames = 60;
  static constexpr int kHeartbeatPeriod = 30;
  // A peer cannot grow the queue past this; later events are dropped with a line.
  static constexpr size_t kQueueBound = 256;
  // Battle ids from here up are the field's fixed encounters.
  static constexpr int32_t kFixedEncounterId = 500000;
  static constexpr int kMismatchFrames = 120;
  // Stored results besides won and lost.
  static constexpr int kResultNone = -1;
  static constexpr int kResultForced = 2;
  // Object row kind of a treasure.
  static constexpr int32_t kKindTreasure = 5;

  // A member's win claim as the leader keeps it.
  struct Claim {
    int16_t claim = 0;
    int16_t lateJoiner = 0;
    uint32_t tick = 0;
  };

  explicit DoriOnlineBattle(CDoriBattle& battle);
  // The queued events go with the battle, and so does the own hero's oldest
  // network command, which the battle has taken up.
  ~DoriOnlineBattle();
  DoriOnlineBattle(const DoriOnlineBattle&) = delete;
  DoriOnlineBattle& operator=(const DoriOnlineBattle&) = delete;

  // The start instead of the offline one: the announcement, the members'
  // actors, the monsters when this machine starts the battle, and the wait.
  void Start(CCharDori* hero);

  // 0 when queued; -1 when the event is dropped (a sender outside 0-3, the queue full).
  int PushNetEvent(int sender, const uint8_t* packet);
  // The own hero's oldest network command first, then the oldest event; false when both are empty.
  bool PopNetEvent(NetEventEntry* out);
  size_t QueuedEvents() const { return queue_.size(); }

  // The frame's part before the play: heartbeat, events, tick, stop check and
  // countdown. False when the battle does nothing more this frame.
  bool BeforePlay();
  // The frame's part after the play: the changed action and the end steps.
  void AfterPlay();

  void SendToMembers(GamePacket& packet, bool includeSelf);
  void SendToOne(GamePacket& packet, int player);
  // Whether the sender may send a joiner the monsters of the battle under way.
  bool MayAnswerJoin(int sender);
  int LeaderOf();
  bool IsLeader();
  void RemoveMember(int player);
  // The actor of a player in this battle, or null.
  BattleActor* ActorOf(int player);
  // The player whose hero the actor is, or -1.
  int PlayerOf(const BattleActor& actor) const;
  // Whether the attacker may finish the victim; a hit that may not leaves it at
  // 1 HP and asks the leader for the right.
  bool MayKill(const BattleActor& attacker, BattleActor& victim);
  // 0 fine; -1 a starting role held twice; -2 the members differ for too long.
  int CheckMembers();

  Status State() const { return status_; }
  int MemberRole() const { return memberRole_; }
  uint32_t JoinedMask() const { return joined_; }
  uint32_t ReportedMask() const { return reported_; }
  uint32_t DoneMask() const { return done_; }
  int32_t Tick() const { return tick_; }
  int Countdown() const { return countdown_; }
  int StoredResult() const { return storedResult_; }
  int TreasureTaker() const { return treasureTaker_; }
  int Finisher() const { return finisher_; }
  bool MonstersComplete() const { return monstersComplete_; }
  int MonstersReceived() const { return monstersReceived_; }
  bool SideMixed() const { return sideMixed_; }
  bool LateJoiner() const { return lateJoiner_; }
  int32_t BattleId() const { return battleId_; }
  int MyPlayer() const;

 private:
  static uint32_t Bit(int player) { return player >= 0 && player < kPlayers ? 1u << player : 0u; }
  static bool IsPlayer(int player) { return player >= 0 && player < kPlayers; }
  void Apply(const NetEventEntry& event);
  void OnHeartbeat(int sender, const GamePacket& packet);
  void OnAction(int sender, const GamePacket& packet);
  void OnHeroInfo(int sender, const GamePacket& packet);
  void OnMonsterInfo(int sender, const GamePacket& packet);
  void OnMonsterCount(int sender, const GamePacket& packet);
  void OnChallenge(int sender, const GamePacket& packet);
  void OnLose(int sender);
  void OnPreResult(int sender, const GamePacket& packet);
  void OnResult(int sender, const GamePacket& packet);
  void OnInterruption(int sender);
  void OnTimeOut(int sender);
  void OnClaim(int sender, const GamePacket& packet, bool treasure);
  // The hero state a type 26 or 29 carries, on the actor.
  void TakeHeroState(BattleActor& actor, const GamePacket& packet, bool withPosition);
  void MonstersCompleted(int32_t tick);
  void GoOnWhenReady();
  bool AllReported() const { return (reported_ & joined_) == joined_; }
  bool AllDone() const { return (done_ & joined_) == joined_; }
  void SendResults();
  void SendHeroInfo(bool answer, int to);
  void SendChallenge();
  void SendMonsterList(int to);
  void LoseStep();
  void SpawnMembers(CCharDori* hero);
  // The hero of a player among the root's heroes, or null.
  CCharDori* HeroOf(int player) const;
  static int TeamOfRole(int32_t role) { return role == 1 || role == 3 ? 2 : 1; }
  // Ends the battle with the state's result, once.
  void Finish(int result);
  void Log(const char* what, int sender, const GamePacket& packet) const;

  CDoriBattle& battle_;
  std::deque<NetEventEntry> queue_;
  Status status_ = ADH_STS_INIT;
  int memberRole_ = 0;
  uint32_t joined_ = 0;
  uint32_t reported_ = 0;
  uint32_t done_ = 0;
  uint32_t finisherRequests_ = 0;
  uint32_t treasureRequests_ = 0;
  int storedResult_ = kResultNone;
  bool claimed_ = false;
  int32_t tick_ = 0;
  int timeoutFrames_ = 0;
  int finisher_ = kNobody;
  int treasureTaker_ = kNobody;
  bool monstersComplete_ = false;
  int monstersReceived_ = 0;
  int monstersExpected_ = -1;
  uint32_t lastFlagsSent_ = 0;
  bool lateJoiner_ = false;
  bool sideMixed_ = false;
  bool stopped_ = false;
  int countdown_ = -1;
  int leader_ = kNobody;
  Claim claims_[kPlayers] = {};
  int32_t battleId_ = 0;
  int mismatchFrames_ = 0;
  int frames_ = 0;
  bool finished_ = false;
  BattleActor* members_[kPlayers] = {};
};
