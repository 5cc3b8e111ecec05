// SteamNetMatching: finds, creates, joins and leaves the Steam lobby of one lobby module; variants choose what to do when a step fails.
#pragma once

#include <cstdint>

#include "compat/steam/SteamCallbacks.h"
#include "foundation/Core.h"
#include "net/SteamNetUtil.h"

class SteamNetLobby;

// The lobby data by which copies of the game know a suitable lobby.
inline constexpr const char* kMatchingRevisionKey = "SteamNetMatchingRevision";
inline constexpr const char* kMatchingRevision = "0.71";
inline constexpr const char* kMatchingKindKey = "SteamNetMatching";
inline constexpr const char* kMatchingKind = "Default";
inline constexpr const char* kMatchingJoinEnableKey = "SteamNetJoinEnable";

class SteamNetMatching : public ruk::Core {
 public:
  // Retries (after an empty search or a failed step) one run of the matching may make.
  static constexpr int kMaxRetries = 20;

  SteamNetMatching();
  ~SteamNetMatching() override;
  SteamNetMatching(const SteamNetMatching&) = delete;
  SteamNetMatching& operator=(const SteamNetMatching&) = delete;

  // Begins matching; false (and failed set) when the variant does not begin.
  bool Join();
  // Runs a refusal Steam gave at once, one per call; the lobby calls it every
  // poll of its join wait, so a refused request never recurses inside itself.
  void Poll();
  // Leaves the entered Steam lobby; a matching that entered none only drops its pending calls.
  void Leave();
  // Reads the lobby's owner from Steam; true when it differs from the stored one.
  bool OnOwnerChanged();
  // Owner only, and only when the flag changes: writes "SteamNetJoinEnable".
  void DisableJoin();
  void EnableJoin();
  // Entered, and the owner is the local user.
  bool IsOwner() const;

  // Whether to accept a member that has just entered; 0 accepts.
  virtual int CheckNewMember(const CSteamID* user);

  SteamNetLobby* Lobby() const { return lobby_; }
  void SetLobby(SteamNetLobby* lobby) { lobby_ = lobby; }
  bool IsFailed() const { return failed_; }
  bool IsEntered() const { return entered_; }
  bool IsJoinEnabled() const { return joinEnabled_; }
  int MaxMembers() const { return maxMembers_; }
  void SetMaxMembers(int maxMembers) { maxMembers_ = maxMembers; }
  CSteamID LobbyID() const { return lobbyId_; }
  void SetLobbyID(CSteamID id) { lobbyId_ = id; }
  CSteamID OwnerID() const { return ownerId_; }
  int LobbyType() const { return lobbyType_; }
  int RetryCount() const { return retries_; }
  // A refusal waits for the next Poll.
  bool HasDeferredRefusal() const { return deferred_ != Deferred::kNone; }

  // The answers of Steam's calls (no record and the failure flag for a refusal).
  void OnLobbyCreated(compat::steam::LobbyCreated_t* result, bool failure);
  void OnLobbyFound(compat::steam::LobbyMatchList_t* result, bool failure);
  void OnLobbyEnter(compat::steam::LobbyEnter_t* result, bool failure);

 protected:
  // Begins matching.
  virtual bool SetSearchFilter();
  // The next step after an empty search or a failed attempt.
  virtual bool Retry();
  // Chooses one of the found lobbies and joins it.
  virtual bool PickLobby(int count);
  virtual bool CanRetryEmpty();
  virtual bool CanRetryFailure();
  // Writes the data of a lobby just created.
  virtual void SetLobbyMeta();
  virtual void OnEntered();
  virtual void OnLeaving();

  // The steps variants compose.
  void Search();
  void JoinTo(CSteamID lobby);
  void Create();
  // The filters of every searching variant: revision, kind and join enabled.
  void AddCommonFilters();
  void AddStringFilter(const char* key, const char* value);
  void AddNumericalFilter(const char* key, int value, compat::steam::ELobbyComparison comparison);
  // Joins a found lobby chosen by the game's random numbers; true.
  bool PickRandomLobby(int count);
  // Revision, kind and join enabled.
  void WriteCommonMeta();
  // Lobby data, written only as the lobby's owner; false otherwise.
  bool WriteLobbyData(const char* key, const char* value);
  void SetFailed() { failed_ = true; }

 private:
  enum class Deferred { kNone, kList, kEnter, kCreate };
  // Retry within the cap; false when the cap is reached.
  bool RetryCapped();
  // The common tail of a failed step: retry when allowed, else failed.
  void FailOrRetry(bool allowed);
  // An enter or create answer: false (failed or retried) unless it succeeded for a lobby module.
  bool TakeAnswer(bool succeeded);
  void Entered(CSteamID lobby);

  compat::steam::CCallResult<SteamNetMatching, compat::steam::LobbyCreated_t> createdCall_;
  compat::steam::CCallResult<SteamNetMatching, compat::steam::LobbyMatchList_t> listCall_;
  compat::steam::CCallResult<SteamNetMatching, compat::steam::LobbyEnter_t> enterCall_;
  SteamNetLobby* lobby_ = nullptr;
  bool failed_ = false;
  bool entered_ = false;
  bool joinEnabled_ = true;
  int maxMembers_ = 4;
  CSteamID lobbyId_;
  CSteamID ownerId_;
  int lobbyType_ = compat::steam::k_ELobbyTypePublic;
  int retries_ = 0;
  Deferred deferred_ = Deferred::kNone;
};
