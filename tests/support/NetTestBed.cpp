// NetTestBed: the stand-in, the clock, the log and a module of the test's own, set up and taken down in order.
#include "tests/support/NetTestBed.h"

#include <string>

#include "compat/steam/Hub.h"
#include "compat/steam/HubPump.h"
#include "compat/steam/SteamApi.h"
#include "foundation/Core.h"

namespace hgtest {

namespace {

// Sets up a SteamNet module on a virtual clock, with an optional hub embedded in the process and
// extra peers connected to it. The constructor installs clock, log and Steam options before it
// starts Steam and the module, and the destructor undoes this in reverse. Nothing moves by itself:
// Frame carries hub traffic, runs callbacks and polls the module, and the peer helpers rely on it
// to get their answers.
uint32_t NetBedTick() { return compat::CurrentClock().Now(); }

}  // namespace

NetTestBed::NetTestBed() : NetTestBed(Options{}) {}

NetTestBed::NetTestBed(Options options) : options_(options), clock_(options.clockStart) {
  compat::UseClock(&clock_);
  ruk::SetTickSource(&NetBedTick);
  savedStartTick_ = ruk::StartTick();
  ruk::SetStartTick(0);
  ruk::SetProcessLogger(&log_);
  compat::steam::SteamOptions steam;
  steam.accountId = options_.accountId;
  steam.storageRoot = root_.Root().string();
  // Port 0 lets the system pick a free port, so beds in parallel processes do not collide; AddPeer
  // asks the hub which one it got.
  if (options_.hub) steam.hubListen = compat::steam::HubAddress{"127.0.0.1", 0};
  compat::steam::UseSteamOptions(steam);
  if (options_.startSteam) steamStarted_ = compat::steam::SteamAPI_Init();
  net_.reset(new SteamNet);
  SteamNet::Install(net_.get());
  if (options_.startNet) {
    net_->Initialize();
    // Gives the module at most four frames to come up; the constructor does not report a module
    // that is still not running.
    for (int i = 0; i < 4 && !net_->IsRunning(); ++i) Frame();
  }
}

NetTestBed::~NetTestBed() {
  // Stopping takes frames, which need Steam, the peers and the clock, so it comes before all other
  // teardown.
  if (net_->HandleCount() > 0 || !net_->IsStopped()) StopNet();
  // Uninstalled before it is deleted, so the global pointer does not outlive the module.
  SteamNet::Install(nullptr);
  net_.reset();
  peers_.clear();
  if (steamStarted_) compat::steam::SteamAPI_Shutdown();
  compat::steam::UseSteamOptions(std::nullopt);
  ruk::SetProcessLogger(nullptr);
  ruk::SetStartTick(savedStartTick_);
  ruk::SetTickSource(nullptr);
  compat::UseClock(nullptr);
}

CSteamID NetTestBed::Me() const { return compat::steam::CSteamID::ForUser(options_.accountId); }

void NetTestBed::Frame() {
  if (steamStarted_) {
    std::vector<compat::steam::HubClient*> peers;
    for (auto& peer : peers_) peers.push_back(peer.get());
    compat::steam::Hub* hub = compat::steam::standin::EmbeddedHub();
    if (hub != nullptr) {
      compat::steam::Hub* hubs[] = {hub};
      compat::steam::HubClient* own = compat::steam::standin::OwnHubClient();
      if (own != nullptr) peers.push_back(own);
      // Hub traffic settles before the callbacks run and the module polls, so a packet sent before
      // this frame can be seen within it.
      compat::steam::PumpUntilIdle(hubs, peers);
    }
    compat::steam::SteamAPI_RunCallbacks();
  }
  net_->Poll();
}

compat::steam::HubClient* NetTestBed::AddPeer(uint32_t account) {
  compat::steam::Hub* hub = compat::steam::standin::EmbeddedHub();
  if (hub == nullptr) return nullptr;
  auto peer = std::make_unique<compat::steam::HubClient>(account, "Peer" + std::to_string(account));
  if (!peer->Connect(compat::steam::HubAddress{"127.0.0.1", hub->Port()}, 2000, hub)) return nullptr;
  // The bed owns the peer; the returned pointer stays valid as more are added, because the vector
  // moves only the owning pointers.
  peers_.push_back(std::move(peer));
  return peers_.back().get();
}

CSteamID NetTestBed::PeerCreatesLobby(compat::steam::HubClient& peer, int members) {
  const uint32_t request = peer.CreateLobby(compat::steam::k_ELobbyTypePublic, members);
  if (request == 0) return CSteamID();
  Pump(2);
  CSteamID lobby;
  for (const auto& event : peer.TakeEvents()) {
    // Matching the request number keeps an answer to another request from being taken for this
    // one; with no match the lobby id stays empty.
    if (event.kind == compat::steam::HubEvent::Kind::LobbyCreated && event.request == request && event.lobby != 0) {
      lobby = compat::steam::LobbySteamID(event.lobby);
    }
  }
  return lobby;
}

bool NetTestBed::PeerJoins(compat::steam::HubClient& peer, CSteamID lobby) {
  const uint32_t request = peer.JoinLobby(lobby.GetAccountID());
  if (request == 0) return false;
  Pump(2);
  bool entered = false;
  for (const auto& event : peer.TakeEvents()) {
    if (event.kind == compat::steam::HubEvent::Kind::LobbyEntered && event.request == request) {
      entered = event.value == compat::steam::k_EChatRoomEnterResponseSuccess;
    }
  }
  return entered;
}

bool NetTestBed::PeerSends(compat::steam::HubClient& peer, std::span<const uint8_t> bytes, int channel, CSteamID to,
                           compat::steam::EP2PSend sendType) {
  // A zero target id means the bed's own user.
  const CSteamID target = to.ConvertToUint64() != 0 ? to : Me();
  return peer.SendPacket(target.GetAccountID(), bytes, sendType, channel);
}

std::vector<compat::steam::HubPacket> NetTestBed::PeerPackets(compat::steam::HubClient& peer, int channel) {
  std::vector<compat::steam::HubPacket> packets;
  peer.AcceptSession(Me().GetAccountID());
  compat::steam::HubPacket packet;
  while (peer.ReadPacket(channel, packet)) packets.push_back(std::move(packet));
  return packets;
}

void NetTestBed::Pump(int frames) {
  for (int i = 0; i < frames; ++i) Frame();
}

void NetTestBed::Advance(uint32_t ms) {
  // The time passes in one jump before any frame runs: Advance(500) shows the module a single 500
  // ms step.
  clock_.Advance(ms);
  Pump();
}

bool NetTestBed::StopNet(int frames) {
  net_->Finalize();
  for (int i = 0; i < frames; ++i) {
    Frame();
    if (net_->IsStopped()) return true;
  }
  // Covers a call with zero frames, where the loop never looks.
  return net_->IsStopped();
}

}  // namespace hgtest
