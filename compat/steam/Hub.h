// The lobby and relay server: accounts bound to connections, lobbies with their data and members, packets between members.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "compat/steam/HubAddress.h"
#include "compat/steam/HubMessage.h"
#include "compat/steam/SteamNetworkTypes.h"

struct _ENetHost;
struct _ENetPeer;

namespace compat::steam {

// Runs inside whatever drives it: Service never waits longer than it is told,
// so a game process can hold one beside its own client (LAN play) and the
// hourglass-hub program is one in a loop. Single-threaded.
class Hub {
 public:
  Hub();
  ~Hub();
  Hub(const Hub&) = delete;
  Hub& operator=(const Hub&) = delete;

  // Listens on the address (port 0: the system picks one); false with a log line when it cannot.
  bool Listen(const HubAddress& address);
  bool IsListening() const { return host_ != nullptr; }
  // The port bound; 0 when not listening.
  uint16_t Port() const;
  // Closes every connection at once (clients notice them lost) and stops listening.
  void Stop();

  // Takes in and answers what arrived, waiting at most `waitMs`. True when anything moved.
  bool Service(uint32_t waitMs = 0);

  // Treats the account's connection as dead now, as a timeout would.
  void Cut(uint32_t account);

  // The raw bytes of one message to an account, as they are (tests of the clients' checks).
  bool SendRawForTest(uint32_t account, std::span<const unsigned char> message);

  // What tests look at.
  size_t LobbyCount() const { return lobbies_.size(); }
  size_t ConnectionCount() const { return byAccount_.size(); }

 private:
  struct Connection {
    _ENetPeer* peer = nullptr;
    uint32_t account = 0;  // 0 until announced
    std::string name;
  };
  struct Lobby {
    uint32_t id = 0;
    ELobbyType type = k_ELobbyTypePublic;
    uint32_t memberLimit = 0;
    bool joinable = true;
    uint32_t owner = 0;
    std::vector<uint32_t> members;  // longest-staying first
    std::map<std::string, std::string, std::less<>> data;
    std::map<uint32_t, std::map<std::string, std::string, std::less<>>> memberData;
  };

  void OnConnect(_ENetPeer* peer);
  void OnReceive(_ENetPeer* peer, std::span<const unsigned char> bytes);
  void OnGone(_ENetPeer* peer, bool died);
  void Handle(Connection& from, HubMessage& message);
  void Hello(Connection& from, const HubMessage& message);
  void Create(Connection& from, const HubMessage& message);
  void List(Connection& from, const HubMessage& message);
  void Join(Connection& from, const HubMessage& message);
  void Relay(Connection& from, HubMessage& message);
  void StoreData(Connection& from, const HubMessage& message);
  void SendDataUpdated(const Lobby& lobby, uint32_t member);
  void Leave(uint32_t account, Lobby& lobby, uint32_t why);
  Lobby* OwnedBy(const Connection& from, const HubMessage& message, const char* what);
  Lobby* MemberOf(const Connection& from, const HubMessage& message, const char* what);
  // The lobbies the account is a member of.
  size_t LobbiesOf(uint32_t account) const;
  bool Listed(const Lobby& lobby) const;
  bool Shares(uint32_t a, uint32_t b) const;
  void SendTo(uint32_t account, const HubMessage& message, bool reliable = true, bool unsequenced = false);
  void SendToPeer(_ENetPeer* peer, const HubMessage& message, bool reliable = true, bool unsequenced = false);
  void SendToMembers(const Lobby& lobby, const HubMessage& message);
  void SendLobbyState(uint32_t account, const Lobby& lobby, bool withMemberData);
  void SendInfo(const Lobby& lobby);
  void Drop(uint32_t account, bool died);

  _ENetHost* host_ = nullptr;
  std::map<_ENetPeer*, Connection> connections_;
  std::map<uint32_t, _ENetPeer*> byAccount_;
  std::map<uint32_t, Lobby> lobbies_;
  uint32_t nextLobby_ = 1;
  uint32_t nextChat_ = 1;
};

}  // namespace compat::steam
