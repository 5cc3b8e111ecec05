// The online hero battle: set-up with the members, the per-frame exchange, the events of the other machines, the leader's decisions and the end states.
#include "modes/dori/battle/DoriOnlineBattle.h"

#include <bit>
#include <cstdio>

#include "compat/Log.h"
#include "modes/dori/battle/CDoriBattle.h"
#include "modes/dori/root/CDoriZemra.h"
#include "runtime/Global.h"
#include "runtime/progress/FlagSet.h"
#include "runtime/services/VersusLink.h"
#include "world/chars/CCharDori.h"

namespace {

// Event flags: 99 ends the versus game, 188 stops a fixed encounter whose members disagree.
constexpr int kVersusOverFlag = 99;
constexpr int kMembersStopFlag = 188;
// A joiner on side 2 of a dungeon stands this far into the double-wide arena.
constexpr float kDungeonSideOffset = 480.0f;
// The gap between neighbours of one team at the start; SpawnMembers places them at multiples of
// it.
constexpr float kMemberSpacing = 32.0f;

// A position travels in one byte as tens: 1234 becomes 123 and is read back as 1230, so the units
// digit is lost. Read as an unsigned byte, the range ends at 2550.
int ByteOf(float value) { return static_cast<int>(value / 10.0f); }

}  // namespace

DoriOnlineBattle::DoriOnlineBattle(CDoriBattle& battle) : battle_(battle) {}

DoriOnlineBattle::~DoriOnlineBattle() {
  // The battle's actors have let go of their characters by now; the root still holds the hero.
  CCharDori* own = battle_.root_ != nullptr ? battle_.root_->State().ownHero : nullptr;
  DoriNetCommand dropped;
  if (own != nullptr) own->PopNetCommand(&dropped);
}

int DoriOnlineBattle::MyPlayer() const { return VersusMyPlayerNumber(); }

void DoriOnlineBattle::Log(const char* what, int sender, const GamePacket& packet) const {
  compat::LogLine("DoriOnlineBattle: type %u from player %d dropped: %s", packet.Type(), sender, what);
}

// Matches on playerIndex, not on the slot, so a hero is found wherever it stands in the root's
// list. Null when the number is no player's or no hero carries it.
CCharDori* DoriOnlineBattle::HeroOf(int player) const {
  CDoriZemra* root = battle_.root_;
  if (root == nullptr || !IsPlayer(player)) return nullptr;
  for (CCharDori* hero : root->playerHeroes) {
    if (hero != nullptr && hero->playerIndex == player) return hero;
  }
  return nullptr;
}

// The own player maps to the battle's hero, because members_ holds no entry for the own number. An
// actor out of use or without a character counts as missing, so the handlers can use `character`
// after one null test.
BattleActor* DoriOnlineBattle::ActorOf(int player) {
  if (!IsPlayer(player)) return nullptr;
  BattleActor* actor = player == MyPlayer() ? &battle_.Hero() : members_[player];
  return actor != nullptr && actor->inUse && actor->character != nullptr ? actor : nullptr;
}

// The reverse of ActorOf, by address: slot 0 is the own hero and the others are looked up in
// members_. A monster or companion gives kNobody.
int DoriOnlineBattle::PlayerOf(const BattleActor& actor) const {
  if (&actor == &battle_.objects_[0]) return MyPlayer();
  for (int p = 0; p < kPlayers; ++p) {
    if (members_[p] == &actor) return p;
  }
  return kNobody;
}

void DoriOnlineBattle::SpawnMembers(CCharDori* hero) {
  const int me = MyPlayer();
  const int ownTeam = TeamOfRole(hero->role);
  int offsets[3] = {0, 0, 0};  // by team; the own side's first member stands 32 away
  offsets[ownTeam] = 1;
  CDoriZemra* root = battle_.root_;
  for (int slot = 0; slot < CDoriZemra::kPlayerSlots; ++slot) {
    CCharDori* member = root->playerHeroes[slot];
    if (member == nullptr || member == hero || !IsPlayer(member->playerIndex) || member->playerIndex == me) continue;
    // Id 0 is no battle: heroes back on the field all hold it.
    if (battleId_ == 0 || member->battle.battleId != battleId_) continue;
    const int team = TeamOfRole(member->role);
    BattleActor* actor = battle_.SpawnMember(team, member, nullptr);
    if (actor == nullptr) continue;
    // The count goes up after use. With the own team 0, its first member stands 32 to the left and
    // the second 64; the first opponent on team 1 keeps its spawn place and the next stands 32 to
    // the right.
    const float shift = kMemberSpacing * static_cast<float>(offsets[team]++);
    actor->x += team == 1 ? shift : -shift;
    // LoseStep reads this later: a defeat with no known opponent costs gold only when the sides
    // were mixed.
    if (team != ownTeam) sideMixed_ = true;
    members_[member->playerIndex] = actor;
  }
}

// Resets the state of the last battle before anything is spawned, since SpawnMembers already
// relies on battleId_, members_ and sideMixed_. The role then picks one of three starts: alone,
// starting with others, or joining a battle that is under way.
void DoriOnlineBattle::Start(CCharDori* hero) {
  if (hero == nullptr) return;
  if (battle_.root_ != nullptr) battle_.root_->SendInToTheBattle();
  hero->lastBattleId = hero->battle.battleId;

  status_ = ADH_STS_INIT;
  battleId_ = hero->battle.battleId;
  // Only four players exist: the record's other bits name nobody.
  joined_ = hero->battle.participants & 0x0Fu;
  // The own player counts as reported from the start: its hero info is not sent to itself, so
  // waiting for that bit would end in a time-out.
  reported_ = Bit(MyPlayer());
  done_ = finisherRequests_ = treasureRequests_ = 0;
  storedResult_ = kResultNone;
  finisher_ = treasureTaker_ = leader_ = kNobody;
  claimed_ = false;
  // -1 is a stopped timer; BeforePlay counts down only from values above 0.
  countdown_ = -1;
  // -1 means the count packet has not come yet. 0 is a real answer, from a leader with no monsters
  // left.
  monstersExpected_ = -1;
  monstersReceived_ = 0;
  monstersComplete_ = false;
  lateJoiner_ = sideMixed_ = stopped_ = false;
  tick_ = timeoutFrames_ = mismatchFrames_ = 0;
  for (Claim& claim : claims_) claim = Claim{};
  for (BattleActor*& member : members_) member = nullptr;

  battle_.SpawnDori(TeamOfRole(hero->role), hero);
  SpawnMembers(hero);
  // Only roles 0 and 1 build the monsters from the record. Roles 2 and 3 get the ones still
  // standing from the leader, with their current place and HP, so spawning here would double them.
  if (hero->battle.monsterTeam >= 0 && (hero->role == 0 || hero->role == 1)) {
    battle_.SpawnMonsterTeam(hero->battle.monsterTeam);
  }
  if (hero->role == 2 || hero->role == 3) {
    memberRole_ = 2;
  } else {
    // Two or more members need an exchange first: a mask of 0x05 has two bits set and gives role
    // 1, while 0x01 gives role 0 and the battle starts at once.
    memberRole_ = std::popcount(joined_) >= 2 ? 1 : 0;
  }
  if (memberRole_ == 0) {
    status_ = ADH_STS_BATTLE;
  } else if (memberRole_ == 1) {
    SendHeroInfo(false, kNobody);
    // If the others have not all reported when this runs out, the time-out handler ends the battle
    // as a lonely one.
    countdown_ = kWaitFrames;
    status_ = ADH_STS_SYNC_START;
  } else {
    SendChallenge();
    lateJoiner_ = true;
    countdown_ = kWaitFrames;
    status_ = ADH_STS_SYNC_START;
  }
  // Called for its effect: it settles leader_ now. lateJoiner_ has to be set by this point, or a
  // joiner could pick itself.
  LeaderOf();
}

// Copies the packet, so the caller keeps its buffer. Returns 0 when queued and -1 when dropped.
int DoriOnlineBattle::PushNetEvent(int sender, const uint8_t* packet) {
  if (packet == nullptr || !IsPlayer(sender)) {
    compat::LogLine("DoriOnlineBattle: an event from player %d is no player's; dropped", sender);
    return -1;
  }
  // A full queue refuses the newest event; those already waiting keep their order.
  if (queue_.size() >= kQueueBound) {
    compat::LogLine("DoriOnlineBattle: the event queue holds %zu events; type %u from player %d dropped", queue_.size(),
                    packet[kGamePacketType], sender);
    return -1;
  }
  NetEventEntry& entry = queue_.emplace_back();
  entry.sender = sender;
  std::memcpy(entry.packet, packet, kGamePacketBytes);
  return 0;
}

// The hero's own command queue is emptied before queue_, so the order of events holds within each
// queue but not between the two.
bool DoriOnlineBattle::PopNetEvent(NetEventEntry* out) {
  if (out == nullptr) return false;
  if (auto* hero = dynamic_cast<CCharDori*>(battle_.Hero().character)) {
    DoriNetCommand command;
    if (hero->PopNetCommand(&command)) {
      *out = EventOf(command);
      return true;
    }
  }
  if (queue_.empty()) return false;
  *out = queue_.front();
  queue_.pop_front();
  return true;
}

void DoriOnlineBattle::SendToMembers(GamePacket& packet, bool includeSelf) {
  // A defeat goes to all slots, whatever joined_ and includeSelf say; OnLose sorts out those of
  // other battles.
  if (packet.Type() == ADHOC_DORI_BATTLE_LOSE) {
    VersusSendToFast(packet.bytes, kVersusAllSlots);
    return;
  }
  const int me = MyPlayer();
  for (int p = 0; p < kPlayers; ++p) {
    if ((joined_ & Bit(p)) == 0 || (p == me && !includeSelf)) continue;
    SendToOne(packet, p);
  }
}

void DoriOnlineBattle::SendToOne(GamePacket& packet, int player) {
  if (!IsPlayer(player)) return;
  const uint8_t type = packet.Type();
  // The two packets that settle a battle go out by VersusSendTo, the rest by the fast call.
  if (type == ADHOC_DORI_BATTLE_RESULT || type == ADHOC_DORI_BATTLE_INTERRUPTION) {
    VersusSendTo(packet.bytes, player);
  } else {
    VersusSendToFast(packet.bytes, player);
  }
}

// The leader stays the same while it is in joined_; otherwise the lowest joined number takes over.
// With joined_ 0b1010 player 1 leads, and once it is removed player 3 does. The machines agree as
// long as their masks do.
int DoriOnlineBattle::LeaderOf() {
  if (IsPlayer(leader_) && (joined_ & Bit(leader_)) != 0) return leader_;
  // Must be read before leader_ is cleared below. It holds only while a joiner has no leader yet;
  // after a known leader leaves, leader_ still has the old number here and the joiner may be
  // chosen itself.
  const bool skipSelf = lateJoiner_ && leader_ == kNobody;
  const int me = MyPlayer();
  leader_ = kNobody;
  for (int p = 0; p < kPlayers && leader_ == kNobody; ++p) {
    if ((joined_ & Bit(p)) != 0 && !(skipSelf && p == me)) leader_ = p;
  }
  return leader_;
}

bool DoriOnlineBattle::IsLeader() { return LeaderOf() == MyPlayer(); }

void DoriOnlineBattle::RemoveMember(int player) {
  if (!IsPlayer(player)) return;
  // OnClaim grants only while one player alone has asked. Clearing both masks lets a new request
  // be granted when the player who held the grant has gone.
  finisherRequests_ = 0;
  treasureRequests_ = 0;
  joined_ &= ~Bit(player);
  // The actor is only marked for removal, and members_ keeps its pointer.
  if (player != MyPlayer() && members_[player] != nullptr) members_[player]->state = kActorRemoved;
}

// Two forms share one layout. The start form goes to the other members and ends with the HP; the
// answer goes to one joiner and adds the arena position, the leader and two characters of the
// label.
void DoriOnlineBattle::SendHeroInfo(bool answer, int to) {
  BattleActor& hero = battle_.Hero();
  if (hero.character == nullptr) return;
  auto* dori = dynamic_cast<CCharDori*>(hero.character);
  float speed = hero.speed;
  // The receiver reads the speed as an unsigned byte, so -3 would arrive as 253. The hero's move
  // speed goes in its place.
  if (answer && speed < 0.0f && dori != nullptr) speed = dori->GetMoveSpeed();
  GamePacket info(ADHOC_DORI_BATTLE_HEROINFO);
  info.Put8(10, answer ? 1 : 0).Put8(11, ByteOf(hero.character->GetX())).Put8(12, static_cast<int>(speed));
  info.Put32(13, hero.status[kStatHp]);
  if (answer) {
    info.Put8(17, ByteOf(hero.x)).Put8(18, LeaderOf()).Put8(19, battle_.label_[0]);
    info.Put8(20, battle_.label_[0] != '\0' ? battle_.label_[1] : 0);
    SendToOne(info, to);
  } else {
    SendToMembers(info, false);
  }
}

// Uses the same offsets as an answering hero info, so TakeHeroState can read both.
void DoriOnlineBattle::SendChallenge() {
  BattleActor& hero = battle_.Hero();
  if (hero.character == nullptr) return;
  float x = hero.x;
  // A joiner on another side than 1 reports a place further into the arena: 400 is sent as 880,
  // which is byte 88.
  if (battle_.IsDungeon() && hero.status[kStatSide] != 1) x += kDungeonSideOffset;
  GamePacket challenge(ADHOC_DORI_BATTLE_CHALLENGE);
  challenge.Put8(10, 1).Put8(11, ByteOf(hero.character->GetX())).Put8(12, static_cast<int>(hero.speed));
  challenge.Put32(13, hero.status[kStatHp]).Put8(17, ByteOf(x));
  SendToMembers(challenge, false);
}

// Sends one packet per living slot of side 2 that has a table row, then their count. The first
// pass finds the last such slot, because only that monster's packet carries the end mark and the
// tick.
void DoriOnlineBattle::SendMonsterList(int to) {
  int last = -1;
  for (int i = 1; i < CDoriBattle::kObjects; ++i) {
    const BattleActor& actor = battle_.objects_[i];
    // Has to select the same actors as the second loop; otherwise the slot taken for the last
    // would be skipped and no monster packet would carry the tick.
    if (actor.inUse && actor.status[kStatSide] == 2 && actor.character != nullptr && actor.character->GetRow()) last = i;
  }
  int sent = 0;
  for (int i = 1; i <= last; ++i) {
    const BattleActor& actor = battle_.objects_[i];
    const OBJECT_TBL* row = actor.inUse && actor.character != nullptr ? actor.character->GetRow() : nullptr;
    if (row == nullptr || actor.status[kStatSide] != 2) continue;
    const float magnitude = actor.speed < 0.0f ? -actor.speed : actor.speed;
    // Whole numbers would turn a speed below 1 into 0, so it is sent tenfold with byte 19 set: 0.5
    // travels as 5 and is divided again on arrival. From 1 up the fraction is cut, 2.5 to 2.
    const bool tenfold = magnitude < 1.0f;
    GamePacket monster(ADHOC_DORI_BATTLE_MONSTERINFO);
    monster.Put8(10, i == last ? 1 : 0).Put16(11, row->id).Put8(13, ByteOf(actor.x));
    monster.Put8(14, static_cast<int>(tenfold ? magnitude * 10.0f : magnitude)).Put32(15, actor.status[kStatHp]);
    monster.Put8(19, tenfold ? 1 : 0);
    if (i == last) monster.Put32(20, tick_ + 5);
    SendToOne(monster, to);
    ++sent;
  }
  GamePacket count(ADHOC_DORI_BATTLE_MONSTERCOUNT);
  // The tick is sent here too, since either this packet or the last monster may be the one that
  // completes the joiner's set.
  count.Put8(10, sent).Put32(11, tick_ + 5);
  SendToOne(count, to);
}

// Runs the exchange ahead of the frame's play: heartbeat, waiting events, the clock, the member
// check and the timer. Returns false while the members are still being synchronised.
bool DoriOnlineBattle::BeforePlay() {
  ++frames_;
  if (frames_ % kHeartbeatPeriod == 0) {
    const BattleActor& hero = battle_.Hero();
    GamePacket beat(ADHOC_DORI_BATTLE_HEARTBEAT);
    beat.Put8(10, hero.character != nullptr ? hero.character->GetDirection() : hero.direction);
    beat.Put32(11, hero.status[kStatHp]).Put32(15, tick_);
    SendToMembers(beat, false);
  }
  NetEventEntry event;
  // Stops at the event that ends the battle, so a later one in the queue cannot replace the stored
  // result before AfterPlay uses it.
  while (!finished_ && PopNetEvent(&event)) {
    Apply(event);
    if (status_ == ADH_STS_BATTLE_END || status_ == ADH_STS_BATTLE_FORCEDEND) break;
  }
  // The clock runs only in battle, and the leader's heartbeat corrects it on the other machines.
  // SendResults compares claims by this clock.
  if (status_ == ADH_STS_BATTLE) ++tick_;
  const Global* global = Global::Existing();
  FlagSet* flags = global != nullptr ? global->eventFlags : nullptr;
  // With the versus game over, CheckMembers is not even called, so its mismatch count stands
  // still. stopped_ lets the flag be raised once per battle.
  if ((flags == nullptr || !flags->Test(kVersusOverFlag)) && CheckMembers() != 0 && !stopped_) {
    if (flags != nullptr) flags->Set(kMembersStopFlag, 1);
    battle_.Hero().speed = 0.0f;
    stopped_ = true;
  }
  // Fires once: the step from 1 to 0 sends the time-out and the timer goes back to -1. The packet
  // is then handled as an event, like those of the other players.
  if (countdown_ > 0 && --countdown_ == 0) {
    countdown_ = -1;
    // The session hands a packet for the own player back through the receiving handlers.
    GamePacket timeout(ADHOC_DORI_BATTLE_TIMEOUT);
    VersusSendToFast(timeout.bytes, MyPlayer());
  }
  return status_ != ADH_STS_SYNC_START;
}

void DoriOnlineBattle::AfterPlay() {
  const BattleActor& hero = battle_.Hero();
  // Input flags are sent only when they change, as the whole word; the receiver keeps the last one
  // until the next arrives.
  if (hero.flags != lastFlagsSent_) {
    lastFlagsSent_ = hero.flags;
    GamePacket action(ADHOC_DORI_BATTLE_ACTION);
    action.Put32(13, static_cast<int32_t>(hero.flags));
    SendToMembers(action, false);
  }
  if (finished_) return;
  if (status_ == ADH_STS_BATTLE_FORCEDEND) {
    // An interruption has stored a loss by now and a time-out a forced end; kResultForced covers
    // the case where nothing was stored.
    Finish(storedResult_ == kResultNone ? kResultForced : storedResult_);
  } else if (status_ == ADH_STS_BATTLE_LONELYEND) {
    // The lonely end is held for kLonelyFrames frames; OnTimeOut set the counter to 0 on entering
    // this state.
    if (++timeoutFrames_ >= kLonelyFrames) Finish(kResultForced);
  } else if (status_ == ADH_STS_BATTLE_END) {
    // A loss unless something below says otherwise. A player who claimed the win without getting
    // it ends with kResultForced, not a loss, and a win of side two comes before the leader's
    // answer.
    int result = CDoriBattle::kLost;
    if (battle_.sideTwoWin_) {
      result = kResultForced;
    } else if (claimed_ && storedResult_ != CDoriBattle::kWon) {
      result = kResultForced;
    } else if (storedResult_ == CDoriBattle::kWon) {
      result = CDoriBattle::kWon;
    }
    // In a fixed encounter a winner on side 2 does not get the win itself.
    if (result == CDoriBattle::kWon && battleId_ >= kFixedEncounterId && hero.status[kStatSide] == 2) {
      result = kResultForced;
    }
    Finish(result);
  } else if (status_ == ADH_STS_BATTLE) {
    const int end = battle_.CheckEnd();
    if (end == CDoriBattle::kWon) {
      // A win is only a claim until the leader answers. The claim also goes to the own player, so
      // that OnPreResult records it here too; the timer covers a leader who never answers.
      countdown_ = kWaitFrames;
      GamePacket claim(ADHOC_DORI_BATTLE_PRERESULT);
      claim.Put8(10, 1).Put32(11, tick_).Put8(15, lateJoiner_ ? 1 : 0);
      SendToMembers(claim, true);
      claimed_ = true;
      status_ = ADH_STS_SYNC_RESULT;
    } else if (end == CDoriBattle::kLost) {
      LoseStep();
      // A defeat needs no answer from the leader and finishes in this same frame, so the end state
      // LoseStep sets is not evaluated again.
      Finish(CDoriBattle::kLost);
    }
  }
}

// finished_ stops both the event loop and the end checks in AfterPlay, so FinishBattle is called
// once from here.
void DoriOnlineBattle::Finish(int result) {
  finished_ = true;
  battle_.result_ = result;
  battle_.FinishBattle(result);
}

// Works out who made the kill and what the defeat costs, tells all players, and takes the own
// player out of the battle.
void DoriOnlineBattle::LoseStep() {
  BattleActor& hero = battle_.Hero();
  auto* own = dynamic_cast<CCharDori*>(hero.character);
  const int opponentIndex = battle_.IndexOf(battle_.lastOpponent_[0]);
  BattleActor* opponent = opponentIndex >= 0 ? &battle_.objects_[opponentIndex] : nullptr;
  int killer = kNoPlayerKiller;
  // An opponent without a table row is a hero, not a monster. For a monster the killer stays
  // kNoPlayerKiller and neither penalty applies.
  if (opponent != nullptr && opponent->character != nullptr && !CDoriBattle::HasRow(*opponent)) {
    const int player = PlayerOf(*opponent);
    if (IsPlayer(player)) killer = player;
    // Level 1 is left out because 1 / 2 - 1 would be -1. Level 2 gives 0 and level 9 gives 3.
    if (own != nullptr && own->level > 1) {
      // Beaten by another hero: the experience goes back to the start of half the level.
      own->SetExpForLevel(own->level / 2 - 1);
      own->CalcStatus();
    }
  } else if (opponent == nullptr && sideMixed_ && own != nullptr) {
    // Whole-number division: 101 gold becomes 50.
    own->gold /= 2;
  }
  GamePacket lose(ADHOC_DORI_BATTLE_LOSE);
  lose.Put8(10, killer);
  SendToMembers(lose, true);
  // The other machines clear the same bit in OnLose, so a losing leader hands over everywhere. The
  // own copy of the packet then finds the bit gone and is ignored.
  joined_ &= ~Bit(MyPlayer());
  storedResult_ = CDoriBattle::kLost;
  status_ = ADH_STS_BATTLE_END;
}

void DoriOnlineBattle::Apply(const NetEventEntry& event) {
  const GamePacket packet = GamePacket::From(event.packet);
  const int sender = event.sender;
  // Events from the hero's command queue have not passed PushNetEvent's check. The handlers shift
  // by the sender and index arrays with it, so it is tested again here.
  if (!IsPlayer(sender)) return;
  switch (packet.Type()) {
    case ADHOC_DORI_BATTLE_HEARTBEAT: OnHeartbeat(sender, packet); break;
    case ADHOC_DORI_BATTLE_ACTION: OnAction(sender, packet); break;
    case ADHOC_DORI_BATTLE_HEROINFO: OnHeroInfo(sender, packet); break;
    case ADHOC_DORI_BATTLE_MONSTERINFO: OnMonsterInfo(sender, packet); break;
    case ADHOC_DORI_BATTLE_MONSTERCOUNT: OnMonsterCount(sender, packet); break;
    case ADHOC_DORI_BATTLE_CHALLENGE: OnChallenge(sender, packet); break;
    case ADHOC_DORI_BATTLE_LOSE: OnLose(sender); break;
    case ADHOC_DORI_BATTLE_PRERESULT: OnPreResult(sender, packet); break;
    case ADHOC_DORI_BATTLE_RESULT: OnResult(sender, packet); break;
    case ADHOC_DORI_BATTLE_INTERRUPTION: OnInterruption(sender); break;
    case ADHOC_DORI_BATTLE_TIMEOUT: OnTimeOut(sender); break;
    case ADHOC_DORI_BATTLE_TREASURE: OnClaim(sender, packet, true); break;
    case ADHOC_DORI_BREAKTHROUGH: OnClaim(sender, packet, false); break;
    default: break;
  }
}

void DoriOnlineBattle::OnHeartbeat(int sender, const GamePacket& packet) {
  if (status_ != ADH_STS_BATTLE) return;
  BattleActor* actor = sender != MyPlayer() ? ActorOf(sender) : nullptr;
  if (actor == nullptr) return;
  const int direction = packet.S8(10);
  // A bad facing drops the whole packet, its HP and tick included.
  if (direction < 0 || direction > 3) {
    Log("a facing outside 0-3", sender, packet);
    return;
  }
  // A heartbeat can bring the HP down to 0 but cannot raise an actor that is already dead here.
  if (actor->status[kStatHp] > 0) {
    actor->character->SetDirection(direction);
    actor->status[kStatHp] = packet.S32(11);
  }
  if (sender == LeaderOf()) tick_ = packet.S32(15);
}

void DoriOnlineBattle::OnAction(int sender, const GamePacket& packet) {
  if (status_ != ADH_STS_BATTLE) return;
  BattleActor* actor = sender != MyPlayer() ? ActorOf(sender) : nullptr;
  if (actor != nullptr) actor->flags = packet.U32(13);
}

// The character's own position is a signed byte, -1280 to 1270, and the arena position an unsigned
// one, 0 to 2550. A start-form packet has no arena position: its byte 17 is 0 and would put the
// actor at the left edge.
void DoriOnlineBattle::TakeHeroState(BattleActor& actor, const GamePacket& packet, bool withPosition) {
  if (actor.character != nullptr) actor.character->SetPos(static_cast<float>(packet.S8(11)) * 10.0f, actor.y);
  actor.status[kStatHp] = packet.S32(13);
  actor.speed = static_cast<float>(packet.U8(12));
  if (withPosition) actor.x = static_cast<float>(packet.U8(17)) * 10.0f;
}

void DoriOnlineBattle::OnHeroInfo(int sender, const GamePacket& packet) {
  if (status_ != ADH_STS_SYNC_START) return;
  const int form = packet.U8(10);
  if (form > 1) {
    Log("a form other than start or answer", sender, packet);
    return;
  }
  BattleActor* actor = sender != MyPlayer() ? ActorOf(sender) : nullptr;
  if (actor == nullptr) return;
  const int leader = form == 1 ? packet.S8(18) : kNobody;
  // Tested before anything is stored, so a refused answer does not count its sender as reported.
  if (form == 1 && memberRole_ == 2 && !IsPlayer(leader)) {
    Log("a leader outside 0-3", sender, packet);
    return;
  }
  TakeHeroState(*actor, packet, form == 1);
  reported_ |= Bit(sender);
  if (!AllReported()) return;
  // A joiner adopts the leader named by the answer that completes the set. LeaderOf below then
  // checks that number against joined_ and picks another if it is not a member.
  if (memberRole_ == 2 && form == 1) {
    leader_ = leader;
    if (sender == LeaderOf()) {
      battle_.label_[0] = static_cast<char>(packet.U8(19));
      battle_.label_[1] = static_cast<char>(packet.U8(20));
      battle_.label_[2] = '\0';
    }
  }
  GoOnWhenReady();
}

// Hero infos and monsters can finish in either order; both paths end here and the later one starts
// the battle. The timer has to stop, since a time-out during the battle would force its end.
void DoriOnlineBattle::GoOnWhenReady() {
  if (status_ != ADH_STS_SYNC_START || !AllReported()) return;
  if (memberRole_ == 2 && !monstersComplete_) return;
  countdown_ = -1;
  status_ = ADH_STS_BATTLE;
}

void DoriOnlineBattle::MonstersCompleted(int32_t tick) {
  monstersComplete_ = true;
  // Set before the battle can start, so the first frame already counts on the leader's clock.
  tick_ = tick;
  GoOnWhenReady();
}

bool DoriOnlineBattle::MayAnswerJoin(int sender) {
  // A joiner learns who leads only from the last member's answer, and the
  // leader's monsters may come before it: until then any other member may
  // send them; afterwards only the leader.
  if (memberRole_ == 2 && !AllReported()) return sender != MyPlayer() && (joined_ & Bit(sender)) != 0;
  return sender == LeaderOf();
}

void DoriOnlineBattle::OnMonsterInfo(int sender, const GamePacket& packet) {
  if (status_ != ADH_STS_SYNC_START || monstersComplete_) return;
  if (!MayAnswerJoin(sender)) {
    Log("monsters come only from the leader", sender, packet);
    return;
  }
  const DoriMonsterEntry* entry = battle_.FindEntry(packet.S16(11));
  DoriBattleObject* slot = entry != nullptr ? battle_.GetFreeObject() : nullptr;
  if (slot != nullptr) {
    if (BattleActor* monster = battle_.SpawnEnemy(slot, 0, 2, entry)) {
      monster->x = static_cast<float>(packet.U8(13)) * 10.0f;
      monster->speed = static_cast<float>(packet.U8(14)) / (packet.U8(19) == 1 ? 10.0f : 1.0f);
      monster->status[kStatHp] = packet.S32(15);
    }
  }
  // Counted even when the entry is unknown or no slot is free; otherwise the total would never
  // match and the joiner would wait until the time-out.
  ++monstersReceived_;
  if (monstersExpected_ >= 0 && monstersReceived_ == monstersExpected_) MonstersCompleted(packet.S32(20));
}

void DoriOnlineBattle::OnMonsterCount(int sender, const GamePacket& packet) {
  if (status_ != ADH_STS_SYNC_START || monstersComplete_) return;
  if (!MayAnswerJoin(sender)) {
    Log("monsters come only from the leader", sender, packet);
    return;
  }
  monstersExpected_ = packet.U8(10);
  // A count of 0 matches at once and completes an empty list.
  if (monstersReceived_ == monstersExpected_) MonstersCompleted(packet.S32(11));
}

// A hero joins a battle that is under way. Each member that has the hero answers with its own
// state, which the joiner needs from all of them, but only the leader adds the monsters.
void DoriOnlineBattle::OnChallenge(int sender, const GamePacket& packet) {
  if (sender == MyPlayer()) return;
  CCharDori* joiner = HeroOf(sender);
  if (joiner == nullptr || battle_.root_ == nullptr) return;
  // The joiner's earlier actor, if any, takes the new one: a repeated challenge reuses its record.
  const int team = TeamOfRole(joiner->role);
  BattleActor* actor = battle_.SpawnMember(team, joiner, members_[sender]);
  members_[sender] = actor;
  if (actor == nullptr) return;
  if (team != battle_.Hero().status[kStatSide]) sideMixed_ = true;
  TakeHeroState(*actor, packet, true);
  joined_ |= Bit(sender);
  SendHeroInfo(true, sender);
  if (IsLeader()) SendMonsterList(sender);
}

void DoriOnlineBattle::OnLose(int sender) {
  // Defeats go to every player of the session; one in another battle says
  // nothing about this one, and must not be sent its results.
  if ((joined_ & Bit(sender)) == 0) return;
  done_ |= Bit(sender);
  RemoveMember(sender);
  // Asked after RemoveMember, so when the leader itself has lost, the next member decides. It can,
  // because claims and defeats are recorded on the other machines as well.
  if (IsLeader() && AllDone()) SendResults();
}

void DoriOnlineBattle::OnPreResult(int sender, const GamePacket& packet) {
  done_ |= Bit(sender);
  Claim& claim = claims_[sender];
  claim.claim = packet.U8(10);
  claim.lateJoiner = packet.U8(15);
  claim.tick = packet.U32(11);
  if (IsLeader() && AllDone()) SendResults();
}

// Accepted only while a claim is waiting, so a player who has already lost or been cut off keeps
// that outcome.
void DoriOnlineBattle::OnResult(int sender, const GamePacket& packet) {
  if (status_ != ADH_STS_SYNC_RESULT) return;
  if (sender != LeaderOf()) {
    Log("results come only from the leader", sender, packet);
    return;
  }
  const int won = packet.U8(10);
  if (won > 1) {
    Log("a result other than won or not", sender, packet);
    return;
  }
  storedResult_ = won;
  countdown_ = -1;
  status_ = ADH_STS_BATTLE_END;
}

// While this player is still fighting, the battle has been decided elsewhere and ends as a loss.
// With a claim already waiting, the packet only marks its sender as done.
void DoriOnlineBattle::OnInterruption(int sender) {
  if (status_ != ADH_STS_SYNC_RESULT) {
    storedResult_ = CDoriBattle::kLost;
    status_ = ADH_STS_BATTLE_FORCEDEND;
    return;
  }
  done_ |= Bit(sender);
  if (IsLeader() && AllDone()) SendResults();
}

void DoriOnlineBattle::OnTimeOut(int sender) {
  if (sender != MyPlayer()) {
    compat::LogLine("DoriOnlineBattle: a time-out from player %d dropped: only this machine times itself out", sender);
    return;
  }
  if (status_ == ADH_STS_SYNC_START) {
    for (int p = 0; p < kPlayers; ++p) {
      // The others never reported, so their actors are taken out and the own hero stays alone for
      // the lonely end.
      if (p != sender && members_[p] != nullptr) members_[p]->inUse = false;
    }
    storedResult_ = CDoriBattle::kLost;
    timeoutFrames_ = 0;
    status_ = ADH_STS_BATTLE_LONELYEND;
  } else if (status_ == ADH_STS_SYNC_RESULT && IsLeader()) {
    // The leader decides with the claims it has; members who are not done get an interruption.
    SendResults();
  } else {
    storedResult_ = kResultForced;
    status_ = ADH_STS_BATTLE_FORCEDEND;
  }
}

void DoriOnlineBattle::OnClaim(int sender, const GamePacket& packet, bool treasure) {
  const int sub = packet.U8(10);
  const int player = packet.U8(11);
  if (sub > 1 || !IsPlayer(player)) {
    Log("a claim other than request or grant, or no player's", sender, packet);
    return;
  }
  if (sub == 1) {
    if (sender != LeaderOf()) {
      Log("grants come only from the leader", sender, packet);
      return;
    }
    (treasure ? treasureTaker_ : finisher_) = player;
    return;
  }
  // Only the first to ask is granted. Player 2 makes the mask 0x4, equal to its own bit; player 0
  // then makes it 0x5, which is not 0x1. A repeat by player 2 while alone is granted again.
  uint32_t& requests = treasure ? treasureRequests_ : finisherRequests_;
  requests |= Bit(player);
  if (!IsLeader() || requests != Bit(player)) return;
  GamePacket grant(treasure ? ADHOC_DORI_BATTLE_TREASURE : ADHOC_DORI_BREAKTHROUGH);
  grant.Put8(10, 1).Put8(11, player);
  if (treasure) {
    SendToMembers(grant, true);
  } else {
    SendToOne(grant, player);
  }
}

// The claim with the lowest tick wins, and a shared lowest tick has no winner: 500, 480, 480 is a
// tie at 480. A lower tick found later ends an earlier tie, so 500, 500, 480 goes to the third.
void DoriOnlineBattle::SendResults() {
  int winner = kNobody;
  uint32_t best = 0;
  bool tie = false;
  for (int p = 0; p < kPlayers; ++p) {
    if ((done_ & Bit(p)) == 0 || claims_[p].claim != 1) continue;
    if (winner == kNobody || claims_[p].tick < best) {
      winner = p;
      best = claims_[p].tick;
      tie = false;
    } else if (claims_[p].tick == best) {
      tie = true;
    }
  }
  // Without a claim there is nothing to decide and nothing is sent.
  if (winner == kNobody) return;
  if (tie) winner = kNobody;
  // Losers have left joined_ but stay in done_, so both masks are needed to reach them all.
  const uint32_t members = joined_ | done_;
  for (int p = 0; p < kPlayers; ++p) {
    if ((members & Bit(p)) == 0) continue;
    if ((done_ & Bit(p)) != 0) {
      GamePacket result(ADHOC_DORI_BATTLE_RESULT);
      result.Put8(10, p == winner ? 1 : 0);
      SendToOne(result, p);
    } else {
      GamePacket interruption(ADHOC_DORI_BATTLE_INTERRUPTION);
      SendToOne(interruption, p);
    }
  }
}

bool DoriOnlineBattle::MayKill(const BattleActor& attacker, BattleActor& victim) {
  // Only a player's hero kills online; a companion's or an object's blow leaves 1 HP.
  const int player = CDoriBattle::HasRow(attacker) ? kNobody : PlayerOf(attacker);
  if (!IsPlayer(player)) {
    victim.status[kStatHp] = 1;
    return false;
  }
  const int32_t kind = CDoriBattle::KindOf(victim);
  const bool boss = kind == CDoriBattle::kKindBoss;
  // Ordinary victims die at once. A boss or treasure needs the leader's grant, so that only one
  // player takes it.
  if (!boss && kind != kKindTreasure) return true;
  const int allowed = boss ? finisher_ : treasureTaker_;
  if (player == allowed) return true;
  // The victim is held at 1 HP while the request is out; a later blow kills it once the grant has
  // named this player.
  victim.status[kStatHp] = 1;
  GamePacket request(boss ? ADHOC_DORI_BREAKTHROUGH : ADHOC_DORI_BATTLE_TREASURE);
  request.Put8(10, 0).Put8(11, player);
  SendToMembers(request, true);
  return false;
}

// Applies to fixed encounters only. Two starters of the same role are reported at once with -1;
// heroes that do not match joined_ give -2 only after kMismatchFrames checks in a row, which
// leaves time for a join or a departure to reach this machine.
int DoriOnlineBattle::CheckMembers() {
  if (battleId_ < kFixedEncounterId || battle_.root_ == nullptr) return 0;
  uint32_t mask = 0;
  int members = 0;
  int starters[2] = {0, 0};
  for (CCharDori* hero : battle_.root_->playerHeroes) {
    if (hero == nullptr || !IsPlayer(hero->playerIndex) || hero->battle.battleId != battleId_) continue;
    mask |= Bit(hero->playerIndex);
    ++members;
    if (hero->role == 0 || hero->role == 1) ++starters[hero->role];
  }
  if (members > 1 && (starters[0] > 1 || starters[1] > 1)) {
    mismatchFrames_ = 0;
    return -1;
  }
  if (mask == joined_) {
    mismatchFrames_ = 0;
    return 0;
  }
  return ++mismatchFrames_ >= kMismatchFrames ? -2 : 0;
}
