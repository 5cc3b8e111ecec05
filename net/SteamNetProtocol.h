// SteamNetProtocol: one packet of the session protocol on channel 3, built from the session's state or checked and applied on receipt.
#pragma once

#include <cstdint>

#include "foundation/Core.h"
#include "net/SteamNetUtil.h"

class CGameNetWork;

// The first byte of every channel-3 packet.
enum SteamNetProtocolId : uint8_t {
  kProtocolReply = 1,
  kProtocolQueryError = 2,
  kProtocolInitData = 3,
  kProtocolAUID = 4,
  kProtocolEarlyRule = 5,
  kProtocolFixedRule = 6,
  kProtocolStartSync = 7,
};

// [id] [lobby 8] [query id 4], then the reply's payload.
inline constexpr uint32_t kReplyHeaderBytes = 13;
// The answer to the initial-data request: the header and one AUID byte.
inline constexpr uint32_t kInitDataReplyBytes = 14;
// [id] [lobby 8] [query id 4]
inline constexpr uint32_t kInitDataBytes = 13;
// [id] [lobby 8] [Steam ID of slot 0..3, 8 each]
inline constexpr uint32_t kAuidBytes = 41;
// [id] [lobby 8] [time] [map] [flags]
inline constexpr uint32_t kEarlyRuleBytes = 12;
// the early rule and [seed]
inline constexpr uint32_t kFixedRuleBytes = 13;
// [id] [lobby 8] [start time, signed 64-bit]
inline constexpr uint32_t kStartSyncBytes = 17;
inline constexpr uint32_t kLobbyIdOffset = 1;
inline constexpr uint32_t kQueryIdOffset = 9;
inline constexpr uint32_t kBodyOffset = 9;

inline constexpr int kPlayerSlots = 4;
// The AUID that stands for no slot.
inline constexpr int kNoSlot = 4;

class SteamNetProtocol : public ruk::Core {
 public:
  static constexpr uint32_t kMaxPacketBytes = kAuidBytes;

  SteamNetProtocol();
  ~SteamNetProtocol() override = default;
  SteamNetProtocol(const SteamNetProtocol&) = delete;
  SteamNetProtocol& operator=(const SteamNetProtocol&) = delete;

  // Builds the packet from the current state; Data and Size are valid after true.
  virtual bool OnEncode();
  // Checks and applies a received packet; false when it was refused.
  virtual bool OnDecode(const CSteamID* sender, const void* data, uint32_t size);

  const uint8_t* Data() const { return data_; }
  uint32_t Size() const { return size_; }
  uint8_t Result() const { return result_; }
  void SetResult(uint8_t result) { result_ = result; }

  static uint64_t ReadU64(const uint8_t* bytes);

 protected:
  struct Expect {
    uint8_t id;
    uint32_t size;
    bool lobby;  // bytes 1-8 must name the current lobby
    bool owner;  // the sender must own the lobby
  };

  // The session, or null after the warning "OnEncode() GameNetWork not found".
  CGameNetWork* BeginEncode(uint8_t id);
  // The same with the lobby ID given instead of the current one.
  CGameNetWork* BeginEncode(uint8_t id, uint64_t lobby);
  // The rule packets' start: id, lobby, then the current rule's time, map and flags.
  bool BeginRuleEncode(uint8_t id);
  void PutU8(uint8_t value);
  void PutU64(uint64_t value);
  // The decode checks in order: session, size, id, lobby, owner. The session on
  // success; null after the warning of the first check that failed.
  CGameNetWork* Check(const CSteamID* sender, const void* data, uint32_t size, const Expect& expect) const;

 private:
  uint8_t result_ = 0;
  const uint8_t* data_ = nullptr;
  uint32_t size_ = 0;
  uint8_t buffer_[kMaxPacketBytes] = {};
};
