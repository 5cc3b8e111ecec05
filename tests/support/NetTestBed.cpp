// NetTestBed: the stand-in, the clock, the log and a module of the test's own, set up and taken down in order.
#include "tests/support/NetTestBed.h"

#include "compat/steam/SteamApi.h"
#include "foundation/Core.h"

namespace hgtest {

namespace {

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
  compat::steam::UseSteamOptions(steam);
  if (options_.startSteam) steamStarted_ = compat::steam::SteamAPI_Init();
  net_.reset(new SteamNet);
  SteamNet::Install(net_.get());
  if (options_.startNet) {
    net_->Initialize();
    for (int i = 0; i < 4 && !net_->IsRunning(); ++i) Frame();
  }
}

NetTestBed::~NetTestBed() {
  if (net_->HandleCount() > 0 || !net_->IsStopped()) StopNet();
  SteamNet::Install(nullptr);
  net_.reset();
  if (steamStarted_) compat::steam::SteamAPI_Shutdown();
  compat::steam::UseSteamOptions(std::nullopt);
  ruk::SetProcessLogger(nullptr);
  ruk::SetStartTick(savedStartTick_);
  ruk::SetTickSource(nullptr);
  compat::UseClock(nullptr);
}

CSteamID NetTestBed::Me() const { return compat::steam::CSteamID::ForUser(options_.accountId); }

void NetTestBed::Frame() {
  if (steamStarted_) compat::steam::SteamAPI_RunCallbacks();
  net_->Poll();
}

void NetTestBed::Pump(int frames) {
  for (int i = 0; i < frames; ++i) Frame();
}

void NetTestBed::Advance(uint32_t ms) {
  clock_.Advance(ms);
  Pump();
}

bool NetTestBed::StopNet(int frames) {
  net_->Finalize();
  for (int i = 0; i < frames; ++i) {
    Frame();
    if (net_->IsStopped()) return true;
  }
  return net_->IsStopped();
}

}  // namespace hgtest
