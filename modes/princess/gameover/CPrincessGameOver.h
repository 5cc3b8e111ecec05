// CPrincessGameOver: the princess mode's game over (scene 75): its backdrop, a wait, then the choice between trying the stage again and the stage select.
#pragma once

#include <cstdint>

#include "modes/princess/ui/CPrincessUICtr.h"

class CPrincessGameOver : public CPrincessUICtr {
 public:
  static constexpr int kSceneId = 75;
  static constexpr const char* kBackdropDesign = "PrincessGameOverBG";
  static constexpr const char* kDialogDesign = "PrincessGameOver";
  // Without decide the choice comes up on this update.
  static constexpr uint16_t kWaitFrames = 200;
  // The choice's answers and the scenes they lead to.
  static constexpr int32_t kRetry = 1;
  static constexpr int32_t kStageSelect = 2;
  static constexpr int kBattleSceneId = 70;
  static constexpr int kStageSelectSceneId = 69;

  CPrincessGameOver();

  // The backdrop at full resolution; the music stops.
  int Init(int requestInt, const char* requestText) override;
  int Exit() override;
  // The wait, then the choice (at once on decide).
  int Update() override;

  bool DialogOpened() const { return dialogOpened_ != 0; }
  uint16_t WaitedFrames() const { return frames_; }

  // The choice's answer: retry or the stage select leave the scene (true);
  // any other value keeps the choice open.
  bool Answer(int32_t value);

 private:
  void OpenDialog();

  uint8_t dialogOpened_ = 0;
  uint16_t frames_ = 0;
};
