// CSteamAchieveWrite: the one achievement writer; unlocks queue up and are written once per drawn frame.
#pragma once

#include <array>

class AchievementStore;

class CSteamAchieveWrite {
 public:
  static constexpr int kQueueSize = 64;

  // Becomes the one writer; asks for the current stats when the user is logged on.
  explicit CSteamAchieveWrite(AchievementStore* store);
  ~CSteamAchieveWrite();
  CSteamAchieveWrite(const CSteamAchieveWrite&) = delete;
  CSteamAchieveWrite& operator=(const CSteamAchieveWrite&) = delete;

  // The writer, or null when none exists.
  static CSteamAchieveWrite* Instance();

  // Queues an unlock (once per id); false when the queue is full.
  bool Queue(int id);
  int QueuedCount() const { return count_; }
  // Forgets every queued unlock (a fresh start at the title).
  void ClearQueue() { count_ = 0; }
  // Writes the queued unlocks and stores the stats; nothing while none is
  // queued. Unlocks the service refuses stay queued for the next frame.
  void Flush();

 private:
  AchievementStore* store_;
  std::array<int, kQueueSize> queued_{};
  int count_ = 0;
};

// Unlocks an achievement through the writer; 1 when no writer exists, else 0.
int UnlockAchievement(int id);
