// The achievement list scene.
#include "steam/CSteamAchievement.h"

#include <cstring>
#include <new>

#include "compat/steam/SteamApi.h"
#include "runtime/scene/SceneFactory.h"
#include "runtime/scene/SceneRequests.h"

CSteamAchievement::CSteamAchievement(bool embedded)
    : embedded_(embedded ? 1 : 0), records_(new (std::nothrow) AchievementRecord[kAchievementCount]) {
  if (records_ != nullptr) std::memset(records_.get(), 0, sizeof(AchievementRecord) * kAchievementCount);
}

CSteamAchievement::~CSteamAchievement() = default;

void CSteamAchievement::ReadNames() {
  compat::steam::ISteamUserStats* stats = compat::steam::SteamUserStats();
  if (stats != nullptr && records_ != nullptr) ReadAchievementRecords(*stats, records_.get());
}

const AchievementRecord* CSteamAchievement::Record(int id) const {
  return id >= 0 && id < kAchievementCount && records_ != nullptr ? &records_[id] : nullptr;
}

int CSteamAchievement::Update() {
  if (state_ == kStart) {
    ReadNames();
    state_ = kDone;
  } else if (state_ != kDone) {
    state_ = kDone;
  }
  // On a layer the scene ends the list's layers, again each frame until its
  // layer has been given the empty scene.
  if (state_ == kDone && embedded_ == 0) {
    scenes::RequestScene(4, kSceneEmpty);
    scenes::RequestScene(3, kSceneEmpty);
  }
  return 0;
}
