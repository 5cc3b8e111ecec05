// AutoSaveFile (scene 98): the save without a question and without the saved page; the saving page shows at least 3.5 seconds.
#pragma once

#include <memory>

#include "steam/SaveFileMenu.h"

class AutoSaveFile : public SaveFileMenu {
 public:
  static constexpr int kSceneId = 98;

  AutoSaveFile();
  // The embedding constructor (null when it cannot be made).
  static std::unique_ptr<AutoSaveFile> AutoSaveFileSub();

  void StartOperation() override;
  // Closes the saving page instead of opening the saved one.
  void WaitShown() override;

 protected:
  explicit AutoSaveFile(bool child);
};
