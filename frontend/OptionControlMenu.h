// OptionControlMenu: the controls page of the options, one picture that fades in, waits for cancel and fades out.
#pragma once

#include <cstdint>

#include "frontend/OptionPicturePage.h"
#include "runtime/ui/system/OperateExpl.h"

class OptionControlMenu : public OptionPicturePage {
 public:
  static constexpr int kSceneId = 92;
  static constexpr int kFadeStep = 8;
  static constexpr int kGuideKind = 15;
  static constexpr float kGuideDepth = 10003.0f;
  static constexpr float kPictureDepth = 10001.0f;

  enum State : int32_t { kSetUp = 0, kFadingIn = 1, kShown = 2, kFadingOut = 3, kFinished = kFinishedState };

  // embedded: 1 when another menu owns and drives the page, 0 as scene 92.
  explicit OptionControlMenu(uint8_t embedded = 0);
  ~OptionControlMenu() override;

  int Init(int requestInt, const char* requestText) override;
  // Gives back the drawables; the picture stays built for the next visit.
  int Exit() override;
  int Update() override;
  int Draw() override;

  int32_t Alpha() const { return alpha_; }
  const CDrawTex* Picture() const { return picture_; }
  const OperateExpl& Guide() const { return guide_; }

 private:
  int32_t alpha_ = 0;
  CDrawTex* picture_ = nullptr;
  OperateExpl guide_;
};
