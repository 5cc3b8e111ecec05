// CGameNetWork: the online versus session: its lobby, matchings, socket, the four player slots and the table of who holds them.
#pragma once

#include <cstdint>

#include "foundation/Map.h"
#include "net/CGameNetExtra.h"
#include "net/CGameNetMatching.h"
#include "net/CGameNetPlayer.h"
#include "net/CGameSocket.h"
#include "net/SteamNetLobby.h"
#include "net/SteamNetLobbyExtra.h"
#include "net/SteamNetMatchingAutoGuest.h"
#include "net/SteamNetMatchingHost.h"
#include "net/SteamNetProtocol.h"

struct LocalVersusSlot;

class CGameNetWork : public SteamNetLobbyExtra {
 public:
  static constexpr int kWinnerTagBytes = 16;
  // The longest a shut-down waits for the lobby to be left.
  static constexpr uint32_t kFinalizeLimitMs = 15000;

  // The session, null when there is none.
  static CGameNetWork* Instance();
  // A new session; an existing one is finalised first.
  static void Initialize();
  // Leaves the lobby (pumping the network until it is stopped) and deletes the session.
  static void Finalize();

  ~CGameNetWork() override;

  SteamNetLobby& Lobby() { return lobby_; }
  CGameNetMatching& Matching() { return matching_; }
  SteamNetMatchingHost& HostMatching() { return hostMatching_; }
  SteamNetMatchingAutoGuest& GuestMatching() { return guestMatching_; }
  CGameSocket& Socket() { return socket_; }

  // The lobby every packet of the session names.
  CSteamID CurrentLobbyID() const;
  CSteamID OwnerID() const;
  static CSteamID MyID();
  bool IsHost() const;

  bool IsSlotAssigned(int slot) const;
  // The Steam ID of a slot (0 when free), the slot of a Steam ID (4 when none).
  CSteamID SlotHolder(int slot) const;
  int SlotOf(CSteamID id) const;
  int AssignedCount() const { return table_.Count(); }
  int LocalSlot() const { return localSlot_; }
  // The record of a slot 0..3, else null.
  CGameNetPlayer* Record(int slot);
  CGameNetPlayer* GetMyPlayerInfo();
  CGameNetPlayer* GetHostInfo();
  static CGameNetPlayer::Info* GetPlayerInfo(int slot);
  // The first eight bytes name the current lobby.
  static bool CheckLobbyID(const void* packet);
  int CountFriendsInLobby() const;

  static void setWinnerGamerTag(const char* name);
  // The tag as stored (CP932), and as UTF-8 (null while empty).
  static const char* WinnerGamerTag();
  static const char* WinnerGamerTagUtf8();
  // The local player's slot for the versus stats; false when it holds none.
  static bool FillLocalVersusSlot(LocalVersusSlot* out);

  // Set when a member was lost while a match was running; the hero mode reads it.
  uint8_t LostConnection() const { return lostConnection_; }
  void ClearLostConnection() { lostConnection_ = 0; }
  void SetLostConnection() { lostConnection_ = 1; }
  // A member lost in the middle of a race (this machine's state 5-7) ends
  // the session for this machine: the lost-connection byte and the lobby's alert.
  void EndRaceForLostMember();

  void UpdatePlayerInfo(CGameNetPlayer& record);
  // A persona name (UTF-8) as a record keeps it: CP932, "." for what CP932
  // cannot hold, at most 15 bytes and never half a double-byte character.
  static void ConvertPersonaName(const char* utf8, char* out);
  void AssignAUID(int slot, CSteamID id);
  void SetAUID(int slot, CSteamID id);
  void FreeAUID(int slot);
  int AllocateAUID(CSteamID id);
  // Puts the start moment on the lobby clock; a pending start is moved, not doubled.
  void SetStartAlarm(int64_t time);

  void OnEnter() override;
  void OnLeave() override;
  int OnPoll() override;
  int SendAUID(SteamNetPlayer* member) override;
  void OnMemberEntered(const CSteamID* user, const CSteamID* reporter) override;
  void OnMemberLeft(const CSteamID* user, const CSteamID* reporter) override;
  void OnMemberDisconnected(const CSteamID* user, const CSteamID* reporter) override;
  void OnMemberKicked(const CSteamID* user, const CSteamID* reporter) override;
  void OnMemberBanned(const CSteamID* user, const CSteamID* reporter) override;

 private:
  CGameNetWork();
  // Writes the table's size to "Players" when this machine owns the lobby.
  void UpdatePlayersMeta();
  // FreeAUID without the lobby data; true when the table held the slot.
  bool FreeSlot(int slot);
  void LogMember(const char* what, const CSteamID* user, const CSteamID* reporter) const;

  CGameNetPlayer records_[kPlayerSlots];
  SteamNetLobby lobby_;
  CGameNetExtra netExtra_;
  CGameNetMatching matching_;
  SteamNetMatchingHost hostMatching_;
  SteamNetMatchingAutoGuest guestMatching_;
  CGameSocket socket_;
  ruk::Map<int, CSteamID> table_;
  int localSlot_ = kNoSlot;
  uint8_t lostConnection_ = 0;
};
