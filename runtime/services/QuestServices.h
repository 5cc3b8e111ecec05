// The hero quest's narrow calls into the ghost store and the stage stats session, answered by the Steam services the game wiring installs.
#pragma once

#include <cstdint>
#include <memory>

// The stats record of the stage being played and its upload queue, as the
// quest root drives them. The root makes one per quest, offline only.
class QuestStatsSession {
 public:
  virtual ~QuestStatsSession() = default;

  // The result record.
  virtual void SetStage(int32_t stage) = 0;
  virtual void SetClearTime(int32_t ms) = 0;
  virtual int32_t GetClearTime() const = 0;
  virtual void SetLevel(int32_t level) = 0;
  virtual void AddGold(int32_t n) = 0;
  virtual void AddSteps(int32_t n) = 0;
  virtual void AddGivingGold(int32_t n) = 0;
  // One more game over on this stage.
  virtual void AddHametsu() = 0;
  // The run met the stage's ghost: the result record says so.
  virtual void SetGhostFlag(bool on) = 0;
  // Clears the whole record.
  virtual void ResetStats() = 0;
  // Clears the record but keeps the stage and the game-over count.
  virtual void ResetKeepStage() = 0;

  // Hands a copy of the record to the upload session.
  virtual void PostResult() = 0;
  // Queues one upload pass.
  virtual void QueueUpload() = 0;
  // Once a frame: runs the queued passes; false while the session reports a failure.
  virtual bool Update() = 0;

  // What the stage end waits on: an upload session that runs, commands still
  // queued; and the records not yet sent, dropped when it leaves.
  virtual bool SessionRunning() const { return false; }
  virtual bool CommandsQueued() const { return false; }
  virtual void DiscardPending() {}
};

// What the game wiring installs; a null member does nothing.
struct QuestServiceHooks {
  // Clears the ghost store's run being recorded.
  void (*resetGhostRun)() = nullptr;
  // Clears the ghost store's ready playback, so no ghost is shown.
  void (*clearGhostPlayback)() = nullptr;
  // One sample of the run being recorded: the hero's map tile and direction at a run time.
  bool (*recordGhostSample)(int32_t timeMs, int column, int row, int direction) = nullptr;
  // An event of the run (kinds 1 and above); with update, an event of that kind already kept takes the new time.
  bool (*addGhostEvent)(int32_t timeMs, int kind, bool update) = nullptr;
  // Makes the quest's stats session.
  std::unique_ptr<QuestStatsSession> (*makeStatsSession)() = nullptr;
  // Queues the finished run for storage with its time and stage.
  void (*requestGhostSave)(uint32_t timeMs, int stage) = nullptr;
};

// Replaces every hook; QuestServiceHooks{} uninstalls them.
void SetQuestServiceHooks(const QuestServiceHooks& hooks);

void ResetQuestGhostRun();
void ClearQuestGhostPlayback();
// False without an installed ghost store.
bool RecordQuestGhostSample(int32_t timeMs, int column, int row, int direction);
bool AddQuestGhostEvent(int32_t timeMs, int kind, bool update);
void RequestQuestGhostSave(uint32_t timeMs, int stage);
// Null without an installed maker: the quest then keeps no stats.
std::unique_ptr<QuestStatsSession> MakeQuestStatsSession();
