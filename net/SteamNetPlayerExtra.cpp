// SteamNetPlayerExtra: the member hook's defaults and its detaching.
#include "net/SteamNetPlayerExtra.h"

#include "foundation/PollFunc.h"
#include "net/SteamNetPlayer.h"

// The defaults let a member with no game logic of its own pass its start at once, keep running and
// end without waiting: the polled hooks return fixed codes and the others do nothing.
SteamNetPlayerExtra::SteamNetPlayerExtra() {
  SetName("SteamNetPlayerExtra");
  SetLevel(SteamNetLogLevel());
}

SteamNetPlayerExtra::~SteamNetPlayerExtra() {
  LogLine(ruk::kTrace, "dtor()\n");
  // A member that meanwhile points to another extra keeps that one.
  if (owner_ != nullptr && owner_->GetExtra() == this) owner_->SetExtra(nullptr);
}

int SteamNetPlayerExtra::OnStarted() { return ruk::kPollDone; }
int SteamNetPlayerExtra::OnCheck() { return ruk::kPollNotYet; }
int SteamNetPlayerExtra::OnFinalize() { return ruk::kPollDone; }
void SteamNetPlayerExtra::OnLost() {}
void SteamNetPlayerExtra::OnSendHeartBeat(ruk::BytesWriter*) {}
void SteamNetPlayerExtra::OnRecvHeartBeat(const void*, uint32_t) {}
