// SteamNetLobby: joining through the matching, the guest's wait for its clock, the member poll and the orderly leave.
#include "net/SteamNetLobby.h"

#include "compat/steam/SteamApi.h"
#include "net/SteamNet.h"
#include "net/SteamNetCommonPackets.h"
#include "net/SteamNetLobbyExtra.h"
#include "net/SteamNetPlayer.h"
#include "net/SteamNetSend.h"

// Runs one lobby as a phased module. Join picks a matching and starts initialisation, which waits
// until the matching has entered the Steam lobby and creates an object for each member. The owner
// starts its clock and is ready at once, while a guest also waits until it is marked entered and
// its clock runs. From then on OnPoll drives the members, the clock and the hook. Leave starts
// finalisation, which announces the departure, finalises the members and lets go of the matching
// only when none of them is active.
SteamNetLobby::SteamNetLobby() {
  SetName("SteamNetLobby");
  SetLevel(SteamNetLogLevel());
  members_.SetDefault({CSteamID(), nullptr});
  LogLine(ruk::kTrace, "ctor()\n");
}

SteamNetLobby::~SteamNetLobby() {
  LogLine(ruk::kTrace, "dtor()\n");
  // Runs backwards so that removing an entry does not disturb the indexes still to be visited, and
  // takes the entry out first so that the map never holds a deleted member.
  for (int i = members_.Count() - 1; i >= 0; --i) {
    SteamNetPlayer* member = members_[i].value;
    members_.Remove(i);
    delete member;
  }
  // The hook is not owned, so it survives the lobby; with its link cleared, its destructor will
  // not call into a lobby that is gone.
  if (extra_ != nullptr) extra_->owner_ = nullptr;
  if (matching_ != nullptr && matching_->Lobby() == this) matching_->SetLobby(nullptr);
  // ownMatching_ is destroyed after this body, when members declared later, such as members_ and
  // timer_, have already gone, so it must not point at the lobby any more.
  if (ownMatching_.Lobby() == this) ownMatching_.SetLobby(nullptr);
  if (SteamNet* module = SteamNet::Current()) module->ForgetLobby(this);
}

void SteamNetLobby::SetExtra(SteamNetLobbyExtra* extra) {
  // The old hook is unlinked before the new one is linked, so setting the same hook again also
  // works. Null only detaches, which is how a hook's destructor uses it.
  if (extra_ != nullptr) extra_->owner_ = nullptr;
  extra_ = extra;
  if (extra_ != nullptr) extra_->owner_ = this;
}

bool SteamNetLobby::Join(SteamNetMatching* matching) {
  if (HandleCount() > 0) return false;
  LogLine(ruk::kTrace, "Join()\n");
  matching_ = matching != nullptr ? matching : &ownMatching_;
  // Pointed at the lobby from here on, so that a matching destroyed first is forgotten.
  matching_->SetLobby(this);
  // Cleared before initialisation starts, or OnInitialize_WaitForSync could act on the answer to
  // an earlier join.
  entered_ = false;
  joinRefusal_ = 0;
  Initialize();
  SteamNet::Instance().AddLobby(this);
  return true;
}

void SteamNetLobby::Leave() {
  if (HandleCount() == 0) return;
  LogLine(ruk::kTrace, "Leave()\n");
  Finalize();
}

// Not the opposite of IsStopped: while the lobby is joining or finalising, both are false.
bool SteamNetLobby::IsRunning() const { return Phase() == ruk::kPhaseRunning && HandleCount() > 0; }

bool SteamNetLobby::IsStopped() const { return Phase() == ruk::kPhaseIdle && HandleCount() == 0; }

bool SteamNetLobby::IsOwner(const SteamNetLobby* lobby) {
  if (lobby == nullptr || lobby->matching_ == nullptr || !lobby->matching_->IsEntered()) return false;
  const CSteamID me = SteamNet::Instance().MyID();
  // The validity test is needed because two unset IDs compare equal, which would make a machine
  // without an ID the owner of a lobby whose owner is unknown.
  return me.IsValid() && lobby->matching_->OwnerID() == me;
}

CSteamID SteamNetLobby::GetOwnerID() const { return matching_ != nullptr ? matching_->OwnerID() : CSteamID(); }

CSteamID SteamNetLobby::GetCurrentID() const {
  return matching_ != nullptr && matching_->IsEntered() ? matching_->LobbyID() : requestedId_;
}

int SteamNetLobby::GetMemberCount() const {
  const CSteamID id = GetCurrentID();
  if (!SteamNet::Instance().IsLoggedOn() || !compat::steam::IsLobbySteamID(id)) return 0;
  const int count = SteamNetLobbyMemberCount(id);
  return count > 0 ? count : 0;
}

CSteamID SteamNetLobby::GetMemberByIndex(int index) const {
  // An index can go stale when the member count changes between calls; the caller then gets an
  // invalid ID, which OnInitialize_WaitForJoin skips.
  if (index < 0 || index >= GetMemberCount()) return CSteamID();
  return SteamNetLobbyMemberAt(GetCurrentID(), index);
}

SteamNetPlayer* SteamNetLobby::FindMember(CSteamID user) const { return members_.Find(user); }

// The lobby's own reasons come first; the matching is asked only when neither applies, and its
// answer is passed on unchanged.
int SteamNetLobby::GetJoinVerdict(const CSteamID* user) const {
  if (matching_ == nullptr) return kJoinRefusedNoMatching;
  if (!matching_->IsJoinEnabled()) return kJoinRefusedDisabled;
  return matching_->CheckNewMember(user);
}

SteamNetPlayer* SteamNetLobby::AddMember(CSteamID user) {
  // Adding a user twice is harmless: the existing object is returned and no second one is made.
  if (SteamNetPlayer* member = FindMember(user)) return member;
  SteamNetPlayer* member = new SteamNetPlayer(GetCurrentID(), user);
  if (member == nullptr) return nullptr;
  // From here the map owns the object; if it refuses the entry, nothing else would delete it.
  if (!members_.Add(user, member)) {
    delete member;
    return nullptr;
  }
  LogLine(ruk::kTrace, "AddMember(%p; %08x-%08x)\n", static_cast<void*>(this), SteamIdHigh(user), SteamIdLow(user));
  if (member->HandleCount() == 0) member->Initialize();
  return member;
}

void SteamNetLobby::RemoveMember(CSteamID user) {
  SteamNetPlayer* member = FindMember(user);
  if (member == nullptr || member->HandleCount() == 0) return;
  LogLine(ruk::kTrace, "RemoveMember(%p; %08x-%08x)\n", static_cast<void*>(this), SteamIdHigh(user),
          SteamIdLow(user));
  // Only begins the member's end. The object stays in the map, and FindMember still returns it,
  // until PollMembers deletes it.
  member->Finalize();
}

void SteamNetLobby::RemoveAllMembers() {
  for (int i = members_.Count() - 1; i >= 0; --i) RemoveMember(members_[i].key);
}

void SteamNetLobby::SetMeta(const char* value) {
  compat::steam::ISteamMatchmaking* matchmaking = compat::steam::SteamMatchmaking();
  if (!IsOwner()) {
    LogLine(ruk::kWarning, "SetMeta() owner only\n");
    return;
  }
  if (matchmaking != nullptr) matchmaking->SetLobbyData(GetCurrentID(), "Players", value != nullptr ? value : "");
}

void SteamNetLobby::SetMaxMembers(int maxMembers) {
  // Kept even without a matching, because OnInitialize applies it at the next join. Zero or less
  // sets no limit on the matching.
  memberLimit_ = maxMembers;
  if (matching_ != nullptr && maxMembers > 0) matching_->SetMaxMembers(maxMembers);
}

void SteamNetLobby::ForgetMatching(const SteamNetMatching* matching) {
  if (matching_ == matching) matching_ = nullptr;
}

void SteamNetLobby::SetLobbyID(CSteamID id) {
  if (matching_ != nullptr) matching_->SetLobbyID(id);
}

void SteamNetLobby::SyncSessionTime(int64_t time) {
  // The owner's clock is started in OnInitialize_WaitForJoin, and a guest's running clock is not
  // restarted by later samples.
  if (IsOwner() || timer_.IsRunning()) return;
  timer_.Start(time);
}

void SteamNetLobby::OnEnter() {
  LogLine(ruk::kTrace, "OnEnter()\n");
  if (extra_ != nullptr) extra_->OnEnter();
}

void SteamNetLobby::OnLeave() {
  LogLine(ruk::kTrace, "OnLeave()\n");
  // The hook is told first, while the member objects have not yet been finalised by this call.
  if (extra_ != nullptr) extra_->OnLeave();
  RemoveAllMembers();
  timer_.Stop();
}

bool SteamNetLobby::PollMembers() {
  bool active = false;
  for (int i = 0; i < members_.Count(); ++i) {
    SteamNetPlayer* member = members_[i].value;
    if (member == nullptr) continue;
    // Seen without a handle before this poll: its end runs now, then it goes.
    if (member->HandleCount() == 0) member->SetReleased();
    member->Poll();
    if (member->Phase() != ruk::kPhaseIdle || member->HandleCount() > 0) active = true;
  }
  // Deletion has its own pass, after all members were polled. A member that loses its last handle
  // during its Poll above is normally not marked released yet, so it stays until the next call
  // marks it, polls it once more and deletes it here.
  for (int i = members_.Count() - 1; i >= 0; --i) {
    SteamNetPlayer* member = members_[i].value;
    if (member != nullptr && (member->HandleCount() > 0 || !member->IsReleased())) continue;
    members_.Remove(i);
    delete member;
  }
  return active;
}

int SteamNetLobby::OnInitialize(int32_t*) {
  if (matching_ == nullptr) return ruk::kPollFailed;
  if (memberLimit_ > 0) matching_->SetMaxMembers(memberLimit_);
  matching_->SetLobby(this);
  if (!matching_->Join()) return ruk::kPollFailed;
  if (alert_) {
    LogLine(ruk::kInfo, "alert\n");
    return ruk::kPollFailed;
  }
  waitStart_ = SteamNetNow();
  // Both waits of the join use subphase 1: each step stores the next function there before
  // switching to it.
  SetSubphaseFunc(ruk::kPhaseInitializing, 1, &SteamNetLobby::OnInitialize_WaitForJoin);
  SwitchSubphase(1);
  LogLine(ruk::kTrace, "OnInitialize => OnInitialize_WaitForJoin\n");
  return ruk::kPollAgain;
}

int SteamNetLobby::OnInitialize_WaitForJoin(int32_t*) {
  matching_->Poll();
  if (matching_->IsFailed()) return ruk::kPollFailed;
  if (alert_) {
    LogLine(ruk::kInfo, "alert\n");
    return ruk::kPollFailed;
  }
  // The time limit is tested only while not entered, so a lobby entered after 20000 ms but before
  // the next poll still counts.
  if (!matching_->IsEntered()) {
    if (SteamNetWaitExceeded(waitStart_, kLobbyJoinTimeoutMs)) {
      LogLine(ruk::kWarning, "Join timeout\n");
      return ruk::kPollFailed;
    }
    return ruk::kPollNotYet;
  }
  const bool owner = IsOwner();
  if (owner) timer_.Start();
  const int count = GetMemberCount();
  for (int i = 0; i < count; ++i) {
    const CSteamID member = GetMemberByIndex(i);
    if (member.IsValid()) AddMember(member);
  }
  if (owner) {
    OnEnter();
    return ruk::kPollDone;
  }
  // Restarted so that the time spent entering the lobby does not count against the wait for the
  // clock.
  waitStart_ = SteamNetNow();
  SetSubphaseFunc(ruk::kPhaseInitializing, 1, &SteamNetLobby::OnInitialize_WaitForSync);
  SwitchSubphase(1);
  LogLine(ruk::kTrace, "OnInitialize_WaitForJoin => OnInitialize_WaitForSync\n");
  return ruk::kPollAgain;
}

int SteamNetLobby::OnInitialize_WaitForSync(int32_t*) {
  if (alert_) {
    LogLine(ruk::kInfo, "alert\n");
    return ruk::kPollFailed;
  }
  if (joinRefusal_ != 0) {
    LogLine(ruk::kDebug, "join failed\n");
    return ruk::kPollFailed;
  }
  PollMembers();
  if (!entered_) return ruk::kPollNotYet;
  // The clock is tested before the time limit, so one that started just before this poll is
  // accepted even if the limit has passed.
  if (timer_.IsRunning()) {
    OnEnter();
    return ruk::kPollDone;
  }
  if (SteamNetWaitExceeded(waitStart_, kLobbySyncTimeoutMs)) {
    LogLine(ruk::kWarning, "SessionTimer initialize timeout\n");
    return ruk::kPollFailed;
  }
  return ruk::kPollNotYet;
}

int SteamNetLobby::OnPoll(int32_t*) {
  if (alert_) {
    LogLine(ruk::kInfo, "alert\n");
    return ruk::kPollFailed;
  }
  PollMembers();
  timer_.Update();
  if (extra_ != nullptr) extra_->OnPoll();
  // Never reports done: the lobby keeps running until an alert fails it or Leave finalises it.
  return ruk::kPollNotYet;
}

int SteamNetLobby::OnFinalize(int32_t*) {
  // Sent first, while the matching is still in the lobby and can supply its ID.
  if (matching_ != nullptr && matching_->IsEntered()) SteamNetSendLeave(matching_->LobbyID());
  RemoveAllMembers();
  SetSubphaseFunc(ruk::kPhaseFinalizing, 1, &SteamNetLobby::OnFinalize_WaitForLeave);
  SwitchSubphase(1);
  LogLine(ruk::kTrace, "OnFinalize => OnFinalize_WaitForLeave\n");
  return ruk::kPollAgain;
}

int SteamNetLobby::OnFinalize_WaitForLeave(int32_t*) {
  if (PollMembers()) return ruk::kPollNotYet;
  if (matching_ != nullptr) {
    // The matching calls the lobby's OnLeave while it leaves, so the link between them is cut only
    // afterwards.
    matching_->Leave();
    matching_->SetLobby(nullptr);
    matching_ = nullptr;
  }
  return ruk::kPollDone;
}

// The subphase functions go once the one that finished has returned.
void SteamNetLobby::OnFinalized() { ClearAllSubphaseFuncs(); }
