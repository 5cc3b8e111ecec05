// LiveStrageData: the one store of ghost runs: the run being recorded, the ghost being played, and the queue of cloud loads and saves.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "compat/steam/SteamCallbacks.h"
#include "compat/steam/SteamTypes.h"
#include "steam/GhostFile.h"

// One queued cloud request.
struct GhostRequest {
  int32_t type;   // LiveStrageData::kLoad or kSave
  int32_t stage;
  int32_t args[4];  // -1
};
static_assert(sizeof(GhostRequest) == 24);

// An event of the ghost being played.
struct GhostPlaybackEvent {
  int32_t kind;
  int32_t time;
  uint8_t fired;
};

class LiveStrageData {
 public:
  using UGCHandle_t = compat::steam::UGCHandle_t;

  static constexpr int kBufferSamples = 2048;  // 4,096 bytes
  static constexpr int kMaxSamples = 1600;
  static constexpr int kMaxEvents = ghostfile::kEvents;
  static constexpr int32_t kSampleStepMs = 300;
  static constexpr int32_t kDefaultReferenceMs = 420000;
  static constexpr int kOwnerNameSize = 64;
  static constexpr int kFileNameSize = 512;
  // A file write that keeps failing, or a Steam call that does not answer,
  // ends its request after this long.
  static constexpr uint32_t kCloudLimitMs = 30000;
  static constexpr int32_t kLoad = 1;
  static constexpr int32_t kSave = 2;

  // Becomes the one instance and takes over the ghost-record reset.
  LiveStrageData();
  ~LiveStrageData();
  LiveStrageData(const LiveStrageData&) = delete;
  LiveStrageData& operator=(const LiveStrageData&) = delete;

  static LiveStrageData* Instance();

  // Once per frame before the Steam callbacks: one step of the front request.
  void Update();

  // Recording.
  void ResetRun();
  void ResetBuffers();
  // False when 1,600 samples are stored.
  bool RecordSample(int column, int row, int direction);
  bool AddEvent(int32_t time, int kind, bool update);
  void RequestSave(uint32_t time, int stage);
  void RequestLoad(int stage);

  // Playback.
  void SetSource(const char* ownerName, UGCHandle_t handle, int32_t referenceTime);
  void SetReferenceTime(int32_t ms) { referenceTime_ = ms; }
  void SetPersonalBest(uint32_t ms) { personalBest_ = ms; }
  bool GetSample(int32_t time, int* column, int* row, int* direction) const;
  bool GetEventDue(int32_t time, int* kind);
  bool FindEvent(int kind, int32_t* time) const;
  // Lets every playback event fire again.
  void RestartPlayback();
  void ClearReady() { playbackReady_ = 0; }
  // No save under way (hard difficulty): nothing is to be waited for.
  void ClearSaveResult() { saveResult_ = -1; }

  // What a finished download does with the file's bytes, for the stage's
  // playback; false (no ghost) for a file of the wrong size or a stage no file holds.
  bool TakeDownloadedFile(std::span<const uint8_t> bytes, int stage);

  bool IsQueueEmpty() const { return queue_.empty(); }
  bool PlaybackReady() const { return playbackReady_ != 0; }
  // Set when the last ghost download ended without a file; cleared when a fetch starts.
  bool LoadFailed() const { return loadFailed_ != 0; }
  int32_t SaveResult() const { return saveResult_; }
  UGCHandle_t FileHandle() const { return fileHandle_; }
  UGCHandle_t SourceHandle() const { return sourceHandle_; }
  const char* OwnerName() const { return ownerName_; }
  // The name shown for the ghost ("" for none); the text device's name tag.
  const char* ShownPlayerName() const { return ownerName_; }
  uint32_t PersonalBest() const { return personalBest_; }
  int32_t ReferenceTime() const { return referenceTime_; }
  int SampleCount() const { return sampleCount_; }
  int EventCount() const { return eventCount_; }
  const uint16_t* RecordedSamples() const { return recordSamples_; }
  const uint32_t* RecordedEvents() const { return recordEvents_; }
  const GhostPlaybackEvent* PlaybackEvents() const { return playbackEvents_; }
  const char* FileName() const { return fileName_; }

 private:
  using FileShareResult = compat::steam::RemoteStorageFileShareResult_t;
  using DownloadResult = compat::steam::RemoteStorageDownloadUGCResult_t;

  // The step machines: false once the request has ended.
  bool DoSave(int stage);
  bool DoLoad(int stage);
  void SetSaveResult(int32_t result);
  void EndSave(int32_t result);
  void EndLoad(bool loaded);
  // True once the pending call has waited longer than the cloud limit; it is then dropped.
  bool CallTimedOut();

  void MakeFileName(int stage, UGCHandle_t handle);
  static bool CanUseCloud(int stage);
  bool FetchFile();
  bool ShareFile();
  bool DownloadShared();
  bool WaitCallResults();
  bool WriteFile();
  void ReadOwnFile();
  // Whether `size` bytes read into the file buffer make a ghost file; the buffer is cleared when not.
  bool AcceptFile(int32_t size);
  // The stage's slot of the file buffer becomes the playback run.
  void TakeSlot(int stage);
  void OnFileShared(FileShareResult* result, bool ioFailure);
  void OnUGCDownloaded(DownloadResult* result, bool ioFailure);
  // The playback run from a slot's event words.
  void DecodeEvents(const uint32_t* words);

  uint16_t recordSamples_[kBufferSamples];
  uint16_t playbackSamples_[kBufferSamples];
  uint16_t keptSamples_[kBufferSamples];
  uint8_t playbackReady_ = 0;
  int32_t sampleCount_ = 0;
  int32_t eventCount_ = 0;
  UGCHandle_t sourceHandle_ = compat::steam::k_UGCHandleInvalid;
  char ownerName_[kOwnerNameSize] = {};
  UGCHandle_t fileHandle_ = compat::steam::k_UGCHandleInvalid;
  int32_t saveResult_ = -1;
  uint32_t personalBest_ = 0;
  int32_t referenceTime_ = kDefaultReferenceMs;
  ghostfile::GhostFileHeader fileHeader_ = {};
  uint32_t recordEvents_[kMaxEvents] = {};
  uint32_t keptEvents_[kMaxEvents] = {};
  GhostPlaybackEvent playbackEvents_[kMaxEvents] = {};
  uint16_t sampleWord_ = 0;
  uint8_t fileBuffer_[ghostfile::kFileSize];
  char fileName_[kFileNameSize] = {};
  compat::steam::CCallResult<LiveStrageData, FileShareResult> shareCall_;
  compat::steam::CCallResult<LiveStrageData, DownloadResult> downloadCall_;
  uint8_t fileRead_ = 0;
  uint8_t loadFailed_ = 0;
  // Past the recorded fields: what the port adds to keep requests finite.
  int32_t keptSampleCount_ = 0;
  bool readPending_ = false;    // a download succeeded and is not read yet
  bool shareAnswered_ = false;  // the save's own share has had its answer
  uint32_t callStartedAt_ = 0;  // when the pending Steam call started
  bool writeFailing_ = false;
  uint32_t writeFailingSince_ = 0;
  std::vector<GhostRequest> queue_;
  int32_t step_ = 0;
};

// The store's life: made at start-up when missing, pumped every frame, deleted at shutdown.
LiveStrageData* CreateLiveStrageData();
void DeleteLiveStrageData();
void UpdateLiveStrageData();

// What the hero mode calls; each does nothing (false, -1, null) without the store.
void ResetGhostRun();
void ResetGhostBuffers();
// Nothing on hard difficulty; one sample per 300 ms of run time.
bool RecordGhostSample(int32_t timeMs, int column, int row, int direction);
bool AddGhostEvent(int32_t timeMs, int kind, bool update);
void RequestGhostSave(uint32_t timeMs, int stage);
int32_t GetGhostSaveResult();
compat::steam::UGCHandle_t GetGhostUGCHandle();
void SetGhostSource(const char* ownerName, compat::steam::UGCHandle_t handle, int32_t referenceTime);
void SetDefaultGhostTime();
void SetGhostBestTime(uint32_t ms);
void RequestGhostDownload(int stage);
bool IsGhostQueueEmpty();
bool GetGhostSample(int32_t timeMs, int* column, int* row, int* direction);
bool GetGhostEventDue(int32_t timeMs, int* kind);
bool FindGhostEvent(int kind, int32_t* timeMs);
void ClearGhostReady();
// Whether the last ghost download ended without a run; false without the store.
bool GhostDownloadFailed();
// The ghost race's calls of the hero mode, answered by this store and the friends boards.
void InstallGhostRaceHooks();
const char* GetGhostOwnerName();
