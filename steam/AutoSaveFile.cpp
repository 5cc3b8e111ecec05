// The autosave dialog: the save dialog without its question and without the saved page.
#include "steam/AutoSaveFile.h"

#include <new>

#include "frontend/WarningMessage.h"

AutoSaveFile::AutoSaveFile() : AutoSaveFile(false) {}

AutoSaveFile::AutoSaveFile(bool child) : SaveFileMenu(child) {}

std::unique_ptr<AutoSaveFile> AutoSaveFile::AutoSaveFileSub() {
  return std::unique_ptr<AutoSaveFile>(new (std::nothrow) AutoSaveFile(true));
}

void AutoSaveFile::StartOperation() {
  subState_ = kBeginWrite;
  state_ = kOperating;
  OpenPage(kPageSaving);
  RestartTimer();
}

void AutoSaveFile::WaitShown() {
  if (Elapsed() < kShownAtLeastMs) return;
  if (MessageOpen()) CloseWarningMessage();
  subState_ = kWaitAcknowledge;
}
