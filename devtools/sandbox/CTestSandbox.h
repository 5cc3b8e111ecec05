// CTestSandbox: the test sandbox scene: doping the hero balance, spawning effects by number, editing the save block and running a save or a load.
#pragma once

#include <cstdint>
#include <memory>

#include "devtools/sandbox/SandboxScreen.h"
#include "runtime/scene/CSeqSkeleton.h"

class CMapChip;
class Global;

class CTestSandbox : public CSeqSkeleton {
 public:
  static constexpr int kSceneId = 22;

  enum State : int32_t {
    kMenuReset = 0,
    kMenu = 1,
    kDopingReset = 3,
    kDoping = 4,
    kDrawSetting = 6,
    kDrawSettingRun = 7,
    kDrawSettingEnd = 8,
    kEffectSetUp = 9,
    kEffect = 10,
    kEffectEnd = 11,
    kEditReset = 12,
    kEdit = 13,
    kEditLeave = 14,
    kSaveTest = 15,
    kSaveWait = 16,
    kSaveEnd = 17,
    kLoadTest = 18,
    kLoadWait = 19,
    kLoadEnd = 20,
    kOther = 21,
    kOtherIdle = 22,
    kOtherEnd = 23,
  };

  static constexpr int kMenuItems = 7;
  static constexpr int kDopingLines = 9;
  // The hero balance rows doping changes, in the order shown.
  static constexpr int kDopingRows[kDopingLines] = {5, 6, 7, 8, 9, 10, 11, 14, 13};
  static constexpr int kEffectNumbers = 142;  // the effect number runs over 0-141
  static constexpr int kVisibleRows = 12;
  static constexpr int kParamMax = 255;
  // The texture slots the scene gives back when it ends.
  static constexpr int kReleasedSlots[2] = {22, 23};

  // No tile map, the gallery release flag clear, the camera offset at 0.
  CTestSandbox();
  ~CTestSandbox() override;

  int Init(int requestInt, const char* requestText) override;
  int Update() override { return 0; }
  // The state machine: every test runs in the draw pass.
  int Draw() override;
  // Gives back texture slots 22 and 23 and the tile map when there is one.
  int Exit() override;

  void DrawMenu();
  void DopingMode();
  void EffectTest();
  void EditSaveData();
  void SaveTest();
  void LoadTest();

  int32_t CurrentState() const { return state_; }
  int32_t Cursor() const { return cursor_; }
  int32_t ParamA() const { return paramA_; }
  int32_t ParamB() const { return paramB_; }
  uint8_t GalleryRelease() const { return galleryRelease_; }
  // The first save editor row on screen.
  int32_t FirstVisibleRow() const { return cursor_ > kVisibleRows - 1 ? cursor_ - (kVisibleRows - 1) : 0; }
  const SandboxScreen& Screen() const { return screen_; }

  // The effect test's number, kept for the whole run.
  static int32_t EffectNumber() { return effectNumber_; }
  static void SetEffectNumber(int32_t number) { effectNumber_ = number; }

 private:
  void ReleaseSlots();
  // The save and the load test: the decide starts the job, the wait state
  // holds while the save system is busy, then the end state.
  void RunFileTest(int32_t waitState, int32_t endState, const char* decideText, void (*start)(Global&));

  int32_t state_ = kMenuReset;
  int32_t cursor_ = 0;
  int32_t paramA_ = 0;
  int32_t paramB_ = 0;
  uint8_t galleryRelease_ = 0;
  // Filled by nothing in the sandbox itself; released on exit when present.
  std::unique_ptr<CMapChip> tileMap_;
  SandboxScreen screen_;

  static int32_t effectNumber_;
};
