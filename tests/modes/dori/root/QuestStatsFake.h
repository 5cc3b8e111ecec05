// A stand-in for the quest services: a stats session that keeps its record in the open and counts its uploads, ghost-store calls counted and achievements unlocked recorded.
#pragma once

#include <array>
#include <memory>
#include <utility>
#include <vector>

#include "runtime/services/Achievements.h"
#include "runtime/services/QuestServices.h"
#include "steam/tagStats.h"

namespace questtest {

class QuestStatsFake : public QuestStatsSession {
 public:
  void SetStage(int32_t stage) override { record.stage = stage; }
  void SetClearTime(int32_t ms) override { record.clearTime = ms; }
  int32_t GetClearTime() const override { return record.clearTime; }
  void SetLevel(int32_t level) override { record.level = level; }
  void AddGold(int32_t n) override { record.gold += n; }
  void AddSteps(int32_t n) override { record.steps += n; }
  void AddGivingGold(int32_t n) override { record.goldGiven += n; }
  void AddHametsu() override { ++record.hametsu; }
  void SetGhostFlag(bool on) override { ghostFlag = on; }
  void ResetStats() override { record.Init(); }
  void ResetKeepStage() override {
    const tagStats kept = record;
    record.Init();
    record.stage = kept.stage;
    record.hametsu = kept.hametsu;
  }
  void PostResult() override { ++posted; }
  void QueueUpload() override { ++uploads; }
  bool Update() override {
    ++updates;
    return true;
  }
  bool SessionRunning() const override { return running; }
  bool CommandsQueued() const override { return queued; }
  void DiscardPending() override { ++discards; }

  tagStats record;
  int posted = 0;
  int uploads = 0;
  int updates = 0;
  bool ghostFlag = false;
  bool running = false;
  bool queued = false;
  int discards = 0;
};

// Installed while it lives; the sessions it makes are the root's to keep.
class QuestServicesFake {
 public:
  QuestServicesFake() {
    current_ = this;
    QuestServiceHooks hooks;
    hooks.resetGhostRun = [] { ++current_->ghostResets; };
    hooks.clearGhostPlayback = [] { ++current_->playbackClears; };
    hooks.recordGhostSample = [](int32_t timeMs, int column, int row, int direction) {
      current_->samples.push_back({timeMs, column, row, direction});
      return true;
    };
    hooks.addGhostEvent = [](int32_t timeMs, int kind, bool) {
      current_->events.push_back({timeMs, kind});
      return true;
    };
    hooks.requestGhostSave = [](uint32_t timeMs, int stage) { current_->ghostSaves.push_back({timeMs, stage}); };
    hooks.makeStatsSession = []() -> std::unique_ptr<QuestStatsSession> {
      auto session = std::make_unique<QuestStatsFake>();
      current_->made_ = session.get();
      return session;
    };
    SetQuestServiceHooks(hooks);
  }
  ~QuestServicesFake() {
    SetQuestServiceHooks({});
    current_ = nullptr;
  }
  QuestServicesFake(const QuestServicesFake&) = delete;
  QuestServicesFake& operator=(const QuestServicesFake&) = delete;

  // The session made last; valid while its root lives.
  QuestStatsFake* Made() const { return made_; }

  int ghostResets = 0;
  int playbackClears = 0;
  std::vector<std::array<int32_t, 4>> samples;  // time, column, row, direction
  std::vector<std::pair<int32_t, int>> events;  // time, kind
  std::vector<std::pair<uint32_t, int>> ghostSaves;  // time, stage

 private:
  static inline QuestServicesFake* current_ = nullptr;
  QuestStatsFake* made_ = nullptr;
};

// Installed as the achievement writer while it lives: every unlock is taken
// and kept, in order.
class UnlockRecorder {
 public:
  UnlockRecorder() {
    current_ = this;
    SetAchievementUnlocker([](int id) {
      current_->unlocked.push_back(id);
      return 0;
    });
  }
  ~UnlockRecorder() {
    SetAchievementUnlocker(nullptr);
    current_ = nullptr;
  }
  UnlockRecorder(const UnlockRecorder&) = delete;
  UnlockRecorder& operator=(const UnlockRecorder&) = delete;

  std::vector<int> unlocked;

 private:
  static inline UnlockRecorder* current_ = nullptr;
};

}  // namespace questtest
