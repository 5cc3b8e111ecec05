// CMultiModeStatsSession: the versus upload session: a map's counters and its five boards after each decided versus stage.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "runtime/Global.h"
#include "steam/CSingleModeStatsSession.h"

// The local player's result of one versus stage.
struct VersusStatsRecord {
  int32_t clearTime = 0;
  int32_t level = 0;
  int32_t mapClearCount = 0;  // the map's new clear count
  int32_t mapKillTotal = 0;   // the map's new kill total
  int32_t totalClearCount = 0;  // over all ten maps
  int32_t map = 0;              // 150-159
};

class CMultiModeStatsSession final : public CSingleModeStatsSession, public Global::StatsSession {
 public:
  CMultiModeStatsSession();
  ~CMultiModeStatsSession() override;

  // Records the local player's versus result (when there is one) and uploads
  // what is pending; false when nothing could be uploaded.
  bool Start() override;
  // The frame loop's poll: true once the session is done.
  bool IsDone() override { return Update(); }

  bool CloseRound() override { return Start(); }
  bool Update() override;
  bool IsBusy() override;
  bool UploadPending() override;

  // Adds a result as Start does after reading it from the session (tests and the versus flow).
  void AddVersusRecord(const VersusStatsRecord& record) { versusPending_.push_back(record); }
  const std::vector<VersusStatsRecord>& VersusPending() const { return versusPending_; }
  size_t VersusSlotCount() const { return versusSlots_.size(); }

 private:
  bool RecordVersusResult();
  bool FinishStep();
  void FreeVersusSlots();

  std::vector<VersusStatsRecord> versusPending_;
  std::vector<std::unique_ptr<StatsUploadSlot>> versusSlots_;
};

// The stats-session factory the game installs in Global.
Global::StatsSession* MakeVersusStatsSession();
