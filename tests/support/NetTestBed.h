// NetTestBed: a fresh session network module on a virtual clock over the Steam stand-in, with the log lines recorded, for tests of the network.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "compat/Clock.h"
#include "compat/steam/HubClient.h"
#include "net/SteamNet.h"
#include "tests/support/LogRecorder.h"
#include "tests/support/ScratchSteamRoot.h"

namespace hgtest {

class NetTestBed {
 public:
  struct Options {
    uint32_t clockStart = 100000;
    uint32_t accountId = 1;
    // Starts the stand-in (without it every Steam call of the module fails).
    bool startSteam = true;
    // Starts the module and polls it until it runs (needs the stand-in logged on).
    bool startNet = true;
    // The stand-in starts a hub of the process's own on a system-picked
    // loopback port and connects to it; without one every lobby request is
    // refused at once.
    bool hub = true;
  };

  NetTestBed();
  explicit NetTestBed(Options options);
  // Winds the module down (bounded), then the stand-in, the clock and the log.
  ~NetTestBed();
  NetTestBed(const NetTestBed&) = delete;
  NetTestBed& operator=(const NetTestBed&) = delete;

  compat::VirtualClock& Clock() { return clock_; }
  SteamNet& Net() { return *net_; }
  LogRecorder& Log() { return log_; }
  // The local user.
  CSteamID Me() const;

  // Another user connected to the hub under its own account (2, 3, 4...),
  // driven by the test; kept by the bed. Null when it could not connect.
  compat::steam::HubClient* AddPeer(uint32_t account);
  static CSteamID UserId(uint32_t account) { return CSteamID::ForUser(account); }
  // Creates a lobby owned by the peer and returns its ID (nil when it failed).
  CSteamID PeerCreatesLobby(compat::steam::HubClient& peer, int members = 4);
  // The peer joins; true when the hub let it in.
  bool PeerJoins(compat::steam::HubClient& peer, CSteamID lobby);
  // A packet from the peer to the local user (or another user).
  bool PeerSends(compat::steam::HubClient& peer, std::span<const uint8_t> bytes, int channel = 0,
                 CSteamID to = CSteamID(),
                 compat::steam::EP2PSend sendType = compat::steam::k_EP2PSendReliable);
  // The packets the peer has received on the channel since the last call, oldest first.
  std::vector<compat::steam::HubPacket> PeerPackets(compat::steam::HubClient& peer, int channel = 0);

  // One frame: the hub and its clients until their traffic settles, the
  // stand-in's callbacks, then one poll of the module.
  void Frame();
  // Frames until nothing is waiting, at most `frames`.
  void Pump(int frames = 8);
  // Moves the clock on, then pumps.
  void Advance(uint32_t ms);

  // Finalises the module and runs frames until it stopped; false when it did not within `frames`.
  bool StopNet(int frames = 64);

 private:
  Options options_;
  compat::VirtualClock clock_;
  LogRecorder log_;
  ScratchSteamRoot root_{"hourglass-net"};
  uint32_t savedStartTick_ = 0;
  std::unique_ptr<SteamNet> net_;
  bool steamStarted_ = false;
  std::vector<std::unique_ptr<compat::steam::HubClient>> peers_;
};

}  // namespace hgtest
