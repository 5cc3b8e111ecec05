// The cloud save dialogs' common steps.
#include "steam/FileMenuBase.h"

#include "compat/Clock.h"
#include "compat/steam/SteamApi.h"
#include "frontend/CTitleControl.h"
#include "frontend/TitleMenuParts.h"
#include "frontend/WarningMessage.h"
#include "runtime/FrontEndValues.h"
#include "runtime/Global.h"
#include "runtime/save/SaveJobPort.h"
#include "runtime/scene/SceneFactory.h"
#include "runtime/scene/SceneRequests.h"
#include "runtime/services/ServiceWrappers.h"
#include "runtime/ui/system/OperateExpl.h"
#include "runtime/ui/system/SystemMenu.h"

namespace {

constexpr int kTitleLayer = 1;
constexpr int kLastClearedTextSlot = 5;

}  // namespace

// The job is fetched here as well as in Init because an embedded dialog starts through PrepareData
// and skips Init.
FileMenuBase::FileMenuBase(bool child) : childFlag_(child ? 1 : 0), job_(PreparedJob()) {}

FileMenuBase::~FileMenuBase() = default;

int FileMenuBase::Init(int requestInt, const char*) {
  state_ = kRestart;
  cursor_ = 0;
  firstSlot_ = 0;
  slotCount_ = kInitialSlotCount;
  nextScene_ = requestInt != 0 ? requestInt : kSceneEmpty;
  titleHostKept_ = scenes::LayerHolds(kTitleLayer, kSceneTitleControl);
  job_ = PreparedJob();
  guide_ = std::make_unique<OperateExpl>(kGuideMode, kGuideKind, kGuideDepth);
  return 0;
}

int FileMenuBase::Exit() {
  // The title host is looked up again: layer 1 may have a new scene by now.
  if (titleHostKept_) {
    if (CTitleControl* host = titlemenu::CurrentTitleHost()) {
      host->mapShown = true;
      host->cloudsShown = true;
    }
  }
  guide_.reset();
  SetSaveMenuSelection(-1);
  for (int slot = 0; slot <= kLastClearedTextSlot; ++slot) SetTextSlotF(nullptr, 0, slot, 0.0f, 0);
  return 0;
}

// Runs one step per call, and a new state usually acts in the next one. With the base steps and no
// message, the calls go 1 to 2, 2 to 4, 4 through 5 to 6, 6 to 7, 7 to 8, 8 to 10, and the seventh
// calls Finish.
int FileMenuBase::Update() {
  switch (state_) {
    case kRestart:
      RestartChecks();
      break;
    case kStarting:
      Starting();
      break;
    case kRetryQuestion:
      OnRetryAnswer();
      break;
    case kBeginChecks:
      BeginChecks();
      break;
    case kCheckFile:
      CheckFileExists();
      break;
    case kCheckQuota:
      CheckQuota();
      break;
    case kTakeSlot:
      TakeSlot();
      break;
    case kOperating:
      UpdateOperation();
      break;
    case kFinished:
      // The state stays kFinished, so Finish runs again on each further Update and overrides must
      // bear repetition.
      Finish();
      break;
    case kShowingError:
      if (!MessageOpen()) Close();
      break;
    case kNoSpaceQuestion:
      if (!MessageOpen()) OnNoSpaceAnswer();
      break;
    default:
      break;
  }
  return 0;
}

bool FileMenuBase::IsClosed() { return state_ == kFinished; }

void FileMenuBase::Close() { state_ = kFinished; }

void FileMenuBase::TakeSlot() {
  // One slot only: it is taken at once.
  state_ = kOperating;
  StartOperation();
}

void FileMenuBase::RestartChecks() {
  RestartTimer();
  state_ = kStarting;
}

void FileMenuBase::Starting() { state_ = kBeginChecks; }

void FileMenuBase::OnRetryAnswer() {
  // The answer is read only after the message box has left its layer.
  if (MessageOpen()) return;
  if (g_messageAnswer == WarningMessage::kAnswerDecide) {
    state_ = kRestart;
  } else {
    Close();
  }
}

void FileMenuBase::BeginChecks() {
  state_ = kCheckFile;
  // The file check runs in the same call and moves the state on to kCheckQuota.
  CheckFileExists();
}

void FileMenuBase::CheckFileExists() {
  compat::steam::ISteamRemoteStorage* storage = compat::steam::SteamRemoteStorage();
  // Without the storage service the file counts as missing, which sends CheckQuota into the space
  // check.
  fileExists_ = storage != nullptr && storage->FileExists(kCloudFileName) ? 1 : 0;
  RestartTimer();
  state_ = kCheckQuota;
}

void FileMenuBase::CheckQuota() {
  // The timer was restarted by the file check; exactly 30000 ms still passes.
  if (Elapsed() > kTimeLimitMs) {
    ShowMessage(kResultError, 0);
    return;
  }
  // Space matters only for a new file; an existing one skips the quota.
  if (FileExistsResult() < 0) {
    int32_t total = 0;
    int32_t available = 0;
    if (compat::steam::ISteamRemoteStorage* storage = compat::steam::SteamRemoteStorage()) {
      storage->GetQuota(&total, &available);
    }
    // A negative amount must become 0 before the unsigned cast, or it would turn into a huge free
    // space. When the quota cannot be read, 0 fails against DistriFileMenu's 77824 but passes the
    // base requirement of 0.
    const uint64_t free = available > 0 ? static_cast<uint64_t>(available) : 0;
    if (free < RequiredBytes()) {
      ShowMessage(kResultNoSpace, 0);
      return;
    }
  }
  ChecksPassed();
}

void FileMenuBase::Finish() {
  // An embedded dialog leaves the layers and the next scene to the dialog that runs it.
  if (childFlag_ != 0) return;
  scenes::EmptyLayer(kMessageLayer);
  scenes::RequestScene(kDialogLayer, nextScene_);
}

int FileMenuBase::FileExistsResult() { return fileExists_ != 0 ? 0 : -1; }

void FileMenuBase::ChecksPassed() {
  cursor_ = 0;
  // Replaces the 30 slots set by Init: there is one cloud file, hence one slot.
  slotCount_ = 1;
  state_ = kTakeSlot;
}

void FileMenuBase::StartOperation() {}

void FileMenuBase::UpdateOperation() { Close(); }

void FileMenuBase::OnNoSpaceAnswer() { Close(); }

void FileMenuBase::ShowMessage(int result, int code) {
  // An unlisted result shows the general error page and still becomes the state.
  int page = kPageError;
  switch (result) {
    case kResultRetry:
      page = kPageNoSpaceAgain;
      break;
    case kResultError:
      page = ErrorPage(code);
      break;
    case kResultNoSpace:
      page = kPageNoSpace;
      break;
    default:
      break;
  }
  OpenPage(page);
  // Result values are state values, so 3, 11 or 13 selects the Update case that waits for this
  // page.
  state_ = result;
}

uint64_t FileMenuBase::RequiredBytes() { return 0; }

int FileMenuBase::ErrorPage(int) { return kPageError; }

void FileMenuBase::PrepareData(FileMenuBase*, int fileExists) {
  fileExists_ = fileExists;
  cursor_ = 0;
  state_ = kOperating;
}

int FileMenuBase::RunOperation() {
  // Runs the operation step alone, not Update: the caller has to act on the returned state, as
  // DistriFileMenu does by copying it.
  UpdateOperation();
  return state_;
}

// Unsigned subtraction stays right when the clock wraps: a start of 0xFFFFFF00 and a current time
// of 0x100 give 0x200, or 512 ms.
uint32_t FileMenuBase::Elapsed() const { return compat::timeGetTime() - timerStart_; }

void FileMenuBase::RestartTimer() { timerStart_ = compat::timeGetTime(); }

bool FileMenuBase::MessageOpen() { return scenes::LayerHolds(kMessageLayer, WarningMessage::kSceneId); }

void FileMenuBase::OpenPage(int page) { titlemenu::OpenMessagePage(page); }

SaveJobSpec* FileMenuBase::PreparedJob() {
  Global* global = Global::Existing();
  SaveJobPort* system = global != nullptr ? global->SaveSystem() : nullptr;
  // The job belongs to the save system; the dialog keeps a plain pointer and must not delete it.
  return system != nullptr ? &system->PreparedJob() : nullptr;
}
