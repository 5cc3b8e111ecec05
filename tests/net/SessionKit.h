// A versus session on the network test bed: the local user as lobby owner or as guest, peers, and packets fed to its channels.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "compat/steam/SteamApi.h"
#include "net/CGameNetWork.h"
#include "net/CGameSocketProtocolTable.h"
#include "net/SteamNetGameRule.h"
#include "tests/support/NetTestBed.h"
#include "tools/writers/SessionPacketWriter.h"

namespace sessiontest {

// What the game channels handed to the packet processor.
struct GamePacketSeen {
  int slot;
  std::vector<uint8_t> head;  // the first 30 bytes
};
inline std::vector<GamePacketSeen>& SeenGamePackets() {
  static std::vector<GamePacketSeen> seen;
  return seen;
}
inline int RecordGamePacket(int slot, const uint8_t* packet) {
  SeenGamePackets().push_back({slot, std::vector<uint8_t>(packet, packet + 24)});
  return 0;
}

class SessionTest : public testing::Test {
 protected:
  void SetUp() override {
    SteamNetGameRule::Reset();
    SeenGamePackets().clear();
    CGameSocketProtocolTable::SetPacketProcessor(&RecordGamePacket);
  }
  void TearDown() override {
    CGameNetWork::Finalize();
    CGameSocketProtocolTable::SetPacketProcessor(nullptr);
  }

  CGameNetWork& Session() { return *CGameNetWork::Instance(); }
  CSteamID Me() const { return bed_.Me(); }
  uint64_t Lobby() { return Session().CurrentLobbyID().ConvertToUint64(); }

  // Frames until the session's lobby runs; false when it did not within the bound.
  bool RunLobby(int frames = 64) {
    for (int i = 0; i < frames && !Session().Lobby().IsRunning(); ++i) bed_.Frame();
    bed_.Pump(4);
    return Session().Lobby().IsRunning();
  }

  // The local user searches, finds nothing and creates the lobby it then owns.
  bool StartAsOwner() {
    CGameNetWork::Initialize();
    if (CGameNetWork::Instance() == nullptr || !Session().Lobby().Join(&Session().Matching())) return false;
    return RunLobby() && Session().IsHost();
  }

  // A peer enters the local user's lobby and gets its member object.
  compat::steam::HubClient* PeerEnters(uint32_t account) {
    compat::steam::HubClient* peer = bed_.AddPeer(account);
    if (peer == nullptr || !bed_.PeerJoins(*peer, Session().CurrentLobbyID())) return nullptr;
    bed_.Pump(4);
    return peer;
  }

  // A peer owns a lobby with the data the game's search asks for.
  CSteamID PeerOwnsGameLobby(compat::steam::HubClient& peer, const char* players = "1") {
    const CSteamID lobby = bed_.PeerCreatesLobby(peer);
    const uint32_t number = lobby.GetAccountID();
    peer.SetLobbyData(number, "SteamNetMatchingRevision", "0.71");
    peer.SetLobbyData(number, "SteamNetMatching", "Default");
    peer.SetLobbyData(number, "SteamNetJoinEnable", "1");
    peer.SetLobbyData(number, "Players", players);
    bed_.Pump(2);
    return lobby;
  }

  void ToSysChannel(CSteamID from, const std::vector<uint8_t>& packet) {
    Session().Socket().SysChannel().OnRecv(&from, packet.data(), static_cast<uint32_t>(packet.size()));
  }

  std::string Players() {
    compat::steam::ISteamMatchmaking* matchmaking = compat::steam::SteamMatchmaking();
    return matchmaking != nullptr ? matchmaking->GetLobbyData(Session().CurrentLobbyID(), "Players") : "";
  }

  size_t Logged(const char* fragment) { return bed_.Log().Count(fragment); }

  hgtest::NetTestBed bed_;
};

}  // namespace sessiontest
