// SavingOptionPage: an option page in a window that opens, is edited, saves through the autosave when left and closes back to the options menu.
#pragma once

#include <cstdint>

#include "frontend/EmbeddablePage.h"

class SavingOptionPage : public EmbeddablePage {
 public:
  enum State : int32_t { kOpening = 0, kEditing = 1, kSaving = 2, kClosing = 3 };

  // Opening, then editing from the frame the window is open; a running
  // autosave, then closing, after which a scene page goes back to the
  // options menu.
  int Update() override;
  // Closed after leaving.
  bool IsFinished() override;

  int32_t CurrentState() const { return state_; }
  int32_t NextId() const { return nextId_; }

 protected:
  explicit SavingOptionPage(uint8_t embedded);

  // One frame of the open page's own input.
  virtual void Edit() = 0;
  // Leaves the page: through the autosave when asked and one can be made,
  // else straight to closing.
  void Leave(bool save);

 private:
  int32_t state_ = kOpening;
  int32_t nextId_ = kOptionsScene;
  int32_t nextParam_ = 0;
};
