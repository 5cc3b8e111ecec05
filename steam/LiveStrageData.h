// LiveStrageData: the one remote-storage object for recorded ghost runs: its request queue and the ghost being shown.
#pragma once

#include <cstdint>

class LiveStrageData {
 public:
  static constexpr int kPlayerNameSize = 64;

  // Becomes the one instance and takes over the ghost-record reset.
  LiveStrageData();
  ~LiveStrageData();
  LiveStrageData(const LiveStrageData&) = delete;
  LiveStrageData& operator=(const LiveStrageData&) = delete;

  static LiveStrageData* Instance();

  // Once per frame before the platform callbacks: processes the front request
  // of the queue (none are queued until ghost runs are stored).
  void Update();
  // The zero-terminated name of the player whose ghost is shown ("" for none).
  const char* ShownPlayerName() const { return shownPlayerName_; }
  // Restarts ghost playback from the beginning.
  void ResetPlayback();
  int32_t PlaybackPosition() const { return playbackPosition_; }

 private:
  char shownPlayerName_[kPlayerNameSize] = {};
  int32_t playbackPosition_ = 0;
};
