// SteamNet: the session network module that the shell starts, polls every frame and winds down at shutdown: Steam's callbacks, the channels, the lobbies and the query station.
#pragma once

#include <cstdint>

#include "compat/steam/SteamCallbacks.h"
#include "foundation/Map.h"
#include "foundation/Module.h"
#include "net/SteamNetQueries.h"
#include "net/SteamNetUtil.h"

class SteamNetExtra;
class SteamNetLobby;
class SteamNetP2P;

// Packets up to this size are read into the module's own buffer.
inline constexpr uint32_t kReceiveBufferBytes = 1440;
// A packet announced larger than this is read cut into the receive buffer and dropped.
inline constexpr uint32_t kLargestPacketBytes = 1024 * 1024;
inline constexpr int kChatBufferBytes = 4096;

class SteamNet : public ruk::Module {
 public:
  SteamNet();
  ~SteamNet() override;

  // The module of the process: the one a test installed, else the process's own.
  static SteamNet& Instance();
  // Installs a module in place of the process's own (tests); nullptr returns to it.
  // A module being destroyed uninstalls itself.
  static void Install(SteamNet* module);
  // Like Instance but never builds the process's module; null when there is none.
  static SteamNet* Current();

  // Idle, no handle attached and no lobby left.
  bool IsStopped() const;
  // In phase 2 with its handle: the callbacks and the pump work.
  bool IsRunning() const;
  // A lobby of the table runs.
  bool HasRunningLobby() const;
  int LobbyCount() const { return lobbies_.Count(); }
  SteamNetLobby* LobbyAt(int index) const { return lobbies_[index].value; }

  void SetExtra(SteamNetExtra* extra);
  SteamNetExtra* GetExtra() const { return extra_; }

  void AddLobby(SteamNetLobby* lobby);
  void ChangeLobbyID(SteamNetLobby* lobby, CSteamID id);
  SteamNetLobby* FindLobby(CSteamID id) const;
  // Drops a lobby being destroyed from the table, wherever it stands.
  void ForgetLobby(const SteamNetLobby* lobby);

  void SetP2PChannel(int channel, SteamNetP2P* handler);
  SteamNetP2P* FindChannel(int channel) const;
  int ChannelCount() const { return channels_.Count(); }

  const char* GetPersonaName(CSteamID id) const;
  void UpdateLogon();
  bool IsLoggedOn() const { return loggedOn_; }
  CSteamID MyID() const { return myId_; }

  SteamNetQueries& Queries() { return queries_; }

  // Steam's callbacks; each does nothing unless the module runs.
  void OnLobbyInvited(compat::steam::LobbyInvite_t* record);
  void OnLobbyDataUpdate(compat::steam::LobbyDataUpdate_t* record);
  void OnLobbyChatUpdate(compat::steam::LobbyChatUpdate_t* record);
  void OnLobbyChatMsg(compat::steam::LobbyChatMsg_t* record);
  void OnPersonaStateChange(compat::steam::PersonaStateChange_t* record);
  void OnP2PSessionRequest(compat::steam::P2PSessionRequest_t* record);
  void OnP2PSessionConnectFail(compat::steam::P2PSessionConnectFail_t* record);

 protected:
  int OnInitialize(int32_t* elapsed) override;
  int OnPoll(int32_t* elapsed) override;
  int OnFinalize(int32_t* elapsed) override;
  void OnFinalized() override;

 private:
  int OnInitialize_WaitForLogin(int32_t* elapsed);
  int OnFinalize_WaitForLeave(int32_t* elapsed);
  // Reads every waiting packet of every channel, then polls the station and the lobbies.
  void Pump();
  void DrainChannel(SteamNetP2P& handler);
  bool IsLobbyMember(CSteamID user) const;

  SteamNetExtra* extra_ = nullptr;
  bool loggedOn_ = false;
  CSteamID myId_;
  ruk::Map<CSteamID, SteamNetLobby*> lobbies_;
  ruk::Map<int, SteamNetP2P*> channels_;
  SteamNetQueries queries_;
  char receiveBuffer_[kReceiveBufferBytes];
  char chatBuffer_[kChatBufferBytes + 4];

  compat::steam::CCallback<SteamNet, compat::steam::LobbyInvite_t> lobbyInvite_;
  compat::steam::CCallback<SteamNet, compat::steam::LobbyDataUpdate_t> lobbyDataUpdate_;
  compat::steam::CCallback<SteamNet, compat::steam::LobbyChatUpdate_t> lobbyChatUpdate_;
  compat::steam::CCallback<SteamNet, compat::steam::LobbyChatMsg_t> lobbyChatMsg_;
  compat::steam::CCallback<SteamNet, compat::steam::PersonaStateChange_t> personaStateChange_;
  compat::steam::CCallback<SteamNet, compat::steam::P2PSessionRequest_t> p2pSessionRequest_;
  compat::steam::CCallback<SteamNet, compat::steam::P2PSessionConnectFail_t> p2pSessionConnectFail_;
};
