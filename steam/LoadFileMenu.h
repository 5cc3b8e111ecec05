// LoadFileMenu (scene 97): reads the cloud file, and only a whole block that passes its header check becomes the progress in play.
#pragma once

#include <cstdint>
#include <memory>

#include "runtime/tables/TextureFiles.h"
#include "steam/FileMenuBase.h"

struct SaveData;
class SaveKeeper;

class LoadFileMenu : public FileMenuBase {
 public:
  static constexpr int kSceneId = 97;
  // The system UI sheet reloaded after a load (it follows the stored controller type).
  static constexpr const char* kSystemSheet = kSystemSheetPath;
  static constexpr int kSystemSheetSlot = 98;

  enum SubState : int32_t {
    kAskLoad = 0,
    kBeginRead = 1,
    kCheckTime = 2,
    kReading = 3,
    kRead = 4,
    kApply = 5,
    kWaitAcknowledge = 6,
  };

  LoadFileMenu();
  // The embedding constructor (null when it cannot be made).
  static std::unique_ptr<LoadFileMenu> LoadFileMenuSub();

  // The common Init, then the read job prepared into the block's landing area.
  int Init(int requestInt, const char* requestText) override;
  uint64_t RequiredBytes() override { return 0; }
  int ErrorPage(int code) override;
  // Without a file the scene shows the no-file page and ends.
  void ChecksPassed() override;
  void StartOperation() override;
  void UpdateOperation() override;
  void PrepareData(FileMenuBase* parent, int fileExists) override;

  // The sub-state steps.
  virtual void UpdateLoad();
  virtual void AskLoad();
  virtual void BeginRead();
  virtual void CheckTime();
  virtual void ReadFile();
  virtual void ApplyLoaded();
  virtual void WaitAcknowledge();

  // Whether bytesRead bytes read from the cloud into the prepared read job's
  // buffer make a whole block that passes its header check; then it becomes
  // the live block. Otherwise the live block is kept (one log line). The same
  // check the fuzz target runs.
  static bool AdoptCloudBlock(SaveKeeper& keeper, int32_t bytesRead);
  // Applies the loaded block's volumes, keys and pad buttons. A value out of
  // range keeps the current setting (the kept volumes, the input's key or
  // button), written back into the block, with one log line.
  static void ApplySettings(SaveData& block, int keptBgmVolume, int keptSeVolume);

  int32_t SubStateNow() const { return subState_; }

 protected:
  explicit LoadFileMenu(bool child);
  // The read job: kind read, the landing buffer, sizes of a save block, the save folder.
  void PrepareRead();

  int32_t subState_ = kAskLoad;
  int32_t bytesRead_ = 0;
};
