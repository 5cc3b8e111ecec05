// The state machine the sound and key configuration pages share.
#include "frontend/SavingOptionPage.h"

// Takes a page through opening, editing, an optional autosave and closing; Edit runs once a frame
// until Leave moves the state on.
SavingOptionPage::SavingOptionPage(uint8_t embedded) : EmbeddablePage(embedded) {}

int SavingOptionPage::Update() {
  switch (state_) {
    case kOpening:
      if (!StepOpening()) break;
      state_ = kEditing;
      Edit();
      break;
    case kEditing:
      Edit();
      break;
    case kSaving:
      if (StepAutoSave()) state_ = kClosing;
      break;
    case kClosing:
      if (StepClosing()) LeaveAsScene(nextId_, nextParam_);
      break;
    default:
      break;
  }
  return 0;
}

bool SavingOptionPage::IsFinished() { return state_ == kClosing && Closed(); }

void SavingOptionPage::Leave(bool save) {
  nextId_ = kOptionsScene;
  // Without a save, or when the autosave does not start, the page closes directly instead of
  // waiting in the saving state.
  state_ = save && StartAutoSave() ? kSaving : kClosing;
}
