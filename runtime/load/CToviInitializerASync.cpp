// The loading screens' load queue.
#include "runtime/load/CToviInitializerASync.h"

#include <algorithm>
#include <cmath>

#include "compat/Clock.h"
#include "compat/Log.h"
#include "platform/file/DataPackSlots.h"
#include "runtime/tables/TextureService.h"

CToviInitializerASync::CToviInitializerASync() = default;

CToviInitializerASync::~CToviInitializerASync() {
  if (loading_ >= 0) Textures().PollSlotLoad(entries_[loading_].param, true);
  // A pack read still running is dropped: its bytes never reach the slots.
  request_.Reset();
  file_.Close();
  ReleaseDataPacks();
  FreePackIndex();
}

bool CToviInitializerASync::LoadPacked(const LoadEntry&, int*) { return true; }

void CToviInitializerASync::ResetCount() {
  total_ = count_;
  steps_ = 0;
  packed_ = 0;
  for (bool& started : started_) started = false;
  for (int i = 0; i < count_; ++i) {
    if (entries_[i].type == LoadEntry::kPacked) ++packed_;
  }
}

void CToviInitializerASync::SetIndexName(const char* name) { indexName_ = name != nullptr ? name : ""; }

void CToviInitializerASync::SetPackName(const char* name, int i) {
  if (i < 0 || i >= kPacks) return;
  packNames_[i] = name != nullptr ? name : "";
}

int CToviInitializerASync::GetProgress(int step) {
  steps_ += step;
  if (count_ == total_ || total_ <= 0) return 100;
  const float total = static_cast<float>(total_);
  const float done = static_cast<float>(total_ - packed_ - count_) / total * 100.0f;
  const float packed = static_cast<float>(packed_) / total * 100.0f;
  return static_cast<int>(std::trunc(100.0f - (done + packed)));
}

void CToviInitializerASync::ProcessPackIndex() {
  if (indexName_.empty()) {
    phase_ = kReadPacks;
    return;
  }
  bool completed = false;
  if (!indexReadPending_) {
    file_ = StartPackIndexRead(request_, indexName_, completed);
    indexReadPending_ = static_cast<bool>(file_);
    if (!indexReadPending_) {
      // A pack index that cannot be read would hold the loading screen for
      // ever; the packs and entries do without it.
      if (!completed) compat::LogLine("load queue: pack index \"%s\" could not be read", indexName_.c_str());
      phase_ = kReadPacks;
    }
    return;
  }
  if (CompletePackIndexRead(request_, file_)) {
    indexReadPending_ = false;
    phase_ = kReadPacks;
  }
}

void CToviInitializerASync::ProcessPacks() {
  switch (packStep_) {
    case kStart:
      if (packNames_[pack_].empty()) {
        packStep_ = kNext;
      } else {
        bool completed = false;
        file_ = LoadDataPackAsync(completed, request_, pack_, packNames_[pack_]);
        packStep_ = kWaiting;
      }
      break;
    case kWaiting:
      if (CompleteDataPackRead(file_, pack_, request_)) packStep_ = kNext;
      break;
    default:
      packStep_ = kStart;
      if (++pack_ >= kPacks) phase_ = kEntries;
      break;
  }
}

bool CToviInitializerASync::StartPackedLoad() {
  for (int i = count_ - 1; i >= 0; --i) {
    const LoadEntry& entry = entries_[i];
    if (entry.type != LoadEntry::kPacked || started_[i]) continue;
    started_[i] = true;
    const int result = Textures().LoadSlotAsync(entry.path, entry.param);
    if (result == TextureService::kReadStarted) {
      loading_ = i;
      return true;
    }
    if (result == TextureService::kAnotherLoadPending) {
      // Someone else's read holds the one overlapped slot load: try again later.
      started_[i] = false;
      return true;
    }
  }
  return false;
}

int CToviInitializerASync::Process(int n, int skips) {
  if (!timeNoted_) {
    timeNoted_ = true;
    startTime_ = compat::timeGetTime();
  }
  switch (phase_) {
    case kReadIndex:
      ProcessPackIndex();
      return 100;
    case kReadPacks:
      ProcessPacks();
      return 100;
    default:
      break;
  }
  if (count_ <= 0) return 0;
  if (loading_ >= 0) {
    if (Textures().PollSlotLoad(entries_[loading_].param, false)) return GetProgress(0);
    loading_ = -1;
  }
  if (StartPackedLoad()) return GetProgress(0);
  CToviInitializer::Process(n, skips);
  if (count_ <= 0) return 0;
  // A few entries left of a long queue round down to 0 percent; the loading
  // screens stop at 0, so while anything is queued the answer stays above it.
  return std::max(1, GetProgress(0));
}
