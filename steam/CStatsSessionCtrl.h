// CStatsSessionCtrl: the hero root's command queue over its stats session, with the result record of the running stage.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "runtime/services/QuestServices.h"
#include "steam/CSingleModeStatsSession.h"
#include "steam/tagStats.h"

class CStatsSessionCtrl : public QuestStatsSession {
 public:
  enum Command : int32_t { kBegin = 0, kStop = 1, kCloseRound = 2, kCommit = 3 };

  CStatsSessionCtrl();
  ~CStatsSessionCtrl() override;
  CStatsSessionCtrl(const CStatsSessionCtrl&) = delete;
  CStatsSessionCtrl& operator=(const CStatsSessionCtrl&) = delete;

  // The result record.
  void SetStage(int32_t stage) override;
  void SetClearTime(int32_t ms) override;
  int32_t GetClearTime() const override;
  void SetLevel(int32_t level) override;
  void AddGold(int32_t n) override;
  void AddSteps(int32_t n) override;
  void AddGivingGold(int32_t n) override;
  void AddHametsu() override;
  void SetGhostFlag(bool on) override;
  void ResetStats() override;
  // Clears the record but keeps the stage and the hametsu count.
  void ResetKeepStage() override;
  bool HasUploaded() const;

  void BeginSession();
  void QueueUpload() override;
  // Appends a copy of the record to the session's pending records when its time is positive.
  void PostResult() override;
  void StopSession();
  void RestartSession();
  void DiscardPending() override;
  bool SessionRunning() const override { return session_ && session_->IsActive(); }
  bool CommandsQueued() const override { return !commands_.empty(); }

  // Once per frame; the session update's result (true without a session).
  bool Update() override;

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
