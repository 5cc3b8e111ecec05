// SteamNetPlayer: one member of a lobby: heartbeats, the smoothed round trip, the guest's clock start and the silence watch.
#pragma once

#include <cstddef>
#include <cstdint>

#include "foundation/Module.h"
#include "net/SteamNetUtil.h"

class SteamNetLobby;
class SteamNetPlayerExtra;

// Heartbeats to a member are at least this far apart.
inline constexpr uint32_t kHeartBeatPeriodMs = 300;
// A member not heard from for longer is taken for dead.
inline constexpr uint32_t kMemberSilenceMs = 10000;
// A round trip longer than this is not measured.
inline constexpr int64_t kLongestRoundTripMs = 5000;
// The estimate must move by at most this much for the clock to start from it.
inline constexpr int32_t kStableRoundTripMs = 30;

class SteamNetPlayer : public ruk::Module {
 public:
  SteamNetPlayer(CSteamID lobby, CSteamID member);
  ~SteamNetPlayer() override;

  // Member objects come from the counting heap under their own tag.
  using Module::operator new;
  using Module::operator delete;
  static void* operator new(std::size_t size) noexcept;
  static void operator delete(void* pointer) noexcept;

  void SetExtra(SteamNetPlayerExtra* extra);
  SteamNetPlayerExtra* GetExtra() const { return extra_; }

  CSteamID LobbyID() const { return lobbyId_; }
  CSteamID MemberID() const { return memberId_; }
  // The member is the local user.
  bool IsMe() const;
  uint32_t RoundTrip() const { return roundTrip_; }
  bool IsExpelled() const { return expelled_; }
  void SetExpelled(bool expelled) { expelled_ = expelled; }
  uint32_t LastReceiveMs() const { return lastReceive_; }
  // The lobby's member poll saw the object without a handle; it deletes it after the next poll.
  bool IsReleased() const { return released_; }
  void SetReleased() { released_ = true; }

  // The periodic heartbeat; does nothing within the period of the last send.
  void SendHeartBeat();
  // A heartbeat from the member (echo time, its send time, its sample, the user data).
  void OnRecvHeartBeat(uint64_t echoTime, uint64_t sendTime, int32_t sample, const void* userData,
                       uint32_t userSize);

 protected:
  int OnInitialize(int32_t* elapsed) override;
  int OnPoll(int32_t* elapsed) override;
  int OnFinalize(int32_t* elapsed) override;
  void OnStartInitialize() override;
  void OnInitializeFailed() override;
  void OnPollFailed() override;

 private:
  SteamNetLobby* FindLobby() const;
  // Sends one heartbeat now; the extra adds its user data.
  void Send(SteamNetLobby& lobby, uint64_t echoTime, int32_t sample);
  void Lost();

  SteamNetPlayerExtra* extra_ = nullptr;
  CSteamID lobbyId_;
  CSteamID memberId_;
  int64_t lastSentTime_ = 0;
  uint32_t lastSend_ = 0;
  bool sentOnce_ = false;
  uint32_t lastReceive_ = 0;
  uint32_t roundTrip_ = 0;
  int32_t roundTripSum_ = 0;
  int32_t roundTripWeight_ = 0;
  bool expelled_ = false;
  bool released_ = false;
};
