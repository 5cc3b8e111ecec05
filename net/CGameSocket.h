// CGameSocket: the game's end of the peer-to-peer network in a versus session: its three channels and the sends everything uses.
#pragma once

#include <cstdint>

#include "net/CGameSocketGameChannel.h"
#include "net/CGameSocketProtocolTable.h"
#include "net/CGameSocketSysChannel.h"
#include "net/SteamNetUtil.h"

class SteamNetLobby;

class CGameSocket : public ruk::Core {
 public:
  static constexpr int kFastChannel = 1;
  static constexpr int kReliableChannel = 2;
  static constexpr int kSysChannel = 3;
  // Game data to every slot holder.
  static constexpr int kAllSlots = -1;

  CGameSocket();
  ~CGameSocket() override;
  CGameSocket(const CGameSocket&) = delete;
  CGameSocket& operator=(const CGameSocket&) = delete;

  // The socket of the running session, null when none.
  static CGameSocket* Instance();

  // Registers the game channels (1, 2) and the system channel (3) with the network module.
  void Initialize();
  void Finalize();

  // The lobby whose members the channels serve; null detaches them.
  void SetLobby(SteamNetLobby* lobby) { lobby_ = lobby; }
  SteamNetLobby* Lobby() const { return lobby_; }
  CGameSocketProtocolTable& ProtocolTable() { return table_; }
  CGameSocketSysChannel& SysChannel() { return sys_; }
  CGameSocketGameChannel& GameChannel(int index) { return index == 0 ? fast_ : reliable_; }

  // Reliable on channel 2, to a slot 0..3 or to every held slot (kAllSlots).
  static bool SendGameData(int slot, const void* data, uint32_t size);
  // Unreliable without delay on channel 1.
  static bool SendGameDataFast(int slot, const void* data, uint32_t size);
  // One channel-3 packet to one user.
  bool SendSysData(CSteamID to, const void* data, uint32_t size, bool unreliable);
  // One channel-3 packet to every member of the lobby's Steam member list.
  static bool MulticastSysData(bool includeSelf, const void* data, uint32_t size, bool unreliable);

 private:
  static bool SendGame(int slot, const void* data, uint32_t size, int channel, EP2PSend type);

  CGameSocketProtocolTable table_;
  CGameSocketSysChannel sys_;
  CGameSocketGameChannel fast_;
  CGameSocketGameChannel reliable_;
  SteamNetLobby* lobby_ = nullptr;
};
