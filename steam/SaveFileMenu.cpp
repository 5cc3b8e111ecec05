// The save dialog: the overwrite question, the write retried within the time limit, the saving and saved pages.
#include "steam/SaveFileMenu.h"

#include <new>

#include "compat/steam/SteamApi.h"
#include "frontend/WarningMessage.h"
#include "runtime/FrontEndValues.h"
#include "runtime/Global.h"
#include "runtime/save/SaveJobPort.h"

namespace {

// The save description: the block sealed and the prepared job pointed at it.
void DescribeSave() {
  if (Global* global = Global::Existing()) global->MakeSaveDescription();
}

}  // namespace

SaveFileMenu::SaveFileMenu() : SaveFileMenu(false) {}

SaveFileMenu::SaveFileMenu(bool child) : FileMenuBase(child) {}

std::unique_ptr<SaveFileMenu> SaveFileMenu::SaveFileMenuSub() {
  return std::unique_ptr<SaveFileMenu>(new (std::nothrow) SaveFileMenu(true));
}

int SaveFileMenu::Init(int requestInt, const char* requestText) {
  FileMenuBase::Init(requestInt, requestText);
  state_ = kRestart;
  DescribeSave();
  return 0;
}

int SaveFileMenu::ErrorPage(int) { return state_ == kOperating ? kPageSaveError : kPageError; }

void SaveFileMenu::StartOperation() {
  subState_ = kBeginWrite;
  if (fileExists_ != 0) {
    OpenPage(kPageOverwrite);
    subState_ = kAskOverwrite;
    return;
  }
  RestartTimer();
  OpenPage(kPageSaving);
}

void SaveFileMenu::UpdateOperation() { UpdateSave(); }

void SaveFileMenu::PrepareData(FileMenuBase*, int fileExists) {
  fileExists_ = fileExists;
  cursor_ = 0;
  DescribeSave();
  job_ = PreparedJob();
  state_ = kOperating;
  subState_ = kBeginWrite;
}

void SaveFileMenu::UpdateSave() {
  switch (subState_) {
    case kAskOverwrite:
      AskOverwrite();
      break;
    case kBeginWrite:
      BeginWrite();
      break;
    case kWriting:
      WriteFile();
      break;
    case kWritten:
      subState_ = kWaitShown;
      break;
    case kWaitShown:
      WaitShown();
      break;
    case kWaitAcknowledge:
      WaitAcknowledge();
      break;
    default:
      break;
  }
}

void SaveFileMenu::AskOverwrite() {
  if (MessageOpen()) return;
  if (g_messageAnswer != WarningMessage::kAnswerDecide) {
    Close();
    return;
  }
  subState_ = kBeginWrite;
  BeginWrite();
}

void SaveFileMenu::BeginWrite() {
  OpenPage(kPageSaving);
  RestartTimer();
  subState_ = kWriting;
}

void SaveFileMenu::WriteFile() {
  if (Elapsed() > kTimeLimitMs) {
    ShowMessage(kResultError, 0);
    return;
  }
  // The block has changed since the description was made (play time counts
  // every frame): it is sealed again as it is written.
  if (Global* global = Global::Existing()) global->save.StampSaveHeader();
  // A failed write is tried again next frame.
  compat::steam::ISteamRemoteStorage* storage = compat::steam::SteamRemoteStorage();
  if (storage != nullptr && job_ != nullptr && job_->buffer != nullptr &&
      storage->FileWrite(kCloudFileName, job_->buffer, job_->dataSize)) {
    subState_ = kWritten;
  }
}

void SaveFileMenu::WaitShown() {
  if (Elapsed() < kShownAtLeastMs) return;
  OpenPage(kPageSaved);
  subState_ = kWaitAcknowledge;
}

void SaveFileMenu::WaitAcknowledge() {
  if (!MessageOpen()) Close();
}
