// The pause menu designs of the classic battles: a control design whose events show and hide a three-item menu and its two yes/no confirmations.
#pragma once

#include "tools/writers/UIDesignWriter.h"

namespace hgtools {

// The design names a battle opens and the texts its designs show.
struct SamplePauseMenu {
  const char* control;
  const char* menu;
  const char* retry;
  const char* title;
  const char* items[3];  // back to the battle, retry, stage select
  const char* retryQuestion;
  const char* titleQuestion;
};

// The control design's events: "OpenWindow" opens the three designs and hides
// them, "OpenMenu00" shows the menu, "OpenMenu01_NN" the confirmation of item
// NN (item 0, back to the battle, has none, so deciding it closes the menu),
// "BackMenu00" hides the confirmations and "CloseMenu" everything. The menu
// has the items "Column00".."Column02" (each naming in its work number the
// confirmation it opens) and a "Cursor"; a confirmation has its question
// "NULL", "Yes", "No" and a "Cursor".
void AddSamplePauseMenu(UIDesignTableWriter& table, const SamplePauseMenu& names);

}  // namespace hgtools
