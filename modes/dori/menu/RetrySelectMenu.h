// RetrySelectMenu: the pause menu's question before the stage starts again.
#pragma once

#include "modes/dori/menu/SelectYesNoMenu.h"

class RetrySelectMenu : public SelectYesNoMenu {
 public:
  static constexpr int kQuestion = 258;
  // The field's enter reason for a restarted stage.
  static constexpr int kFieldRetry = 8;

  // The root resets the quest once the pause menu's update has returned (the
  // reset deletes the menu and this question); the field starts again.
  void Execute() override;

 protected:
  int QuestionText() const override { return kQuestion; }
};
