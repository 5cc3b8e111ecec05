// CSatanGameOver: after a lost evil-lord battle: its design, the yes/no dialog, and the way back into the battle or to the stage select.
#pragma once

#include <cstdint>

#include "runtime/ui/design/CUIDesignBase.h"

class CSatanGameOver : public CUIDesignBase {
 public:
  static constexpr int kSceneId = 53;
  static constexpr const char* kControlDesign = "SatanGameOver_Control";
  static constexpr const char* kDialogDesign = "StageGameOver_Dialog";
  static constexpr const char* kMusic = "BGM_SATAN_GAMEOVER";
  static constexpr int kFadeFrames = 15;
  static constexpr int kWhiteFadeFrames = 30;
  // Without input the design steps on by itself after this many frames.
  static constexpr int32_t kWaitFrames = 200;
  static constexpr int kChoiceYes = 0;
  static constexpr int kChoiceNo = 1;

  CSatanGameOver();

  void RequestNextScene() override;
  int OnOpen(int requestInt, const char* requestText, CBaseUI* root) override;
  int OnClose(CBaseUI* root) override;
  void OnUpdate(bool opened, bool fading) override;
  bool OnYesNoDecide(int choice) override;
  // Cancel in the dialog chooses nothing.
  bool OnYesNoCancel(int) override { return false; }

  int32_t Frames() const { return frames_; }
  bool StageSelectChosen() const { return toStageSelect_; }

 protected:
  // Another mode's game over: the same wait and dialog under its own names.
  CSatanGameOver(const char* controlDesign, const char* dialogDesign, const char* music);

 private:
  // Gives the dialog its yes/no cursor once it is open.
  void HookDialog();

  const char* dialogDesign_ = kDialogDesign;
  const char* music_ = kMusic;
  int32_t frames_ = 0;
  bool toStageSelect_ = false;
  bool dialogHooked_ = false;
};
