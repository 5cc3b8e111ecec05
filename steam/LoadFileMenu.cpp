// The load dialog: the question, the read within the time limit, the block's check and the settings it carries.
#include "steam/LoadFileMenu.h"

#include <new>
#include <optional>

#include "compat/steam/SteamApi.h"
#include "frontend/DoriZemraLoadData.h"
#include "frontend/WarningMessage.h"
#include "platform/file/DataPackSlots.h"
#include "platform/input/CWin32Input.h"
#include "runtime/FrontEndValues.h"
#include "runtime/Global.h"
#include "runtime/save/SaveData.h"
#include "runtime/save/SaveJobPort.h"
#include "runtime/save/SaveKeeper.h"
#include "runtime/tables/TextureFiles.h"

// Each UpdateLoad call runs the step named by subState_, taking the dialog from the question
// through a timed read to the loaded page. PrepareRead must come before ReadFile, since it sets
// job_, whose buffer receives the file. ReadFile leaves its byte count in bytesRead_, and
// ApplyLoaded uses that count to decide whether the block is adopted and its settings applied.
// Init leads to the question, while PrepareData enters at the read.
LoadFileMenu::LoadFileMenu() : LoadFileMenu(false) {}

LoadFileMenu::LoadFileMenu(bool child) : FileMenuBase(child) {}

std::unique_ptr<LoadFileMenu> LoadFileMenu::LoadFileMenuSub() {
  return std::unique_ptr<LoadFileMenu>(new (std::nothrow) LoadFileMenu(true));
}

int LoadFileMenu::Init(int requestInt, const char* requestText) {
  FileMenuBase::Init(requestInt, requestText);
  PrepareRead();
  state_ = kRestart;
  return 0;
}

// Until state_ reaches kOperating, an error gets the general page instead of the load page.
int LoadFileMenu::ErrorPage(int) { return state_ == kOperating ? kPageLoadError : kPageError; }

void LoadFileMenu::ChecksPassed() {
  if (fileExists_ == 0) {
    OpenPage(kPageNoFile);
    state_ = kShowingError;
    return;
  }
  FileMenuBase::ChecksPassed();
}

void LoadFileMenu::StartOperation() {
  OpenPage(kPageLoadQuestion);
  subState_ = kAskLoad;
}

void LoadFileMenu::UpdateOperation() { UpdateLoad(); }

void LoadFileMenu::PrepareData(FileMenuBase*, int fileExists) {
  fileExists_ = fileExists;
  cursor_ = 0;
  PrepareRead();
  // This entry skips kAskLoad, so no question is shown and the next UpdateLoad goes straight to
  // BeginRead.
  subState_ = kBeginRead;
  state_ = kOperating;
}

void LoadFileMenu::PrepareRead() {
  // The read lands in the keeper's own buffer, zeroed first; the block in play
  // changes only when what arrived passes its check.
  if (Global* global = Global::Existing()) global->save.InitSaveJob();
  // Fetched after InitSaveJob so that job_ describes the read just prepared. ReadFile still tests
  // it for null and for its kind.
  job_ = PreparedJob();
  bytesRead_ = 0;
}

void LoadFileMenu::UpdateLoad() {
  switch (subState_) {
    case kAskLoad:
      AskLoad();
      break;
    case kBeginRead:
      BeginRead();
      break;
    case kCheckTime:
      CheckTime();
      break;
    case kReading:
      ReadFile();
      break;
    case kRead:
      subState_ = kApply;
      break;
    case kApply:
      ApplyLoaded();
      break;
    case kWaitAcknowledge:
      WaitAcknowledge();
      break;
    default:
      break;
  }
}

void LoadFileMenu::AskLoad() {
  if (MessageOpen()) return;
  // The answer is looked at only once the message has closed; anything but a decision counts as a
  // refusal.
  if (g_messageAnswer != WarningMessage::kAnswerDecide) {
    // The checks and the question start over.
    state_ = kRestart;
    return;
  }
  RestartTimer();
  OpenPage(kPageLoading);
  subState_ = kBeginRead;
  // Called directly, so the reading starts in this update instead of waiting for the next one.
  BeginRead();
}

void LoadFileMenu::BeginRead() {
  // This one start time serves both limits: the longest wait in CheckTime and ReadFile, and the
  // shortest display in ApplyLoaded.
  RestartTimer();
  OpenPage(kPageLoading);
  subState_ = kCheckTime;
}

void LoadFileMenu::CheckTime() {
  if (Elapsed() > kTimeLimitMs) {
    ShowMessage(kResultError, 0);
    return;
  }
  subState_ = kReading;
}

void LoadFileMenu::ReadFile() {
  if (Elapsed() > kTimeLimitMs) {
    ShowMessage(kResultError, 0);
    return;
  }
  // Cleared first, so a read skipped for want of storage or a job reaches AdoptCloudBlock as zero
  // bytes. The read is not repeated; a failure shows up in ApplyLoaded.
  bytesRead_ = 0;
  compat::steam::ISteamRemoteStorage* storage = compat::steam::SteamRemoteStorage();
  // Only into a read job's landing buffer, never into a block a save has pointed the job at since.
  if (storage != nullptr && job_ != nullptr && job_->kind == SaveJobSpec::kRead && job_->buffer != nullptr) {
    bytesRead_ = storage->FileRead(kCloudFileName, job_->buffer, job_->bufferSize);
  }
  subState_ = kRead;
}

void LoadFileMenu::ApplyLoaded() {
  // subState_ stays at kApply, so this step repeats until the loading page has been up long
  // enough.
  if (Elapsed() < kShownAtLeastMs) return;
  Global* global = Global::Existing();
  if (global == nullptr) {
    ShowMessage(kResultError, 0);
    return;
  }
  // Both volumes must be copied before AdoptCloudBlock, because a successful load replaces the
  // block they are read from.
  const int keptBgm = global->Progress().bgmVolume;
  const int keptSe = global->Progress().seVolume;
  if (!AdoptCloudBlock(global->save, bytesRead_)) {
    ShowMessage(kResultError, 0);
    return;
  }
  ApplySettings(global->Progress(), keptBgm, keptSe);
  OpenPage(kPageLoaded);
  subState_ = kWaitAcknowledge;
  LoadCommonLanguagePack();
  LoadTextureFile(kSystemSheet, kSystemSheetSlot);
  ReleaseDataPacks();
}

void LoadFileMenu::WaitAcknowledge() {
  if (!MessageOpen()) Close();
}

bool LoadFileMenu::AdoptCloudBlock(SaveKeeper& keeper, int32_t bytesRead) { return keeper.AdoptRead(bytesRead); }

void LoadFileMenu::ApplySettings(SaveData& block, int keptBgmVolume, int keptSeVolume) {
  // With a kept volume of 70 and a refused stored one, 70 goes both into the block and to Global,
  // so the two agree.
  const int bgm = block.StoredBgmVolume().value_or(keptBgmVolume);
  const int se = block.StoredSeVolume().value_or(keptSeVolume);
  block.bgmVolume = static_cast<int16_t>(bgm);
  block.seVolume = static_cast<int16_t>(se);
  if (Global* global = Global::Existing()) {
    global->SetBGMVolume(bgm);
    global->SetSEVolume(se);
  }
  CWin32Input& input = CWin32Input::Instance();
  for (int id = 0; id < SaveData::kAssignmentSlots; ++id) {
    std::optional<uint8_t> key = block.StoredKeyCode(id);
    std::optional<int32_t> button = block.StoredPadButton(id);
    if (key) input.AssignKey(*key, id);
    if (button) input.AssignPadButton(id, *button);
    // What the input kept replaces a refused value in the block.
    uint8_t keptKey = 0;
    int32_t keptButton = 0;
    // Read after the assignments, so it reports what the input now holds. Key and button are
    // judged separately: if id 3 has a refused key and a good button, only keyCodes[3] is
    // rewritten.
    input.GetKeyAssignment(id, &keptKey, &keptButton);
    if (!key) block.keyCodes[id] = keptKey;
    if (!button) block.padButtons[id] = keptButton;
  }
}
