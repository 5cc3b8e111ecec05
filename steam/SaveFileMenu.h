// SaveFileMenu (scene 96): writes the save block to the cloud file, asking first when one exists.
#pragma once

#include <memory>

#include "steam/FileMenuBase.h"

class SaveFileMenu : public FileMenuBase {
 public:
  static constexpr int kSceneId = 96;

  enum SubState : int32_t {
    kAskOverwrite = 0,
    kBeginWrite = 1,
    kWriting = 2,
    kWritten = 3,
    kWaitShown = 4,
    kWaitAcknowledge = 5,
  };

  SaveFileMenu();
  // The embedding constructor: a save dialog run by its host (null when it cannot be made).
  static std::unique_ptr<SaveFileMenu> SaveFileMenuSub();

  // The common Init, then the save description: the header stamped and the
  // job pointed at the save block.
  int Init(int requestInt, const char* requestText) override;
  uint64_t RequiredBytes() override { return 0; }
  int ErrorPage(int code) override;
  void StartOperation() override;
  void UpdateOperation() override;
  void PrepareData(FileMenuBase* parent, int fileExists) override;

  // The sub-state steps.
  virtual void UpdateSave();
  virtual void AskOverwrite();
  virtual void BeginWrite();
  virtual void WriteFile();
  virtual void WaitShown();
  virtual void WaitAcknowledge();

  int32_t SubStateNow() const { return subState_; }

 protected:
  explicit SaveFileMenu(bool child);

  int32_t subState_ = kAskOverwrite;
};
