// CSteamAchievement: the achievement list scene (79 as CAchievementSeqManager), which reads the achievements' names and ends.
#pragma once

#include <cstdint>
#include <memory>

#include "runtime/scene/CSeqMimicry.h"
#include "steam/AchievementRecord.h"

class CSteamAchievement : public CSeqMimicry {
 public:
  enum State : int32_t { kStart = 0, kDone = 3 };

  // embedded: run inside another scene, which polls IsClosed; otherwise the
  // scene empties layers 4 and 3 once done.
  explicit CSteamAchievement(bool embedded = false);
  ~CSteamAchievement() override;

  int Update() override;
  bool IsFinished() override { return IsClosed(); }
  virtual bool IsClosed() const { return state_ == kDone; }

  // Fills the scene's records from the user's stats (nothing without the service).
  void ReadNames();
  // Record id (0..34), or null.
  const AchievementRecord* Record(int id) const;
  int32_t State() const { return state_; }

 private:
  int32_t state_ = kStart;
  uint8_t embedded_ = 0;
  std::unique_ptr<AchievementRecord[]> records_;
};

class CAchievementSeqManager final : public CSteamAchievement {
 public:
  static constexpr int kSceneId = 79;
};
