// CStatsSessionCtrl: the hero root's command queue over its stats session, with the result record of the running stage.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "steam/CSingleModeStatsSession.h"
#include "steam/tagStats.h"

class CStatsSessionCtrl {
 public:
  enum Command : int32_t { kBegin = 0, kStop = 1, kCloseRound = 2, kCommit = 3 };

  CStatsSessionCtrl();
  ~CStatsSessionCtrl();
  CStatsSessionCtrl(const CStatsSessionCtrl&) = delete;
  CStatsSessionCtrl& operator=(const CStatsSessionCtrl&) = delete;

  // The result record.
  void SetStage(int32_t stage);
  void SetClearTime(int32_t ms);
  int32_t GetClearTime() const;
  void SetLevel(int32_t level);
  void AddGold(int32_t n);
  void AddSteps(int32_t n);
  void AddGivingGold(int32_t n);
  void AddHametsu();
  void SetGhostFlag(bool on);
  void ResetStats();
  // Clears the record but keeps the stage and the hametsu count.
  void ResetKeepStage();
  bool HasUploaded() const;

  void BeginSession();
  void QueueUpload();
  // Appends a copy of the record to the session's pending records when its time is positive.
  void PostResult();
  void StopSession();
  void RestartSession();
  void DiscardPending();

  // Once per frame; the session update's result (true without a session).
  bool Update();

  CSingleModeStatsSession* Session() { return session_.get(); }
  const tagStats& Record() const { return *record_; }
  const std::vector<int32_t>& Commands() const { return commands_; }
  int32_t ControllerState() const { return state_; }

 private:
  bool Run(int32_t command);
  void Push(int32_t command) { commands_.push_back(command); }

  std::unique_ptr<CSingleModeStatsSession> session_;
  std::unique_ptr<tagStats> record_;
  std::vector<int32_t> commands_;
  int32_t state_ = 0;
};
