// BackMainMenu: the question before leaving the hero mode for the title.
#pragma once

#include "modes/dori/menu/SelectYesNoMenu.h"

class BackMainMenu : public SelectYesNoMenu {
 public:
  static constexpr int kQuestion = 328;
  // The title control scene on layer 1, and the reason it is given.
  static constexpr int kTitleScene = 10;
  static constexpr int kTitleReason = 7;

  // Empties layers 2 to 4 and puts the title on layer 1.
  void Execute() override;
  // On the world map the hero's equipment is stored before the fade.
  void Confirm() override;

 protected:
  int QuestionText() const override { return kQuestion; }
  // The question opens on no, highlighted: a row is always shown chosen, and
  // decide alone never leaves the play.
  int32_t OpeningAnswer() const override { return kNo; }
};
