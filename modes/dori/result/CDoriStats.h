// CDoriStats: the stage end between a stage and what follows: the clear mark, the autosave, the stats upload with its waiting message, and the request of the next scene.
#pragma once

#include <cstdint>

#include "runtime/scene/CSeqSkeleton.h"

class CDoriZemra;
class QuestStatsSession;

class CDoriStats : public CSeqSkeleton {
 public:
  static constexpr int kSceneId = 46;
  // The request's integer: what comes next.
  static constexpr int32_t kCaravan = 0;
  static constexpr int32_t kTitle = -1;
  static constexpr int32_t kTitleNoStats = -4;
  static constexpr int32_t kRetry = -10;
  // The caravan's request after a first clear; a repeated clear adds this bit.
  static constexpr int32_t kCaravanFirstClear = 1;
  static constexpr int32_t kCaravanClearedBefore = 0x10000;
  static constexpr int kAutoSaveSceneId = 98;
  static constexpr int kMessageBoxSceneId = 108;
  static constexpr int32_t kWaitingMessage = 46;
  static constexpr int kTitleSceneId = 10;
  static constexpr int kFieldSceneId = 32;
  static constexpr int kCaravanSceneId = 38;
  static constexpr int32_t kFieldRetry = 8;
  static constexpr int kStatsAchievement = 33;
  // How long the waiting message stays at least before the scene closes it.
  static constexpr int kMessageCheckSeconds = 3;

  int Init(int requestInt, const char* requestText) override;
  int Exit() override;
  int Update() override;

  int Step() const { return step_; }
  bool ClearedBefore() const { return clearedBefore_; }
  bool Leaving() const { return leaving_; }

 private:
  void RunStep();
  void RequestNext();
  // The root's stats session while the quest keeps one, else null.
  QuestStatsSession* Stats() const;

  int step_ = 0;
  CDoriZemra* root_ = nullptr;
  int32_t request_ = 0;
  bool clearedBefore_ = false;
  bool leaving_ = false;
  // Frames since the last check of the waiting message.
  int32_t framesSinceCheck_ = 0;
};
