// The achievement writer.
#include "steam/CSteamAchieveWrite.h"

#include <algorithm>

#include "compat/Log.h"
#include "steam/AchievementStore.h"

namespace {
CSteamAchieveWrite* g_writer = nullptr;
}

CSteamAchieveWrite::CSteamAchieveWrite(AchievementStore* store) : store_(store) {
  g_writer = this;
  if (store_ != nullptr && store_->IsLoggedOn()) store_->RequestCurrentStats();
}

CSteamAchieveWrite::~CSteamAchieveWrite() {
  if (g_writer == this) g_writer = nullptr;
}

CSteamAchieveWrite* CSteamAchieveWrite::Instance() { return g_writer; }

bool CSteamAchieveWrite::Queue(int id) {
  auto end = queued_.begin() + count_;
  if (std::find(queued_.begin(), end, id) != end) return true;
  if (count_ == kQueueSize) {
    compat::LogLine("achievements: queue full; unlock %d dropped", id);
    return false;
  }
  queued_[count_++] = id;
  return true;
}

void CSteamAchieveWrite::Flush() {
  if (count_ == 0 || store_ == nullptr) return;
  int kept = 0;
  for (int i = 0; i < count_; ++i) {
    if (!store_->SetAchievement(queued_[i])) queued_[kept++] = queued_[i];
  }
  bool wroteAny = kept < count_;
  count_ = kept;
  if (wroteAny) store_->StoreStats();
}

int UnlockAchievement(int id) {
  CSteamAchieveWrite* writer = CSteamAchieveWrite::Instance();
  if (writer == nullptr) return 1;
  writer->Queue(id);
  return 0;
}
