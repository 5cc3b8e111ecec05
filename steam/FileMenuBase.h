// FileMenuBase: the cloud save dialogs' common step machine: the file and quota checks, the message pages, the time limits and the ending.
#pragma once

#include <cstdint>
#include <memory>

#include "runtime/scene/CSeqMimicry.h"

class OperateExpl;
struct SaveJobSpec;

class FileMenuBase : public CSeqMimicry {
 public:
  // The one cloud file the save block lives in, byte for byte.
  static constexpr const char* kCloudFileName = "QDVSAVEDATA";
  static constexpr uint32_t kTimeLimitMs = 30000;
  // A busy page stays at least this long, so the player sees it.
  static constexpr uint32_t kShownAtLeastMs = 3500;
  static constexpr int kDialogLayer = 3;
  static constexpr int kMessageLayer = 4;
  static constexpr int kInitialSlotCount = 30;
  static constexpr int kGuideKind = 37;
  static constexpr float kGuideDepth = 5000.0f;
  static constexpr int kGuideMode = 10005;

  enum State : int32_t {
    kRestart = 1,
    kStarting = 2,
    kRetryQuestion = 3,  // result 3
    kBeginChecks = 4,
    kCheckFile = 5,
    kCheckQuota = 6,
    kTakeSlot = 7,
    kOperating = 8,
    kFinished = 10,
    kShowingError = 11,     // result 11
    kNoSpaceQuestion = 13,  // result 13
  };
  // What ShowMessage shows: a result is also the state it leaves the dialog in.
  enum Result : int32_t { kResultRetry = kRetryQuestion, kResultError = kShowingError, kResultNoSpace = kNoSpaceQuestion };
  enum Page : int32_t {
    kPageError = 1,
    kPageNoSpace = 2,
    kPageOverwrite = 3,
    kPageSaving = 4,
    kPageSaved = 5,
    kPageSaveError = 6,
    kPageLoadQuestion = 7,
    kPageLoading = 8,
    kPageLoaded = 9,
    kPageLoadError = 10,
    kPageNoFile = 11,
    kPageNoSpaceAgain = 57,
  };

  ~FileMenuBase() override;

  // State 1, slot 0 of 30, the next scene (1 for parameter 0), the title host
  // when layer 1 shows it, the button guide.
  int Init(int requestInt, const char* requestText) override;
  // Lets the title host scroll and draw again, drops the guide, puts the save
  // menus' selection value back to -1, clears text slots 0 to 5.
  int Exit() override;
  // One step of the state machine.
  int Update() override;
  bool IsFinished() override { return IsClosed(); }

  virtual bool IsClosed();
  virtual void Close();
  // The state steps.
  virtual void TakeSlot();       // 7
  virtual void RestartChecks();  // 1
  virtual void Starting();       // 2
  virtual void OnRetryAnswer();  // 3
  virtual void BeginChecks();    // 4
  virtual void CheckFileExists();
  virtual void CheckQuota();
  virtual void Finish();
  // -1 when no file exists, 0 when it does.
  virtual int FileExistsResult();
  virtual void ChecksPassed();
  virtual void StartOperation();
  virtual void UpdateOperation();
  virtual void OnNoSpaceAnswer();
  // Opens the result's page on the message layer and takes the result as the state.
  virtual void ShowMessage(int result, int code);
  // The cloud space a new file needs.
  virtual uint64_t RequiredBytes();
  virtual int ErrorPage(int code);
  // Starts the dialog in state 8 as the dispatcher's child, without Init and
  // without the checks; fileExists is the dispatcher's finding.
  virtual void PrepareData(FileMenuBase* parent, int fileExists);
  // One operation step; the dialog's state after it.
  virtual int RunOperation();

  int32_t CurrentState() const { return state_; }
  bool IsChild() const { return childFlag_ != 0; }
  int32_t NextScene() const { return nextScene_; }
  bool FileExisted() const { return fileExists_ != 0; }
  int32_t SlotCount() const { return slotCount_; }

 protected:
  // The scene factory's dialog (child false) or an embedded one (child true).
  explicit FileMenuBase(bool child);

  // The system millisecond clock since the last restart.
  uint32_t Elapsed() const;
  void RestartTimer();
  // While layer 4 shows the message box.
  static bool MessageOpen();
  static void OpenPage(int page);
  // The game state's prepared save-file job; null without a save system.
  static SaveJobSpec* PreparedJob();

  uint8_t childFlag_ = 0;
  int32_t state_ = kRestart;
  int32_t cursor_ = 0;
  int32_t slotCount_ = 0;
  int32_t firstSlot_ = 0;
  uint32_t timerStart_ = 0;
  int32_t fileExists_ = 0;
  SaveJobSpec* job_ = nullptr;
  int32_t nextScene_ = 1;
  bool titleHostKept_ = false;
  std::unique_ptr<OperateExpl> guide_;
};
