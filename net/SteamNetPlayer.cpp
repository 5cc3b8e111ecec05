// SteamNetPlayer: heartbeats to one member, the round-trip smoothing, the guest's clock start and the silence watch.
#include "net/SteamNetPlayer.h"

#include <cstdlib>

#include "foundation/BytesWriter.h"
#include "net/SteamNet.h"
#include "net/SteamNetLobby.h"
#include "net/SteamNetLobbyExtra.h"
#include "net/SteamNetPlayerExtra.h"
#include "net/SteamNetSend.h"

namespace {

// The smoothing's sum and weight stay below this.
constexpr int32_t kRoundTripScaleLimit = 1 << 28;

// What an extra's step answer means for the phase machine: 0 wait, 2 fail, 3 done; anything else waits.
int StepResult(int answer) {
  return answer == ruk::kPollFailed || answer == ruk::kPollDone ? answer : ruk::kPollNotYet;
}

}  // namespace

// Because this is noexcept, a null from the allocator makes the new expression yield null without
// running the constructor. Memory from here must go back through the matching operator delete
// below.
void* SteamNetPlayer::operator new(std::size_t size) noexcept { return AllocTagged(size, "SteamNetPlayer"); }

void SteamNetPlayer::operator delete(void* pointer) noexcept { ruk::GetHeap().Free(pointer); }

// Keeps the lobby's id rather than a pointer, so each step looks the lobby up again and notices
// when it has vanished. Silence is counted from construction until the first heartbeat arrives.
SteamNetPlayer::SteamNetPlayer(CSteamID lobby, CSteamID member)
    : lobbyId_(lobby), memberId_(member), lastReceive_(SteamNetNow()) {
  SetName("SteamNetPlayer");
  SetLevel(SteamNetLogLevel());
  LogLine(ruk::kTrace, "ctor(%08x-%08x,%08x-%08x)\n", SteamIdHigh(lobby), SteamIdLow(lobby), SteamIdHigh(member),
          SteamIdLow(member));
}

SteamNetPlayer::~SteamNetPlayer() {
  LogLine(ruk::kTrace, "dtor(%08x-%08x)\n", SteamIdHigh(memberId_), SteamIdLow(memberId_));
  if (extra_ != nullptr) extra_->owner_ = nullptr;
}

void SteamNetPlayer::SetExtra(SteamNetPlayerExtra* extra) {
  // The old extra is released before the new one is linked, so setting the same extra again leaves
  // it attached. The player never deletes an extra.
  if (extra_ != nullptr) extra_->owner_ = nullptr;
  extra_ = extra;
  if (extra_ != nullptr) extra_->owner_ = this;
}

bool SteamNetPlayer::IsMe() const { return memberId_ == SteamNetSteamUserId(); }

SteamNetLobby* SteamNetPlayer::FindLobby() const { return SteamNet::Instance().FindLobby(lobbyId_); }

void SteamNetPlayer::SendHeartBeat() {
  // The first heartbeat goes out at once. Answers sent straight through Send skip this limit but
  // renew lastSend_, which puts off the next periodic one.
  if (sentOnce_ && SteamNetNow() - lastSend_ < kHeartBeatPeriodMs) return;
  SteamNetLobby* lobby = FindLobby();
  if (lobby == nullptr) return;
  if (!lobby->IsMember(memberId_)) {
    LogLine(ruk::kWarning, "not lobby member\n");
    return;
  }
  // Zero echo and zero sample mean there is nothing to measure yet; the receiver answers with this
  // side's send time as the echo.
  Send(*lobby, 0, 0);
}

void SteamNetPlayer::Send(SteamNetLobby& lobby, uint64_t echoTime, int32_t sample) {
  ruk::BytesWriter userData;
  // The extra fills its bytes before the clock is read, so the time it takes is not counted in the
  // round trip.
  if (extra_ != nullptr) extra_->OnSendHeartBeat(&userData);
  const int64_t now = lobby.GetSessionTime();
  SteamNetSendHeartBeat(lobbyId_, memberId_, static_cast<uint64_t>(now), echoTime, sample, userData.Data(),
                        static_cast<uint32_t>(userData.Count()));
  lastSentTime_ = now;
  lastSend_ = SteamNetNow();
  sentOnce_ = true;
}

// Measures the round trip over several packets. A sends time 1000, B echoes it, and A at 1080
// measures 80 and passes that on as a sample, so B can use it without measuring.
void SteamNetPlayer::OnRecvHeartBeat(uint64_t echoTime, uint64_t sendTime, int32_t sample, const void* userData,
                                     uint32_t userSize) {
  SteamNetLobby* lobby = FindLobby();
  if (lobby == nullptr) {
    LogLine(ruk::kInfo, "lobby not found\n");
    return;
  }
  if (!lobby->IsMember(memberId_)) {
    LogLine(ruk::kInfo, "not lobby member\n");
    return;
  }
  // The user never sends itself heartbeats; one that claims to come from the
  // user would be answered to the user, who would answer it again, for ever.
  if (IsMe()) {
    LogLine(ruk::kInfo, "heartbeat from myself ignored\n");
    return;
  }
  if (extra_ != nullptr) extra_->OnRecvHeartBeat(userData, userSize);
  const int64_t now = lobby->GetSessionTime();
  // Renewed before the timing checks: a heartbeat with unusable times still proves that the member
  // is alive.
  lastReceive_ = SteamNetNow();

  int64_t measured = 0;
  if (echoTime != 0) {
    // Wrapping arithmetic: the echo is the peer's word and may be any value.
    measured = static_cast<int64_t>(static_cast<uint64_t>(now) - echoTime);
  } else if (sample >= 1) {
    measured = sample;
  } else {
    // Nothing to measure: answer with the sender's time so that it can. Two
    // members whose clocks both stand would only trade zeros without end.
    if (sendTime == 0 && !lobby->SessionTimer().IsRunning()) return;
    Send(*lobby, sendTime, sample);
    return;
  }
  // Both bounds are tested on 64 bits before the value is narrowed to 32 further down.
  if (measured > kLongestRoundTripMs) {
    LogLine(ruk::kInfo, "xfer time too long\n");
    return;
  }
  if (measured < 0) {
    LogLine(ruk::kInfo, "xfer time negative\n");
    return;
  }
  // A sample from the peer takes precedence over the local measurement, though a measurement from
  // an echo must still have passed the bounds above.
  const bool measuredHere = sample < 1;
  const int32_t taken = measuredHere ? static_cast<int32_t>(measured) : sample;
  // A passed-on sample is the peer's word too: one beyond the bound would
  // overflow the smoothing and is no round trip worth taking.
  if (taken > kLongestRoundTripMs) {
    LogLine(ruk::kInfo, "xfer time too long\n");
    return;
  }

  // Each new value counts 16 and the past is halved. Samples of 100 and then 60 give 1600/16 =
  // 100, then (800 + 960)/24 = 73.
  roundTripSum_ = (roundTripSum_ >> 1) + 16 * taken;
  roundTripWeight_ = (roundTripWeight_ >> 1) + 16;
  const int32_t estimate = roundTripSum_ / roundTripWeight_;
  while (roundTripSum_ >= kRoundTripScaleLimit || roundTripWeight_ >= kRoundTripScaleLimit) {
    roundTripSum_ >>= 1;
    roundTripWeight_ >>= 1;
  }
  const int32_t answerSample = measuredHere ? static_cast<int32_t>(measured) : sample;
  // Zero means no estimate yet. The first one has nothing to be compared with, so it is stored and
  // answered but does not set the clock.
  if (roundTrip_ == 0) {
    roundTrip_ = static_cast<uint32_t>(estimate);
    Send(*lobby, sendTime, answerSample);
    return;
  }
  const int32_t change = std::abs(static_cast<int32_t>(roundTrip_) - estimate);
  roundTrip_ = static_cast<uint32_t>(estimate);
  // A jump this large is stored but neither sets the clock nor gets an answer; the next heartbeat
  // is compared with the new estimate.
  if (change > kStableRoundTripMs) return;
  // The sender's clock has moved on by about half a round trip: time 5000 with an estimate of 80
  // gives 5040. The sum is unsigned because sendTime is the peer's value and may be anything.
  lobby->SyncSessionTime(static_cast<int64_t>(sendTime + static_cast<uint64_t>(estimate / 2)));
  // Only the side that measured answers; a received sample ends the exchange, which would
  // otherwise go on without pause.
  if (measuredHere) Send(*lobby, sendTime, answerSample);
}

int SteamNetPlayer::OnInitialize(int32_t*) {
  if (memberId_ != SteamNet::Instance().MyID()) SendHeartBeat();
  SteamNetLobby* lobby = FindLobby();
  if (lobby == nullptr || lobby->GetExtra() == nullptr) return ruk::kPollDone;
  SteamNetLobbyExtra* lobbyExtra = lobby->GetExtra();
  // Asked again on each pass, even when only the member's own extra is still missing, so SendAUID
  // must bear repeated calls after it has agreed.
  const int sent = lobbyExtra->SendAUID(this);
  if (sent == ruk::kPollNotYet) return ruk::kPollNotYet;
  if (sent == ruk::kPollFailed) return ruk::kPollFailed;
  if (!lobbyExtra->MembersNeedExtras()) return ruk::kPollDone;
  if (extra_ == nullptr) return ruk::kPollNotYet;
  return StepResult(extra_->OnStarted());
}

int SteamNetPlayer::OnPoll(int32_t*) {
  if (expelled_) {
    LogLine(ruk::kDebug, "expelled\n");
    SteamNetLobby* lobby = FindLobby();
    // The alert is raised only when the local user is the one expelled; another member's expulsion
    // just ends that member.
    if (lobby != nullptr && IsMe()) lobby->SetAlert();
    return ruk::kPollFailed;
  }
  SteamNetLobby* lobby = FindLobby();
  if (lobby == nullptr) {
    LogLine(ruk::kDebug, "lobby %08x-%08x is vanished\n", SteamIdHigh(lobbyId_), SteamIdLow(lobbyId_));
    return ruk::kPollFailed;
  }
  if (!lobby->IsMember(memberId_)) {
    LogLine(ruk::kDebug, "already left\n");
    lobby->SetAlert();
    return ruk::kPollFailed;
  }
  const bool me = memberId_ == SteamNet::Instance().MyID();
  if (!me) SendHeartBeat();
  if (extra_ != nullptr && extra_->OnCheck() == ruk::kPollFailed) return ruk::kPollFailed;
  // The local user gets no heartbeats from itself, so lastReceive_ would go stale and the silence
  // watch would drop it.
  if (me) return ruk::kPollNotYet;
  if (!SteamNetWaitExceeded(lastReceive_, kMemberSilenceMs)) return ruk::kPollNotYet;
  if (lobby->IsOwner()) {
    LogLine(ruk::kDebug, "I may not be alive\n");
    lobby->SetAlert();
    return ruk::kPollFailed;
  }
  // A guest cannot decide for the lobby, so it reports to the owner, who relays the verdict. Its
  // own mark makes the receiver ignore a later copy for this member.
  SteamNetSendExpel(lobby->GetOwnerID(), lobbyId_, memberId_);
  LogLine(ruk::kDebug, "%08x-%08x may not be alive\n", SteamIdHigh(memberId_), SteamIdLow(memberId_));
  expelled_ = true;
  return ruk::kPollFailed;
}

int SteamNetPlayer::OnFinalize(int32_t*) {
  LogLine(ruk::kTrace, "OnFinalize() extra=%p\n", static_cast<void*>(extra_));
  if (extra_ == nullptr) return ruk::kPollDone;
  const int answer = extra_->OnFinalize();
  if (answer == ruk::kPollNotYet) return ruk::kPollNotYet;
  // Unlike StepResult, an unknown answer counts as done here, so it cannot hold up the shutdown.
  return answer == ruk::kPollFailed ? ruk::kPollFailed : ruk::kPollDone;
}

void SteamNetPlayer::OnStartInitialize() {
  expelled_ = false;
  // Time that passed before a start or restart must not count as silence.
  lastReceive_ = SteamNetNow();
}

void SteamNetPlayer::OnInitializeFailed() { Lost(); }

void SteamNetPlayer::OnPollFailed() { Lost(); }

void SteamNetPlayer::Lost() {
  // The extra hears of the loss before finalizing begins, since OnFinalize calls on it again and
  // may wait for it.
  if (extra_ != nullptr) extra_->OnLost();
  Finalize();
}
