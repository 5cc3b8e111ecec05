// The achievement writer: records, the stats answer, and the queue written once per drawn frame.
#include "steam/CSteamAchieveWrite.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "compat/Log.h"
#include "compat/steam/SteamApi.h"

namespace steam = compat::steam;

namespace {

// Set by CreateAchieveWrite alone; a writer constructed elsewhere is not found through Instance.
CSteamAchieveWrite* g_writer = nullptr;

bool ValidId(int id) { return id >= 0 && id < kAchievementCount; }

}  // namespace

CSteamAchieveWrite::CSteamAchieveWrite()
    : statsReceived_(this, &CSteamAchieveWrite::OnUserStatsReceived),
      records_(new (std::nothrow) AchievementRecord[kAchievementCount]) {
  // With zeroed records every achievement counts as not achieved until the stats answer arrives,
  // so an earlier Unlock is queued and Flush sorts it out.
  if (records_ != nullptr) std::memset(records_.get(), 0, sizeof(AchievementRecord) * kAchievementCount);
  steam::ISteamUser* user = steam::SteamUser();
  steam::ISteamUserStats* stats = steam::SteamUserStats();
  if (user != nullptr && user->BLoggedOn() && stats != nullptr) stats->RequestCurrentStats();
}

CSteamAchieveWrite::~CSteamAchieveWrite() {
  // The check keeps the destruction of an unregistered writer from clearing the registered one.
  if (g_writer == this) g_writer = nullptr;
  // Queued unlocks are just counted and logged here; a last Flush has to come before the
  // destruction.
  if (QueuedCount() > 0) compat::LogLine("achievements: %d unlocks not written at shutdown", QueuedCount());
}

CSteamAchieveWrite* CSteamAchieveWrite::Instance() { return g_writer; }

void CSteamAchieveWrite::OnUserStatsReceived(steam::UserStatsReceived_t* data) {
  if (data == nullptr || records_ == nullptr || data->m_eResult != steam::k_EResultOK) return;
  steam::ISteamUtils* utils = steam::SteamUtils();
  steam::ISteamUserStats* stats = steam::SteamUserStats();
  if (utils == nullptr || stats == nullptr || data->m_nGameID != static_cast<uint64_t>(utils->GetAppID())) return;
  ReadAchievementRecords(*stats, records_.get());
  // Every other achievement earned in an earlier run, whose completion was
  // not written before it ended: it is earned, so it is written now.
  if (records_[kCompletionAchievement].achieved == 0 && OthersEarned()) Unlock(kCompletionAchievement);
}

// Needs records_, which both callers check first. The completion achievement is left out so that
// it does not wait for itself: with 35 records, 33 others achieved and the last one queued give
// true.
bool CSteamAchieveWrite::OthersEarned() const {
  for (int id = 0; id < kAchievementCount; ++id) {
    if (id != kCompletionAchievement && records_[id].achieved == 0 && queued_[id] == 0) return false;
  }
  return true;
}

int CSteamAchieveWrite::Unlock(int id) {
  if (!ValidId(id)) return kFailed;
  if (records_ == nullptr || steam::SteamUserStats() == nullptr) return kFailed;
  if (records_[id].achieved != 0 || queued_[id] != 0) return kAchieved;
  // Queued before OthersEarned is asked, so that this unlock counts as earned. The nested call
  // goes one level deep, since the completion id fails the test below.
  queued_[id] = 1;
  if (id != kCompletionAchievement && OthersEarned()) Unlock(kCompletionAchievement);
  return kAchieved;
}

void CSteamAchieveWrite::Flush() {
  if (QueuedCount() == 0 || records_ == nullptr) return;
  steam::ISteamUserStats* stats = steam::SteamUserStats();
  if (stats == nullptr) return;
  // Marks what SetAchievement accepted in this pass, apart from queued_, because nothing may leave
  // the queue before StoreStats succeeds.
  std::array<uint8_t, kAchievementCount> set{};
  bool anySet = false;
  char name[kAchievementNameSize];
  for (int id = 0; id < kAchievementCount; ++id) {
    if (queued_[id] == 0) continue;
    if (records_[id].achieved != 0) {
      queued_[id] = 0;  // the service already has it (its stats answer said so)
      continue;
    }
    FormatAchievementName(id, name);
    if (stats->SetAchievement(name)) {
      set[id] = 1;
      anySet = true;
    }
  }
  // Only stored unlocks count: until then they stay queued and unmarked.
  if (!anySet || !stats->StoreStats()) return;
  // With three unlocks queued and one refused by SetAchievement, a successful store takes two off
  // the queue and the third is tried again in the next Flush. After a failed store all three would
  // be set again.
  for (int id = 0; id < kAchievementCount; ++id) {
    if (set[id] == 0) continue;
    queued_[id] = 0;
    records_[id].achieved = 1;
  }
}

void CSteamAchieveWrite::EmptyQueue() { Flush(); }

int CSteamAchieveWrite::QueuedCount() const {
  // Counts entries equal to 1, so queued_ must hold nothing but 0 and 1.
  return static_cast<int>(std::count(queued_.begin(), queued_.end(), uint8_t{1}));
}

bool CSteamAchieveWrite::IsQueued(int id) const { return ValidId(id) && queued_[id] != 0; }

const AchievementRecord* CSteamAchieveWrite::Record(int id) const {
  // The pointer leads into the writer's own array and is valid only while the writer lives.
  return ValidId(id) && records_ != nullptr ? &records_[id] : nullptr;
}

int CSteamAchieveWrite::UnlockThroughWriter(int id) {
  CSteamAchieveWrite* writer = Instance();
  return writer != nullptr ? writer->Unlock(id) : kFailed;
}

CSteamAchieveWrite* CreateAchieveWrite() {
  // A failed allocation leaves g_writer null, so a later call tries again.
  if (g_writer == nullptr) g_writer = new (std::nothrow) CSteamAchieveWrite();
  return g_writer;
}

void DeleteAchieveWrite() {
  // Deleting null does nothing, so a second call is harmless.
  delete g_writer;
  g_writer = nullptr;
}
