// CSatanStageEvent: a picture page between evil-lord stages that hands over to the stage select on decide.
#pragma once

#include "runtime/scene/CSeqSkeleton.h"

class CSatanStageEvent : public CSeqSkeleton {
 public:
  static constexpr int kSceneId = 49;
  static constexpr const char* kPicture = "Event1_1.bmp";
  static constexpr int kPictureLayer = 4;
  // The picture's top-left quarter fills the small screen.
  static constexpr float kSourceWidth = 240.0f;
  static constexpr float kSourceHeight = 135.0f;
  static constexpr float kScreenWidth = 480.0f;
  static constexpr float kScreenHeight = 270.0f;
  static constexpr int kCaptionSlot = 0;
  static constexpr float kCaptionX = 200.0f;
  static constexpr float kCaptionDepth = 10000.0f;
  static constexpr float kCaptionScale = 2.0f;

  int Update() override;
  int Draw() override;
};
