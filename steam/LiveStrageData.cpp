// The ghost store: recording, playback, and the step machines that load and save ghost files in the cloud.
#include "steam/LiveStrageData.h"

#include <algorithm>
#include <cstring>

#include "compat/Clock.h"
#include "compat/Log.h"
#include "compat/steam/SteamApi.h"
#include "runtime/services/GhostRaceServices.h"
#include "runtime/util/GhostRecord.h"
#include "steam/CFriendsLeaderboard.h"
#include "steam/HardDifficulty.h"

namespace steam = compat::steam;

namespace {

// The store that the free functions below act on, set by the latest constructor to run. They look
// it up on each call, so a store may come and go between calls.
LiveStrageData* g_instance = nullptr;
// Kept apart from g_instance so that DeleteLiveStrageData frees what CreateLiveStrageData
// allocated and leaves a store constructed elsewhere to its owner.
LiveStrageData* g_created = nullptr;  // the store CreateLiveStrageData made

constexpr steam::UGCHandle_t kNoHandle = steam::k_UGCHandleInvalid;

void RestartInstancePlayback() {
  if (g_instance != nullptr) g_instance->RestartPlayback();
}

const char* InstanceOwnerName() { return g_instance != nullptr ? g_instance->OwnerName() : nullptr; }

// The longest prefix of at most `limit` bytes that does not cut a UTF-8 sequence.
size_t Utf8Prefix(const char* text, size_t limit) {
  // Looks at limit + 1 bytes at most, which is enough to tell a text that fits from one that must
  // be cut.
  size_t length = strnlen(text, limit + 1);
  if (length <= limit) return length;
  // text[length] is the first byte dropped. While it is a continuation byte (10xxxxxx) the cut
  // lies inside a character and moves back. With a limit of 63 and a three-byte character starting
  // at byte 62, byte 63 is a continuation byte, so the result is 62 and the whole character goes.
  length = limit;
  while (length > 0 && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80) --length;
  return length;
}

}  // namespace

LiveStrageData::LiveStrageData() {
  std::memset(recordSamples_, 0, sizeof recordSamples_);
  std::memset(playbackSamples_, 0, sizeof playbackSamples_);
  std::memset(keptSamples_, 0, sizeof keptSamples_);
  std::memset(fileBuffer_, 0, sizeof fileBuffer_);
  queue_.reserve(8);
  g_instance = this;
  SetGhostPlaybackReset(&RestartInstancePlayback);
  SetGhostOwnerNameSource(&InstanceOwnerName);
}

LiveStrageData::~LiveStrageData() {
  if (g_created == this) g_created = nullptr;
  // A store that a newer one has replaced must not unhook the newer one's callbacks.
  if (g_instance != this) return;
  g_instance = nullptr;
  SetGhostPlaybackReset(nullptr);
  SetGhostOwnerNameSource(nullptr);
}

LiveStrageData* LiveStrageData::Instance() { return g_instance; }

// ---- recording ----

void LiveStrageData::ResetRun() {
  sampleCount_ = 0;
  eventCount_ = 0;
  // Clears the low five bits, the kind, in every word. RequestSave copies the whole array whatever
  // eventCount_ says, so kind 0 is what marks a word as unused in the file.
  for (uint32_t& word : recordEvents_) word &= ~0x1Fu;
  RestartPlayback();
}

void LiveStrageData::ResetBuffers() {
  std::memset(recordSamples_, 0, sizeof recordSamples_);
  std::memset(playbackSamples_, 0, sizeof playbackSamples_);
  std::memset(keptSamples_, 0, sizeof keptSamples_);
  std::memset(fileBuffer_, 0, sizeof fileBuffer_);
  fileHeader_ = {};
  ResetRun();
  std::memset(keptEvents_, 0, sizeof keptEvents_);
  keptSampleCount_ = 0;
}

bool LiveStrageData::RecordSample(int column, int row, int direction) {
  // 1,600 samples at 300 ms each cover the first 480 seconds of a run; samples after that are
  // refused.
  if (sampleCount_ >= kMaxSamples) return false;
  // A field out of range keeps the previous sample's value.
  const int newColumn = column >= 0 && column < 128 ? column : ghostfile::SampleColumn(sampleWord_);
  const int newRow = row >= 0 && row < 128 ? row : ghostfile::SampleRow(sampleWord_);
  const int newDirection = direction >= 0 && direction <= 3 ? direction : ghostfile::SampleDirection(sampleWord_);
  sampleWord_ = ghostfile::PackSample(newColumn, newRow, newDirection);
  recordSamples_[sampleCount_++] = sampleWord_;
  return true;
}

// With update set, the first event of the same kind gets the new time, and a new event is added
// when there is none. Kind 0 is refused because it marks an empty word. An update whose time does
// not fit leaves the event as it was and still returns true.
bool LiveStrageData::AddEvent(int32_t time, int kind, bool update) {
  if (eventCount_ >= kMaxEvents || kind == 0) return false;
  // As an unsigned number a negative time becomes huge, so one comparison checks both ends of the
  // range.
  const bool timeFits = static_cast<uint32_t>(time) < ghostfile::kTimeLimit;
  if (update) {
    for (int i = 0; i < eventCount_; ++i) {
      if (static_cast<int>(ghostfile::EventKindBits(recordEvents_[i])) != kind) continue;
      if (timeFits) recordEvents_[i] = ghostfile::PackEvent(kind, static_cast<uint32_t>(time));
      return true;
    }
  }
  uint32_t& word = recordEvents_[eventCount_++];
  // The kind takes the low five bits and the time the bits above them, each written when it is in
  // range. Kind 3 at 1,000 ms gives 1000 * 32 + 3 = 32003.
  if (kind >= 1 && kind <= ghostfile::kMaxKind) word = (word & ~0x1Fu) | static_cast<uint32_t>(kind);
  if (timeFits) word = (word & 0x1Fu) | (static_cast<uint32_t>(time) << 5);
  return true;
}

void LiveStrageData::RequestSave(uint32_t time, int stage) {
  // Only a strictly faster run is saved. personalBest_ starts at 0, so no run passes until
  // SetPersonalBest has given a time to beat. The save result reads -1 for no save or a failed
  // one, 0 while one is under way and 1 once the file is shared.
  if (time >= personalBest_) {
    saveResult_ = -1;
    return;
  }
  personalBest_ = time;
  // The save takes many frames, so it works from these copies and the recording arrays are free
  // for the next run.
  std::memcpy(keptEvents_, recordEvents_, sizeof keptEvents_);
  std::memcpy(keptSamples_, recordSamples_, sizeof keptSamples_);
  keptSampleCount_ = sampleCount_;
  queue_.push_back(GhostRequest{kSave, stage, {-1, -1, -1, -1}});
  // Drops the handle of an earlier file, so that it is not taken for the one this save will share.
  fileHandle_ = kNoHandle;
  saveResult_ = 0;
}

// Only the stage is queued. DoLoad reads the source handle when the request reaches the front, so
// SetSource has to be called before that, and a later SetSource changes what a waiting load
// fetches.
void LiveStrageData::RequestLoad(int stage) { queue_.push_back(GhostRequest{kLoad, stage, {-1, -1, -1, -1}}); }

// ---- playback ----

void LiveStrageData::SetSource(const char* ownerName, UGCHandle_t handle, int32_t referenceTime) {
  sourceHandle_ = handle;
  std::memset(ownerName_, 0, sizeof ownerName_);
  // At most 63 bytes go into the cleared 64-byte array, so the name stays null-terminated. A null
  // name leaves it empty.
  if (ownerName != nullptr) std::memcpy(ownerName_, ownerName, Utf8Prefix(ownerName, kOwnerNameSize - 1));
  referenceTime_ = referenceTime;
}

bool LiveStrageData::GetSample(int32_t time, int* column, int* row, int* direction) const {
  if (time < 0 || playbackReady_ == 0) return false;
  // Sample n stands for the time from n * 300 ms on: 1,450 ms reads sample 4. Nothing is
  // interpolated between samples, and times from 480,000 ms on return false.
  const int32_t index = time / kSampleStepMs;
  if (index >= kMaxSamples) return false;
  const uint16_t word = playbackSamples_[index];
  if (column != nullptr) *column = ghostfile::SampleColumn(word);
  if (row != nullptr) *row = ghostfile::SampleRow(word);
  if (direction != nullptr) *direction = ghostfile::SampleDirection(word);
  return true;
}

// Hands out one event per call and marks it fired, so a caller that wants all due events calls
// until it gets false. Events come in array order, which need not be time order, and can fire
// again after RestartPlayback.
bool LiveStrageData::GetEventDue(int32_t time, int* kind) {
  if (playbackReady_ == 0) return false;
  for (GhostPlaybackEvent& event : playbackEvents_) {
    if (event.fired != 0 || event.kind == 0 || event.time > time) continue;
    event.fired = 1;
    if (kind != nullptr) *kind = event.kind;
    return true;
  }
  return false;
}

// Looks an event up whether or not it has fired, and without asking whether the playback is ready.
bool LiveStrageData::FindEvent(int kind, int32_t* time) const {
  for (const GhostPlaybackEvent& event : playbackEvents_) {
    if (event.kind != kind) continue;
    if (time != nullptr) *time = event.time;
    return true;
  }
  return false;
}

void LiveStrageData::RestartPlayback() {
  for (GhostPlaybackEvent& event : playbackEvents_) event.fired = 0;
}

void LiveStrageData::DecodeEvents(const uint32_t* words) {
  for (int i = 0; i < kMaxEvents; ++i) {
    const uint32_t kind = ghostfile::EventKindBits(words[i]);
    // Another player's file may hold kind 31, which no event has.
    playbackEvents_[i].kind = kind <= ghostfile::kMaxKind ? static_cast<int32_t>(kind) : 0;
    playbackEvents_[i].time = static_cast<int32_t>(ghostfile::EventTime(words[i]));
    playbackEvents_[i].fired = 0;
  }
}

// ---- the request queue ----

void LiveStrageData::Update() {
  // Runs one step of the front request per call. Both step machines share step_, which works
  // because a request leaves the queue only when step_ is back at 0, the first step of the next
  // one. A request of unknown type is dropped.
  if (queue_.empty()) return;
  const GhostRequest request = queue_.front();
  if (request.type == kLoad) {
    DoLoad(request.stage);
  } else if (request.type == kSave) {
    DoSave(request.stage);
  } else {
    step_ = 0;
  }
  if (step_ == 0) queue_.erase(queue_.begin());
}

void LiveStrageData::SetSaveResult(int32_t result) {
  // While a later save is queued, that one is what an upload waits for.
  const bool laterSave = std::any_of(queue_.begin() + (queue_.empty() ? 0 : 1), queue_.end(),
                                     [](const GhostRequest& request) { return request.type == kSave; });
  // The front entry is the request being run, so the search starts behind it. If a second save was
  // requested while the first was being shared, the 0 set by that request stays and the first
  // save's answer is not reported.
  if (!laterSave) saveResult_ = result;
}

void LiveStrageData::EndSave(int32_t result) {
  SetSaveResult(result);
  // The next save then gets its full 30 seconds of write attempts.
  writeFailing_ = false;
  step_ = 0;
}

// A load that got its file leaves playbackReady_ as TakeSlot set it, so it can succeed and still
// offer no ghost when the stage's valid bit is clear.
void LiveStrageData::EndLoad(bool loaded) {
  if (!loaded) {
    playbackReady_ = 0;
    loadFailed_ = 1;
  }
  step_ = 0;
}

// Step 0 fetches the player's cloud file, step 1 puts the kept run into its stage's slot and
// writes the file back, step 2 shares the written file, and step 4 waits for the handle. The fetch
// comes first because one file holds several stages, and writing without it would lose the other
// runs.
bool LiveStrageData::DoSave(int stage) {
  switch (step_) {
    case 0:
      if (!CanUseCloud(stage)) {
        EndSave(-1);
        break;
      }
      // The player's own file starts from its own header or from none, never
      // from a header another player's download left here.
      fileHeader_ = {};
      MakeFileName(stage, kNoHandle);
      if (FetchFile()) {
        step_ = 1;
      } else {
        compat::LogLine("ghost %s: the cloud file could not be fetched; not saved", fileName_);
        EndSave(-1);
      }
      break;
    case 1: {
      // With no file in the cloud nothing is pending and this passes at once; ReadOwnFile then
      // finds nothing and the save starts from an empty header and buffer.
      if (!WaitCallResults()) break;
      if (fileRead_ == 0) ReadOwnFile();
      if (fileRead_ != 0) std::memcpy(&fileHeader_, fileBuffer_, sizeof fileHeader_);
      const ghostfile::SlotPlace place = ghostfile::PlaceOf(stage);
      // Each slot has one bit in the header. A run with more samples than the slot's limit clears
      // its bit, so TakeSlot will not mark it ready. With valid bits 0101, a run that fits slot 1
      // gives 0111, and the other stages' bits stay.
      const uint16_t bit = static_cast<uint16_t>(1u << place.slot);
      if (keptSampleCount_ <= place.validLimit) {
        fileHeader_.validBits |= bit;
      } else {
        fileHeader_.validBits &= static_cast<uint16_t>(~bit);
      }
      std::memcpy(fileBuffer_, &fileHeader_, sizeof fileHeader_);
      std::memcpy(fileBuffer_ + place.eventOffset, keptEvents_, sizeof keptEvents_);
      std::memcpy(fileBuffer_ + place.sampleOffset, keptSamples_, sizeof(uint16_t) * place.sampleCount);
      // On failure step_ stays 1, so the next frame merges and writes again. Repeating the merge
      // puts the same data in the same places. The first failure only starts the clock; the save
      // is given up once failures have lasted more than 30 seconds.
      if (WriteFile()) {
        writeFailing_ = false;
        step_ = 2;
        break;
      }
      const uint32_t now = compat::timeGetTime();
      if (!writeFailing_) {
        writeFailing_ = true;
        writeFailingSince_ = now;
      } else if (now - writeFailingSince_ > kCloudLimitMs) {
        compat::LogLine("ghost %s: the write kept failing for %u ms; not saved", fileName_, now - writeFailingSince_);
        EndSave(-1);
      }
      break;
    }
    case 2:
      if (!WaitCallResults()) break;
      // A new run faster than the ghost's own time becomes the ghost straight from the kept
      // copies, with no download. This needs an earlier file to have been read. The 64-bit cast
      // keeps the comparison signed, as one side is unsigned and the other may be negative.
      if (fileRead_ != 0 && static_cast<int64_t>(personalBest_) < referenceTime_) {
        referenceTime_ = static_cast<int32_t>(personalBest_);
        DecodeEvents(keptEvents_);
        std::memcpy(playbackSamples_, keptSamples_, sizeof playbackSamples_);
      }
      std::memset(keptEvents_, 0, sizeof keptEvents_);
      std::memset(keptSamples_, 0, sizeof keptSamples_);
      keptSampleCount_ = 0;
      // Must be cleared before the share starts, since step 4 uses it to tell an answered call
      // from one dropped after the time limit.
      shareAnswered_ = false;
      if (ShareFile()) {
        step_ = 4;
      } else {
        EndSave(-1);
      }
      break;
    case 4:
      // The share's answer sets the save result.
      if (shareCall_.IsActive() && !CallTimedOut()) break;
      if (!shareAnswered_) SetSaveResult(-1);  // dropped unanswered
      step_ = 0;
      break;
    default:
      EndSave(-1);
      break;
  }
  return step_ != 0;
}

// Step 0 starts the download of the source's shared file; step 1 waits for it and takes the
// stage's slot as the playback run. A missing source handle, no login or a stage that is not
// stored ends the load as failed.
bool LiveStrageData::DoLoad(int stage) {
  switch (step_) {
    case 0:
      if (!CanUseCloud(stage) || sourceHandle_ == kNoHandle) {
        EndLoad(false);
        break;
      }
      fileHeader_ = {};
      MakeFileName(stage, sourceHandle_);
      if (FetchFile()) {
        step_ = 1;
      } else {
        EndLoad(false);
      }
      break;
    case 1:
      if (!WaitCallResults()) break;
      if (fileRead_ != 0) TakeSlot(stage);
      EndLoad(fileRead_ != 0);
      break;
    default:
      EndLoad(false);
      break;
  }
  return step_ != 0;
}

// ---- cloud files ----

void LiveStrageData::MakeFileName(int stage, UGCHandle_t handle) {
  // The handle chooses the path in FetchFile: kNoHandle means the player's own file, found by
  // name, and another value means a shared file, downloaded by handle. In the second case the name
  // serves the log lines.
  ghostfile::FileName(stage, fileName_, sizeof fileName_);
  fileHandle_ = handle;
}

bool LiveStrageData::CanUseCloud(int stage) {
  steam::ISteamUser* user = steam::SteamUser();
  return user != nullptr && user->BLoggedOn() && ghostfile::IsStoredStage(stage);
}

// True means the fetch has started or there is no own file to fetch; the outcome shows later in
// fileRead_. Steam downloads by handle, so the own file is shared first, OnFileShared starts the
// download, OnUGCDownloaded marks it ready, and WaitCallResults reads the bytes.
bool LiveStrageData::FetchFile() {
  std::memset(fileBuffer_, 0, sizeof fileBuffer_);
  fileRead_ = 0;
  readPending_ = false;
  loadFailed_ = 0;
  steam::ISteamRemoteStorage* storage = steam::SteamRemoteStorage();
  if (storage == nullptr) return false;
  if (fileHandle_ == kNoHandle) {
    if (!storage->FileExists(fileName_)) return true;  // nothing to start from
    return ShareFile();
  }
  return DownloadShared();
}

bool LiveStrageData::ShareFile() {
  steam::ISteamRemoteStorage* storage = steam::SteamRemoteStorage();
  if (storage == nullptr) return false;
  const steam::SteamAPICall_t call = storage->FileShare(fileName_);
  if (call == steam::k_uAPICallInvalid) return false;
  shareCall_.Set(call, this, &LiveStrageData::OnFileShared);
  callStartedAt_ = compat::timeGetTime();
  return true;
}

bool LiveStrageData::DownloadShared() {
  steam::ISteamRemoteStorage* storage = steam::SteamRemoteStorage();
  if (storage == nullptr) return false;
  const steam::SteamAPICall_t call = storage->UGCDownload(fileHandle_, 0);
  if (call == steam::k_uAPICallInvalid) return false;
  downloadCall_.Set(call, this, &LiveStrageData::OnUGCDownloaded);
  // Restarts the clock, so a share and the download that follows it each get their own 30 seconds.
  callStartedAt_ = compat::timeGetTime();
  return true;
}

// Answers two different shares, told apart by step_: at step 4 it is the share that ends a save,
// otherwise the one FetchFile made to get a handle for the download.
void LiveStrageData::OnFileShared(FileShareResult* result, bool ioFailure) {
  const bool shared = !ioFailure && result->m_eResult == steam::k_EResultOK;
  if (step_ == 4) {
    // The save's own share: its handle now names the player's shared file.
    if (shared) fileHandle_ = result->m_hFile;
    shareAnswered_ = true;
    // The handle is stored before the result turns 1, so code that polls the result finds the new
    // handle in place.
    SetSaveResult(shared ? 1 : -1);
    return;
  }
  // Nothing is pending after a failed share and fileRead_ is still 0, so the save goes on at its
  // next step and tries ReadOwnFile.
  if (!shared) return;
  fileHandle_ = result->m_hFile;
  if (!DownloadShared()) compat::LogLine("ghost %s: the shared file could not be downloaded", fileName_);
}

void LiveStrageData::OnUGCDownloaded(DownloadResult* result, bool ioFailure) {
  fileRead_ = !ioFailure && result->m_eResult == steam::k_EResultOK ? 1 : 0;
  // A file larger than the buffer would be cut unnoticed by the read.
  if (fileRead_ != 0 && !AcceptFile(result->m_nSizeInBytes)) fileRead_ = 0;
  // The bytes are read at the next step, in WaitCallResults. Until then fileRead_ = 1 only says
  // that the download succeeded with the right size.
  readPending_ = fileRead_ != 0;
}

bool LiveStrageData::CallTimedOut() {
  // Unsigned subtraction stays right when the millisecond counter wraps: from 0xFFFFFF00 to
  // 0x00000100 gives 512 ms.
  const uint32_t waited = compat::timeGetTime() - callStartedAt_;
  if (waited <= kCloudLimitMs) return false;
  compat::LogLine("ghost %s: no answer from the cloud after %u ms; given up", fileName_, waited);
  // Both calls are cancelled so that a late answer cannot change the state of a request that runs
  // after this one.
  shareCall_.Cancel();
  downloadCall_.Cancel();
  return true;
}

// False means to try again next frame. True means fileRead_ is final: 1 with the whole file in the
// buffer, or 0 after a failure, a timeout or when there was nothing to fetch.
bool LiveStrageData::WaitCallResults() {
  if ((shareCall_.IsActive() || downloadCall_.IsActive()) && !CallTimedOut()) return false;
  if (!readPending_) return true;
  // Each download is read once; when step 1 of a save repeats after a failed write, it goes on
  // with the buffer it has.
  readPending_ = false;
  steam::ISteamRemoteStorage* storage = steam::SteamRemoteStorage();
  const int32_t read =
      storage == nullptr ? 0
                         : storage->UGCRead(fileHandle_, fileBuffer_, ghostfile::kFileSize, 0,
                                            steam::k_EUGCRead_ContinueReadingUntilFinished);
  fileRead_ = AcceptFile(read) ? 1 : 0;
  return true;
}

bool LiveStrageData::AcceptFile(int32_t size) {
  if (size == ghostfile::kFileSize) return true;
  // Another player's data: a file of the wrong size is not used at all.
  if (size > 0) compat::LogLine("ghost %s: %d bytes instead of %d; refused", fileName_, size, ghostfile::kFileSize);
  // Clears what a short read may have left, so the buffer holds either a full file or zeros. A
  // size of 0 or less is refused without a log line.
  std::memset(fileBuffer_, 0, sizeof fileBuffer_);
  return false;
}

void LiveStrageData::TakeSlot(int stage) {
  std::memcpy(&fileHeader_, fileBuffer_, sizeof fileHeader_);
  const ghostfile::SlotPlace place = ghostfile::PlaceOf(stage);
  // The file buffer is plain bytes, so the event words are copied into an aligned array before
  // they are decoded.
  uint32_t events[kMaxEvents];
  std::memcpy(events, fileBuffer_ + place.eventOffset, sizeof events);
  // The slot may hold fewer samples than the playback array; clearing first keeps the previous
  // ghost's samples out of the rest.
  std::memset(playbackSamples_, 0, sizeof playbackSamples_);
  std::memcpy(playbackSamples_, fileBuffer_ + place.sampleOffset, sizeof(uint16_t) * place.sampleCount);
  // With valid bits 1010, slot 3 is ready and slot 2 is not.
  playbackReady_ = (fileHeader_.validBits >> place.slot) & 1u;
  DecodeEvents(events);
}

bool LiveStrageData::TakeDownloadedFile(std::span<const uint8_t> bytes, int stage) {
  if (!ghostfile::IsStoredStage(stage)) return false;
  std::memset(fileBuffer_, 0, sizeof fileBuffer_);
  std::memcpy(fileBuffer_, bytes.data(), std::min(bytes.size(), sizeof fileBuffer_));
  // Input larger than the buffer is reported as one byte too many, so AcceptFile refuses it
  // although its beginning was copied.
  const int32_t size = bytes.size() > sizeof fileBuffer_ ? static_cast<int32_t>(sizeof fileBuffer_) + 1
                                                         : static_cast<int32_t>(bytes.size());
  if (!AcceptFile(size)) {
    playbackReady_ = 0;
    return false;
  }
  TakeSlot(stage);
  return true;
}

void LiveStrageData::ReadOwnFile() {
  // The share or download of the player's own file failed: read it directly
  // rather than overwrite the runs of the other stages it holds.
  steam::ISteamRemoteStorage* storage = steam::SteamRemoteStorage();
  if (storage == nullptr || !storage->FileExists(fileName_)) return;
  if (storage->FileRead(fileName_, fileBuffer_, ghostfile::kFileSize) == ghostfile::kFileSize) {
    fileRead_ = 1;
    return;
  }
  compat::LogLine("ghost %s: the cloud file is not a ghost file; replaced", fileName_);
  // The failed read may have filled part of the buffer, and the save would otherwise write those
  // bytes into the other stages' slots.
  std::memset(fileBuffer_, 0, sizeof fileBuffer_);
}

bool LiveStrageData::WriteFile() {
  steam::ISteamRemoteStorage* storage = steam::SteamRemoteStorage();
  if (storage == nullptr) return false;
  int32_t total = 0;
  int32_t available = 0;
  storage->GetQuota(&total, &available);
  return storage->FileWrite(fileName_, fileBuffer_, ghostfile::kFileSize);
}

// ---- the store's life and the hero mode's calls ----

LiveStrageData* CreateLiveStrageData() {
  // The constructor sets g_instance, so the return below gives the new store, or the existing one
  // when there already was one.
  if (g_instance == nullptr) g_created = new LiveStrageData();
  return g_instance;
}

void DeleteLiveStrageData() {
  delete g_created;
  g_created = nullptr;
}

void UpdateLiveStrageData() {
  if (g_instance != nullptr) g_instance->Update();
}

void ResetGhostRun() {
  if (g_instance != nullptr) g_instance->ResetRun();
}

void ResetGhostBuffers() {
  if (g_instance != nullptr) g_instance->ResetBuffers();
}

bool RecordGhostSample(int32_t timeMs, int column, int row, int direction) {
  if (g_instance == nullptr || IsHardDifficulty()) return false;
  // With 4 samples stored, the next is taken from 1,200 ms on. Each call adds one sample at most,
  // so after a long frame the following calls catch up: at 2,100 ms four calls store samples 4 to
  // 7, and then 2,400 ms is awaited. This keeps the sample index in step with time / 300.
  if (timeMs < g_instance->SampleCount() * LiveStrageData::kSampleStepMs) return false;
  return g_instance->RecordSample(column, row, direction);
}

bool AddGhostEvent(int32_t timeMs, int kind, bool update) {
  if (g_instance == nullptr || IsHardDifficulty()) return false;
  return g_instance->AddEvent(timeMs, kind, update);
}

void RequestGhostSave(uint32_t timeMs, int stage) {
  if (g_instance == nullptr) return;
  if (IsHardDifficulty()) {
    g_instance->ClearSaveResult();
    return;
  }
  g_instance->RequestSave(timeMs, stage);
}

int32_t GetGhostSaveResult() { return g_instance != nullptr ? g_instance->SaveResult() : -1; }

compat::steam::UGCHandle_t GetGhostUGCHandle() { return g_instance != nullptr ? g_instance->FileHandle() : kNoHandle; }

void SetGhostSource(const char* ownerName, compat::steam::UGCHandle_t handle, int32_t referenceTime) {
  if (g_instance != nullptr) g_instance->SetSource(ownerName, handle, referenceTime);
}

void SetDefaultGhostTime() {
  if (g_instance != nullptr) g_instance->SetReferenceTime(LiveStrageData::kDefaultReferenceMs);
}

void SetGhostBestTime(uint32_t ms) {
  if (g_instance != nullptr) g_instance->SetPersonalBest(ms);
}

void RequestGhostDownload(int stage) {
  if (g_instance != nullptr) g_instance->RequestLoad(stage);
}

// Without a store the queue counts as empty, so code waiting for a ghost download does not wait
// forever.
bool IsGhostQueueEmpty() { return g_instance == nullptr || g_instance->IsQueueEmpty(); }

bool GetGhostSample(int32_t timeMs, int* column, int* row, int* direction) {
  return g_instance != nullptr && g_instance->GetSample(timeMs, column, row, direction);
}

bool GetGhostEventDue(int32_t timeMs, int* kind) { return g_instance != nullptr && g_instance->GetEventDue(timeMs, kind); }

bool FindGhostEvent(int kind, int32_t* timeMs) { return g_instance != nullptr && g_instance->FindEvent(kind, timeMs); }

void ClearGhostReady() {
  if (g_instance != nullptr) g_instance->ClearReady();
}

const char* GetGhostOwnerName() { return g_instance != nullptr ? g_instance->OwnerName() : nullptr; }

bool GhostDownloadFailed() { return g_instance != nullptr && g_instance->LoadFailed(); }

void InstallGhostRaceHooks() {
  // The hooks look up g_instance when they are called, so they can be installed before the store
  // exists and stay valid after it is deleted.
  GhostRaceHooks hooks;
  hooks.makeFriendsBoard = []() -> std::unique_ptr<FriendsBoard> { return std::make_unique<CFriendsLeaderboard>(); };
  hooks.storeExists = [] { return g_instance != nullptr; };
  // The time a run must beat is the store's personal best; the source's time is the ghost's own.
  hooks.setReferenceTime = [](int32_t ms) { SetGhostBestTime(static_cast<uint32_t>(ms)); };
  hooks.setGhostSource = &SetGhostSource;
  hooks.setDefaultGhostTime = &SetDefaultGhostTime;
  hooks.resetGhostBuffers = &ResetGhostBuffers;
  hooks.requestGhostDownload = &RequestGhostDownload;
  hooks.isGhostQueueEmpty = &IsGhostQueueEmpty;
  hooks.ghostLoadFailed = &GhostDownloadFailed;
  hooks.getGhostSample = &GetGhostSample;
  hooks.getGhostEventDue = &GetGhostEventDue;
  hooks.findGhostEvent = &FindGhostEvent;
  SetGhostRaceHooks(hooks);
}
