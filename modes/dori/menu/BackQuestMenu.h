// BackQuestMenu: the pause menu's question before the stage is left for the world map.
#pragma once

#include "modes/dori/menu/SelectYesNoMenu.h"

class BackQuestMenu : public SelectYesNoMenu {
 public:
  static constexpr int kQuestion = 257;

  // The root leaves for the world map once the pause menu's update has
  // returned (leaving deletes the menu and this question).
  void Execute() override;

 protected:
  int QuestionText() const override { return kQuestion; }
};
