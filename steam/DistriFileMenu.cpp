// The dispatcher: the space check for a new save, then a load or a save child that it follows.
#include "steam/DistriFileMenu.h"

#include <new>

#include "frontend/WarningMessage.h"
#include "runtime/FrontEndValues.h"
#include "runtime/Global.h"
#include "steam/LoadFileMenu.h"
#include "steam/SaveFileMenu.h"

namespace {

// Called from both Finish and Exit, so the request is cleared whichever comes first; repeating it
// changes nothing.
void ClearDispatcherRequest() {
  if (Global* global = Global::Existing()) global->dispatcherRequest = 0;
}

}  // namespace

DistriFileMenu::DistriFileMenu() : DistriFileMenu(false) {}

DistriFileMenu::DistriFileMenu(bool child) : FileMenuBase(child) {}

DistriFileMenu::~DistriFileMenu() = default;

std::unique_ptr<DistriFileMenu> DistriFileMenu::DistriFileMenuSub() {
  return std::unique_ptr<DistriFileMenu>(new (std::nothrow) DistriFileMenu(true));
}

int DistriFileMenu::Exit() {
  ClearDispatcherRequest();
  return FileMenuBase::Exit();
}

void DistriFileMenu::Finish() {
  ClearDispatcherRequest();
  FileMenuBase::Finish();
}

uint64_t DistriFileMenu::RequiredBytes() {
  // The quota check runs before StartOperation makes the first child, so it uses kRequiredBytes:
  // 0x13000, or 77824 bytes.
  return childDialog_ != nullptr ? childDialog_->RequiredBytes() : kRequiredBytes;
}

int DistriFileMenu::ErrorPage(int code) {
  return childDialog_ != nullptr ? childDialog_->ErrorPage(code) : kPageError;
}

void DistriFileMenu::StartOperation() {
  childDialog_.reset();
  if (fileExists_ != 0) {
    childDialog_ = LoadFileMenu::LoadFileMenuSub();
  } else {
    childDialog_ = SaveFileMenu::SaveFileMenuSub();
  }
  if (childDialog_ == nullptr) {
    Close();
    return;
  }
  // Puts the child straight into kOperating; the file and space checks were already done here.
  childDialog_->PrepareData(this, fileExists_);
}

void DistriFileMenu::UpdateOperation() {
  if (childDialog_ == nullptr) {
    Close();
    return;
  }
  // Both dialogs share the state numbers, so the child's 10 makes the next Update call Finish
  // here, and its 11 makes this dialog wait for the error box and close.
  state_ = childDialog_->RunOperation();
}

void DistriFileMenu::OnNoSpaceAnswer() {
  // Deciding gives up on the save. Another answer opens the second page, where deciding restarts
  // the checks through OnRetryAnswer.
  if (g_messageAnswer == WarningMessage::kAnswerDecide) {
    Close();
    return;
  }
  ShowMessage(kResultRetry, 0);
}
