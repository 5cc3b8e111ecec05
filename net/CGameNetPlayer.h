// CGameNetPlayer: the record of one player slot (AUID): the member's versus state, handicap, name, hero and heartbeat data.
#pragma once

#include <cstdint>

#include "net/SteamNetPlayerExtra.h"

class CCharDori;

class CGameNetPlayer : public SteamNetPlayerExtra {
 public:
  static constexpr int kNameBytes = 16;
  static constexpr int kMinHandicap = 1;
  static constexpr int kMaxHandicap = 10;
  static constexpr int kMaxSemantics = 8;

  // Member states in the versus flow.
  enum Semantics : int32_t {
    kNone = 0,
    kLost = 1,
    kStarted = 2,
    kPrepared = 3,
    kRuleConfirmed = 4,
    kInField = 5,
    kStandingBy = 6,
    kRunning = 7,
    kFinished = 8,
  };

  // What the versus scenes keep per player.
  struct Info {
    char name[kNameBytes] = {};  // persona name in CP932, zero-terminated
    uint8_t ready = 0;
    uint8_t initialized = 0;
    CCharDori* hero = nullptr;  // set and cleared by the hero mode
    uint8_t handicapCopy = 1;
    int32_t mapId = 0;
    int32_t killCount = 0;
    uint8_t mark = 0;
  };

  CGameNetPlayer();
  ~CGameNetPlayer() override;

  int8_t Auid() const { return auid_; }
  void SetAuid(int8_t auid) { auid_ = auid; }
  Info& PlayerInfo() { return info_; }
  const Info& PlayerInfo() const { return info_; }
  int32_t Semantics() const { return semantics_; }
  int32_t Handicap() const { return handicap_; }
  void SetSemantics(int32_t value);
  void SetHandicap(int32_t value);
  // A member holds the record under an AUID 0-3.
  bool HasValidAUID() const { return Owner() != nullptr && auid_ >= 0 && auid_ < 4; }
  // The member is in the game: its rule is confirmed and it has not finished (states 4-6).
  bool IsPlaying() const { return semantics_ >= kRuleConfirmed && semantics_ <= kStandingBy; }
  // Drops the link with the member in both directions.
  void Detach();

  int OnStarted() override;
  int OnCheck() override;
  int OnFinalize() override;
  void OnLost() override;
  void OnSendHeartBeat(ruk::BytesWriter* writer) override;
  void OnRecvHeartBeat(const void* data, uint32_t size) override;

 private:
  int8_t auid_ = 4;
  Info info_;
  int32_t semantics_ = 0;
  int32_t handicap_ = 1;
};
