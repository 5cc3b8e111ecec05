// CSingleModeStatsSession: the hero quest's upload session: pending stage results posted to stats and leaderboards in passes.
#pragma once

#include <cstdint>
#include <vector>

#include "steam/StatsUploadSlot.h"
#include "steam/tagStats.h"

class CSingleModeStatsSession {
 public:
  enum State : int32_t {
    kIdle = 0,
    kStarting = 1,
    kStarting2 = 2,
    kReady = 3,
    kClosing = 4,
    kClosed = 5,
    kUploading = 6,
    kUploaded = 7,
    kStopping = 8,
    kStopping2 = 9,
  };
  static constexpr int kSlots = 50;
  static constexpr int kSlotsPerRecord = 10;
  static constexpr int kMaxPending = 20;
  static constexpr int kRecordsPerPass = 5;
  static constexpr int kRecordsPerGhostPass = 4;

  CSingleModeStatsSession();
  virtual ~CSingleModeStatsSession();
  CSingleModeStatsSession(const CSingleModeStatsSession&) = delete;
  CSingleModeStatsSession& operator=(const CSingleModeStatsSession&) = delete;

  virtual bool Begin();
  virtual bool CloseRound();
  virtual bool Commit();
  virtual bool Stop(bool force);
  virtual void Reset();
  virtual bool Update();
  virtual bool IsActive() const;
  virtual bool HasUploaded() const;
  virtual bool IsBusy();
  virtual void ClearSlots();
  virtual bool UploadPending();

  // Keeps the 20 newest records.
  void AddRecord(const tagStats& record);
  void DiscardPending() { pending_.clear(); }

  // A slot's board was found (or not): uploads its score.
  void OnLeaderboardFound(StatsUploadSlot* slot, bool found, compat::steam::SteamLeaderboard_t board);

  int32_t GetState() const { return state_; }
  const std::vector<tagStats>& Pending() const { return pending_; }
  const StatsUploadSlot& Slot(int i) const { return slots_[i]; }
  uint32_t StartTick() const { return startTick_; }

 protected:
  // The counter boards' new totals: reads the stat, adds, writes it back; the
  // amount alone when the stat cannot be read.
  static int32_t AddToStat(const char* stat, int32_t amount);
  // Drops the records an upload pass has processed; the others wait for the next pass.
  void DropProcessed();
  void BecomeIdle();

  int32_t state_ = kIdle;
  std::vector<tagStats> pending_;
  uint8_t uploadedPass_ = 0;
  uint32_t startTick_ = 0;
  StatsUploadSlot slots_[kSlots];
};
