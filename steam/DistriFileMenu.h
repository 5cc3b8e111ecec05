// DistriFileMenu (scene 99): the dispatcher the title runs at start: it loads the cloud save when there is one, else creates it.
#pragma once

#include <memory>

#include "steam/FileMenuBase.h"

class DistriFileMenu : public FileMenuBase {
 public:
  static constexpr int kSceneId = 99;
  // The cloud space a new save needs.
  static constexpr uint64_t kRequiredBytes = 0x13000;

  DistriFileMenu();
  ~DistriFileMenu() override;
  // The embedding constructor (null when it cannot be made).
  static std::unique_ptr<DistriFileMenu> DistriFileMenuSub();

  // Clears the game state's dispatcher request.
  int Exit() override;
  void Finish() override;
  uint64_t RequiredBytes() override;
  int ErrorPage(int code) override;
  // Makes the child: a save dialog without a file, a load dialog with one.
  void StartOperation() override;
  // The dispatcher follows its child's state.
  void UpdateOperation() override;
  void OnNoSpaceAnswer() override;

  const FileMenuBase* Child() const { return childDialog_.get(); }

 protected:
  explicit DistriFileMenu(bool child);

 private:
  std::unique_ptr<FileMenuBase> childDialog_;
};
