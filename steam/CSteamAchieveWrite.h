// CSteamAchieveWrite: the one achievement writer: the 35 records, the stats answer that fills them, and the queue of unlocks written once per drawn frame.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "compat/steam/SteamCallbacks.h"
#include "runtime/services/Achievements.h"
#include "steam/AchievementRecord.h"

// An unlock is queued and written by the per-frame Flush; a write the service
// refuses stays queued for the next flush, and a record is marked achieved
// only once its write went through, so an earned achievement is never lost.
class CSteamAchieveWrite {
 public:
  // Unlock's results.
  enum Result : int { kAchieved = 0, kFailed = 1 };

  // Listens for the stats answer, zeroes the records and, when the user is
  // logged on, asks for the current stats.
  CSteamAchieveWrite();
  virtual ~CSteamAchieveWrite();
  CSteamAchieveWrite(const CSteamAchieveWrite&) = delete;
  CSteamAchieveWrite& operator=(const CSteamAchieveWrite&) = delete;

  // The writer CreateAchieveWrite made, or null.
  static CSteamAchieveWrite* Instance();

  // kAchieved when the achievement is achieved or queued to be written (with
  // the completion achievement when this was the last of the others);
  // kFailed for an id outside 0..34, without records or without the
  // user-stats service. An achieved or queued id is not queued again.
  int Unlock(int id);
  // Writes the queued unlocks (set each, then store the stats) and marks them
  // achieved; what the service refuses stays queued. Nothing while none is queued.
  void Flush();
  // The title's fresh start empties the queue by writing it now: what cannot
  // be written yet stays queued, so no earned unlock is forgotten.
  void EmptyQueue();

  int QueuedCount() const;
  bool IsQueued(int id) const;
  // Record id (0..34), or null.
  const AchievementRecord* Record(int id) const;

  // The stats answer: ignored unless it is for this application and succeeded.
  void OnUserStatsReceived(compat::steam::UserStatsReceived_t* data);

  // UnlockAchievement through the writer: 1 when none exists.
  static int UnlockThroughWriter(int id);

 private:
  // Whether every achievement but the completion one is achieved or queued.
  bool OthersEarned() const;

  compat::steam::CCallback<CSteamAchieveWrite, compat::steam::UserStatsReceived_t> statsReceived_;
  std::unique_ptr<AchievementRecord[]> records_;
  std::array<uint8_t, kAchievementCount> queued_{};
};

// Makes the writer when none exists; the writer.
CSteamAchieveWrite* CreateAchieveWrite();
// Deletes the writer CreateAchieveWrite made.
void DeleteAchieveWrite();
