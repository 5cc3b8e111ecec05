// DeleteFileMenu (scene 100): deletes the cloud save file, without a message.
#pragma once

#include "steam/FileMenuBase.h"

class DeleteFileMenu : public FileMenuBase {
 public:
  static constexpr int kSceneId = 100;

  DeleteFileMenu();

  void StartOperation() override;
  void UpdateOperation() override;
};
