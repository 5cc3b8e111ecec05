// Helpers the network tests share: a matching that waits in silence, a lobby entered by hand, and hooks that record what they are told.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "compat/steam/SteamNetworkTypes.h"
#include "foundation/BytesWriter.h"
#include "net/SteamNetLobby.h"
#include "net/SteamNetMatching.h"
#include "net/SteamNetP2PCommon.h"
#include "net/SteamNetPlayer.h"
#include "net/SteamNetPlayerExtra.h"
#include "tests/support/NetTestBed.h"
#include "tools/writers/CommonPacketWriter.h"

namespace nettest {

inline const CSteamID kLobbyId = compat::steam::LobbySteamID(7);
inline const CSteamID kPeer = CSteamID::ForUser(2);
inline const CSteamID kOtherPeer = CSteamID::ForUser(3);

// The stand-in runs, but without a hub: every lobby request is refused at once.
inline hgtest::NetTestBed::Options WithoutHub() {
  hgtest::NetTestBed::Options options;
  options.hub = false;
  return options;
}

// Begins and then waits: no Steam call is made, so only the test moves it on.
class SilentMatching : public SteamNetMatching {
 protected:
  bool SetSearchFilter() override { return true; }
};

// Records the heartbeats that go to and come from its member; adds two bytes to each sent.
class RecordingPlayerExtra : public SteamNetPlayerExtra {
 public:
  void OnSendHeartBeat(ruk::BytesWriter* writer) override {
    ++sends;
    writer->WriteU8(0xAB);
    writer->WriteU8(0xCD);
  }
  void OnRecvHeartBeat(const void* data, uint32_t size) override {
    const auto* bytes = static_cast<const uint8_t*>(data);
    received.emplace_back(bytes, bytes + size);
  }
  void OnLost() override { ++lost; }
  int sends = 0;
  int lost = 0;
  std::vector<std::vector<uint8_t>> received;
};

// Tells the matching Steam let it into the lobby, as the enter answer would.
inline void EnterByHand(SteamNetMatching& matching, CSteamID lobby = kLobbyId) {
  compat::steam::LobbyEnter_t record{};
  record.m_ulSteamIDLobby = lobby.ConvertToUint64();
  record.m_EChatRoomEnterResponse = compat::steam::k_EChatRoomEnterResponseSuccess;
  matching.OnLobbyEnter(&record, false);
}

inline void Deliver(CSteamID sender, const std::vector<uint8_t>& packet) {
  SteamNetP2PCommon::Instance().OnRecv(&sender, packet.data(), static_cast<uint32_t>(packet.size()));
}

inline std::vector<uint8_t> HeartBeatIn(CSteamID lobby, uint64_t sendTime, uint64_t echoTime, int32_t sample) {
  return hgtools::WriteHeartBeatPacket(lobby.ConvertToUint64(), sendTime, echoTime, sample);
}

inline std::vector<uint8_t> HeartBeat(uint64_t sendTime, uint64_t echoTime, int32_t sample,
                                      std::span<const uint8_t> userData = {}) {
  return hgtools::WriteHeartBeatPacket(kLobbyId.ConvertToUint64(), sendTime, echoTime, sample, userData);
}

}  // namespace nettest
