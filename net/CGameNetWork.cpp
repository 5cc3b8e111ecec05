// The versus session: its life, the slot table and its hand-out, names, and the lobby hooks.
#include "net/CGameNetWork.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>

#include "compat/steam/SteamApi.h"
#include "compat/win32/ShiftJis.h"
#include "modes/dori/root/CDoriZemra.h"
#include "net/StartSyncAlarm.h"
#include "net/SteamNet.h"
#include "net/SteamNetAUID.h"
#include "net/SteamNetGameRule.h"
#include "net/SteamNetPlayer.h"
#include "net/SteamNetQuery_InitData.h"
#include "runtime/services/LocalVersusSlot.h"
#include "world/chars/CCharDori.h"

namespace {

// Runs one versus session at a time and decides which Steam ID plays in which of the slots. table_
// is the authority on who holds a slot; the records, each member's extra and localSlot_ are kept
// in line with it by SetAUID and FreeSlot, so slot changes have to go through those. The owner
// hands out slots when SendAUID is asked for a member, then multicasts the table. Initialize and
// Finalize create and delete the session, and the winner's tag lives beside it in file-level
// storage that both constructor and destructor clear.
CGameNetWork* g_session = nullptr;
char g_winnerTag[CGameNetWork::kWinnerTagBytes] = {};
std::string g_winnerTagUtf8;

// Converted names are at most this long before the record keeps its part.
constexpr size_t kWideNameUnits = 31;
constexpr size_t kAnsiNameBytes = 31;

// 0xA1-0xDF lies between the two ranges because CP932 uses those bytes for single-byte katakana.
bool IsSjisLead(uint8_t byte) { return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC); }

}  // namespace

CGameNetWork* CGameNetWork::Instance() { return g_session; }

void CGameNetWork::Initialize() {
  if (g_session != nullptr) {
    ruk::LogLine(ruk::kWarning, "not finalize previous SteamGameNetWork\n");
    Finalize();
  }
  ruk::LogLine(ruk::kTrace, "CGameNetWork::Initialize()\n");
  void* block = AllocTagged(sizeof(CGameNetWork), "SteamNetLobbyExtra");
  // g_session is set only after the constructor returns, so Instance() is still null while the
  // members are being built.
  g_session = block != nullptr ? new (block) CGameNetWork() : nullptr;
}

void CGameNetWork::Finalize() {
  ruk::LogLine(ruk::kTrace, "CGameNetWork::Finalize()\n");
  if (g_session == nullptr) return;
  SteamNetLobby& lobby = g_session->lobby_;
  // A slot request of this session has no one to answer once it is gone;
  // cancelled now, the station's next poll ends it.
  const auto& queries = SteamNet::Instance().Queries().Queries();
  for (int i = 0; i < queries.Count(); ++i) {
    auto* request = dynamic_cast<SteamNetQuery_InitData*>(queries[i].value);
    if (request != nullptr && request->LobbyID() == lobby.GetCurrentID()) request->Cancel();
  }
  lobby.Finalize();
  // Leaving waits for the members and Steam; a transport that never answers
  // must not hold the game's shut-down for ever.
  const uint32_t start = SteamNetNow();
  // The wait ends by the clock or after 1500 rounds (15000 / 10), so it stays bounded even if the
  // clock does not advance. g_session remains set throughout, because hooks run by Poll, such as a
  // record's OnFinalize, reach the session through Instance() to free their slot.
  for (int round = 0; !lobby.IsStopped() && round < static_cast<int>(kFinalizeLimitMs / 10); ++round) {
    if (SteamNetWaitExceeded(start, kFinalizeLimitMs)) break;
    compat::steam::SteamAPI_RunCallbacks();
    SteamNet::Instance().Poll();
    if (lobby.IsStopped()) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // The lobby takes itself out of the module's table when it is destroyed.
  if (!lobby.IsStopped()) {
    // Steam is told at least, so the others see this member go rather than fall silent.
    g_session->LogLine(ruk::kWarning, "lobby not left in time\n");
    const CSteamID id = lobby.GetCurrentID();
    if (auto* matchmaking = compat::steam::SteamMatchmaking(); matchmaking != nullptr && compat::steam::IsLobbySteamID(id)) {
      matchmaking->LeaveLobby(id);
    }
  }
  CGameNetWork* session = g_session;
  // Cleared before the delete, so code that runs during destruction finds no session instead of a
  // half-destroyed one.
  g_session = nullptr;
  delete session;
}

CGameNetWork::CGameNetWork() {
  matching_.SetMaxMembers(kPlayerSlots);
  SetName("CGameNetWork");
  SetLevel(SteamNetLogLevel());
  LogLine(ruk::kTrace, "ctor()\n");
  setWinnerGamerTag("");
  localSlot_ = kNoSlot;
  lobby_.SetExtra(this);
  // A lookup that misses yields this entry: SlotHolder then returns the invalid ID and SlotOf
  // returns kNoSlot, which Record turns into null.
  table_.SetDefault({kNoSlot, CSteamID()});
  socket_.Initialize();
  socket_.SetLobby(&lobby_);
  SteamNet::Instance().SetExtra(&netExtra_);
  SetMembersNeedExtras(true);
}

CGameNetWork::~CGameNetWork() {
  LogLine(ruk::kTrace, "dtor()\n");
  if (g_session == this) g_session = nullptr;
  SteamNet& net = SteamNet::Instance();
  // The hook is removed only if it is still this session's, so one installed by someone else
  // survives.
  if (net.GetExtra() == &netExtra_) net.SetExtra(nullptr);
  socket_.SetLobby(nullptr);
  socket_.Finalize();
  std::memset(g_winnerTag, 0, sizeof g_winnerTag);
  g_winnerTagUtf8.clear();
}

CSteamID CGameNetWork::CurrentLobbyID() const { return lobby_.GetCurrentID(); }

CSteamID CGameNetWork::OwnerID() const { return lobby_.GetOwnerID(); }

CSteamID CGameNetWork::MyID() { return SteamNet::Instance().MyID(); }

bool CGameNetWork::IsHost() const { return lobby_.IsOwner(); }

bool CGameNetWork::IsSlotAssigned(int slot) const { return table_.IndexOf(slot) >= 0; }

CSteamID CGameNetWork::SlotHolder(int slot) const { return table_.Find(slot); }

int CGameNetWork::SlotOf(CSteamID id) const { return table_.FindByValue(id).key; }

CGameNetPlayer* CGameNetWork::Record(int slot) {
  return slot >= 0 && slot < kPlayerSlots ? &records_[slot] : nullptr;
}

// Null has two causes, an invalid Steam ID or an ID without a slot; callers that must tell them
// apart check MyID() themselves, as the heartbeat does.
CGameNetPlayer* CGameNetWork::GetMyPlayerInfo() {
  const CSteamID me = MyID();
  return me.IsValid() ? Record(SlotOf(me)) : nullptr;
}

CGameNetPlayer* CGameNetWork::GetHostInfo() {
  const CSteamID owner = OwnerID();
  return owner.IsValid() ? Record(SlotOf(owner)) : nullptr;
}

CGameNetPlayer::Info* CGameNetWork::GetPlayerInfo(int slot) {
  CGameNetPlayer* record = g_session != nullptr ? g_session->Record(slot) : nullptr;
  return record != nullptr ? &record->PlayerInfo() : nullptr;
}

// There is no size parameter, so the caller must already know that the packet holds at least eight
// bytes.
bool CGameNetWork::CheckLobbyID(const void* packet) {
  if (packet == nullptr) return false;
  const uint64_t current = g_session != nullptr ? g_session->CurrentLobbyID().ConvertToUint64() : 0;
  return SteamNetProtocol::ReadU64(static_cast<const uint8_t*>(packet)) == current;
}

int CGameNetWork::CountFriendsInLobby() const {
  compat::steam::ISteamFriends* friends = compat::steam::SteamFriends();
  if (friends == nullptr) return 0;
  int count = 0;
  const int total = friends->GetFriendCount(compat::steam::k_EFriendFlagImmediate);
  for (int i = 0; i < total; ++i) {
    const CSteamID id = friends->GetFriendByIndex(i, compat::steam::k_EFriendFlagImmediate);
    // A friend counts once a slot is held; being in the lobby without one is not enough.
    if (id.IsValid() && SlotOf(id) != kNoSlot) ++count;
  }
  return count;
}

void CGameNetWork::setWinnerGamerTag(const char* name) {
  ruk::LogLine(ruk::kTrace, "CGameNetWork::setWinnerGamerTag(%s)\n", name != nullptr ? name : "");
  std::memset(g_winnerTag, 0, sizeof g_winnerTag);
  // At most 15 bytes are copied into the zeroed buffer, so the last byte stays as the terminator.
  if (name != nullptr) std::strncpy(g_winnerTag, name, sizeof g_winnerTag - 1);
  g_winnerTagUtf8 = compat::win32::SjisToUtf8(g_winnerTag);
}

const char* CGameNetWork::WinnerGamerTag() { return g_winnerTag; }

// The pointer refers to the shared string and may dangle after the next setWinnerGamerTag.
const char* CGameNetWork::WinnerGamerTagUtf8() { return g_winnerTag[0] != '\0' ? g_winnerTagUtf8.c_str() : nullptr; }

// On false, out is left untouched. A player without a hero yet still fills it, with level 0.
bool CGameNetWork::FillLocalVersusSlot(LocalVersusSlot* out) {
  CGameNetPlayer* mine = g_session != nullptr ? g_session->GetMyPlayerInfo() : nullptr;
  if (mine == nullptr || out == nullptr) return false;
  out->auid = mine->Auid();
  out->map = mine->PlayerInfo().mapId;
  out->level = mine->PlayerInfo().hero != nullptr ? mine->PlayerInfo().hero->level : 0;
  out->kills = mine->PlayerInfo().killCount;
  return true;
}

// Works in two cuts: up to 31 UTF-16 units are converted to at most 31 bytes, then the part that
// fits a record is kept. out must have room for 16 bytes; it is zeroed first, which also
// terminates the result.
void CGameNetWork::ConvertPersonaName(const char* utf8, char* out) {
  std::memset(out, 0, CGameNetPlayer::kNameBytes);
  std::u16string wide = compat::win32::Utf8ToUtf16(utf8 != nullptr ? utf8 : "");
  if (wide.size() > kWideNameUnits) wide.resize(kWideNameUnits);
  std::string ansi;
  for (size_t i = 0; i < wide.size(); ++i) {
    // A character without a CP932 form (every one outside the basic plane
    // among them) keeps its place as one dot.
    const bool pair = wide[i] >= 0xD800 && wide[i] <= 0xDBFF && i + 1 < wide.size();
    const std::string one = pair ? std::string() : compat::win32::Utf16ToSjis(std::u16string_view(&wide[i], 1));
    // A "?" that was not in the source is the converter's substitute, so it becomes a dot, while a
    // typed "?" is kept.
    const bool dot = pair || one.empty() || (one == "?" && wide[i] != u'?');
    // Skips the second half of the surrogate pair, so the pair yields one dot and not two.
    if (pair) ++i;
    const size_t width = dot ? 1 : one.size();
    if (ansi.size() + width > kAnsiNameBytes) break;
    if (dot) {
      ansi.push_back('.');
    } else {
      ansi.append(one);
    }
  }
  // The first 15 bytes, never half of a double-byte character.
  size_t kept = 0;
  while (kept < ansi.size()) {
    const size_t width = IsSjisLead(static_cast<uint8_t>(ansi[kept])) ? 2 : 1;
    // Eight double-byte characters make 16 bytes: after seven, kept is 14 and 14 + 2 exceeds 15,
    // so the name ends at 14. With one ASCII letter in front, seven of them fill exactly 15.
    if (kept + width > CGameNetPlayer::kNameBytes - 1 || kept + width > ansi.size()) break;
    kept += width;
  }
  std::memcpy(out, ansi.data(), kept);
}

// A record without a member loses its name, so a freed slot does not go on showing its last
// holder.
void CGameNetWork::UpdatePlayerInfo(CGameNetPlayer& record) {
  SteamNetPlayer* member = record.Owner();
  if (member == nullptr) {
    LogLine(ruk::kWarning, "UpdatePlayerInfo() failed\n");
    std::memset(record.PlayerInfo().name, 0, sizeof record.PlayerInfo().name);
    return;
  }
  const CSteamID id = member->MemberID();
  ConvertPersonaName(SteamNet::Instance().GetPersonaName(id), record.PlayerInfo().name);
  LogLine(ruk::kDebug, "UpdatePlayerInfo() mid=%08x-%08x name=%s\n", SteamIdHigh(id), SteamIdLow(id),
          record.PlayerInfo().name);
}

void CGameNetWork::UpdatePlayersMeta() {
  // Only the owner publishes the count, though every machine keeps a table of its own and reaches
  // this point.
  if (!IsHost()) return;
  char text[16];
  std::snprintf(text, sizeof text, "%d", table_.Count());
  lobby_.SetMeta(text);
}

// Brings a slot to the given holder: an empty slot is filled, an invalid ID frees it, and a
// different ID replaces the present one. With the holder unchanged the table is left alone, but
// the linking below still runs, so a call repeated once the lobby knows the member can complete
// what an earlier one could not.
void CGameNetWork::AssignAUID(int slot, CSteamID id) {
  if (slot < 0 || slot >= kPlayerSlots) return;
  const CSteamID cur = SlotHolder(slot);
  if (cur != id) {
    if (!cur.IsValid()) {
      LogLine(ruk::kInfo, "* AUID %d assigned to %08x-%08x\n", slot, SteamIdHigh(id), SteamIdLow(id));
      SetAUID(slot, id);
    } else if (!id.IsValid()) {
      FreeAUID(slot);
    } else {
      LogLine(ruk::kWarning, "* AUID %d by %08x-%08x become invalid\n", slot, SteamIdHigh(cur), SteamIdLow(cur));
      SetAUID(slot, id);
    }
  }
  SteamNetPlayer* member = id.IsValid() ? lobby_.FindMember(id) : nullptr;
  auto* root = dynamic_cast<CDoriZemra*>(DoriQuestRoot::Find());
  // Heroes are added here for the other players only, and only while the quest root is a
  // CDoriZemra.
  if (member != nullptr && id != MyID() && root != nullptr) {
    CGameNetPlayer& record = records_[slot];
    if (member->GetExtra() == nullptr) {
      record.SetAuid(static_cast<int8_t>(slot));
      member->SetExtra(&record);
    }
    auto* holder = dynamic_cast<CGameNetPlayer*>(member->GetExtra());
    // The null check keeps repeated calls from adding a second hero for the same player.
    if (holder != nullptr && holder->PlayerInfo().hero == nullptr) {
      holder->PlayerInfo().hero = root->addNewDori(holder->PlayerInfo().name, slot);
      UpdatePlayerInfo(*holder);
    }
  }
  // After a slot was freed the record has no member, so this call clears its name.
  if (cur != id) UpdatePlayerInfo(records_[slot]);
}

void CGameNetWork::SetAUID(int slot, CSteamID id) {
  // FreeSlot is used rather than FreeAUID so that replacing a holder publishes the player count
  // once, at the end, and not also the lower count in between.
  FreeSlot(slot);
  if (slot >= 0 && slot < kPlayerSlots) {
    CGameNetPlayer& record = records_[slot];
    record.SetAuid(static_cast<int8_t>(slot));
    table_.Add(slot, id);
    if (SteamNetPlayer* member = lobby_.FindMember(id)) {
      // A member carries one extra, so a link to another record is dropped before this one is set.
      if (auto* previous = member->GetExtra(); previous != nullptr && previous != &record) member->SetExtra(nullptr);
      member->SetExtra(&record);
    }
    if (id == MyID()) localSlot_ = slot;
  }
  UpdatePlayersMeta();
}

// Slots out of range are tolerated: a record that was already freed passes 4, which skips the
// record, is not in the table and returns false. FreeAUID then leaves the lobby data alone.
bool CGameNetWork::FreeSlot(int slot) {
  if (slot == localSlot_) localSlot_ = kNoSlot;
  if (slot >= 0 && slot < kPlayerSlots) {
    records_[slot].Detach();
    records_[slot].SetAuid(kNoSlot);
  }
  const int index = table_.IndexOf(slot);
  if (index < 0) return false;
  table_.Remove(index);
  LogLine(ruk::kInfo, "* AUID %d is free\n", slot);
  return true;
}

void CGameNetWork::FreeAUID(int slot) {
  if (FreeSlot(slot)) UpdatePlayersMeta();
}

// An ID that already has a slot keeps it, even when joining is closed. A new one needs joining
// enabled and gets the lowest free slot: with 0, 1 and 3 taken it gets 2, and with all taken
// kNoSlot.
int CGameNetWork::AllocateAUID(CSteamID id) {
  const int held = SlotOf(id);
  if (held != kNoSlot) {
    // The table does not change here; the call completes a missing link or hero.
    AssignAUID(held, id);
    return held;
  }
  const SteamNetMatching* matching = lobby_.Matching();
  if (matching == nullptr || !matching->IsJoinEnabled()) return kNoSlot;
  for (int slot = 0; slot < kPlayerSlots; ++slot) {
    if (IsSlotAssigned(slot)) continue;
    AssignAUID(slot, id);
    return slot;
  }
  return kNoSlot;
}

void CGameNetWork::SetStartAlarm(int64_t time) {
  StartSyncAlarm* alarm = StartSyncAlarm::Pending();
  // One start at a time: a later word from the owner moves it.
  if (alarm == nullptr) {
    void* block = AllocTagged(sizeof(StartSyncAlarm), "SteamSessionAlarm");
    alarm = block != nullptr ? new (block) StartSyncAlarm() : nullptr;
    if (alarm == nullptr) return;
    // The time is set before the lobby's timer receives the alarm, so the timer is not handed one
    // without a start moment.
    alarm->SetTime(time);
    lobby_.SessionTimer().SetAlarm(alarm);
  } else {
    alarm->SetTime(time);
  }
  ruk::LogLine(ruk::kInfo, "Alarm %p is set at %08x-%08x\n", static_cast<void*>(alarm),
               static_cast<uint32_t>(static_cast<uint64_t>(time) >> 32), static_cast<uint32_t>(time));
}

void CGameNetWork::OnEnter() {
  LogLine(ruk::kTrace, "OnEnter()\n");
  if (IsHost()) SteamNetGameRule::Reset();
}

void CGameNetWork::OnLeave() {
  LogLine(ruk::kTrace, "OnLeave()\n");
  if (CGameNetPlayer* mine = GetMyPlayerInfo()) mine->SetSemantics(CGameNetPlayer::kNone);
}

int CGameNetWork::OnPoll() { return 0; }

// The owner assigns a slot and sends the table; any other machine answers 0 and is asked again
// until the member has its record. 3 means the slot is in place, 2 that the start fails.
int CGameNetWork::SendAUID(SteamNetPlayer* member) {
  if (member == nullptr) return 2;
  if (auto* record = dynamic_cast<CGameNetPlayer*>(member->GetExtra())) return record->Auid() != kNoSlot ? 3 : 2;
  if (!IsHost()) return 0;
  // A member without a slot to play in fails its start, instead of asking
  // again (and sending the table again) at every poll.
  if (AllocateAUID(member->MemberID()) == kNoSlot) return 2;
  return SteamNetAUID::Multicast(true) ? 3 : 2;
}

void CGameNetWork::LogMember(const char* what, const CSteamID* user, const CSteamID* reporter) const {
  const CSteamID u = user != nullptr ? *user : CSteamID();
  const CSteamID r = reporter != nullptr ? *reporter : CSteamID();
  LogLine(ruk::kTrace, "%s() user=%08x-%08x reporter=%08x-%08x\n", what, SteamIdHigh(u), SteamIdLow(u),
          SteamIdHigh(r), SteamIdLow(r));
}

void CGameNetWork::OnMemberEntered(const CSteamID* user, const CSteamID* reporter) {
  LogMember("OnMemberEntered", user, reporter);
}

void CGameNetWork::OnMemberLeft(const CSteamID* user, const CSteamID* reporter) {
  LogMember("OnMemberLeft", user, reporter);
}

void CGameNetWork::OnMemberDisconnected(const CSteamID* user, const CSteamID* reporter) {
  LogMember("OnMemberDisconnected", user, reporter);
  // A broken connection is a lost player, even when the lobby reports it
  // before the player's silence would have.
  if (user != nullptr && SlotOf(*user) != kNoSlot) EndRaceForLostMember();
}

// Reached both from a record's OnLost and from a disconnect, in either order; a second call merely
// sets the same byte and alert again. States 4 and 8 fall outside the range, so a loss before the
// field or after the finish does not end the session here.
void CGameNetWork::EndRaceForLostMember() {
  CGameNetPlayer* mine = GetMyPlayerInfo();
  if (mine == nullptr || mine->Semantics() < CGameNetPlayer::kInField || mine->Semantics() > CGameNetPlayer::kRunning) {
    return;
  }
  SetLostConnection();
  lobby_.SetAlert();
}

void CGameNetWork::OnMemberKicked(const CSteamID* user, const CSteamID* reporter) {
  LogMember("OnMemberKicked", user, reporter);
}

void CGameNetWork::OnMemberBanned(const CSteamID* user, const CSteamID* reporter) {
  LogMember("OnMemberBanned", user, reporter);
}
