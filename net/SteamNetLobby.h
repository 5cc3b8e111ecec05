// SteamNetLobby: one Steam lobby as the session network sees it: joining, the guest's clock synchronisation, members, alarms and leaving.
#pragma once

#include <cstdint>

#include "foundation/Map.h"
#include "foundation/Module.h"
#include "net/SteamNetMatchingAuto.h"
#include "net/SteamNetUtil.h"
#include "net/SteamSessionTimer.h"

class SteamNetLobbyExtra;
class SteamNetPlayer;

// A join that has not entered a lobby by then gives up.
inline constexpr uint32_t kLobbyJoinTimeoutMs = 20000;
// A guest whose clock has not started by then gives up.
inline constexpr uint32_t kLobbySyncTimeoutMs = 10000;

class SteamNetLobby : public ruk::Module {
 public:
  SteamNetLobby();
  // Expects the lobby to be stopped; deletes the member objects left.
  ~SteamNetLobby() override;

  void SetExtra(SteamNetLobbyExtra* extra);
  SteamNetLobbyExtra* GetExtra() const { return extra_; }

  // Starts the lobby with the matching (the lobby's own when null); false when it runs already.
  bool Join(SteamNetMatching* matching = nullptr);
  // Leaves: the lobby finalises at its next poll.
  void Leave();
  bool IsRunning() const;
  bool IsStopped() const;

  // Defined for a null lobby too (false).
  static bool IsOwner(const SteamNetLobby* lobby);
  bool IsOwner() const { return IsOwner(this); }
  CSteamID GetOwnerID() const;
  // The matching's lobby ID once it entered one, else the requested ID.
  CSteamID GetCurrentID() const;
  int64_t GetSessionTime() const { return timer_.GetTime(); }
  SteamSessionTimer& SessionTimer() { return timer_; }
  // Steam's member count; 0 while logged off or before the lobby's ID is known.
  int GetMemberCount() const;
  CSteamID GetMemberByIndex(int index) const;
  SteamNetPlayer* FindMember(CSteamID user) const;
  bool IsMember(CSteamID user) const { return FindMember(user) != nullptr; }
  int MemberObjectCount() const { return members_.Count(); }
  SteamNetPlayer* MemberObjectAt(int index) const { return members_[index].value; }
  // 0 accepts a member that has just entered; 1 without a matching, 2 while joining is disabled.
  int GetJoinVerdict(const CSteamID* user) const;

  SteamNetPlayer* AddMember(CSteamID user);
  void RemoveMember(CSteamID user);
  // The owner's "Players" lobby data.
  void SetMeta(const char* value);
  void SetMaxMembers(int maxMembers);
  int MaxMembers() const { return memberLimit_; }
  void SetLobbyID(CSteamID id);
  void SetRequestedID(CSteamID id) { requestedId_ = id; }
  // A guest's clock starts once from a stable round trip.
  void SyncSessionTime(int64_t time);
  void OnEnter();
  // From the matching while it leaves the Steam lobby.
  void OnLeave();

  SteamNetMatching* Matching() const { return matching_; }
  // A matching being destroyed is dropped by the lobby that still uses it.
  void ForgetMatching(const SteamNetMatching* matching);
  SteamNetMatchingAuto& OwnMatching() { return ownMatching_; }
  bool IsEntered() const { return entered_; }
  void SetEntered(bool entered) { entered_ = entered; }
  int JoinRefusal() const { return joinRefusal_; }
  void SetJoinRefusal(int reason) { joinRefusal_ = reason; }
  bool IsAlert() const { return alert_; }
  void SetAlert() { alert_ = true; }

 protected:
  int OnInitialize(int32_t* elapsed) override;
  int OnPoll(int32_t* elapsed) override;
  int OnFinalize(int32_t* elapsed) override;
  void OnFinalized() override;

 private:
  int OnInitialize_WaitForJoin(int32_t* elapsed);
  int OnInitialize_WaitForSync(int32_t* elapsed);
  int OnFinalize_WaitForLeave(int32_t* elapsed);
  // Polls the members and deletes those without a handle; true when any was still active.
  bool PollMembers();
  void RemoveAllMembers();

  SteamNetLobbyExtra* extra_ = nullptr;
  bool entered_ = false;
  int joinRefusal_ = 0;
  int memberLimit_ = 0;
  SteamNetMatching* matching_ = nullptr;
  SteamNetMatchingAuto ownMatching_;
  CSteamID requestedId_;
  bool alert_ = false;
  SteamSessionTimer timer_;
  uint32_t waitStart_ = 0;
  ruk::Map<CSteamID, SteamNetPlayer*> members_;
};
