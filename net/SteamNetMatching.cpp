// SteamNetMatching: Steam's lobby search, join, creation and leave, the answers to them and the capped, deferred retries.
#include "net/SteamNetMatching.h"

#include <climits>

#include "compat/steam/SteamApi.h"
#include "compat/win32/Random.h"
#include "net/SteamNet.h"
#include "net/SteamNetLobby.h"

namespace cs = compat::steam;

// Runs one lobby attempt as a chain of asynchronous Steam requests. A variant's SetSearchFilter
// starts with a search or a creation, and each CCallResult brings the answer to its handler.
// Success passes through Entered and ends by marking the lobby module entered. Failure passes
// through FailOrRetry, which asks the variant for another step until it declines or the cap is
// reached, and then sets failed_. A request refused on the spot is only noted in deferred_, and
// Poll later replays it as a failed answer.
SteamNetMatching::SteamNetMatching() {
  SetName("SteamNetMatching");
  SetLevel(SteamNetLogLevel());
}

SteamNetMatching::~SteamNetMatching() {
  if (lobby_ != nullptr) lobby_->ForgetMatching(this);
}

bool SteamNetMatching::Join() {
  LogLine(ruk::kTrace, "Join()\n");
  failed_ = false;
  retries_ = 0;
  deferred_ = Deferred::kNone;
  if (!SetSearchFilter()) failed_ = true;
  return !failed_;
}

void SteamNetMatching::Poll() {
  // The note is cleared before the handler runs because the handler may issue a new request that
  // is refused at once too. Clearing it afterwards would erase that new refusal and stall the
  // matching.
  const Deferred deferred = deferred_;
  deferred_ = Deferred::kNone;
  switch (deferred) {
    // Without a record the count is 0, so a refused search is treated as an empty one and asks
    // CanRetryEmpty, while the two cases below ask CanRetryFailure.
    case Deferred::kList: OnLobbyFound(nullptr, true); break;
    case Deferred::kEnter: OnLobbyEnter(nullptr, true); break;
    case Deferred::kCreate: OnLobbyCreated(nullptr, true); break;
    case Deferred::kNone: break;
  }
}

void SteamNetMatching::Search() {
  LogLine(ruk::kTrace, "Search()\n");
  cs::ISteamMatchmaking* matchmaking = cs::SteamMatchmaking();
  const cs::SteamAPICall_t call = matchmaking != nullptr ? matchmaking->RequestLobbyList() : cs::k_uAPICallInvalid;
  if (call == cs::k_uAPICallInvalid) {
    LogLine(ruk::kNotice, "ISteamMatchmaking::RequestLobbyList() failed\n");
    deferred_ = Deferred::kList;
    return;
  }
  listCall_.Set(call, this, &SteamNetMatching::OnLobbyFound);
}

void SteamNetMatching::JoinTo(CSteamID lobby) {
  LogLine(ruk::kTrace, "JoinTo(%08x-%08x)\n", SteamIdHigh(lobby), SteamIdLow(lobby));
  cs::ISteamMatchmaking* matchmaking = cs::SteamMatchmaking();
  const cs::SteamAPICall_t call = matchmaking != nullptr ? matchmaking->JoinLobby(lobby) : cs::k_uAPICallInvalid;
  if (call == cs::k_uAPICallInvalid) {
    LogLine(ruk::kNotice, "ISteamMatchmaking::JoinLobby() failed\n");
    deferred_ = Deferred::kEnter;
    return;
  }
  // The id is stored and given to the network module while the entry is still pending; entered_
  // stays false until Steam's answer confirms it.
  lobbyId_ = lobby;
  SteamNet::Instance().ChangeLobbyID(lobby_, lobby);
  enterCall_.Set(call, this, &SteamNetMatching::OnLobbyEnter);
}

void SteamNetMatching::Create() {
  LogLine(ruk::kTrace, "Create()\n");
  cs::ISteamMatchmaking* matchmaking = cs::SteamMatchmaking();
  const cs::SteamAPICall_t call =
      matchmaking != nullptr ? matchmaking->CreateLobby(static_cast<cs::ELobbyType>(lobbyType_), maxMembers_)
                             : cs::k_uAPICallInvalid;
  if (call == cs::k_uAPICallInvalid) {
    LogLine(ruk::kNotice, "ISteamMatchmaking::CreateLobby() failed\n");
    deferred_ = Deferred::kCreate;
    return;
  }
  createdCall_.Set(call, this, &SteamNetMatching::OnLobbyCreated);
}

void SteamNetMatching::AddStringFilter(const char* key, const char* value) {
  if (cs::ISteamMatchmaking* matchmaking = cs::SteamMatchmaking()) {
    matchmaking->AddRequestLobbyListStringFilter(key, value, cs::k_ELobbyComparisonEqual);
  }
}

void SteamNetMatching::AddNumericalFilter(const char* key, int value, cs::ELobbyComparison comparison) {
  if (cs::ISteamMatchmaking* matchmaking = cs::SteamMatchmaking()) {
    matchmaking->AddRequestLobbyListNumericalFilter(key, value, comparison);
  }
}

// Steam applies list filters to the next RequestLobbyList only, so these must be added again
// before each Search, including one made as a retry.
void SteamNetMatching::AddCommonFilters() {
  AddStringFilter(kMatchingRevisionKey, kMatchingRevision);
  AddStringFilter(kMatchingKindKey, kMatchingKind);
  AddNumericalFilter(kMatchingJoinEnableKey, 1, cs::k_ELobbyComparisonEqual);
}

bool SteamNetMatching::PickRandomLobby(int count) {
  // The count must be at least 1, which OnLobbyFound ensures before it calls PickLobby. A random
  // 17 with 5 lobbies gives index 2.
  const int index = compat::rand() % count;
  cs::ISteamMatchmaking* matchmaking = cs::SteamMatchmaking();
  JoinTo(matchmaking != nullptr ? matchmaking->GetLobbyByIndex(index) : CSteamID());
  // True even when the join was refused at once: that refusal already waits in deferred_, and
  // returning false would start a second retry beside it.
  return true;
}

void SteamNetMatching::WriteCommonMeta() {
  WriteLobbyData(kMatchingRevisionKey, kMatchingRevision);
  WriteLobbyData(kMatchingKindKey, kMatchingKind);
  WriteLobbyData(kMatchingJoinEnableKey, joinEnabled_ ? "1" : "0");
}

bool SteamNetMatching::WriteLobbyData(const char* key, const char* value) {
  // IsOwner needs entered_ and a current ownerId_, so a new lobby's data can be written only after
  // Entered has run.
  if (!IsOwner()) {
    LogLine(ruk::kWarning, "lobby data \"%s\" is written by the owner only\n", key);
    return false;
  }
  cs::ISteamMatchmaking* matchmaking = cs::SteamMatchmaking();
  return matchmaking != nullptr && matchmaking->SetLobbyData(lobbyId_, key, value);
}

bool SteamNetMatching::RetryCapped() {
  // With a cap of 20, the twentieth retry still runs and the next request for one is turned down.
  // Join sets the count back to 0.
  if (retries_ >= kMaxRetries) {
    LogLine(ruk::kWarning, "gave up after %d retries\n", retries_);
    return false;
  }
  ++retries_;
  return Retry();
}

// A retry that is forbidden, over the cap or declined by the variant ends in the same failed_
// state.
void SteamNetMatching::FailOrRetry(bool allowed) {
  if (allowed && RetryCapped()) return;
  failed_ = true;
}

void SteamNetMatching::OnLobbyFound(cs::LobbyMatchList_t* result, bool failure) {
  // Steam's count is unsigned. Without the clamp, 3000000000 would turn negative as an int and
  // look like an empty search; here it becomes INT_MAX.
  const int count =
      result != nullptr ? static_cast<int>(result->m_nLobbiesMatching > INT_MAX ? INT_MAX : result->m_nLobbiesMatching)
                        : 0;
  LogLine(ruk::kTrace, "OnLobbyFound(%s) %d Lobbies found\n", failure ? "NG" : "OK", count);
  if (lobby_ == nullptr) {
    failed_ = true;
    return;
  }
  if (count < 1) {
    FailOrRetry(CanRetryEmpty());
    return;
  }
  if (PickLobby(count)) return;
  // Lobbies were found but none was picked, so neither CanRetry hook is asked; the cap still
  // applies.
  FailOrRetry(true);
}

// Without a lobby module there is nobody to report to, so the attempt fails without a retry. On
// false the caller must stop, since a retry may already be under way.
bool SteamNetMatching::TakeAnswer(bool succeeded) {
  if (lobby_ == nullptr) {
    failed_ = true;
    return false;
  }
  if (!succeeded) {
    FailOrRetry(CanRetryFailure());
    return false;
  }
  return true;
}

void SteamNetMatching::Entered(CSteamID lobby) {
  // The id must be set before OnOwnerChanged, which asks Steam for the owner of lobbyId_.
  lobbyId_ = lobby;
  SteamNet::Instance().ChangeLobbyID(lobby_, lobby);
  entered_ = true;
  OnOwnerChanged();
}

void SteamNetMatching::OnLobbyEnter(cs::LobbyEnter_t* result, bool failure) {
  LogLine(ruk::kTrace, "OnLobbyEnter(%s)\n", failure ? "NG" : "OK");
  // A refused entry (full, gone, not allowed) is a failure, not a lobby to wait in.
  if (!TakeAnswer(!failure && result != nullptr &&
                  result->m_EChatRoomEnterResponse == cs::k_EChatRoomEnterResponseSuccess)) {
    return;
  }
  Entered(CSteamID(result->m_ulSteamIDLobby));
  OnEntered();
  // Set last, so the variant's OnEntered has finished before the lobby module counts as entered.
  lobby_->SetEntered(true);
  LogLine(ruk::kDebug, "join success\n");
}

void SteamNetMatching::OnLobbyCreated(cs::LobbyCreated_t* result, bool failure) {
  LogLine(ruk::kTrace, "OnLobbyCreated(%s)\n", failure ? "NG" : "OK");
  if (!TakeAnswer(!failure && result != nullptr && result->m_eResult == cs::k_EResultOK)) return;
  Entered(CSteamID(result->m_ulSteamIDLobby));
  // Runs after Entered, which makes the ownership check in WriteLobbyData pass, and before the
  // lobby module is told it has entered.
  SetLobbyMeta();
  lobby_->SetEntered(true);
  LogLine(ruk::kDebug, "create success\n");
}

bool SteamNetMatching::OnOwnerChanged() {
  cs::ISteamMatchmaking* matchmaking = cs::SteamMatchmaking();
  // With no matchmaking interface the owner reads as the nil id, which counts as a change if a
  // real owner was stored.
  const CSteamID owner = matchmaking != nullptr ? matchmaking->GetLobbyOwner(lobbyId_) : CSteamID();
  if (owner == ownerId_) return false;
  LogLine(ruk::kInfo, "owner changed: %08x-%08x => %08x-%08x\n", SteamIdHigh(ownerId_), SteamIdLow(ownerId_),
          SteamIdHigh(owner), SteamIdLow(owner));
  ownerId_ = owner;
  return true;
}

bool SteamNetMatching::IsOwner() const {
  const CSteamID me = SteamNet::Instance().MyID();
  // The validity test matters because a nil local id would otherwise equal an ownerId_ that was
  // never filled.
  return entered_ && me.IsValid() && ownerId_ == me;
}

void SteamNetMatching::DisableJoin() {
  if (!IsOwner() || !joinEnabled_) return;
  joinEnabled_ = false;
  WriteLobbyData(kMatchingJoinEnableKey, "0");
}

void SteamNetMatching::EnableJoin() {
  if (!IsOwner() || joinEnabled_) return;
  joinEnabled_ = true;
  WriteLobbyData(kMatchingJoinEnableKey, "1");
}

void SteamNetMatching::Leave() {
  // Answers still on their way would find no lobby to report to.
  createdCall_.Cancel();
  listCall_.Cancel();
  enterCall_.Cancel();
  deferred_ = Deferred::kNone;
  if (!entered_) return;
  LogLine(ruk::kTrace, "Leave()\n");
  // The hook and DisableJoin come while entered_ and lobbyId_ still hold, because writing lobby
  // data needs both. LeaveLobby needs the id as well, so it is cleared last.
  OnLeaving();
  DisableJoin();
  if (lobby_ != nullptr) lobby_->OnLeave();
  failed_ = false;
  entered_ = false;
  if (cs::ISteamMatchmaking* matchmaking = cs::SteamMatchmaking()) matchmaking->LeaveLobby(lobbyId_);
  lobbyId_ = CSteamID();
}

int SteamNetMatching::CheckNewMember(const CSteamID*) { return 0; }
// These defaults make a variant that overrides nothing fail in Join, and one that only starts a
// request fail at its first setback.
bool SteamNetMatching::SetSearchFilter() { return false; }
bool SteamNetMatching::Retry() { return false; }
bool SteamNetMatching::PickLobby(int) { return false; }
bool SteamNetMatching::CanRetryEmpty() { return false; }
bool SteamNetMatching::CanRetryFailure() { return false; }
void SteamNetMatching::SetLobbyMeta() {}
void SteamNetMatching::OnEntered() {}
void SteamNetMatching::OnLeaving() {}
